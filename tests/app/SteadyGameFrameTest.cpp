// The shipped game's own steady frames allocate nothing on the main thread: booted on the shipped content
// as the executable runs headless (the null renderer and null sound, the project's layers and the game's
// components, a fixed clock), counted over 600 frames at the main menu and over 600 frames of a run
// started the way the start button starts one, played by a script of swipes, taps and a held touch.
// Everything the game runs in those frames is included: components, routines, the canvas pass, the
// cameras, audio mixing, the database's hand-back and the error log's idle path. So are the run's events
// once one of their kind has happened: a touch's begin and end, a coin picked up (the resource bar lays
// its count out again and starts its tween), an obstacle knocked away (its flight's start and its end) and
// a side hit.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "assets/ResLoadBase.h"
#include "core/MainBase.h"
#include "core/ProjectLayers.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Caching.h"
#include "engine/assets/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/log/LogRouting.h"
#include "engine/render/MediaHost.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "core/Gval.h"
#include "core/RuntimeStatisticsBase.h"
#include "assets/AsyncLoadQueue.h"
#include "assets/MeshCombinerPelo.h"
#include "level/LevelController.h"
#include "platform/Application.h"
#include "support/CountingAllocator.h"
#include "support/ShippedGameTest.h"
#include "ui/EventHandler.h"
#include "ui/InputID.h"
#include "ui/Loc.h"

namespace {

using Brisko::Base::GAMESTATE;
using Brisko::Base::MainBase;

constexpr int kWarmUpFrames = 120;
constexpr int kCountedFrames = 600;
// In a run, long enough that the pooled pick-up and smash effects have each woken once.
constexpr int kRunWarmUpFrames = 600;

class SteadyGameFrameTest : public testing_support::ShippedGameTest {
protected:
    // Main-thread allocations over `frames` frames; stops early (and says so) when the state changes.
    uint64_t AllocationsOver(int frames, GAMESTATE state, int& framesRun) {
        tibbo::test::AllocationCounter counter;
        for (framesRun = 0; framesRun < frames; ++framesRun) {
            if (MainBase::instance()->gameState() != state) break;
            engine::Engine::Step();
        }
        return counter.count();
    }

