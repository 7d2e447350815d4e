// The raycast mover: the order in which swept hits are handled, enter/stay/exit, the overlap lift, the
// forward step and its speed, the distance counters and the road guard.
#include <vector>

#include "core/LoadingScreen.h"
#include "engine/object/Object.h"
#include "engine/ui/Text.h"
#include "runner/RunnerTestFixture.h"

namespace runner_test {
namespace {

using engine::Vector3;

// Drives a character's raycast mover in single steps and checks what it hits, how far it goes and
// what it counts. Update turns speed, time and control state into Movement, LateUpdate sweeps
// along it, and DoMovement moves the body and books the distance. Many tests set Movement or
// deltaTime themselves and call one of these stages directly; those about the road guard and
// paused meters run whole frames instead. Hits, counters and statistics carry over between steps,
// so cases that share them reset them first.
class MoverTest : public RunnerTest {};

TEST_F(MoverTest, ObstaclesComeFirstThenTriggersAndABlockSkipsTheOtherSolidHits) {
    Character c = RunningCharacter();
    struct Placed {
        const char* name;
        const char* layer;
        float z;
    };
    struct Case {
        const char* name;
        std::vector<Placed> boxes;
        std::vector<std::string> entered;
    };
    // The boxes are listed in an order that differs from the expected one wherever distance
    // decides, so the order of creation cannot produce a pass. In the second case O2 at 3.5 is
    // made before O1 at 2.0, yet only O1 is entered.
    const Case cases[] = {
        {"an obstacle behind a nearer trigger is handled first",
         {{"T", "Trigger", 1.5f}, {"O", "Obstacle", 3.0f}},
         {"enter O", "enter T"}},
        {"of two obstacles only the nearer blocks",
         {{"O2", "Obstacle", 3.5f}, {"O1", "Obstacle", 2.0f}},
         {"enter O1"}},
        {"after a block collectables and ramps are skipped, triggers are not",
         {{"O", "Obstacle", 2.0f}, {"C", "Collectable", 3.0f}, {"R", "Ramp", 3.5f}, {"T", "Trigger", 4.0f}},
         {"enter O", "enter T"}},
        {"without a block every hit counts, nearest first, triggers last",
         {{"T", "Trigger", 1.2f}, {"C2", "Collectable", 3.0f}, {"C1", "Collectable", 1.5f}},
         {"enter C1", "enter C2", "enter T"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<engine::GameObject*> made;
        for (const Placed& p : k.boxes) made.push_back(Box(p.name, p.layer, Vector3(0, 0.75f, p.z), Vector3(2, 1.5f, 0.2f))->gameObject());
        // The runner remembers what it touched last. Without this reset, hits from the case before
        // could still count and add to this case's events.
        c.runner->events.clear();
        c.runner->CollidedOnThisFrame = 0;
        c.runner->PreviousCount = 0;
        // A step of 5 reaches past the farthest box, at z 4, so a missing hit is due to the
        // handling rules and not to range.
        Sweep(c.runner, Vector3(0, 0, 5));
        EXPECT_EQ(c.runner->With("enter"), k.entered);
        // Removed immediately, because no frame runs between cases and the next sweep must not
        // find these boxes.
        for (engine::GameObject* object : made) engine::Object::DestroyImmediate(object);
    }
}

TEST_F(MoverTest, ASweptColliderIsEnteredThenStayedAndAMissedFrameExitsAndEntersAgain) {
    Character c = RunningCharacter();
    engine::BoxCollider* trigger = Box("T", "Trigger", Vector3(0, 0.75f, 1.0f), Vector3(2, 1.5f, 0.2f));
    c.runner->events.clear();
    Sweep(c.runner, Vector3(0, 0, 3));
    Sweep(c.runner, Vector3(0, 0, 3));
    // One sweep without the trigger is enough for an exit. When it returns it counts as new, so
    // the last event is an enter and not a stay.
    trigger->gameObject()->SetActive(false);
    Sweep(c.runner, Vector3(0, 0, 3));
    trigger->gameObject()->SetActive(true);
    Sweep(c.runner, Vector3(0, 0, 3));
    EXPECT_EQ(c.runner->events, (std::vector<std::string>{"enter T", "stay T", "exit T", "enter T"}));
}

TEST_F(MoverTest, AHitFartherThanTheStepIsIgnoredAndWithoutControlTheSweepStillRunsSideways) {
    Character c = RunningCharacter();
    Box("Far", "Trigger", Vector3(0, 0.75f, 4.0f), Vector3(2, 1.5f, 0.2f));
    Box("Side", "Trigger", Vector3(1.3f, 0.6f, 0.0f), Vector3(0.2f, 1.2f, 2.0f));
    // Input control alone gives no forward step, so Update leaves Movement.z at 0 and only the
    // sideways part set below is swept.
    c.runner->ControlState = Enums::CONTROLSTATE::InputControl;
    // Update is called directly here, outside the frame loop, so the frame time has to be supplied
    // by hand.
    MainBase::deltaTime = 1.0f / 60.0f;
    c.runner->Update();
    EXPECT_EQ(c.runner->Movement.z, 0.0f);
    // A mode's own sideways step: the sweep goes sideways (with its 0.01 forward), the move does not.
    c.runner->Movement.x = 1.0f;
    // The body reaches 0.6 to the side and the Side box begins at x 1.2, so they do not touch at
    // rest. The 1.0 sideways step carries the sweep to 1.6 and into it, while Far, almost 4 ahead,
    // is out of reach of a forward step of 0.01.
    c.runner->LateUpdate();
    EXPECT_EQ(c.runner->With("enter"), (std::vector<std::string>{"enter Side"}));
    EXPECT_NEAR(c.runner->RaycastMovement.z, 0.01f, 1e-6f);
    EXPECT_EQ(c.object->transform()->position(), Vector3(0, 0, 0));
}

TEST_F(MoverTest, TheForwardStepFollowsSpeedStepsAndModifiersAndIsCapped) {
    Character c = RunningCharacter();
    struct Case {
        const char* name;
        float speed;
        int32_t steps;
        int32_t step;
        float modifier;
        float dt;
        Enums::CONTROLSTATE control;
        float expectedSpeed;
        float expectedStep;
    };
    // With 5 steps the speed climbs from 20 to the maximum of 40 in 4 equal jumps of (40 - 20) / 4
    // = 5, so step 1 runs at 25 and step 4 at 40. With a single step that divisor would be 0, and
    // the speed has to stay at 20. The cap limits the distance and not the speed: 30 x 0.2 = 6
    // becomes 5, while the reported speed is still 30.
    const Case cases[] = {
        {"step 0", 20, 5, 0, 1, 0.1f, Enums::CONTROLSTATE::FullControl, 20, 2},
        {"each step adds 5", 20, 5, 1, 1, 0.1f, Enums::CONTROLSTATE::FullControl, 25, 2.5f},
        {"the last step runs at the maximum", 20, 5, 4, 1, 0.1f, Enums::CONTROLSTATE::FullControl, 40, 4},
        {"a modifier scales the step", 20, 5, 0, 1.5f, 0.1f, Enums::CONTROLSTATE::FullControl, 20, 3},
        {"30 units/s for 0.2 s is capped at 5", 30, 5, 0, 1, 0.2f, Enums::CONTROLSTATE::FullControl, 30, 5},
        {"movement control alone moves", 20, 5, 0, 1, 0.1f, Enums::CONTROLSTATE::MovementControl, 20, 2},
        {"input control alone does not", 20, 5, 0, 1, 0.1f, Enums::CONTROLSTATE::InputControl, 20, 0},
        {"no control does not", 20, 5, 0, 1, 0.1f, Enums::CONTROLSTATE::NoControl, 20, 0},
        {"a single speed step never divides by zero", 20, 1, 3, 1, 0.1f, Enums::CONTROLSTATE::FullControl, 20, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tuning_->BasicRunnerSettings.MovementSpeed = k.speed;
        tuning_->SpeedIncreaseSteps = k.steps;
        // The speed step is read from the run statistics, which outlive a case, so every case sets
        // it.
        RuntimeStatisticsBase::Set(RUNTIMESTAT::SpeedIncreaseCount, k.step);
        c.runner->SpeedUpModifier = k.modifier;
        c.runner->ControlState = k.control;
        MainBase::deltaTime = k.dt;
        c.runner->Update();
        EXPECT_FLOAT_EQ(c.runner->BaseMovementSpeed(), k.expectedSpeed);
        EXPECT_FLOAT_EQ(c.runner->Movement.z, k.expectedStep);
        EXPECT_FLOAT_EQ(c.runner->CurrentMovementSpeed(), k.expectedSpeed * k.modifier);
        // The runner's base speed leaves the modifier out and the hub's includes it: at a modifier
        // of 1.5 the runner says 20 and the hub 30.
        EXPECT_FLOAT_EQ(c.hub->GetBaseMovementSpeed(), k.expectedSpeed * std::max(1.0f, k.modifier));
    }
}

TEST_F(MoverTest, SpeedOverridesAlwaysComputeFromTheConfiguredValue) {
    RunnerSettings::BasicRunnerSettings settings;
    EXPECT_EQ(settings.MovementSpeedMult(), 1.0f);
    settings.OverrideMovementSpeed(1.5f);
    // Repeated on purpose: 1.5 times the configured 20 is 30 both times, where multiplying the
    // current value would give 45.
    settings.OverrideMovementSpeed(1.5f);
    EXPECT_FLOAT_EQ(settings.MovementSpeed, 30.0f);
    EXPECT_FLOAT_EQ(settings.MovementSpeedMult(), 1.5f);
    settings.OverrideMovementSpeedAbs(25.0f);
    EXPECT_FLOAT_EQ(settings.MovementSpeed, 25.0f);
    // The absolute override replaces only the value in use. The original stays, because later
    // multipliers are worked out from it.
    EXPECT_FLOAT_EQ(settings.OrigMovementSpeed, 20.0f);
    settings.OverrideMaxMovementSpeed(0.5f);
    settings.OverrideMaxMovementSpeed(0.5f);
    EXPECT_FLOAT_EQ(settings.MaxMovementSpeed, 20.0f);
    settings.OverrideMaxMovementSpeedAbs(44.0f);
    EXPECT_FLOAT_EQ(settings.MaxMovementSpeed, 44.0f);
    EXPECT_FLOAT_EQ(settings.OrigMaxMovementSpeed, 40.0f);
}

TEST_F(MoverTest, ThePlayerReportsWholeUnitsToItsPlayModeAndTheLevelAndKeepsTheFraction) {
    struct Case {
        Enums::PLAYMODE mode;
        RUNTIMESTAT stat;
    };
    for (const Case& k : {Case{Enums::PLAYMODE::free_run, RUNTIMESTAT::FreeRunDistanceRunned},
                          Case{Enums::PLAYMODE::mission, RUNTIMESTAT::MissionDistanceRan},
                          Case{Enums::PLAYMODE::multiplayer, RUNTIMESTAT::MultiplayerDistanceRunned}}) {
        SCOPED_TRACE(engine::EnumName(k.mode));
        stats().PlayMode = k.mode;
        // Far beyond the 2 units run here, so the multiplayer pass does not win the race and end
        // the run.
        stats().lastMultiplayerOpponentScore = 1000.0f;
        RuntimeStatisticsBase::Set(k.stat, 0);
        Character c = RunningCharacter(Vector3(0, 0, 10));
        // A checkpoint stretch is running, so the free run's bar takes the distance.
        hud_->energyMaxed = false;
        hud_->FreeRunTarget = 100;
        // The level is shared by all three passes and its counter keeps growing, so each pass
        // compares with the value at its own start.
        const int32_t counter = level_->checkPlayerPosDistanceCounter;
        // Of 2.7 units, 2 go to the statistic and the level, and 0.7 waits in the counter for the
        // next step. The body itself moves the full 2.7.
        c.runner->Movement = Vector3(0, 0, 2.7f);
        c.runner->DoMovement();
        EXPECT_EQ(RuntimeStatisticsBase::Get(k.stat), 2);
        EXPECT_NEAR(c.runner->DistanceTravelledCounter, 0.7f, 1e-5f);
        EXPECT_EQ(c.runner->GetRunDistanceTravelled(), 2);
        EXPECT_EQ(level_->checkPlayerPosDistanceCounter, counter + 2);
        EXPECT_FLOAT_EQ(c.object->transform()->position().z, 12.7f);
        engine::Object::DestroyImmediate(c.object);
    }
    EXPECT_EQ(hud_->FreeRunDistanceRan, 2) << "the free run's 64-bit checkpoint bar";

    // A bot keeps its whole distance and reports nothing.
    stats().PlayMode = Enums::PLAYMODE::free_run;
    RuntimeStatisticsBase::Set(RUNTIMESTAT::FreeRunDistanceRunned, 0);
    Character bot = MakeCharacter(Enums::CharacterType::Bot);
    bot.hub->EnableCharacter();
    bot.runner->Movement = Vector3(0, 0, 2.7f);
    bot.runner->DoMovement();
    bot.runner->Movement = Vector3(0, 0, 2.7f);
    bot.runner->DoMovement();
    // Two steps of 2.7 stay together as 5.4, since no whole units are taken out for a bot. The run
    // distance is that sum cut down to 5.
    EXPECT_NEAR(bot.runner->DistanceTravelledCounter, 5.4f, 1e-5f);
    EXPECT_EQ(bot.runner->GetRunDistanceTravelled(), 5);
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::FreeRunDistanceRunned), 0);
}

TEST_F(MoverTest, OvertakingTheRecordedScoreWinsTheRaceOnceAndAnUnknownModeCountsOnlyForTheLevel) {
    stats().PlayMode = Enums::PLAYMODE::multiplayer;
    stats().lastMultiplayerOpponentScore = 3.5f;
    Character c = RunningCharacter();
    // The total goes 2, 4, 6 against a score of 3.5. The second step overtakes it and ends the
    // run, so the third must add nothing and must not end the run again.
    for (int i = 0; i < 3; ++i) {
        c.runner->Movement = Vector3(0, 0, 2.0f);
        c.runner->DoMovement();
    }
    EXPECT_TRUE(level_->RunEnding);
    EXPECT_EQ(level_->runEndedResult, Analytics::GAME_RESULT::multiplayer_win);
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::MultiplayerDistanceRunned), 4) << "no distance once the run ends";
    EXPECT_EQ(log.count("RunEnded already called"), 0);

