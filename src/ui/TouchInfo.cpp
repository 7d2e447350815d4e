/*
 * Runs the life of a touch slot. SetNewTouch claims a free slot and counts it, FindWithId returns
 * it for later updates, and RemoveTouch resets and uncounts it. A touchId of badFingerId is what
 * marks a slot free, and numTouches must agree with those ids, so free a table slot through
 * RemoveTouch: Reset alone leaves the count unchanged.
 */
#include "ui/TouchInfo.h"

namespace Brisko::Input {

engine::Vector2 TouchInfoBase::MovedPixelsLast() const {
    return engine::Vector2(currentPos.x - lastPos.x, currentPos.y - lastPos.y);
}

float TouchInfoBase::MovedPixelsTotal() const { return (startPos - currentPos).magnitude(); }

bool TouchInfoBase::CallClickHandlerOverrideDelegate(engine::TouchPhase phase) {
    // This tests the shared pointer alone; the function it holds must not be empty, since calling
    // an empty std::function throws.
    if (!clickHandlerDel) return false;
    // Held for the call: the handler may replace the record's override.
    const ClickHandlerRef handler = clickHandlerDel;
    (*handler)(*this, phase);
    return true;
}

void TouchInfoBase::Reset() {
    touchId = badFingerId;
    currentPhase = engine::TouchPhase::Canceled;
    CustomFlags = 0;
    targetBegan.reset();
    targetMoved.reset();
    targetEnded.reset();
    // The condition lets a second Reset keep the spare instead of overwriting it with null.
    if (pointerEventData != nullptr) spareEventData_ = std::move(pointerEventData);
    clickHandlerDel.reset();
}

engine::PointerEventData& TouchInfoBase::MakePointerEventData(engine::EventSystem* system) {
    std::unique_ptr<engine::PointerEventData> record = std::move(spareEventData_);
    // A spare made for another event system is discarded and replaced by a new record.
    if (record != nullptr && record->eventSystem() == system) {
        // A fresh record in the old one's place; the hovered list keeps its storage.
        std::vector<engine::Ptr<engine::GameObject>> hovered = std::move(record->hovered);
        hovered.clear();
        *record = engine::PointerEventData(system);
        record->hovered = std::move(hovered);
    } else {
        record = std::make_unique<engine::PointerEventData>(system);
    }
    // Takes the slot's current id, so touchId must be set before this call.
    record->pointerId = touchId;
    pointerEventData = std::move(record);
    return *pointerEventData;
}

void TouchInfo::Reset() {
    TouchInfoBase::Reset();
    TimeCooldown = 0.0f;
    AccumulatedMovement = engine::Vector2(0.0f, 0.0f);
}

// A negative count becomes 0; cast to size_t unchanged it would ask for a huge table.
ObjectDragListBase::ObjectDragListBase(int32_t slotCount) : maxTouchCount(slotCount > 0 ? slotCount : 0) {
    dragList.resize(static_cast<size_t>(maxTouchCount));
}

TouchInfo* ObjectDragListBase::SetNewTouch(engine::Transform* target, int32_t fingerId, const engine::Vector3& startPos,
                                           const engine::Vector3& worldPos, float time) {
    if (fingerId == TouchInfoBase::badFingerId) return nullptr;  // the id of a free slot names no finger
    for (TouchInfo& info : dragList) {
        if (info.touchId != TouchInfoBase::badFingerId) continue;
        info.targetBegan = target;
        info.touchId = fingerId;
        // Equal times and positions make TimeSinceBegan and both movement measures start at 0.
        // currentPhase is not set here and keeps the value Reset left.
        info.timeBegan = info.timeCurrent = info.timeLast = time;
        info.startPos = info.currentPos = info.lastPos = startPos;
        info.startWorldPos = info.currentWorldPos = info.lastWorldPos = worldPos;
        ++numTouches;
        return &info;
    }
    return nullptr;
}

TouchInfo* ObjectDragListBase::FindWithId(int32_t fingerId) {
    // Asking for badFingerId returns the first free slot, if there is one.
    for (TouchInfo& info : dragList)
        if (info.touchId == fingerId) return &info;
    return nullptr;
}

bool ObjectDragListBase::RemoveTouch(int32_t fingerId) {
    // Without this test, -1 would match every free slot and lower numTouches for each.
    if (fingerId == TouchInfoBase::badFingerId) return false;
    bool found = false;
    // Goes on after a match, because SetNewTouch does not check whether an id is already in use.
    // The id is passed by value, so Reset on the record it came from does not change it mid-loop.
    for (TouchInfo& info : dragList) {
        if (info.touchId != fingerId) continue;
        info.Reset();
        --numTouches;
        found = true;
    }
    return found;
}

int32_t ObjectDragListBase::NumObjectsBeingDragged() const {
    int32_t n = 0;
    for (const TouchInfo& info : dragList)
        if (info.touchId != TouchInfoBase::badFingerId && info.targetBegan) ++n;
    return n;
}

const char* TouchPhaseName(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began: return "Began";
        case engine::TouchPhase::Moved: return "Moved";
        case engine::TouchPhase::Stationary: return "Stationary";
        case engine::TouchPhase::Ended: return "Ended";
        case engine::TouchPhase::Canceled: return "Canceled";
    }
    // Reached by a value outside the five named phases, such as one cast from an integer.
    return "Unknown";
}

}  // namespace Brisko::Input
