#include "support/GameWindow.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetPath.h"

namespace fs = std::filesystem;

namespace testing_support {

namespace {

// The windowing and driver libraries (D-Bus, PulseAudio, Mesa, X, SDL) keep small allocations for the
// life of a windowed process; under the leak checker they are theirs, not the game's.
constexpr const char* kLibraryLeaks =
    "leak:libdbus-1.so\nleak:libpulse\nleak:libpulsecommon\nleak:libGLX_mesa\nleak:swrast_dri\n"
    "leak:libLLVM\nleak:libX11\nleak:libxcb\nleak:libSDL2\n";

}  // namespace

const char* LibraryLeakSuppressions() { return kLibraryLeaks; }

fs::path BuildFolder() { return fs::path(engine::AssetPath::ExecutableDirectory()).parent_path(); }

namespace {

// Runs `<build>/tibbo --verbose <options> --data <dataFolder>` under the leak checker's library suppressions
// and collects what it printed (the log's plain messages included: checks read some of them).
std::string RunGame(const std::string& options, const std::string& dataFolder, const std::string& locale, int& status,
                    const std::string& environment = {}) {
    fs::create_directories(dataFolder);
    const std::string suppressions = dataFolder + "/lsan.supp";
    std::ofstream(suppressions) << kLibraryLeaks;
    const std::string command = environment + (environment.empty() ? "" : " ") + "LSAN_OPTIONS=\"$LSAN_OPTIONS:suppressions=" +
                                suppressions + "\" LC_ALL=" + locale + " '" + (BuildFolder() / "tibbo").string() + "' --verbose " + options + " --data '" + dataFolder + "' 2>&1";
    std::string output;
    status = -1;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof(buf), pipe)) output.append(buf, n);
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

}  // namespace

GameShot RunGameWindow(const std::string& options, const std::string& pngName, const std::string& dataFolder,
                       const std::string& locale) {
    fs::create_directories(BuildFolder() / "test-output");
    const fs::path png = BuildFolder() / "test-output" / pngName;
    fs::remove(png);
    GameShot shot;
    shot.output = RunGame(options + " --screenshot '" + png.string() + "'", dataFolder, locale, shot.status);
    std::ifstream in(png, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    auto image = std::make_shared<engine::Texture2D>(1, 1);
    if (!bytes.str().empty() && image->LoadImage(bytes.str())) shot.image = image;
    return shot;
}

GameShot RunGameHeadless(const std::string& options, const std::string& dataFolder, const std::string& environment) {
    GameShot run;
    run.output = RunGame("--headless " + options, dataFolder, "en_US.UTF-8", run.status, environment);
    return run;
}

}  // namespace testing_support
