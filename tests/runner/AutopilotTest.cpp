// The autopilot on hand-placed lane objects and triggers (3- and 5-lane roads, fixed 60 Hz clock, seeded
// generator): random actions by skill level, how each hit is read into a lane's state, the points and the
// lane choice, the trampoline and ramp memory, carrying a decision out with its timing and blockers, and a
// Max bot's escape from a lane where nothing is safe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/random/Random.h"
#include "level/LevelTrigger.h"
#include "runner/AutopilotController.h"
#include "runner/RunnerTestFixture.h"
#include "support/CountingAllocator.h"

namespace runner_test {
namespace {

using engine::Vector3;

// A floor piece that mimics the lane and can sink.
Enums::ObstaclePropertFlags SinkingFlags() {
    return static_cast<Enums::ObstaclePropertFlags>(static_cast<uint32_t>(Enums::ObstaclePropertFlags::MimicLanePart) |
                                                    static_cast<uint32_t>(Enums::ObstaclePropertFlags::CanSink));
}
using Enums::LaneStateFlags;
using Enums::MOVEMENTSTATE;
using F = LaneStateFlags;

constexpr LaneStateFlags kNone{};

std::string FlagsText(LaneStateFlags flags) { return std::to_string(static_cast<int32_t>(flags)); }

class AutopilotTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        engine::Random::InitState(1234);
        MakeLevel();
    }

    // A runner in the run with an autopilot; a bot stands still (no movement control) so that only the
    // autopilot acts.
    AutopilotController* Pilot(const Vector3& position = Vector3(), AutopilotSkillLevel skill = AutopilotSkillLevel::Max,
                               Enums::CharacterType type = Enums::CharacterType::Player) {
        if (type == Enums::CharacterType::Player) {
            c_ = RunningCharacter(position);
        } else {
            c_ = MakeCharacter(type, position);
            c_.hub->EnableCharacter();
            c_.runner->ControlState = Enums::CONTROLSTATE::NoControl;
        }
        AutopilotController* pilot = c_.object->AddComponent<AutopilotController>();
        pilot->skillLevel = skill;
        return pilot;
    }

    // A box on x from zFront to zBack and from bottom to top, its object standing on the ground at x.
    LaneObject* Obstacle(const char* name, float x, float zFront, float zBack, float bottom, float top,
                         Enums::LaneObjectType type = Enums::LaneObjectType::None, const char* layer = "Obstacle") {
        engine::BoxCollider* box =
            Box(name, layer, Vector3(x, 0.0f, 0.5f * (zFront + zBack)), Vector3(2.0f, top - bottom, zBack - zFront));
        box->center(Vector3(0.0f, 0.5f * (bottom + top), 0.0f));
        LaneObject* laneObject = box->GetComponent<LaneObject>();
        laneObject->ObjectType = type;
        return laneObject;
    }

    engine::BoxCollider* HoleTrigger(float x, float zFront, float zBack) {
        engine::BoxCollider* box = Box("Hole", "Trigger", Vector3(x, 0.5f, 0.5f * (zFront + zBack)), Vector3(2.0f, 1.0f, zBack - zFront));
        box->gameObject()->AddComponent<LevelTrigger>()->GlobalType = Brisko::Base::GLOBALTYPE::Hole;
        return box;
    }

    // Puts the runner at a pose: on the ground and running unless told otherwise.
    struct Pose {
        float y = 0.0f;
        bool onHighGround = false;
        bool dropping = false;
        bool jumping = false;
        float jumpEndZ = 0.0f;
        MOVEMENTSTATE state = MOVEMENTSTATE::Running;
    };
    void Place(AutopilotController* pilot, float z, const Pose& pose) {
        RecordingRunner* runner = c_.runner;
        c_.object->transform()->position(Vector3(0.0f, pose.y, z));
        runner->OnHighGround = pose.onHighGround;
        runner->DropInProgress = pose.dropping;
        runner->JumpInProgress = pose.jumping;
        runner->MovementState = pose.state;
        runner->jumpStartPos = Vector3(0.0f, 0.0f, z);
        runner->jumpDistance = 10.0f;
        runner->jumpHeight = 2.0f;
        runner->jumpCurve = &tuning_->BasicRunnerSettings.JumpCurve;
        pilot->jumpEndPos = Vector3(0.0f, 0.0f, z + pose.jumpEndZ);
    }

    Character c_;
};

// ---- random actions ----

