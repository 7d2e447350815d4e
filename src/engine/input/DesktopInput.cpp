#include "engine/input/DesktopInput.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/NativeTouch.h"

namespace engine::DesktopInput {

namespace {

struct Step {
    int32_t finger;
    TouchPhase phase;
    Vector2 position;
};

// A step and the frame (counted like framesTaken) it is fed in.
struct TimedStep {
    uint64_t frame;
    Step step;
};

struct State {
    // The queued steps in the order they were queued; the lists keep their storage, so that a gesture
    // queued after the first costs no allocation.
    std::vector<TimedStep> pending;
    std::vector<Step> due;
    // Frames taken off the front so far, and for each finger with gestures queued the frame (counted
    // from the first one ever queued) from which it is free: queuing looks up its finger, never walks
    // the queue.
    uint64_t framesTaken = 0;
    std::vector<std::pair<int32_t, uint64_t>> freeFrom;
    bool mouseDown = false;
};

State& S() {
    static State s;
    return s;
}

Vector2 Centre() { return Vector2(Screen::width() * 0.5f, Screen::height() * 0.5f); }

uint64_t& FreeSlot(int32_t finger) {
    auto& slots = S().freeFrom;
    for (auto& [id, from] : slots)
        if (id == finger) return from;
    slots.emplace_back(finger, 0);
    return slots.back().second;
}

void Schedule(size_t frameOffset, const Step& step) {
    State& s = S();
    s.pending.push_back({s.framesTaken + frameOffset, step});
    uint64_t& free = FreeSlot(step.finger);
    free = std::max(free, s.framesTaken + frameOffset + 1);
}

// The first frame from which a finger is free of earlier gestures (so gestures of one finger queue up).
size_t FreeFrom(int32_t finger) {
    const uint64_t free = FreeSlot(finger);
    const uint64_t taken = S().framesTaken;
    return free > taken ? static_cast<size_t>(free - taken) : 0;
}

Vector2 SwipeVector(SwipeDirection d) {
    float len = swipeDistance();
    switch (d) {
        case SwipeDirection::Left: return Vector2(-len, 0);
        case SwipeDirection::Right: return Vector2(len, 0);
        case SwipeDirection::Up: return Vector2(0, len);
        case SwipeDirection::Down: return Vector2(0, -len);
    }
    return Vector2(0, 0);
}

}  // namespace

void TouchEvent(int32_t fingerId, TouchPhase phase, const Vector2& position) {
    InputEvents::TouchEvent(fingerId, phase, position);
    NativeTouch::Record(fingerId, phase, position.x, static_cast<float>(Screen::height()) - position.y,
                        NativeTouch::GetNativeTimestamp());
}

void MouseButton(int32_t button, bool down, const Vector2& position) {
    InputEvents::MouseButton(button, down, position);
    if (button != 0 || down == S().mouseDown) return;
    S().mouseDown = down;
    TouchEvent(kMouseFinger, down ? TouchPhase::Began : TouchPhase::Ended, position);
}

void MouseMove(const Vector2& position) {
    InputEvents::MouseMove(position);
    if (S().mouseDown) TouchEvent(kMouseFinger, TouchPhase::Moved, position);
}

void MouseWheel(const Vector2& delta) { InputEvents::MouseWheel(delta); }

void Text(std::string_view utf8) { InputEvents::Text(utf8); }

void Key(KeyCode key, bool down, bool repeat) {
    if (down && key == KeyCode::Backspace) InputEvents::Text("\b");
    if (down && key == KeyCode::Return) InputEvents::Text("\n");
    if (repeat) return;
    InputEvents::Key(key, down);
    if (!down) return;
    switch (key) {
        case KeyCode::LeftArrow:
        case KeyCode::A: Swipe(SwipeDirection::Left); break;
        case KeyCode::RightArrow:
        case KeyCode::D: Swipe(SwipeDirection::Right); break;
        case KeyCode::UpArrow:
        case KeyCode::W: Swipe(SwipeDirection::Up); break;
        case KeyCode::DownArrow:
        case KeyCode::S: Swipe(SwipeDirection::Down); break;
        case KeyCode::Space: Tap(Centre()); break;
        default: break;
    }
}

void Swipe(SwipeDirection direction) {
    size_t f = FreeFrom(kSwipeFinger);
    Vector2 start = Centre();
    Vector2 end = start + SwipeVector(direction);
    Schedule(f, {kSwipeFinger, TouchPhase::Began, start});
    Schedule(f + 1, {kSwipeFinger, TouchPhase::Moved, end});
    Schedule(f + 2, {kSwipeFinger, TouchPhase::Ended, end});
}

void Tap(const Vector2& position) {
    size_t f = FreeFrom(kTapFinger);
    Schedule(f, {kTapFinger, TouchPhase::Began, position});
    Schedule(f + 1, {kTapFinger, TouchPhase::Ended, position});
}

float swipeDistance() { return 0.12f * static_cast<float>(std::min(Screen::width(), Screen::height())); }

bool busy() { return !S().pending.empty(); }

void Update() {
    State& st = S();
    if (st.pending.empty()) return;
    const uint64_t frame = st.framesTaken++;
    st.due.clear();
    for (const TimedStep& t : st.pending)
        if (t.frame <= frame) st.due.push_back(t.step);
    std::erase_if(st.pending, [frame](const TimedStep& t) { return t.frame <= frame; });
    for (const Step& s : st.due) TouchEvent(s.finger, s.phase, s.position);
}

void Reset() { S() = State{}; }

}  // namespace engine::DesktopInput
