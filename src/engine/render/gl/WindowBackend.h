#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, drawn by the OpenGL backend. While
// it is open:
//   - each frame's Input phase first takes the window's events: the mouse and keys go to DesktopInput
//     (touch 0, swipes, tap, back key), a resize sets the screen size (Screen::SetResolution), focus
//     changes are sent to the application, and closing the window asks the application to quit;
//   - the Render phase draws through the OpenGL backend and shows the frame;
//   - the last frame stays readable for screenshots.
// Screen::dpi stays what the media host set (the game screen's density, not the desktop display's).
// No SDL or GL type appears here.
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

struct WindowOptions {
    int32_t width = 540;
    int32_t height = 960;
    std::string title = "tibbo";
    bool vsync = true;
};

class Window {
public:
    // Opens the window and installs the OpenGL backend; false (with error set) when there is no display
    // or no OpenGL 3.3 core context.
    static bool Open(const WindowOptions& options, std::string& error);
    // Closes the window; the null backend draws from then on.
    static void Close();
    static bool isOpen();
    // Asks the window system for a new window size; the screen size follows when the window reports the
    // change (in a following frame's events).
    static void SetSize(int32_t width, int32_t height);

    // The last drawn frame, bottom row first.
    static bool ReadLastFrame(std::vector<Color32>& pixels, int32_t& width, int32_t& height);
    // The last drawn frame as a PNG file.
    static bool SaveScreenshot(const std::string& path, std::string& error);

    // The Input phase step (engine use): takes the pending window events.
    static void PumpEvents();

    // Put input into the window system's event queue as the window's own events, so that it takes the
    // same path as a person's (the next PumpEvents reads it). Positions are screen pixels from the bottom
    // left; the window system keeps whole window units. For tests that drive a real window. False when no
    // window is open or the queue refused the event.
    static bool PostMouseButton(int32_t button, bool down, const Vector2& screenPosition);
    static bool PostMouseMove(const Vector2& screenPosition);
    static bool PostKey(KeyCode key, bool down);
};

}  // namespace engine