TEST_F(AutopilotTest, RandomActionsFollowTheSkillLevel) {
    AutopilotController* pilot = Pilot();
    // Max never acts at random: with nothing ahead the answer is always the free straight lane.
    pilot->skillLevel = AutopilotSkillLevel::Max;
    for (int i = 0; i < 500; ++i) {
        const LaneState s = pilot->GetSafeLane(0, 12.0f, AutopilotSkillLevel::Max);
        ASSERT_EQ(s.flags, F::Empty);
        ASSERT_EQ(s.lane, 0);
    }
    // OnlyRandom always does: a third jumps, a third slides, a third steps a lane (or stays).
    pilot->skillLevel = AutopilotSkillLevel::OnlyRandom;
    int jumps = 0, slides = 0, steps = 0;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) {
        const LaneState s = pilot->GetSafeLane(0, 12.0f, AutopilotSkillLevel::OnlyRandom);
        if (s.flags == F::Jump) {
            ++jumps;
            EXPECT_EQ(s.lane, 0);
        } else if (s.flags == F::Slide) {
            ++slides;
            EXPECT_EQ(s.lane, 0);
        } else {
            ASSERT_EQ(s.flags, F::Empty);
            EXPECT_LE(std::abs(s.lane), 1);
            ++steps;
        }
        EXPECT_TRUE(std::isnan(s.obstacleY));
        EXPECT_TRUE(std::isinf(s.obstacleFrontZ) && s.obstacleFrontZ < 0.0f);
    }
    for (const int n : {jumps, slides, steps}) {
        EXPECT_GT(n, kDraws / 3 - 150) << jumps << " " << slides << " " << steps;
        EXPECT_LT(n, kDraws / 3 + 150) << jumps << " " << slides << " " << steps;
    }
}

TEST_F(AutopilotTest, ARandomStepOffTheRoadDecidesNothing) {
    AutopilotController* pilot = Pilot(Vector3(2.5f, 0.0f, 0.0f), AutopilotSkillLevel::OnlyRandom);
    int offRoad = 0;
    for (int i = 0; i < 600; ++i) {
        const LaneState s = pilot->GetSafeLane(1, 12.0f, AutopilotSkillLevel::OnlyRandom);
        ASSERT_NE(s.lane, 2);
        if (s.flags == kNone) {
            ++offRoad;
            EXPECT_EQ(s.lane, 1);
        }
    }
    EXPECT_GT(offRoad, 30);
}

// ---- classification ----

