// The character hub: swipe and hold routing, the command lines, game-mode switches, speed steps, the
// life state and the meters, hit flags, invulnerability, enabling and disabling a character.
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/object/Object.h"
#include "engine/time/Time.h"
#include "runner/RunnerTestFixture.h"

namespace runner_test {
namespace {

using engine::Vector3;

// Drives the hub through its own calls and reads the outcome from two sides: the hub's fields, and
// the ordered list of event strings that the runner controller records for each command it
// receives. The tests that need time to pass step it with Frames, so durations are counted in
// frames of a sixtieth of a second. Cases in a table usually share one character, so an event list
// is cleared before the calls it should describe. Level, tuning, statistics and energy objects
// come from the fixture and are changed directly to set up a situation.
class HubTest : public RunnerTest {};

TEST_F(HubTest, ASwipeGoesToTheActiveControllerAlongItsLongerAxis) {
    Character c = RunningCharacter();
    struct Case {
        float dx;
        float dy;
        Enums::SWIPETYPE type;
        const char* command;
    };
    // The number in the command is the length along the winning axis without its sign: (-0.86, 0)
    // becomes "MoveLeft 0.86" and (0.3, -2.5) becomes "Slide 2.50". The direction is carried by
    // the command's name alone.
    const Case cases[] = {
        {1.5f, 0.2f, Enums::SWIPETYPE::Right, "MoveRight 1.50"},
        {-0.86f, 0.0f, Enums::SWIPETYPE::Left, "MoveLeft 0.86"},
        {1.0f, 1.0f, Enums::SWIPETYPE::Right, "MoveRight 1.00"},   // a tie is horizontal
        {-1.0f, -1.0f, Enums::SWIPETYPE::Left, "MoveLeft 1.00"},
        {0.0f, 0.0f, Enums::SWIPETYPE::Left, "MoveLeft 0.00"},     // no movement at all moves left
        {0.3f, 2.0f, Enums::SWIPETYPE::Up, "Jump 2.00"},
        {0.3f, -2.5f, Enums::SWIPETYPE::Down, "Slide 2.50"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.command);
        // All rows use the same character, so without this the list compared below would still
        // hold the commands of earlier rows.
        c.runner->events.clear();
        EXPECT_EQ(c.hub->HandleSwipeInput(k.dx, k.dy), k.type);
        EXPECT_EQ(c.runner->events, (std::vector<std::string>{k.command}));
        EXPECT_EQ(c.hub->lastSwipeType, k.type);
    }

    // A race opponent's hub ignores swipes.
    Character bot = MakeCharacter(Enums::CharacterType::Bot);
    // Enabled first, so that the None below comes from the kind of character and not from a hub
    // that was never switched on.
    bot.hub->EnableCharacter();
    EXPECT_EQ(bot.hub->HandleSwipeInput(2.0f, 0.0f), Enums::SWIPETYPE::None);
    // "Move" matches both MoveLeft and MoveRight, so the swipe did not reach the bot's runner in
    // either direction.
    EXPECT_TRUE(bot.runner->With("Move").empty());
    EXPECT_EQ(bot.hub->lastSwipeType, Enums::SWIPETYPE::None);
}

TEST_F(HubTest, AHoldIsTakenOnceAndReleasedByTheTapEndOrASwipeDown) {
    Character c = RunningCharacter();
    c.runner->events.clear();
    EXPECT_TRUE(c.hub->HandleHold());
    EXPECT_FALSE(c.hub->HandleHold()) << "a second hold while one is in progress";
    // One "Hold" for two calls: the second is turned down by the hub itself and the controller is
    // not asked again.
    EXPECT_EQ(c.runner->events, (std::vector<std::string>{"Hold"}));
    c.hub->HandleTapEnd();
    EXPECT_FALSE(c.hub->IsHolding);

    c.runner->events.clear();
    c.hub->HandleHold();
    c.hub->HandleSwipeInput(0.0f, -1.0f);
    // The order matters here: the slide is passed on first and the hold is released after it. The
    // new hold was accepted only because the tap end above had cleared IsHolding.
    EXPECT_EQ(c.runner->events, (std::vector<std::string>{"Hold", "Slide 1.00", "Release"}));
    EXPECT_FALSE(c.hub->IsHolding);

    // A refused hold leaves nothing to release on a swipe down.
    c.runner->holdAnswer = false;
    c.runner->events.clear();
    // The runner is still asked, which is why "Hold" is in the list, but its refusal becomes the
    // hub's answer and IsHolding stays off. The swipe down then sends its slide without a
    // "Release".
    EXPECT_FALSE(c.hub->HandleHold());
    c.hub->HandleSwipeInput(0.0f, -1.0f);
    EXPECT_EQ(c.runner->events, (std::vector<std::string>{"Hold", "Slide 1.00"}));
}

TEST_F(HubTest, EveryCommandReachesTheListenerAndPrintsItsLine) {
    Character c = RunningCharacter();
    std::vector<std::string> heard;
    MainCharacterController::commandListener = [&heard](const char* command, float dx, float dy) {
        // Describe writes the text, a space and the number with two decimals. The second call has
        // an empty text, so the two join into one line such as "HandleSwipeInput" followed by "
        // -0.86" and " 0.00".
        heard.push_back(Describe(command, dx) + Describe("", dy));
    };
    MainCharacterController::PrintCommands = true;
    testing::internal::CaptureStdout();
    c.hub->HandleTapStart();
    c.hub->HandleSwipeInput(-0.86f, 0.0f);
    c.hub->HandleHold();
    c.hub->HandleTapEnd();
    const std::string printed = testing::internal::GetCapturedStdout();
    // PrintCommands is static and outlives this character; left on, it would add lines to the
    // output of later tests.
    MainCharacterController::PrintCommands = false;
    EXPECT_EQ(printed,
              "runner HandleTapStart\n"
              "runner HandleSwipeInput Left -0.86 0.00\n"
              "runner HandleHold\n"
              "runner HandleTapEnd\n");
    // The listener gets the raw signed offsets, -0.86 and not the 0.86 the controller sees.
    // Commands without a direction report zero for both.
    EXPECT_EQ(heard, (std::vector<std::string>{"HandleTapStart 0.00 0.00", "HandleSwipeInput -0.86 0.00",
                                               "HandleHold 0.00 0.00", "HandleTapEnd 0.00 0.00"}));
}

TEST_F(HubTest, TheLevelsGameModePicksTheActiveControllerAndItsRoadCurve) {
    auto* curves = engine::GameObject::Create("Curves")->AddComponent<CurveController>();
    MakeLevel();
    Character c = RunningCharacter();
    c.hub->Shadow = engine::GameObject::Create("Shadow");
    const CurveController::CurveSettings* basicCurve = &tuning_->BasicRunnerSettings.CurveSettings;
    const CurveController::CurveSettings* wallCurve = &tuning_->WallRunSettings.CurveSettings;
    struct Case {
        Enums::GameMode mode;
        MovementController* active;
        bool shadow;
        const CurveController::CurveSettings* curve;
    };
    const Case cases[] = {
        {Enums::GameMode::WallRun, c.wall, false, wallCurve},
        {Enums::GameMode::Default, c.runner, true, basicCurve},
        {Enums::GameMode::SuperHero, c.flyer, false, basicCurve},  // the road curve stays
        {Enums::GameMode::SideSwing, c.flyer, false, basicCurve},  // no such controller: nothing changes
        {Enums::GameMode::WallRunMidWall, c.flyer, false, basicCurve},
        {Enums::GameMode::Default, c.runner, true, basicCurve},
    };
    // The rows depend on their order, because each starts from the controller and curve the
    // previous one left. SuperHero expects the basic curve only because Default ran just before
    // it, and the two modes after it expect the flyer that SuperHero switched on.
    for (const Case& k : cases) {
        SCOPED_TRACE(engine::EnumName(k.mode));
        // The basic runner takes its lane from where the character stands.
        c.hub->ActiveController->CurrentLane = -1;
        // x -2.5 is the centre of lane -1. Position and lane number must agree, or the runner
        // would work out a different lane from the one the other controllers carry over.
        c.object->transform()->position(engine::Vector3(-2.5f, 0.0f, 0.0f));
        level_->CurrentGameMode = k.mode;
        c.hub->CheckGameMode(0.0f);
        EXPECT_EQ(c.hub->ActiveController.get(), k.active);
        // The casts are needed because the three pointers have different types and a braced list
        // in a range-for must deduce a single one.
        for (MovementController* mode : {static_cast<MovementController*>(c.runner), static_cast<MovementController*>(c.wall),
                                         static_cast<MovementController*>(c.flyer)}) {
            EXPECT_EQ(mode->enabled(), mode == k.active) << "exactly one controller is enabled";
        }
        EXPECT_EQ(k.active->CurrentLane, -1) << "the lane carries over";
        EXPECT_EQ(c.hub->Shadow->activeSelf(), k.shadow);
        EXPECT_EQ(curves->Settings, k.curve);
    }
    EXPECT_EQ(log.count(engine::LogType::Error, "Unused GameMode SideSwing"), 1);
    EXPECT_FALSE(c.wall->allowTwoSides);

    // The mode that is already active: only the previous controller changes.
    const int32_t inits = c.runner->inits;
    // The level's mode is still Default from the last row. The runner becomes its own predecessor,
    // and the unchanged count shows that it was not initialised a second time.
    c.hub->CheckGameMode(0.0f);
    EXPECT_EQ(c.hub->PreviousController.get(), c.runner);
    EXPECT_EQ(c.runner->inits, inits);
    EXPECT_TRUE(c.runner->enabled());
}

TEST_F(HubTest, SpeedStepsStopAtTheLastAndTheMissionsMinimumRaisesThem) {
    Character c = RunningCharacter();
    for (int i = 0; i < 10; ++i) c.hub->IncreaseSpeed(false);
    // Ten requests leave the count at 4; those past the last step are dropped without an error.
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::SpeedIncreaseCount), 4);

