#pragma once
// The touch records and the fixed touch table of the touch collector (InputHandler.h).
//
// TouchInfoBase is one finger: its id (-1 marks a free slot, -2 the mouse and synthetic taps), its latest
// phase (the platform's numbering: Began 0, Moved 1, Stationary 2, Ended 3, Canceled 4), screen positions
// (pixels from the bottom left, z 0) and world positions (V3nan when nothing was hit), times on the native
// touch clock, the UI toolkit's pointer record of the touch and an optional click override: a callback
// that then gets every later phase of the touch instead of the collector's routing. TouchInfo adds what
// the swipe detection keeps per touch (InputActions.h).
//
// ObjectDragListBase is the table: a fixed number of TouchInfo records made with the table and reused for
// its whole life, so tracking a touch never allocates (the pointer record is made once per touch, on its
// first UI test). Main thread only.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/ui/events/EventData.h"

namespace Brisko::Input {

class TouchInfoBase;

// A click override: (the touch record, the phase).
using ClickHandler = std::function<void(TouchInfoBase&, engine::TouchPhase)>;
// Overrides are made once by their owner and shared by every touch that carries them.
using ClickHandlerRef = std::shared_ptr<const ClickHandler>;

class TouchInfoBase {
public:
    static constexpr int32_t badFingerId = -1;
    static constexpr int32_t fingerIdMouse = -2;

    // CustomFlags bits.
    static constexpr int32_t Flag_HandledThisFrame = 2;
    static constexpr int32_t Flag_PressingGraphicsComponentBegan = 4;
    static constexpr int32_t Flag_PressingGraphicsComponentEnd = 8;
    static constexpr int32_t Flag_UsedOnGesture = 16;

    static constexpr engine::Vector3 V3nan{std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::quiet_NaN()};

    TouchInfoBase() = default;
    TouchInfoBase(TouchInfoBase&&) = default;
    TouchInfoBase& operator=(TouchInfoBase&&) = default;
    virtual ~TouchInfoBase() = default;

    int32_t touchId = badFingerId;
    engine::TouchPhase currentPhase = engine::TouchPhase::Canceled;
    int32_t CustomFlags = 0;
    // The transform pressed at the start (the UI element that took the press, or the world object hit),
    // the one under the finger while it moves, the one under it at the end.
    engine::Ptr<engine::Transform> targetBegan;
    engine::Ptr<engine::Transform> targetMoved;
    engine::Ptr<engine::Transform> targetEnded;
    // When the touch began, its latest event, and the event before that (seconds, native touch clock).
    float timeBegan = 0.0f;
    float timeCurrent = 0.0f;
    float timeLast = 0.0f;
    engine::Vector3 currentPos;
    engine::Vector3 lastPos;
    engine::Vector3 startPos;
    engine::Vector3 currentWorldPos;
    engine::Vector3 lastWorldPos;
    engine::Vector3 startWorldPos;
    // The UI toolkit's pointer record of this touch, made on its first UI test, dropped on Reset.
    std::unique_ptr<engine::PointerEventData> pointerEventData;
    // Gives pointerEventData a fresh record of that event system (the id set to touchId), reusing the
    // one this slot dropped on its last Reset: a touch's begin makes no new record once the slot had one.
    engine::PointerEventData& MakePointerEventData(engine::EventSystem* system);
    // The click override (none by default).
    ClickHandlerRef clickHandlerDel;

    // currentPos - lastPos (x, y).
    engine::Vector2 MovedPixelsLast() const;
    // The straight-line distance in pixels from the start to the current position.
    float MovedPixelsTotal() const;
    float TimeSinceBegan() const { return timeCurrent - timeBegan; }

    bool CheckFlag(int32_t flag) const { return (CustomFlags & flag) != 0; }
    void SetFlag(int32_t flag) { CustomFlags |= flag; }
    void ClearFlag(int32_t flag) { CustomFlags &= ~flag; }
    void SetFlag(int32_t flag, bool enable) { enable ? SetFlag(flag) : ClearFlag(flag); }

    // With a click override set: calls it with (this record, phase) and answers true; else false.
    bool CallClickHandlerOverrideDelegate(engine::TouchPhase phase);

    // Frees the slot: id -1, phase Canceled, flags 0, the targets, the pointer record and the click
    // override cleared. Positions and times stay until the slot is used again.
    virtual void Reset();

private:
    // The record dropped on the last Reset, kept for the slot's next touch.
    std::unique_ptr<engine::PointerEventData> spareEventData_;
};

class TouchInfo : public TouchInfoBase {
public:
    // Set by the swipe detection (InputActions.h).
    static constexpr int32_t Flag_FirstSwipeCheckDone = 1024;
    static constexpr int32_t Flag_InputHolding = 2048;

    // The touch time before which swipes are ignored.
    float TimeCooldown = 0.0f;
    // The movement gathered towards a swipe, in centimetres (x right, y up).
    engine::Vector2 AccumulatedMovement;

    void Reset() override;
};

class ObjectDragListBase {
public:
    using DClickHandler = ClickHandler;

    // Makes every slot (id -1, zero positions and times).
    explicit ObjectDragListBase(int32_t slotCount);
    virtual ~ObjectDragListBase() = default;

    ObjectDragListBase(const ObjectDragListBase&) = delete;
    ObjectDragListBase& operator=(const ObjectDragListBase&) = delete;

    int32_t maxTouchCount = 0;
    int32_t numTouches = 0;
    // maxTouchCount records, made once.
    std::vector<TouchInfo> dragList;

    // The repeated-press tracking of the UI test.
    engine::Ptr<engine::GameObject> LastSelectedObject;
    float TimeLastSelectObject = 0.0f;
    int32_t ClickCountLastSelectedObject = 0;

    // Takes the first free slot: the target, the id, the three times, the three screen positions and the
    // three world positions set, counted in numTouches; nullptr when every slot is in use.
    TouchInfo* SetNewTouch(engine::Transform* target, int32_t fingerId, const engine::Vector3& startPos,
                           const engine::Vector3& worldPos, float time);
    // The first slot with that id, or nullptr.
    TouchInfo* FindWithId(int32_t fingerId);
    // Resets every slot with that id and uncounts it; true when one was found.
    bool RemoveTouch(int32_t fingerId);
    bool RemoveTouch(const TouchInfoBase& touchInfo) { return RemoveTouch(touchInfo.touchId); }
    bool hasRoom() const { return numTouches < maxTouchCount; }
    // Slots in use whose targetBegan is set.
    int32_t NumObjectsBeingDragged() const;
    int32_t NumTouchesTracked() const { return numTouches; }
};

class ObjectDragList : public ObjectDragListBase {
public:
    using ObjectDragListBase::ObjectDragListBase;
};

// The phase's name ("Began" … "Canceled").
const char* TouchPhaseName(engine::TouchPhase phase);

}  // namespace Brisko::Input
