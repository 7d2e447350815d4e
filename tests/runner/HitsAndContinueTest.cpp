// Hits, deaths, continues and the run end on a character made from the template, on a flat road with a
// fixed 60 Hz clock: the power charges and the fatal hit, the hit reactions, the hits that do not count,
// the continue timer and its choice by play mode, the revival and the resume, the race's knockout record,
// the punch's refusals, the site-change teleport without a wormhole and its renderer restore, the Power
// meter and the level's booking of the run end.
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "core/JobQueue.h"
#include "characters/skills/PowerUps.h"
#include "engine/assets/AssetBundle.h"
#include "engine/object/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/scene/Instantiate.h"
#include "ghosts/MultiplayerController.h"
#include "runner/cameras/CameraController.h"
#include "runner/RunnerTestFixture.h"
#include "runner/cameras/TargetFollower.h"
#include "screens/run/UiCanvas_PauseMenu.h"

namespace runner_test {
namespace {

using engine::Vector3;
using Enums::CollisionAnimType;
using Enums::EnergyType;
using Enums::MOVEMENTSTATE;
using State = MainCharacterController::CharacterState;
using Brisko::UserDataHandling::IntValues;

// The tests call the collision and death methods directly and then step frames, so a hit happens
// at a known moment and not when physics finds a contact.
class HitsAndContinueTest : public PackedCharacterTest {
protected:
    void TearDown() override {
        // These three are static and outlive the test. They are put back here and not just in the
        // test bodies, because a failed ASSERT leaves a body before its own reset.
        UiCanvas_PauseMenu::MenuActive = false;
        Brisko::Skills::SuperPowersSkill::SuperPowersActive = false;
        engine::Time::timeScale(1.0f);
        PackedCharacterTest::TearDown();
    }

    // An obstacle lane object at x, a little ahead of the runner.
    LaneObject* Obstacle(const MainCharacterController* hub, float x = 0.0f,
                         Enums::LaneObjectType type = Enums::LaneObjectType::Obstacle_H1) {
        engine::GameObject* object = engine::GameObject::Create("Obstacle");
        object->layer(Layer("Obstacle"));
        object->transform()->position(Vector3(x, 0.0f, hub->transform()->position().z + 2.0f));
        auto* laneObject = object->AddComponent<LaneObject>();
        laneObject->ObjectType = type;
        return laneObject;
    }

    int32_t Power() const { return energy_->GetRuntimeEnergy(EnergyType::Power).curValueInt; }

};

TEST_F(HitsAndContinueTest, ThreeChargesPunchThreeObstaclesAndTheFourthHitKillsOnceOnly) {
    MainCharacterController* hub = Live();
    ASSERT_EQ(Power(), 3);
    LaneObject* obstacle = Obstacle(hub);
    // The charge count goes 3, 2, 1, 0 with the runner alive at each step, since 0 still pays for
    // nothing but is not yet out. The hit taken at 0 brings -1 and kills.
    for (int32_t left : {2, 1, 0}) {
        hub->BasicRunner->HeadOnCollision(obstacle);
        EXPECT_EQ(Power(), left);
        EXPECT_EQ(hub->State(), State::Alive);
        EXPECT_TRUE(hub->FullHitOn);
    }
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::GlovesUsed), 3);
    hub->BasicRunner->HeadOnCollision(obstacle);
    EXPECT_EQ(Power(), -1);
    EXPECT_EQ(hub->State(), State::Dead);
    EXPECT_EQ(hub->BasicRunner->MovementState, MOVEMENTSTATE::Dead);
    EXPECT_EQ(hub->BasicRunner->SpeedUpModifier, 0.0f) << "a collision death stops the runner at once";
    EXPECT_TRUE(hub->continueTimerRunning);
    EXPECT_TRUE(energy_->paused);
    EXPECT_EQ(level_->reasonOfDeath, "Obstacle_H1");
    // A dead runner ignores hits, and a second death in the same life changes nothing.
    energy_->paused = false;
    hub->BasicRunner->HeadOnCollision(obstacle);
    EXPECT_EQ(Power(), -1);
    // Accepted as a new death, a Drop would switch the movement to FreeFalling; staying Dead shows
    // that the first death stands.
    hub->ZeroEnergy(MainCharacterController::EndGameSituation::Drop);
    EXPECT_EQ(hub->BasicRunner->MovementState, MOVEMENTSTATE::Dead) << "no fall after the fatal hit";
}

