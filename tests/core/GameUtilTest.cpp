// The shared gameplay utilities: box measures, the lane object of a collider, searches, the tween,
// parabola and curve moves with their bounces, timed deactivation, the slow-motion ramp and the
// current-mission look-ups.
#include <cmath>
#include <memory>
#include <vector>

#include "core/CoreTestFixture.h"
#include "core/GameUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "assets/ResLoad.h"
#include "engine/math/AnimationCurve.h"
#include "level/LaneObject.h"
#include "runner/BasicRunnerController.h"
#include "runner/cameras/CameraController.h"
#include "runner/MainCharacterController.h"
#include "runner/cameras/TargetFollower.h"
#include "ui/GUIPanels.h"

namespace core_test {
namespace {

using engine::Vector3;

// Drives the static gameplay helpers on real engine objects and compares the outcome with values
// worked out by hand. The clock advances a fixed 0.1 s per frame, so a duration turns directly
// into a number of Frames calls, and moves are checked at the start, part-way and after the end.
// Moves, ramps and timers run as routines on one shared scheduler, whose count shows whether a
// helper has really finished. The time scale is shared as well, so a test that changes it puts it
// back to 1 before it ends.
class GameUtilTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Installed after the base set-up, so that this clock is the one in force. A step of 0.1 s
        // makes a 0.5 s move last five frames.
        engine::Time::SetClock(std::make_unique<engine::FixedStepClock>(0.1));
        Frames(1);  // a frame time of 0.1 s from here on
    }
};

// The result is a world y, not a size. The first box gives 2.5 + 0.5 = 3 and the flat one 2.9 +
// 0.1 = 3. At 90 degrees about x the 0.5 deep side stands upright, so the top is 0 + 0.25.
TEST_F(GameUtilTest, TheBoxHeightIsTheWorldTopOfItsBoundsWhateverItsSize) {
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 size;
        float tiltX;
        float top;
    };
    const Case cases[] = {
        {"a unit box centred at 2.5", {0, 2.5f, 0}, {1, 1, 1}, 0, 3},
        {"a flat wide one with the same top", {4, 2.9f, 7}, {6, 0.2f, 3}, 0, 3},
        {"tilted upright by 90 degrees: its length is its height", {0, 0, 0}, {1, 4, 0.5f}, 90, 0.25f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::GameObject* object = engine::GameObject::Create("Box");
        object->transform()->SetPositionAndRotation(k.position, engine::Quaternion::Euler(k.tiltX, 0, 0));
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->size(k.size);
        EXPECT_NEAR(GameUtil::GetBoxColliderHeight(box), k.top, 1e-5f);
    }
    // A collider of another shape is refused just like a null one: both return -1 and log the same
    // message, hence the two log entries.
    auto* sphere = engine::GameObject::Create("Ball")->AddComponent<engine::SphereCollider>();
    EXPECT_EQ(GameUtil::GetBoxColliderHeight(sphere), -1.0f);
    EXPECT_EQ(GameUtil::GetBoxColliderHeight(nullptr), -1.0f);
    EXPECT_EQ(log.count("Collider is null or not a BoxCollider"), 2);
}

// The hierarchy is Group > Piece > Part, with a lane object on the first two. Part has none of its
// own, so its collider has to climb one level and stop at Piece, although Group would match too.
TEST_F(GameUtilTest, TheLaneObjectOfAColliderIsItsOwnElseTheNearestParents) {
    engine::GameObject* group = engine::GameObject::Create("Group");
    auto* groupObject = group->AddComponent<LaneObject>();
    engine::GameObject* piece = engine::GameObject::Create("Piece");
    piece->transform()->SetParent(group->transform(), false);
    auto* pieceObject = piece->AddComponent<LaneObject>();
    engine::GameObject* part = engine::GameObject::Create("Part");
    part->transform()->SetParent(piece->transform(), false);
    auto* partCollider = part->AddComponent<engine::BoxCollider>();
    auto* pieceCollider = piece->AddComponent<engine::BoxCollider>();
    auto* loose = engine::GameObject::Create("Loose")->AddComponent<engine::BoxCollider>();

    EXPECT_EQ(GameUtil::GetLaneObjectFromCollider(pieceCollider), pieceObject);
    EXPECT_EQ(GameUtil::GetLaneObjectFromCollider(partCollider), pieceObject) << "the nearest, not the group's";
    // No lane object on the object or above it gives null, and so does a null collider; callers
    // have to check the result.
    EXPECT_EQ(GameUtil::GetLaneObjectFromCollider(loose), nullptr);
    EXPECT_EQ(GameUtil::GetLaneObjectFromCollider(nullptr), nullptr);
    // Confirms that the group really carries a lane object; without one, the "nearest" check above
    // would pass for want of a rival.
    EXPECT_NE(groupObject, nullptr);
}