    RuntimeStatisticsBase::Set(RUNTIMESTAT::SpeedIncreaseCount, 0);
    Mission mission;
    // A minimum of 3 is met at a count of 2, since a count of 0 is already the first speed. The
    // check below therefore raises the count from 0 to 2, not to 3.
    mission.MinSpeed1 = 3;
    mission.targetMax = {100};
    missions_->Missions.push_back(mission);
    stats().MissionType(Enums::MissionType::Run);
    stats().CurrentMissionIndex(0);
    EXPECT_TRUE(c.hub->CheckMinSpeedReached()) << "SpeedPerStar is off";
    tuning_->BooleanFlags = static_cast<int32_t>(GeneralConfigsAsset::BOOLEANFLAGS::SpeedPerStar);
    level_->speedUpDistanceCounter = 33;
    level_->nextStartBlockIncreasesSpeedPlayer = 2;
    // False means the speed was too low and has just been raised; the same call then answers true.
    // Raising it also clears the distance counter and the pending steps, so the same increase is
    // not given twice.
    EXPECT_FALSE(c.hub->CheckMinSpeedReached());
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::SpeedIncreaseCount), 2);
    EXPECT_EQ(level_->speedUpDistanceCounter, 0);
    EXPECT_EQ(level_->nextStartBlockIncreasesSpeedPlayer, 0);
    EXPECT_TRUE(c.hub->CheckMinSpeedReached()) << "already fast enough";
    stats().MissionType(Enums::MissionType::None);
    EXPECT_TRUE(c.hub->CheckMinSpeedReached()) << "no mission";

    // A starting block's speed-up takes one of the level's pending steps, else checks the minimum.
    level_->MainCharacterController = c.hub;
    level_->nextStartBlockIncreasesSpeedPlayer = 1;
    // With no mission set, the minimum cannot raise anything, so the move from 2 to 3 comes from
    // the one pending step, which is used up.
    c.runner->CheckStartingBlockSpeedup();
    EXPECT_EQ(level_->nextStartBlockIncreasesSpeedPlayer, 0);
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::SpeedIncreaseCount), 3);
}