TEST_F(AutopilotTest, EachKindOfHitSetsTheLanesState) {
    AutopilotController* pilot = Pilot();
    struct Case {
        const char* name;
        Pose pose;
        LaneStateFlags expected;
    };
    // Each case stands on its own stretch of road, 100 apart; z below is relative to the runner.
    const Case cases[] = {
        {"hole", {}, F::Hole},
        {"passed object", {}, F::Empty},
        {"trigger obstacle", {}, F::Empty},
        {"trampoline in reach", {}, F::Trampoline},
        {"trampoline out of reach", {.y = 10.0f, .dropping = true, .state = MOVEMENTSTATE::Dropping}, kNone},
        {"ramp", {}, F::Ramp},
        {"jumpable 4+ ahead", {}, F::Jump},
        {"jumpable too close", {}, kNone},
        {"half-layer gap", {}, F::Slide},
        {"on top", {.y = 1.0f, .onHighGround = true}, F::Empty | F::OnHighGround},
        {"quick landing onto a top", {.y = 2.0f, .state = MOVEMENTSTATE::Dropping}, F::Empty | F::QuicklandToTopOfObstacle},
        {"jump clearing", {.y = 1.5f, .jumping = true, .jumpEndZ = 10.0f, .state = MOVEMENTSTATE::Jumping}, F::OnHighGround},
        {"jump landing on", {.y = 1.5f, .jumping = true, .jumpEndZ = 4.0f, .state = MOVEMENTSTATE::Jumping}, F::LandToTopOfObstacle},
        {"jump falling short", {.y = 1.5f, .jumping = true, .jumpEndZ = 10.0f, .state = MOVEMENTSTATE::Jumping},
         F::QuicklandCantReachObstacle},
        {"fall arriving below", {.y = 2.0f, .dropping = true, .state = MOVEMENTSTATE::Dropping}, F::QuicklandCantReachObstacle},
        {"fall arriving above", {.y = 4.0f, .dropping = true, .state = MOVEMENTSTATE::Dropping}, F::LandToTopOfObstacle},
        {"sunken floor piece", {}, F::Hole},
        {"unhandled hole size", {}, F::Empty},
    };
    const size_t count = sizeof(cases) / sizeof(cases[0]);
    for (size_t i = 0; i < count; ++i) {
        const float z = 100.0f * static_cast<float>(i + 1);
        const std::string name = cases[i].name;
        if (name == "hole") HoleTrigger(0.0f, z + 5.0f, z + 7.0f);
        if (name == "passed object") Obstacle("Passed", 0.0f, z - 1.2f, z - 0.4f, 0.0f, 1.0f);
        if (name == "trigger obstacle") Obstacle("TriggerObstacle", 0.0f, z + 6.0f, z + 7.0f, 0.0f, 1.0f, Enums::LaneObjectType::Obstacle_Trigger);
        if (name.starts_with("trampoline")) Obstacle("Trampoline", 0.0f, z + 6.0f, z + 8.0f, 0.0f, 0.1f, Enums::LaneObjectType::Obstacle_T);
        if (name == "ramp") {
            LaneObject* ramp = Obstacle("Ramp", 0.0f, z + 8.0f, z + 12.0f, 0.0f, 2.0f, Enums::LaneObjectType::None, "Ramp");
            ramp->RampCollider = ramp->transform();
        }
        if (name == "jumpable 4+ ahead") Obstacle("Low", 0.0f, z + 6.0f, z + 7.0f, 0.0f, 1.0f);
        if (name == "jumpable too close") Obstacle("Low", 0.0f, z + 3.0f, z + 4.0f, 0.0f, 1.0f);
        if (name == "half-layer gap") Obstacle("Barrier", 0.0f, z + 6.0f, z + 7.0f, 1.2f, 4.0f)->HoleSize = Enums::HOLESIZE::HalfLayer;
        if (name == "on top") Obstacle("Top", 0.0f, z - 2.0f, z + 10.0f, 0.0f, 1.0f);
        if (name == "quick landing onto a top") Obstacle("Top", 0.0f, z - 1.0f, z + 8.0f, 0.0f, 1.5f);
        if (name == "jump clearing" || name == "jump landing on") Obstacle("Low", 0.0f, z + 3.0f, z + 5.0f, 0.0f, 1.0f);
        if (name == "jump falling short") Obstacle("Tall", 0.0f, z + 3.0f, z + 5.0f, 0.0f, 3.0f);
        if (name == "fall arriving below") Obstacle("Top", 0.0f, z + 6.0f, z + 8.0f, 0.0f, 1.5f);
        if (name == "fall arriving above") Obstacle("Top", 0.0f, z + 6.0f, z + 8.0f, 0.0f, 0.8f);
        if (name == "sunken floor piece") {
            LaneObject* floor = Obstacle("Floor", 0.0f, z + 6.0f, z + 8.0f, -1.0f, 0.2f, Enums::LaneObjectType::Obstacle_F);
            floor->propertyFlags = SinkingFlags();
            engine::GameObject* graphics = Child(floor->gameObject(), "Graphics");
            graphics->transform()->localPosition(Vector3(0.0f, -1.0f, 0.0f));
            floor->LaneObjectGraphics = graphics->transform();
            ASSERT_TRUE(floor->IsSunken());
        }
        if (name == "unhandled hole size") Obstacle("Odd", 0.0f, z + 6.0f, z + 7.0f, 0.0f, 4.0f)->HoleSize = static_cast<Enums::HOLESIZE>(7);

        SCOPED_TRACE(name);
        Place(pilot, z, cases[i].pose);
        log.clear();
        pilot->GetSafeLane(0, 12.0f, AutopilotSkillLevel::Max);
        EXPECT_EQ(FlagsText(pilot->laneStates.straight.flags), FlagsText(cases[i].expected));
        // The neighbours saw nothing of an object on the middle lane.
        EXPECT_EQ(pilot->laneStates.left.flags, F::Empty);
        EXPECT_EQ(pilot->laneStates.right.flags, F::Empty);
        EXPECT_EQ(log.contains(engine::LogType::Error, "Unhandled HOLESIZE 7"), name == "unhandled hole size");
    }
}

