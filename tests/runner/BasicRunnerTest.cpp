// The basic runner on a character made from the template, on a flat road, with a fixed 60 Hz clock: the
// tuning record, Init, the request operations, holds and glides, the four action routines (lane change,
// jump, slide and roll, drop), determinism, and a steady frame that allocates nothing.
#include <cmath>
#include <filesystem>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "characters/CharacterInfoAsset.h"
#include "characters/skills/PogostickSkill.h"
#include "core/AudioSystem.h"
#include "core/EffectPlayer.h"
#include "core/Main.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/TempBundles.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Object.h"
#include "engine/random/Random.h"
#include "ghosts/record/GhostDataRecorder.h"
#include "ghosts/Multiplayer.h"
#include "engine/scene/Instantiate.h"
#include "runner/cameras/CameraController.h"
#include "support/CameraRig.h"
#include "engine/vcam/Impulse.h"
#include "engine/vcam/SignalSource.h"
#include "engine/ui/RectTransform.h"
#include "level/LaneAsset.h"
#include "runner/RunnerTestFixture.h"
#include "runner/cameras/TargetFollower.h"
#include "support/CountingAllocator.h"
#include "ui/InputActions.h"

namespace runner_test {
namespace {

using engine::Vector3;
using Enums::MOVEMENTSTATE;


// Drives the running character of the packed template frame by frame and compares its position,
// state flags, counters, sounds and recorded ghost events with worked-out numbers. SetUp loads the
// template and a model from the packed bundle and takes the camera director and dolly from a rig;
// Live() then clones both assets into an enabled player and stores it in hub_ and runner_, which
// Pos(), Place() and Falling() act on. A test issues a request, steps time with Frames() or
// Until(), and reads the result, because most requests just set a flag that a routine picks up on
// the next frame. Tests that need several characters destroy the old one and call Live() again.
class BasicRunnerTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        // The packed content: the template and a character model with the running controller.
        const std::filesystem::path packed =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "StreamingAssets" / "bundleresources";
        // The content is looked for beside the executable's own directory: a binary at
        // /out/bin/tests reads /out/StreamingAssets/bundleresources. A skip here leaves SetUp
        // before the bundle is loaded; GoogleTest then leaves out the test body but still runs
        // TearDown, which has to cope with null members.
        if (!std::filesystem::exists(packed)) GTEST_SKIP() << "content not packed";
        bundle_ = engine::AssetBundle::LoadFromFile(packed.string());
        // A fatal failure in SetUp keeps the test body from running, so Live() does not get to
        // clone a null template or model.
        ASSERT_NE(bundle_, nullptr);
        prototype_ = bundle_->LoadAsset<engine::GameObject>("Prefabs/MainCharacter.prefab");
        ASSERT_NE(prototype_, nullptr);
        model_ = bundle_->LoadAsset<engine::GameObject>("Prefabs/Characters/Models/Tibbo.prefab");
        ASSERT_NE(model_, nullptr);
        rig_ = test_support::CameraRig::Make();
        // Shortcuts into rig_, which has to stay alive as long as they are used.
        cameras_ = rig_.director;
        dolly_ = rig_.dolly;
        MakeLevel(3000.0f);
    }
    void TearDown() override {
        // The base tears down first, while the bundle behind prototype_ and model_ is still
        // loaded. Unloading first would take the assets away under objects made from them. Both
        // pointers are out of date after this until SetUp loads them again.
        RunnerTest::TearDown();
        engine::AssetBundle::UnloadAllAssetBundles(true);
    }

    // A player made from the template, enabled for the run, with its four routines started.
    BasicRunnerController* Live(const Vector3& position = Vector3()) {
        // A second call makes another character and points hub_ and runner_ at it; the earlier one
        // stays in the scene unless the test destroys it.
        engine::GameObject* object = engine::Instantiate(prototype_);
        // The position has to be set before EnableCharacter(), since the starting lane is worked
        // out from this x and the character is put on the ground under it.
        object->transform()->position(position);
        hub_ = object->GetComponent<MainCharacterController>();
        // The model under the character and its animator, as the character rig leaves them.
        hub_->MyAnimator = engine::Instantiate(model_, object->transform(), false)->GetComponent<engine::Animator>();
        hub_->characterType = Enums::CharacterType::Player;
        // The level is told about its main character before the character is enabled, in the same
        // order as in the test that builds the character by hand.
        level_->MainCharacterController = hub_;
        hub_->EnableCharacter();
        runner_ = hub_->BasicRunner.get();
        // One routine starts per frame, so four frames are the least that leaves lane change,
        // jump, slide and drop all running. HasStarted is still false at this point; it turns true
        // on the fifth frame.
        Frames(4);
        return runner_;
    }

    Vector3 Pos() const { return hub_->transform()->position(); }
    // Writes the transform and nothing else: CurrentLane, the movement state and pending requests
    // stay as they were, so a test can put the runner somewhere its flags do not agree with.
    void Place(const Vector3& p) { hub_->transform()->position(p); }

    // Frames until `done` (at most limit); the frames taken.
    template <class F>
    int Until(F done, int limit = 600) {
        // The condition is tested before each frame, so the result is 0 when it already holds, and
        // a lambda that also tracks a peak sees the starting frame too. Running into the limit
        // (600 frames, 10 s) is not a failure here: a caller that depends on the condition has to
        // check it afterwards.
        int n = 0;
        while (n < limit && !done()) {
            Frames(1);
            ++n;
        }
        return n;
    }

    // In the air, falling under the drop routine.
    void Falling(float height) {
        // Height first, then the state: no frame passes between the two lines, so the fall starts
        // from exactly this height. x and z are kept.
        Place(Vector3(Pos().x, height, Pos().z));
        runner_->ChangeMovementState(MOVEMENTSTATE::Dropping);
    }

    static int32_t Stat(RUNTIMESTAT stat) { return RuntimeStatisticsBase::Get(stat); }

    engine::AssetBundle* bundle_ = nullptr;
    engine::GameObject* prototype_ = nullptr;
    engine::GameObject* model_ = nullptr;
    // The lane the active camera shows (its x over the lane spacing).
    int32_t CameraLane() const {
        const engine::VirtualCamera* active = cameras_->ActiveCamera.get();
        // Rounding gives the nearest lane even if the camera is slightly off it. -99 is no lane
        // number, so a missing active camera fails the comparison instead of passing as lane 0.
        return active != nullptr ? static_cast<int32_t>(std::lround(active->transform()->localPosition().x / CameraController::LaneSpacing()))
                                 : -99;
    }

    test_support::CameraRig rig_;
    CameraController* cameras_ = nullptr;
    TargetFollower* dolly_ = nullptr;
    // Both belong to the character of the latest Live() call. After a test destroys that character
    // it needs a new Live() before it uses Pos() or Place() again.
    MainCharacterController* hub_ = nullptr;
    BasicRunnerController* runner_ = nullptr;
};

// ---- settings and Init ----

TEST_F(BasicRunnerTest, ATuningRecordWithoutACurveNamesItAndTheDefaultsAreTheDocumentedOnes) {
    // The curves are emptied before Live(), because the errors counted below are logged while the
    // character is being started.
    tuning_->BasicRunnerSettings.JumpCurve = engine::AnimationCurve();
    tuning_->BasicRunnerSettings.LaneChangeJumpCurve = engine::AnimationCurve();
    BasicRunnerController* runner = Live();
    // The runner points at the tuning record itself and holds no copy, so a test can still change
    // a value after Live() and have it seen.
    EXPECT_EQ(runner->Settings, &tuning_->BasicRunnerSettings);
    EXPECT_EQ(log.count(engine::LogType::Error, "BasicRunnerSettings curve missing JumpCurve"), 1);
    EXPECT_EQ(log.count(engine::LogType::Error, "BasicRunnerSettings curve missing LaneChangeJumpCurve"), 1);
    // This shorter text is part of both messages above, so a total of 2 means that no further
    // curve was reported missing.
    EXPECT_EQ(log.count(engine::LogType::Error, "BasicRunnerSettings curve missing"), 2);

    // A freshly constructed record, independent of tuning_, so the curve edits above and the
    // fixture's own values do not show in it.
    const RunnerSettings::BasicRunnerSettings d;
    EXPECT_EQ(d.LaneChangeDuration, 1.0f);
    EXPECT_EQ(d.LaneChangeJumpHeight, 1.0f);
    EXPECT_EQ(d.SlideDistance, 5.0f);
    EXPECT_EQ(d.JumpDistance, 5.0f);
    EXPECT_EQ(d.JumpHeight, 1.5f);
    EXPECT_EQ(d.DropSpeed, 10.0f);
    EXPECT_EQ(d.QuickLandingSpeed, 30.0f);
    EXPECT_EQ(d.QuickLandingRollDistance, 5.0f);
    EXPECT_EQ(d.PogostickJumpHeight, 1.5f);
    EXPECT_EQ(d.GlideSpeed, 2.0f);
    EXPECT_EQ(d.SPCameraDefaultFOV, 65.0f);
    EXPECT_EQ(d.MPCameraDefaultFOV, 75.0f);
    EXPECT_EQ(d.CameraDefaultXRotation, 25.0f);
    EXPECT_EQ(d.colFlyBackDistance, 7.0f);
    EXPECT_EQ(d.colFlySideMaxBounces, 2);
    // Lengths cannot be negative, so a sum of 0 means that each of the three curves is empty. A
    // tuning record therefore has to bring its own curves.
    EXPECT_EQ(d.LaneChangeMovementCurve.length() + d.JumpCurve.length() + d.PogostickJumpCurve.length(), 0);
}

