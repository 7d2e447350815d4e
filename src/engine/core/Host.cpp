/*
 * Turns a command line into a running engine and an exit code. ParseHostOptions fills a
 * HostOptions or stops with help or an error, and Main then applies it in a fixed order: clock and
 * seed, console filter, media, type registration, the setup callback, the boot scene, the frames
 * and the shutdown. Options of the executable itself travel through the same parser and are read
 * back with GameOption. Bad options end the run before anything in the engine is configured.
 */
#include "engine/core/Host.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineTypes.h"
#include "engine/log/Log.h"
#include "engine/render/MediaHost.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Succeeds only if the whole text is one decimal number within [minValue, maxValue]; out is left
// untouched otherwise. "12x" fails because parsing stops at the x, before the end. Leading blanks
// and a plus sign pass, as strtoll accepts them.
bool ParseInteger(std::string_view text, int64_t minValue, int64_t maxValue, int64_t& out) {
    if (text.empty()) return false;
    std::string s(text);
    // strtoll sets errno on overflow but does not clear it on success, so a stale value would make
    // a good number look bad.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || end != s.c_str() + s.size() || v < minValue || v > maxValue) return false;
    out = v;
    return true;
}

// Works like ParseInteger for a strictly positive number. strtod also reads exponents, so "1e-2"
// gives 0.01, and it accepts "inf" and "nan", which is why isfinite is needed.
bool ParseSeconds(std::string_view text, double& out) {
    if (text.empty()) return false;
    std::string s(text);
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v) || v <= 0.0) return false;
    out = v;
    return true;
}

}  // namespace

// Returns the first match. The parser appends an entry each time a game option is given, so the
// first of several values is found here, whereas a repeated host option keeps its last one. The
// pointer leads into gameOptions and is valid only while that list is unchanged.
const std::string* HostOptions::GameOption(std::string_view name) const {
    for (const auto& [key, value] : gameOptions) {
        if (key == name) return &value;
    }
    return nullptr;
}

std::string HostUsage(std::string_view program, const std::vector<HostGameOption>& gameOptions) {
    std::string name(program.empty() ? "tibbo" : program);
    std::string extra;
    for (const HostGameOption& option : gameOptions) {
        std::string left = "  --" + option.name + (option.valueName.empty() ? "" : " " + option.valueName);
        // Help texts start at column 20, in line with the fixed list below. An option "level" with
        // value name "N" takes 11 characters and gets 9 blanks; a left part of 20 or more gets a
        // single blank.
        if (left.size() < 20) left.resize(20, ' ');
        else left += ' ';
        extra += left + option.help + "\n";
    }
    return "Usage: " + name +
           " [options]\n"
           "Options:\n"
           "  --headless        run without a window\n"
           "  --frames N        run N frames, then quit (default: until the game quits)\n"
           "  --fixed-dt S      fixed clock step of S seconds per frame (reproducible runs)\n"
           "  --seed N          seed of the global random generator (32-bit integer)\n"
           "  --data DIR        persistent data folder\n"
           "  --input FILE      replay scripted touches, keys and swipes (docs/input-script.md)\n"
           "  --screenshot FILE write the last frame as a PNG (needs a window; use xvfb-run without a display)\n"
           "  --screen WxH      screen size in pixels, headless and in a window (default 540x960)\n"
           "  --verbose         print the log's plain messages too (default: warnings and errors only)\n"
           "  --help, -h        show this list\n" +
           extra;
}