TEST_F(HubTest, ThePlayersStateDrivesTheMetersAndAliveRefillsPowerOnlyWhenTheyRan) {
    Character c = RunningCharacter();
    Frames(1);
    ASSERT_FALSE(energy_->paused);
    EXPECT_EQ(energy_->GetRuntimeEnergy(Enums::EnergyType::Power).curValueInt, 3) << "the first frame is Alive";

    c.hub->State(MainCharacterController::CharacterState::Dead);
    EXPECT_TRUE(energy_->paused);
    energy_->runtimeEnergies[0].curValueInt = 1;
    // The refill is attempted before the pause is lifted, so the first Alive after Dead only
    // restarts the meters and Power stays at 1. The second Alive finds them running and fills
    // Power to 3.
    c.hub->State(MainCharacterController::CharacterState::Alive);
    EXPECT_FALSE(energy_->paused);
    EXPECT_EQ(energy_->GetRuntimeEnergy(Enums::EnergyType::Power).curValueInt, 1) << "ignored while paused";
    c.hub->State(MainCharacterController::CharacterState::Alive);
    EXPECT_EQ(energy_->GetRuntimeEnergy(Enums::EnergyType::Power).curValueInt, 3);
    c.hub->State(MainCharacterController::CharacterState::Paused);
    EXPECT_TRUE(energy_->paused);
    EXPECT_EQ(c.hub->State(), MainCharacterController::CharacterState::Paused);

    // A bot's state is its own.
    energy_->paused = false;
    Character bot = MakeCharacter(Enums::CharacterType::Bot);
    bot.hub->State(MainCharacterController::CharacterState::Dead);
    EXPECT_EQ(bot.hub->State(), MainCharacterController::CharacterState::Dead);
    EXPECT_FALSE(energy_->paused);
}

