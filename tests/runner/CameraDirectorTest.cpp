// The camera director on the level scene's rig, with a headless brain on the fixed 60 Hz clock: the
// priority switch, lane moves with the two runner cameras, the speed zoom, shakes and their signals,
// and that only the player drives the cameras.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/BehaviourRoutines.h"
#include "engine/vcam/Impulse.h"
#include "engine/vcam/SignalSource.h"
#include "runner/cameras/CameraController.h"
#include "runner/RunnerTestFixture.h"
#include "support/CameraRig.h"

namespace {

using namespace runner_test;
using engine::VirtualCamera;
using Shake = Enums::CameraShakeType;

// The two ends of the priority range. A switch gives the new camera the highest and the previous
// one the lowest, so no other priority can outrank the active view.
constexpr int32_t kLow = std::numeric_limits<int32_t>::min();
constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();

// Fixture with the camera rig, its director d_ and a record of each camera change. The impulse
// manager and the change callback are static, so both are reset around every test to keep one from
// leaking into the next.
class CameraDirectorTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        engine::ImpulseManager::Clear();
        engine::ImpulseManager::ignoreTimeScale(false);
        rig_ = test_support::CameraRig::Make();
        d_ = rig_.director;
        // The callback captures this fixture, so it must not outlive it; TearDown clears it.
        CameraController::cameraChanged = [this](const VirtualCamera& c) { shown_.push_back(c.gameObject()->name()); };
    }
    void TearDown() override {
        // Cleared before the base tears down the scene, so that nothing reported from there on
        // reaches shown_.
        CameraController::cameraChanged = nullptr;
        engine::ImpulseManager::Clear();
        engine::ImpulseManager::ignoreTimeScale(false);
        RunnerTest::TearDown();
    }

    // A player whose runner is not in the run (nothing else steers the cameras).
    Character Idle() {
        // The level is made on the first call only, which lets a test add further characters to
        // the same one.
        if (level_ == nullptr) MakeLevel();
        return MakeCharacter(Enums::CharacterType::Player);
    }

    std::string Active() const { return d_->ActiveCamera ? d_->ActiveCamera->gameObject()->name() : "none"; }
    // Reads the camera's local x, which is what lane moves set. There must be an active camera, as
    // the pointer is not checked.
    float ActiveX() const { return d_->ActiveCamera->transform()->localPosition().x; }

    test_support::CameraRig rig_;
    CameraController* d_ = nullptr;
    std::vector<std::string> shown_;
};

// The camera's x is the lane times a spacing chosen by mode and lane count: lane -1 is at -2 in a
// three-lane free run, but at -3 with five lanes or in a race.
TEST_F(CameraDirectorTest, LaneMovesAlternateTheRunnerCamerasAtTheTracksSpacing) {
    struct Case {
        const char* name;
        Enums::PLAYMODE mode;
        int32_t lanes;
        float spacing;
    };
    const Case cases[] = {
        {"three-lane free run", Enums::PLAYMODE::free_run, 3, 2.0f},
        {"five-lane free run", Enums::PLAYMODE::free_run, 5, 3.0f},
        {"race", Enums::PLAYMODE::multiplayer, 3, 3.0f},
    };
    Character c = Idle();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        stats().PlayMode = k.mode;
        level_->CurrentLaneCount(k.lanes);
        // Going through LookUp makes each case begin alike: lane 0 then picks the first runner
        // camera, and the next three moves must give 2, 1, 2.
        d_->SetCameraActive(d_->LookUp.get(), c.hub);
        d_->MoveCameraToLane(0, c.hub);
        ASSERT_EQ(Active(), "BasicRunner_Cam_1");
        // Drops the switches made while setting up, so the list holds just the three moves under
        // test.
        shown_.clear();
        const std::vector<std::string> want = {"BasicRunner_Cam_2", "BasicRunner_Cam_1", "BasicRunner_Cam_2"};
        const int32_t lanes[] = {1, 0, -1};
        for (size_t i = 0; i < 3; ++i) {
            d_->MoveCameraToLane(lanes[i], c.hub);
            EXPECT_EQ(Active(), want[i]);
            EXPECT_FLOAT_EQ(ActiveX(), static_cast<float>(lanes[i]) * k.spacing);
            EXPECT_EQ(d_->ActiveCamera->priority(), kHigh);
            EXPECT_EQ(d_->PrevCamera->priority(), kLow);
        }
        EXPECT_EQ(shown_, want);
        // The lane already shown: nothing at all.
        d_->MoveCameraToLane(-1, c.hub);
        EXPECT_EQ(shown_.size(), 3u);
    }
}