    stats().PlayMode = Enums::PLAYMODE::None;
    const int32_t counter = level_->checkPlayerPosDistanceCounter;
    c.runner->Movement = Vector3(0, 0, 1.0f);
    c.runner->DoMovement();
    EXPECT_EQ(log.count(engine::LogType::Error, "Unknow PlayMode. Distance not added."), 1);
    // The level is told the distance even when no play mode claims it, and even though the run has
    // already ended.
    EXPECT_EQ(level_->checkPlayerPosDistanceCounter, counter + 1);
    EXPECT_EQ(c.runner->GetRunDistanceTravelled(), 0);
    EXPECT_EQ(log.count(engine::LogType::Error, "PLAYMODE None"), 1);
}

TEST_F(MoverTest, OnAShortRoadThePlayerStopsUnderTheOverlayPushesTheLevelAndGoesOnOnceBuilt) {
    auto* screen = engine::GameObject::Create("LoadingScreen")->AddComponent<Brisko::Base::LoadingScreenBase>();
    // Only 40 units of road, which is too little for the guard, so the very first frame raises the
    // overlay and holds the player at z 0.
    MakeLevel(40.0f);
    Character c = RunningCharacter();
    Frames(1);
    EXPECT_TRUE(screen->transparentLoadingScreenVisible);
    EXPECT_EQ(screen->loadingScreenReason, Brisko::Base::LoadingScreenReason::NotEnoughDistanceAvailable);
    EXPECT_EQ(c.object->transform()->position().z, 0.0f);
    const int32_t counter = level_->checkPlayerPosDistanceCounter;
    Frames(3);
    EXPECT_EQ(c.object->transform()->position().z, 0.0f);
    // The player stands still, yet the level is told 20 units in each of the 3 frames, 60 in all.
    // This made-up distance goes only to the level; the run statistic and the player's own
    // fraction stay at 0.
    EXPECT_EQ(level_->checkPlayerPosDistanceCounter, counter + 3 * 20) << "20 units a frame push the block stream";
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::FreeRunDistanceRunned), 0);
    EXPECT_EQ(c.runner->DistanceTravelledCounter, 0.0f);

    AddRoad(40.0f, 200.0f);
    Frames(1);
    EXPECT_FALSE(screen->transparentLoadingScreenVisible);
    // One ordinary step at 20 units a second. The player moves in the same frame that finds the
    // longer road, without a jump to make up for the wait.
    EXPECT_NEAR(c.object->transform()->position().z, 20.0f / 60.0f, 1e-4f);
}