TEST_F(BasicRunnerTest, CheckSettingsTimesSlidesAndRollsByTheTargetSpeedAndSetsTheCameraByPlayMode) {
    struct Case {
        const char* name;
        Enums::PLAYMODE mode;
        // Number of speed increases so far. Step 0 runs at 20 units/s and step 4 at 40, which
        // halves the time needed for the same 5 units.
        int32_t speedStep;
        float slide;
        float fov;
    };
    const Case cases[] = {
        {"free run, first step: 5 units at 20", Enums::PLAYMODE::free_run, 0, 0.25f, 65.0f},
        {"free run, last step: 5 units at 40", Enums::PLAYMODE::free_run, 4, 0.125f, 65.0f},
        {"race", Enums::PLAYMODE::multiplayer, 0, 0.25f, 75.0f},
    };
    BasicRunnerController* runner = Live();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        stats().PlayMode = k.mode;
        RuntimeStatisticsBase::Set(RUNTIMESTAT::SpeedIncreaseCount, k.speedStep);
        // Mode and speed step were changed after Live(), so the settings are evaluated again by
        // hand. Durations are distance over target speed: 5 / 20 = 0.25 s and 5 / 40 = 0.125 s.
        // Slide and roll agree because both distances are 5.
        runner->CheckSettings();
        EXPECT_FLOAT_EQ(runner->SlideDuration, k.slide);
        EXPECT_FLOAT_EQ(runner->RollDuration, k.slide);
        // Free run takes the single-player field of view from the record, a race the multiplayer
        // one; the x rotation is the same for both.
        EXPECT_EQ(cameras_->defaultFOV, k.fov);
        EXPECT_EQ(cameras_->defaultXRotation, 25.0f);
    }
}

TEST_F(BasicRunnerTest, InitPutsTheCharacterOnItsLaneAndTheGroundAndClearsAJumpInProgress) {
    struct Case {
        float x;
        int32_t lane;
        float laneX;
    };
    // Within half a lane of the middle is the middle lane; otherwise the closest.
    for (const Case& k : {Case{1.2f, 0, 0.0f}, Case{-1.3f, -1, -2.5f}, Case{2.0f, 1, 2.5f}}) {
        // Lanes are 2.5 apart, so the middle one reaches to 1.25 on either side. 1.2 stays on lane
        // 0, -1.3 is just past the border and goes to lane -1 at x -2.5, and 2.0 goes to lane 1 at
        // 2.5.
        SCOPED_TRACE(k.x);
        BasicRunnerController* runner = Live(Vector3(k.x, 4.0f, 10.0f));
        EXPECT_EQ(runner->CurrentLane, k.lane);
        EXPECT_FLOAT_EQ(Pos().x, k.laneX);
        // The character was made at height 4; it stands on the ground without a fall having been
        // played.
        EXPECT_EQ(Pos().y, 0.0f);
        EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Running);
        EXPECT_EQ(CameraLane(), k.lane);
        // The extra frame lets the destruction take effect before the next case makes its
        // character.
        engine::Object::Destroy(hub_->gameObject());
        Frames(1);
    }

    BasicRunnerController* runner = Live();
    runner->Jump(1);
    // The jump peaks at about 1.5, so a height above 1 is reached well inside it and Init has a
    // real jump to break off.
    Until([&] { return runner->JumpInProgress && Pos().y > 1.0f; });
    // Set by hand so that Init meets both a running jump and a queued one; if the queued one
    // survived, it would start in the frames below.
    runner->JumpRequestPending = true;
    runner->Init(0.0f);
    EXPECT_FALSE(runner->JumpInProgress || runner->JumpRequestPending || runner->DropInProgress);
    EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Running);
    EXPECT_EQ(Pos().y, 0.0f);
    // A jump routine that had kept its old progress would write a new height within these frames.
    Frames(5);
    EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Running) << "the interrupted jump does not come back";
    EXPECT_EQ(Pos().y, 0.0f);
}

// ---- requests ----

TEST_F(BasicRunnerTest, RequestsSetTheirFlagsAndCancelTheOthersAsTheTableSays) {
    BasicRunnerController* runner = Live();

    // A second jump while one is pending: counted, nothing else.
    runner->Jump(1);
    runner->SlideRequestPending = true;  // a marker a new jump request would clear
    runner->Jump(1);
    EXPECT_TRUE(runner->JumpRequestPending);
    EXPECT_TRUE(runner->SlideRequestPending);
    // Both swipes are counted although the second one changed nothing: the counter stands for
    // input, not for jumps made.
    EXPECT_EQ(Stat(RUNTIMESTAT::CountJump), 2);
    runner->SlideRequestPending = false;
    // The request turns into a jump when the jump routine next runs, one frame after the call.
    Frames(1);
    ASSERT_TRUE(runner->JumpInProgress);
    Until([&] { return runner->MovementState == MOVEMENTSTATE::Running; });

    // The outermost lanes refuse to go further, uncounted.
    runner->CurrentLane = 1;
    // CurrentLane was set by hand without moving the character, since the limit is checked against
    // the lane number and not against x.
    runner->MoveRight(1);
    runner->CurrentLane = -1;
    runner->MoveLeft(1);
    EXPECT_FALSE(runner->LaneChangeRequestPending);
    // The sum covers both directions at once: a refused swipe leaves its counter at 0 as well as
    // the request flag.
    EXPECT_EQ(Stat(RUNTIMESTAT::CountSwipeRight) + Stat(RUNTIMESTAT::CountSwipeLeft), 0);
    runner->CurrentLane = 0;

    // A jump cancels a pending lane change.
    runner->MoveLeft(1);
    EXPECT_TRUE(runner->LaneChangeRequestPending);
    EXPECT_EQ(runner->RequestedLane, -1);
    // Called in the same frame as MoveLeft(), before the lane routine has seen the request. A
    // frame later the change would already be running and there would be no request left to
    // cancel.
    runner->Jump(1);
    EXPECT_FALSE(runner->LaneChangeRequestPending);
    Frames(1);
    EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Jumping);
    // RequestedLane had been -1, but the lane moves on just when the routine takes the request, so
    // the cancelled change leaves no trace here.
    EXPECT_EQ(runner->CurrentLane, 0);
    Until([&] { return runner->MovementState == MOVEMENTSTATE::Running; });

    // A sideways swipe cancels a pending jump and ends a running slide.
    runner->Slide(1);
    Frames(1);
    ASSERT_EQ(runner->MovementState, MOVEMENTSTATE::Sliding);
    // Sliding swaps the active collider for the low one. The check after the interruption makes
    // sure the standing one is back, or the character would go on running with a slide's body.
    EXPECT_EQ(runner->ActiveCollider.get(), runner->SlideCollider.get());
    // Set directly, because Jump() would have effects of its own on the slide.
    runner->JumpRequestPending = true;
    runner->MoveRight(1);
    EXPECT_FALSE(runner->JumpRequestPending);
    // The swipe just marks the slide for interruption; the slide ends and the lane change begins
    // together on the next frame. CurrentLane becomes the target at the start of the change, not
    // on arrival.
    EXPECT_TRUE(runner->SlideInterruptionPending);
    Frames(1);
    EXPECT_FALSE(runner->SlideInProgress);
    EXPECT_EQ(runner->ActiveCollider.get(), runner->StandCollider.get());
    EXPECT_TRUE(runner->LaneChangeInProgress);
    EXPECT_EQ(runner->CurrentLane, 1);

    // A lane outside the level's lanes is logged and ignored; the current lane silently.
    runner->ChangeLane(5);
    runner->ChangeLane(runner->CurrentLane);
    EXPECT_EQ(log.count(engine::LogType::Error, "ChangeLane out of bounds 5"), 1);
    // With the line above this proves the second call silent: one error in total, and it belongs
    // to lane 5.
    EXPECT_EQ(log.count(engine::LogType::Error), 1);
}

TEST_F(BasicRunnerTest, DownEndsAStuntOrTheResumeFlightInsteadOfSlidingAndNoInputControlIgnoresEverything) {
    BasicRunnerController* runner = Live();
    runner->StuntState = Enums::StuntState::PerformingStunt;
    runner->Slide(1);
    // The swipe is used up by the stunt: it neither queues a slide nor breaks off a jump.
    EXPECT_FALSE(runner->SlideRequestPending || runner->JumpInterruptionPending);
    runner->StuntState = Enums::StuntState::None;

    // This animator flag is what tells Slide() that the resume flight is on. The swipe then asks
    // for the flight to be aborted and is not counted as a slide.
    runner->MyAnimator->SetBool(MovementController::SuperHeroID, true);
    runner->Slide(1);
    EXPECT_TRUE(runner->abortResumeFly);
    EXPECT_FALSE(runner->SlideRequestPending);
    EXPECT_EQ(Stat(RUNTIMESTAT::CountSlide), 0);
    runner->MyAnimator->SetBool(MovementController::SuperHeroID, false);

    // In this control state the request methods return before they touch a flag or a counter, and
    // Hold() reports false.
    runner->ControlState = Enums::CONTROLSTATE::MovementControl;
    runner->MoveLeft(1);
    runner->MoveRight(1);
    runner->Jump(1);
    runner->Slide(1);
    EXPECT_FALSE(runner->Hold());
    EXPECT_FALSE(runner->LaneChangeRequestPending || runner->JumpRequestPending || runner->SlideRequestPending);
    for (RUNTIMESTAT stat : {RUNTIMESTAT::CountSwipeLeft, RUNTIMESTAT::CountSwipeRight, RUNTIMESTAT::CountJump,
                             RUNTIMESTAT::CountSlide}) {
        EXPECT_EQ(Stat(stat), 0);
    }
    // Half a second in which a request that had slipped through would have moved the character or
    // changed its state.
    Frames(30);
    EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Running);
    EXPECT_EQ(Pos().x, 0.0f);
}

// ---- holds and glides ----

