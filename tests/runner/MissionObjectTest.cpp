// A mission's moving target on a hand-placed road (fixed 60 Hz clock, seeded generator): its lead over
// the player and when it counts as reached, floating over boxes and its decay, following the ground, its
// own jump, slide and lane-change routines, the collision sweep its autopilot makes, its random-only
// steering, and its run distance in a run mission.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/Missions.h"
#include "engine/random/Random.h"
#include "runner/AutopilotController.h"
#include "runner/MissionObject.h"
#include "runner/RunnerTestFixture.h"

namespace runner_test {
namespace {

using engine::Vector3;

// A floor piece that mimics the lane and can sink.
Enums::ObstaclePropertFlags SinkingFlags() {
    return static_cast<Enums::ObstaclePropertFlags>(static_cast<uint32_t>(Enums::ObstaclePropertFlags::MimicLanePart) |
                                                    static_cast<uint32_t>(Enums::ObstaclePropertFlags::CanSink));
}
using Enums::MOVEMENTSTATE;

class MissionObjectTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        engine::Random::InitState(99);
        MakeLevel();
        player_ = MakeCharacter(Enums::CharacterType::Player);
        level_->MainCharacterController = player_.hub;
    }

    // The template the tests build: a goal, stand and slide colliders, an animator and an autopilot.
    MissionObject* Make(Enums::MissionGoal goal, Enums::MissionType type = Enums::MissionType::None, float height = 0.0f,
                        float distToTravelMax = 100.0f) {
        engine::GameObject* object = engine::GameObject::Create(engine::EnumToString(goal));
        object->SetActive(false);
        MissionObject* mission = object->AddComponent<MissionObject>();
        mission->missionGoal = goal;
        mission->missionType = type;
        mission->heightModifier = height;
        mission->distToTravelMax = distToTravelMax;
        auto* stand = Child(object, "Stand")->AddComponent<engine::SphereCollider>();
        stand->radius(0.5f);
        stand->center(Vector3(0.0f, 0.5f, 0.0f));
        auto* slide = Child(object, "Slide")->AddComponent<engine::CapsuleCollider>();
        slide->radius(0.3f);
        slide->height(1.6f);
        slide->direction(2);
        slide->enabled(false);
        mission->StandCollider = stand;
        mission->SlideCollider = slide;
        auto* animator = Child(object, "Model")->AddComponent<engine::Animator>();
        animator->runtimeAnimatorController(controller_.get());
        object->AddComponent<AutopilotController>()->skillLevel = AutopilotSkillLevel::Max;
        object->SetActive(true);
        return mission;
    }

    // The run's mission: a target of `target` at index 0, of this type.
    void StartMission(Enums::MissionType type, int32_t target) {
        Mission mission;
        mission.targetMax = {target};
        missions_->Missions = {mission};
        stats().CurrentMissionIndex(0);
        stats().MissionType(type);
    }

    void MovePlayer(float z) { player_.object->transform()->position(Vector3(0.0f, 0.0f, z)); }
    static float Z(const MissionObject* m) { return m->transform()->position().z; }
    static float Y(const MissionObject* m) { return m->transform()->position().y; }

    Character player_;
};

TEST_F(MissionObjectTest, TheLeadAndWhenItCountsAsReached) {
    struct Case {
        const char* name;
        Enums::MissionType type;
        float templateDistance;
        float playerZ;
        float expectedZ;
        bool reached;
    };
    // Balloon: lead 50, fixed extra 2. In a collect mission with target 500 the distance to travel is 520.
    const Case cases[] = {
        {"outside missions, far template", Enums::MissionType::None, 30.0f, 100.0f, 152.0f, false},
        {"outside missions, near template", Enums::MissionType::None, 10.0f, 100.0f, 152.0f, true},
        {"mission, half way", Enums::MissionType::Collect, 0.0f, 260.0f, 260.0f + 25.0f + 2.0f, false},
        {"mission, 21 left", Enums::MissionType::Collect, 0.0f, 499.0f, 499.0f + 50.0f * 21.0f / 520.0f + 2.0f, false},
        {"mission, 19 left", Enums::MissionType::Collect, 0.0f, 501.0f, 501.0f + 50.0f * 19.0f / 520.0f + 2.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.type != Enums::MissionType::None) StartMission(c.type, 500);
        MovePlayer(c.playerZ);
        MissionObject* m = Make(Enums::MissionGoal::Run_Catch_Balloon, c.type, 1.0f, c.templateDistance);
        Frames(2);
        // A mission's autopilot waits for the level to switch it on.
        EXPECT_EQ(m->autopilot->enabled(), c.type == Enums::MissionType::None);
        EXPECT_NEAR(Z(m), c.expectedZ, 1e-3f);
        EXPECT_EQ(m->isReached, c.reached);
        m->gameObject()->SetActive(false);
    }
}