TEST_F(MoverTest, WhileTheMetersArePausedThePlayerMovesButCountsNothing) {
    Character c = RunningCharacter();
    // This frame moves the player only a third of a unit, too little for a whole one, so the
    // distance statistic is still 0 when the pause begins.
    Frames(1);
    energy_->paused = true;
    const float z = c.object->transform()->position().z;
    Frames(120);
    // 120 frames are 2 s, or 40 units at speed 20; the check leaves one unit of slack.
    EXPECT_GT(c.object->transform()->position().z, z + 39.0f);
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::FreeRunDistanceRunned), 0);
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::SecondsRunned), 0);
}

TEST_F(MoverTest, AnObstacleAlreadyInsideTheBodyLiftsTheBasicRunnerOntoItInsteadOfAHit) {
    struct Case {
        const char* name;
        bool checkOverlaps;
        bool basicRunnerActive;
        float expectedY;
        bool entered;
    };
    for (const Case& k : {Case{"lifted to the top + 0.01", true, true, 0.51f, false},
                          Case{"another active mode is not lifted", true, false, 0.0f, false},
                          Case{"without the overlap rule it is an ordinary hit", false, true, 0.0f, true}}) {
        SCOPED_TRACE(k.name);
        Character c = RunningCharacter();
        auto recorder = std::make_shared<Brisko::GhostData::GhostDataRecorder>(Brisko::GhostData::MetaData{}, 0);
        c.runner->ghostDataRecorder = recorder;
        // The box is 0.5 high with its top at y 0.5, hence the expected 0.51. It starts at z 0.5,
        // inside the body's radius of 0.6, so it overlaps before anything moves.
        engine::BoxCollider* low = Box("Low", "Obstacle", Vector3(0, 0.25f, 1.0f), Vector3(1, 0.5f, 1));
        if (!k.basicRunnerActive) c.hub->ActiveController = c.wall;
        c.runner->CheckOverlaps = k.checkOverlaps;
        // Has to run before the sweep: it finds the overlaps that the lift relies on. The count is
        // asserted because with no overlap the cases would test nothing.
        c.runner->CheckSurrounding();
        ASSERT_EQ(c.runner->OverlapCount, 1);
        Sweep(c.runner, Vector3(0, 0, 0.5f));
        EXPECT_NEAR(c.object->transform()->position().y, k.expectedY, 1e-5f);
        // With another mode active the box is neither climbed nor entered. Only with the overlap
        // rule off does it come through as an ordinary hit.
        EXPECT_EQ(!c.runner->With("enter Low").empty(), k.entered);
        EXPECT_EQ(recorder->lastEvent != Brisko::GhostData::EventType::None, k.expectedY > 0.0f) << "a lift is recorded as a landing";
        engine::Object::DestroyImmediate(low->gameObject());
        engine::Object::DestroyImmediate(c.object);
    }
}

