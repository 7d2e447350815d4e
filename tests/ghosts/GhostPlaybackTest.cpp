// Ghost playback: the race clock in steps of at most 1/60 s, the recorded events and the simplified
// movement between them, the knockouts, the visibility rules and the job that creates a race's ghost.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterInfoAsset.h"
#include "core/RuntimeStatisticsBase.h"
#include "engine/anim/Animator.h"
#include "engine/random/MT19937.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/render/MeshRenderer.h"
#include "ghosts/GhostPlaybackController.h"
#include "ghosts/Multiplayer.h"
#include "ghosts/MultiplayerController.h"
#include "ghosts/record/GhostDataReader.h"
#include "ghosts/record/GhostDataRecorder.h"
#include "level/LevelTestFixture.h"
#include "support/CountingAllocator.h"

namespace level_test {
namespace {

using namespace Brisko::GhostData;
using Flags = GhostPlaybackController::MovementStateFlags;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;

// One step of the ghost's clock. In whole microseconds 1/60 s rounds to 16,667, which is why the
// tests below place their events at 16,667 or 33,334 and expect 50,001 after three steps.
constexpr float kStep = 1.0f / 60.0f;
// Far beyond every test's clock: the knockout that closes a run without firing.
constexpr int32_t kLate = 900'000'000;

using Writer = std::function<void(GhostDataRecorder&)>;

// Builds a run in memory: the callback records its events, the recorder serializes them, and a
// reader is opened on the bytes, so the tests go through the real format. Event times passed to
// the recorder are race clock times, with the cycle's start included. The check on the reader is
// an EXPECT because a function that returns a value cannot use ASSERT; a bad run is therefore
// still returned.
std::shared_ptr<GhostDataReader> RecordedRun(int32_t cycle, const Writer& write, int16_t spot = 2) {
    MetaData meta;
    meta.spot = spot;
    meta.characterId = Enums::Character::Tibbo;
    GhostDataRecorder recorder(meta, cycle);
    write(recorder);
    // A run whose callback already ended on a knockout is left as it is, so the number of events
    // stays what the test wrote. Otherwise a knockout is added at the end, far enough ahead that
    // no test's clock reaches it. For cycle 2 its time is 20,000,000 + 900,000,000, still inside
    // int32_t.
    if (recorder.lastEvent != EventType::Knockout_Pos3_AnimId_Vel3) {
        KnockoutData end;
        end.position = engine::Vector3(0.0f, 0.0f, 5000.0f);
        end.animationId = 4;
        recorder.Knockout_Pos3_AnimId_Vel3(cycle * GhostDataRecorder::kCycleMicros + kLate, end);
    }
    auto reader = std::make_shared<GhostDataReader>(recorder.Serialize(), false);
    EXPECT_TRUE(reader->IsValid());
    return reader;
}

// Sets up a level with round tuning numbers, so that expected positions can be worked out by hand,
// and builds ghosts directly on bare objects. Only the creation job test goes through the prefab.
class GhostPlaybackTest : public LevelTest {
protected:
    // Adds the ghost's template to the fixture's bundle, so the creation job can load it by path
    // and clone it.
    std::vector<std::pair<std::string, std::string>> bundleEntries() const override {
        auto entries = LevelTest::bundleEntries();
        entries.emplace_back("Prefabs/GhostPlaybackController.prefab",
                             R"({"name": "GhostPlaybackController", "components": [{"type": "GhostPlaybackController"}],
                                 "children": [{"name": "Shadow"}]})");
        return entries;
    }

    void SetUp() override {
        LevelTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so it has to be asked for
        // here before the level is touched.
        if (IsSkipped()) return;
        level_ = CreateLevel();
        // The level's own initialization is stopped because the state the ghosts need is set by
        // hand below, and the job test runs frames that could otherwise carry it on.
        EXPECT_TRUE(engine::StopCoroutine(*level_, level_->InitializeCoroutine));
        // Fixed seeds, a different one for each generator, make the level's random choices repeat
        // from run to run.
        for (size_t i = 0; i < level_->randGens.size(); ++i) level_->randGens[i] = std::make_unique<engine::MT19937>(3u + i);
        // Five lanes numbered -2 to 2. With the lane width of 3 set below, their centres lie at x
        // = -6, -3, 0, 3 and 6.
        level_->CurrentLaneCount(5);
        level_->MainCharacterController = hub_;
        Gval::PlayerTransform = player_->transform();
        tuning_->LaneWidth = 3.0f;
        // Five increases lead from speed 20 to the maximum of 40, so each one adds 4: 24 after the
        // first, 28 after the second.
        tuning_->SpeedIncreaseSteps = 5;
        RunnerSettings::BasicRunnerSettings& s = tuning_->BasicRunnerSettings;
        s.MovementSpeed = 20.0f;
        s.MaxMovementSpeed = 40.0f;
        // At speed 20 a jump of 10 units lasts 0.5 s, which is 30 steps; the jump test counts
        // exactly these.
        s.JumpDistance = 10.0f;
        s.JumpHeight = 2.0f;
        s.JumpCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        s.PogostickJumpCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 3.0f);
        // A quarter of a second is 15 steps, so each step covers 1/15 of a lane change.
        s.LaneChangeDuration = 0.25f;
        s.LaneChangeMovementCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        s.DropSpeed = 10.0f;
        s.QuickLandingSpeed = 30.0f;
        // The member keeps the asset alive for the whole test, while the loader is handed the
        // plain pointer.
        race_ = engine::ScriptableObject::CreateInstance<Multiplayer>();
        race_->SpeedChangerDuration = 2.0f;
        loader_->multiplayer = race_.get();
        // This statistic is global and outlives a test. The jump length depends on it, so it is
        // cleared here and again in TearDown; the jump test leaves it at 3.
        RuntimeStatisticsBase::Set(RUNTIMESTAT::SpeedIncreaseCount, 0);
        // Every logged fault is counted here.
        Log::ExceptionsToLog = 100'000;
        log.clear();
    }