TEST_F(AutopilotTest, TheFrontOfAHitIsItsNearFace) {
    AutopilotController* pilot = Pilot();
    Obstacle("Low", 0.0f, 6.0f, 7.0f, 0.0f, 1.0f);
    HoleTrigger(-2.5f, 4.0f, 6.0f);
    const LaneState s = pilot->GetSafeLane(0, 12.0f, AutopilotSkillLevel::Max);
    EXPECT_FLOAT_EQ(pilot->laneStates.straight.obstacleFrontZ, 6.0f);
    EXPECT_FLOAT_EQ(pilot->laneStates.straight.obstacleTopY, 1.0f);
    EXPECT_EQ(NameOf(pilot->laneStates.straight.collider.get()), "Low");
    EXPECT_EQ(pilot->laneStates.left.flags, F::Hole);
    EXPECT_FLOAT_EQ(pilot->laneStates.left.obstacleFrontZ, 4.0f);
    // Jump (10) beside a hole ahead (-10) and a free lane (20): no side reaches 30, so straight, jumping.
    EXPECT_EQ(s.lane, 0);
    EXPECT_EQ(s.flags, F::Jump);
}

// On a 5-lane road a hit two lanes away is left alone: a sunken floor piece there once turned the shared
// "nothing safe" answer into a plain hole on lane 127 without IsBad, so a Max bot never fled.
TEST_F(AutopilotTest, HitsTwoLanesAwayAreNotClassified) {
    level_->CurrentLaneCount(5);
    AutopilotController* pilot = Pilot();
    for (const float x : {-2.5f, 0.0f, 2.5f}) Obstacle("Wall", x, 6.0f, 7.0f, 0.0f, 4.0f);
    LaneObject* floor = Obstacle("Floor", 5.0f, 6.0f, 8.0f, -1.0f, 0.2f, Enums::LaneObjectType::Obstacle_F);
    floor->propertyFlags = SinkingFlags();
    engine::GameObject* graphics = Child(floor->gameObject(), "Graphics");
    graphics->transform()->localPosition(Vector3(0.0f, -1.0f, 0.0f));
    floor->LaneObjectGraphics = graphics->transform();
    HoleTrigger(-5.0f, 5.0f, 7.0f);

    const LaneState s = pilot->GetSafeLane(0, 12.0f, AutopilotSkillLevel::Max);
    EXPECT_EQ(s.lane, LaneState::NoLane);
    EXPECT_EQ(FlagsText(s.flags), FlagsText(F::OutOfBounds | F::IsBad));
    EXPECT_EQ(FlagsText(pilot->laneStates.invalid.flags), FlagsText(F::OutOfBounds | F::IsBad));
}

// ---- points and choice ----

TEST_F(AutopilotTest, PointsPerLaneState) {
    struct Case {
        LaneStateFlags flags;
        float front;
        int32_t points;
    };
    const Case cases[] = {
        {kNone, 0.0f, -100},
        {F::Empty, 0.0f, 20},
        {F::IsBad, 0.0f, -100},
        {F::Jump, 0.0f, 10},
        {F::Slide | F::Empty, 0.0f, 30},
        {F::QuicklandCantReachObstacle, 0.0f, -1},
        {F::OnHighGround | F::Empty, 0.0f, 50},
        {F::QuicklandToTopOfObstacle, 0.0f, 40},
        {F::OutOfBounds | F::OnHighGround, 0.0f, -10000},
        {F::OutOfBounds | F::Empty, 0.0f, -9980},
        {F::Hole, 10.0f, -10},
        {F::Hole, 4.0f, -50},
        {F::Hole | F::Jump, 5.0f, 0},
    };
    const Vector3 position(0.0f, 0.0f, 5.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(FlagsText(c.flags) + " front " + std::to_string(c.front));
        LaneState state(c.flags, 0);
        state.obstacleFrontZ = c.front;
        EXPECT_EQ(AutopilotController::CalculatePointsForLane(state, position), c.points);
    }
}