// Reads the arguments from left to right and returns at the first help request or error, so
// options may then be partly filled and later arguments are not looked at.
HostCommand ParseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error,
                             const std::vector<HostGameOption>& gameOptions) {
    options = HostOptions{};
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "--help" || arg == "-h") return HostCommand::Help;
        // Switches must match the whole argument: "--headless=1" does not match here and ends up
        // reported as an unknown option.
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (arg == "--verbose") {
            options.verbose = true;
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        // Splits at the first equals sign only, so "--data=a=b" yields the value "a=b".
        if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const HostGameOption* gameOption = nullptr;
        for (const HostGameOption& option : gameOptions) {
            if (name == "--" + option.name) gameOption = &option;
        }
        bool takesValue = name == "--frames" || name == "--fixed-dt" || name == "--seed" || name == "--data" ||
                          name == "--input" || name == "--screenshot" || name == "--screen" ||
                          gameOption != nullptr;
        if (!takesValue) {
            error = arg.starts_with("-") ? "unknown option '" + std::string(arg) + "'"
                                         : "unexpected argument '" + std::string(arg) + "'";
            return HostCommand::Error;
        }
        // A switch is stored with an empty text, so GameOption tells it apart from an absent one
        // by returning a non-null pointer.
        if (gameOption != nullptr && gameOption->valueName.empty()) {
            if (value) {
                error = "option '" + std::string(name) + "' takes no value";
                return HostCommand::Error;
            }
            options.gameOptions.emplace_back(gameOption->name, std::string());
            continue;
        }
        if (!value) {
            if (i + 1 >= argc) {
                error = "option '" + std::string(name) + "' needs a value";
                return HostCommand::Error;
            }
            // The next argument is taken even if it starts with a dash, which is what lets "--seed
            // -5" work. The increment happens before argv[i] is read, so both refer to the same
            // argument, and the loop then skips it.
            value = std::string_view(argv[++i] ? argv[i] : "");
        }
        std::string shown(*value);
        if (gameOption != nullptr) {
            options.gameOptions.emplace_back(gameOption->name, shown);
        } else if (name == "--frames") {
            int64_t n = 0;
            // The lower bound of 0 keeps a typed value from turning into the negative "until quit"
            // default.
            if (!ParseInteger(*value, 0, INT64_MAX, n)) {
                error = "--frames needs a whole number of frames (0 or more), got '" + shown + "'";
                return HostCommand::Error;
            }
            options.frames = n;
        } else if (name == "--fixed-dt") {
            double s = 0.0;
            if (!ParseSeconds(*value, s)) {
                error = "--fixed-dt needs a number of seconds above 0, got '" + shown + "'";
                return HostCommand::Error;
            }
            options.fixedDt = s;
        } else if (name == "--seed") {
            int64_t n = 0;
            if (!ParseInteger(*value, INT32_MIN, INT32_MAX, n)) {
                error = "--seed needs a 32-bit signed integer, got '" + shown + "'";
                return HostCommand::Error;
            }
            options.seed = static_cast<int32_t>(n);
        } else if (name == "--data") {
            if (value->empty()) {
                error = "--data needs a folder";
                return HostCommand::Error;
            }
            options.dataDir = shown;
        } else if (name == "--input") {
            // With an error_code, is_directory reports a failed lookup as false instead of
            // throwing, and the read test below then gives the message. Folders are tested first
            // because on Linux opening one as a file stream can succeed.
            std::error_code ec;
            if (!value->empty() && std::filesystem::is_directory(shown, ec)) {
                error = "--input: '" + shown + "' is a folder, not an input script";
                return HostCommand::Error;
            }
            if (value->empty() || !std::ifstream(shown).good()) {
                error = "--input: cannot read '" + shown + "'";
                return HostCommand::Error;
            }
            options.inputFile = shown;
        } else if (name == "--screenshot") {
            if (value->empty()) {
                error = "--screenshot needs a file name";
                return HostCommand::Error;
            }
            options.screenshot = shown;
        } else if (name == "--screen") {
            const size_t x = value->find_first_of("xX");
            int64_t w = 0;
            int64_t h = 0;
            // The missing separator is tested first, because x is used as a position afterwards.
            // "800x600" splits at index 3 into 800 and 600; "1x2x3" fails, since "2x3" is not a
            // whole number.
            if (x == std::string_view::npos || !ParseInteger(value->substr(0, x), 1, 16384, w) ||
                !ParseInteger(value->substr(x + 1), 1, 16384, h)) {
                error = "--screen needs a size WIDTHxHEIGHT in pixels (1 to 16384 each), got '" + shown + "'";
                return HostCommand::Error;
            }
            options.screenWidth = static_cast<int32_t>(w);
            options.screenHeight = static_cast<int32_t>(h);
        }
    }
    return HostCommand::Run;
}

