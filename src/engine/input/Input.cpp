/*
 * Turns the events the host queues into one steady picture of touches, mouse, keys and text per
 * frame. The InputEvents functions only append to a queue; BeginFrame clears the one-frame state,
 * then runs left-over and new events through Apply. Apply refuses an event that would hide a
 * change already made this frame, and BeginFrame keeps it for the next one. The query methods read
 * the resulting state and consume nothing, so repeated calls within a frame agree.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/input/DesktopInput.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

enum class Kind { Touch, MouseMove, MouseButton, Wheel, Key, Text };

// Which fields count depends on kind: a Wheel event carries its scroll delta in position, and
// MouseMove, Wheel and Text leave id at 0.
struct QueuedEvent {
    Kind kind = Kind::Touch;
    int32_t id = 0;  // finger, mouse button or key code
    TouchPhase phase = TouchPhase::Began;
    bool down = false;
    Vector2 position;
    std::string text;
};

// A finger that is down, or that ended in this frame. lastChange is the unscaled time of its last
// applied event, the base for deltaTime.
struct Finger {
    Touch touch;
    float lastChange = 0.0f;
    bool changedThisFrame = false;
};

struct State {
    std::vector<QueuedEvent> queue;
    // Events Apply refused, or that stood behind a refused one; they go ahead of the queue in the
    // next BeginFrame.
    std::vector<QueuedEvent> deferred;
    // BeginFrame's working lists, kept so that a frame with input events allocates nothing.
    std::vector<QueuedEvent> incoming;
    std::vector<int64_t> blocked;
    std::vector<Finger> fingers;
    // Copies of the touches in fingers, rebuilt at the end of BeginFrame; this is the list callers
    // index.
    std::vector<Touch> touches;
    // keysHeld lasts across frames, while the other three are emptied by each BeginFrame.
    // keysChanged limits a key to one change per frame.
    std::unordered_set<int32_t> keysHeld, keysDown, keysUp, keysChanged;
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{}, mouseChanged{};
    Vector2 mousePosition;
    Vector2 wheel;
    std::string inputString;
    // Set by the first applied move or button event and kept until Reset; the wheel does not set
    // it.
    bool mouseSeen = false;
    bool multiTouch = true;
};

State& S() {
    static State s;
    return s;
}

Finger* FindFinger(int32_t id) {
    for (Finger& f : S().fingers)
        if (f.touch.fingerId == id) return &f;
    return nullptr;
}

// Applies one event; false when it must wait for the next frame.
bool Apply(const QueuedEvent& e, float now) {
    State& s = S();
    switch (e.kind) {
        case Kind::Touch: {
            Finger* f = FindFinger(e.id);
            // An ended finger stays listed until the next BeginFrame, so the game gets one frame
            // to see its last phase.
            bool ending = f && (f->touch.phase == TouchPhase::Ended || f->touch.phase == TouchPhase::Canceled);
            if (e.phase == TouchPhase::Began) {
                if (f != nullptr && !ending) {
                    // A second press of a finger that is down: read it as a move.
                    QueuedEvent move = e;
                    move.phase = TouchPhase::Moved;
                    // This recurses once at most, since the copy is no longer Began. If the move
                    // is refused, the caller defers the original Began event, which is converted
                    // again next frame if the finger is still down.
                    return Apply(move, now);
                }
                if (f != nullptr) return false;  // the old touch ends this frame; the new one starts next
                // With multi-touch off, a second finger is dropped rather than deferred. Its later
                // moves and release then find no finger and are dropped as well.
                if (!s.multiTouch && !s.fingers.empty()) return true;
                Finger nf;
                nf.touch.fingerId = e.id;
                nf.touch.position = nf.touch.rawPosition = e.position;
                nf.touch.phase = TouchPhase::Began;
                nf.lastChange = now;
                nf.changedThisFrame = true;
                s.fingers.push_back(nf);
                return true;
            }
            if (f == nullptr || ending) return true;  // events of fingers that are not down are dropped
            TouchPhase current = f->touch.phase;
            // A finger that has only moved this frame can take further moves; one that began this
            // frame cannot, or its Began phase would be overwritten before the game saw it.
            bool moved = f->changedThisFrame && (current == TouchPhase::Moved || current == TouchPhase::Stationary);
            if (f->changedThisFrame && !moved) return false;  // Began this frame: later events wait
            if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
                // Moves within a frame merge, with the delta measured from where the frame
                // started. From x 100, a move to 110 gives delta 10; a second to 130 goes back to
                // 110 - 10 = 100 and gives delta 30.
                Vector2 from = f->touch.position - (moved ? f->touch.deltaPosition : Vector2(0, 0));
                f->touch.deltaPosition = e.position - from;
                f->touch.position = f->touch.rawPosition = e.position;
                f->touch.phase = (f->touch.deltaPosition.x == 0.0f && f->touch.deltaPosition.y == 0.0f)
                                     ? TouchPhase::Stationary
                                     : TouchPhase::Moved;
            } else {
                if (moved) return false;  // show the move first, the release next frame
                // The release carries its own last bit of movement: a finger at x 130 released at
                // 135 ends with delta 5.
                f->touch.deltaPosition = e.position - f->touch.position;
                f->touch.position = f->touch.rawPosition = e.position;
                f->touch.phase = e.phase;
            }
            f->touch.deltaTime = now - f->lastChange;
            f->lastChange = now;
            f->changedThisFrame = true;
            return true;
        }
        case Kind::MouseMove:
            s.mousePosition = e.position;
            s.mouseSeen = true;
            return true;
        case Kind::MouseButton: {
            // The button arrays have three entries, so other ids must be dropped before they are
            // used as an index.
            if (e.id < 0 || e.id > 2) return true;
            size_t b = static_cast<size_t>(e.id);
            // Tested before the position is taken over, so a waiting click does not move the
            // pointer early.
            if (s.mouseChanged[b]) return false;
            s.mousePosition = e.position;
            s.mouseSeen = true;
            // A press of a held button, or a release of a free one, updates the position but makes
            // no down or up edge.
            if (e.down == s.mouseHeld[b]) return true;
            s.mouseHeld[b] = e.down;
            (e.down ? s.mouseDown : s.mouseUp)[b] = true;
            s.mouseChanged[b] = true;
            return true;
        }
        case Kind::Wheel:
            // Several wheel events in one frame add up; BeginFrame sets the sum back to zero.
            s.wheel += e.position;
            return true;
        case Kind::Text:
            s.inputString += e.text;
            return true;
        case Kind::Key: {
            // When press and release of a key arrive together, the press shows in this frame and
            // the release in the next, so GetKeyDown does not miss it.
            if (s.keysChanged.count(e.id)) return false;
            bool held = s.keysHeld.count(e.id) > 0;
            if (e.down == held) return true;
            if (e.down) {
                s.keysHeld.insert(e.id);
                s.keysDown.insert(e.id);
            } else {
                s.keysHeld.erase(e.id);
                s.keysUp.insert(e.id);
            }
            s.keysChanged.insert(e.id);
            return true;
        }
    }
    return true;
}

void Queue(QueuedEvent e) { S().queue.push_back(e); }

bool KeyHeld(KeyCode k) { return S().keysHeld.count(static_cast<int32_t>(k)) > 0; }
bool KeyDown(KeyCode k) { return S().keysDown.count(static_cast<int32_t>(k)) > 0; }
bool KeyUp(KeyCode k) { return S().keysUp.count(static_cast<int32_t>(k)) > 0; }

// A mouse value of -1 means that no mouse button is bound, and KeyCode::None fills an unused key
// slot.
struct ButtonMap {
    std::string_view name;
    int32_t mouse;
    KeyCode keys[2];
};
constexpr ButtonMap kButtons[] = {
    {"Fire1", 0, {KeyCode::LeftControl, KeyCode::None}}, {"Fire2", 1, {KeyCode::LeftAlt, KeyCode::None}},
    {"Fire3", 2, {KeyCode::LeftShift, KeyCode::None}},   {"Jump", -1, {KeyCode::Space, KeyCode::None}},
    {"Submit", -1, {KeyCode::Return, KeyCode::Space}},   {"Cancel", -1, {KeyCode::Escape, KeyCode::None}},
};

// Names must match exactly, including case. An unknown one logs an error on each call and yields
// null, which the callers turn into false.
const ButtonMap* FindButton(std::string_view name) {
    for (const ButtonMap& b : kButtons)
        if (b.name == name) return &b;
    Debug::LogError("Input Button " + std::string(name) + " is not setup.");
    return nullptr;
}

}  // namespace

void Input::BeginFrame() {
    State& s = S();
    const float now = Time::unscaledTime();
    // Ended fingers go before any event is applied, so a deferred press with the same id can start
    // a new touch in this frame.
    std::erase_if(s.fingers, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (Finger& f : s.fingers) {
        // A finger that gets no event this frame keeps this phase, and its position stays as it
        // was.
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = Vector2(0, 0);
        f.touch.deltaTime = now - f.lastChange;
        f.changedThisFrame = false;
    }
    // Only the one-frame edges are cleared; keysHeld and mouseHeld must survive, or a held key
    // would read as released.
    s.keysDown.clear();
    s.keysUp.clear();
    s.keysChanged.clear();
    s.mouseDown = {};
    s.mouseUp = {};
    s.mouseChanged = {};
    s.wheel = Vector2(0, 0);
    s.inputString.clear();

    // Events left over from the last frame come first, then the new ones, in order. Once an event of a
    // finger (or key, or button) waits, the later events of it wait too, so their order holds.
    std::vector<QueuedEvent>& incoming = s.incoming;
    incoming.clear();
    // The swap also leaves deferred empty, so the loop below can refill it while it walks
    // incoming.
    incoming.swap(s.deferred);
    incoming.insert(incoming.end(), s.queue.begin(), s.queue.end());
    s.queue.clear();
    std::vector<int64_t>& blocked = s.blocked;  // a handful at most
    blocked.clear();
    for (const QueuedEvent& e : incoming) {
        // The kind fills the upper 32 bits and the id the lower ones, so finger 1 (key 1) and
        // mouse button 1 (key 8589934593) do not block each other. The unsigned cast keeps a
        // negative id from spilling into the kind.
        int64_t key = (static_cast<int64_t>(e.kind) << 32) | static_cast<uint32_t>(e.id);
        // The blocked test comes first so that Apply is not even tried on a later event. For
        // press, release, press of one key in a single frame, the first press applies, the release
        // is refused and the second press is deferred behind it; they show over three frames.
        if (std::find(blocked.begin(), blocked.end(), key) != blocked.end() || !Apply(e, now)) {
            if (std::find(blocked.begin(), blocked.end(), key) == blocked.end()) blocked.push_back(key);
            s.deferred.push_back(e);
        }
    }

    // Copied only after all events are applied, so each touch carries its final phase and merged
    // delta.
    s.touches.clear();
    for (const Finger& f : s.fingers) s.touches.push_back(f.touch);
}

// Also drops waiting events and turns multi-touch back on. The phase hook stays registered.
void Input::Reset() { S() = State{}; }

void Input::EnsureInstalled() {
    // Kept outside State so that a Reset followed by another call does not add a second hook.
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::AddPhaseHook(FramePhase::Input, [] {
        // Runs first so that the gesture steps it queues are applied by BeginFrame in the same
        // frame.
        DesktopInput::Update();
        BeginFrame();
    });
}

int32_t Input::touchCount() { return static_cast<int32_t>(S().touches.size()); }

Touch Input::GetTouch(int32_t index) {
    const auto& t = S().touches;
    if (index < 0 || static_cast<size_t>(index) >= t.size()) {
        Debug::LogError("Index out of bounds.");
        return Touch{};
    }
    return t[static_cast<size_t>(index)];
}

// Refers to the stored list, whose contents change with the next BeginFrame; copy it to keep
// touches longer.
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::multiTouchEnabled() { return S().multiTouch; }
// Only checked when a finger begins, so fingers already down stay when this is turned off.
void Input::multiTouchEnabled(bool on) { S().multiTouch = on; }

Vector3 Input::mousePosition() {
    const State& s = S();
    // The first touch stands in only until a mouse event has been applied; from then on touches no
    // longer affect the result.
    if (!s.mouseSeen && !s.touches.empty()) return Vector3(s.touches[0].position);
    return Vector3(s.mousePosition);
}
Vector2 Input::mouseScrollDelta() { return S().wheel; }
bool Input::mousePresent() { return S().mouseSeen; }

bool Input::GetMouseButton(int32_t button) { return button >= 0 && button < 3 && S().mouseHeld[static_cast<size_t>(button)]; }
bool Input::GetMouseButtonDown(int32_t button) {
    return button >= 0 && button < 3 && S().mouseDown[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int32_t button) { return button >= 0 && button < 3 && S().mouseUp[static_cast<size_t>(button)]; }

bool Input::GetKey(KeyCode key) {
    // Mouse codes are answered from the button state, because mouse presses are not entered in
    // keysHeld. The subtraction turns the code into a button index.
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2) return GetMouseButton(static_cast<int32_t>(key) - 323);
    return KeyHeld(key);
}
bool Input::GetKeyDown(KeyCode key) {
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2) return GetMouseButtonDown(static_cast<int32_t>(key) - 323);
    return KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2) return GetMouseButtonUp(static_cast<int32_t>(key) - 323);
    return KeyUp(key);
}
bool Input::anyKey() {
    // Keys and mouse buttons are stored apart, so both have to be checked.
    const State& s = S();
    return !s.keysHeld.empty() || s.mouseHeld[0] || s.mouseHeld[1] || s.mouseHeld[2];
}
bool Input::anyKeyDown() {
    const State& s = S();
    return !s.keysDown.empty() || s.mouseDown[0] || s.mouseDown[1] || s.mouseDown[2];
}

const std::string& Input::inputString() { return S().inputString; }

bool Input::GetButton(std::string_view name) {
    const ButtonMap* b = FindButton(name);
    if (b == nullptr) return false;
    return (b->mouse >= 0 && GetMouseButton(b->mouse)) || KeyHeld(b->keys[0]) || KeyHeld(b->keys[1]);
}
bool Input::GetButtonDown(std::string_view name) {
    const ButtonMap* b = FindButton(name);
    if (b == nullptr) return false;
    // Each binding is tested on its own: for "Submit", pressing space while return is held reports
    // a new press.
    return (b->mouse >= 0 && GetMouseButtonDown(b->mouse)) || KeyDown(b->keys[0]) || KeyDown(b->keys[1]);
}
bool Input::GetButtonUp(std::string_view name) {
    const ButtonMap* b = FindButton(name);
    if (b == nullptr) return false;
    return (b->mouse >= 0 && GetMouseButtonUp(b->mouse)) || KeyUp(b->keys[0]) || KeyUp(b->keys[1]);
}

float Input::GetAxis(std::string_view name) {
    // Opposite directions cancel to 0, and two keys for the same direction still give 1, not 2.
    if (name == "Horizontal")
        return (KeyHeld(KeyCode::RightArrow) || KeyHeld(KeyCode::D) ? 1.0f : 0.0f) -
               (KeyHeld(KeyCode::LeftArrow) || KeyHeld(KeyCode::A) ? 1.0f : 0.0f);
    if (name == "Vertical")
        return (KeyHeld(KeyCode::UpArrow) || KeyHeld(KeyCode::W) ? 1.0f : 0.0f) -
               (KeyHeld(KeyCode::DownArrow) || KeyHeld(KeyCode::S) ? 1.0f : 0.0f);
    if (name == "Mouse ScrollWheel") return S().wheel.y;
    Debug::LogError("Input Axis " + std::string(name) + " is not setup.");
    return 0.0f;
}

namespace InputEvents {

void TouchEvent(int32_t fingerId, TouchPhase phase, const Vector2& position) {
    QueuedEvent e;
    e.kind = Kind::Touch;
    e.id = fingerId;
    e.phase = phase;
    e.position = position;
    Queue(e);
}

void MouseMove(const Vector2& position) {
    QueuedEvent e;
    e.kind = Kind::MouseMove;
    e.position = position;
    Queue(e);
}

void MouseButton(int32_t button, bool down, const Vector2& position) {
    QueuedEvent e;
    e.kind = Kind::MouseButton;
    e.id = button;
    e.down = down;
    e.position = position;
    Queue(e);
}

void MouseWheel(const Vector2& delta) {
    QueuedEvent e;
    e.kind = Kind::Wheel;
    e.position = delta;
    Queue(e);
}

void Key(KeyCode key, bool down) {
    QueuedEvent e;
    e.kind = Kind::Key;
    e.id = static_cast<int32_t>(key);
    e.down = down;
    Queue(e);
}

void Text(std::string_view utf8) {
    // Empty text would add nothing to inputString, so it is not queued.
    if (utf8.empty()) return;
    QueuedEvent e;
    e.kind = Kind::Text;
    e.text = std::string(utf8);
    Queue(e);
}

// Counts new events as well as those held back by the last BeginFrame, so it can be above zero
// right after a frame's input was applied.
size_t pending() { return S().queue.size() + S().deferred.size(); }

}  // namespace InputEvents

}  // namespace engine