TEST_F(BasicRunnerTest, AHoldGlidesOnlyPastTheTopOfAJumpAndTheReleaseFallsAtDropSpeed) {
    // The input component has to exist before the character starts, because the start writes its
    // hold settings.
    auto* input = engine::GameObject::Create("Input")->AddComponent<Brisko::Input::InputActions>();
    // A high, long jump leaves room to measure: 20 units at 20 units/s is a full second in the
    // air, enough for the glide and the fall after it.
    tuning_->BasicRunnerSettings.JumpHeight = 6.0f;
    tuning_->BasicRunnerSettings.JumpDistance = 20.0f;  // a second up and down
    BasicRunnerController* runner = Live();
    // The run's start switches hold processing off; a glide accessory would switch it back on.
    input->ProcessHolds = true;
    runner->Jump(1);
    Until([&] { return runner->JumpInProgress; });
    Frames(5);
    // A positive angle means the jump is still going up and a value of 0 or less that it is past
    // its top. The hold depends on this sign, which is why the same call fails here and succeeds
    // later.
    EXPECT_GT(runner->JumpAngle, 0.0f);
    EXPECT_FALSE(hub_->HandleHold()) << "still rising";
    EXPECT_FALSE(hub_->IsHolding);
    EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Jumping);

    // The hub asks again while the touch is held; past the top the jump becomes a glide.
    Until([&] { return runner->JumpAngle <= 0.0f; });
    EXPECT_TRUE(hub_->HandleHold());
    EXPECT_TRUE(hub_->IsHolding);
    EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Dropping);
    EXPECT_TRUE(runner->GlideInProgress);
    EXPECT_EQ(hub_->lastSwipeType, Enums::SWIPETYPE::Hold);
    // Leaves the frames in which the glide takes over out of the measurement that follows.
    Frames(2);
    float y = Pos().y;
    Frames(30);
    EXPECT_NEAR(y - Pos().y, 2.0f * 0.5f, 1e-3f) << "2 units/s for half a second";

    hub_->HandleTapEnd();
    EXPECT_FALSE(runner->GlideInProgress);
    y = Pos().y;
    Frames(6);
    // Six frames are 0.1 s, so at the drop speed of 10 units/s the fall is 1 unit. The glide's 2
    // units/s would give just 0.2.
    EXPECT_NEAR(y - Pos().y, 10.0f * 0.1f, 1e-3f);
    Until([&] { return runner->MovementState == MOVEMENTSTATE::Running; });
    // After landing a new glide is possible again, though a hold on the ground is still refused.
    EXPECT_TRUE(runner->CanStartGlide);
    EXPECT_FALSE(runner->Hold()) << "on the ground";

    // A new jump ends a hold.
    hub_->IsHolding = true;
    runner->Jump(1);
    EXPECT_FALSE(hub_->IsHolding);
}

TEST_F(BasicRunnerTest, HoldsAreOffWithoutAGlideAccessoryAndARaceLeavesTheSwipeSettingAlone) {
    auto* input = engine::GameObject::Create("Input")->AddComponent<Brisko::Input::InputActions>();
    BasicRunnerController* runner = Live();
    // Set to true first, so that the check can be seen writing false in free run, and in the race
    // below leaving the value alone.
    tuning_->swipeSettings.SwipeCanInterruptHold = true;
    EXPECT_FALSE(runner->CheckEnableProcessHolds());
    EXPECT_FALSE(tuning_->swipeSettings.SwipeCanInterruptHold);
    EXPECT_FALSE(input->ProcessHolds || input->ProcessHoldAfterSwipe);

    stats().PlayMode = Enums::PLAYMODE::multiplayer;
    tuning_->swipeSettings.SwipeCanInterruptHold = true;
    EXPECT_FALSE(runner->CheckEnableProcessHolds());
    EXPECT_TRUE(tuning_->swipeSettings.SwipeCanInterruptHold);
}

// ---- the routines ----

TEST_F(BasicRunnerTest, TheFourRoutinesStartOnFourFramesInOrderAndTheStartIsDoneAfter) {
    // Built by hand because Live() would already have run the four frames this test looks at one
    // by one.
    engine::GameObject* object = engine::Instantiate(prototype_);
    hub_ = object->GetComponent<MainCharacterController>();
    hub_->MyAnimator = engine::Instantiate(model_, object->transform(), false)->GetComponent<engine::Animator>();
    hub_->characterType = Enums::CharacterType::Player;
    level_->MainCharacterController = hub_;
    hub_->EnableCharacter();
    BasicRunnerController* runner = hub_->BasicRunner.get();
    engine::RoutineHandle* handles[] = {&runner->ChangeLaneHandle, &runner->JumpHandle, &runner->SlideHandle,
                                        &runner->DropHandle};
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE(frame);
        Frames(1);
        EXPECT_EQ(runner->StartStatusCounter, frame);
        // After frame n the handles 0 to n-1 run and the later ones do not: after frame 2, lane
        // change and jump run while slide and drop still wait.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(handles[i]->IsRunning(), i < frame);
        // Even on the fourth frame, with all routines running, the start does not count as done;
        // that takes one more frame, which leaves the counter at 4.
        EXPECT_FALSE(runner->HasStarted);
    }
    Frames(1);
    EXPECT_TRUE(runner->HasStarted);
    EXPECT_EQ(runner->CheckStartStatus(), MovementController::UPDATE_STATUS::Done);
    EXPECT_EQ(runner->StartStatusCounter, 4);

    // Paused, a request waits; resumed, it is taken.
    runner->Pause();
    for (engine::RoutineHandle* h : handles) EXPECT_TRUE(h->IsPaused());
    runner->MoveLeft(1);
    // Pausing stops the routines but not the requests: the flag is set at once and stays until a
    // resumed routine takes it.
    Frames(3);
    EXPECT_TRUE(runner->LaneChangeRequestPending);
    runner->Resume();
    Frames(1);
    EXPECT_TRUE(runner->LaneChangeInProgress);
    EXPECT_EQ(runner->CurrentLane, -1);

    // They end with the character's object.
    std::vector<engine::RoutineHandle> kept;
    // Copied by value: `handles` points at members of the runner, which goes away with the
    // character, whereas the copies can still be asked afterwards.
    for (engine::RoutineHandle* h : handles) kept.push_back(*h);
    engine::Object::Destroy(object);
    Frames(1);
    for (const engine::RoutineHandle& h : kept) EXPECT_FALSE(h.IsRunning());
}

TEST_F(BasicRunnerTest, ALaneChangeHopsOnTheGroundReachesItsLaneAndAReturnRunsBackFromItsProgressLessATenth) {
    BasicRunnerController* runner = Live();
    // A whole change: 1 s, a hop of 1 at its middle, on the lane's x at the end, back on the ground.
    runner->MoveLeft(1);
    float top = 0.0f;
    // Both flags are needed in the condition. Before the first frame no change is in progress yet,
    // and it is the pending request that keeps the loop from ending at 0 frames. The 61 expected
    // frames are 60 for the 1 s change and one at its edge.
    const int frames = Until([&] {
        top = std::max(top, Pos().y);
        return runner->LaneChangeRequestPending == false && !runner->LaneChangeInProgress;
    });
    EXPECT_NEAR(frames, 61, 1);
    EXPECT_NEAR(top, 1.0f, 0.01f);
    // Compared exactly, since the end of a change puts the character on the lane's x and not on
    // the last interpolated value.
    EXPECT_EQ(Pos().x, -2.5f);
    EXPECT_NEAR(Pos().y, 0.0f, 1e-5f);
    // During a change PreviousLane is the lane being left; once it is done it catches up with the
    // lane reached.
    EXPECT_EQ(runner->PreviousLane, -1);

    // Reversed at 40 % of the way: back over 0.3 s.
    runner->MoveRight(1);
    // 40 % of the 2.5 between the lanes is 1 unit, so the return is asked for once x has reached
    // -1.5.
    Until([&] { return Pos().x >= -2.5f + 0.4f * 2.5f; });
    // The real progress is measured, because the frame that crosses -1.5 lands slightly beyond it.
    // The expected time below is derived from this value.
    const float m = (Pos().x + 2.5f) / 2.5f;
    runner->MoveLeft(1);
    EXPECT_TRUE(runner->LaneChangeInterruptionPending);
    Frames(1);
    EXPECT_EQ(runner->CurrentLane, -1);
    // On the lane at the first frame past the return's duration.
    const int back = Until([&] { return Pos().x == -2.5f; });
    // With m at 0.4 the return takes 0.4 - 0.1 = 0.3 s, about 18 frames. One frame of tolerance
    // covers the step in which the end is noticed.
    EXPECT_NEAR(back / 60.0f, m - 0.1f, 1.0f / 60.0f + 1e-4f);
    EXPECT_NEAR(back / 60.0f, 0.3f, 2.0f / 60.0f);
    Frames(1);
    EXPECT_FALSE(runner->LaneChangeInProgress);
    EXPECT_NEAR(Pos().y, 0.0f, 1e-5f);
}

TEST_F(BasicRunnerTest, ALaneChangeInAJumpDoesNotHopAndOneThatMeetsARampEndsOnItsLane) {
    BasicRunnerController* runner = Live();
    runner->Jump(1);
    Frames(3);
    ASSERT_TRUE(runner->JumpInProgress);
    runner->MoveRight(1);
    Frames(1);
    EXPECT_TRUE(runner->LaneChangeInProgress);
    // The hop belongs to changes made on the ground. During a jump the height is the jump
    // routine's, and a second writer of y would spoil the arc.
    EXPECT_FALSE(runner->LaneChangeJumpOn);
    // Waits for both to finish, so the next change starts from lane 1 with the feet on the ground
    // and does hop.
    Until([&] { return !runner->LaneChangeInProgress && runner->MovementState == MOVEMENTSTATE::Running; });

    runner->MoveLeft(1);
    Frames(10);
    ASSERT_TRUE(runner->LaneChangeJumpOn);
    // After 10 of 60 frames the character is still far from lane 0, so the x of exactly 0 below
    // cannot be ordinary progress.
    ASSERT_GT(Pos().x, 0.5f);
    // Set by hand in place of a real ramp. The hop and the ramp would both set the height, and the
    // change gives way by finishing its sideways move in one step.
    runner->IsOnRamp = true;
    Frames(1);
    EXPECT_EQ(Pos().x, 0.0f) << "at once on the target lane";
    Frames(1);
    // The frame that reaches the lane still belongs to the change; its flag falls one frame later.
    EXPECT_FALSE(runner->LaneChangeInProgress);
}

TEST_F(BasicRunnerTest, AJumpSwipedWhileFallingStartsOnTheFirstFrameOnTheGround) {
    BasicRunnerController* runner = Live();
    Falling(3.0f);
    runner->Jump(1);
    int grounded = -1;
    for (int i = 0; i < 40 && runner->MovementState != MOVEMENTSTATE::Jumping; ++i) {
        Frames(1);
        // Remembers just the first frame at height 0; later frames on the ground do not move it.
        if (Pos().y == 0.0f && grounded < 0) grounded = i;
        if (grounded < 0) {
            EXPECT_TRUE(runner->JumpRequestPending);
            EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Dropping);
        }
        if (runner->MovementState == MOVEMENTSTATE::Jumping) {
            // The landing frame ends the fall and the frame after it starts the jump, so no
            // further running frame is lost in between.
            EXPECT_EQ(i, grounded + 1);
        }
    }
    // The check inside the loop is passed over if no jump comes, so this one makes sure that it
    // did.
    EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Jumping);
    // 3 / 10 = 0.3 s, about 18 frames, so a landing before index 16 would mean the fall was too
    // fast.
    EXPECT_GT(grounded, 15) << "3 units at 10 units/s";
}