TEST_F(HitsAndContinueTest, InstakillInvulnerabilityAndBotsChangeWhatAHitCosts) {
    {
        SCOPED_TRACE("instakill");
        tuning_->BooleanFlags |= static_cast<int32_t>(GeneralConfigsAsset::BOOLEANFLAGS::EnableInstakill);
        MainCharacterController* hub = Live();
        hub->BasicRunner->HeadOnCollision(Obstacle(hub));
        EXPECT_EQ(Power(), std::numeric_limits<int32_t>::min());
        EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::GlovesUsed), 0);
        EXPECT_EQ(hub->State(), State::Dead);
        // The flag would otherwise carry over and turn the hits of the next blocks into
        // instakills.
        tuning_->BooleanFlags = 0;
        engine::Object::Destroy(hub->gameObject());
        // The frame lets the destruction finish before the next block makes its own character.
        Frames(1);
    }
    {
        SCOPED_TRACE("invulnerable");
        MainCharacterController* hub = Live();
        // At 0 the next hit would be fatal, so both a lost charge and a death would show if the
        // invulnerability failed.
        energy_->SetEnergyValue(EnergyType::Power, 0);
        hub->isInvulnerable = true;
        hub->BasicRunner->HeadOnCollision(Obstacle(hub));
        EXPECT_EQ(Power(), 0) << "no charge lost";
        EXPECT_EQ(hub->State(), State::Alive);
        EXPECT_TRUE(hub->FullHitOn);
        engine::Object::Destroy(hub->gameObject());
        Frames(1);
    }
    {
        SCOPED_TRACE("a bot");
        energy_->SetEnergyValue(EnergyType::Power, 3);
        MainCharacterController* bot = Live(Enums::CharacterType::Bot);
        bot->BasicRunner->HeadOnCollision(Obstacle(bot));
        // A bot's hit ends its movement without touching Power, which belongs to the player, and
        // its State stays Alive. Code that asks whether a bot is out has to look at MovementState.
        EXPECT_EQ(bot->BasicRunner->MovementState, MOVEMENTSTATE::Dead);
        EXPECT_EQ(bot->State(), State::Alive) << "only the player runs the continue flow";
        EXPECT_EQ(Power(), 3);
    }
}

TEST_F(HitsAndContinueTest, ASpinningObstacleThrowsTheRunnerByWhereItWasHit) {
    struct Case {
        const char* name;
        float dx;
        CollisionAnimType expected;
    };
    // dx is the runner's offset from the obstacle, which is therefore placed at cx - dx. With -0.5
    // the obstacle stands 0.5 to the right, the runner is left of it, and the left spin is
    // expected.
    for (const Case& k : {Case{"centred", 0.0f, CollisionAnimType::Fly_Back}, Case{"left of it", -0.5f, CollisionAnimType::Side_Spin_L},
                          Case{"right of it", 0.5f, CollisionAnimType::Side_Spin_R}}) {
        SCOPED_TRACE(k.name);
        MainCharacterController* hub = Live();
        energy_->SetEnergyValue(EnergyType::Power, 0);
        // Measured from the runner's centre in the world, so the offset holds wherever the
        // character was placed.
        const float cx = hub->BasicRunner->GetCenterInWorld(0.0f).x;
        LaneObject* obstacle = Obstacle(hub, cx - k.dx);
        // Side_Spin_Moving is a request that the hit resolves: the animator is expected to get one
        // of the three thrown deaths, not this value.
        obstacle->SetCollisionAnim(CollisionAnimType::Side_Spin_Moving);
        hub->BasicRunner->HeadOnCollision(obstacle);
        ASSERT_EQ(hub->State(), State::Dead);
        EXPECT_EQ(hub->MyAnimator->GetInteger(MovementController::DeathAnimTypeId), static_cast<int32_t>(k.expected));
        engine::Object::Destroy(hub->gameObject());
        Frames(1);
    }
}