TEST_F(CameraDirectorTest, ALaneMoveFromAnotherViewAtThatXSwitchesToARunnerCamera) {
    Character c = Idle();
    d_->MoveCameraToLane(0, c.hub);
    d_->ActivateLookUpCamera(c.hub);
    ASSERT_EQ(Active(), "LookUp");
    // LookUp stands at the x of lane 0 too. A director that compared x alone would take the lane
    // as already shown and stay in the wrong view.
    ASSERT_FLOAT_EQ(ActiveX(), 0.0f);
    d_->MoveCameraToLane(0, c.hub);
    EXPECT_EQ(Active(), "BasicRunner_Cam_1") << "the runner camera that is not active";
    EXPECT_TRUE(d_->IsRunningCameraActive());
    // A camera x of 0.5 is taken to 0 (halves to even), so lane 0 is already shown.
    VirtualCamera* cam = d_->ActiveCamera.get();
    cam->transform()->localPosition(engine::Vector3(0.5f, 3.2f, -6.5f));
    d_->MoveCameraToLane(0, c.hub);
    EXPECT_EQ(d_->ActiveCamera.get(), cam);
}

TEST_F(CameraDirectorTest, TheSameCameraTwiceAndBotRequestsChangeNothing) {
    Character player = Idle();
    Character bot = MakeCharacter(Enums::CharacterType::Bot, engine::Vector3(2.0f, 0.0f, 0.0f));
    d_->MoveCameraToLane(0, player.hub);
    d_->ActivateWallRunLeftCamera(player.hub);
    // Serves as a marker: a repeated switch would set this previous camera to the lowest priority
    // again, so a surviving 5 proves that the second request did nothing.
    d_->BasicRunner_Cam_1->priority(5);  // what a second switch would have reset
    shown_.clear();
    d_->ActivateWallRunLeftCamera(player.hub);
    EXPECT_EQ(d_->BasicRunner_Cam_1->priority(), 5);
    EXPECT_EQ(d_->PrevCamera.get(), d_->BasicRunner_Cam_1.get());
    // Three requests from a bot, through lane move and direct activation; neither the active view
    // nor the record may change.
    d_->MoveCameraToLane(1, bot.hub);
    d_->ActivateLookDownCamera(bot.hub);
    d_->ActivateFirstPersonRunningCamera(bot.hub);
    EXPECT_EQ(Active(), "WallRunLeft");
    EXPECT_TRUE(shown_.empty());
}

TEST_F(CameraDirectorTest, ThePreviousViewGoesOffOnceTheBrainNoLongerShowsItButRunnerCamerasStayOn) {
    Character c = Idle();
    d_->MoveCameraToLane(0, c.hub);
    Frames(2);
    d_->ActivateLookUpCamera(c.hub);
    // Half a second outlasts the 0.4 s blend, so LookUp is fully shown and is the sole outgoing
    // view of the next blend.
    Frames(30);  // the 0.4 s blend from the runner camera is over
    d_->ActivateWallRunMiddleCamera(c.hub);
    Frames(1);
    ASSERT_TRUE(rig_.brain->IsBlending());
    EXPECT_TRUE(d_->LookUp->gameObject()->activeSelf()) << "still part of the blend";
    // Waits for the blend itself, not for a fixed time; the limit of 2 s keeps an endless blend
    // from hanging the test.
    for (int i = 0; i < 120 && rig_.brain->IsBlending(); ++i) Frames(1);
    // One more frame lets the director notice that the blend has ended and switch the old view
    // off.
    Frames(1);
    EXPECT_FALSE(d_->LookUp->gameObject()->activeSelf());
    d_->MoveCameraToLane(1, c.hub);
    Frames(60);
    d_->MoveCameraToLane(-1, c.hub);
    Frames(60);
    EXPECT_TRUE(d_->BasicRunner_Cam_1->gameObject()->activeSelf());
    EXPECT_TRUE(d_->BasicRunner_Cam_2->gameObject()->activeSelf());
    EXPECT_FALSE(d_->WallRunMiddle->gameObject()->activeSelf());
}