    // The run's frames, each counted alone: a frame without block work (the level's and the mesh combiner's
    // job queues idle, no block made, activated or let go) must allocate nothing; a block's assembly makes
    // objects and may. The first frame of each kind of event (a touch's begin, its end, a coin, an obstacle's
    // flight starting, one ending, a side hit) may make what later ones reuse: it is not counted, nor is a
    // frame whose event of a kind has not been seen before.
    struct RunFrames {
        int run = 0;
        int steady = 0;
        uint64_t steadyAllocations = 0;
        // Counted frames with each event.
        int touchBegins = 0;
        int touchEnds = 0;
        int coins = 0;
        int flightStarts = 0;
        int flightEnds = 0;
        int sideHits = 0;
    };
    struct SeenEvents {
        bool touchBegin = false;
        bool touchEnd = false;
        bool coin = false;
        bool flightStart = false;
        bool flightEnd = false;
        bool sideHit = false;
    };
    // Neither the level's job queue, its mesh combiner's (which writes a block's joined meshes back) nor the
    // asset loads (a block's models) have work.
    static bool Idle(const LevelController& level) {
        if (level.MyJobQueue != nullptr && !level.MyJobQueue->AllDone()) return false;
        int32_t loads = 0, ongoing = 0;
        if (ResLoadBase::asyncLoadQueue != nullptr && !ResLoadBase::asyncLoadQueue->AllDone(loads, ongoing)) return false;
        const MeshCombinerPelo* combiner = level.MyMeshCombiner.get();
        return combiner == nullptr || combiner->jobQueue == nullptr || combiner->jobQueue->AllDone();
    }
    static int32_t CoinsCollected() {
        return Brisko::Base::RuntimeStatisticsBase::Get(Brisko::Base::RUNTIMESTAT::CoinsCollected);
    }
    // Whether the frame just stepped had a touch in that phase.
    static bool TouchIn(engine::TouchPhase phase) {
        for (const engine::Touch& touch : engine::Input::touches())
            if (touch.phase == phase) return true;
        return false;
    }
    RunFrames CountRunFrames(int frames, LevelController& level, SeenEvents& seen) {
        RunFrames result;
        for (; result.run < frames; ++result.run) {
            if (MainBase::instance()->gameState() != GAMESTATE::Game) break;
            const bool idleBefore = Idle(level);
            const int32_t activated = level.ActivatedBlocksCounter;
            const std::size_t active = level.ActiveBlocks.size();
            const void* first = level.ActiveBlocks.empty() ? nullptr : level.ActiveBlocks.front().get();
            const void* last = level.ActiveBlocks.empty() ? nullptr : level.ActiveBlocks.back().get();
            const size_t flying = level.laneObjectsFlyingOff.size();
            const void* lastFlying = flying > 0 ? level.laneObjectsFlyingOff.back().get() : nullptr;
            const int32_t coins = CoinsCollected();
            const float sideHit = level.MainCharacterController ? level.MainCharacterController->PartialHitTime : 0.0f;
            tibbo::test::AllocationCounter counter;
            engine::Engine::Step();
            const uint64_t count = counter.count();
            const bool began = TouchIn(engine::TouchPhase::Began);
            const bool ended = TouchIn(engine::TouchPhase::Ended);
            const bool coin = coins != CoinsCollected();
            const bool sideHitNow =
                level.MainCharacterController && level.MainCharacterController->PartialHitTime != sideHit;
            // A flight starts when an obstacle joins the list's end, ends when the list shrinks.
            const bool flightStart = level.laneObjectsFlyingOff.size() > flying ||
                                     (flying > 0 && !level.laneObjectsFlyingOff.empty() &&
                                      lastFlying != level.laneObjectsFlyingOff.back().get());
            const bool flightEnd = level.laneObjectsFlyingOff.size() < flying;
            const bool firstOfKind = (began && !seen.touchBegin) || (ended && !seen.touchEnd) || (coin && !seen.coin) ||
                                     (flightStart && !seen.flightStart) || (flightEnd && !seen.flightEnd) ||
                                     (sideHitNow && !seen.sideHit);
            seen.touchBegin |= began;
            seen.touchEnd |= ended;
            seen.coin |= coin;
            seen.flightStart |= flightStart;
            seen.flightEnd |= flightEnd;
            seen.sideHit |= sideHitNow;
            const bool idleAfter = Idle(level);
            if (!firstOfKind && idleBefore && idleAfter && activated == level.ActivatedBlocksCounter &&
                active == level.ActiveBlocks.size() &&
                first == (level.ActiveBlocks.empty() ? nullptr : level.ActiveBlocks.front().get()) &&
                last == (level.ActiveBlocks.empty() ? nullptr : level.ActiveBlocks.back().get())) {
                ++result.steady;
                result.steadyAllocations += count;
                result.touchBegins += began ? 1 : 0;
                result.touchEnds += ended ? 1 : 0;
                result.coins += coin ? 1 : 0;
                result.flightStarts += flightStart ? 1 : 0;
                result.flightEnds += flightEnd ? 1 : 0;
                result.sideHits += sideHitNow ? 1 : 0;
            }
        }
        return result;
    }

    // The run's script from the next frame on: every half second a swipe (each way in turn) or a tap at
    // the screen's centre, and now and then a touch held for half a second.
    static void PlayRunScript(int frames) {
        static const char* const kMoves[] = {"swipe left", "swipe right", "swipe up", "swipe down", "tap 50% 50%"};
        const int64_t from = engine::Time::frameCount() + 1;
        std::string script;
        for (int k = 0; k * 30 + 10 < frames; ++k) {
            const int64_t at = from + 10 + k * 30;
            if (k % 7 == 6) {
                script += std::to_string(at) + " down 1 50% 40%\n" + std::to_string(at + 28) + " up 1 50% 40%\n";
            } else {
                script += std::to_string(at) + " " + kMoves[k % 5] + "\n";
            }
        }
        std::vector<engine::ScriptedInput::Command> commands;
        std::string error;
        ASSERT_TRUE(engine::ScriptedInput::Parse(script, commands, error)) << error;
        engine::ScriptedInput::EnsureInstalled();
        engine::ScriptedInput::Play(std::move(commands));
    }

