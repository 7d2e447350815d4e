#pragma once
// The engine host: reads the command line, sets up the clock and the global random generator, creates
// the boot scene and runs the frame loop until the frame count is reached or the game quits, then shuts
// the engine down. The executable adds what lies above the engine (the platform's folders, the project's
// layer names) through the setup callback. Tests run the same host in-process.
//
//   --headless        run without a window (null renderer and null sound)
//   --frames N        run N frames (N >= 0), then quit; without it, run until the game quits
//   --fixed-dt S      fixed-step clock of S seconds per frame (S > 0): a reproducible run
//   --seed N          seed of the engine's global random generator (a 32-bit signed integer)
//   --data DIR        persistent data folder
//   --input FILE      scripted input for tests (a readable file)
//   --screenshot FILE the last frame as a PNG (windowed, or under Xvfb)
//   --screen WxH      the screen's size in pixels, headless and in a window (default 540x960)
//   --verbose         the log's plain messages on the console too (by default only warnings and errors)
//   --help, -h        the option list
// Options take their value as the next argument or after "=" (--frames=10).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Scene;

struct HostOptions {
    bool headless = false;
    int64_t frames = -1;  // < 0: until quit
    double fixedDt = 0.0;  // > 0: fixed-step clock
    std::optional<int32_t> seed;
    std::string dataDir;
    std::string inputFile;
    std::string screenshot;  // PNG of the last frame
    int32_t screenWidth = 0;   // 0: the default size
    int32_t screenHeight = 0;
    bool verbose = false;
    // Options the executable declared for itself (HostGameOption), by name without "--", with their values.
    std::vector<std::pair<std::string, std::string>> gameOptions;

    // The value of a game option, or nullptr when it was not given.
    const std::string* GameOption(std::string_view name) const;
};

// An option of the executable on top of the host's own: "--<name> VALUE", listed in the usage text. An
// option without a value name is a switch ("--<name>" alone); given, its value is the empty text.
struct HostGameOption {
    std::string name;       // without "--"
    std::string valueName;  // shown in the usage text; empty for a switch
    std::string help;
};

enum class HostCommand { Run, Help, Error };

// Fills options from argv[1..argc); on Error, error says why.
HostCommand ParseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error,
                             const std::vector<HostGameOption>& gameOptions = {});
std::string HostUsage(std::string_view program, const std::vector<HostGameOption>& gameOptions = {});

// Exit codes: 0 after a normal run or --help, 2 for bad options, else the code given to
// Application::Quit.
inline constexpr int kHostBadOptions = 2;

class Host {
public:
    // Parses, prints usage or errors, and runs. setup runs after the engine is configured and before the
    // boot scene is made.
    static int Main(int argc, const char* const* argv, const std::function<void(const HostOptions&)>& setup = {},
                    const std::vector<HostGameOption>& gameOptions = {});

    // The steps of Main, for tests: clock and random seed from the options.
    static void Configure(const HostOptions& options);
    // An empty scene "boot", made active.
    static Scene* CreateBootScene();
    // Runs the frames the options ask for; returns the number run.
    static int64_t RunFrames(const HostOptions& options);
};

}  // namespace engine