TEST_F(AutopilotTest, TheLaneIsChosenByPoints) {
    AutopilotController* pilot = Pilot();
    struct Case {
        const char* name;
        LaneStateFlags left, straight, right;
        float holeFront;
        MOVEMENTSTATE state;
        // Each lane an answer may go to (127: nothing safe), and the flags it then carries.
        std::vector<int32_t> lanes;
        std::vector<LaneStateFlags> flags;
    };
    const Case cases[] = {
        {"all at most -100", kNone, kNone, F::OutOfBounds, 0.0f, MOVEMENTSTATE::Running, {127}, {F::OutOfBounds | F::IsBad}},
        {"sides below 30", F::Empty, F::Empty, F::Jump, 0.0f, MOVEMENTSTATE::Running, {0}, {F::Empty}},
        {"a negative one: the best", F::OutOfBounds, kNone, F::Empty, 0.0f, MOVEMENTSTATE::Running, {1}, {F::Empty}},
        {"a negative one: equal sides", F::Hole, kNone, F::Hole, 50.0f, MOVEMENTSTATE::Running, {-1, 1}, {F::Hole}},
        {"jump and slide on the ground", F::OutOfBounds, F::Jump | F::Slide, F::OutOfBounds, 0.0f, MOVEMENTSTATE::Running, {0},
         {F::Jump, F::Slide}},
        {"jump and slide in a jump", F::OutOfBounds, F::Jump | F::Slide, F::OutOfBounds, 0.0f, MOVEMENTSTATE::Jumping, {0},
         {F::Slide}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LaneStateFlags> seen;
        std::vector<int32_t> seenLanes;
        for (int i = 0; i < 200; ++i) {
            pilot->laneStates.Reset(0);
            pilot->laneStates.left.flags = c.left;
            pilot->laneStates.straight.flags = c.straight;
            pilot->laneStates.right.flags = c.right;
            for (LaneState* s : {&pilot->laneStates.left, &pilot->laneStates.right}) s->obstacleFrontZ = c.holeFront;
            const LaneState chosen = pilot->ChooseLane(Vector3(), c.state);
            ASSERT_NE(std::find(c.lanes.begin(), c.lanes.end(), chosen.lane), c.lanes.end()) << int(chosen.lane);
            ASSERT_NE(std::find(c.flags.begin(), c.flags.end(), chosen.flags), c.flags.end()) << FlagsText(chosen.flags);
            if (std::find(seen.begin(), seen.end(), chosen.flags) == seen.end()) seen.push_back(chosen.flags);
            if (std::find(seenLanes.begin(), seenLanes.end(), chosen.lane) == seenLanes.end()) seenLanes.push_back(chosen.lane);
        }
        // Where a coin decides, both answers come up.
        EXPECT_EQ(seen.size(), c.flags.size());
        EXPECT_EQ(seenLanes.size(), c.lanes.size());
    }
}

TEST_F(AutopilotTest, WithEveryLaneFineItKeepsStraightNineTimesInTen) {
    AutopilotController* pilot = Pilot();
    int straight = 0, left = 0;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) {
        pilot->laneStates.Reset(0);
        pilot->laneStates.left.flags = F::Empty | F::OnHighGround;
        const LaneState chosen = pilot->ChooseLane(Vector3(), MOVEMENTSTATE::Running);
        (chosen.lane == 0 ? straight : left) += 1;
        ASSERT_TRUE(chosen.lane == 0 || chosen.lane == -1);
    }
    EXPECT_NEAR(static_cast<double>(straight) / kDraws, 0.9, 0.03);
    EXPECT_EQ(straight + left, kDraws);
}

TEST_F(AutopilotTest, TrampolinesComeBeforeRampsAndPoints) {
    AutopilotController* pilot = Pilot();
    pilot->alwaysPreferTrampoline = true;
    pilot->alwaysPreferRamp = true;
    auto choose = [&](LaneStateFlags left, LaneStateFlags straight, LaneStateFlags right) {
        pilot->laneStates.Reset(0);
        pilot->laneStates.left.flags = left;
        pilot->laneStates.straight.flags = straight;
        pilot->laneStates.right.flags = right;
        for (LaneState* s : {&pilot->laneStates.left, &pilot->laneStates.straight, &pilot->laneStates.right}) s->obstacleFrontZ = 20.0f;
        return pilot->ChooseLane(Vector3(), MOVEMENTSTATE::Running);
    };
    EXPECT_EQ(choose(F::Ramp, F::Empty | F::OnHighGround, F::Trampoline).lane, 1);
    EXPECT_EQ(choose(F::Ramp, F::Empty, F::Empty).lane, -1);
    EXPECT_EQ(choose(F::Trampoline, F::Trampoline, F::Trampoline).lane, 0);
    // A trampoline that is not taken goes straight to the points: the ramp beside it is not tried.
    pilot->alwaysPreferTrampoline = false;
    pilot->skipTrampolineZ = 100.0f;
    const LaneState chosen = choose(F::Trampoline, F::Empty, F::Ramp);
    EXPECT_EQ(chosen.lane, 0);
    EXPECT_EQ(chosen.flags, F::Empty);
}