// The transition share divides the duration into in, hold and out. For 1.2 s at share 1, 0.3 s is
// halfway in and 0.9 s halfway out, both at 72.5 between 65 and 80; at share 0 the view is at 80
// almost at once.
TEST_F(CameraDirectorTest, TheZoomEasesInHoldsAndEasesOutByItsTransitionShare) {
    struct Case {
        float transition;
        float at;    // seconds after the start
        float fov;
    };
    // 1.2 s: transition 1 is 0.6 s in and 0.6 s out; transition 0 holds the whole time.
    const Case cases[] = {{1.0f, 0.3f, 72.5f}, {1.0f, 0.6f, 80.0f}, {1.0f, 0.9f, 72.5f}, {1.0f, 1.3f, 65.0f},
                          {0.0f, 0.05f, 80.0f}, {0.0f, 1.1f, 80.0f}, {0.0f, 1.3f, 65.0f}};
    Character c = RunningCharacter();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "transition " << k.transition << " at " << k.at);
        // Ends the previous case's zoom first, so that each one starts from the resting view of
        // 65.
        d_->StopZoom(true);
        d_->MoveCameraToLane(0, c.hub);
        d_->ZoomCamera(80.0f, 1.2f, k.transition, 25.0f);
        // Adding 0.5 before the cast rounds the product to the nearest frame, and one extra frame
        // starts the zoom: 0.3 s gives 18 + 1 = 19 frames.
        Frames(1 + static_cast<int>(k.at * 60.0f + 0.5f));
        EXPECT_NEAR(d_->ActiveCamera->lens.fieldOfView, k.fov, 0.5f);
    }
}

TEST_F(CameraDirectorTest, ANewZoomStartsFromThePartlyZoomedViewAndALaneMoveHandsTheZoomOver) {
    Character c = RunningCharacter();
    d_->MoveCameraToLane(0, c.hub);
    d_->ZoomCamera(85.0f, 2.0f, 1.0f, 35.0f);
    // One frame to start and 30 of the 60 frames of easing in: 65 plus half of 20 is 75.
    Frames(31);  // half way in: 75
    const float partial = d_->currentFOV;
    ASSERT_NEAR(partial, 75.0f, 0.5f);
    d_->ZoomCamera(90.0f, 2.0f, 1.0f, 35.0f);
    Frames(2);
    // One step of sixty from 75 towards 90 is about 75.25. A zoom that started over from 65 would
    // be near 65.4, far outside the tolerance.
    EXPECT_NEAR(d_->currentFOV, partial + (90.0f - partial) / 60.0f, 0.3f) << "the second zoom starts at 75";
    // The runner changes lanes: its own check moves the camera.
    VirtualCamera* first = d_->ActiveCamera.get();
    c.runner->CurrentLane = 1;
    // The runner's lane is 2.5 wide while the camera moves by 2, hence the different x expected
    // below.
    c.object->transform()->position(engine::Vector3(2.5f, 0.0f, c.object->transform()->position().z));
    Frames(1);
    VirtualCamera* second = d_->ActiveCamera.get();
    ASSERT_NE(second, first);
    EXPECT_FLOAT_EQ(ActiveX(), 2.0f);
    Frames(10);
    EXPECT_GT(second->lens.fieldOfView, 70.0f) << "the new runner camera zooms on";
    // Well past the 120 frames of the second zoom, so its easing out is over too.
    Frames(150);
    EXPECT_FALSE(d_->zoomActive);
    // Both cameras took part in the zoom, so both must return to the resting view; otherwise the
    // next lane move could bring back one that is still zoomed.
    for (const VirtualCamera* cam : {first, second}) {
        EXPECT_FLOAT_EQ(cam->lens.fieldOfView, 65.0f);
        EXPECT_NEAR(cam->transform()->rotation().eulerAngles().x, 25.0f, 0.01f);
    }
    EXPECT_TRUE(d_->zoomCams.empty());
}

// The two refusals differ: a duration of 0.01 s is turned down silently, while a usable one
// without a running basic runner logs a message.
TEST_F(CameraDirectorTest, ZoomsOfAtMostAHundredthOfASecondOrWithoutTheBasicRunnerAreRefused) {
    d_->MoveCameraToLane(0, nullptr);
    d_->ZoomCamera(80.0f, 0.01f, 1.0f, 25.0f);
    EXPECT_FALSE(d_->zoomActive);
    EXPECT_EQ(log.count("Unsupported controller for camera zoom"), 0);
    d_->ZoomCamera(80.0f, 1.0f, 1.0f, 25.0f);
    EXPECT_FALSE(d_->zoomActive);
    EXPECT_EQ(log.count("Unsupported controller for camera zoom"), 1);
    log.clear();
}