TEST_F(BasicRunnerTest, DownInAJumpFallsAtThirtyAndRollsFiveUnitsAndDownInAFallSlidesOnLanding) {
    BasicRunnerController* runner = Live();
    runner->Jump(1);
    // The jump lasts 15 frames (5 units at 20 units/s), so after 8 it is near its top and there is
    // height left to fall.
    Frames(8);
    runner->Slide(1);
    // The state changes inside the call and does not wait for a routine, unlike a slide on the
    // ground.
    EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::QuickLanding);
    float y = Pos().y;
    Frames(1);
    EXPECT_NEAR(y - Pos().y, 0.5f, 1e-4f) << "30 units/s";
    Until([&] { return runner->MovementState != MOVEMENTSTATE::QuickLanding; });
    // The quick landing ends on the ground and the roll is picked up by the slide routine a frame
    // later.
    Frames(1);
    ASSERT_EQ(runner->MovementState, MOVEMENTSTATE::Rolling);
    EXPECT_EQ(runner->ActiveCollider.get(), runner->SlideCollider.get());
    const float z = Pos().z;
    Until([&] { return runner->MovementState != MOVEMENTSTATE::Rolling; });
    // 0.25 s at 20 units/s. The tolerance is one frame's travel, 20 / 60, because the end is seen
    // on a whole frame.
    EXPECT_NEAR(Pos().z - z, 5.0f, 20.0f / 60.0f + 1e-3f) << "RollDuration at 20 units/s";
    EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Running);

    Falling(2.0f);
    runner->Slide(1);
    EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Dropping);
    y = Pos().y;
    Frames(6);
    // Six frames at 10 units/s make 1 unit. Had the swipe started a quick landing as it does in a
    // jump, the drop would be 3 units.
    EXPECT_NEAR(y - Pos().y, 1.0f, 1e-4f) << "the fall stays at 10 units/s";
    Until([&] { return Pos().y == 0.0f; });
    Frames(1);
    EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Sliding);
    // A slide lasts the slide clip (0.8 s), not SlideDuration (0.25 s).
    const int frames = Until([&] { return runner->MovementState != MOVEMENTSTATE::Sliding; });
    // 0.8 s x 60 = 48 frames; with SlideDuration it would be 15.
    EXPECT_NEAR(frames, 48, 1);
    EXPECT_EQ(runner->ActiveCollider.get(), runner->StandCollider.get());

    // A slide asked for during a slide follows it without a running frame between.
    runner->Slide(1);
    Frames(10);
    ASSERT_EQ(runner->MovementState, MOVEMENTSTATE::Sliding);
    runner->Slide(1);
    const int chained = Until([&] { return runner->MovementState != MOVEMENTSTATE::Sliding; });
    // Two slides of 48 frames. Until() stops at the first frame that is not sliding, so a single
    // running frame between the two would end the count near 48.
    EXPECT_NEAR(10 + chained, 96, 2);
    // One in the jump, one in the fall and two in the chain: a swipe counts whatever it turned
    // into.
    EXPECT_EQ(Stat(RUNTIMESTAT::CountSlide), 4);
}

TEST_F(BasicRunnerTest, AModifiedJumpScalesOnThePogoCurveAndOnlyAboveTwoAndAHalfPlaysSpeedLines) {
    // A pogo curve of its own, to tell it from the jump curve.
    tuning_->BasicRunnerSettings.PogostickJumpCurve = engine::AnimationCurve(
        {engine::Keyframe(0.0f, 0.0f), engine::Keyframe(0.25f, 1.0f), engine::Keyframe(1.0f, 0.0f)});
    struct Case {
        float modifier;
        int32_t speedLines;
        float offset;
    };
    // The level's speed-lines pool: a played effect is taken from it.
    engine::GameObject* lines = engine::GameObject::Create("SpeedLines");
    // The template for the pool stays inactive, so it is not itself an effect being shown.
    lines->SetActive(false);
    lines->AddComponent<EffectPlayer>();
    level_->EffectPools.resize(LevelController::kEffectPoolCount);
    auto& pool = level_->EffectPools[static_cast<size_t>(ResLoadEnums::EffectPrefabs::Effect_SpeedLines_in_Space)];
    pool = std::make_unique<Brisko::Base::ObjectPool>(lines->transform(), "speed lines", 2);
    pool->AddItemToPool(true);
    // An effect may come from the pool's stock or be made new when the stock is empty, so both
    // counts are added and compared with their sum before the jump.
    auto played = [&] { return pool->CountTakenFromPool + pool->CountInstantiated; };
    for (const Case& k : {Case{4.0f, 1, -1.5f}, Case{2.0f, 0, 0.0f}}) {
        SCOPED_TRACE(k.modifier);
        const int32_t before = played();
        BasicRunnerController* runner = Live();
        // Asks for a jump with a modifier that applies to this one jump: nextJumpModifier is back
        // at 0 as soon as the jump has started, so the next one is an ordinary jump.
        runner->ForceJump(k.modifier);
        Frames(1);
        ASSERT_TRUE(runner->JumpInProgress);
        EXPECT_EQ(runner->jumpCurve, &tuning_->BasicRunnerSettings.PogostickJumpCurve);
        // Height and distance are scaled alike. A modifier of 4 gives 1.5 x 4 = 6 high and 5 x 4 =
        // 20 long, a modifier of 2 gives 3 and 10.
        EXPECT_FLOAT_EQ(runner->jumpHeight, 1.5f * k.modifier);
        EXPECT_FLOAT_EQ(runner->jumpDistance, 5.0f * k.modifier);
        EXPECT_EQ(runner->nextJumpModifier, 0.0f);
        EXPECT_EQ(played() - before, k.speedLines);
        EXPECT_EQ(runner->speedLines.get() != nullptr, k.speedLines == 1);
        // During a modified jump the camera dolly follows the height continuously; after the jump
        // it is back on triggered updates. The lowered offset comes with the stronger jump alone.
        EXPECT_EQ(dolly_->Settings.Y.AxisInterval, TargetFollower::UpdateInterval::Automatic);
        EXPECT_EQ(dolly_->Settings.Y.OffsetValue, k.offset);
        float top = 0.0f;
        Until([&] {
            top = std::max(top, Pos().y);
            return !runner->JumpInProgress;
        });
        // The peak is compared with 0.3 above the scaled height: 6.3 for modifier 4 and 3.3 for
        // modifier 2.
        EXPECT_NEAR(top, 0.3f + 1.5f * k.modifier, 0.05f);
        EXPECT_EQ(dolly_->Settings.Y.AxisInterval, TargetFollower::UpdateInterval::Triggered);
        engine::Object::Destroy(hub_->gameObject());
        Frames(1);
    }
}

TEST_F(BasicRunnerTest, AtTheLastSpeedStepAJumpCoversTwiceTheDistanceInTheSameTime) {
    struct Case {
        int32_t step;
        float distance;
    };
    int firstFrames = 0;
    // The row for step 0 has to come first, because its frame count is what the other rows are
    // compared with.
    for (const Case& k : {Case{0, 5.0f}, Case{2, 7.5f}, Case{4, 10.0f}}) {
        SCOPED_TRACE(k.step);
        BasicRunnerController* runner = Live();
        RuntimeStatisticsBase::Set(RUNTIMESTAT::SpeedIncreaseCount, k.step);
        runner->Jump(1);
        Frames(1);
        ASSERT_TRUE(runner->JumpInProgress);
        // Distance grows with speed: 5 at 20 units/s, 7.5 at 30 and 10 at 40. Each is 0.25 s, so
        // the arc feels the same at any of these steps.
        EXPECT_FLOAT_EQ(runner->jumpDistance, k.distance);
        const float z = Pos().z;
        const int frames = Until([&] { return runner->MovementState == MOVEMENTSTATE::Running; });
        if (k.step == 0) firstFrames = frames;
        EXPECT_EQ(frames, firstFrames);
        // The allowed error is a tenth of the distance, so it widens together with the distance
        // covered in one frame.
        EXPECT_NEAR(Pos().z - z, k.distance, k.distance / 10.0f);
        engine::Object::Destroy(hub_->gameObject());
        Frames(1);
    }
    EXPECT_NEAR(firstFrames, 15, 1) << "5 units at 20 units/s";
}

TEST_F(BasicRunnerTest, TheMenuLoadingEndsTheLaneChangeRoutineAndCutsAJumpWhereItIs) {
    BasicRunnerController* runner = Live();
    runner->MoveLeft(1);
    runner->Jump(1);  // cancels the lane change: taken again below
    Frames(10);
    runner->MoveLeft(1);
    Frames(2);
    // Both movements have to be under way, since the menu treats them differently: the lane
    // routine ends for good, while the jump routine lives on and merely loses its current jump.
    ASSERT_TRUE(runner->JumpInProgress && runner->LaneChangeInProgress);
    main_->menuIsLoading = true;
    Frames(2);
    // Taken after the cut; x may lie between two lanes and has to stay there, as nothing is left
    // to finish the change.
    const Vector3 p = Pos();
    EXPECT_FALSE(runner->JumpInProgress);
    EXPECT_FALSE(runner->ChangeLaneHandle.IsRunning());
    EXPECT_TRUE(runner->JumpHandle.IsRunning());
    Frames(10);
    EXPECT_EQ(Pos().x, p.x) << "no more sideways steps";
    EXPECT_NE(runner->MovementState, MOVEMENTSTATE::Jumping) << "the cut jump is not taken back to its start height";
    EXPECT_TRUE(runner->DropInProgress || Pos().y == 0.0f) << "with nothing under it the character falls";
    main_->menuIsLoading = false;
}

// ---- determinism and allocation ----

// The character's position after every frame of a script of hub commands, hashed.
uint64_t Mix(uint64_t h, float v) {
    // The float's bit pattern is hashed, so two runs match when they agree to the last bit. Even
    // 0.0 and -0.0 count as different.
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof(bits));
    // Feeds the four bytes in, lowest first, with the xor-then-multiply step of 64-bit FNV-1a. The
    // order matters: the same values in another sequence give another hash.
    for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
    return h;
}