TEST_F(AutopilotTest, ARefusedOrTakenTrampolineIsRemembered) {
    AutopilotController* pilot = Pilot();
    // Draw until a refusal at z 50: refused below 55, taken from 55 to below 57.
    pilot->skipTrampolineZ = 0.0f;
    int guard = 0;
    while (pilot->PreferTrampoline(50.0f) && ++guard < 100) pilot->skipTrampolineZ = 0.0f;
    ASSERT_LT(guard, 100);
    EXPECT_FLOAT_EQ(pilot->skipTrampolineZ, 55.0f);
    for (const float z : {50.0f, 54.9f}) EXPECT_FALSE(pilot->PreferTrampoline(z)) << z;
    for (const float z : {55.0f, 56.9f}) EXPECT_TRUE(pilot->PreferTrampoline(z)) << z;
    EXPECT_FLOAT_EQ(pilot->skipTrampolineZ, 55.0f);

    // Draw until it is taken at z 50: the same object stays taken from 49 to below 51.
    guard = 0;
    pilot->skipRampZ = 0.0f;
    while (!pilot->PreferRamp(50.0f) && ++guard < 100) pilot->skipRampZ = 0.0f;
    ASSERT_LT(guard, 100);
    EXPECT_FLOAT_EQ(pilot->skipRampZ, 49.0f);
    EXPECT_FALSE(pilot->PreferRamp(48.9f));
    for (const float z : {49.0f, 50.0f, 50.9f}) EXPECT_TRUE(pilot->PreferRamp(z)) << z;
    EXPECT_FLOAT_EQ(pilot->skipRampZ, 49.0f);
}

// ---- carrying out ----

TEST_F(AutopilotTest, AFreeStraightLaneIsDroppedWhenCarriedOut) {
    AutopilotController* pilot = Pilot();
    pilot->interval = 1;
    Frames(2);
    EXPECT_EQ(pilot->safeLane.flags, kNone);
    EXPECT_TRUE(c_.runner->With("Jump").empty());
    EXPECT_TRUE(c_.runner->With("Slide").empty());
    EXPECT_FALSE(c_.runner->LaneChangeRequestPending);
}

