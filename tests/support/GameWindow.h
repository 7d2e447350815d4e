// Runs the built game as its own process, in a window under the test display (reading the frame it saved)
// or headless.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Texture2D.h"

namespace testing_support {

// The build tree: the folder above the tests' own folder, where the game's executable lies.
std::filesystem::path BuildFolder();

// The leak checker's suppressions for the windowing and driver libraries (D-Bus, PulseAudio, Mesa,
// X, SDL), which keep small allocations for the life of the process: theirs, not the game's.
const char* LibraryLeakSuppressions();

struct GameShot {
    int status = -1;          // the exit code, -1 when the process did not exit by itself
    std::string output;       // what it printed, standard error included
    std::shared_ptr<engine::Texture2D> image;  // the saved frame, null when none was saved or it did not decode
};

// Starts `<build>/tibbo --verbose <options> --screenshot <build>/test-output/<pngName> --data <dataFolder>` with
// LC_ALL=<locale> and waits for it. `options` are passed to the shell as written (quote paths). The data
// folder is made if missing; the leak checker is told that the windowing and driver libraries' lifetime
// allocations are theirs.
GameShot RunGameWindow(const std::string& options, const std::string& pngName, const std::string& dataFolder,
                       const std::string& locale = "en_US.UTF-8");

// Starts `<build>/tibbo --headless --verbose <options> --data <dataFolder>` and waits for it (no frame is saved).
// `environment` (`NAME=value …`, as the shell reads it) is set for the game alone.
GameShot RunGameHeadless(const std::string& options, const std::string& dataFolder, const std::string& environment = {});

// The pixels of a box of a saved frame (fractions of the image, rows from the bottom) that pass `test`.
template <class F>
int CountPixels(const engine::Texture2D& image, float x0, float y0, float x1, float y1, F&& test) {
    int n = 0;
    for (int y = static_cast<int>(y0 * image.height()); y < static_cast<int>(y1 * image.height()); ++y)
        for (int x = static_cast<int>(x0 * image.width()); x < static_cast<int>(x1 * image.width()); ++x) n += test(image.GetPixel32(x, y));
    return n;
}
// How many pixels that box holds.
inline int BoxArea(const engine::Texture2D& image, float x0, float y0, float x1, float y1) {
    return static_cast<int>((x1 - x0) * image.width()) * static_cast<int>((y1 - y0) * image.height());
}

}  // namespace testing_support