TEST_F(BasicRunnerTest, AScriptOfCommandsGivesTheSamePathEveryRunAndMovingOneCommandChangesIt) {
    struct Command {
        int frame;
        float dx;
        float dy;
    };
    const std::vector<Command> script = {{10, -1, 0}, {30, 0, 1}, {45, 1, 0}, {50, 1, 0},
                                         {90, 0, -1}, {100, 0, 1}, {130, 0, -1}, {160, -1, 0}};
    // Tears the fixture down and sets it up again, so that no run inherits level, character or
    // counters from the one before. The last SetUp() is matched by the TearDown() that GoogleTest
    // calls.
    auto run = [&](const std::vector<Command>& commands) {
        TearDown();
        SetUp();
        Live();
        std::vector<uint64_t> hashes;
        uint64_t h = 1469598103934665603ull;
        size_t next = 0;
        for (int frame = 0; frame < 220; ++frame) {
            // Commands go in before the frame that bears their number, and several may share one
            // frame. The list has to be sorted by frame: a command whose frame has already passed
            // would hold up those behind it.
            while (next < commands.size() && commands[next].frame == frame) {
                hub_->HandleSwipeInput(commands[next].dx, commands[next].dy);
                ++next;
            }
            Frames(1);
            const Vector3 p = Pos();
            // The hash runs on from frame to frame, so entry i stands for the whole path up to
            // frame i and the last entry is enough to compare complete runs.
            h = Mix(Mix(Mix(h, p.x), p.y), p.z);
            hashes.push_back(h);
        }
        return hashes;
    };
    const std::vector<uint64_t> first = run(script);
    EXPECT_EQ(run(script), first);
    std::vector<Command> moved = script;
    // Frame 45 becomes 46, which is still before the next command at 50, so the list stays sorted.
    moved[2].frame += 1;
    const std::vector<uint64_t> other = run(moved);
    // Entry 44 is the last one before the original command acts at frame 45; up to there both
    // scripts are identical.
    EXPECT_EQ(other[44], first[44]) << "the same until the moved command";
    EXPECT_NE(other.back(), first.back());
}

TEST_F(BasicRunnerTest, ARunningFrameWithTheRoutinesWaitingOrMovingAllocatesNothing) {
    BasicRunnerController* runner = Live();
    // Gives start-up work time to finish, so one-time allocations do not fall into the counted
    // frames.
    Frames(30);
    log.clear();
    {
        tibbo::test::AllocationCounter counter;
        Frames(60);
        EXPECT_EQ(counter.count(), 0u) << "waiting";
    }
    {
        tibbo::test::AllocationCounter counter;
        // The requests are made inside the counted block as well, so an allocation in the calls
        // themselves would show up.
        runner->MoveLeft(1);
        Frames(20);
        runner->Jump(1);
        Frames(30);
        runner->Slide(1);
        Frames(60);
        EXPECT_EQ(counter.count(), 0u) << "changing lane, jumping and sliding";
    }
    // Proves that the counted frames really moved the character: the lane change came through
    // although a jump was asked for while it ran.
    EXPECT_EQ(runner->CurrentLane, -1);
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

// ---- ground, landing and movement states ----

using Recorder = Brisko::GhostData::GhostDataRecorder;
using Brisko::GhostData::EventType;

TEST_F(BasicRunnerTest, ATopCarriesTheRunnerUntilItsEndWhereItDropsThatFrameAndLandsOnTheGroundOnce) {
    BasicRunnerController* runner = Live();
    // Counts the recorded ghost events, which shows that a state change is recorded once and not
    // on each frame.
    auto recorder = std::make_shared<Recorder>(Brisko::GhostData::MetaData{}, 0);
    runner->ghostDataRecorder = recorder;
    engine::BoxCollider* top = Box("Top", "Obstacle", Vector3(0, 0.5f, 20.0f), Vector3(2.5f, 1.0f, 20.0f));
    // The box is centred on z 20 and 20 long, so its top, at height 1, runs from z 10 to 30. The
    // runner is placed on it at z 12.
    const float end = top->bounds().max().z;
    Place(Vector3(0, 1.0f, 12.0f));
    Frames(1);
    EXPECT_TRUE(runner->OnHighGround);
    EXPECT_EQ(recorder->lastEvent, EventType::Land_PosY) << "the new height is recorded once";
    EXPECT_FLOAT_EQ(recorder->lastSyncPos_y(), 1.0f);
    const int32_t afterStep = recorder->EventCount();
    int dropFrame = -1;
    // The 18 units to the end take about 54 frames at 20 units/s; 120 leaves room, and the
    // assertion after the loop catches a runner that does not drop at all.
    for (int i = 0; i < 120 && dropFrame < 0; ++i) {
        const float before = Pos().z;
        Frames(1);
        if (runner->MovementState == MOVEMENTSTATE::Dropping) {
            dropFrame = i;
            // With the end at 30 the drop is accepted from z 29.6 on; an earlier one would mean
            // that the runner lost the top while still over it.
            EXPECT_GT(Pos().z - 0.6f, end - 1.0f) << "dropped at the end of the top, z " << before;
        } else {
            ASSERT_EQ(runner->MovementState, MOVEMENTSTATE::Running);
            ASSERT_FLOAT_EQ(Pos().y, 1.0f) << "carried level on the top";
        }
    }
    ASSERT_GE(dropFrame, 0);
    // The drop's event is already there in the frame that changed the state, with nothing recorded
    // during the ride across the top.
    EXPECT_EQ(recorder->EventCount(), afterStep + 1);
    EXPECT_EQ(recorder->lastEvent, EventType::Drop_PosY);
    Until([&] { return runner->MovementState == MOVEMENTSTATE::Running; });
    EXPECT_EQ(Pos().y, 0.0f);
    EXPECT_EQ(recorder->lastEvent, EventType::Land_PosY);
    const int32_t landed = recorder->EventCount();
    Frames(30);
    EXPECT_EQ(recorder->EventCount(), landed) << "running on the ground records nothing";
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

TEST_F(BasicRunnerTest, OnTheGroundLayerOrOntoALowerTopWithinReachTheRunnerNeverFalls) {
    struct Case {
        const char* name;
        bool tops;
    };
    // The ground case has to come first: the boxes of the second case are not removed and would
    // stand in its way.
    for (const Case& k : {Case{"the ground layer", false}, Case{"a top, then one 0.2 lower", true}}) {
        SCOPED_TRACE(k.name);
        BasicRunnerController* runner = Live();
        auto recorder = std::make_shared<Recorder>(Brisko::GhostData::MetaData{}, 0);
        runner->ghostDataRecorder = recorder;
        if (k.tops) {
            // The first top is at height 2 from z 5 to 15 and the second at 1.8 from z 15 to 35,
            // so they meet without a gap. Sixty frames carry the runner from z 6 to about 26, well
            // onto the lower one.
            Box("High", "Obstacle", Vector3(0, 1.0f, 10.0f), Vector3(2.5f, 2.0f, 10.0f));
            Box("Lower", "Obstacle", Vector3(0, 0.9f, 25.0f), Vector3(2.5f, 1.8f, 20.0f));
            Place(Vector3(0, 2.0f, 6.0f));
        }
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            // Checked on each frame, because a single dropping frame at the step down would be
            // gone again by the end.
            ASSERT_EQ(runner->MovementState, MOVEMENTSTATE::Running) << "frame " << i;
        }
        if (k.tops) {
            EXPECT_FLOAT_EQ(Pos().y, 1.8f);
            EXPECT_TRUE(runner->OnHighGround);
            EXPECT_EQ(recorder->EventCount(), 2) << "one landing on each top";
        } else {
            EXPECT_EQ(Pos().y, 0.0f);
            EXPECT_FALSE(runner->OnHighGround);
            EXPECT_EQ(recorder->EventCount(), 0);
            EXPECT_FALSE(runner->IsInAir());
        }
        engine::Object::Destroy(hub_->gameObject());
        Frames(1);
    }
}

TEST_F(BasicRunnerTest, ADropOntoATopTheLineCastMissesLandsOnItOnlyWhenTheObstaclesXMatches) {
    struct Case {
        const char* name;
        float boxX;
        bool lands;
    };
    for (const Case& k : {Case{"x matches", 0.0f, true}, Case{"x off by a unit", 1.0f, false}}) {
        SCOPED_TRACE(k.name);
        BasicRunnerController* runner = Live();
        // Too high for the lane runner's step up: only the drop's landing puts the runner on it.
        engine::BoxCollider* ahead = Box("Ahead", "Obstacle", Vector3(k.boxX, 1.0f, 1.4f), Vector3(2.5f, 2.0f, 1.0f));
        Place(Vector3(0, 0.5f, 0.0f));
        runner->ChangeMovementState(MOVEMENTSTATE::Dropping);
        // One frame moves the runner a third of a unit forward, so it is not over the box yet when
        // the landing is decided.
        Frames(1);
        if (k.lands) {
            EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Running);
            EXPECT_FLOAT_EQ(Pos().y, 2.0f);
            EXPECT_TRUE(runner->OnHighGround);
            EXPECT_FALSE(runner->DropInProgress);
        } else {
            EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Dropping);
            // Without a match the fall simply goes on below its starting height.
            EXPECT_LT(Pos().y, 0.5f);
        }
        // The box would otherwise still be there for the next case and decide its result.
        engine::Object::Destroy(ahead->gameObject());
        engine::Object::Destroy(hub_->gameObject());
        Frames(1);
    }
}