TEST_F(AutopilotTest, JumpsWaitForTheirTimingAndBlockThePilot) {
    AutopilotController* pilot = Pilot(Vector3(), AutopilotSkillLevel::Max, Enums::CharacterType::Bot);
    struct Case {
        LaneStateFlags flag;
        float tooEarlyZ, inTimeZ, pausedUntil;
    };
    // Front 10; JumpDistance 5: a jump at 0.4 x 5 = 2 before it, a hole also 2 before it.
    const Case cases[] = {{F::Jump, 7.9f, 8.0f, 10.2f}, {F::Hole, 7.9f, 8.0f, 15.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(FlagsText(c.flag));
        c_.runner->events.clear();
        pilot->autopilotBlockers = AutopilotBlockers::None;
        pilot->safeLane = LaneState(c.flag, 0);
        pilot->safeLane.obstacleFrontZ = 10.0f;
        c_.object->transform()->position(Vector3(0.0f, 0.0f, c.tooEarlyZ));
        pilot->PerformBasicRunnerAction();
        EXPECT_TRUE(c_.runner->With("Jump").empty());
        EXPECT_EQ(pilot->safeLane.flags, c.flag);
        c_.object->transform()->position(Vector3(0.0f, 0.0f, c.inTimeZ));
        pilot->PerformBasicRunnerAction();
        EXPECT_EQ(c_.runner->With("Jump"), std::vector<std::string>{"Jump 1000.00"});
        EXPECT_EQ(pilot->safeLane.flags, kNone);
        EXPECT_FLOAT_EQ(pilot->pausedUntilWorldZ, c.pausedUntil);
        EXPECT_EQ(pilot->autopilotBlockers, AutopilotBlockers::WaitForWorldZ | AutopilotBlockers::WaitForJumpStart);
        EXPECT_TRUE(pilot->checkSafeLaneAgainImmediate);
    }
    // Held until the runner passes the z: no new decision meanwhile, then the jump's end is taken.
    pilot->interval = 1;
    c_.runner->JumpInProgress = true;
    c_.runner->jumpStartPos = Vector3(0.0f, 0.0f, 8.0f);
    c_.runner->jumpDistance = 9.0f;
    c_.object->transform()->position(Vector3(0.0f, 0.0f, 14.9f));
    Frames(3);
    EXPECT_EQ(pilot->safeLane.flags, kNone);
    EXPECT_NE(pilot->autopilotBlockers, AutopilotBlockers::None);
    c_.object->transform()->position(Vector3(0.0f, 0.0f, 15.0f));
    Frames(1);
    EXPECT_EQ(pilot->autopilotBlockers, AutopilotBlockers::None);
    EXPECT_FLOAT_EQ(pilot->jumpEndPos.z, 17.0f);
}

TEST_F(AutopilotTest, SlidesWaitForTheirTimingOnTheGroundAndInTheAir) {
    AutopilotController* pilot = Pilot(Vector3(), AutopilotSkillLevel::Max, Enums::CharacterType::Bot);
    struct Case {
        const char* name;
        float y;
        float front;
        bool slides;
    };
    // On the ground: 0.75 x SlideDistance 5 = 3.75 ahead. In the air 2 above the obstacle's base: 0.75 x
    // QuickLandingRollDistance 5 plus the fall at QuickLandingSpeed 30 at speed 20 (2 / 30 x 20 = 1.33).
    const Case cases[] = {
        {"ground, in time", 0.0f, 3.7f, true},
        {"ground, too early", 0.0f, 3.8f, false},
        {"air, in time", 2.0f, 5.0f, true},
        {"air, too early", 2.0f, 5.2f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c_.runner->events.clear();
        pilot->autopilotBlockers = AutopilotBlockers::None;
        pilot->safeLane = LaneState(F::Slide, 0);
        pilot->safeLane.obstacleFrontZ = c.front;
        pilot->safeLane.obstacleY = 0.0f;
        c_.object->transform()->position(Vector3(0.0f, c.y, 0.0f));
        ASSERT_EQ(c_.runner->IsInAir(), c.y > 0.0f);
        pilot->PerformBasicRunnerAction();
        EXPECT_EQ(c_.runner->With("Slide").size(), c.slides ? 1u : 0u);
        EXPECT_EQ(pilot->safeLane.flags, c.slides ? kNone : F::Slide);
    }
    // A quick landing does not wait.
    c_.runner->events.clear();
    pilot->safeLane = LaneState(F::QuicklandCantReachObstacle, 0);
    pilot->safeLane.obstacleFrontZ = 50.0f;
    pilot->PerformBasicRunnerAction();
    EXPECT_EQ(c_.runner->With("Slide").size(), 1u);
}

TEST_F(AutopilotTest, AnotherLaneIsChangedTo) {
    AutopilotController* pilot = Pilot();
    pilot->safeLane = LaneState(F::Empty | F::Jump, 1);
    pilot->PerformBasicRunnerAction();
    EXPECT_TRUE(c_.runner->LaneChangeRequestPending);
    EXPECT_EQ(c_.runner->RequestedLane, 1);
    EXPECT_EQ(pilot->safeLane.flags, F::Jump);
    // A lane off the road is forgotten.
    pilot->safeLane = LaneState(F::Empty, 2);
    pilot->PerformBasicRunnerAction();
    EXPECT_EQ(pilot->safeLane.flags, kNone);
}

// A Max bot where nothing is safe flees to a side lane once five frames have gone by without an action;
// after fleeing it waits 6 to 15 frames before it may flee again, and it does not flee back.
TEST_F(AutopilotTest, AMaxBotFleesALaneWhereNothingIsSafe) {
    for (const int held : {3, 4}) {
        SCOPED_TRACE("held " + std::to_string(held));
        AutopilotController* pilot = Pilot(Vector3(2.5f, 0.0f, 100.0f * held), AutopilotSkillLevel::Max, Enums::CharacterType::Bot);
        c_.runner->CurrentLane = 1;
        pilot->interval = 1;
        for (const float x : {-2.5f, 0.0f, 2.5f}) Obstacle("Wall", x, 100.0f * held + 6.0f, 100.0f * held + 7.0f, 0.0f, 4.0f);
        // Held behind a blocker for `held` frames, then released in front of the walls.
        pilot->SetPausedUntilWorldZ(100.0f * held + 1.0f);
        Frames(held);
        EXPECT_FALSE(c_.runner->LaneChangeRequestPending);
        c_.object->transform()->position(Vector3(2.5f, 0.0f, 100.0f * held + 1.0f));
        Frames(1);
        // The release frame is the held + 1st without an action: from the fifth on it flees.
        EXPECT_EQ(c_.runner->LaneChangeRequestPending, held + 1 >= 5);
        if (!c_.runner->LaneChangeRequestPending) {
            EXPECT_TRUE(pilot->safeLane.CheckFlag(F::IsBad));
            c_.object->SetActive(false);
            continue;
        }
        EXPECT_EQ(c_.runner->RequestedLane, 0);
        // The next flight needs five frames again: 6 to 15 from now.
        EXPECT_GE(pilot->framesSinceAction, -10);
        EXPECT_LE(pilot->framesSinceAction, -1);
        EXPECT_EQ(pilot->badLanes, (std::vector<int32_t>{1, 0}));

        // The lane change runs for 20 frames; then the bot on lane 0 flees on, never back to lane 1.
        c_.runner->LaneChangeRequestPending = false;
        c_.runner->LaneChangeInProgress = true;
        c_.runner->CurrentLane = 0;
        c_.object->transform()->position(Vector3(0.0f, 0.0f, 100.0f * held + 1.0f));
        Frames(20);
        c_.runner->LaneChangeInProgress = false;
        Frames(1);
        EXPECT_TRUE(c_.runner->LaneChangeRequestPending);
        EXPECT_EQ(c_.runner->RequestedLane, -1);
        EXPECT_EQ(pilot->badLanes, (std::vector<int32_t>{1, 0, -1}));
        c_.object->SetActive(false);
    }
}

TEST_F(AutopilotTest, TheDriverDeathSwitchesThePilotOff) {
    AutopilotController* pilot = Pilot(Vector3(), AutopilotSkillLevel::Max, Enums::CharacterType::Bot);
    pilot->Death(12.0f);
    EXPECT_FALSE(pilot->enabled());
}

}  // namespace
}  // namespace runner_test