TEST_F(HubTest, AHitFlagStaysOnForTwoSecondsAndGoesOffOnTheFirstFrameAfter) {
    Character c = RunningCharacter();
    Frames(1);
    const float t = engine::Time::time();
    c.hub->FullHitOn = true;
    c.hub->FullHitTime = t;
    c.hub->PartialHitOn = true;
    // Half a second behind the full hit, to show that each flag runs on its own time.
    c.hub->PartialHitTime = t + 0.5f;
    int32_t framesOn = 0;
    // The limit of 500 frames ends the loop with a failure below if the flag never goes off.
    while (c.hub->FullHitOn && framesOn < 500) {
        Frames(1);
        if (engine::Time::time() <= t + 2.0f) {
            ASSERT_TRUE(c.hub->FullHitOn) << "at " << engine::Time::time();
            ++framesOn;
        }
    }
    EXPECT_FALSE(c.hub->FullHitOn);
    EXPECT_GT(engine::Time::time(), t + 2.0f);
    // One frame earlier the time was still within the two seconds, so the flag was not cleared
    // late. 2 s at 60 frames per second is 120 frames, with one frame of tolerance for float
    // rounding.
    EXPECT_LE(engine::Time::time() - static_cast<float>(kFrame), t + 2.0f) << "cleared on the first frame after";
    EXPECT_NEAR(framesOn, 120, 1);
    EXPECT_TRUE(c.hub->PartialHitOn);
    // The partial hit ends 0.5 s later, which is 30 frames; the 31st takes the time past it.
    Frames(31);
    EXPECT_FALSE(c.hub->PartialHitOn);
}

TEST_F(HubTest, InvulnerabilityLastsItsDurationAndANewCallReplacesTheRunningOne) {
    Character c = RunningCharacter();
    Frames(1);
    c.hub->SetInvulnerable(0.5f);
    EXPECT_TRUE(c.hub->IsInvulnerable()) << "the first frame counts";
    EXPECT_TRUE(c.hub->InvulnerabilityHandle.IsValid());
    // 25 frames are about 0.42 s, still inside the 0.5 s; ten more make about 0.58 s and the
    // routine has ended and given up its handle.
    Frames(25);
    EXPECT_TRUE(c.hub->IsInvulnerable());
    Frames(10);
    EXPECT_FALSE(c.hub->IsInvulnerable());
    EXPECT_FALSE(c.hub->InvulnerabilityHandle.IsValid());

    c.hub->SetInvulnerable(10.0f);
    // A call with false stops the 10 s routine and starts none of its own, even though it is given
    // a duration.
    c.hub->SetInvulnerable(false, 1.0f);
    EXPECT_FALSE(c.hub->IsInvulnerable());
    EXPECT_FALSE(c.hub->InvulnerabilityHandle.IsValid()) << "the running one was stopped";
    Frames(5);
    EXPECT_FALSE(c.hub->IsInvulnerable());

    c.hub->SetInvulnerable(true, 0.0f);
    EXPECT_TRUE(c.hub->IsInvulnerable());
    EXPECT_FALSE(c.hub->InvulnerabilityHandle.IsValid()) << "no routine for a duration of 0";
    // Without a routine nothing switches it off again: a duration of 0 lasts until another call
    // changes it, here checked over one second.
    Frames(60);
    EXPECT_TRUE(c.hub->IsInvulnerable());
}

