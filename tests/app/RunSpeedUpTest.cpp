// The free run speeds up in play on the shipped content: a site-change decision raises the level's speed
// step once RunSpeedIncreaseDistance units of main road were queued since the last one, and the runner
// takes the step at the trigger of the next starting block (the site change brings one). A fresh save
// plays the first site only, whose site changes are two-way junctions: the site distance is set so that
// the first step comes before 2,000 units and the second before 4,000 although the road behind a turn is
// not counted. The runner is unharmed (the road is not dodged), on the fixed road of the process runs; each
// step prints its event line ("runner speed <step> <units per second>").
#include <cstdint>
#include <string>
#include <vector>

#include "core/MainBase.h"
#include "core/RuntimeStatisticsBase.h"
#include "level/BlockPromise.h"
#include "level/BlockInfo.h"
#include "level/LevelController.h"
#include "runner/BasicRunnerController.h"
#include "runner/MainCharacterController.h"
#include "ui/EventHandler.h"
#include "ui/InputID.h"
#include "support/ShippedGameTest.h"

namespace {

using Brisko::Base::GAMESTATE;
using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;

class RunSpeedUpTest : public testing_support::ShippedGameTest {};

struct SpeedStep {
    int32_t step = 0;
    int32_t distance = 0;
    float speed = 0.0f;
    bool onStartingBlock = false;
};

// Whether the runner's z lies on a main-road starting block (its body meets the trigger at the block's
// start a little before its own z gets there).
bool OnStartingBlock(const LevelController& level, float z) {
    for (const std::shared_ptr<BlockPromise>& promise : level.ActiveBlocks) {
        if (!promise || promise->Template == nullptr || promise->MyJunctionRoot) continue;
        if (z < promise->Position.z - 1.0f || z > promise->Position.z + promise->Distance()) continue;
        if (promise->Template->BlockType == Enums::BlockType::StartingBlock) return true;
    }
    return false;
}

TEST_F(RunSpeedUpTest, AFreeRunStepsUpAtStartingBlocksBeforeTwoThousandUnitsAndTwiceInFourThousand) {
    ASSERT_TRUE(StepUntil([] { return MainBase::MainMenuReady(); })) << "the menu never came up";
    FixSeeds();
    EventHandlerBase::instance()->DefaultBehaviour(Brisko::Input::ID::Button_StartGame, "1", nullptr);
    ASSERT_TRUE(StepUntil([] { return MainBase::instance()->gameState() == GAMESTATE::Game; }));
    LevelController* level = LevelController::instance();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(StepUntil([level] { return level->InitializeDone(); }));
    MainCharacterController* hub = level->MainCharacterController.get();
    ASSERT_NE(hub, nullptr);
    BasicRunnerController* runner = hub->BasicRunner.get();
    ASSERT_NE(runner, nullptr);
    hub->isInvulnerable = true;
    // The game's event lines, as the process prints them.
    BasicRunnerController::PrintMoves = true;
    testing::internal::CaptureStdout();

    const float baseSpeed = runner->TargetMovementSpeed();
    std::vector<SpeedStep> steps;
    int32_t step = RuntimeStatisticsBase::Get(RUNTIMESTAT::SpeedIncreaseCount);
    ASSERT_EQ(step, 0);
    // 4,000 units take about 2.6 minutes of game at the speeds of the first steps.
    const bool ran = StepUntil(
        [&] {
            const int32_t now = RuntimeStatisticsBase::Get(RUNTIMESTAT::SpeedIncreaseCount);
            if (now != step) {
                steps.push_back({now, LevelController::CurrentRunScore(), runner->TargetMovementSpeed(),
                                 OnStartingBlock(*level, runner->transform()->position().z)});
                step = now;
            }
            return LevelController::CurrentRunScore() >= 4000;
        },
        12000);
    const std::string printed = testing::internal::GetCapturedStdout();
    BasicRunnerController::PrintMoves = false;
    ASSERT_TRUE(ran) << "the unharmed run got to " << LevelController::CurrentRunScore();
    EXPECT_EQ(hub->State(), MainCharacterController::CharacterState::Alive);

    std::string seen;
    for (const SpeedStep& s : steps) seen += " step " + std::to_string(s.step) + " at " + std::to_string(s.distance);
    ASSERT_GE(steps.size(), 2u) << seen;
    EXPECT_LT(steps[0].distance, 2000) << seen;
    const size_t first = printed.find("runner speed 1 ");
    EXPECT_NE(first, std::string::npos) << "the event line of the first step";
    EXPECT_NE(printed.find("runner speed 2 ", first), std::string::npos) << "the event line of the second step";
    float previous = baseSpeed;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(seen);
        EXPECT_EQ(steps[i].step, static_cast<int32_t>(i) + 1) << "one step at a time";
        EXPECT_GT(steps[i].speed, previous) << "the runner runs faster at each step";
        EXPECT_TRUE(steps[i].onStartingBlock) << "a step is taken at a starting block";
        previous = steps[i].speed;
    }
}

}  // namespace