namespace runner_test {
namespace {

// Twelve bots made from the character template, each with an autopilot, on a road with low obstacles to
// jump, barriers to slide under and walls to dodge: after a warm-up, 600 frames allocate nothing.
class AutopilotBotsTest : public PackedCharacterTest {};

TEST_F(AutopilotBotsTest, SixHundredFramesWithTwelveAutopilotsAllocateNothing) {
    engine::Random::InitState(5);
    std::vector<AutopilotController*> pilots;
    for (int i = 0; i < 12; ++i) {
        MainCharacterController* bot = Live(Enums::CharacterType::Bot);
        bot->transform()->position(engine::Vector3(2.5f * static_cast<float>(i % 3 - 1), 0.0f, 4.0f * static_cast<float>(i / 3)));
        AutopilotController* pilot = bot->gameObject()->AddComponent<AutopilotController>();
        pilot->skillLevel = static_cast<AutopilotSkillLevel>(i % 5);
        pilot->StartAutopilot();
        pilots.push_back(pilot);
    }
    for (float z = 40.0f; z < 1500.0f; z += 24.0f) {
        const float lane = 2.5f * static_cast<float>(static_cast<int>(z / 24.0f) % 3 - 1);
        Box("Low", "Obstacle", engine::Vector3(lane, 0.4f, z), engine::Vector3(2.0f, 0.8f, 1.0f));
        engine::BoxCollider* barrier = Box("Barrier", "Obstacle", engine::Vector3(-lane, 2.6f, z + 10.0f), engine::Vector3(2.0f, 2.8f, 1.0f));
        barrier->GetComponent<LaneObject>()->HoleSize = Enums::HOLESIZE::HalfLayer;
        Box("Wall", "Obstacle", engine::Vector3(lane == 0.0f ? 2.5f : 0.0f, 2.0f, z + 16.0f), engine::Vector3(2.0f, 4.0f, 1.0f));
    }
    Frames(60);
    log.clear();
    bool jumped = false, slid = false, changedLane = false;
    tibbo::test::AllocationCounter counter;
    for (int frame = 0; frame < 600; ++frame) {
        Frames(1);
        for (const AutopilotController* pilot : pilots) {
            const BasicRunnerController* runner = pilot->basicRunner.get();
            jumped |= runner->JumpInProgress;
            slid |= runner->SlideInProgress;
            changedLane |= runner->LaneChangeInProgress;
        }
    }
    EXPECT_EQ(counter.count(), 0u);
    // The pilots drove: they jumped, slid and changed lanes meanwhile.
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(slid);
    EXPECT_TRUE(changedLane);
}

}  // namespace
}  // namespace runner_test
