// The lane runner: obstacle hits and their clip, ramp sides and ramps, the start sequence, lane warps,
// putting a runner back on the ground and the transition jump.
#include <cmath>
#include <limits>

#include "engine/math/Quaternion.h"
#include "engine/object/Object.h"
#include "runner/cameras/CameraController.h"
#include "support/CameraRig.h"
#include "runner/RunnerTestFixture.h"
#include "runner/cameras/TargetFollower.h"

namespace runner_test {
namespace {

using engine::Vector3;

// Checks how the lane runner turns a wanted step into a real one. Some tests run a single step by
// hand, where CheckMovement gathers the hits along Movement and CheckHits then reacts to them and
// shortens the step; others let Frames run everything and look at position, ramp state and control
// state over time. Objects are placed so that their edges fall at easily computed distances, and
// those made inside a loop are destroyed before the next case, because a leftover would be hit
// again.
class LaneRunnerTest : public RunnerTest {
protected:
    // Keeps the rig in the fixture for the length of the test and hands out only its dolly, whose
    // height settings the ramp test reads. Tests that do not call this run without the rig.
    TargetFollower* MakeCameras() {
        rig_ = test_support::CameraRig::Make();
        return rig_.dolly;
    }
    test_support::CameraRig rig_;
};

TEST_F(LaneRunnerTest, AnObstacleNoHigherThanTheBodyBottomPlusATenthIsRunOverButTheStepIsClipped) {
    Character c = RunningCharacter();
    // The body's bottom is at 0.3 (half the stand radius above the feet).
    struct Case {
        const char* name;
        float top;
        bool ignoreHeight;
        int32_t processed;
    };
    // The limit is the body's bottom plus 0.1, so 0.3 + 0.1 = 0.4, and a top at exactly 0.4 is
    // still run over. The last row has the same top as the first and differs only by its flag.
    const Case cases[] = {
        {"0.05 above the bottom: run over", 0.35f, false, 0},
        {"exactly 0.1 above: run over", 0.4f, false, 0},
        {"higher: a hit for the lane object", 0.45f, false, 1},
        {"low but flagged to ignore the height: a hit", 0.35f, true, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Centred at half its height, so the box stands on the road and its top is exactly at
        // k.top.
        engine::BoxCollider* box = Box("O", "Obstacle", Vector3(0, k.top * 0.5f, 1.5f), Vector3(3, k.top, 0.2f));
        auto* laneObject = box->GetComponent<LaneObject>();
        if (k.ignoreHeight) laneObject->flags = Enums::LaneObjectFlags::IgnoreCollisionHeightCheck;
        // No frame runs between the cases, so the counters are reset by hand; otherwise the count
        // of 1 expected below would grow with each row.
        c.runner->CollidedOnThisFrame = 0;
        c.runner->PreviousCount = 0;
        const Vector3 movement(0.5f, 0.2f, 3.0f);
        // CheckMovement sweeps from this centre along Movement, so both must be set before it is
        // called.
        c.runner->StartCenterPosition = c.runner->GetCenterInWorld();
        c.runner->Movement = movement;
        c.runner->CheckMovement();
        ASSERT_GE(c.runner->HitCount, 1);
        // Taken between the two calls, so the expected clip is worked out from the raw hit,
        // independently of what CheckHits does to the step.
        const float distance = c.runner->HitsUnsorted[0].distance();
        c.runner->CheckHits();
        EXPECT_EQ(laneObject->ProcessHitCalls, k.processed);
        // Even an obstacle that is run over counts as a collision in this frame; only the call to
        // its lane object is left out.
        EXPECT_EQ(c.runner->CollidedOnThisFrame, 1);
        // The step is cut to end 0.1 before the contact. The movement is about 3.05 long, so a hit
        // at distance 1.0 would leave 0.5 / 3.05 * 0.9, about 0.15, for x and 0.06 for y.
        const Vector3 clipped = movement.normalized() * (distance - 0.1f);
        EXPECT_NEAR(c.runner->Movement.x, clipped.x, 1e-5f);
        EXPECT_NEAR(c.runner->Movement.y, clipped.y, 1e-5f);
        EXPECT_EQ(c.runner->Movement.z, 3.0f) << "never clipped forward";
        c.runner->CleanUp();
        engine::Object::DestroyImmediate(box->gameObject());
    }
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

TEST_F(LaneRunnerTest, AnObstacleWithoutALaneObjectIsLoggedAndStillClipsTheStep) {
    Character c = RunningCharacter();
    engine::BoxCollider* box = Box("Bare", "Obstacle", Vector3(0, 0.75f, 1.5f), Vector3(3, 1.5f, 0.2f));
    // Box attaches a LaneObject, so it has to be taken off, and at once, because the sweep follows
    // in the same frame.
    engine::Object::DestroyImmediate(box->GetComponent<LaneObject>());
    Sweep(c.runner, Vector3(0.5f, 0, 3));
    EXPECT_EQ(log.count(engine::LogType::Error, "No LaneObject script found from the obstacle."), 1);
    EXPECT_LT(c.runner->Movement.x, 0.5f);
}

TEST_F(LaneRunnerTest, ARampSideBelowTheMaxStepIsSteppedOntoAndAHigherOneBlocksAsASideHit) {
    struct Case {
        const char* name;
        float surface;
        bool sideHit;
        float lift;
    };
    for (const Case& k : {Case{"0.5 above: stepped onto", 0.5f, false, 0.5f},
                          Case{"2 above: a side collision", 2.0f, true, 0.0f}}) {
        SCOPED_TRACE(k.name);
        Character c = RunningCharacter();
        // A flat ramp part to the right of the runner, its surface `surface` above the road.
        engine::BoxCollider* ramp = Box("Ramp", "Ramp", Vector3(1.8f, k.surface * 0.5f, 0), Vector3(1.0f, k.surface, 4));
        // Ten times more sideways than forward, which makes this a contact with the ramp's side
        // rather than its front.
        Sweep(c.runner, Vector3(1.0f, 0, 0.1f));
        EXPECT_EQ(c.runner->With("side Ramp").size(), k.sideHit ? 1u : 0u);
        if (k.sideHit) {
            EXPECT_EQ(c.runner->CollidedOnThisFrame, 1);
            EXPECT_LT(c.runner->Movement.x, 1.0f) << "clipped at the side";
            EXPECT_FALSE(c.runner->IsOnRamp);
        } else {
            // The lift is the full height of the surface above the road, added to the step itself,
            // while the sideways part stays whole.
            EXPECT_NEAR(c.runner->Movement.y, k.lift, 1e-4f);
            EXPECT_EQ(c.runner->Movement.x, 1.0f);
        }
        engine::Object::DestroyImmediate(ramp->gameObject());
        engine::Object::DestroyImmediate(c.object);
    }
    // Met head-on, a ramp side is no side hit.
    Character c = RunningCharacter();
    Box("Ramp", "Ramp", Vector3(0, 1.0f, 1.5f), Vector3(2.5f, 2.0f, 1.0f));
    // As high as the ramp that blocked from the side, but met from the front at z 1.0. The maximum
    // step does not apply in that direction and the runner goes onto the ramp.
    Sweep(c.runner, Vector3(0, 0, 2));
    EXPECT_TRUE(c.runner->With("side").empty());
    EXPECT_TRUE(c.runner->IsOnRamp);
}

TEST_F(LaneRunnerTest, ARampMetHeadOnIsClimbedAlongItsSlopeAndLeftAtTheTop) {
    TargetFollower* dolly = MakeCameras();
    Character c = RunningCharacter();
    // A ramp is a box tilted 90 - slope degrees about x with its local y up the slope: 20 degrees, 8
    // units long, its low end at z 5.
    const float slope = 20.0f * static_cast<float>(M_PI) / 180.0f;
    const Vector3 up(0, std::sin(slope), std::cos(slope));
    // The centre is half the length, 4 units, up the slope from the low end. The tilt of 70
    // degrees is 90 - 20.
    engine::BoxCollider* ramp = Box("Ramp", "Ramp", Vector3(0, 0.05f, 5.0f) + up * 4.0f, Vector3(2.5f, 8.0f, 0.1f));
    ramp->transform()->rotation(engine::Quaternion::Euler(70.0f, 0, 0));
    // The highest point of the tilted box in world space: 0.05 for the low end, 8 * sin 20 = 2.74
    // for the length and 0.05 for half the thickness, about 2.83.
    const float top = ramp->bounds().max().y;

    bool climbed = false;
    float previousY = 0.0f;
    for (int i = 0; i < 120 && !climbed; ++i) {
        Frames(1);
        if (c.runner->IsOnRamp) {
            climbed = true;
            EXPECT_EQ(c.runner->MovementState, Enums::MOVEMENTSTATE::ClimbingRamp);
            // The direction has to be the ramp's own upward axis, about (0, 0.34, 0.94). A flat
            // forward direction would push the runner into the slope.
            EXPECT_NEAR(c.runner->rampDirection.y, up.y, 1e-4f);
            EXPECT_NEAR(c.runner->rampDirection.z, up.z, 1e-4f);
            EXPECT_NEAR(c.runner->rampHeight, top, 1e-4f);
            // While the runner climbs, the camera follows its height continuously. Leaving the
            // ramp sets this back to Triggered with the height reached as the target.
            EXPECT_EQ(dolly->Settings.Y.AxisInterval, TargetFollower::UpdateInterval::Automatic);
        }
    }
    ASSERT_TRUE(climbed);
    bool left = false;
    for (int i = 0; i < 120 && !left; ++i) {
        // Read before the frame, so the comparison covers exactly one step.
        previousY = c.object->transform()->position().y;
        Frames(1);
        if (c.runner->IsOnRamp) {
            // Each step goes up the slope: rise over run is the slope's tangent.
            EXPECT_GE(c.object->transform()->position().y, previousY);
        } else {
            left = true;
        }
    }
    ASSERT_TRUE(left);
    const float y = c.object->transform()->position().y;
    // The bottom of the body is 0.3 above the feet, so it gets to the top first. With a top of
    // 2.83 the runner leaves once its feet are at 2.53 or higher, which is why its position is
    // still below the top.
    EXPECT_GE(c.runner->GetColliderBottomPos().y, top) << "left once the body's bottom reached the top";
    EXPECT_LT(y, top);
    EXPECT_EQ(dolly->Settings.Y.AxisInterval, TargetFollower::UpdateInterval::Triggered);
    EXPECT_FLOAT_EQ(dolly->Settings.Y.targetValue, y);
    // What carries it from there is the basic runner's ground sensing.
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

TEST_F(LaneRunnerTest, TheStartSequenceIsAskedEveryFrameUntilDoneAndNeverAgain) {
    Character c = RunningCharacter();
    // The first three calls answer CallAgain and the fourth answers Done. The fifth returns Done
    // without asking the sequence again, so the count stays at 4.
    c.runner->startCallsUntilDone = 3;
    std::vector<MovementController::UPDATE_STATUS> answers;
    for (int i = 0; i < 5; ++i) answers.push_back(c.runner->SlowStart());
    using S = MovementController::UPDATE_STATUS;
    EXPECT_EQ(answers, (std::vector<S>{S::CallAgain, S::CallAgain, S::CallAgain, S::Done, S::Done}));
    EXPECT_EQ(c.runner->startCalls, 4);

    // Through the hub's frame step, and across a disable and enable.
    Character other = RunningCharacter();
    other.runner->startCallsUntilDone = 2;
    Frames(5);
    // Two unfinished answers and the final one take three frames; the remaining two frames do not
    // ask again.
    EXPECT_EQ(other.runner->startCalls, 3);
    EXPECT_TRUE(other.runner->HasStarted);
    other.runner->DisableController();
    // HasStarted survives switching the controller off and on, so a runner that comes back does
    // not repeat its start.
    other.runner->EnableController(0.0f);
    Frames(2);
    EXPECT_EQ(other.runner->startCalls, 3);
    EXPECT_EQ(other.runner->SlowStart(), S::Done);
}

TEST_F(LaneRunnerTest, WarpToLaneSnapsGlidesOrRefuses) {
    Character c = RunningCharacter();
    struct Case {
        const char* name;
        int32_t lane;
        float duration;
        float x;
        int32_t currentLane;
    };
    // The rows run in order on one character, each from the lane the last one reached. That is why
    // the refused warp expects x 2.5 and lane 1.
    const Case cases[] = {
        {"the lane it stands on: nothing", 0, 0.0f, 0.0f, 0},
        {"snaps within 0.01 s", -1, 0.01f, -2.5f, -1},
        {"glides over the duration", 1, 0.25f, 2.5f, 1},
        {"outside the level's lanes: refused", 2, 0.0f, 2.5f, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.runner->WarpToLane(k.lane, k.duration);
        // Half a second, twice the longest glide in the table, so each warp is over when the
        // position is read.
        Frames(30);
        EXPECT_NEAR(c.object->transform()->position().x, k.x, 1e-4f);
        EXPECT_EQ(c.runner->CurrentLane, k.currentLane);
        // The requested lane must match as well. After the refusal it is still 1 and not 2, so no
        // later step tries to reach a lane that does not exist.
        EXPECT_EQ(c.runner->RequestedLane, k.currentLane);
    }
    EXPECT_EQ(log.count(engine::LogType::Error, "WarpToLane out of bounds 2"), 1);
}

TEST_F(LaneRunnerTest, CancelJumpPutsAnAirborneRunnerOnTheGroundBelowIt) {
    Character c = RunningCharacter();
    c.runner->ControlState = Enums::CONTROLSTATE::NoControl;
    // Enabling puts the runner on the ground; lifted back up, before the first frame.
    c.object->transform()->position(Vector3(0, 3, 0));
    c.runner->events.clear();
    // The box is 1 high and centred at 0.5, so its upper face, where the runner should land, is at
    // y 1.
    Box("Ground", "Obstacle", Vector3(0, 0.5f, 0), Vector3(2.5f, 1.0f, 4));

    // On the ground already: nothing.
    c.runner->CancelJump(0.0f, true, false);
    EXPECT_EQ(c.object->transform()->position().y, 3.0f);
    EXPECT_TRUE(c.runner->With("state").empty());

    c.animator->SetBool(MovementController::OnGroundId, false);
    c.runner->CancelJump(0.0f, true, false);
    EXPECT_FLOAT_EQ(c.object->transform()->position().y, 1.0f) << "on the box below, not the level's ground";
    EXPECT_TRUE(c.animator->GetBool(MovementController::OnGroundId));
    EXPECT_EQ(c.runner->With("state"), (std::vector<std::string>{"state Running"}));

    // Over a duration: a glide down, and the running state when it is over.
    c.object->transform()->position(Vector3(0, 3, 0));
    c.animator->SetBool(MovementController::OnGroundId, false);
    c.runner->events.clear();
    c.runner->CancelJump(0.5f, true, false);
    // The running state is held back until the glide ends. Reporting it at once would have the
    // runner running in mid-air.
    EXPECT_TRUE(c.runner->With("state").empty());
    // 45 frames are 0.75 s, enough for the glide of 0.5 s to finish.
    Frames(45);
    EXPECT_FLOAT_EQ(c.object->transform()->position().y, 1.0f);
    EXPECT_EQ(c.runner->With("state"), (std::vector<std::string>{"state Running"}));
}

TEST_F(LaneRunnerTest, TheTransitionJumpCarriesTheRunnerToItsTargetAndAJumpWithoutDurationLandsAtOnce) {
    Character c = RunningCharacter();
    Frames(1);
    const Vector3 start = c.object->transform()->position();
    // 10 units ahead at the mode's 20 units/s: half a second.
    c.runner->TransitionToMode(start + Vector3(2.5f, 2.0f, 10.0f));
    EXPECT_EQ(c.runner->ControlState, Enums::CONTROLSTATE::MovementControl);
    // 15 of the 30 frames the jump takes, so it is halfway and the player has not yet got full
    // control back. The next 30 go past its end.
    Frames(15);
    EXPECT_EQ(c.runner->ControlState, Enums::CONTROLSTATE::MovementControl);
    Frames(30);
    EXPECT_EQ(c.runner->ControlState, Enums::CONTROLSTATE::FullControl);
    EXPECT_NEAR(c.object->transform()->position().x, start.x + 2.5f, 0.05f);
    EXPECT_NEAR(c.object->transform()->position().y, start.y + 2.0f, 1e-4f);

    struct Case {
        const char* name;
        float dz;
        float speed;
    };
    // The jump's duration is the distance ahead divided by the speed. These give 0, a negative
    // number, infinity and not-a-number, none of which can be played out over time.
    for (const Case& k : {Case{"a target that is not ahead", 0.0f, 20.0f}, Case{"a target behind", -3.0f, 20.0f},
                          Case{"a mode without speed", 10.0f, 0.0f},
                          Case{"a speed that is not a number", 10.0f, std::numeric_limits<float>::quiet_NaN()}}) {
        SCOPED_TRACE(k.name);
        tuning_->BasicRunnerSettings.MovementSpeed = k.speed;
        // Measured from the current position, because each case moves the character to its target.
        const Vector3 target = c.object->transform()->position() + Vector3(-2.5f, 1.0f, k.dz);
        c.runner->TransitionToMode(target);
        EXPECT_EQ(c.runner->ControlState, Enums::CONTROLSTATE::FullControl);
        // No frame has run since the call, so the runner is put exactly on the target and full
        // control returns within the call itself.
        EXPECT_EQ(c.object->transform()->position(), target);
    }
}

}  // namespace
}  // namespace runner_test
