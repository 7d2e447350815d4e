#pragma once
// The touch collector: one scene component (on the persistent input object of the "init" scene) that
// turns the device's touches into touch records and routes every phase of every touch, first to the UI
// and otherwise (or when the pressed button lets it through) to the action mapper (InputActions.h).
//
// Each frame (it runs before the game's other components) it drains the native-touch ring buffer: a
// native event's position is flipped to the bottom-left origin and scaled to the rendering size, its
// timestamp becomes the touch time, and it goes to HandleTouch. A finger that got no event this frame is
// fed as Stationary, so a resting finger still gives one event per frame. At most two touches are
// tracked (the fixed table of TouchInfo.h); a third finger, and a finger that goes down while the frame's
// input is marked used (inputUsedForFrame > 0), are ignored until they lift.
//
// The UI test (CheckForGraphicsClick) drives the UI toolkit's pointer events itself from the touch's
// record: enter and exit, down, up, click, initialize-drag, begin-drag (strictly past the event
// system's drag threshold), drag, drop and end-drag, with repeated presses counted. The toolkit's own
// input processing stays idle (the stand-by event system of DummyEventSystem.h).
//
// Late in each frame the stuck-input guard lowers inputUsedForFrame by one, except while panels, the
// menu or the loading screen are loading; a mark held for more than 5 s of loading is logged once (and
// then again only after about ten more minutes); the error box clears it at once.
// Main thread only.
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/serialize/LayerMaskField.h"
#include "ui/InputFlags.h"
#include "ui/InputID.h"
#include "ui/NativeTouchesCollection.h"
#include "ui/TouchInfo.h"

namespace engine {
class Camera;
}

namespace Brisko::Input {

class InputHandlerBase : public engine::Behaviour {
public:
    static InputHandlerBase* instance() { return instance_; }

    // The NaN vector: the world position of a ray that hit nothing.
    static constexpr engine::Vector3 V3nan = TouchInfoBase::V3nan;
    // The world ray's length.
    static constexpr float rayDist = 1000.0f;
    // The density (dots per centimetre) used when the platform reports 10 dots per centimetre or less.
    static constexpr float kFallbackDotsPerCentimeter = 150.0f;

    // ---- fields ----
    // The physics layers of the world ray (set in the scene).
    engine::LayerMask layerMask;
    // The zoom factor of pinches and the mouse wheel.
    float mousePinchSensitivity = 150.0f;
    // While above 0 no new touch starts.
    int32_t inputUsedForFrame = 0;
    // Milliseconds that inputUsedForFrame has stayed raised during loading.
    int32_t inputUsedForFrameStuck = 0;
    // The touches in progress in the current frame.
    int32_t touchCount = 0;
    bool customScreenResolution = false;
    // The rendering size and the device size, and rendering / device (1 unless SetScreenResolution).
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t screenWidthFull = 0;
    int32_t screenHeightFull = 0;
    float screenWidthMultiplier = 1.0f;
    float screenHeightMultiplier = 1.0f;
    float ScreenDotsPerCentimeter = kFallbackDotsPerCentimeter;
    // The touch table (2 slots), made at creation.
    std::unique_ptr<ObjectDragList> dragList;
    // The world hit point of the last world ray, V3nan when it hit nothing.
    engine::Vector3 currentClickPosWorld = V3nan;
    // The native-touch package's link, made at creation.
    std::unique_ptr<NativeTouchesCollection> NativeTouches;
    // The touch time of the last frame that had a touch in progress.
    float timeLastInput = 0.0f;

    template <class F>
    static void Fields(F& f) {
        f("layerMask", &InputHandlerBase::layerMask)("mousePinchSensitivity", &InputHandlerBase::mousePinchSensitivity);
    }

    // ---- lifecycle ----
    // Makes the table and the native-touch collection and starts it.
    void Awake() override;
    // Notes the screen size and the density.
    void Start() override;
    // The screen size (unless customScreenResolution), then the native frame step.
    void Update() override;
    // The stuck-input guard, then touchCount = 0.
    void LateUpdate() override;
    // Stops the native-touch collection.
    void OnDestroy() override;