    // The game's plain debug lines go nowhere, as in the executable without --verbose (the fixture's log
    // capture would otherwise keep them); warnings and errors are still seen.
    void SetUp() override {
        ShippedGameTest::SetUp();
        engine::LogChannel::SetWatcherFilter(engine::LogType::Warning);
    }
    void TearDown() override {
        engine::ScriptedInput::Clear();
        ShippedGameTest::TearDown();
        engine::LogChannel::SetWatcherFilter(engine::LogType::Log);
    }
};

TEST_F(SteadyGameFrameTest, MenuAndRunFramesAllocateNothing) {
    ASSERT_TRUE(StepUntil([] { return MainBase::MainMenuReady(); })) << "the menu never came up";
    Frames(kWarmUpFrames);
    int framesRun = 0;
    EXPECT_EQ(AllocationsOver(kCountedFrames, GAMESTATE::MainMenu, framesRun), 0u) << "at the main menu";
    EXPECT_EQ(framesRun, kCountedFrames);

    // A free run, as the start button (and --start-run 1) starts it, on the same road everywhere.
    FixSeeds();
    ASSERT_NE(EventHandlerBase::instance(), nullptr);
    EventHandlerBase::instance()->DefaultBehaviour(Brisko::Input::ID::Button_StartGame, "1", nullptr);
    ASSERT_TRUE(StepUntil([] { return MainBase::instance()->gameState() == GAMESTATE::Game; }));
    LevelController* level = LevelController::instance();
    ASSERT_NE(level, nullptr);
    // The counted frames are the live run's frame step, not its start-up. The first road's combined meshes
    // are made on a worker thread in real time: the start-up is waited for, not counted in frames.
    for (int i = 0; i < 20000 && !level->InitializeDone(); ++i) {
        engine::Engine::Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(level->InitializeDone()) << "the level was still starting up";
    // The runner runs on through whatever the road holds: he punches obstacles away and is put back on
    // the road past a hole, so the counted frames are all the run's.
    ASSERT_TRUE(level->MainCharacterController);
    level->MainCharacterController->isInvulnerable = true;
    // The script plays through the warm-up and the counted frames: the warm-up sees the first of each
    // kind of touch and the first coins.
    PlayRunScript(kRunWarmUpFrames + kCountedFrames);
    SeenEvents seen;
    CountRunFrames(kRunWarmUpFrames, *level, seen);
    ASSERT_NE(Gval::PlayerTransform.get(), nullptr);
    const float startZ = Gval::PlayerTransform->position().z;
    const RunFrames run = CountRunFrames(kCountedFrames, *level, seen);
    EXPECT_EQ(run.run, kCountedFrames) << "the run ended before the counted frames were over";
    EXPECT_EQ(run.steadyAllocations, 0u) << "in a run, over " << run.steady << " frames without block work ("
                                         << run.touchBegins << " with a touch's begin, " << run.touchEnds
                                         << " with a touch's end, " << run.coins << " with a coin, "
                                         << run.flightStarts << " with a flight's start, " << run.flightEnds
                                         << " with a flight's end, " << run.sideHits << " with a side hit)";
    // The counted frames had the events.
    EXPECT_GT(run.touchBegins, 5);
    EXPECT_GT(run.touchEnds, 5);
    EXPECT_GT(run.coins, 5);
    EXPECT_GT(run.flightStarts, 2);
    EXPECT_GT(run.flightEnds, 2);
    EXPECT_GT(run.sideHits, 0);
    // The runner runs: blocks are made ahead of it, yet most frames have no block work.
    ASSERT_NE(Gval::PlayerTransform.get(), nullptr);
    EXPECT_GT(Gval::PlayerTransform->position().z, startZ + 50.0f) << "the runner did not run";
    EXPECT_GT(run.steady, kCountedFrames / 2);
}

}  // namespace