TEST_F(MoverTest, TheBodyIsMeasuredFromItsColliderWithTheHalfRadiusBottom) {
    Character c = MakeCharacter(Enums::CharacterType::Player, Vector3(1, 2, 3));
    auto* capsule = c.object->transform()->Find("SlideCollider")->GetComponent<engine::CapsuleCollider>();
    auto* box = c.object->AddComponent<engine::BoxCollider>();
    box->center(Vector3(0, 1, 0));
    box->size(Vector3(1, 2, 1));
    struct Case {
        const char* name;
        engine::Collider* collider;
        float width;
        float height;
        Vector3 bottom;
        Vector3 center;
    };
    // Half the radius is taken off the centre to get the bottom. For the sphere, the centre at 2.6
    // less 0.3 gives 2.3; for the capsule, 2.3 less 0.15 gives 2.15. The box uses its true lower
    // face, 3 - 1 = 2. Without a collider both sizes are 0 and both points fall back to the
    // character's own position.
    const Case cases[] = {
        {"sphere: the radius across and up, half of it below the centre", c.stand, 0.6f, 0.6f, {1, 2.3f, 3}, {1, 2.6f, 3}},
        {"capsule: its whole length across", capsule, 1.6f, 0.3f, {1, 2.15f, 3}, {1, 2.3f, 3}},
        {"box: half its width across, its height up", box, 0.5f, 2.0f, {1, 2, 3}, {1, 3, 3}},
        {"no collider", nullptr, 0.0f, 0.0f, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.runner->SetActiveCollider(k.collider);
        EXPECT_FLOAT_EQ(c.runner->CharacterWidth(), k.width);
        EXPECT_FLOAT_EQ(c.runner->CharacterHeight(), k.height);
        EXPECT_NEAR(Vector3::Distance(c.runner->GetColliderBottomPos(), k.bottom), 0.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Distance(c.runner->GetCenterInWorld(), k.center), 0.0f, 1e-5f);
    }
    c.runner->SetActiveCollider(capsule);
    // Direction 2 is the z axis. It is checked first so that the out-of-range value below has a
    // known axis to leave in place.
    EXPECT_EQ(c.runner->CapsuleDirection, Vector3(0, 0, 1));
    capsule->direction(5);
    c.runner->SetActiveCollider(capsule);
    EXPECT_EQ(log.count(engine::LogType::Error, "Capsule collider had a direction outside of range [0:2] -> 5"), 1);
    EXPECT_EQ(c.runner->CapsuleDirection, Vector3(0, 0, 1)) << "the previous axis stays";
}

TEST_F(MoverTest, ARunOrTimedMissionShowsItsProgressAndATargetOfZeroOrLessShowsNothing) {
    engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();
    // These become missions 0, 1 and 2 with targets 10, 0 and 1. Index 7 in the cases is out of
    // range on purpose.
    for (int32_t target : {10, 0, 1}) {
        Mission mission;
        mission.targetMax = {target};
        missions_->Missions.push_back(mission);
    }
    stats().PlayMode = Enums::PLAYMODE::mission;
    Character c = RunningCharacter();
    // A disabled HUD answers each meter refresh with one error line: that counts the refreshes.
    hud_->enabled(false);
    hud_->MissionRefillTimeLeftText = engine::GameObject::Create("TimeLeft")->AddComponent<engine::Text>();
    const std::string refused = "Unable to UpdateBarFill, gameplay canvas null or disabled";
    struct Case {
        const char* name;
        Enums::MissionType type;
        int32_t index;
        bool shown;
        float meter;
    };
    const Case cases[] = {
        {"run: 3 of 10", Enums::MissionType::Run, 0, true, 0.3f},
        {"run: a target of 0", Enums::MissionType::Run, 1, false, 0.0f},
        {"run: a bad mission index", Enums::MissionType::Run, 7, false, 0.0f},
        {"timed: 1 s of 10", Enums::MissionType::Refill_Timed, 0, true, 0.1f},
        {"timed: a target of 0 is not reached at once", Enums::MissionType::Refill_Timed, 1, false, 0.0f},
        {"timed: a bad mission index", Enums::MissionType::Refill_Timed, 7, false, 0.0f},
    };
    int32_t winChecks = 0;
    // Counts how often a meter is judged. No case in the table reaches its target, so the count
    // must still be 0 after the loop.
    energy_->winCheck = [&winChecks] {
        ++winChecks;
        return true;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const bool run = k.type == Enums::MissionType::Run;
        const Enums::EnergyType meter = run ? Enums::EnergyType::Mission_Run : Enums::EnergyType::Mission_Refill_Timed_Radial;
        stats().MissionType(k.type);
        stats().CurrentMissionIndex(k.index);
        energy_->InitMission(k.type);
        RuntimeStatisticsBase::Set(RUNTIMESTAT::MissionDistanceRan, 0);
        RuntimeStatisticsBase::Set(RUNTIMESTAT::SecondsRunned, 0);
        // Cleared by hand so the value read afterwards comes from this case's single step.
        energy_->runtimeEnergies[static_cast<size_t>(meter)].curValueFloat = 0.0f;
        const int32_t fills = log.count(engine::LogType::Error, refused);
        c.runner->DistanceTravelledCounter = 0.0f;
        c.runner->RunDurationCounter = 0.0f;
        // One step then stands for a whole second and 3 units: the timed meter gets 1 / 10 = 0.1
        // and the run meter 3 / 10 = 0.3.
        MainBase::deltaTime = 1.0f;
        c.runner->Movement = Vector3(0, 0, 3.0f);
        c.runner->DoMovement();
        // The mover's refresh and the meter's own.
        EXPECT_EQ(log.count(engine::LogType::Error, refused) - fills, k.shown ? 2 : 0);
        EXPECT_NEAR(energy_->GetRuntimeEnergy(meter).curValueFloat, k.meter, 1e-5f);
    }
    // 10 s less the one that passed. The timed cases after it have no usable target and must leave
    // the text alone.
    EXPECT_EQ(hud_->MissionRefillTimeLeftText->text(), "9s");
    // The run's and the timed mission's target look-ups, and the timed meter's difficulty at its set-up.
    EXPECT_EQ(log.count(engine::LogType::Error, "Mission index out of range. Returning. 7"), 3);
    EXPECT_EQ(winChecks, 0);

    // A timed mission's target reached: the meter is filled and judged.
    stats().CurrentMissionIndex(2);
    // The target is now 1 and the frame time is still 1 s, so starting again from 0 the next step
    // reaches it exactly.
    c.runner->RunDurationCounter = 0.0f;
    c.runner->Movement = Vector3(0, 0, 1.0f);
    c.runner->DoMovement();
    EXPECT_EQ(winChecks, 1) << "a won meter is not judged again";
    // A filled meter holds infinity and not 1, so code that reads it must not expect a fraction
    // once the mission is won.
    EXPECT_TRUE(std::isinf(energy_->GetRuntimeEnergy(Enums::EnergyType::Mission_Refill_Timed_Radial).curValueFloat));
}

}  // namespace
}  // namespace runner_test