// Adds a running player with an impulse source of its own. The source is given to the hub, where
// the shakes find it, and is kept here so that tests can read the definition each shake wrote.
class CameraShakeTest : public CameraDirectorTest {
protected:
    void SetUp() override {
        CameraDirectorTest::SetUp();
        c_ = RunningCharacter();
        source_ = c_.object->AddComponent<engine::ImpulseSource>();
        c_.hub->cameraImpulseSource = source_;
        d_->MoveCameraToLane(0, c_.hub);
    }
    std::shared_ptr<engine::FixedSignal> Finite(float seconds) {
        auto s = engine::ScriptableObject::CreateInstance<engine::FixedSignal>();
        // The curve is flat at 0, so the signal has a length but no movement; that is enough for
        // the envelope checks.
        s->y = engine::AnimationCurve::Linear(0.0f, 0.0f, seconds, 0.0f);
        return s;
    }
    Character c_;
    engine::ImpulseSource* source_ = nullptr;
};

TEST_F(CameraShakeTest, AShakeTakesItsEnvelopeFromTheSignalKindAndItsGainFromTheMultiplier) {
    auto finite = Finite(0.4f);
    auto noise = engine::ScriptableObject::CreateInstance<engine::NoiseSettings>();
    noise->position.y = {{8.0f, 0.1f}};
    // Signals are looked up by the number of their shake type. The locals finite and noise keep
    // them alive while the shakes use them.
    d_->shakeSignals[static_cast<size_t>(Shake::Character_Power_Boom_Shake)] = finite.get();
    d_->shakeSignals[static_cast<size_t>(Shake::Side_Collision_Shake)] = noise.get();
    struct Case {
        Shake type;
        float duration, strength;
        float sustain, decay, gain;
    };
    // With a finite signal the duration 1.25 is split evenly into 0.625 of sustain and 0.625 of
    // decay. With noise, a duration of 1 gives 0.2 and 2 instead.
    const Case cases[] = {{Shake::Character_Power_Boom_Shake, 1.25f, 1.5f, 0.625f, 0.625f, 1.5f},
                          {Shake::Side_Collision_Shake, 1.0f, 1.0f, 0.2f, 2.0f, 1.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.type));
        // Removes the impulse of the previous case, so the count of 1 means that this shake
        // started exactly one.
        engine::ImpulseManager::Clear();
        d_->ShakeCamera(k.type, k.duration, k.strength, false);
        const engine::ImpulseDefinition& def = source_->impulseDefinition;
        EXPECT_EQ(def.signal.get(), d_->shakeSignals[static_cast<size_t>(k.type)].get());
        EXPECT_FLOAT_EQ(def.timeEnvelope.sustainTime, k.sustain);
        EXPECT_FLOAT_EQ(def.timeEnvelope.decayTime, k.decay);
        EXPECT_FLOAT_EQ(def.amplitudeGain, k.gain);
        EXPECT_EQ(engine::ImpulseManager::activeImpulseCount(), 1);
    }
    engine::ImpulseManager::Clear();
    d_->ShakeCamera(Shake::Full_Collision_Shake, 1.0f, 1.0f, false);
    EXPECT_EQ(engine::ImpulseManager::activeImpulseCount(), 0) << "a signal not loaded shakes nothing";
}

TEST_F(CameraShakeTest, AShakeOnUnscaledTimeReturnsTheImpulsesToScaledTimeOnceItsEnvelopeHasEnded) {
    auto finite = Finite(0.25f);
    d_->shakeSignals[static_cast<size_t>(Shake::Collision_Shake)] = finite.get();
    d_->ShakeCamera(Shake::Collision_Shake, 1.0f, 1.0f, true);
    ASSERT_TRUE(engine::ImpulseManager::ignoreTimeScale());
    // Sustain and decay of 0.35 s each: 0.7 s, 42 frames.
    Frames(40);
    // After 40 of the 42 frames the envelope is still running, and after 44 it has ended. The two
    // checks bracket the return without fixing its exact frame.
    EXPECT_TRUE(engine::ImpulseManager::ignoreTimeScale());
    Frames(4);
    EXPECT_FALSE(engine::ImpulseManager::ignoreTimeScale());
    d_->ShakeCamera(Shake::Collision_Shake, 1.0f, 1.0f, false);
    EXPECT_FALSE(engine::ImpulseManager::ignoreTimeScale()) << "later shakes keep scaled time";
}

TEST_F(CameraDirectorTest, SignalsThatFailToLoadAreNamedAndSkipped) {
    // Runs on the director as a coroutine, so the frames after it give the loads time to fail one
    // by one.
    engine::StartCoroutine(*d_, d_->LoadSignalSources());
    Frames(5);
    EXPECT_EQ(log.count("LoadSignalSources failed Side_Collision_Shake"), 1);
    // Eight failures show that loading goes on past the first one; the shorter text also counts
    // the message checked above.
    EXPECT_EQ(log.count("LoadSignalSources failed "), 8);
    for (const auto& s : d_->shakeSignals) EXPECT_EQ(s.get(), nullptr);
    log.clear();
}

}  // namespace
