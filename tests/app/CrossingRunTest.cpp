// A free run on the shipped content that reaches the first site's crossings: the runner (kept from
// harm so that the road, not the player's skill, decides how far it goes) enters one of a crossing's
// trigger boxes and takes the turn, and no crossing logs a refused entry.
#include <string>

#include "core/MainBase.h"
#include "core/RuntimeStatistics.h"
#include "core/RuntimeStatisticsBase.h"
#include "level/BlockPromise.h"
#include "level/LevelController.h"
#include "runner/MainCharacterController.h"
#include "support/ShippedGameTest.h"
#include "ui/EventHandler.h"
#include "ui/InputID.h"

namespace {

using Brisko::Base::GAMESTATE;
using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;

class CrossingRunTest : public testing_support::ShippedGameTest {};

TEST_F(CrossingRunTest, TheRunnerTakesTheFirstSitesCrossingsWithoutARefusedEntry) {
    ASSERT_TRUE(StepUntil([] { return MainBase::MainMenuReady(); })) << "the menu never came up";
    FixSeeds();
    EventHandlerBase::instance()->DefaultBehaviour(Brisko::Input::ID::Button_StartGame, "1", nullptr);
    ASSERT_TRUE(StepUntil([] { return MainBase::instance()->gameState() == GAMESTATE::Game; }));
    LevelController* level = LevelController::instance();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(StepUntil([level] { return level->InitializeDone(); }));
    ASSERT_TRUE(level->MainCharacterController);
    level->MainCharacterController->isInvulnerable = true;
    // The junction blocks that go live ahead of the runner, the crossings (two-way junctions) among them.
    int junctions = 0;
    int crossings = 0;
    const engine::ListenerId made = LevelController::blockActivated().Add([&](BlockPromise& promise) {
        if (promise.Template == nullptr || !promise.MyJunction) return;
        ++junctions;
        if (promise.Template->BlockType == Enums::BlockType::Junction_LeftAndRight) ++crossings;
    });
    log.clear();
    // Until a crossing has gone live and the runner has turned at every junction met so far.
    const bool turned = StepUntil(
        [&] { return crossings >= 1 && RuntimeStatisticsBase::Get(RUNTIMESTAT::JunctionsTaken) >= junctions; }, 60 * 60 * 6);
    LevelController::blockActivated().Remove(made);
    EXPECT_TRUE(turned) << "junctions " << junctions << " crossings " << crossings << " taken "
                        << RuntimeStatisticsBase::Get(RUNTIMESTAT::JunctionsTaken) << " at "
                        << LevelController::CurrentRunScore();
    EXPECT_EQ(log.count("Tried to enter junction"), 0);
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

}  // namespace