TEST_F(HitsAndContinueTest, ARampInTheRunnersLaneIsNoHitAndASideHitInAJumpKeepsTheJump) {
    MainCharacterController* hub = Live();
    LaneObject* ramped = Obstacle(hub);
    engine::GameObject* ramp = engine::GameObject::Create("Ramp");
    // The ramp shares the runner's x and lies ahead, which makes the obstacle behind it something
    // to run up. The hit is refused before it sets FullHitOn or costs a charge.
    ramp->transform()->position(Vector3(hub->transform()->position().x, 0.0f, hub->transform()->position().z + 1.0f));
    ramped->RampCollider = ramp->transform();
    hub->BasicRunner->HeadOnCollision(ramped);
    EXPECT_FALSE(hub->FullHitOn);
    EXPECT_EQ(Power(), 3);

    BasicRunnerController* runner = hub->BasicRunner.get();
    // Set by hand so that the lane to fall back to differs from the current one and the request
    // made by the side hit can be seen.
    runner->PreviousLane = -1;
    runner->Jump(1000.0f);
    // A few frames let the jump get under way; the side hit must find the runner in the Jumping
    // state for this case to mean anything.
    Frames(3);
    ASSERT_EQ(runner->MovementState, MOVEMENTSTATE::Jumping);
    runner->SideCollision(Obstacle(hub, 1.0f));
    EXPECT_TRUE(runner->JumpInProgress) << "the jump goes on";
    EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Jumping);
    EXPECT_FALSE(runner->CanStartGlide);
    EXPECT_EQ(runner->RequestedLane, -1) << "back to the previous lane";
    EXPECT_TRUE(hub->PartialHitOn);
    EXPECT_EQ(Power(), 3) << "side hits cost nothing";
}

TEST_F(HitsAndContinueTest, TheContinueTimerCountsRealTimeStandsUnderThePauseMenuAndPicksByContinuesUsed) {
    struct Case {
        int32_t continuesUsed;
        bool runEnds;
    };
    for (const Case& k : {Case{4, false}, Case{5, true}}) {
        SCOPED_TRACE(k.continuesUsed);
        level_->RunEnding = false;
        // The limit lies between the two cases: with 4 continues used another is still offered,
        // with 5 the run ends when the timer does.
        RuntimeStatisticsBase::Set(RUNTIMESTAT::KeepRunningUsed, k.continuesUsed);
        MainCharacterController* hub = Live();
        energy_->SetEnergyValue(EnergyType::Power, 0);
        hub->BasicRunner->HeadOnCollision(Obstacle(hub));
        ASSERT_TRUE(hub->continueTimerRunning);
        // Scaled time stands still from here on, so a timer fed by it would not run out at all.
        engine::Time::timeScale(0.0f);
        Frames(100);
        UiCanvas_PauseMenu::MenuActive = true;
        // 400 frames are more than twice the timer's 3 s, so it would have expired if the menu did
        // not hold it.
        Frames(400);
        EXPECT_TRUE(hub->continueTimerRunning) << "the pause menu holds the timer";
        UiCanvas_PauseMenu::MenuActive = false;
        // At 60 Hz the 3 s are 180 frames. The 100 before the menu and these 79 make 179, one
        // short; the next 2 make 181. The frame of room on either side absorbs rounding in the
        // summed time.
        Frames(79);
        EXPECT_TRUE(hub->continueTimerRunning);
        Frames(2);
        EXPECT_FALSE(hub->continueTimerRunning) << "3 s of real time, at time scale 0";
        // Five continues used: the run ends (its end animation and the level's RunEnding); otherwise the
        // continue screen is asked for.
        EXPECT_EQ(level_->RunEnding, k.runEnds);
        engine::Time::timeScale(1.0f);
        engine::Object::Destroy(hub->gameObject());
        Frames(1);
    }
}