void Host::Configure(const HostOptions& options) {
    if (options.fixedDt > 0.0) {
        Time::SetClock(std::make_unique<FixedStepClock>(options.fixedDt));
    } else {
        Time::SetClock(std::make_unique<RealClock>());
    }
    // The seed is optional and not a plain number, so 0 counts as a seed like any other; without
    // one the generator is left as it is.
    if (options.seed) Random::InitState(*options.seed);
}

Scene* Host::CreateBootScene() {
    Scene* boot = Scenes::Create("boot");
    Scenes::SetActive(boot);
    return boot;
}

int64_t Host::RunFrames(const HostOptions& options) { return Engine::Run(options.frames); }

int Host::Main(int argc, const char* const* argv, const std::function<void(const HostOptions&)>& setup,
               const std::vector<HostGameOption>& gameOptions) {
    HostOptions options;
    std::string error;
    std::string program = argc > 0 && argv[0] ? argv[0] : "tibbo";
    // Keeps only the last part of the path for messages: "/usr/bin/game" is shown as "game".
    if (size_t slash = program.rfind('/'); slash != std::string::npos) program = program.substr(slash + 1);
    switch (ParseHostOptions(argc, argv, options, error, gameOptions)) {
        case HostCommand::Help:
            std::fputs(HostUsage(program, gameOptions).c_str(), stdout);
            return 0;
        case HostCommand::Error:
            std::fprintf(stderr, "%s: %s\nTry '%s --help' for the list of options.\n", program.c_str(), error.c_str(),
                         program.c_str());
            return kHostBadOptions;
        case HostCommand::Run:
            break;
    }
    Configure(options);
    // The console shows warnings and errors; the plain messages only when asked for.
    LogChannel::SetConsoleFilter(options.verbose ? LogType::Log : LogType::Warning);
    MediaOptions media;
    media.headless = options.headless;
    // A width of 0 leaves the defaults of MediaOptions in place. The parser sets width and height
    // together, so testing one is enough.
    if (options.screenWidth > 0) {
        media.windowWidth = options.screenWidth;
        media.windowHeight = options.screenHeight;
    }
    media.screenshotPath = options.screenshot;
    media.inputScriptPath = options.inputFile;
    std::string mediaError;
    if (!MediaHost::Start(media, mediaError)) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), mediaError.c_str());
        return kHostBadOptions;
    }
    RegisterEngineTypes();
    // Runs after the type names are known and before the boot scene is looked up, so whatever it
    // sets up is in place for that scene. An empty function is skipped.
    if (setup) setup(options);
    // The boot scene of the built-in resources; an empty one made in code when the resources have none.
    if (SceneManager::SceneExists("Boot")) {
        SceneManager::LoadScene("Boot");
    } else {
        CreateBootScene();
    }
    int64_t frames = RunFrames(options);
    // Finishes the media side while the scenes still exist, since Shutdown clears the world.
    const bool mediaFinished = MediaHost::Finish(mediaError);
    if (!mediaFinished) std::fprintf(stderr, "%s: %s\n", program.c_str(), mediaError.c_str());
    Engine::Shutdown();
    std::printf("%s: stopped after %lld frames.\n", program.c_str(), static_cast<long long>(frames));
    // If finishing the media failed, the result is 1 whatever exit code the game asked for; the
    // shutdown above has run in both cases.
    return mediaFinished ? Application::exitCode() : 1;
}

}  // namespace engine