TEST_F(MissionObjectTest, AFloatingObjectRisesOverABoxAndSinksBackSlowly) {
    MissionObject* m = Make(Enums::MissionGoal::Run_Catch_Balloon, Enums::MissionType::None, 1.0f);
    ASSERT_TRUE(m != nullptr);
    // The probe looks 5 ahead of the balloon (z 52 + 5 once it is placed): a box with its top at 2, clear of
    // the balloon itself.
    engine::BoxCollider* box = Box("Box", "Obstacle", Vector3(0.0f, 1.0f, 57.0f), Vector3(2.0f, 2.0f, 6.0f));
    Frames(2);
    EXPECT_FLOAT_EQ(m->heightModifierFromRaycast, 2.5f);
    EXPECT_FLOAT_EQ(m->targetPos.y, 1.0f + 2.5f);
    const float y = Y(m);
    Frames(1);
    EXPECT_GT(Y(m), y) << "heads up towards the target height";
    // Past the box the extra height decays by 0.99 a frame ...
    box->gameObject()->SetActive(false);
    Frames(10);
    EXPECT_NEAR(m->heightModifierFromRaycast, 2.5f * std::pow(0.99f, 10.0f), 1e-4f);
    // ... until it is below 0.001, where it stays.
    m->heightModifierFromRaycast = 0.00099f;
    Frames(3);
    EXPECT_FLOAT_EQ(m->heightModifierFromRaycast, 0.00099f);
}

TEST_F(MissionObjectTest, AGroundFollowerFallsAtDropSpeedAndSnapsUp) {
    MissionObject* m = Make(Enums::MissionGoal::Run_Catch_Ferret);
    Frames(1);
    ASSERT_FALSE(m->floatOverObjects);
    ASSERT_FLOAT_EQ(m->fixedDistanceMod, 10.0f);
    // Above empty road: down at DropSpeed 10 a second.
    m->transform()->position(Vector3(0.0f, 3.0f, Z(m)));
    Frames(1);
    EXPECT_NEAR(Y(m), 3.0f - 10.0f / 60.0f, 1e-3f);
    // Ground higher than the object (probe 4 ahead of it): straight up onto it.
    Box("Step", "Obstacle", Vector3(0.0f, 0.5f, 60.0f + 4.0f), Vector3(2.0f, 1.0f, 6.0f));
    m->transform()->position(Vector3(0.0f, 0.0f, Z(m)));
    Frames(1);
    EXPECT_FLOAT_EQ(Y(m), 1.0f);
}

TEST_F(MissionObjectTest, ARoutineRunsOnceAtATime) {
    MissionObject* m = Make(Enums::MissionGoal::Run_Catch_Ferret);
    Frames(1);
    auto framesOfJump = [&](bool twice) {
        m->Jump(1000.0f);
        int frames = 0;
        while (m->JumpInProgress && frames < 600) {
            Frames(1);
            ++frames;
            if (twice && frames == 5) m->Jump(1000.0f);
            // A slide is refused during a jump.
            if (frames == 6) m->Slide(1000.0f);
            EXPECT_FALSE(m->SlideInProgress);
        }
        return frames;
    };
    const int once = framesOfJump(false);
    EXPECT_GT(once, 10);
    EXPECT_EQ(framesOfJump(true), once);
    EXPECT_NEAR(Y(m), 0.0f, 1e-3f) << "back on the ground";

    // The slide switches to the slide collider and back.
    m->Slide(1000.0f);
    Frames(2);
    EXPECT_EQ(m->ActiveCollider.get(), m->SlideCollider.get());
    EXPECT_FALSE(m->StandCollider->enabled());
    for (int i = 0; i < 600 && m->SlideInProgress; ++i) Frames(1);
    EXPECT_EQ(m->ActiveCollider.get(), m->StandCollider.get());

    // A lane change to its own lane does nothing; to the next lane it takes 2 x LaneChangeDuration.
    m->ChangeLane(Enums::LANE::Middle);
    EXPECT_FALSE(m->LaneChangeInProgress);
    m->ChangeLane(Enums::LANE::Right);
    int frames = 0;
    while (m->LaneChangeInProgress && frames < 600) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(m->currentLane, Enums::LANE::Right);
    EXPECT_FLOAT_EQ(m->transform()->position().x, 2.5f);
    EXPECT_NEAR(frames, 2.0f * tuning_->BasicRunnerSettings.LaneChangeDuration * 60.0f, 3.0f);
}

