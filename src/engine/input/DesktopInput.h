#pragma once
// The desktop stands in for a phone at the host: the left mouse button is finger 0 (press, drag,
// release), the arrow keys and W A S D are swipes (left, right, up, down) made by finger 1 from the
// screen's centre, the space bar is a tap by finger 2 at the centre, and Escape is the back key. Every
// touch goes both to Input's touch list and to the native-touch ring buffer (NativeTouch), as on a
// device, and keys and mouse buttons reach Input as keys and buttons as well.
//
// A swipe takes three frames (press at the centre; move by swipeDistance(); release), a tap two. Key
// repeats are ignored. Positions are screen pixels from the bottom left.
// Main thread only.
#include <cstdint>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class SwipeDirection : int32_t { Left = 1, Right = 2, Up = 3, Down = 4 };

namespace DesktopInput {

inline constexpr int32_t kMouseFinger = 0;
inline constexpr int32_t kSwipeFinger = 1;
inline constexpr int32_t kTapFinger = 2;

void MouseButton(int32_t button, bool down, const Vector2& position);
void MouseMove(const Vector2& position);
void MouseWheel(const Vector2& delta);
// A key went down or up; repeat marks a held key's auto-repeat (ignored, except that a repeated
// backspace or return still types "\b" or "\n" into Input::inputString).
void Key(KeyCode key, bool down, bool repeat = false);
// Text typed on the keyboard (UTF-8).
void Text(std::string_view utf8);

void Swipe(SwipeDirection direction);
void Tap(const Vector2& position);
// One raw touch event of any finger (scripts).
void TouchEvent(int32_t fingerId, TouchPhase phase, const Vector2& position);

// The length of a synthetic swipe in pixels: 12 % of the shorter screen side.
float swipeDistance();
// True while a swipe or tap is still being played out.
bool busy();

// The per-frame step: plays the next step of the synthetic gestures (run by the Input phase).
void Update();
void Reset();

}  // namespace DesktopInput

}  // namespace engine
