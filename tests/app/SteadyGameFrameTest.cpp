// The shipped game's own steady frames allocate nothing on the main thread: booted on the shipped content
// as the executable runs headless (the null renderer and null sound, the project's layers and the game's
// components, a fixed clock), counted over 600 frames at the main menu and over 600 frames of a run
// started the way the start button starts one. Everything the game runs in those frames is included:
// components, routines, the canvas pass, the cameras, audio mixing, the database's hand-back and the error
// log's idle path.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "assets/ResLoadBase.h"
#include "core/MainBase.h"
#include "core/ProjectLayers.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Caching.h"
#include "engine/assets/Resources.h"
#include "engine/render/MediaHost.h"
#include "engine/scene/SceneManager.h"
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
    // objects and may. An obstacle that the runner smashes, or that lands behind it, is an event of its own:
    // its colliders leave and rejoin the physics world (whose broadphase makes a proxy for them) and its
    // effects wake, so the frames in which a flight starts or ends are not counted either; nor are those in
    // which a coin is picked up (the resource bar lays its count out again and starts its tween).
    struct RunFrames {
        int run = 0;
        int steady = 0;
        uint64_t steadyAllocations = 0;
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
    RunFrames CountRunFrames(int frames, LevelController& level) {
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
            const int32_t coins = Brisko::Base::RuntimeStatisticsBase::Get(Brisko::Base::RUNTIMESTAT::CoinsCollected);
            tibbo::test::AllocationCounter counter;
            engine::Engine::Step();
            const uint64_t count = counter.count();
            const bool idleAfter = Idle(level) && flying == level.laneObjectsFlyingOff.size() &&
                                   lastFlying == (flying > 0 ? level.laneObjectsFlyingOff.back().get() : nullptr) &&
                                   coins == Brisko::Base::RuntimeStatisticsBase::Get(Brisko::Base::RUNTIMESTAT::CoinsCollected);
            if (idleBefore && idleAfter && activated == level.ActivatedBlocksCounter && active == level.ActiveBlocks.size() &&
                first == (level.ActiveBlocks.empty() ? nullptr : level.ActiveBlocks.front().get()) &&
                last == (level.ActiveBlocks.empty() ? nullptr : level.ActiveBlocks.back().get())) {
                ++result.steady;
                result.steadyAllocations += count;
            }
        }
        return result;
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
    Frames(kWarmUpFrames);
    ASSERT_NE(Gval::PlayerTransform.get(), nullptr);
    const float startZ = Gval::PlayerTransform->position().z;
    const RunFrames run = CountRunFrames(kCountedFrames, *level);
    EXPECT_EQ(run.run, kCountedFrames) << "the run ended before the counted frames were over";
    EXPECT_EQ(run.steadyAllocations, 0u) << "in a run, over " << run.steady << " frames without block work";
    // The runner runs: blocks are made ahead of it, yet most frames have no block work.
    ASSERT_NE(Gval::PlayerTransform.get(), nullptr);
    EXPECT_GT(Gval::PlayerTransform->position().z, startZ + 50.0f) << "the runner did not run";
    EXPECT_GT(run.steady, kCountedFrames / 2);
}

}  // namespace
