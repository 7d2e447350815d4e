// Virtual cameras and the brain: picking by priority, blends by the blend table, live queries, the
// time base, pipeline stages and extensions, impulses, the frame order and the timeline camera track.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/AnimationTypes.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/serialize/Json.h"
#include "engine/time/Time.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/Impulse.h"
#include "engine/vcam/VirtualCamera.h"
#include "engine/vcam/VirtualCameraExtension.h"
#include "engine/vcam/VirtualCameraTypes.h"

using namespace engine;

namespace {

// Runs scenes of virtual cameras under one real camera and checks the pose that camera ends up
// with. The fixture puts the Camera and the CameraBrain on the same object and gives the brain a
// blend table; tests then add virtual cameras, change priorities or settings, call Frames and read
// the result through Shown. The expected numbers rest on a frame step of 0.1 s, so one frame of a
// 1 s linear blend is a tenth of the way. Time scale and impulses are reached through static
// calls: tests that change the scale set it back to 1, and impulses are cleared around each test.
class CameraBrainTest : public tibbo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAnimationTypes();
        RegisterVirtualCameraTypes();
        ImpulseManager::Clear();
        GameObject* camObject = GameObject::Create("Main Camera");
        camera = camObject->AddComponent<Camera>();
        brain = camObject->AddComponent<CameraBrain>();
        table = std::make_unique<CameraBlendTable>();
        ASSERT_TRUE(JsonOverwrite(*table, R"({"blends": [
            {"from": "Cam_A", "to": "Cam_B", "blend": {"style": "Linear", "time": 1}},
            {"from": "*", "to": "Cam_A", "blend": {"style": "Cut"}},
            {"from": "Cam_B", "to": "*", "blend": {"style": "Linear", "time": 0.5}}]})"));
        // The brain gets a plain pointer; the fixture's unique_ptr owns the table and releases it
        // after TearDown has run.
        brain->customBlends(table.get());
    }
    void TearDown() override {
        ImpulseManager::Clear();
        EngineTest::TearDown();
    }

    VirtualCamera* MakeCamera(const char* name, Vector3 position, int32_t priority, float fov = 60.0f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->position(position);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority(priority);
        v->lens.fieldOfView = fov;
        return v;
    }
    // Reads the object that carries the real camera, so it gives the blended result and not the
    // pose of a single virtual camera.
    Vector3 Shown() const { return brain->transform()->position(); }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    std::unique_ptr<CameraBlendTable> table;
};