// A move snaps when its duration is 0.01 s or less, negative values included, or when the target
// is just 0.1 away. The other rows vary a single axis, all three axes, and the clock used.
TEST_F(GameUtilTest, TransitionToPositionSnapsShortMovesAndTweensTheOthers) {
    struct Case {
        const char* name;
        Vector3 target;
        float duration;
        bool unscaled;
        bool snaps;
    };
    const Case cases[] = {
        {"0.01 s snaps", {5, 0, 0}, 0.01f, false, true},
        {"no time snaps", {5, 0, 0}, -1.0f, false, true},
        {"0.1 away snaps", {0.1f, 0, 0}, 1.0f, false, true},
        {"along x", {5, 0, 0}, 0.5f, false, false},
        {"along y", {0, -3, 0}, 0.5f, false, false},
        {"along z", {0, 0, 8}, 0.5f, false, false},
        {"on the whole position", {1, 2, 3}, 0.5f, false, false},
        {"in real time while the game is stopped", {0, 0, 8}, 0.5f, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // With the scale at 0 scaled time stands still, so the unscaled row can arrive only if the
        // tween counts real time.
        engine::Time::timeScale(k.unscaled ? 0.0f : 1.0f);
        engine::GameObject* object = engine::GameObject::Create("Mover");
        GameUtil::TransitionToPosition(object->transform(), k.target, k.duration, k.unscaled);
        if (k.snaps) {
            EXPECT_EQ(object->transform()->position(), k.target);
            continue;
        }
        // A tween leaves the object where it was during the call itself; movement begins with the
        // next frame. A snap, in contrast, is complete when the call returns.
        EXPECT_EQ(object->transform()->position(), Vector3(0, 0, 0));
        // Two frames are 0.2 s of the 0.5 s. The checks ask just for a place between start and
        // target, so they hold for different easings.
        Frames(2);
        const Vector3 halfway = object->transform()->position();
        EXPECT_GT(Vector3::Distance(halfway, Vector3(0, 0, 0)), 0.0f);
        EXPECT_LT(Vector3::Distance(halfway, k.target), Vector3::Distance(Vector3(0, 0, 0), k.target));
        // Seven frames in all make 0.7 s, past the 0.5 s end, so the object must have arrived and
        // must not run on beyond the target.
        Frames(5);
        EXPECT_NEAR(Vector3::Distance(object->transform()->position(), k.target), 0.0f, 1e-4f);
    }
    engine::Time::timeScale(1.0f);
}

TEST_F(GameUtilTest, BoxLengthAndWidthAreWhatStaysVisibleAfterATiltAboutX) {
    struct Case {
        float tiltX;
        float length, width;
    };
    for (const Case& k : {Case{0, 4, 2}, Case{30, 4 * std::sqrt(3.0f) / 2, 2 * std::sqrt(3.0f) / 2}, Case{90, 0, 0}}) {
        SCOPED_TRACE(k.tiltX);
        engine::GameObject* object = engine::GameObject::Create("Ramp");
        object->transform()->localEulerAngles(Vector3(k.tiltX, 0, 0));
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->size(Vector3(2, 1, 4));
        EXPECT_NEAR(GameUtil::GetBoxColliderLength(box), k.length, 1e-4f);
        EXPECT_NEAR(GameUtil::GetBoxColliderWidth(box), k.width, 1e-4f);
    }
    // Null gives -1 from both measures, which can't be mistaken for the 0 of an upright box, and
    // each call logs once.
    EXPECT_EQ(GameUtil::GetBoxColliderLength(nullptr), -1.0f);
    EXPECT_EQ(GameUtil::GetBoxColliderWidth(nullptr), -1.0f);
    EXPECT_EQ(log.count("Collider is null or not a BoxCollider"), 2);
}

// The arc adds 4 x height x t x (1 - t) to the y of the straight line. With height 2 that is 2 at
// the middle and 4 x 2 x 0.25 x 0.75 = 1.5 at a quarter; at t = 0 and t = 1 it vanishes, so the
// ends are met.
TEST_F(GameUtilTest, ParabolaArcsOverTheStraightLine) {
    const Vector3 start(0, 0, 0), end(2, 4, 8);
    struct Case {
        float t;
        Vector3 at;
    };
    for (const Case& k : {Case{0, start}, Case{0.5f, {1, 2 + 2, 4}}, Case{0.25f, {0.5f, 1 + 1.5f, 2}}, Case{1, end}}) {
        SCOPED_TRACE(k.t);
        EXPECT_NEAR(Vector3::Distance(GameUtil::Parabola(start, end, 2, k.t), k.at), 0.0f, 1e-5f);
    }
    // The limit itself counts as in range: 1 and 1.5 differ by exactly 0.5, which passes, while
    // 1.51 does not.
    EXPECT_TRUE(GameUtil::ValuesInRangeOf(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(GameUtil::ValuesInRangeOf(1.0f, 1.51f, 0.5f));
}

TEST_F(GameUtilTest, ParabolaFlightsBounceOnUntilAFactorOrTheCountRunsOut) {
    // Straight ahead along z from 0 to 10 (no level: the lanes keep x at 0 and the ground is at 0). Each
    // bounce goes on k = 1 - reduction times as far, so after b bounces the flight ends at
    // 10 (1 - k^(b+1)) / (1 - k).
    struct Case {
        const char* name;
        float duration, height, reduction;
        int32_t maxBounces;
        float k;
        int bounces;
    };
    // In the fourth row the height shrinks along with the distance: 0.06 x 0.99^18 is 0.0501,
    // still enough, and one more factor gives 0.0496, below 0.05. So it stops after 18 bounces,
    // far short of the 100 allowed.
    const Case cases[] = {
        {"reduction 1 lands once", 1, 1, 1, 5, 0, 0},
        {"reduction 0 is the factor 0.99, up to the count", 1, 1, 0, 3, 0.99f, 3},
        {"a negative reduction is the factor 0.99 too", 1, 1, -2, 2, 0.99f, 2},
        {"until the height falls below 0.05", 1, 0.06f, 0, 100, 0.99f, 18},
        {"a short flight does not bounce", 0.05f, 1, 0, 100, 0.99f, 0},
        {"a factor of 0.01 or less does not bounce", 1, 1, 0.995f, 100, 0.005f, 0},
        {"half: 5 more, then 2.5", 1, 1, 0.5f, 2, 0.5f, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::GameObject* object = engine::GameObject::Create("Thrown");
        GameUtil::FlyToPositionInParabola(object->transform(), Vector3(0, 0, 10), k.duration, k.height, k.reduction,
                                          k.maxBounces, false, false);
        Frames(1);
        // The 0.05 s flight is over within the first 0.1 s frame, so it has no moment in the air
        // to look at.
        if (k.duration > 0.1f) {
            EXPECT_GT(object->transform()->position().y, 0.0f) << "in the air";
        }
        // 600 frames are 60 s, ample for the longest row: a first flight and 18 bounces, starting
        // from a duration of one second.
        Frames(600);
        // The sum of the legs as a geometric series. For a factor of 0.5 and two bounces it is 10
        // x (1 - 0.125) / 0.5 = 17.5, the same as 10 + 5 + 2.5.
        const float end = k.bounces == 0 ? 10.0f
                                         : 10.0f * (1.0f - std::pow(k.k, static_cast<float>(k.bounces + 1))) / (1.0f - k.k);
        EXPECT_NEAR(object->transform()->position().z, end, 1e-3f);
        EXPECT_NEAR(object->transform()->position().y, 0.0f, 1e-5f);
        // A flight and its bounces must leave no routine behind, or it would go on moving the
        // object and upset the counts of later rows.
        EXPECT_EQ(engine::RoutineScheduler::Shared().Count(), 0);
    }
}

TEST_F(GameUtilTest, FlightsSnapWhenShortOrCloseAndStopForTheMenu) {
    struct Case {
        const char* name;
        Vector3 target;
        float duration;
    };
    // One row is short in time and the other short in distance; either is enough to snap. The
    // parabola is also offered four bounces, yet must stay on the target.
    for (const Case& k : {Case{"0.01 s", {0, 0, 9}, 0.01f}, Case{"0.1 away", {0, 0.1f, 0}, 2.0f}}) {
        SCOPED_TRACE(k.name);
        engine::GameObject* a = engine::GameObject::Create("Parabola");
        GameUtil::FlyToPositionInParabola(a->transform(), k.target, k.duration, 3, 0, 4, false, true);
        EXPECT_EQ(a->transform()->position(), k.target);
        engine::GameObject* b = engine::GameObject::Create("Curve");
        GameUtil::FlyToPositionInCurve(b->transform(), k.target, k.duration, 3, engine::AnimationCurve::Linear(0, 0, 1, 1));
        EXPECT_EQ(b->transform()->position(), k.target);
    }
    // Snapping is done inside the call, so none of these flights may have left a routine on the
    // scheduler.
    EXPECT_EQ(engine::RoutineScheduler::Shared().Count(), 0);

    // Once the menu starts loading a flight stops where it is, without landing.
    Main* main = CreateMain();
    engine::GameObject* object = engine::GameObject::Create("Thrown");
    // One second long with three bounces to come, so after 0.2 s the flight has plenty left and
    // can't have ended by itself.
    GameUtil::FlyToPositionInParabola(object->transform(), Vector3(0, 0, 10), 1, 1, 0, 3, false, false);
    Frames(2);
    main->menuIsLoading = true;
    // The flight sees the flag on its next step and ends its routine. A height above 0 shows that
    // it was not put down on the target first.
    Frames(1);
    const Vector3 stopped = object->transform()->position();
    EXPECT_EQ(engine::RoutineScheduler::Shared().Count(), 0);
    EXPECT_GT(stopped.y, 0.0f);
    main->menuIsLoading = false;
}

TEST_F(GameUtilTest, AFlightStartedWhileTimeStandsStillGoesOnOnceTimeRuns) {
    engine::Time::timeScale(0.0f);
    // The scale applies from the next frame on. Without this frame the flight would start with the
    // 0.1 s frame time still in effect.
    Frames(1);  // a frame without time
    engine::GameObject* object = engine::GameObject::Create("Thrown");
    GameUtil::FlyToPositionInParabola(object->transform(), Vector3(0, 0, 10), 1, 1, 1, 0, false, false);
    // Frames of zero length must neither move the object nor end the routine: progress stays at 0
    // and the flight waits.
    Frames(3);
    EXPECT_EQ(object->transform()->position(), Vector3(0, 0, 0));
    engine::Time::timeScale(1.0f);
    // 2 s of game time for a flight of 1 s without bounces; the target is then matched exactly,
    // not just approached.
    Frames(20);
    EXPECT_EQ(object->transform()->position(), Vector3(0, 0, 10));
    EXPECT_EQ(engine::RoutineScheduler::Shared().Count(), 0);
}

TEST_F(GameUtilTest, CurveFlightsTakeTheirHeightFromTheCurve) {
    engine::GameObject* object = engine::GameObject::Create("Jumper");
    object->transform()->position(Vector3(0, 5, 0));
    // The curve gives the absolute height: starting at 5 the first step drops to curve(0.1) x 2.
    GameUtil::FlyToPositionInCurve(object->transform(), Vector3(0, 0, 10), 1, 2, engine::AnimationCurve::Linear(0, 1, 1, 0));
    // No frame has run yet: the first step is taken inside the call. It covers 0.1 of the 1 s, so
    // the curve reads 0.9, the height is 0.9 x 2 = 1.8 and z is 1.
    EXPECT_NEAR(object->transform()->position().y, 0.9f * 2, 1e-4f);
    EXPECT_NEAR(object->transform()->position().z, 1, 1e-4f);
    Frames(20);
    EXPECT_EQ(object->transform()->position(), Vector3(0, 0, 10));
}

TEST_F(GameUtilTest, TimedDeactivationCountsScaledOrUnscaledTime) {
    engine::Time::timeScale(0.5f);
    engine::GameObject* scaled = engine::GameObject::Create("Scaled");
    engine::GameObject* unscaled = engine::GameObject::Create("Unscaled");
    // This reference turns false once the object is destroyed, whereas the raw pointer would
    // dangle and must not be used after that.
    engine::Ptr<engine::GameObject> unscaledRef(unscaled);
    GameUtil::DisableObjectAfterDuration(scaled, 0.5f);   // ten frames of 0.05 s
    GameUtil::DestroyObjUnscaledTime(unscaled, 0.5f);     // five frames of 0.1 s
    Frames(4);
    EXPECT_TRUE(scaled->activeSelf());
    EXPECT_TRUE(unscaledRef);
    Frames(1);
    EXPECT_FALSE(unscaledRef) << "destroyed";
    EXPECT_TRUE(scaled->activeSelf());
    // Ten frames in all, which at half speed are the 0.5 s of scaled time. This object is switched
    // off rather than destroyed, so the raw pointer can still be read.
    Frames(5);
    EXPECT_FALSE(scaled->activeSelf());
    engine::Time::timeScale(1.0f);
}

TEST_F(GameUtilTest, SearchesAndChildSwaps) {
    engine::GameObject* target = engine::GameObject::Create("Target");
    const auto at = [](const char* name, float z) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->position(Vector3(0, 0, z));
        return object;
    };
    engine::GameObject* far = at("Far", 9);
    engine::GameObject* behind = at("Behind", -2);
    engine::GameObject* ahead = at("Ahead", 2);
    // Behind and Ahead are both 2 away from the target, so the list order decides. The null entry
    // must be skipped without disturbing the search.
    const std::vector<engine::GameObject*> objects{far, nullptr, behind, ahead};
    EXPECT_EQ(GameUtil::GetClosestObject(objects, target), behind) << "the earlier of two";
    const std::vector<engine::GameObject*> disallowed{behind};
    EXPECT_EQ(GameUtil::GetClosestObject(objects, target, disallowed), ahead);
    // With every candidate excluded the search returns null; the null entry in the list and the
    // excluded objects do not serve as a fallback.
    const std::vector<engine::GameObject*> all{far, behind, ahead};
    EXPECT_EQ(GameUtil::GetClosestObject(objects, target, all), nullptr);

    engine::GameObject* left = at("Left", 0);
    engine::GameObject* right = at("Right", 100);
    ahead->transform()->SetParent(left->transform(), true);
    far->transform()->SetParent(right->transform(), true);
    behind->transform()->SetParent(right->transform(), true);
    // The sides hold one and two children, so an exchange that paired them off one by one would
    // fail. Ahead now hangs under a parent at z = 100 and needs a local z of -98 to stay at 2 in
    // the world.
    GameUtil::SwapChildren(left->transform(), right->transform(), true);
    ASSERT_EQ(left->transform()->childCount(), 2);
    ASSERT_EQ(right->transform()->childCount(), 1);
    EXPECT_EQ(right->transform()->GetChild(0), ahead->transform());
    EXPECT_EQ(ahead->transform()->position(), Vector3(0, 0, 2)) << "world positions kept";
}

TEST_F(GameUtilTest, MissionLookUpsReadTheStoredIndex) {
    Main* main = CreateMain();
    ResLoad* loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
    loader->enabled(false);
    // The loader is handed just the pointers; these locals hold the assets and have to stay alive
    // for as long as the look-ups run.
    auto missions = engine::ScriptableObject::CreateInstance<MissionsAsset>();
    missions->Missions.resize(2);
    missions->Missions[1].MissionGoal = Enums::MissionGoal::Run_Catch_Balloon;
    loader->missionsAsset = missions.get();
    auto infos = engine::ScriptableObject::CreateInstance<MissionsInfoAsset>();
    // The type is found in two steps: the index picks a mission, and that mission's goal picks the
    // entry in this table.
    infos->infos = {{Enums::MissionGoal::None, Enums::MissionType::None},
                    {Enums::MissionGoal::Run_Catch_Balloon, static_cast<Enums::MissionType>(2)}};
    loader->missionsInfoAsset = infos.get();
    struct Case {
        const char* name;
        Enums::MissionType runType;
        int32_t index;
        bool mission;
        int32_t goal;
    };
    // The list has two entries, so index 2 is the first one past the end. Outside the list the
    // look-ups give no mission, goal 0 and type None.
    const Case cases[] = {
        {"a mission run", static_cast<Enums::MissionType>(2), 1, true, 1},
        {"a free run still reads the goal", Enums::MissionType::None, 1, false, 1},
        {"an index past the list", static_cast<Enums::MissionType>(2), 2, false, 0},
        {"a negative index", static_cast<Enums::MissionType>(2), -1, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        main->RuntimeStatisticsValues->MissionType(k.runType);
        main->RuntimeStatisticsValues->CurrentMissionIndex(k.index);
        EXPECT_EQ(GameUtil::GetCurrentMission() != nullptr, k.mission);
        EXPECT_EQ(GameUtil::GetCurrentMissionGoal(), k.goal);
        // The type follows from the stored mission's goal, not from the run type: in the free run
        // it is still 2 although the run itself is set to None.
        EXPECT_EQ(GameUtil::GetCurrentMissionType(), k.goal == 1 ? static_cast<Enums::MissionType>(2) : Enums::MissionType::None);
    }
}

TEST_F(GameUtilTest, SlowMotionRampsInRealTimeAndHoldsOffOtherTimeScaleChanges) {
    struct Case {
        const char* name;
        float duration, from, to;
        float first;           // the scale set at once
        float afterTwoFrames;  // 0.2 s later
        int framesToEnd;
    };
    // The ramp is linear in real time. The second row goes from 1 to 0 in 0.5 s, so after 0.2 s it
    // has done 0.4 of the way and stands at 0.6. A start of 0 is raised to 0.01, which gives 0.208
    // after two frames.
    const Case cases[] = {
        {"from 0 starts at 0.01", 1, 0, 1, 0.01f, 0.01f + 0.99f * 0.2f, 10},
        {"down to a stop", 0.5f, 1, 0, 1, 0.6f, 5},
        {"no duration: the final scale at once", 0, 0.2f, 0.7f, 0.7f, 0.7f, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameUtil::PlaySlowMotion(k.duration, k.from, k.to);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), k.first);
        EXPECT_EQ(GameUtil::SlowMotionHandle.IsValid(), k.framesToEnd > 0);
        // A valid handle marks a running ramp, and meanwhile this request for 3 is dropped. It is
        // left out for the row without a duration, where no ramp runs and the 3 would take effect.
        if (k.framesToEnd > 0) Main::SetTimescale(3.0f, false);
        Frames(2);
        EXPECT_NEAR(engine::Time::timeScale(), k.afterTwoFrames, 1e-5f) << "a change is ignored while it runs";
        Frames(k.framesToEnd);
        EXPECT_NEAR(engine::Time::timeScale(), k.to, 1e-6f);
        EXPECT_FALSE(GameUtil::SlowMotionHandle.IsValid());
        // Once the ramp is over the same kind of request works again; it also gives the next row a
        // normal start.
        Main::SetTimescale(1.0f, false);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
    // A second ramp replaces the first.
    GameUtil::PlaySlowMotion(1, 0.1f, 1);
    // A flat ramp at 0.5 makes any trace of the first one visible: left running, that one would be
    // at 0.1 + 0.9 x 0.3 = 0.37 after three frames.
    GameUtil::PlaySlowMotion(1, 0.5f, 0.5f);
    Frames(3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_EQ(engine::RoutineScheduler::Shared().Count(), 1);
    // With true as the second argument the change is not dropped: it ends the running ramp, clears
    // the handle and removes the routine.
    Main::SetTimescale(1.0f, true);
    EXPECT_FALSE(GameUtil::SlowMotionHandle.IsValid());
    EXPECT_EQ(engine::RoutineScheduler::Shared().Count(), 0);
}

TEST_F(GameUtilTest, ThePauseMenuEndsTheRampAndLeavesItsTimeScale) {
    GUIPanels* panels = engine::GameObject::Create("GUIPanels")->AddComponent<GUIPanels>();
    GameUtil::PlaySlowMotion(1, 0.1f, 1);
    Frames(2);
    // The pause menu opens (loading) and stops the game.
    panels->ongoingPanelLoad = Brisko::Base::GUIPANEL::UiCanvas_PauseMenu;
    engine::Time::timeScale(0.0f);
    // The ramp counts real time, so it still gets a step at scale 0. On that step it notices the
    // pause menu and ends without writing a scale of its own, which would set the game moving
    // again.
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(GameUtil::SlowMotionHandle.IsValid());
    EXPECT_EQ(engine::RoutineScheduler::Shared().Count(), 0);
    Main::SetTimescale(0.4f, false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.4f) << "later changes are honoured";
    panels->ongoingPanelLoad = Brisko::Base::GUIPANEL::None;
    engine::Time::timeScale(1.0f);
}

TEST_F(GameUtilTest, ThePlayersLastLandingChecksOverlapsAndSendsTheDollyToItsHeight) {
    engine::GameObject* dolly = engine::GameObject::Create("RunningCameraDolly");
    auto* follower = dolly->AddComponent<TargetFollower>();
    auto* cameras = engine::GameObject::Create("Cameras")->AddComponent<CameraController>();
    cameras->RunningCameraDolly = follower;
    struct Case {
        const char* name;
        Enums::CharacterType type;
        float reduction;
        int dollyTriggers;  // 1: the dolly is sent to the landing height, 0: left alone
    };
    // The target lies at y = 2. A flight without bounces ends there, while the bounces of the
    // second row carry on to the ground at 0, so the height sent to the dolly tells the two
    // endings apart.
    const Case cases[] = {
        {"the player, no bounce", Enums::CharacterType::Player, 1, 1},
        {"the player after its bounces: once, at the end", Enums::CharacterType::Player, 0.5f, 1},
        {"another runner leaves the camera alone", Enums::CharacterType::None, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The dolly's triggered Y target, set far away: only a trigger moves it.
        follower->Settings.Y.AxisInterval = TargetFollower::UpdateInterval::Triggered;
        follower->Settings.Y.targetValue = -100.0f;
        engine::GameObject* runner = engine::GameObject::Create("Runner");
        auto* movement = runner->AddComponent<BasicRunnerController>();
        auto* hub = runner->AddComponent<MainCharacterController>();
        hub->characterType = k.type;
        hub->ActiveController = movement;
        // Cleared beforehand, so that finding it true later proves the landing set it.
        movement->CheckOverlaps = false;
        GameUtil::FlyToPositionInParabola(runner->transform(), Vector3(0, 2, 10), 1, 1, k.reduction, 2, false, false);
        Frames(3);
        EXPECT_FALSE(movement->CheckOverlaps) << "in the air";
        Frames(60);
        // Overlap checks come back for the other runner too; the character type matters just for
        // the camera.
        EXPECT_TRUE(movement->CheckOverlaps);
        if (k.dollyTriggers > 0) {
            EXPECT_FLOAT_EQ(follower->Settings.Y.targetValue, k.reduction < 1 ? 0.0f : 2.0f) << "a bounce lands on the ground";
        } else {
            EXPECT_FLOAT_EQ(follower->Settings.Y.targetValue, -100.0f) << "the camera is left alone";
        }
        // Removed at once, so that the next row works with its own runner alone. The dolly is
        // shared by the rows, which is why its target is reset at the top.
        engine::Object::DestroyImmediate(runner);
    }
}

}  // namespace
}  // namespace core_test