TEST_F(BasicRunnerTest, AJumpsLandingRecordsOneLandingAndAPowerLandingClearsTheRoadOnlyOnTheGround) {
    auto boom = engine::ScriptableObject::CreateInstance<engine::FixedSignal>();
    // A flat curve: the shake moves nothing, and the signal just has to be recognisable by its
    // address below.
    boom->y = engine::AnimationCurve::Linear(0.0f, 0.0f, 0.4f, 0.0f);
    cameras_->shakeSignals[static_cast<size_t>(Enums::CameraShakeType::Character_Power_Boom_Shake)] = boom.get();
    // The active impulses are kept globally, so what earlier activity left behind would spoil the
    // count of 1.
    engine::ImpulseManager::Clear();
    BasicRunnerController* runner = Live();
    auto recorder = std::make_shared<Recorder>(Brisko::GhostData::MetaData{}, 0);
    runner->ghostDataRecorder = recorder;
    runner->destroyObstaclesOnLanding = true;
    runner->Jump(1);
    Frames(2);
    ASSERT_EQ(runner->MovementState, MOVEMENTSTATE::Jumping);
    // Taken once the jump is under way, so the difference below holds just what the landing added.
    const int32_t jumped = recorder->EventCount();
    Until([&] { return runner->MovementState == MOVEMENTSTATE::Running; });
    Frames(2);
    EXPECT_EQ(recorder->EventCount(), jumped + 1) << "the landing once";
    EXPECT_EQ(recorder->lastEvent, EventType::Land_PosY);
    EXPECT_FALSE(runner->destroyObstaclesOnLanding);
    EXPECT_EQ(level_->laneObjectClearings, 1);
    // The road is cleared up to a tuned distance ahead of the landing point. The runner has since
    // moved on by up to a few frames, about a third of a unit each, which the tolerance takes in.
    EXPECT_NEAR(level_->lastLaneObjectsCutOffZ - Pos().z, tuning_->ResumeRunCutOffDistance, 1.5f) << "from the landing's z";
    const engine::ImpulseSource* source = hub_->cameraImpulseSource.get();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->impulseDefinition.signal.get(), boom.get());
    EXPECT_FLOAT_EQ(source->impulseDefinition.amplitudeGain, 1.5f);
    EXPECT_EQ(engine::ImpulseManager::activeImpulseCount(), 1);
    // Removes the first shake, so that the 0 at the end can tell whether the second landing made
    // one.
    engine::ImpulseManager::Clear();

    // Onto high ground the flag goes without clearing anything.
    Box("Top", "Obstacle", Vector3(0, 0.5f, Pos().z + 20.0f), Vector3(2.5f, 1.0f, 20.0f));
    // The fall begins here and the next line moves the runner over the box with no frame in
    // between: the box starts 10 units ahead and the runner goes to 12, half a unit above its top.
    Falling(1.5f);
    Place(Vector3(0, 1.5f, Pos().z + 12.0f));
    runner->destroyObstaclesOnLanding = true;
    Until([&] { return runner->MovementState == MOVEMENTSTATE::Running; });
    EXPECT_TRUE(runner->OnHighGround);
    EXPECT_FALSE(runner->destroyObstaclesOnLanding);
    // Still the one clearing from the first landing: the flag is used up on high ground but has no
    // effect there.
    EXPECT_EQ(level_->laneObjectClearings, 1);
    EXPECT_EQ(engine::ImpulseManager::activeImpulseCount(), 0) << "no second shake";
}

TEST_F(BasicRunnerTest, TheStuntAreaClosesWithAnalyticsOffItsLaneAndWithoutAtItsEndThenAtItsLateEnd) {
    BasicRunnerController* runner = Live();
    // The HUD's timing slider: a 100 high bar whose handle starts far below it.
    auto* slider = static_cast<engine::RectTransform*>(engine::GameObject::CreateWithTransform<engine::RectTransform>("Slider")->transform());
    slider->sizeDelta({20.0f, 100.0f});
    auto* handle = static_cast<engine::RectTransform*>(engine::GameObject::CreateWithTransform<engine::RectTransform>("Handle")->transform());
    handle->anchoredPosition({0.0f, -1000.0f});
    hud_->stuntSlider = slider;
    hud_->stuntSliderHandle = handle;
    // The area's trigger: the expiries that send analytics mark it used.
    auto* trigger = engine::GameObject::Create("StuntTrigger")->AddComponent<LaneAsset>();
    runner->currentStuntTrigger = trigger;
    // Opens a stunt area by hand at the runner's present position. The late end lies 5 units
    // behind the normal one, and the trigger's mark is reset so that each part sees its own
    // expiry.
    const auto enter = [&](float end) {
        runner->InStuntArea = Enums::InStuntAreaState::Yes;
        runner->StuntAreaX = 0.0f;
        runner->StuntAreaStart = Pos().z;
        runner->StuntAreaEnd = Pos().z + end;
        runner->StuntAreaEndLate = Pos().z + end + 5.0f;
        trigger->used = 0;
    };
    enter(10.0f);
    Frames(3);
    EXPECT_EQ(runner->InStuntArea, Enums::InStuntAreaState::Yes);
    // The bar is 100 high around its middle, so -50 is its lower edge. The handle started at -1000
    // and can be there just because the running area placed it.
    EXPECT_GE(handle->anchoredPosition().y, -50.0f) << "the timing shows inside the area";
    // The area belongs to x 0, so one lane to the side is outside it although its end has not been
    // reached.
    Place(Vector3(2.5f, 0, Pos().z));
    Frames(1);
    EXPECT_EQ(runner->InStuntArea, Enums::InStuntAreaState::No) << "left the stunt lane";
    EXPECT_EQ(trigger->used, 1) << "with analytics";

    Place(Vector3(0, 0, Pos().z));
    enter(2.0f);
    Until([&] { return runner->InStuntArea != Enums::InStuntAreaState::Yes; });
    // Leaving by the normal end does not close the area at once: it waits, with the trigger
    // unmarked, until the runner has also passed the late end.
    EXPECT_GE(Pos().z, runner->StuntAreaEnd);
    EXPECT_EQ(runner->InStuntArea, Enums::InStuntAreaState::WaitingForLateAnalytics);
    EXPECT_EQ(trigger->used, 0) << "without analytics";
    Until([&] { return runner->InStuntArea == Enums::InStuntAreaState::No; });
    EXPECT_GE(Pos().z, runner->StuntAreaEndLate);
    // The mark comes with the second expiry and not with the first, so the analytics go out once
    // for one area.
    EXPECT_EQ(trigger->used, 1);
}

TEST_F(BasicRunnerTest, LaneSnappingPutsTheRunnerOnTheClosestLanesCentreAndClearsTheLaneFlags) {
    struct Case {
        const char* name;
        float x;
        int32_t lane;
        bool moved;
    };
    BasicRunnerController* runner = Live();
    auto recorder = std::make_shared<Recorder>(Brisko::GhostData::MetaData{}, 0);
    runner->ghostDataRecorder = recorder;
    for (const Case& k : {Case{"within 0.01 stays", 0.005f, 0, false}, Case{"off its lane's centre", 0.3f, 0, true},
                          Case{"nearer the next lane", 2.0f, 1, true}}) {
        SCOPED_TRACE(k.name);
        // Put back for each row, since the last one ends on lane 1 and the result depends on the
        // lane the runner thinks it is on.
        runner->CurrentLane = 0;
        Place(Vector3(k.x, 0, Pos().z));
        // A pending request shows whether the snap happened: it is dropped when the runner is
        // moved and kept when x is already within 0.01 of the centre.
        runner->LaneChangeRequestPending = true;
        const int32_t events = recorder->EventCount();
        runner->CheckLanePosition();
        EXPECT_EQ(runner->CurrentLane, k.lane);
        EXPECT_EQ(CameraLane(), k.lane);
        EXPECT_EQ(runner->LaneChangeRequestPending, !k.moved);
        EXPECT_EQ(recorder->EventCount(), events + (k.moved ? 1 : 0));
        // 0.3 goes back to 0, 2.0 goes on to 2.5, and 0.005 is left as it is. A move is also
        // recorded as one position sync, so the ghost makes the same correction.
        EXPECT_FLOAT_EQ(Pos().x, k.moved ? 2.5f * static_cast<float>(k.lane) : k.x);
        if (k.moved) {
            EXPECT_EQ(recorder->lastEvent, EventType::SyncPosition_Pos3);
        }
    }
}

TEST_F(BasicRunnerTest, EachStateSetsOnGroundAndTheDropFlagAndRecordsItsGhostEventAndDeadRefusesChanges) {
    struct Case {
        MOVEMENTSTATE state;
        bool onGround;
        bool drop;
        EventType event;
    };
    BasicRunnerController* runner = Live();
    auto recorder = std::make_shared<Recorder>(Brisko::GhostData::MetaData{}, 0);
    runner->ghostDataRecorder = recorder;
    engine::Animator* animator = runner->MyAnimator.get();
    ASSERT_NE(animator, nullptr);
    // The rows run in this order on one runner, so each starts from the state of the row above.
    // Running follows Dropping on purpose: it is the way out of a fall that records a landing.
    for (const Case& k : {Case{MOVEMENTSTATE::Jumping, false, false, EventType::None}, Case{MOVEMENTSTATE::Dropping, false, true, EventType::Drop_PosY},
                          Case{MOVEMENTSTATE::Running, true, false, EventType::Land_PosY},
                          Case{MOVEMENTSTATE::Sliding, true, false, EventType::Slide_PosY},
                          Case{MOVEMENTSTATE::QuickLanding, false, true, EventType::Quickland},
                          Case{MOVEMENTSTATE::Rolling, true, false, EventType::Roll_PosY},
                          Case{MOVEMENTSTATE::ClimbingRamp, true, false, EventType::None},
                          Case{MOVEMENTSTATE::FreeFalling, false, true, EventType::Drop_PosY},
                          Case{MOVEMENTSTATE::Resuming, false, true, EventType::None}}) {
        SCOPED_TRACE(engine::EnumName(k.state));
        const int32_t events = recorder->EventCount();
        runner->ChangeMovementState(k.state);
        EXPECT_EQ(runner->MovementState, k.state);
        EXPECT_EQ(animator->GetBool(MovementController::OnGroundId), k.onGround);
        EXPECT_EQ(runner->DropInProgress, k.drop);
        // States without an event of their own must leave the count unchanged; comparing the last
        // event alone would not show an extra one.
        EXPECT_EQ(recorder->EventCount(), events + (k.event != EventType::None ? 1 : 0));
        if (k.event != EventType::None) {
            EXPECT_EQ(recorder->lastEvent, k.event);
        }
    }
    // Running from a drop records the landing unless one at that height is the last event.
    runner->ChangeMovementState(MOVEMENTSTATE::Dropping);
    // A landing 0.005 away from the present height counts as the same one, so the change to
    // Running does not record it twice.
    recorder->Land_PosY(0, Pos().y + 0.005f);
    const int32_t events = recorder->EventCount();
    runner->ChangeMovementState(MOVEMENTSTATE::Running);
    EXPECT_EQ(recorder->EventCount(), events);

    // Dying also breaks off a lane change, and it is final: later requests to change the state are
    // logged and leave the runner dead.
    runner->ChangeMovementState(MOVEMENTSTATE::Dead);
    EXPECT_TRUE(runner->LaneChangeInterruptionPending) << "all movement stopped";
    log.clear();
    runner->ChangeMovementState(MOVEMENTSTATE::Running);
    EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Dead);
    EXPECT_EQ(log.count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "Cant change movement state to Running when Dead "));
}