    // ---- routing ----
    // Feeds one touch event: position in screen pixels from the bottom left, time on the touch clock.
    void HandleTouch(engine::TouchPhase phase, const engine::Vector3& position, int32_t fingerId, float time);
    void HandleBegan(TouchInfo& info);
    void HandleMoved(TouchInfo& info);
    void HandleRelease(TouchInfo& info);
    // The UI test and the UI's pointer events of this phase; true when the touch is over a UI graphic.
    bool CheckForGraphicsClick(engine::Camera* cam, TouchInfo& touchInfo);
    // With world rays allowed for this touch: casts one and stores its hit point in the record's current
    // world position; answers the hit transform. Otherwise currentClickPosWorld = V3nan and nullptr.
    virtual engine::Transform* fireRay(TouchInfo& info);
    // A ray from the main object's active camera through the screen point: on a hit the point goes to
    // currentClickPosWorld and the hit transform is answered; on a miss, or without a camera, V3nan and
    // nullptr.
    engine::Transform* fireRayImpl(const engine::Vector2& inputPos, float dist, int32_t layer);
    // The target carries an InputListener whose flags hold every bit of flag.
    static bool CheckInputFlag(const engine::Transform* target, Brisko::Base::InputFlags flag);
    static bool CheckInputFlag(const engine::GameObject* target, Brisko::Base::InputFlags flag);

    // ---- operations ----
    // Every touch in progress gets a click override that does nothing: the rest of it never reaches the
    // action mapper (the UI test still runs for it).
    void IgnoreAllCurrentTouches();
    // Clears Flag_UsedOnGesture on every touch in progress.
    void clearGesture();
    // Pixels of the rendering size to centimetres of the device screen.
    engine::Vector2 PixelsToCentimeters(const engine::Vector2& pixels) const;
    // A Began and an Ended event of finger 0 at (0, 0), time 0, then one world ray at (0, 0), so that the
    // first real touch does not pay for first-use costs.
    void Warmup();
    // A synthetic tap (finger -2): Began, then Ended; raises inputUsedForFrame by 1. The record stays in
    // the table until the caller removes it. nullptr with "No room for touch" logged when no slot is free.
    TouchInfo* TryClickScreenPosition(const engine::Vector2& screenPosition);
    // A synthetic tap that must hit one button raising locId with arg1 (an empty and a missing text are
    // the same): 0 delivered; 1 no UI there; 2 no free slot ("No room for touch"); 4 nothing took the
    // press; 5 the pressed element has no InputListener, or one with another input or argument; 6 the
    // release found no UI; 7 the release landed on another element; 3 the same element, but its listener
    // no longer matches. Removes its touch and raises inputUsedForFrame by 1 in every case but 2.
    int32_t TryClickInputListener(const engine::Vector2& screenPosition, ID locId, std::string_view arg1);
    // Asks the platform for that full-screen resolution and makes it the rendering size (multipliers
    // rendering / device); raises inputUsedForFrame by 1.
    void SetScreenResolution(int32_t width, int32_t height);
    // (x / screenWidth - 0.5, y / screenHeight - 0.5), each clamped to -0.5 … 0.5.
    engine::Vector2 getCanvasPosition(const engine::Vector2& pressedPosition) const;
    // The platform's unscaled time.
    static float GetTime();
    // When true a UI test counts as a hit only when the element of the press is the one now under the
    // finger.
    virtual bool DoGraphicsClicksForSameObjectOnly() const { return false; }
    bool inputPositionInsideDebugWindow(const engine::Vector2&) const { return false; }

    // The touch table's records by finger id (nullptr when the id has no slot).
    TouchInfo* FindTouch(int32_t fingerId) { return dragList ? dragList->FindWithId(fingerId) : nullptr; }
    // The override that IgnoreAllCurrentTouches gives (it does nothing); made once.
    static const ClickHandlerRef& IgnoreTouchHandler();

    // Touch collection, kept as separate ways in (unused: the host already puts the mouse, finger 0, and
    // the key swipes into the native ring). The platform's own touch list.
    void checkInput_touch();
    // The mouse as touch -2.
    void checkInput_editor();

protected:
    // The native frame step.
    void NativeFrameStep();
    // The stuck-input guard.
    void StuckInputGuard();
    // The element that took the touch's press (its pointer record's press, else targetBegan).
    static engine::GameObject* PressedElement(const TouchInfo& info);

private:
    static inline InputHandlerBase* instance_ = nullptr;
    // The element the last UI test found under the finger.
    engine::Ptr<engine::GameObject> lastGraphicsHit_;
};

class InputHandler : public InputHandlerBase {
public:
    static InputHandler* instance() { return static_cast<InputHandler*>(InputHandlerBase::instance()); }
};

}  // namespace Brisko::Input

using InputHandler = Brisko::Input::InputHandler;