TEST_F(HitsAndContinueTest, AContinueRevivesWithFullPowerStopsTheFallAndResumesInvulnerableAfterASecond) {
    MainCharacterController* hub = Live();
    BasicRunnerController* runner = hub->BasicRunner.get();
    hub->ZeroEnergy(MainCharacterController::EndGameSituation::Drop);
    EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::FreeFalling);
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::KeepRunningUsed), 0);
    Frames(30);
    const float fallenTo = hub->transform()->position().y;
    EXPECT_LT(fallenTo, -2.0f) << "the drop to death falls on real time";
    // Index 0 is Power. Writing the record itself gets past a pause of the meters, and starting
    // from -1 makes the 3 below a refill and not a leftover.
    energy_->runtimeEnergies[0].curValueInt = -1;
    // The 3 s timer has already run for 30 frames and some 190 follow, so if left running it could
    // expire in the middle of the checks.
    hub->CancelContinueTimer();
    hub->ContinueRun();
    EXPECT_EQ(hub->State(), State::Alive);
    EXPECT_EQ(Power(), 3);
    EXPECT_FALSE(runner->DropInProgress);
    // 10 frames are well inside the 1 s before the resume: the runner is alive again but must
    // neither fall nor be invulnerable yet.
    Frames(10);
    EXPECT_FLOAT_EQ(hub->transform()->position().y, fallenTo) << "the continue stops the fall";
    EXPECT_FALSE(hub->isInvulnerable);
    // 65 frames since the continue, about 1.08 s, so the resume lies roughly 5 frames back.
    Frames(55);
    EXPECT_TRUE(hub->isInvulnerable) << "resumed after 1 s of real time";
    EXPECT_EQ(runner->ControlState, Enums::CONTROLSTATE::FullControl);
    EXPECT_EQ(runner->SpeedUpModifier, 1.0f);
    EXPECT_EQ(level_->laneObjectClearings, 1);
    // The road is cleared up to the cut-off ahead of where the runner resumed (it has run on since).
    EXPECT_GT(level_->lastLaneObjectsCutOffZ, hub->transform()->position().z + tuning_->ResumeRunCutOffDistance - 2.0f);
    EXPECT_LE(level_->lastLaneObjectsCutOffZ, hub->transform()->position().z + tuning_->ResumeRunCutOffDistance);
    // Takes the time since the resume to about 130 frames, a little over 2 s. A longer
    // SPImmortalDuration in the tuning needs more frames here.
    Frames(125);
    EXPECT_FALSE(hub->isInvulnerable) << "for SPImmortalDuration";
}

TEST_F(HitsAndContinueTest, ARaceEndsAtOnceWhenQualifiedAndAContinueStoresTheKnockoutRecord) {
    stats().PlayMode = Enums::PLAYMODE::multiplayer;
    level_->multiplayerController = std::make_unique<MultiplayerController>(1, 1);
    // Assigned and not or-ed in, so this is the one flag of the second set that is on during the
    // race.
    tuning_->BooleanFlags2 = static_cast<int32_t>(GeneralConfigsAsset::BOOLEANFLAGS2::NoContinueIfQualified);
    stats().multiplayerQualified = true;
    stats().lastMultiplayerOpponentScore = 1.0e6f;
    MainCharacterController* hub = Live();
    auto recorder = std::make_shared<Brisko::GhostData::GhostDataRecorder>(Brisko::GhostData::MetaData{}, 0);
    // The character and its runner hold the same recorder. Both references have to be dropped by
    // the continue, or one of them could go on writing to a record already saved.
    hub->ghostDataRecorder = recorder;
    hub->BasicRunner->ghostDataRecorder = recorder;
    energy_->SetEnergyValue(EnergyType::Power, 0);
    hub->BasicRunner->HeadOnCollision(Obstacle(hub));
    ASSERT_EQ(hub->State(), State::Dead);
    EXPECT_EQ(level_->multiplayerController->runEndedCalls, 1) << "the result is taken at the death";
    EXPECT_EQ(recorder->lastEvent, Brisko::GhostData::EventType::Knockout_Pos3_AnimId_Vel3);
    // Taken after the knockout, so the jump below would raise it if the recorder still accepted
    // events.
    const int32_t events = recorder->EventCount();
    recorder->Jump_PosY(0, 1.0f);
    EXPECT_EQ(recorder->EventCount(), events) << "nothing after a knockout";

    hub->CancelContinueTimer();
    hub->ContinueRun();
    EXPECT_EQ(level_->ghostDataSaves, 1);
    EXPECT_EQ(hub->ghostDataRecorder, nullptr);
    EXPECT_EQ(hub->BasicRunner->ghostDataRecorder, nullptr);
}

