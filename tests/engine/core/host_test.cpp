// The host's command line and an in-process headless run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/core/Host.h"
#include "engine/core/Screen.h"
#include "engine/render/MediaHost.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Checks the host from its command line to a finished run, all inside the test process. Parse puts
// a program name in front of the arguments and calls ParseHostOptions, whose result and error text
// the option tests compare. The run tests call Host::Main with a setup callback, or go through
// Configure, CreateBootScene, RunFrames and Shutdown by hand. They then read frame count, screen
// and quit state from the engine's globals, so some reset these between runs.
HostCommand Parse(std::vector<const char*> args, HostOptions& options, std::string& error) {
    args.insert(args.begin(), "tibbo");
    return ParseHostOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(HostOptionsTest, GoodCommandLines) {
    HostOptions o;
    std::string error;
    ASSERT_EQ(Parse({"--headless", "--frames", "120", "--fixed-dt", "0.016", "--seed", "-7", "--data", "/tmp/d"}, o, error),
              HostCommand::Run);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_DOUBLE_EQ(o.fixedDt, 0.016);
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, -7);
    EXPECT_EQ(o.dataDir, "/tmp/d");

    // The same options object is parsed into again, so each parse has to start from the defaults:
    // headless was set above and must be false here. The seed is the largest 32-bit signed value.
    ASSERT_EQ(Parse({"--frames=0", "--seed=2147483647", "--input=" TIBBO_FIXTURES_DIR "/data/SaveValueLimits_AgeGate.asset"},
                    o, error),
              HostCommand::Run);
    EXPECT_EQ(o.frames, 0);
    EXPECT_EQ(*o.seed, 2147483647);
    EXPECT_FALSE(o.headless);

    ASSERT_EQ(Parse({}, o, error), HostCommand::Run);
    // With no arguments, -1 stands for no frame limit, unlike 0, which asks for no frames. A
    // fixedDt or screen width of 0 means that none was given.
    EXPECT_EQ(o.frames, -1);
    EXPECT_EQ(o.fixedDt, 0.0);
    EXPECT_FALSE(o.seed.has_value());

    EXPECT_EQ(o.screenWidth, 0);
    EXPECT_FALSE(o.verbose);

    ASSERT_EQ(Parse({"--screen", "1280x720", "--verbose"}, o, error), HostCommand::Run) << error;
    EXPECT_EQ(o.screenWidth, 1280);
    EXPECT_EQ(o.screenHeight, 720);
    EXPECT_TRUE(o.verbose);
    // A capital X separates the two sizes as well.
    ASSERT_EQ(Parse({"--screen=540X960"}, o, error), HostCommand::Run) << error;
    EXPECT_EQ(o.screenWidth, 540);
    EXPECT_EQ(o.screenHeight, 960);

    // Help wins even when valid options come before it.
    EXPECT_EQ(Parse({"--frames", "3", "--help"}, o, error), HostCommand::Help);
    EXPECT_EQ(Parse({"-h"}, o, error), HostCommand::Help);
}