TEST_F(MissionObjectTest, ACapsuleAxisOutsideTheThreeIsLogged) {
    MissionObject* m = Make(Enums::MissionGoal::Run_Catch_Ferret);
    Frames(1);
    m->SlideCollider->direction(0);
    m->SetActiveCollider(m->SlideCollider.get());
    EXPECT_EQ(m->CapsuleDirection, Vector3(1.0f, 0.0f, 0.0f));
    log.clear();
    m->SlideCollider->direction(3);
    m->SetActiveCollider(m->SlideCollider.get());
    EXPECT_TRUE(log.contains(engine::LogType::Error, "Capsule collider had a direction outside of range [0:2] -> 3"));
    // A missing collider changes nothing.
    m->SetActiveCollider(nullptr);
    EXPECT_EQ(m->ActiveCollider.get(), m->SlideCollider.get());
}

TEST_F(MissionObjectTest, ItsAutopilotsSweepKillsItOnObstaclesAndSunkenTriggers) {
    struct Case {
        const char* name;
        const char* layer;
        bool sunken;
        bool dies;
    };
    const Case cases[] = {
        {"obstacle", "Obstacle", false, true},
        {"sunken trigger", "Trigger", true, true},
        {"plain trigger", "Trigger", false, false},
        {"coin", "Collectable", false, false},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        z += 200.0f;
        MovePlayer(z);
        MissionObject* m = Make(Enums::MissionGoal::Run_Catch_Ferret);
        // Placed at the player's z + 60 on its first frame: the object waits there.
        engine::BoxCollider* box = Box(c.name, c.layer, Vector3(0.0f, 0.5f, z + 60.0f), Vector3(2.0f, 1.0f, 1.0f));
        if (std::string(c.layer) == "Trigger") {
            auto* laneObject = box->gameObject()->AddComponent<LaneObject>();
            laneObject->MyCollider = box;
            laneObject->CustomShape = true;
            laneObject->MySiblingIndex = 0;
            if (c.sunken) {
                laneObject->propertyFlags = SinkingFlags();
                engine::GameObject* graphics = Child(box->gameObject(), "Graphics");
                graphics->transform()->localPosition(Vector3(0.0f, -2.0f, 0.0f));
                laneObject->LaneObjectGraphics = graphics->transform();
            }
        }
        Frames(3);
        EXPECT_EQ(m->movementState == MOVEMENTSTATE::Dead, c.dies);
        EXPECT_GT(m->autopilot->HitCount, 0);
        if (c.dies) {
            // Dead, it is no longer placed.
            MovePlayer(z + 20.0f);
            Frames(1);
            EXPECT_FLOAT_EQ(Z(m), z + 60.0f);
        }
        m->gameObject()->SetActive(false);
        box->gameObject()->SetActive(false);
    }
}

// A mission object reads no hits: only its random actions move it off an unsafe lane.
TEST_F(MissionObjectTest, OnlyRandomActionsSteerIt) {
    for (const AutopilotSkillLevel skill : {AutopilotSkillLevel::Max, AutopilotSkillLevel::OnlyRandom}) {
        SCOPED_TRACE(std::string(engine::EnumName(skill)));
        MissionObject* m = Make(Enums::MissionGoal::Run_Catch_Ferret);
        m->GetComponent<AutopilotController>()->skillLevel = skill;
        // A wall that keeps 10 ahead of it on its lane.
        engine::BoxCollider* wall = Box("Wall", "Obstacle", Vector3(0.0f, 1.0f, 70.0f), Vector3(2.0f, 2.0f, 1.0f));
        int acted = 0;
        for (int i = 0; i < 240; ++i) {
            Frames(1);
            if (m->movementState == MOVEMENTSTATE::Dead) break;
            acted += (m->JumpInProgress || m->SlideInProgress || m->LaneChangeInProgress) ? 1 : 0;
        }
        EXPECT_EQ(acted > 0, skill == AutopilotSkillLevel::OnlyRandom);
        m->gameObject()->SetActive(false);
        wall->gameObject()->SetActive(false);
    }
}

// In a run mission the distance left is the object's own run: it grows with the object's forward advance,
// so the lead shrinks as it runs (it stayed at the full lead while only the forward movement was summed).
TEST_F(MissionObjectTest, InARunMissionTheLeadShrinksWithTheObjectsOwnRun) {
    StartMission(Enums::MissionType::Run, 500);
    MissionObject* m = Make(Enums::MissionGoal::Run_Catch_Balloon, Enums::MissionType::Run, 1.0f);
    float playerZ = 0.0f;
    for (int i = 0; i < 200; ++i) {
        playerZ += 1.0f;
        MovePlayer(playerZ);
        Frames(1);
    }
    ASSERT_FLOAT_EQ(m->distToTravelMax, 520.0f);
    const float lead = Z(m) - playerZ - m->fixedDistanceMod;
    EXPECT_LT(lead, 35.0f);
    EXPECT_NEAR(lead, 50.0f * m->distToTravel / 520.0f, 0.5f);
    // Its run is how far it has come from where it was first placed.
    EXPECT_NEAR(m->totalDistanceRan, Z(m) - 50.0f, 1e-2f);
}

}  // namespace
}  // namespace runner_test
