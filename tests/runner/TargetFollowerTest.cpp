// The running dolly's axes and operations, the race intro, the small camera components and the view
// publishing of the late step, on the fixed 60 Hz clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/MainBase.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Shader.h"
#include "engine/vcam/VirtualCamera.h"
#include "runner/cameras/CameraController.h"
#include "runner/RunnerTestFixture.h"
#include "runner/ViewMatrixSetter.h"
#include "runner/ViewPoint.h"
#include "runner/cameras/CameraComponents.h"
#include "support/CameraRig.h"

namespace {

using namespace runner_test;
using Axis = TargetFollower::Axis;
using Style = TargetFollower::UpdateStyle;
using Interval = TargetFollower::UpdateInterval;
using Offset = TargetFollower::OffsetType;

// Gives each test a dolly and a player transform, made but not linked. A test that wants following
// calls SetTarget itself, and the moment matters: SetTarget lifts the Y limit and measures the
// automatic offset from where both objects stand at that call. Tests of the race intro and of the
// lane cameras build a CameraRig and use its dolly in place of dolly_.
class TargetFollowerTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        target_ = engine::GameObject::Create("Player")->transform();
        dolly_ = engine::GameObject::Create("Dolly")->AddComponent<TargetFollower>();
    }
    engine::Transform* target_ = nullptr;
    TargetFollower* dolly_ = nullptr;
};

// Centered looks at the side of the raw value and not at its size: -3 gives minus OffsetValue, -2,
// and 7 gives 2, with the center value taking the same sign; -0.0005 is near enough to zero to
// count as the middle. Fixed adds OffsetValue, -3 + 2 = -1, and Automatic adds InitOffsetValue, -3
// + 5 = 2. NoOffset passes the raw value through.
TEST_F(TargetFollowerTest, TheOffsetRuleTurnsTheRawTargetIntoTheEffectiveOne) {
    struct Case {
        Offset offset;
        float raw;
        float want;
        float center;
    };
    // OffsetValue 2, InitOffsetValue 5, CenterOffsetValue 0.5.
    const Case cases[] = {
        {Offset::Centered, -0.0005f, 0.0f, 0.0f}, {Offset::Centered, -3.0f, -2.0f, -0.5f},
        {Offset::Centered, 7.0f, 2.0f, 0.5f},     {Offset::Fixed, -3.0f, -1.0f, 0.5f},
        {Offset::Automatic, -3.0f, 2.0f, 0.0f},   {Offset::NoOffset, -3.0f, -3.0f, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(k.offset) << " " << k.raw);
        Axis a;
        a.Offset = k.offset;
        a.OffsetValue = 2.0f;
        a.InitOffsetValue = 5.0f;
        a.CenterOffsetValue = 0.5f;
        // The form with an argument stores the raw target, and the one without returns the value
        // after the offset rule, so the same name appears on both sides of the check.
        a.TargetValue(k.raw);
        EXPECT_FLOAT_EQ(a.TargetValue(), k.want);
        EXPECT_FLOAT_EQ(a.CenterValue(), k.center);
    }
}

