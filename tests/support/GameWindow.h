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

struct GameShot {
    int status = -1;          // the exit code, -1 when the process did not exit by itself
    std::string output;       // what it printed, standard error included
    std::shared_ptr<engine::Texture2D> image;  // the saved frame, null when none was saved or it did not decode
};

// Starts `<build>/tibbo <options> --screenshot <build>/test-output/<pngName> --data <dataFolder>` with
// LC_ALL=<locale> and waits for it. `options` are passed to the shell as written (quote paths). The data
// folder is made if missing; the leak checker is told that the windowing and driver libraries' lifetime
// allocations are theirs.
GameShot RunGameWindow(const std::string& options, const std::string& pngName, const std::string& dataFolder,
                       const std::string& locale = "en_US.UTF-8");

// Starts `<build>/tibbo --headless <options> --data <dataFolder>` and waits for it (no frame is saved).
GameShot RunGameHeadless(const std::string& options, const std::string& dataFolder);

}  // namespace testing_support