TEST(HostOptionsTest, BadCommandLinesSayWhy) {
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    };
    // Each case pairs a command line with a piece of text its error must contain. The values sit
    // just outside what is accepted: 2147483648 is one above the largest 32-bit signed seed, and
    // "5x" starts with a number but does not end with it.
    const Case cases[] = {
        {{"--frames"}, "needs a value"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "5x"}, "--frames"},
        {{"--fixed-dt", "0"}, "--fixed-dt"},
        {{"--fixed-dt", "nan"}, "--fixed-dt"},
        {{"--seed", "2147483648"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--data", ""}, "--data"},
        {{"--input", "/nonexistent/input.txt"}, "--input"},
        {{"--input", TIBBO_FIXTURES_DIR}, "is a folder"},
        {{"--speed", "2"}, "unknown option '--speed'"},
        {{"level1"}, "unexpected argument 'level1'"},
        {{"--headless=1"}, "unknown option"},
        {{"--screen", "1280"}, "--screen needs a size"},
        {{"--screen", "0x720"}, "--screen needs a size"},
        {{"--screen", "1280x"}, "--screen needs a size"},
        {{"--screen", "x720"}, "--screen needs a size"},
        {{"--screen", "12a0x720"}, "--screen needs a size"},
        {{"--screen", "99999x720"}, "--screen needs a size"},
        {{"--screen"}, "needs a value"},
    };
    for (const Case& c : cases) {
        HostOptions o;
        std::string error;
        // Names the case's first argument in a failure message, since all cases share the same
        // checks.
        SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(Parse(c.args, o, error), HostCommand::Error);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// A game option with a value name takes the next argument (or "=value"); one without is a switch that
// takes none, so the argument after it is read as an option of its own.
TEST(HostOptionsTest, GameSwitchesTakeNoValue) {
    const std::vector<HostGameOption> game = {{"start-run", "MODE", "a run"}, {"autopilot", "", "drive itself"}};
    // Differs from Parse above in passing the game's own options to the parser.
    auto parse = [&](std::vector<const char*> args, HostOptions& o, std::string& error) {
        args.insert(args.begin(), "tibbo");
        return ParseHostOptions(static_cast<int>(args.size()), args.data(), o, error, game);
    };
    HostOptions o;
    std::string error;
    ASSERT_EQ(parse({"--autopilot", "--start-run", "1", "--frames", "5"}, o, error), HostCommand::Run) << error;
    ASSERT_NE(o.GameOption("autopilot"), nullptr);
    // A given switch yields a pointer to an empty string and an absent one yields null, so callers
    // must test the pointer and not the text.
    EXPECT_EQ(*o.GameOption("autopilot"), "");
    ASSERT_NE(o.GameOption("start-run"), nullptr);
    EXPECT_EQ(*o.GameOption("start-run"), "1");
    EXPECT_EQ(o.frames, 5);

    ASSERT_EQ(parse({"--start-run", "1"}, o, error), HostCommand::Run);
    EXPECT_EQ(o.GameOption("autopilot"), nullptr);

    EXPECT_EQ(parse({"--autopilot=1"}, o, error), HostCommand::Error);
    EXPECT_NE(error.find("takes no value"), std::string::npos) << error;
    // The switch does not consume "1", which is then read as an argument of its own and refused.
    EXPECT_EQ(parse({"--autopilot", "1"}, o, error), HostCommand::Error);
    EXPECT_NE(error.find("unexpected argument '1'"), std::string::npos) << error;

    const std::string usage = HostUsage("tibbo", game);
    EXPECT_NE(usage.find("  --autopilot       drive itself"), std::string::npos) << usage;
}

// Counts updates and asks to quit on the fourth. The fields are static so a test can read them
// after the component is gone, which also means a test must reset them before use.
class QuitsAtFrame : public Behaviour {
public:
    static inline int updates = 0;
    static inline bool quitSeen = false;
    void Update() override {
        ++updates;
        if (updates == 4) Application::Quit(0);
    }
    void OnApplicationQuit() override { quitSeen = true; }
};

class HostRunTest : public tibbo::test::EngineTest {};

TEST_F(HostRunTest, MainRunsTheFramesAndShutsDown) {
    const char* args[] = {"tibbo", "--headless", "--frames", "3", "--fixed-dt", "0.02", "--seed", "5"};
    int rc = Host::Main(8, args, [&](const HostOptions& options) {
        EXPECT_EQ(options.frames, 3);
        // The options are already applied when the callback runs: --fixed-dt has replaced the
        // real-time clock.
        EXPECT_FALSE(Time::clock().isRealTime());
    });
    EXPECT_EQ(rc, 0);
    // Main leaves the time values readable after shutdown, while isPlaying has turned false.
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    EXPECT_FALSE(Application::isPlaying());

    // The seed makes the global generator repeat.
    float first = Random::value();
    Engine::Reset();
    // Zero frames are enough here, because the seed is applied without any frame running. Equal
    // first values also show that the three frames of the first run drew nothing from the global
    // generator.
    const char* again[] = {"tibbo", "--headless", "--frames", "0", "--seed", "5"};
    EXPECT_EQ(Host::Main(6, again), 0);
    EXPECT_EQ(Random::value(), first);
}

TEST_F(HostRunTest, HeadlessScreenIsTheWindowsSizeAndDensityUnlessGiven) {
    struct Case {
        std::vector<const char*> args;
        int32_t width, height;
    };
    const Case cases[] = {
        {{"tibbo", "--headless", "--frames", "1"}, MediaOptions::kDefaultWidth, MediaOptions::kDefaultHeight},
        {{"tibbo", "--headless", "--frames", "1", "--screen", "1280x720"}, 1280, 720},
    };
    for (const Case& c : cases) {
        // Both resets keep the size chosen by one case from reaching the next.
        Engine::Reset();
        Screen::Reset();
        int32_t w = 0, h = 0;
        float dpi = 0.0f;
        EXPECT_EQ(Host::Main(static_cast<int>(c.args.size()), c.args.data(), [&](const HostOptions&) {
            w = Screen::width();
            h = Screen::height();
            dpi = Screen::dpi();
        }), 0);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        // The density stays at the default even when --screen changes the size.
        EXPECT_FLOAT_EQ(dpi, MediaOptions::kDefaultDpi);
    }
    Screen::Reset();
}

TEST_F(HostRunTest, WithoutAFrameLimitItRunsUntilTheGameQuits) {
    const char* args[] = {"tibbo", "--headless", "--fixed-dt", "0.01"};
    PhaseHookId hook = 0;
    int rc = Host::Main(4, args, [&](const HostOptions&) {
        hook = Engine::AddPhaseHook(FramePhase::Render, [] {
            // The quit is asked for in frame 4's Render phase; that frame still completes, so the
            // count ends at 4.
            if (Time::frameCount() == 4) Application::Quit(0);
        });
    });
    // Takes the hook off the engine, as it would otherwise ask any later run to quit at its fourth
    // frame.
    Engine::RemovePhaseHook(hook);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(Time::frameCount(), 4);
}

TEST_F(HostRunTest, BootSceneIsEmptyAndActive) {
    HostOptions options;
    options.fixedDt = 0.05;
    Host::Configure(options);
    // The boot scene must be made after Configure and before the component is created, and it must
    // start with no root objects.
    Scene* boot = Host::CreateBootScene();
    EXPECT_EQ(Scenes::active(), boot);
    EXPECT_EQ(boot->name(), "boot");
    EXPECT_EQ(boot->rootCount(), 0);
    GameObject::Create("quitter")->AddComponent<QuitsAtFrame>();
    QuitsAtFrame::updates = 0;
    QuitsAtFrame::quitSeen = false;
    // One update per frame makes the fourth frame the last, and that frame is counted.
    EXPECT_EQ(Host::RunFrames(options), 4);
    Engine::Shutdown();
    EXPECT_TRUE(QuitsAtFrame::quitSeen);
}

TEST(HostMainTest, HelpAndBadOptionsExitCodes) {
    const char* help[] = {"tibbo", "--help"};
    EXPECT_EQ(Host::Main(2, help), 0);
    const char* bad[] = {"tibbo", "--frames", "x"};
    // Bad options have an exit code of their own, while asking for help counts as success.
    EXPECT_EQ(Host::Main(3, bad), kHostBadOptions);
    EXPECT_NE(HostUsage("tibbo").find("--fixed-dt S"), std::string::npos);
}

}  // namespace