TEST_F(HitsAndContinueTest, APunchNeedsPowerOrSuperPowersAndAnObstacleThatCanBePunched) {
    MainCharacterController* hub = Live();
    BasicRunnerController* runner = hub->BasicRunner.get();
    struct Case {
        const char* name;
        int32_t power;
        bool superPowers;
        Enums::LaneObjectDestroyType destroyType;
        bool ramp;
        Enums::LaneObjectType type;
        bool punched;
    };
    const auto Default = Enums::LaneObjectDestroyType::Default;
    const auto H1 = Enums::LaneObjectType::Obstacle_H1;
    // Power 0 still punches and -1 does not, as with hits; super powers stand in for missing
    // power. The last three cases have power and are refused for the obstacle's sake: its destroy
    // type, its ramp or its object type.
    for (const Case& k : {Case{"with power", 0, false, Default, false, H1, true},
                          Case{"out of power", -1, false, Default, false, H1, false},
                          Case{"super powers", -1, true, Default, false, H1, true},
                          Case{"fly-off", 0, false, Enums::LaneObjectDestroyType::FlyOff, false, H1, true},
                          Case{"disappears", 0, false, Enums::LaneObjectDestroyType::Disappear, false, H1, false},
                          Case{"a ramp", 0, false, Default, true, H1, false},
                          Case{"a trigger", 0, false, Default, false, Enums::LaneObjectType::Obstacle_Trigger, false}}) {
        SCOPED_TRACE(k.name);
        // One living character serves all cases, so the power and the static flag are written anew
        // each time and nothing is left over from the case before.
        energy_->SetEnergyValue(EnergyType::Power, k.power);
        Brisko::Skills::SuperPowersSkill::SuperPowersActive = k.superPowers;
        LaneObject* obstacle = Obstacle(hub, 0.0f, k.type);
        obstacle->destroyType = k.destroyType;
        if (k.ramp) obstacle->RampCollider = engine::GameObject::Create("Ramp")->transform();
        EXPECT_EQ(runner->PerformPunch(obstacle), k.punched);
    }
    // Switched on again because the last case of the table turned it off.
    Brisko::Skills::SuperPowersSkill::SuperPowersActive = true;
    energy_->SetEnergyValue(EnergyType::Power, -1);
    EXPECT_FALSE(hub->TakeDamageFromCollision(Obstacle(hub), CollisionAnimType::Default)) << "super powers cost nothing";
    EXPECT_EQ(Power(), -1);
}

TEST_F(HitsAndContinueTest, ATeleportWithoutAWormholeStillChangesSiteAndRestoresTheRenderersWhenCutShort) {
    MainCharacterController* hub = Live();
    BasicRunnerController* runner = hub->BasicRunner.get();
    // A renderer of the character's with a shared material, as the character's own.
    auto material = std::make_shared<engine::Material>(nullptr);
    // A queue of 2000 and, below, a sorting order of 4 are the values the restore is measured
    // against; the teleport replaces them with 3000 and 110.
    material->renderQueue(2000);
    engine::GameObject* part = Child(hub->gameObject(), "Part");
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    // The renderer is given a raw pointer, so the shared_ptr above is what keeps the material
    // alive through the test.
    renderer->sharedMaterial(material.get());
    renderer->sortingOrder(4);

    LaneObject* portal = Obstacle(hub);
    // The portal has a child, but not the wormhole the routine looks for. It logs that once and
    // goes on with the site change.
    Child(portal->gameObject(), "OnlyChild");
    // The handle is kept so that the routine can be stopped halfway.
    engine::RoutineHandle handle =
        engine::StartCoroutine(*runner, runner->PerformSiteChangeTeleport(Enums::Site::Raridedu_Rooftops, engine::Ptr<LaneObject>(portal)));
    Frames(3);
    EXPECT_TRUE(runner->LaneHeightChangeInProgress);
    // A forward multiplier of 0 holds the runner in place, which is why z is still 0 below.
    EXPECT_EQ(runner->MovementMultiplier.z, 0.0f);
    EXPECT_EQ(renderer->sortingOrder(), 110);
    EXPECT_EQ(material->renderQueue(), 3000);
    EXPECT_EQ(log.count(engine::LogType::Error, "wormhole not found"), 1);
    EXPECT_EQ(level_->levelGenerationRestarts, 1) << "the site still changes";
    EXPECT_EQ(hub->transform()->position().z, 0.0f);

    // Cut short (the runner goes): the shared material gets its queue back all the same.
    engine::RoutineScheduler::Shared().Kill(handle);
    EXPECT_EQ(renderer->sortingOrder(), 4);
    EXPECT_EQ(material->renderQueue(), 2000);

    // Run to its end.
    engine::StartCoroutine(*runner, runner->PerformSiteChangeTeleport(Enums::Site::Raridedu_Rooftops, engine::Ptr<LaneObject>(portal)));
    Frames(3);
    EXPECT_EQ(material->renderQueue(), 3000);
    // The stand-in level runs no jobs: the road's restart is taken as done.
    EXPECT_FALSE(level_->RestartLevelGenerationDone);
    // Set while the routine is under way, to let it go on to its end; the 130 frames after it, a
    // little over 2 s, cover the rest.
    level_->RestartLevelGenerationDone = true;
    Frames(130);
    EXPECT_FALSE(runner->LaneHeightChangeInProgress);
    EXPECT_EQ(runner->MovementMultiplier.z, 1.0f);
    EXPECT_EQ(material->renderQueue(), 2000);
    EXPECT_EQ(renderer->sortingOrder(), 4);
}

