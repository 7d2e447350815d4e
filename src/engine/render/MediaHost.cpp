/*
 * Starts the engine's rendering, input and audio with a window or headless, and shuts the window
 * and sound down again. Start decides the mode and leaves the screenshot path and the sound flag
 * in file-level state, which Finish reads, so Finish belongs after Start and after the last frame.
 * A missing display, window or sound device is only a warning, unless a screenshot was asked for,
 * since that needs a window.
 */
#include "engine/render/MediaHost.h"

#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/log/Log.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/gl/WindowBackend.h"

namespace engine {

namespace {
std::string g_screenshot;
// True while the backend that Start installed is in place, so Finish removes only that one.
bool g_soundOpen = false;

// A variable that is set but empty counts as not set.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}
}  // namespace

bool MediaHost::displayAvailable() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

bool MediaHost::Start(const MediaOptions& options, std::string& error) {
    // Checked before anything is installed, so this refusal changes nothing.
    if (options.headless && !options.screenshotPath.empty()) {
        error = "--screenshot needs a window: run without --headless (under xvfb-run where there is no display)";
        return false;
    }
    RenderPipeline::EnsureInstalled();
    Input::EnsureInstalled();
    AudioEngine::EnsureInstalled();
    if (!options.inputScriptPath.empty() && !ScriptedInput::Load(options.inputScriptPath, error)) return false;
    bool headless = options.headless;
    if (!headless && !displayAvailable()) {
        if (!options.screenshotPath.empty()) {
            error = "--screenshot needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set: run it under xvfb-run";
            return false;
        }
        Debug::LogWarning("No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running headless");
        headless = true;
    }
    g_screenshot = options.screenshotPath;
    // Headless, the screen is what the window would be; a window sets its drawable size as it opens.
    Screen::SetResolution(options.windowWidth, options.windowHeight);
    Screen::dpi(options.dpi);

    // Headless, the null backend draws nothing: the frames build no draw lists for it.
    RenderPipeline::SetNullBackendBuildsViews(false);
    if (!headless) {
        WindowOptions w;
        w.width = options.windowWidth;
        w.height = options.windowHeight;
        w.vsync = options.vsync;
        std::string why;
        // A display variable does not guarantee a window, so opening one can still fall back to
        // headless.
        if (!Window::Open(w, why)) {
            if (!g_screenshot.empty()) {
                error = "--screenshot needs a window, and none could be opened: " + why;
                return false;
            }
            Debug::LogWarning("Running headless: " + why);
        } else if (options.sound) {
            // Sound is tried only once a window is open; headless runs keep the audio backend they
            // had.
            std::string soundWhy;
            if (auto sound = CreateSdlAudioBackend(soundWhy)) {
                AudioEngine::SetBackend(std::move(sound));
                g_soundOpen = true;
            } else {
                Debug::LogWarning("Playing without sound: " + soundWhy);
            }
        }
    }
    return true;
}

bool MediaHost::Finish(std::string& error) {
    bool ok = true;
    // Must come before Window::Close, as the picture is taken from the window. A failed save is
    // returned at the end, after the rest of the shutdown has run.
    if (!g_screenshot.empty()) {
        ok = Window::SaveScreenshot(g_screenshot, error);
        if (ok) Debug::Log("Screenshot written to " + g_screenshot);
    }
    if (g_soundOpen) {
        AudioEngine::SetBackend(nullptr);
        g_soundOpen = false;
    }
    Window::Close();
    // Undoes the setting made in Start, which would otherwise outlast this run.
    RenderPipeline::SetNullBackendBuildsViews(true);
    return ok;
}

bool MediaHost::windowed() { return Window::isOpen(); }

}  // namespace engine
