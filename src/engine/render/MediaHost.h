#pragma once
// What the host starts besides the frame loop: drawing, sound and input.
//   - Windowed (the default): an SDL window with OpenGL (Window) and SDL sound. With neither DISPLAY nor
//     WAYLAND_DISPLAY set, or when no window can be opened, the run goes on headless, with a note in the
//     log.
//   - Headless: the null renderer and null sound; the frames run the same, on a screen of the window's
//     size and density, so that a run plays the same game headless and in a window.
//   - The game's screen has the density `dpi` in both modes (a phone-shaped window stands for a phone
//     screen of that density, whatever the desktop display's own): what the game measures in
//     centimetres is the same headless and in a window.
//   - An input script (--input FILE) is replayed in either mode (ScriptedInput).
//   - A screenshot (--screenshot FILE) is written by Finish from the last drawn frame (windowed only,
//     which includes running under Xvfb).
// Main thread only.
#include <cstdint>
#include <string>

namespace engine {

struct MediaOptions {
    bool headless = false;
    std::string screenshotPath;
    std::string inputScriptPath;
    static constexpr int32_t kDefaultWidth = 540;
    static constexpr int32_t kDefaultHeight = 960;
    static constexpr float kDefaultDpi = 160.0f;
    int32_t windowWidth = kDefaultWidth;
    int32_t windowHeight = kDefaultHeight;
    float dpi = kDefaultDpi;
    bool vsync = true;
    bool sound = true;
};

class MediaHost {
public:
    // False (with error) only for options that cannot work: an unreadable or malformed input script,
    // or a screenshot asked for together with --headless or without a display.
    static bool Start(const MediaOptions& options, std::string& error);
    // Writes the screenshot (when asked for; false with error when it could not be written) and closes
    // the window and the sound device.
    static bool Finish(std::string& error);
    static bool windowed();
    // DISPLAY or WAYLAND_DISPLAY is set (not empty).
    static bool displayAvailable();
};

}  // namespace engine