TEST_F(HitsAndContinueTest, PowerIsSetOncePerRunWithTheAttackBonusAndIgnoresWritesWhilePaused) {
    EnergyController* energy = engine::GameObject::Create("Meters")->AddComponent<EnergyController>();
    EXPECT_TRUE(energy->paused) << "paused from creation";
    stats().CurrentRunBonus = {Enums::RunBonusType::Attack, 2.0f};
    energy->InitMission(Enums::MissionType::None);
    EXPECT_EQ(energy->GetRuntimeEnergy(EnergyType::Power).curValueInt, 5);
    // Both writes are int writes that would be valid for Power, so the pause is the reason they
    // are dropped.
    energy->SetEnergyValue(EnergyType::Power, 1);
    energy->AddToEnergyValue(EnergyType::Power, -3);
    EXPECT_EQ(energy->GetRuntimeEnergy(EnergyType::Power).curValueInt, 5) << "dropped while paused";
    energy->paused = false;
    energy->SetEnergyValue(EnergyType::Power, 0);
    // Power is at 0 here, so a second set-up would show as 5.
    energy->InitMission(Enums::MissionType::None);
    EXPECT_EQ(energy->GetRuntimeEnergy(EnergyType::Power).curValueInt, 0) << "once per run";
    EXPECT_TRUE(energy->HasEnergyLeft(EnergyType::Power)) << "0 still punches";
    energy->AddToEnergyValue(EnergyType::Power, -1);
    EXPECT_FALSE(energy->HasEnergyLeft(EnergyType::Power));
    // From -1 the loss of 2147483647 lands exactly on the lowest int32 value. EnergyControllerTest
    // covers a fall from that value itself.
    energy->ProcessFallingOffTrackEnergyLoss();
    EXPECT_EQ(energy->GetRuntimeEnergy(EnergyType::Power).curValueInt, std::numeric_limits<int32_t>::min())
        << "saturates instead of wrapping";
}

TEST_F(HitsAndContinueTest, TheRunEndBooksOnceTheBestFreeRunAndTheShortReason) {
    DataHandler* data = engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();
    ASSERT_NE(data->userData(), nullptr);
    data->userData()->setInt(IntValues::BestScore_FreeRun, 100);
    RuntimeStatisticsBase::Set(RUNTIMESTAT::FreeRunDistanceRunned, 412);
    RuntimeStatisticsBase::Set(RUNTIMESTAT::CoinsCollected, 37);
    level_->reasonOfDeath = "Obstacle_Barrier";
    // The line shows x and z rounded down: 1.6 gives 1 and -0.2 gives -1, where truncation would
    // give 0. The y offset is left out, and the reason loses its Obstacle_ prefix.
    level_->reasonOfDeathOffset = Vector3(1.6f, 0.0f, -0.2f);
    std::vector<std::string> lines;
    // The event is static and the handler holds lines by reference, so it has to be removed before
    // lines goes out of scope.
    const auto token = LevelController::runEndedLine().Add([&lines](const std::string& l) { lines.push_back(l); });
    level_->RunEnded(Analytics::GAME_RESULT::death);
    // The second end comes with another result to show that the first one stands: it adds no line
    // and is logged as an error naming both results.
    level_->RunEnded(Analytics::GAME_RESULT::give_up);
    LevelController::runEndedLine().Remove(token);
    // An ASSERT, because the checks below index both lines. The second line is there since 412
    // beats the stored best of 100.
    ASSERT_EQ(lines.size(), 2u) << "the run's line and the free run's best, once";
    EXPECT_EQ(lines[0], "run ended death distance 412 coins 37 cause [Barrier,1,-1]");
    EXPECT_EQ(lines[1], "run best 412 was 100");
    EXPECT_EQ(data->userData()->getInt(IntValues::BestScore_FreeRun), 412);
    EXPECT_EQ(log.count(engine::LogType::Error, "RunEnded already called with result death current result give_up"), 1);
}

}  // namespace
}  // namespace runner_test
