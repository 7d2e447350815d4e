// Headless, the null renderer's frames build no draw lists. Nothing the game runs may depend on them: the
// same free run, from the same seeds on a fresh save, goes the same way with the lists built and without.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/Gval.h"
#include "core/MainBase.h"
#include "core/RuntimeStatisticsBase.h"
#include "engine/render/RenderPipeline.h"
#include "level/LevelController.h"
#include "platform/Application.h"
#include "support/ShippedGameTest.h"
#include "ui/EventHandler.h"
#include "ui/InputID.h"

namespace {

using Brisko::Base::GAMESTATE;
using Brisko::Base::MainBase;

class HeadlessDrawListTest : public testing_support::ShippedGameTest {
protected:
    struct Trace {
        std::vector<float> z;
        std::vector<int32_t> coins;
        int32_t blocks = 0;
    };

    // A free run from fixed seeds, the runner kept alive, traced frame by frame.
    void RunFreeRun(Trace& trace) {
        ASSERT_TRUE(StepUntil([] { return MainBase::MainMenuReady(); })) << "the menu never came up";
        FixSeeds();
        EventHandlerBase::instance()->DefaultBehaviour(Brisko::Input::ID::Button_StartGame, "1", nullptr);
        ASSERT_TRUE(StepUntil([] { return MainBase::instance()->gameState() == GAMESTATE::Game; }));
        LevelController* level = LevelController::instance();
        ASSERT_NE(level, nullptr);
        for (int i = 0; i < 20000 && !level->InitializeDone(); ++i) {
            engine::Engine::Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_TRUE(level->InitializeDone());
        ASSERT_TRUE(level->MainCharacterController);
        level->MainCharacterController->isInvulnerable = true;
        for (int frame = 0; frame < 600 && MainBase::instance()->gameState() == GAMESTATE::Game; ++frame) {
            engine::Engine::Step();
            trace.z.push_back(Gval::PlayerTransform->position().z);
            trace.coins.push_back(Brisko::Base::RuntimeStatisticsBase::Get(Brisko::Base::RUNTIMESTAT::CoinsCollected));
        }
        trace.blocks = level->ActivatedBlocksCounter;
    }

    // The game closed and booted again on an empty data folder.
    void Reboot() {
        StopGame();
        std::filesystem::remove_all(platform::Application::persistentDataPath());
        std::filesystem::create_directories(platform::Application::persistentDataPath());
        StartGame();
    }
};

TEST_F(HeadlessDrawListTest, AFreeRunGoesTheSameWayWithAndWithoutTheDrawLists) {
    EXPECT_FALSE(engine::RenderPipeline::nullBackendBuildsViews()) << "headless builds no draw lists";
    Trace without;
    RunFreeRun(without);
    ASSERT_EQ(without.z.size(), 600u);

    Reboot();
    engine::RenderPipeline::SetNullBackendBuildsViews(true);
    Trace with;
    RunFreeRun(with);
    EXPECT_EQ(with.z, without.z);
    EXPECT_EQ(with.coins, without.coins);
    EXPECT_EQ(with.blocks, without.blocks);
    EXPECT_GT(without.z.back(), without.z.front() + 50.0f) << "the runner did not run";
    EXPECT_GT(without.coins.back(), 0) << "no coin was picked up";
}

}  // namespace