    void TearDown() override {
        RuntimeStatisticsBase::Set(RUNTIMESTAT::SpeedIncreaseCount, 0);
        LevelTest::TearDown();
    }

    // A ghost on its own object at `start`, playing the run.
    GhostPlaybackController* Ghost(const std::shared_ptr<GhostDataReader>& reader, int32_t cycle = 0,
                                   engine::Vector3 start = engine::Vector3(0.0f, 0.0f, 0.0f)) {
        // The object is placed before the component is added and initialized, because the ghost
        // takes its lane from where it stands: a start at x = -6 gives lane -2.
        engine::GameObject* object = engine::GameObject::Create("Ghost");
        object->transform()->position(start);
        auto* ghost = object->AddComponent<GhostPlaybackController>();
        ghost->Init(reader, Enums::Character::Tibbo, Enums::AccessoryType::None, false, cycle, 77);
        return ghost;
    }

    LevelController* level_ = nullptr;
    std::shared_ptr<Multiplayer> race_;
};

// Each case puts the clock at a chosen time, runs one frame of a given length and checks both the
// clock and the ghost. Together they fix the order inside a step: the clock advances, the events
// that are now due fire, and then the ghost moves.
TEST_F(GhostPlaybackTest, TheClockAdvancesInStepsOfAtMostASixtiethAndEventsFireBetweenThem) {
    struct Case {
        const char* what;
        int32_t cycle;
        int32_t clockBefore;
        Writer write;
        float frame;
        int32_t clockAfter;
        std::function<void(const GhostPlaybackController&)> check;
    };
    // The clock sums rounded steps and not the frame time, so a frame of 0.05 s ends at 3 x 16,667
    // = 50,001 and not at 50,000.
    const Case cases[] = {
        {"0.05 s is three steps; a sync at the second step's clock fires before that step moves", 0, 0,
         [](GhostDataRecorder& r) { r.SyncPosition_Pos3(33'334, engine::Vector3(0.0f, 0.0f, 100.0f)); }, 0.05f, 50'001,
         [](const GhostPlaybackController& g) {
             EXPECT_EQ(g.MyDataReader->CurrentIndex, 1);
             // The first step's movement is overwritten by the sync to z = 100. The second and
             // third steps then move from there: 100 + 20 x 2/60 = 100.667.
             EXPECT_NEAR(g.position.z, 100.0f + 20.0f * (0.05f - kStep), 1e-4f);
         }},
        {"no event: 0.05 s moves 1 unit at 20", 0, 0, [](GhostDataRecorder&) {}, 0.05f, 50'001,
         [](const GhostPlaybackController& g) { EXPECT_NEAR(g.position.z, 1.0f, 1e-5f); }},
        {"an event stored at the clock fires in that step", 0, 0,
         [](GhostDataRecorder& r) { r.SpeedUp_PosZ(16'667, 40.0f); }, kStep, 16'667,
         [](const GhostPlaybackController& g) {
             EXPECT_EQ(g.MyDataReader->CurrentIndex, 1);
             EXPECT_TRUE(g.CheckMovementStateFlag(Flags::SpeedChange));
         }},
        {"one microsecond later it waits", 0, 0, [](GhostDataRecorder& r) { r.SpeedUp_PosZ(16'668, 40.0f); }, kStep, 16'667,
         [](const GhostPlaybackController& g) { EXPECT_EQ(g.MyDataReader->CurrentIndex, 0); }},
        {"cycle 2 fires 1,500,000 at 21,500,000", 2, 21'500'000 - 16'667,
         [](GhostDataRecorder& r) { r.SpeedDown_PosZ(21'500'000, -380.0f); }, kStep, 21'500'000,
         [](const GhostPlaybackController& g) {
             // Times are stored relative to the start of the run's cycle, and a cycle lasts
             // 10,000,000 microseconds: 21,500,000 - 2 x 10,000,000 = 1,500,000. Playback has to
             // add the cycle's start again before it compares with the race clock.
             EXPECT_EQ(g.MyDataReader->events()[0].timestampMicros, 1'500'000);
             EXPECT_EQ(g.MyDataReader->CurrentIndex, 1);
         }},
        {"cycle 2 has not fired it a step earlier", 2, 21'500'000 - 2 * 16'667,
         [](GhostDataRecorder& r) { r.SpeedDown_PosZ(21'500'000, -380.0f); }, kStep, 21'500'000 - 16'667,
         [](const GhostPlaybackController& g) { EXPECT_EQ(g.MyDataReader->CurrentIndex, 0); }},
        {"two permanent increases: speed 28", 0, 0,
         [](GhostDataRecorder& r) {
             // Both events fall inside the first step, so this also shows that one step fires
             // every event that is due and not just one.
             r.PermanentSpeedIncrease_PosZ(1'000, 1.0f);
             r.PermanentSpeedIncrease_PosZ(2'000, 2.0f);
         },
         kStep, 16'667,
         [](const GhostPlaybackController& g) {
             // Two increases of 4 on a base of 20 give 28, which is 1.4 times the base.
             EXPECT_NEAR(g.moveSpeedMult, 1.4f, 1e-6f);
             EXPECT_NEAR(g.currentMovementSpeed, 28.0f, 1e-5f);
             // The second event sets z to 2, and the step then moves at the new speed: 2 + 28/60 =
             // 2.467.
             EXPECT_NEAR(g.position.z, 2.0f + 28.0f * kStep, 1e-4f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GhostPlaybackController* ghost = Ghost(RecordedRun(c.cycle, c.write), c.cycle);
        ASSERT_TRUE(ghost->isPlaying);
        // Replaces the clock that Init left, so a case can begin one or two steps before the time
        // it examines.
        ghost->currentTimestampMicros = c.clockBefore;
        ghost->UpdateManual(c.frame, 0.0f);
        EXPECT_EQ(ghost->currentTimestampMicros, c.clockAfter);
        c.check(*ghost);
        // However many steps a frame holds, the object must end it at the ghost's own position.
        EXPECT_EQ(ghost->transform()->position(), ghost->position);
    }
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

// Plays one run that holds each kind of event and checks the ghost after each. The state carries
// over from one entry to the next, so many checks depend on what earlier events left behind;
// inserting or reordering entries changes the expected values.
TEST_F(GhostPlaybackTest, EveryEventTypeActsOnTheGhost) {
    struct Step {
        Writer write;
        std::function<void(const GhostPlaybackController&)> check;
    };
    int32_t t = 0;
    // Each call moves the time on by 1 ms. The writers call it in list order while the run is
    // recorded, so entry i gets the time (i + 1) x 1000, the same value the playback loop sets.
    auto at = [&t] { return t += 1000; };
    KnockoutData knockout;
    knockout.position = engine::Vector3(3.0f, 0.5f, -4.0f);
    knockout.animationId = 4;
    const std::vector<Step> steps = {
        {[&](GhostDataRecorder& r) { r.MoveLeft_PosX(at(), 0.5f); },
         [](const GhostPlaybackController& g) {
             EXPECT_EQ(g.position.x, 0.5f);
             EXPECT_EQ(g.currentLane, -1);
             EXPECT_EQ(g.previousLane, 0);
             // The target is the centre of the new lane, -1 x 3. The ghost itself stays at the x
             // of the event, because this test fires events without moving.
             EXPECT_EQ(g.laneChangeTargetPosX, -3.0f);
             EXPECT_TRUE(g.CheckMovementStateFlag(Flags::LaneChange));
         }},
        {[&](GhostDataRecorder& r) { r.MoveRight(at()); },
         [](const GhostPlaybackController& g) {
             EXPECT_EQ(g.currentLane, 0);
             // This event carries no position, so the change starts at the x of 0.5 that the first
             // event left, in the middle of the lane change before it.
             EXPECT_EQ(g.laneChangeStartPosX, 0.5f);
             EXPECT_EQ(g.laneChangeTargetPosX, 0.0f);
         }},
        {[&](GhostDataRecorder& r) { r.MoveRight_PosX(at(), 1.0f); },
         [](const GhostPlaybackController& g) {
             EXPECT_EQ(g.position.x, 1.0f);
             EXPECT_EQ(g.currentLane, 1);
         }},
        {[&](GhostDataRecorder& r) { r.MoveLeft(at()); }, [](const GhostPlaybackController& g) { EXPECT_EQ(g.currentLane, 0); }},
        {[&](GhostDataRecorder& r) { r.Jump_PosY(at(), 1.25f); },
         [](const GhostPlaybackController& g) {
             EXPECT_EQ(g.position.y, 1.25f);
             EXPECT_EQ(g.jumpStartHeight, 1.25f);
             EXPECT_EQ(g.jumpModifier, 1.0f);
             // A jump's height is kept apart from the ground: y is 1.25, but the ground under the
             // ghost stays 0.
             EXPECT_EQ(g.currentGroundY, 0.0f);
             EXPECT_TRUE(g.CheckMovementStateFlag(Flags::Jump));
         }},
        {[&](GhostDataRecorder& r) { r.Slide_PosY(at(), 0.75f); },
         [](const GhostPlaybackController& g) {
             EXPECT_EQ(g.position.y, 0.75f);
             EXPECT_TRUE(g.CheckMovementStateFlag(Flags::Slide));
             EXPECT_FALSE(g.CheckMovementStateFlag(Flags::Jump));
         }},
        {[&](GhostDataRecorder& r) { r.Jump(at()); },
         [](const GhostPlaybackController& g) {
             // A jump without a height starts from the current one, here the 0.75 the slide set.
             // Jump and slide exclude each other, so either event clears the other's flag.
             EXPECT_EQ(g.jumpStartHeight, 0.75f);
             EXPECT_TRUE(g.CheckMovementStateFlag(Flags::Jump));
             EXPECT_FALSE(g.CheckMovementStateFlag(Flags::Slide));
         }},
        {[&](GhostDataRecorder& r) { r.Slide(at()); },
         [](const GhostPlaybackController& g) {
             EXPECT_EQ(g.slideElapsed, 0.0f);
             EXPECT_TRUE(g.CheckMovementStateFlag(Flags::Slide));
         }},
        {[&](GhostDataRecorder& r) { r.SpeedUp_PosZ(at(), 12.0f); },
         [](const GhostPlaybackController& g) {
             EXPECT_EQ(g.position.z, 12.0f);
             // The change is a fraction of the movement speed: plus half for a speed-up, minus
             // half for a slow-down. A new one replaces the one still running, as the next entry
             // shows.
             EXPECT_EQ(g.speedChangeValue, 0.5f);
             EXPECT_TRUE(g.CheckMovementStateFlag(Flags::SpeedChange));
         }},
        {[&](GhostDataRecorder& r) { r.SpeedDown_PosZ(at(), 13.0f); },
         [](const GhostPlaybackController& g) {
             EXPECT_EQ(g.position.z, 13.0f);
             EXPECT_EQ(g.speedChangeValue, -0.5f);
         }},
        {[&](GhostDataRecorder& r) { r.SyncPosition_Pos3(at(), engine::Vector3(-5.9f, 0.25f, 14.0f)); },
         [](const GhostPlaybackController& g) {
             EXPECT_EQ(g.position, engine::Vector3(-5.9f, 0.25f, 14.0f));
             // The lane is the nearest one to the synced x: -5.9 / 3 = -1.97 gives -2. The x is
             // not moved to the lane's centre, and a lane change still under way is dropped.
             EXPECT_EQ(g.currentLane, -2);
             EXPECT_FALSE(g.CheckMovementStateFlag(Flags::LaneChange));
         }},
        {[&](GhostDataRecorder& r) { r.Land_PosY(at(), 2.5f); },
         [](const GhostPlaybackController& g) {
             EXPECT_EQ(g.position.y, 2.5f);
             // Landing sets the ground to the height of the event, which is how a ghost comes to
             // stand on something above 0.
             EXPECT_EQ(g.currentGroundY, 2.5f);
             EXPECT_FALSE(g.CheckMovementStateFlag(Flags::Jump));
         }},
        {[&](GhostDataRecorder& r) { r.BeginRamp_RampData(at(), RampData{3.1f, 1.0f, 20.0f, 0.5f}); },
         [](const GhostPlaybackController& g) {
             EXPECT_EQ(g.position, engine::Vector3(3.1f, 1.0f, 20.0f));
             EXPECT_EQ(g.currentLane, 1);
             EXPECT_EQ(g.currentGroundY, 1.0f);
             EXPECT_TRUE(g.CheckMovementStateFlag(Flags::Ramp));
             // The ramp's angle is in radians and its direction lies in the y-z plane, with length
             // 1, so climbing does not change the distance covered in a step.
             EXPECT_NEAR(g.rampDirection.y, std::sin(0.5f), 1e-6f);
             EXPECT_NEAR(g.rampDirection.z, std::cos(0.5f), 1e-6f);
         }},
        {[&](GhostDataRecorder& r) { r.Drop_PosY(at(), 4.0f); },
         [](const GhostPlaybackController& g) {
             EXPECT_EQ(g.position.y, 4.0f);
             // Leaving by a drop puts the ground back to 0 while the ghost is still at height 4,
             // so that later steps let it fall.
             EXPECT_EQ(g.currentGroundY, 0.0f);
             EXPECT_FALSE(g.CheckMovementStateFlag(Flags::Ramp));
         }},
        {[&](GhostDataRecorder& r) { r.Jump_ModifiedJump(at(), ModifiedJump{-3.0f, 0.5f, 30.0f, 1.5f}); },
         [](const GhostPlaybackController& g) {
             EXPECT_EQ(g.position, engine::Vector3(-3.0f, 0.5f, 30.0f));
             EXPECT_EQ(g.currentLane, -1);
             EXPECT_EQ(g.jumpModifier, 1.5f);
             EXPECT_TRUE(g.CheckMovementStateFlag(Flags::Jump));
         }},
        {[&](GhostDataRecorder& r) { r.Roll_PosY(at(), 0.5f); },
         [](const GhostPlaybackController& g) {
             EXPECT_EQ(g.currentGroundY, 0.5f);
             EXPECT_FALSE(g.CheckMovementStateFlag(Flags::Jump));
         }},
        {[&](GhostDataRecorder& r) { r.Quickland(at()); },
         [](const GhostPlaybackController& g) {
             // The roll before this raised the ground to 0.5; a quick landing heads for 0 again.
             EXPECT_EQ(g.currentGroundY, 0.0f);
             EXPECT_TRUE(g.CheckMovementStateFlag(Flags::Quickland));
         }},
        {[&](GhostDataRecorder& r) { r.PermanentSpeedIncrease_PosZ(at(), 31.0f); },
         [](const GhostPlaybackController& g) {
             EXPECT_EQ(g.position.z, 31.0f);
             // The first permanent increase of this run: 20 + 4. The temporary speed changes above
             // do not count towards it.
             EXPECT_NEAR(g.currentMovementSpeed, 24.0f, 1e-5f);
         }},
        {[&](GhostDataRecorder& r) { r.Knockout_Pos3_AnimId_Vel3(at(), knockout); },
         [&](const GhostPlaybackController& g) {
             EXPECT_EQ(g.position, knockout.position);
             // Compared as a whole, so the knockout must also have cleared the flags that earlier
             // events left set, such as the one for the quick landing.
             EXPECT_EQ(g.movementStateFlags, Flags::Dead);
             EXPECT_EQ(g.currentMovementSpeed, 0.0f);
             EXPECT_FALSE(g.isPlaying);
             EXPECT_FALSE(g.deathAnimsStarted);  // z below 0: no fly-off
             // No update has run in this test, so the knockout itself must have written the
             // position to the object.
             EXPECT_EQ(g.transform()->position(), knockout.position);
         }},
    };
    std::shared_ptr<GhostDataReader> reader = RecordedRun(0, [&](GhostDataRecorder& r) {
        for (const Step& s : steps) s.write(r);
    });
    // The run ends on its own knockout, so no closing one is added to the 19 entries. The loop
    // below indexes the events by entry and cannot go on with a different count.
    ASSERT_EQ(reader->EventCount(), 19);
    GhostPlaybackController* ghost = Ghost(reader);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(ToString(reader->events()[i].eventType));
        ghost->currentTimestampMicros = static_cast<int32_t>(i + 1) * 1000;
        // Fires the due events without moving the ghost, so the checks see exactly what each event
        // sets.
        ghost->CheckCurrentIndex();
        EXPECT_EQ(ghost->MyDataReader->CurrentIndex, static_cast<int32_t>(i + 1));
        steps[i].check(*ghost);
    }
    ghost->ReadFinalPosZ();
    // The final z is that of the knockout, the last event of the run.
    EXPECT_EQ(ghost->finalPosZ, -4.0f);
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

// Checks the movement between events, on new ghosts for each part so that nothing carries over but
// the tuning and the statistic.
TEST_F(GhostPlaybackTest, LaneChangesRampsAndJumpsMoveTheGhostBetweenEvents) {
    // A lane change left from the lowest lane stops the ghost with the message.
    {
        GhostPlaybackController* ghost = Ghost(RecordedRun(0, [](GhostDataRecorder& r) { r.MoveLeft(1000); }), 0,
                                               engine::Vector3(-6.0f, 0.0f, 0.0f));
        // The start at x = -6 is the centre of the lowest lane, from which there is no lane
        // further left.
        EXPECT_EQ(ghost->currentLane, -2);
        ghost->UpdateManual(kStep, 0.0f);
        EXPECT_FALSE(ghost->isPlaying);
        EXPECT_EQ(ghost->currentLane, -2);
        EXPECT_EQ(log.count(engine::LogType::Error, "Ghost MoveLeft target lane out of bounds. Cycle 0 spot 2 currentLane -2"), 1);
        log.clear();
    }
    // Ramps: angle -1 leaves to the ground, 0 keeps the event's height, a climb moves along its direction.
    struct RampCase {
        float angle;
        float ground;
        bool ramp;
    };
    for (const RampCase c : {RampCase{-1.0f, 0.0f, false}, RampCase{0.0f, 2.5f, false}, RampCase{0.3f, 2.5f, true}}) {
        SCOPED_TRACE(c.angle);
        GhostPlaybackController* ghost = Ghost(RecordedRun(0, [&](GhostDataRecorder& r) { r.BeginRamp_RampData(1000, RampData{0.0f, 2.5f, 10.0f, c.angle}); }));
        ghost->UpdateManual(kStep, 0.0f);
        EXPECT_EQ(ghost->currentGroundY, c.ground);
        EXPECT_EQ(ghost->CheckMovementStateFlag(Flags::Ramp), c.ramp);
        // The distance of one step, 1/3 of a unit. On the climb of 0.3 it splits into about 0.099
        // up and 0.318 forward; off the ramp all of it goes forward.
        const float f = 20.0f * kStep;
        if (c.ramp) {
            EXPECT_NEAR(ghost->position.y, 2.5f + std::sin(0.3f) * f, 1e-5f);
            EXPECT_NEAR(ghost->position.z, 10.0f + std::cos(0.3f) * f, 1e-4f);
        } else {
            // Above the ground it drops at DropSpeed; on it it stays.
            EXPECT_NEAR(ghost->position.y, c.ground == 0.0f ? 2.5f - 10.0f * kStep : 2.5f, 1e-5f);
            EXPECT_NEAR(ghost->position.z, 10.0f + f, 1e-4f);
        }
    }
    // A lane change follows its curve and ends on the lane's x.
    {
        GhostPlaybackController* ghost = Ghost(RecordedRun(0, [](GhostDataRecorder& r) { r.MoveRight(16'667); }));
        ghost->UpdateManual(kStep, 0.0f);
        // The event fires at the clock of the first step and that same step already moves: 1/15 of
        // 3 units, so x is 0.2.
        EXPECT_NEAR(ghost->position.x, 3.0f * (kStep / 0.25f), 1e-5f);
        // Sixteen steps in all, one more than the 15 the change lasts, so rounding in the summed
        // time cannot leave it unfinished. The x must then be exactly 3, and only now does the
        // previous lane become the new one.
        for (int i = 0; i < 15; ++i) ghost->UpdateManual(kStep, 0.0f);
        EXPECT_EQ(ghost->position.x, 3.0f);
        EXPECT_FALSE(ghost->CheckMovementStateFlag(Flags::LaneChange));
        EXPECT_EQ(ghost->previousLane, 1);
    }
    // The jump reads its curve before the step's progress; its length grows with the speed steps except
    // when there is one step or fewer.
    struct JumpCase {
        int32_t speedSteps, speedIncreases, frames;
    };
    // Without increases the jump takes 30 steps. Two increases of five make it half as long again,
    // as 1 + 2 / (5 - 1) gives: 15 units at speed 20, or 45 steps. The ghost's own speed stays 20,
    // because its run has no permanent increase. With 1 or 0 steps that division has no usable
    // result, and the length stays at 10.
    for (const JumpCase c : {JumpCase{5, 0, 30}, JumpCase{5, 2, 45}, JumpCase{1, 2, 30}, JumpCase{0, 3, 30}}) {
        SCOPED_TRACE(std::to_string(c.speedSteps) + " steps, " + std::to_string(c.speedIncreases) + " increases");
        tuning_->SpeedIncreaseSteps = c.speedSteps;
        RuntimeStatisticsBase::Set(RUNTIMESTAT::SpeedIncreaseCount, c.speedIncreases);
        GhostPlaybackController* ghost = Ghost(RecordedRun(0, [](GhostDataRecorder& r) { r.Jump_PosY(16'667, 0.0f); }));
        ghost->UpdateManual(kStep, 0.0f);
        EXPECT_EQ(ghost->position.y, 0.0f);
        // The step that fired the jump counts as its first. The limit of 200 ends the loop if the
        // flag never clears, and the count then fails the check.
        int frames = 1;
        while (ghost->CheckMovementStateFlag(Flags::Jump) && frames < 200) {
            ghost->UpdateManual(kStep, 0.0f);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

// A speed-up adds half the speed at first and fades to nothing in a straight line, so the extra
// distance is the area of a triangle. Its total must not depend on how the steps cut the fade.
TEST_F(GhostPlaybackTest, ASpeedTriggersFadeAddsItsTriangleEvenWhenItEndsInsideAStep) {
    struct Case {
        float duration;
        int frames;
        float extra;  // value x speed x duration / 2
    };
    // A fade of 0.02 s ends inside the second step, which may add only what is left of it: 0.1
    // units in all. One of 0.5 s adds 2.5 units and is over well before the 40 steps are.
    // Durations of 0 and below end at once, add nothing and must not turn z into an infinite or
    // undefined number.
    for (const Case c : {Case{0.02f, 2, 0.5f * 20.0f * 0.02f / 2.0f}, Case{0.5f, 40, 0.5f * 20.0f * 0.5f / 2.0f},
                         Case{0.0f, 1, 0.0f}, Case{-1.0f, 1, 0.0f}}) {
        SCOPED_TRACE(c.duration);
        race_->SpeedChangerDuration = c.duration;
        GhostPlaybackController* ghost = Ghost(RecordedRun(0, [](GhostDataRecorder& r) { r.SpeedUp_PosZ(16'667, 0.0f); }));
        for (int i = 0; i < c.frames; ++i) ghost->UpdateManual(kStep, 0.0f);
        EXPECT_FALSE(ghost->CheckMovementStateFlag(Flags::SpeedChange));
        EXPECT_TRUE(std::isfinite(ghost->position.z));
        EXPECT_NEAR(ghost->position.z, 20.0f * kStep * static_cast<float>(c.frames) + c.extra, 1e-4f);
    }
    // Ended by the step that reaches the duration, not before.
    race_->SpeedChangerDuration = 0.05f;
    GhostPlaybackController* ghost = Ghost(RecordedRun(0, [](GhostDataRecorder& r) { r.SpeedUp_PosZ(16'667, 0.0f); }));
    // Two steps are 0.033 s, short of the duration of 0.05; the next two bring it to 0.067 and
    // past the end.
    ghost->UpdateManual(2.0f * kStep, 0.0f);
    EXPECT_TRUE(ghost->CheckMovementStateFlag(Flags::SpeedChange));
    ghost->UpdateManual(2.0f * kStep, 0.0f);
    EXPECT_FALSE(ghost->CheckMovementStateFlag(Flags::SpeedChange));
}

TEST_F(GhostPlaybackTest, FaultyRunsStopTheGhostWhereItIsInsteadOfCorruptingIt) {
    // A payload number that is not finite.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        log.clear();
        GhostPlaybackController* ghost = Ghost(RecordedRun(0, [&](GhostDataRecorder& r) {
            // The bad number is in y only, so each part of the position has to be checked, and
            // none of the event may reach the object.
            r.SyncPosition_Pos3(16'667, engine::Vector3(0.0f, bad, 10.0f));
            r.MoveLeft(20'000);
        }));
        // Two steps reach 33,334, past the lane change at 20,000. The lane staying 0 shows that no
        // event after the faulty one was played.
        ghost->UpdateManual(2.0f * kStep, 0.0f);
        EXPECT_FALSE(ghost->isPlaying);
        EXPECT_EQ(ghost->currentLane, 0);
        const engine::Vector3 p = ghost->transform()->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_EQ(log.count(engine::LogType::Error, "Ghost event payload not finite. Cycle 0 spot 2 currentIndex 0"), 1);
    }
    // A character the character asset lacks replays as Tibbo.
    auto characters = engine::ScriptableObject::CreateInstance<CharacterInfoAsset>();
    // The asset lists only Tibbo and Vesla, so the ids 3, 0 and 250 below are missing from it:
    // each is logged once and shown as Tibbo, and the run still plays.
    characters->Characters.resize(2);
    characters->Characters[0].Character = Enums::Character::Tibbo;
    characters->Characters[1].Character = Enums::Character::Vesla;
    loader_->characterInfoAsset = characters.get();
    struct CharacterCase {
        int32_t id;
        Enums::Character shown;
        int logged;
    };
    for (const CharacterCase c : {CharacterCase{2, Enums::Character::Vesla, 0}, CharacterCase{3, Enums::Character::Tibbo, 1},
                                  CharacterCase{0, Enums::Character::Tibbo, 1}, CharacterCase{250, Enums::Character::Tibbo, 1}}) {
        SCOPED_TRACE(c.id);
        log.clear();
        engine::GameObject* object = engine::GameObject::Create("Ghost");
        auto* ghost = object->AddComponent<GhostPlaybackController>();
        ghost->Init(RecordedRun(0, [](GhostDataRecorder&) {}), static_cast<Enums::Character>(c.id), Enums::AccessoryType::None, false, 0, 1);
        EXPECT_EQ(ghost->currentCharacter, c.shown);
        EXPECT_EQ(log.count(engine::LogType::Error, "unknown, replayed as Tibbo"), c.logged);
        EXPECT_TRUE(ghost->isPlaying);
    }
    // The asset belongs to this test and is gone when it returns, before TearDown runs, so the
    // loader must not keep the pointer.
    loader_->characterInfoAsset = nullptr;
    // A run that does not validate plays nothing.
    std::vector<uint8_t> broken = RecordedRun(0, [](GhostDataRecorder& r) { r.Jump(1000); })->ByteDataValid() ? std::vector<uint8_t>{2, 0, 0} : std::vector<uint8_t>{};
    // Init accepts the reader but does not start playback, and a later update must leave the ghost
    // at its start without reading events.
    GhostPlaybackController* ghost = Ghost(std::make_shared<GhostDataReader>(broken, false));
    EXPECT_FALSE(ghost->isPlaying);
    ghost->UpdateManual(kStep, 0.0f);
    EXPECT_EQ(ghost->transform()->position(), engine::Vector3(0.0f, 0.0f, 0.0f));
}

TEST_F(GhostPlaybackTest, ADropDownKnockoutFallsOnUnscaledTimeAndOthersStandOrFlyOff) {
    struct Case {
        uint8_t anim;
        float z;
        Flags flags;
        bool flies;
    };
    // Animation 9 makes the ghost fall. Any other falls over where it is, and flies off only when
    // its z is above 0, so the last two cases differ in z alone.
    for (const Case c : {Case{9, 40.0f, Flags::FreeFalling, false}, Case{4, 40.0f, Flags::Dead, true}, Case{4, -10.0f, Flags::Dead, false}}) {
        SCOPED_TRACE(static_cast<int>(c.anim));
        KnockoutData k;
        k.position = engine::Vector3(0.0f, 0.0f, c.z);
        k.animationId = c.anim;
        GhostPlaybackController* ghost = Ghost(RecordedRun(0, [&](GhostDataRecorder& r) { r.Knockout_Pos3_AnimId_Vel3(16'667, k); }));
        ghost->UpdateManual(kStep, 0.0f);
        EXPECT_FALSE(ghost->isPlaying);
        EXPECT_EQ(ghost->movementStateFlags, c.flags);
        EXPECT_EQ(ghost->deathAnimsStarted, c.flies);
        // With the scaled time at zero, any movement below can only come from the unscaled time.
        MainBase::deltaTime = 0.0f;
        MainBase::unscaledDeltaTime = 0.1f;
        const float y = ghost->transform()->position().y;
        ghost->UpdateDead();
        // The fall starts at 6 units per second and gains 4 per second, with the gain added before
        // the move: (0.4 + 6) x 0.1 = 0.64 down in this call. The ghosts that do not fall keep
        // their height.
        EXPECT_NEAR(ghost->transform()->position().y, c.anim == 9 ? y - (4.0f * 0.1f + 6.0f) * 0.1f : y, 1e-5f);
    }
    // It stops falling 4 below the ground.
    KnockoutData k;
    k.animationId = 9;
    GhostPlaybackController* ghost = Ghost(RecordedRun(0, [&](GhostDataRecorder& r) { r.Knockout_Pos3_AnimId_Vel3(16'667, k); }));
    ghost->UpdateManual(kStep, 0.0f);
    // Placed right at the limit, so one more update must not move it.
    ghost->transform()->position(engine::Vector3(0.0f, -4.0f, 0.0f));
    ghost->UpdateDead();
    EXPECT_EQ(ghost->transform()->position().y, -4.0f);
}

// Follows one ghost through a series of hide and show requests with the clock set by hand. The
// first argument is the wish to hide, the second says that the ghost has been passed.
TEST_F(GhostPlaybackTest, VisibilityChangesWaitASecondOfRaceClockAndAPassedStoppedGhostStaysHidden) {
    GhostPlaybackController* ghost = Ghost(RecordedRun(0, [](GhostDataRecorder&) {}));
    engine::GameObject* body = engine::GameObject::Create("Body");
    body->transform()->SetParent(ghost->transform(), false);
    auto* renderer = body->AddComponent<engine::MeshRenderer>();
    // The test's ghost sits on a bare object, so the part whose renderers are switched has to be
    // assigned here.
    ghost->Visuals = body->transform();
    ghost->currentTimestampMicros = 5'000'000;

    ghost->SetHidden(true, false);
    EXPECT_EQ(ghost->hidden, 1);
    EXPECT_FALSE(renderer->enabled());
    // The next change is allowed one second later: 5,000,000 + 1,000,000. The request at 5,999,999
    // is ignored, and the one at exactly 6,000,000 is accepted.
    EXPECT_EQ(ghost->hiddenCooldown, 6'000'000);
    ghost->currentTimestampMicros = 5'999'999;
    ghost->SetHidden(false, false);
    EXPECT_EQ(ghost->hidden, 1);
    ghost->currentTimestampMicros = 6'000'000;
    ghost->SetHidden(true, false);  // already hidden: nothing, not even a new cooldown
    EXPECT_EQ(ghost->hiddenCooldown, 6'000'000);
    ghost->SetHidden(false, false);
    EXPECT_EQ(ghost->hidden, 0);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_EQ(ghost->hiddenCooldown, 7'000'000);

    // Passed while still playing: an ordinary hide.
    ghost->currentTimestampMicros = 8'000'000;
    ghost->SetHidden(true, true);
    EXPECT_EQ(ghost->hiddenCooldown, 9'000'000);
    // An ordinary hide only switches the renderers off and leaves the object active; the lasting
    // one below deactivates it.
    EXPECT_TRUE(body->activeSelf());
    // Passed once stopped: hidden for good.
    ghost->StopPlayback();
    // For a stopped ghost, having been passed outweighs the request to show it. The clock is still
    // at 8,000,000, before the end of the cooldown at 9,000,000, so this case does not wait for it
    // either.
    ghost->SetHidden(false, true);
    EXPECT_EQ(ghost->hidden, 1);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(ghost->hiddenCooldown, std::numeric_limits<int32_t>::max());
    // The clock now equals the cooldown, which would let an ordinary change through. The ghost
    // must stay hidden even so, so the large cooldown alone is not enough to keep the rule.
    ghost->currentTimestampMicros = std::numeric_limits<int32_t>::max();
    ghost->SetHidden(false, false);
    EXPECT_EQ(ghost->hidden, 1);
    EXPECT_FALSE(body->activeSelf());
}

TEST_F(GhostPlaybackTest, TheCreationJobFillsASpotWithoutAStoredRunWithAKnockoutAtItsStart) {
    level_->multiplayerController = std::make_unique<MultiplayerController>(1, 1);
    MetaData meta;
    meta.characterId = Enums::Character::Tibbo;
    meta.playerId = 555;
    // The player's own recorder is where the job takes the data for a missing run from: the player
    // id 555 turns up again in the made run, with the spot replaced by the job's.
    hub_->ghostDataRecorder = std::make_shared<GhostDataRecorder>(meta, 0);
    struct Case {
        int32_t spot, cycle;
    };
    int32_t made = 0;
    for (const Case c : {Case{7, 0}, Case{42, 1}}) {
        SCOPED_TRACE(c.spot);
        auto load = ResLoadBase::LoadBundleAssetAsync(GhostPlaybackController::kPrefabPath, AssetPaths::kPrefabExtension,
                                                      AssetPaths::kGeneralAssetsIndex, 1);
        ASSERT_TRUE(load);
        // The null argument stands for the stored run that this spot does not have.
        JobQueueJobs::CreateGhostController job(c.spot, c.cycle, nullptr, load);
        // The job waits for the asset load, so frames are run between its updates. The limit of
        // 100 keeps a load that never finishes from hanging the test.
        for (int i = 0; i < 100 && job.Update(nullptr) != JobQueue::JobBase::UPDATE_STATUS::Done; ++i) Frames(1);
        ++made;
        engine::GameObject* object = job.instance.get();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->name(), "GhostPlaybackController(Clone)_cycle" + std::to_string(c.cycle) + "_spot" + std::to_string(c.spot));
        const engine::Vector3 start = GhostPlaybackController::GetStartPos(c.cycle, c.spot);
        EXPECT_EQ(object->transform()->position(), start);
        auto* ghost = object->GetComponent<GhostPlaybackController>();
        ASSERT_NE(ghost, nullptr);
        EXPECT_EQ(ghost->runId, 0);
        EXPECT_EQ(ghost->cycle, c.cycle);
        const GhostDataReader& reader = *ghost->MyDataReader;
        ASSERT_EQ(reader.EventCount(), 1);
        EXPECT_EQ(reader.metaData.playerId, 555);
        EXPECT_EQ(reader.metaData.spot, c.spot);
        const KnockoutData k = reader.ReadKnockoutData(0);
        EXPECT_EQ(k.position, start);
        EXPECT_EQ(k.animationId, static_cast<uint8_t>(Enums::CollisionAnimType::Col_Front1));
        EXPECT_EQ(k.velocity, engine::Vector3(0.0f, 0.0f, 0.0f));
        // Knocked out at the start at its first step.
        ghost->currentTimestampMicros = c.cycle * GhostDataRecorder::kCycleMicros;
        ghost->UpdateManual(kStep, 0.0f);
        EXPECT_FALSE(ghost->isPlaying);
        EXPECT_EQ(ghost->transform()->position(), start);
        MultiplayerController& race = *level_->multiplayerController;
        // Each finished job enters its ghost in the race as alive and ahead of the player, and
        // appends it to both lists, so the newest is at the back.
        EXPECT_EQ(race.opponentsAlive, made);
        EXPECT_EQ(race.opponentsAheadPlayer, made);
        ASSERT_EQ(race.playbackControllers.size(), static_cast<size_t>(made));
        EXPECT_EQ(race.playbackControllers.back().get(), ghost);
        EXPECT_EQ(race.multiplayerCharacters.back().get(), object->transform());
    }
    // Without the template the job ends; only spot 0 of cycle 0 says so.
    struct Missing {
        int32_t spot, cycle, logged;
    };
    // Every ghost of a race uses the same template, so one message is enough for all the jobs that
    // miss it.
    for (const Missing m : {Missing{0, 0, 1}, Missing{1, 0, 0}, Missing{0, 1, 0}}) {
        log.clear();
        auto load = ResLoadBase::LoadBundleAssetAsync("Prefabs/NoSuchGhost", AssetPaths::kPrefabExtension, AssetPaths::kGeneralAssetsIndex, 1);
        JobQueueJobs::CreateGhostController job(m.spot, m.cycle, nullptr, load);
        for (int i = 0; i < 100 && job.Update(nullptr) != JobQueue::JobBase::UPDATE_STATUS::Done; ++i) Frames(1);
        EXPECT_FALSE(job.instance);
        EXPECT_EQ(log.count(engine::LogType::Error, "Prefab not found "), m.logged);
    }
    // Still the two from above: a job that ends without a template must not count an opponent.
    EXPECT_EQ(level_->multiplayerController->opponentsAlive, 2);
}

// Updates eleven ghosts through a mix of events and requires that no heap allocation happens in
// 100 frames.
TEST_F(GhostPlaybackTest, AFrameOfElevenGhostsAllocatesNothing) {
    std::vector<GhostPlaybackController*> ghosts;
    for (int i = 0; i < 11; ++i) {
        ghosts.push_back(Ghost(RecordedRun(0, [i](GhostDataRecorder& r) {
            for (int e = 0; e < 40; ++e) {
                // Each ghost's events are 50 ms apart, and each ghost runs 1 ms behind the one
                // before it. The last event of all lies at 1,970,000.
                const int32_t t = 10'000 + e * 50'000 + i * 1'000;
                switch (e % 6) {
                    case 0: r.MoveRight_PosX(t, 0.0f); break;
                    case 1: r.Jump_PosY(t, 0.0f); break;
                    case 2: r.Land_PosY(t, 0.0f); break;
                    case 3: r.MoveLeft(t); break;
                    case 4: r.SpeedUp_PosZ(t, static_cast<float>(e)); break;
                    default: r.SyncPosition_Pos3(t, engine::Vector3(0.0f, 0.0f, static_cast<float>(e))); break;
                }
            }
        })));
    }
    // One update before counting starts, so that anything set up on first use is not counted.
    for (GhostPlaybackController* ghost : ghosts) ghost->UpdateManual(kStep, 0.0f);
    tibbo::test::AllocationCounter counter;
    for (int frame = 0; frame < 100; ++frame)
        for (GhostPlaybackController* ghost : ghosts) ghost->UpdateManual(kStep, 0.0f);
    EXPECT_EQ(counter.count(), 0u);
    // After 101 steps the clock is at 1,683,367 and 34 of the 40 events have fired for each ghost.
    // This proves that the frames counted above did play events and that no ghost had stopped
    // early.
    for (GhostPlaybackController* ghost : ghosts) EXPECT_GT(ghost->MyDataReader->CurrentIndex, 30);
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

}  // namespace
}  // namespace level_test