TEST_F(BasicRunnerTest, OneJumpInTenDrawsTheSpecialJumpFromTheGlobalGenerator) {
    BasicRunnerController* runner = Live();
    constexpr int kJumps = 1000;
    engine::Random::InitState(42);
    int expected = 0;
    // Works out the expected count by drawing from the same seed first. It agrees with the jumps
    // below if a change to Jumping takes one value each time and nothing else draws in between,
    // which is why no frames are run in that loop.
    for (int i = 0; i < kJumps; ++i) expected += engine::Random::value() <= 0.1f ? 1 : 0;
    engine::Random::InitState(42);
    int type2 = 0;
    for (int i = 0; i < kJumps; ++i) {
        runner->ChangeMovementState(MOVEMENTSTATE::Jumping);
        type2 += runner->MyAnimator->GetInteger(MovementController::JumpTypeID) == 2 ? 1 : 0;
        runner->ChangeMovementState(MOVEMENTSTATE::Running);
    }
    EXPECT_EQ(type2, expected);
    EXPECT_EQ(runner->specialJumps, expected);
    // Around 100 of 1000 are expected at one in ten. The wide limits merely make sure that the
    // reference count itself is plausible and not 0 or 1000.
    EXPECT_GT(expected, 60);
    EXPECT_LT(expected, 140);
}

// The special jump and the fall play the running character's own sounds (forced), and none for a
// character whose record has none; a plain jump plays the common jump sound.
TEST_F(BasicRunnerTest, TheSpecialJumpAndTheFallPlayTheCharactersOwnSounds) {
    auto characters = engine::ScriptableObject::CreateInstance<CharacterInfoAsset>();
    characters->Characters.resize(2);
    characters->Characters[0].Character = Enums::Character::Tibbo;
    characters->Characters[0].CharacterSpecialJumpAudio = AudioEffectClips::Special_Jump_Tibbo;
    characters->Characters[0].CharacterFallAudio = AudioEffectClips::Character_Tibbo_Collide;
    // The second record keeps its default sounds and stands for a character that has none.
    characters->Characters[1].Character = static_cast<Enums::Character>(2);
    loader_->characterInfoAsset = characters.get();
    // Holds the clips for the length of the test while the loader's table refers to them.
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (AudioEffectClips clip : {AudioEffectClips::Character_Jump, AudioEffectClips::Special_Jump_Tibbo,
                                  AudioEffectClips::Character_Tibbo_Collide}) {
        clips.push_back(engine::AudioClip::Create(engine::EnumToString(clip), 100, 1, 44100));
        loader_->soundEffectClips[static_cast<int32_t>(clip)] = engine::Ptr<engine::AudioClip>(clips.back().get());
    }
    AudioSystem* audio = engine::GameObject::Create("AudioSystem")->AddComponent<AudioSystem>();
    ASSERT_EQ(AudioSystem::instance(), audio);

    struct Case {
        Enums::Character character;
        AudioEffectClips special, fall;
    };
    for (const Case& k : {Case{Enums::Character::Tibbo, AudioEffectClips::Special_Jump_Tibbo, AudioEffectClips::Character_Tibbo_Collide},
                          Case{static_cast<Enums::Character>(2), AudioEffectClips::None, AudioEffectClips::None}}) {
        SCOPED_TRACE(engine::EnumName(k.character));
        BasicRunnerController* runner = Live(Vector3(0, 0, 10.0f));
        hub_->currentCharacter = k.character;
        // Jumps until one is special: the one before it played the common jump sound.
        engine::Random::InitState(7);
        // Remembered per character, so the loop stops at this runner's next special jump whatever
        // was counted before.
        const int32_t specialBefore = runner->specialJumps;
        // The seed is the same for both characters, so both meet their special jump after the same
        // number of tries. The limit of 200 just keeps a broken draw from looping on.
        for (int i = 0; i < 200 && runner->specialJumps == specialBefore; ++i) {
            // Cleared before each jump, so that a clip seen afterwards was played by this jump and
            // is not left over from the last one.
            audio->previousEffectClip = AudioEffectClips::None;
            audio->soundEffectDelay = 0.0f;
            runner->ChangeMovementState(MOVEMENTSTATE::Jumping);
            if (runner->specialJumps == specialBefore) {
                EXPECT_EQ(audio->previousEffectClip, AudioEffectClips::Character_Jump);
            }
            runner->ChangeMovementState(MOVEMENTSTATE::Running);
        }
        ASSERT_EQ(runner->specialJumps, specialBefore + 1);
        EXPECT_EQ(runner->MyAnimator->GetInteger(MovementController::JumpTypeID), 2);
        // For the character without sounds this expects None: the special jump does not fall back
        // to the common jump sound.
        EXPECT_EQ(audio->previousEffectClip, k.special);

        audio->previousEffectClip = AudioEffectClips::None;
        runner->ChangeMovementState(MOVEMENTSTATE::Dead);
        EXPECT_EQ(audio->previousEffectClip, k.fall);
        EXPECT_EQ(log.count(engine::LogType::Error), 0);
        // Switched off and not destroyed; the next Live() call makes a character of its own.
        hub_->gameObject()->SetActive(false);
    }
    // The table and the record refer to objects held by local variables, so they are emptied
    // before those go out of scope.
    loader_->soundEffectClips.clear();
    loader_->characterInfoAsset = nullptr;
}

// While the pogo stick is on, the jump, the landing and the drop also go to both of its item
// animators; the run trigger does not, and without the pogo stick they hear nothing.
TEST_F(BasicRunnerTest, ThePogoSticksItemAnimatorsFollowTheJumpTheLandingAndTheDrop) {
    auto items = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
    engine::AnimatorControllerLayer& layer = items->layers.emplace_back();
    layer.AddState("Idle");
    for (const char* trigger : {"Jump", "Land", "Drop", "Run"}) {
        engine::AnimatorControllerParameter p;
        p.name = trigger;
        p.type = engine::AnimatorControllerParameterType::Trigger;
        items->parameters.push_back(p);
        layer.AddState(trigger);
        // Each trigger leads from whatever state is current to the state that bears its name, so
        // the state an animator ends in tells which trigger reached it.
        engine::AnimatorStateTransition& t = layer.anyStateTransitions.emplace_back();
        t.destinationState = trigger;
        t.conditions.push_back({engine::AnimatorConditionMode::If, trigger, 0.0f});
    }
    items->MarkChanged();
    BasicRunnerController* runner = Live();
    engine::Animator* sides[2];
    for (int i = 0; i < 2; ++i) {
        sides[i] = engine::GameObject::Create(i == 0 ? "HighJump_L" : "HighJump_R")->AddComponent<engine::Animator>();
        sides[i]->runtimeAnimatorController(items.get());
    }
    hub_->ItemHighJumpLeft = sides[0];
    hub_->ItemHighJumpRight = sides[1];
    // The state each item animator reaches after the change ("Idle": no trigger reached it).
    const auto reached = [&](MOVEMENTSTATE state) {
        for (engine::Animator* side : sides) {
            // The change to the starting state may have fired triggers of its own. They are
            // cleared and the animator is set back to Idle, so that just the change under test is
            // seen.
            for (const char* name : {"Jump", "Land", "Drop", "Run"}) side->ResetTrigger(name);
            side->Play("Idle");
            side->Update(0.0f);
        }
        runner->ChangeMovementState(state);
        std::string names[2];
        for (int i = 0; i < 2; ++i) {
            // An update of zero seconds lets a waiting trigger take its transition without time
            // passing.
            sides[i]->Update(0.0f);
            for (const char* name : {"Idle", "Jump", "Land", "Drop", "Run"}) {
                if (sides[i]->GetCurrentAnimatorStateInfo(0).shortNameHash == engine::Animator::StringToHash(name)) names[i] = name;
            }
        }
        EXPECT_EQ(names[0], names[1]) << "both sides";
        return names[0];
    };
    struct Case {
        MOVEMENTSTATE from, to;
        const char* item;
    };
    const Case cases[] = {{MOVEMENTSTATE::Running, MOVEMENTSTATE::Jumping, "Jump"},
                          {MOVEMENTSTATE::Jumping, MOVEMENTSTATE::Dropping, "Drop"},
                          {MOVEMENTSTATE::Dropping, MOVEMENTSTATE::Running, "Land"},
                          {MOVEMENTSTATE::Dropping, MOVEMENTSTATE::ClimbingRamp, "Land"},
                          {MOVEMENTSTATE::Sliding, MOVEMENTSTATE::Running, "Idle"},
                          {MOVEMENTSTATE::Running, MOVEMENTSTATE::Sliding, "Idle"}};
    for (bool pogo : {true, false}) {
        // The switch is static and outlives the character, so it is set for each round and put
        // back to false at the end of the test.
        Brisko::Skills::PogostickSkill::PogostickActive = pogo;
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(pogo ? "pogo " : "no pogo ") + std::string(engine::EnumName(k.from)) + " -> " +
                         std::string(engine::EnumName(k.to)));
            // Brings the runner into the starting state first: Running counts as a landing when it
            // follows Dropping, but not when it follows Sliding, where the runner was on the
            // ground already.
            runner->ChangeMovementState(k.from);
            EXPECT_EQ(reached(k.to), pogo ? k.item : "Idle");
        }
    }
    Brisko::Skills::PogostickSkill::PogostickActive = false;
}