TEST_F(CameraBrainTest, BlendsByTheTableAndReportsBlending) {
    VirtualCamera* a = MakeCamera("Cam_A", {0, 0, 0}, 10, 40.0f);
    VirtualCamera* b = MakeCamera("Cam_B", {10, 0, 0}, 5, 60.0f);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(Shown().x, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 40.0f);

    // Give B the highest priority: a 1 s linear blend from A.
    b->priority(20);
    // The blend already advances in the frame that starts it: 0.1 s of 1 s puts x at 10 * 0.1 = 1.
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_TRUE(brain->IsBlending());
    ASSERT_NE(brain->ActiveBlend(), nullptr);
    EXPECT_FLOAT_EQ(brain->ActiveBlend()->duration, 1.0f);
    EXPECT_TRUE(brain->IsLive(a));
    EXPECT_TRUE(brain->IsLive(b));
    EXPECT_NEAR(Shown().x, 1.0f, 1e-4f);
    // Five frames in all are 0.5 s, so x is 5 and the field of view is halfway from 40 to 60,
    // which is 50.
    Frames(4);
    EXPECT_NEAR(Shown().x, 5.0f, 1e-4f);
    EXPECT_NEAR(camera->fieldOfView(), 50.0f, 1e-3f);
    // Ten frames complete the 1 s blend; from then on A adds nothing to the picture and is no
    // longer live.
    Frames(5);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FALSE(brain->IsLive(a));
    EXPECT_NEAR(Shown().x, 10.0f, 1e-4f);

    // Anything to A is a cut.
    a->priority(30);
    // B to A fits two rows, "*" to Cam_A and Cam_B to "*". The cut has to win: under the 0.5 s row
    // the camera would still be blending here, at x = 8.
    Frames(1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(Shown().x, 0.0f, 1e-5f);

    // Look-ups: exact pair, a wildcard entry, and the default blend when the table has nothing.
    VirtualCamera* c = MakeCamera("Cam_C", {0, 10, 0}, 1);
    EXPECT_FLOAT_EQ(brain->LookupBlend(a, b).BlendTime(), 1.0f);
    EXPECT_FLOAT_EQ(brain->LookupBlend(b, c).BlendTime(), 0.5f);
    EXPECT_FLOAT_EQ(brain->LookupBlend(c, a).BlendTime(), 0.0f);
    EXPECT_FLOAT_EQ(brain->LookupBlend(a, c).BlendTime(), 2.0f);
    // Starts as true so that the check below passes only if the look-up itself writes false.
    bool found = true;
    table->GetBlendForVirtualCameras("Cam_A", "Cam_C", brain->defaultBlend, &found);
    EXPECT_FALSE(found);
}

TEST_F(CameraBrainTest, InterruptedBlendStartsFromThePicture) {
    VirtualCamera* a = MakeCamera("Cam_A", {0, 0, 0}, 10);
    VirtualCamera* b = MakeCamera("Cam_B", {10, 0, 0}, 5);
    VirtualCamera* c = MakeCamera("Cam_C", {10, 10, 0}, 1);
    Frames(1);
    b->priority(20);
    Frames(5);  // half-way: x = 5
    c->priority(40);  // B -> any: 0.5 s, from the still picture at (5, 0, 0)
    // One frame is 0.1 of 0.5 s, a fifth of the way: x = 5 + 5 * 0.2 = 6 and y = 10 * 0.2 = 2. A
    // is not live any more because the blend starts from a still picture, not from the running A
    // to B blend.
    Frames(1);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_FALSE(brain->IsLive(a));
    EXPECT_NEAR(Shown().x, 6.0f, 1e-3f);
    EXPECT_NEAR(Shown().y, 2.0f, 1e-3f);
    Frames(4);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(Shown().y, 10.0f, 1e-4f);
    // A disabled camera leaves the choice; equal priorities go to the one enabled last.
    c->enabled(false);
    // Ties B with A at 10. B was created after A, so switching A off and on is what makes A the
    // later one.
    b->priority(10);
    a->enabled(false);
    a->enabled(true);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
}

TEST_F(CameraBrainTest, HonoursTheTimeScaleOrRealTime) {
    MakeCamera("Cam_A", {0, 0, 0}, 10);
    VirtualCamera* b = MakeCamera("Cam_B", {10, 0, 0}, 5);
    Frames(1);
    Time::timeScale(0.0f);
    b->priority(20);
    // The blend starts, as IsBlending shows, but scaled time adds 0 s per frame and x stays at A's
    // position.
    Frames(3);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(Shown().x, 0.0f, 1e-5f);  // frozen with the game
    brain->ignoreTimeScale = true;
    // Three unscaled frames are 0.3 s of the 1 s blend, so x = 3; the frozen frames before them
    // have added nothing.
    Frames(3);
    EXPECT_NEAR(Shown().x, 3.0f, 1e-4f);
    Time::timeScale(1.0f);
}

// Replaces the x position after the body stage.
class FreezeX : public VirtualCameraExtension {
public:
    float x = 5.0f;
    // Grows by one entry for each callback and is not cleared between frames, so its contents are
    // compared after exactly one frame.
    std::vector<CameraStage> stages;
    // The state comes by reference, so a change made after one stage is carried on into the final
    // pose.
    void PostPipelineStageCallback(VirtualCamera*, CameraStage stage, CameraState& state, float) override {
        stages.push_back(stage);
        if (stage == CameraStage::Body) state.rawPosition.x = x;
    }
};

TEST_F(CameraBrainTest, PipelineStagesAndTheExtensionHook) {
    VirtualCamera* v = MakeCamera("Cam_A", {1, 2, 3}, 10);
    auto* freeze = v->gameObject()->AddComponent<FreezeX>();
    Frames(1);
    // Comparing the whole list checks the order and also that each stage is reported once per
    // frame.
    EXPECT_EQ(freeze->stages, (std::vector<CameraStage>{CameraStage::Body, CameraStage::Aim, CameraStage::Noise,
                                                         CameraStage::Finalize}));
    EXPECT_NEAR(Shown().x, 5.0f, 1e-5f);
    EXPECT_NEAR(Shown().y, 2.0f, 1e-5f);
    EXPECT_NEAR(v->transform()->position().x, 1.0f, 1e-5f);  // "do nothing" body: the transform stays
    freeze->enabled(false);
    Frames(1);
    EXPECT_NEAR(Shown().x, 1.0f, 1e-5f);

    // A transposer follows its target at an offset in the target's frame; a hard look-at aims at it.
    GameObject* runner = GameObject::Create("runner");
    runner->transform()->position({0, 0, 20});
    runner->transform()->rotation(Quaternion::Euler(0, 90, 0));
    v->follow(runner->transform());
    v->lookAt(runner->transform());
    v->body.type = CameraBodyType::Transposer;
    // The offset is turned with the runner: -5 along its forward axis, now +x, gives (-5, 2, 0),
    // and adding (0, 0, 20) gives (-5, 2, 20). Zero damping lets the camera arrive there within
    // one frame.
    v->body.followOffset = {0, 2, -5};
    v->body.damping = {0, 0, 0};
    v->aim.type = CameraAimType::HardLookAt;
    Frames(1);
    // Facing +x, "behind" is -x.
    EXPECT_NEAR(Vector3::Distance(Shown(), {-5, 2, 20}), 0.0f, 1e-4f);
    Vector3 forward = brain->transform()->forward();
    Vector3 toRunner = Vector3::Normalize(Vector3(0, 0, 20) - Shown());
    EXPECT_NEAR(Vector3::Dot(forward, toRunner), 1.0f, 1e-5f);
    // With damping, a jump of the target is caught up over time.
    v->body.damping = {0.5f, 0.5f, 0.5f};
    runner->transform()->position({0, 0, 30});
    Frames(1);
    float behind = 30.0f - Shown().z;
    // The target has jumped 10 units along z. The camera must still trail by more than 1 after one
    // frame and be within 0.05 ten frames later.
    EXPECT_GT(behind, 1.0f);
    Frames(10);
    EXPECT_NEAR(Shown().z, 30.0f, 0.05f);

    // A composer aims so that the target shows off centre.
    v->aim.type = CameraAimType::Composer;
    v->aim.damping = 0.0f;
    v->aim.screenX = 0.75f;
    Frames(1);
    // Viewport coordinates run from 0 to 1 with the centre at 0.5, so the target should appear
    // three quarters across and, with the vertical setting untouched, at mid height.
    Vector3 seen = camera->WorldToViewportPoint(runner->transform()->position());
    EXPECT_NEAR(seen.x, 0.75f, 1e-3f);
    EXPECT_NEAR(seen.y, 0.5f, 1e-3f);
}

TEST_F(CameraBrainTest, ImpulseMovesTheCameraAndDiesOut) {
    VirtualCamera* v = MakeCamera("Cam_A", {0, 0, 0}, 10);
    v->gameObject()->AddComponent<ImpulseListener>();
    FixedSignal bump;
    bump.y = AnimationCurve({Keyframe(0.0f, 1.0f), Keyframe(1.0f, 1.0f)});  // a steady push up
    GameObject* hit = GameObject::Create("hit");
    auto* source = hit->AddComponent<ImpulseSource>();
    source->impulseDefinition.signal = Ptr<SignalSourceAsset>(&bump);
    source->impulseDefinition.amplitudeGain = 2.0f;
    // The middle value holds the push for 0.25 s. The frames at 0.1 and 0.2 s show curve value 1
    // times gain 2; by 0.4 s the impulse is over and no longer counted.
    source->impulseDefinition.timeEnvelope = {0.0f, 0.25f, 0.0f};
    Frames(1);
    source->GenerateImpulse();
    EXPECT_EQ(ImpulseManager::activeImpulseCount(), 1);
    Frames(1);
    EXPECT_NEAR(Shown().y, 2.0f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(Shown().y, 2.0f, 1e-4f);
    Frames(2);
    EXPECT_NEAR(Shown().y, 0.0f, 1e-6f);
    EXPECT_EQ(ImpulseManager::activeImpulseCount(), 0);

    // A decaying envelope fades; far beyond the impact radius nothing arrives; no signal, no impulse.
    source->impulseDefinition.timeEnvelope = {0.0f, 0.0f, 0.4f};
    source->GenerateImpulse();
    Frames(1);
    float first = Shown().y;
    Frames(2);
    EXPECT_GT(first, Shown().y);
    EXPECT_GT(Shown().y, 0.0f);
    Frames(3);
    EXPECT_NEAR(Shown().y, 0.0f, 1e-6f);
    // Holding for 1 s ensures that the zero read one frame later comes from the distance and not
    // from an impulse that has run out.
    source->impulseDefinition.timeEnvelope = {0.0f, 1.0f, 0.0f};
    source->GenerateImpulseAt({5000, 0, 0}, {0, -1, 0});
    Frames(1);
    EXPECT_NEAR(Shown().y, 0.0f, 1e-6f);
    source->impulseDefinition.signal.reset();
    source->GenerateImpulse();
    // Twenty frames are 2 s, longer than the 1 s envelope, so nothing of the distant impulse can
    // be left in the count.
    Frames(20);
    EXPECT_EQ(ImpulseManager::activeImpulseCount(), 0);

    // On unscaled time impulses play while the game is frozen.
    source->impulseDefinition.signal = Ptr<SignalSourceAsset>(&bump);
    ImpulseManager::ignoreTimeScale(true);
    brain->ignoreTimeScale = true;
    Time::timeScale(0.0f);
    source->GenerateImpulse();
    Frames(1);
    EXPECT_NEAR(Shown().y, 2.0f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(Shown().y, 0.0f, 1e-6f);
    Time::timeScale(1.0f);
}

TEST_F(CameraBrainTest, NoiseShakesByItsGain) {
    VirtualCamera* v = MakeCamera("Cam_A", {0, 0, 0}, 10);
    NoiseSettings shake;
    shake.position.y.push_back({3.0f, 0.5f});
    v->noise.profile = Ptr<NoiseSettings>(&shake);
    v->noise.amplitudeGain = 0.0f;
    Frames(3);
    EXPECT_NEAR(Shown().y, 0.0f, 1e-6f);
    v->noise.amplitudeGain = 1.0f;
    // A single noise sample may lie close to zero, so the largest of twenty frames is kept to
    // prove that there is movement at all.
    float most = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        most = std::max(most, std::fabs(Shown().y));
        EXPECT_LE(std::fabs(Shown().y), 0.5f);
    }
    EXPECT_GT(most, 0.01f);
}

// Moves its object late in the frame, like the camera dolly.
class Dolly : public Behaviour {
public:
    void LateUpdate() override { transform()->position(transform()->position() + Vector3(0, 0, 1)); }
};

TEST_F(CameraBrainTest, BrainRunsAfterTheLateUpdates) {
    GameObject* dolly = GameObject::Create("dolly");
    dolly->AddComponent<Dolly>();
    VirtualCamera* v = MakeCamera("Cam_A", {0, 0, 0}, 10);
    // Passing false keeps the local position, so the camera rides along with the dolly from the
    // origin. After three late moves z is 3; a brain that ran before LateUpdate would show 2.
    v->transform()->SetParent(dolly->transform(), false);
    Frames(3);
    EXPECT_NEAR(Shown().z, 3.0f, 1e-5f);  // this frame's late move is already shown
}

TEST_F(CameraBrainTest, TimelineCameraTrackOverridesThePriorities) {
    VirtualCamera* a = MakeCamera("Cam_A", {0, 0, 0}, 10);
    GameObject* scene = GameObject::Create("cutscene");
    // With priority 0 against A's 10, this camera can become active only through the track.
    VirtualCamera* shot = MakeCamera("Shot", {0, 0, -7}, 0);
    shot->transform()->SetParent(scene->transform(), true);
    TimelineAsset show;
    show.duration(1.0);
    TrackAsset& t = show.AddTrack("Cameras", "Camera");
    t.clips.push_back({0.0, 0.5, 0.0, 1.0, {}, "Shot"});
    auto* director = scene->AddComponent<PlayableDirector>();
    director->playableAsset(&show);
    std::vector<PlayableBinding> outputs = show.outputs();
    ASSERT_EQ(*outputs[0].outputTargetType, typeid(CameraBrain));
    director->SetGenericBinding(outputs[0].sourceObject, brain);
    // Without the table and with a cut as default, the shot is reached at once. The default of 2 s
    // would still be blending at the first check.
    brain->customBlends(nullptr);
    brain->defaultBlend = CameraBlendDefinition(CameraBlendStyle::Cut, 0.0f);
    director->Play();
    Frames(2);
    EXPECT_EQ(brain->ActiveVirtualCamera(), shot);
    EXPECT_NEAR(Shown().z, -7.0f, 1e-5f);
    // At 0.7 s the clip, which ends at 0.5 s, has released the camera while the 1 s timeline is
    // still playing, so the priorities decide again.
    Frames(5);  // past the clip
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    Frames(5);  // the director stopped
    EXPECT_EQ(brain->overrideCamera(), nullptr);
}

}  // namespace