TEST_F(TargetFollowerTest, TriggeredAxesIgnoreUpdatesAutomaticOnesIgnoreTriggersAndTargetsAreClipped) {
    Axis triggered;
    // Instant makes the value jump inside the call itself, so the axis can be tested alone, with
    // no dolly and no frames.
    triggered.AxisStyle = Style::Instant;
    triggered.AxisInterval = Interval::Triggered;
    triggered.Update(4.0f);
    EXPECT_EQ(triggered.CurrentValue, 0.0f);
    // The limit is set between the two calls: Update left the value at 0, so the 3 can come only
    // from the trigger's target of 4 after clipping.
    triggered.maxValue = 3.0f;
    triggered.Trigger(4.0f, true);
    EXPECT_EQ(triggered.CurrentValue, 3.0f) << "clipped to maxValue";

    Axis automatic;
    automatic.AxisStyle = Style::Instant;
    automatic.AxisInterval = Interval::Automatic;
    automatic.Trigger(4.0f, true);
    EXPECT_EQ(automatic.CurrentValue, 0.0f);
    automatic.Update(4.0f);
    EXPECT_EQ(automatic.CurrentValue, 4.0f);

    // SetTarget lifts the limit and takes the dolly's distance as the automatic offset.
    dolly_->Settings.Y.maxValue = 1.0f;
    // Both positions must be set before SetTarget, which measures dolly minus target along z: -6 -
    // 2 = -8.
    dolly_->transform()->position(engine::Vector3(0.0f, 3.0f, -6.0f));
    target_->position(engine::Vector3(1.0f, 1.0f, 2.0f));
    dolly_->SetTarget(target_);
    EXPECT_EQ(dolly_->Settings.Y.maxValue, std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(dolly_->Settings.Z.InitOffsetValue, -8.0f);
}

TEST_F(TargetFollowerTest, UnfollowXKeepsTheDollyAtZeroWhateverThePlayersX) {
    dolly_->Settings.X.AxisStyle = Style::Smooth;
    dolly_->Settings.X.AxisInterval = Interval::Automatic;
    // X glides while Z jumps, so that x is caught part of the way while z can be checked exactly
    // after a single frame.
    dolly_->Settings.Z.AxisStyle = Style::Instant;
    dolly_->Settings.Z.AxisInterval = Interval::Automatic;
    dolly_->Settings.Z.Offset = Offset::Automatic;
    dolly_->transform()->position(engine::Vector3(0.0f, 0.0f, -6.5f));
    // The target is still at the origin here, so the automatic z offset becomes -6.5. Moving the
    // player first would give another offset and change the 13.5 expected below.
    dolly_->SetTarget(target_);
    target_->position(engine::Vector3(2.0f, 0.0f, 10.0f));
    Frames(3);
    // Asserted because the zero checked later proves something only if the dolly had really left x
    // = 0.
    ASSERT_GT(dolly_->transform()->position().x, 0.1f);
    dolly_->UnfollowX();
    target_->position(engine::Vector3(-2.0f, 0.0f, 20.0f));
    // One frame is enough: x goes straight back to zero instead of gliding there, and z lands on
    // 20 - 6.5 = 13.5.
    Frames(1);
    EXPECT_EQ(dolly_->transform()->position().x, 0.0f);
    EXPECT_FLOAT_EQ(dolly_->transform()->position().z, 13.5f) << "z follows with its offset";
    EXPECT_EQ(dolly_->Settings.X.AxisInterval, Interval::Manual);
}

TEST_F(TargetFollowerTest, ATimedMoveArrivesOnTimeThenFallsBackToTriggeredSmoothFollowing) {
    dolly_->Settings.Y.AxisInterval = Interval::Triggered;
    dolly_->SetTarget(target_);
    // Puts Y at 12 at once, which the timed move then takes as its start. The order of these two
    // calls therefore fixes the path from 12 down to 0.
    dolly_->MoveToTargetInstantY(12.0f);
    dolly_->MoveToTargetInSecondsY(0.0f, 4.5f);
    // 135 frames at 60 Hz are 2.25 of the 4.5 seconds, so half of 12 is left. A frame moves the
    // axis about 0.044 units, and the tolerance of 0.1 allows for two frames of difference.
    Frames(135);  // 2.25 s: half way on the straight progress curve
    EXPECT_NEAR(dolly_->Settings.Y.CurrentValue, 6.0f, 0.1f);
    Frames(135);
    EXPECT_NEAR(dolly_->Settings.Y.CurrentValue, 0.0f, 1e-4f);
    // The end of a timed move changes the axis's style. Without this step back to Smooth the later
    // trigger would not move at a steady speed.
    EXPECT_EQ(dolly_->Settings.Y.AxisStyle, Style::Smooth);
    EXPECT_EQ(dolly_->Settings.Y.AxisInterval, Interval::Triggered);
    target_->position(engine::Vector3(0.0f, 5.0f, 0.0f));
    Frames(10);
    EXPECT_NEAR(dolly_->Settings.Y.CurrentValue, 0.0f, 1e-4f) << "moves only when triggered";
    dolly_->TriggerY(5.0f, false);
    // 12 frames are 0.2 seconds, and at 15 units per second that makes 3 of the 5 units. The check
    // is made on the way, so it measures the speed and not just the arrival.
    Frames(12);
    EXPECT_NEAR(dolly_->Settings.Y.CurrentValue, 3.0f, 0.01f) << "15 units per second";
}

TEST_F(TargetFollowerTest, ATimedMoveOnAnAutomaticAxisRetargetsFromItsCurrentValueWhileTheTimeRunsOn) {
    dolly_->Settings.Y.AxisInterval = Interval::Automatic;
    dolly_->SetTarget(target_);
    dolly_->MoveToTargetInSecondsY(0.0f, 1.0f);
    target_->position(engine::Vector3(0.0f, 6.0f, 0.0f));
    // Half of the second has passed and the target has been at 6 throughout, so the value is near
    // 3. One frame is worth 0.1 units here, hence the tolerance of 0.11.
    Frames(30);
    // Held by reference, so the later checks see the axis as it is after more frames.
    const Axis& y = dolly_->Settings.Y;
    EXPECT_NEAR(y.elapsed, 0.5f, 1e-3f);
    EXPECT_NEAR(y.CurrentValue, 3.0f, 0.11f);
    target_->position(engine::Vector3(0.0f, 2.0f, 0.0f));
    // The new target is noticed in the next update: the start value becomes the present one, about
    // 3, while elapsed keeps counting. The way from 3 to 2 therefore has only the remaining half
    // second.
    Frames(1);
    EXPECT_NEAR(y.startValue, 3.0f, 0.11f) << "the new start is where it was";
    // With these the move has had 61 frames, one more than its second needs, so it has arrived
    // exactly on 2.
    Frames(30);
    EXPECT_NEAR(y.CurrentValue, 2.0f, 1e-4f);
}

TEST_F(TargetFollowerTest, TheRaceIntroLowersAndLevelsTheDollyOverFourAndAHalfSeconds) {
    test_support::CameraRig rig = test_support::CameraRig::Make();
    rig.dolly->SetTarget(target_);
    rig.director->ActivateMultiplayerStartingSequence();
    EXPECT_TRUE(rig.dolly->UpdateRotation);
    // The activation itself writes the start values, so they can be read before a frame has run.
    // The dolly's transform gets its pitch in the frame that follows.
    EXPECT_EQ(rig.dolly->Settings.Y.CurrentValue, 12.0f);
    EXPECT_EQ(rig.dolly->RotationSettings.X.CurrentValue, 10.0f);
    Frames(1);
    // After one of 270 frames the pitch has dropped by about 0.04 degrees, well inside the
    // tolerance of 0.1.
    EXPECT_NEAR(rig.dolly->transform()->rotation().eulerAngles().x, 10.0f, 0.1f);
    // Together with the frame above this makes 271, one more than the 270 frames of 4.5 seconds,
    // so both moves have ended.
    Frames(270);
    EXPECT_NEAR(rig.dolly->transform()->position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(rig.dolly->RotationSettings.X.CurrentValue, 0.0f, 1e-4f);
    EXPECT_FALSE(rig.dolly->UpdateRotation) << "rotation updates stop when the pitch arrives";
    EXPECT_EQ(rig.dolly->RotationSettings.X.AxisInterval, Interval::Triggered);
}

TEST_F(TargetFollowerTest, FollowXTakesMinusTheActiveCamerasXAsItsOffsetOnEverySwitch) {
    test_support::CameraRig rig = test_support::CameraRig::Make();
    Character c = MakeCharacter();
    MakeLevel();
    rig.director->MoveCameraToLane(0, c.hub);
    rig.dolly->FollowX();
    // The offset is written by the switch of camera: the camera of lane 1 has x = 2, and its
    // negative, -2, becomes the offset.
    rig.director->MoveCameraToLane(1, c.hub);
    EXPECT_FLOAT_EQ(rig.dolly->Settings.X.OffsetValue, -2.0f);
    rig.dolly->UnfollowX();
    rig.director->MoveCameraToLane(-1, c.hub);
    // Zero shows two things: the earlier -2 is gone, and the switch to lane -1 has not written its
    // own camera's x.
    EXPECT_FLOAT_EQ(rig.dolly->Settings.X.OffsetValue, 0.0f) << "not while X is manual";
}

TEST_F(TargetFollowerTest, TheViewPointCarriesZPlusAHundredth) {
    auto* point = engine::GameObject::Create("Runner")->AddComponent<ViewPoint>();
    point->transform()->position(engine::Vector3(1.0f, 2.0f, 3.0f));
    Frames(1);
    const engine::Vector4 v = engine::Shader::GetGlobalVector("_ViewPoint");
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    EXPECT_FLOAT_EQ(v.z, 3.01f);
    EXPECT_FLOAT_EQ(v.w, 0.0f);
}

TEST_F(TargetFollowerTest, TheViewMatrixIsTheActiveCamerasViewAtItsXAndYWithoutDepth) {
    engine::GameObject* object = engine::GameObject::Create("Main Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    engine::GameObject* dummyObject = engine::GameObject::Create("DummyCamera");
    auto* dummy = dummyObject->AddComponent<engine::Camera>();
    auto* setter = object->AddComponent<ViewMatrixSetter>();
    setter->DummyCamera = dummy;
    // Called by hand after DummyCamera is set, so that Awake finds the field filled.
    setter->Awake();
    // The depth of 250 must not show up in the published matrix; the expected one is built with z
    // = 0.
    object->transform()->position(engine::Vector3(1.5f, 4.0f, 250.0f));
    object->transform()->rotation(engine::Quaternion::Euler(25.0f, 0.0f, 0.0f));

    Brisko::Base::MainBase::SetActiveCamera(nullptr, nullptr);
    // With no active camera the frame logs the gap, and in the same frame the enabled dummy camera
    // is reported and switched off.
    Frames(1);
    EXPECT_EQ(log.count("ActiveCamera null"), 1);
    EXPECT_EQ(log.count("DummyCamera should not be enabled!"), 1);
    EXPECT_FALSE(dummy->enabled());

    Brisko::Base::MainBase::SetActiveCamera(camera, nullptr);
    Frames(1);
    const engine::Matrix4x4 want = (engine::Matrix4x4::TRS(engine::Vector3(1.5f, 4.0f, 0.0f),
                                                           engine::Quaternion::Euler(25.0f, 0.0f, 0.0f), engine::Vector3::one()))
                                       .inverse();
    const engine::Matrix4x4 got = engine::Shader::GetGlobalMatrix("_ViewMatrixNoTranslate");
    // The matrices are compared by what they do to one point off all the axes, which a wrong
    // rotation or shift would move elsewhere.
    const engine::Vector3 p(3.0f, -2.0f, 7.0f);
    const engine::Vector3 a = got.MultiplyPoint(p);
    const engine::Vector3 b = want.MultiplyPoint(p);
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    // Depth is compared by size alone, because a view matrix may look along minus z while the
    // plain inverse built here keeps plus z.
    EXPECT_NEAR(std::fabs(a.z), std::fabs(b.z), 1e-4f);
    EXPECT_EQ(log.count("ActiveCamera null"), 1) << "only while it was missing";
    EXPECT_EQ(log.count("DummyCamera should not be enabled!"), 1);
    log.clear();
}

TEST_F(TargetFollowerTest, TheXFreezePinsTheBodysXOnlyWhileEnabled) {
    auto* vcam = engine::GameObject::Create("Cam")->AddComponent<engine::VirtualCamera>();
    auto* freeze = vcam->gameObject()->AddComponent<CCamXFreeze>();
    freeze->m_XPosition = -1.25f;
    vcam->transform()->position(engine::Vector3(4.0f, 3.0f, 2.0f));
    vcam->UpdateCameraState(engine::Vector3::up(), 1.0f / 60.0f, 1.5f);
    EXPECT_FLOAT_EQ(vcam->state().rawPosition.x, -1.25f);
    EXPECT_FLOAT_EQ(vcam->state().rawPosition.y, 3.0f);
    freeze->enabled(false);
    vcam->UpdateCameraState(engine::Vector3::up(), 1.0f / 60.0f, 1.5f);
    // The 4 comes back as soon as the component is off, so the freeze changed the computed state
    // and left the transform's own x alone.
    EXPECT_FLOAT_EQ(vcam->state().rawPosition.x, 4.0f);
}

TEST_F(TargetFollowerTest, TheFlippedCameraInvertsCullingOnlyAroundItsOwnDrawing) {
    auto* camera = engine::GameObject::Create("Mirror")->AddComponent<engine::Camera>();
    auto* flip = camera->gameObject()->AddComponent<FlipCameraProjection>();
    flip->flipAxis = engine::Vector3(-1.0f, 1.0f, 1.0f);
    const engine::Matrix4x4 own = camera->projectionMatrix();
    flip->OnPreCull();
    // Were the mirror applied to the last result, the second call would undo the first and the
    // sign below would be positive again.
    flip->OnPreCull();  // every frame from the camera's own matrices, not the last mirrored one
    EXPECT_FLOAT_EQ(camera->projectionMatrix()(0, 0), -own(0, 0));
    EXPECT_FALSE(engine::GL::invertCulling());
    // Mirroring one axis reverses the winding of the triangles, so culling has to be inverted
    // while this camera draws. The flag is global, and OnPostRender must put it back or the next
    // camera would draw its faces inside out.
    flip->OnPreRender();
    EXPECT_TRUE(engine::GL::invertCulling());
    flip->OnPostRender();
    EXPECT_FALSE(engine::GL::invertCulling());
}

}  // namespace
