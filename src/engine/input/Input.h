#pragma once
// Input as the game reads it each frame: touches with finger ids and phases, the mouse, keys and the
// back key (Escape, as on a phone). The state is made once per frame, in the engine's Input phase, from
// the events the host queued since the last frame (InputEvents); it stays the same for the whole frame.
//
// Touches: a finger's first event gives it phase Began; each later frame it is Moved (it moved),
// Stationary (it did not) or Ended / Canceled (its last frame). A finger gets one phase per frame: when
// several events of one finger arrive within a frame, the later ones wait for the next frame (a tap
// whose press and release come together still shows Began, then Ended). Positions are pixels with the
// origin at the bottom left of the screen.
// Main thread only (the queue may be filled from the main thread only as well).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
enum class TouchType : int32_t { Direct = 0, Indirect = 1, Stylus = 2 };

struct Touch {
    int32_t fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;
    Vector2 deltaPosition;
    float deltaTime = 0.0f;
    int32_t tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
    TouchType type = TouchType::Direct;
    float pressure = 1.0f;
    float maximumPossiblePressure = 1.0f;
    float radius = 0.0f;
};

class Input {
public:
    static int32_t touchCount();
    // The touch at index (0 .. touchCount-1); a default touch (and an error) outside.
    static Touch GetTouch(int32_t index);
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }
    static bool multiTouchEnabled();
    static void multiTouchEnabled(bool on);

    // The mouse (desktop); on a phone the first touch's position.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool mousePresent();
    // Buttons 0 (left), 1 (right), 2 (middle).
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    // The text typed this frame (UTF-8); a backspace is "\b", the return key "\n".
    static const std::string& inputString();

    // Virtual buttons: "Fire1" (left mouse button or left control), "Fire2" (right button or left alt),
    // "Fire3" (middle button or left shift), "Jump" (space), "Submit" (return or space), "Cancel" (escape).
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // "Horizontal" / "Vertical" (arrows and WASD: -1, 0 or 1), "Mouse ScrollWheel" (wheel this frame).
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }

    // Registers the Input phase step (once): the desktop gestures' next step (DesktopInput::Update), then
    // BeginFrame. Hooks that feed events (window, scripts) run before it in the same phase (order < 0).
    static void EnsureInstalled();
    // Engine use: applies the queued events; Reset for tests.
    static void BeginFrame();
    static void Reset();
};

// What the host feeds in (window events, scripted input). Queued until the next Input phase.
namespace InputEvents {
void TouchEvent(int32_t fingerId, TouchPhase phase, const Vector2& position);
void MouseMove(const Vector2& position);
void MouseButton(int32_t button, bool down, const Vector2& position);
void MouseWheel(const Vector2& delta);
void Key(KeyCode key, bool down);
// Typed text (UTF-8), for inputString.
void Text(std::string_view utf8);
// Events waiting for the next frame.
size_t pending();
}  // namespace InputEvents

}  // namespace engine