TEST_F(HubTest, EnablingClearsTheFlagsAndStartsTheBasicRunnerAndDisablingTurnsTheModelBack) {
    Character c = MakeCharacter();
    MakeLevel();
    EXPECT_FALSE(c.runner->enabled()) << "all controllers are off after creation";
    EXPECT_EQ(c.hub->ActiveController.get(), c.runner);
    // All four are switched on beforehand, so that the check after enabling proves they were
    // cleared and not merely off from the start.
    c.hub->FullHitOn = c.hub->PartialHitOn = c.hub->isInvulnerable = c.hub->IsHolding = true;
    c.hub->EnableCharacter();
    EXPECT_FALSE(c.hub->FullHitOn || c.hub->PartialHitOn || c.hub->isInvulnerable || c.hub->IsHolding);
    EXPECT_TRUE(c.runner->enabled());
    EXPECT_EQ(c.runner->inits, 1);
    EXPECT_EQ(c.runner->MyAnimator.get(), c.animator);
    EXPECT_TRUE(c.animator->GetBool(MovementController::OnGroundId));

    engine::Transform* model = c.object->transform()->GetChild(2);
    // The hub turns back the third child, whatever it is called. Stopping here if the order of
    // children changes avoids testing the rotation of the wrong object.
    ASSERT_EQ(model->name(), "Model");
    model->rotation(engine::Quaternion::Euler(30, 0, 0));
    c.hub->DisableCharacter();
    EXPECT_FALSE(c.hub->enabled());
    EXPECT_FALSE(c.runner->enabled() || c.wall->enabled() || c.flyer->enabled());
    EXPECT_NEAR(engine::Quaternion::Angle(model->rotation(), engine::Quaternion::identity()), 0.0f, 1e-3f);

    // The menu's stand-in has fewer than three children: nothing to turn back, nothing else goes wrong.
    engine::GameObject* standIn = engine::GameObject::Create("StandIn");
    Child(standIn, "Shadow");
    auto* hub = standIn->AddComponent<MainCharacterController>();
    hub->DisableCharacter();
    EXPECT_FALSE(hub->enabled());
    hub->EnableCharacter();
    EXPECT_TRUE(hub->enabled());
    // Only the hub was added to this object, so there is no controller to take the swipe and the
    // answer is None.
    EXPECT_EQ(hub->HandleSwipeInput(1, 0), Enums::SWIPETYPE::None);
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

TEST_F(HubTest, CollectablesInFrontAreListedOnceEachAcrossTheRoad) {
    Character c = RunningCharacter();
    // Two coins of one group: one lane object.
    engine::GameObject* group = engine::GameObject::Create("Group");
    auto* groupObject = group->AddComponent<LaneObject>();
    for (float z : {5.0f, 6.0f}) {
        engine::BoxCollider* coin = Box("GroupCoin", "Collectable", Vector3(0, 0.6f, z), Vector3(0.6f, 0.6f, 0.2f), group->transform());
        // Box gives each coin its own LaneObject. With it removed, the search has to climb to the
        // group's, and both coins lead to the same one. The removal must be immediate, as the
        // search runs before another frame.
        engine::Object::DestroyImmediate(coin->GetComponent<LaneObject>());
    }
    engine::BoxCollider* side = Box("SideCoin", "Collectable", Vector3(-2.5f, 0.6f, 8), Vector3(0.6f, 0.6f, 0.2f));
    Box("FarCoin", "Collectable", Vector3(0, 0.6f, 60), Vector3(0.6f, 0.6f, 0.2f));
    Box("Obstacle", "Obstacle", Vector3(2.5f, 0.6f, 8), Vector3(1, 1, 1));
    const std::vector<LaneObject*> found = c.hub->GetCollectablesInFront(20.0f);
    // The group appears once for its two coins, and the coin at x -2.5 shows that the side lanes
    // are searched too. The coin at z 60 is beyond the 20 units asked for, and the obstacle is
    // near enough but not a collectable.
    EXPECT_EQ(found, (std::vector<LaneObject*>{groupObject, side->GetComponent<LaneObject>()}));
}

}  // namespace
}  // namespace runner_test