TEST_F(BasicRunnerTest, AFrameOnHighGroundAllocatesNothing) {
    BasicRunnerController* runner = Live();
    Box("Top", "Obstacle", Vector3(0, 0.5f, 60.0f), Vector3(2.5f, 1.0f, 100.0f));
    Place(Vector3(0, 1.0f, 20.0f));
    // Settles the runner on the top, so the landing and its first-time work are over before the
    // counter starts.
    Frames(10);
    ASSERT_TRUE(runner->OnHighGround);
    log.clear();
    tibbo::test::AllocationCounter counter;
    // The top runs from z 10 to 110 and the 70 frames cover about 23 units from z 20, so the
    // counted frames stay clear of its end.
    Frames(60);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_TRUE(runner->OnHighGround);
    EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Running);
}

// ---- speed triggers ----

TEST_F(BasicRunnerTest, ASpeedTriggerAddsChangeTimesSpeedTimesDurationHalvedAndASecondOneRestartsFromItsFullChange) {
    auto race = engine::ScriptableObject::CreateInstance<Multiplayer>();
    race->SpeedChangerDuration = 2.0f;
    loader_->multiplayer = race.get();
    struct Case {
        const char* name;
        Brisko::Base::GLOBALTYPE second;  // MainCharacter: none
        float extra;
        float midAnimatorSpeed;
    };
    // 20 units/s: a full +0.5 bonus adds 0.5 x 20 x 2 / 2 = 10 units; one cut after 1 s adds 7.5 first.
    for (const Case& k : {Case{"one speed-up", Brisko::Base::GLOBALTYPE::MainCharacter, 10.0f, 2.0f},
                          Case{"a speed-up, a second after 1 s", Brisko::Base::GLOBALTYPE::SpeedUpTrigger, 17.5f, 2.0f},
                          Case{"a slow-down", Brisko::Base::GLOBALTYPE::SlowDownTrigger, -10.0f, 0.5f}}) {
        SCOPED_TRACE(k.name);
        BasicRunnerController* runner = Live();
        // The slow-down row uses its trigger as the first and sole one, not as a second after a
        // speed-up.
        const bool slowOnly = k.second == Brisko::Base::GLOBALTYPE::SlowDownTrigger;
        auto recorder = std::make_shared<Recorder>(Brisko::GhostData::MetaData{}, 0);
        runner->ghostDataRecorder = recorder;
        const float z0 = Pos().z;
        runner->OnSpeedTrigger(slowOnly ? Brisko::Base::GLOBALTYPE::SlowDownTrigger : Brisko::Base::GLOBALTYPE::SpeedUpTrigger);
        EXPECT_EQ(recorder->lastEvent, slowOnly ? EventType::SpeedDown_PosZ : EventType::SpeedUp_PosZ);
        // One second, half of the 2 s duration. The bonus has faded from 10 to 5 units/s by then,
        // which makes the 7.5 units of the first part when a second trigger cuts in here.
        Frames(60);
        if (!slowOnly && k.second != Brisko::Base::GLOBALTYPE::MainCharacter) runner->OnSpeedTrigger(k.second);
        // Left out for the row with two triggers, whose animator speed has just been started over.
        if (k.second == Brisko::Base::GLOBALTYPE::MainCharacter || slowOnly) {
            EXPECT_NEAR(runner->MyAnimator->speed(), k.midAnimatorSpeed, 0.05f) << "at the middle";
        }
        // Makes 300 frames in total, 100 units at the plain 20 units/s. The last trigger ends at
        // frame 180 at the latest, so its whole effect is inside the measurement.
        Frames(240);
        EXPECT_FALSE(runner->SpeedTriggerHandle.IsRunning());
        // Between frames a trigger's first step goes to a step the next frame rewrites (in a run the trigger
        // comes in the late step, before the step is applied): up to a frame's bonus less per trigger.
        EXPECT_NEAR(Pos().z - z0 - 300.0f * 20.0f / 60.0f, k.extra, 0.4f);
        EXPECT_FLOAT_EQ(runner->MyAnimator->speed(), 1.0f) << "back to normal";
        engine::Object::Destroy(hub_->gameObject());
        Frames(1);
    }
    log.clear();
    runner_ = Live();
    runner_->OnSpeedTrigger(Brisko::Base::GLOBALTYPE::JumpTrigger);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "OnSpeedTrigger, Unhandled trigger type: JumpTrigger"));
    // A trigger type that is not a speed change is logged and starts no routine, so the handle
    // stays unset.
    EXPECT_FALSE(runner_->SpeedTriggerHandle.IsValid());
}

// ---- the shipped tuning ----

TEST_F(BasicRunnerTest, TheShippedTuningGivesTheJumpAndSlideThatBlockContentIsBuiltFor) {
    auto* shipped = bundle_->LoadAsset<GeneralConfigsAsset>("XFiles/GeneralConfigs.asset");
    ASSERT_NE(shipped, nullptr);
    // Has to be replaced before Live(), because the runner takes its settings from here when it
    // starts; the assertion below checks that it did.
    loader_->GeneralConfigs = shipped;
    BasicRunnerController* runner = Live();
    ASSERT_EQ(runner->Settings, &shipped->BasicRunnerSettings);

    // The jump: the body's bottom peaks at 3.1 and it is back down after 0.6 s (12 units).
    runner->Jump(1);
    Frames(1);
    const float z = Pos().z;
    float top = 0.0f;
    const int frames = Until([&] {
        // Measures the collider's lower edge and not the transform, since it is the body that has
        // to clear an obstacle.
        top = std::max(top, runner->GetColliderBottomPos().y);
        return runner->MovementState == MOVEMENTSTATE::Running;
    });
    EXPECT_NEAR(top, 3.1f, 0.01f);
    // 36 frames are 0.6 s, and at 20 units/s that is the 12 units checked next.
    EXPECT_NEAR(frames, 36, 1);
    EXPECT_NEAR(Pos().z - z, 12.0f, 0.5f);

    // A lane change: 0.3 s.
    runner->MoveLeft(1);
    Frames(1);
    // 0.3 s x 60 = 18 frames, counted from the frame that took the request.
    EXPECT_NEAR(Until([&] { return Pos().x == -2.5f; }), 18, 1);

    // The slide: the clip's 0.8 s, 16 units.
    Frames(5);
    runner->Slide(1);
    Frames(1);
    ASSERT_EQ(runner->MovementState, MOVEMENTSTATE::Sliding);
    const float slideZ = Pos().z;
    // The length comes from the clip, 0.8 s x 60 = 48 frames, so a changed clip would change the
    // distance content has to allow for.
    EXPECT_NEAR(Until([&] { return runner->MovementState != MOVEMENTSTATE::Sliding; }), 48, 1);
    EXPECT_NEAR(Pos().z - slideZ, 16.0f, 0.5f);
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

// ---- the printed lines ----

TEST_F(BasicRunnerTest, TheStateAndLaneLinesAreFormattedIntoTheCallersBuffer) {
    struct Case {
        MOVEMENTSTATE state;
        int32_t lane;
        float z;
        const char* line;
    };
    // The z is rounded down, not cut off: 12.7 prints 12, but -0.5 prints -1.
    for (const Case& k : {Case{MOVEMENTSTATE::Jumping, 0, 12.7f, "runner Jumping lane 0 z 12\n"},
                          Case{MOVEMENTSTATE::Sliding, -1, 140.0f, "runner Sliding lane -1 z 140\n"},
                          Case{MOVEMENTSTATE::Running, 1, -0.5f, "runner Running lane 1 z -1\n"},
                          Case{MOVEMENTSTATE::QuickLanding, 2, 0.2f, "runner QuickLanding lane 2 z 0\n"}}) {
        char buffer[96];
        const int32_t n = BasicRunnerController::FormatStateLine(buffer, sizeof(buffer), k.state, k.lane, k.z);
        // The result is the number of characters written, and the string is built from that count,
        // so a wrong length fails as surely as a wrong text.
        EXPECT_EQ(std::string(buffer, n), k.line);
    }
    char buffer[64];
    const int32_t n = BasicRunnerController::FormatLaneLine(buffer, sizeof(buffer), 0, -1);
    EXPECT_EQ(std::string(buffer, n), "runner lane 0 -> -1\n");
}

TEST_F(BasicRunnerTest, ThePlayersRunnerPrintsItsLaneChangesAndStatesAndABotPrintsNothing) {
    BasicRunnerController::PrintMoves = true;
    BasicRunnerController* runner = Live();
    // Built by hand, because Live() would make it a player and point hub_ and runner_ at it.
    engine::GameObject* botObject = engine::Instantiate(prototype_);
    auto* bot = botObject->GetComponent<MainCharacterController>();
    bot->MyAnimator = engine::Instantiate(model_, botObject->transform(), false)->GetComponent<engine::Animator>();
    bot->characterType = Enums::CharacterType::Bot;
    bot->EnableCharacter();
    Frames(4);
    // Capturing starts after both characters are up, so lines printed during their start are not
    // counted.
    testing::internal::CaptureStdout();
    runner->MoveLeft(1);
    bot->BasicRunner->MoveLeft(1);
    // Longer than the 60 frames of a lane change, so the change is over before the next swipe.
    // Going back to lane 0 afterwards gives the state lines below a known lane.
    Frames(70);
    runner->MoveRight(1);
    Frames(70);
    runner->Jump(1);
    // The bot gets the same kind of requests, so a missing check of the character type would add
    // lines to the output.
    bot->BasicRunner->Jump(1);
    Frames(1);
    ASSERT_EQ(runner->MovementState, MOVEMENTSTATE::Jumping);
    Until([&] { return runner->MovementState == MOVEMENTSTATE::Running; });
    Frames(1);
    runner->Slide(1);
    Frames(2);
    const std::string out = testing::internal::GetCapturedStdout();
    BasicRunnerController::PrintMoves = false;
    EXPECT_NE(out.find("runner lane 0 -> -1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("runner lane -1 -> 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("runner Jumping lane 0 z "), std::string::npos) << out;
    EXPECT_NE(out.find("runner Running lane 0 z "), std::string::npos) << out;
    EXPECT_NE(out.find("runner Sliding lane 0 z "), std::string::npos) << out;
    size_t lines = 0;
    for (char ch : out) lines += ch == '\n' ? 1 : 0;
    // Two lane changes and the states Jumping, Running and Sliding make five. The lane changes
    // themselves print no state line, as the runner stays in Running.
    EXPECT_EQ(lines, 5u) << "the player's lines only: " << out;
}

}  // namespace
}  // namespace runner_test
