// The hub's ending of a won run: the runner is stopped in a clear spot, the mission's end timeline may
// play, the character celebrates, and the screen that follows opens (or the next race qualifier starts).
#include <array>
#include <cstdio>
#include <string>

#include "assets/AsyncLoad.h"
#include "assets/ResLoad.h"
#include "characters/AnimatorExtensions.h"
#include "characters/skills/FirstPersonSkill.h"
#include "characters/skills/SkillExecuter.h"
#include "core/AudioSystem.h"
#include "core/EffectPlayer.h"
#include "core/GameUtil.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "engine/object/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/serialize/EnumNames.h"
#include "engine/time/Time.h"
#include "level/LaneAsset.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "runner/cameras/CameraController.h"
#include "runner/MainCharacterController.h"
#include "runner/MissionObject.h"
#include "runner/cameras/TargetFollower.h"
#include "runner/cameras/TimelineController.h"
#include "ui/GUIPanels.h"
#include "ui/UIController.h"

using Brisko::Base::BackgroundMusic;
using Brisko::Base::GUIPANEL;

namespace {

// Gives null when there is no Main. The leaving step tests for that and then falls through to the
// game over panel.
RuntimeStatistics* Stats() {
    Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}

// Missing player data counts as music off. The userData test has to come before isMusicEnabled, as
// the setting is asked for once that data exists.
bool MusicEnabled() {
    DataHandler* data = DataHandler::instance();
    return data != nullptr && data->userData() != nullptr && data->isMusicEnabled();
}

// Zero without a camera controller: the waits built on it then ask for no time, and the glide
// starts out with no duration unless a timeline supplies one.
float DefaultBlend() {
    const CameraController* cameras = CameraController::instance();
    return cameras != nullptr ? cameras->GetDefaultBlendDuration() : 0.0f;
}

// May be null even when the cameras exist, so callers test the result.
TargetFollower* RunningDolly() {
    CameraController* cameras = CameraController::instance();
    return cameras != nullptr ? cameras->RunningCameraDolly.get() : nullptr;
}

// Goes through the UI singleton and not through the character, which lets the sequence call it
// after the character may be gone.
void ResourcesOff() {
    if (UIController* ui = UIController::instance()) ui->EnableDisableResources(false);
}

// The ending fixes a ground height, a lane x and a z from where the character stands, so a lane
// height change or a junction turn has to finish first. Without a level the junction counts as
// still.
bool Settling(const MainCharacterController& hub) {
    const LevelController* level = LevelController::instance();
    return hub.IsLaneHeightChangeOngoing() || (level != nullptr && level->RotatingWithJunction);
}

// The clip the character celebrates with.
constexpr const char* kCelebrationClip = "Super_Pib_Comp_Mission_General_Phase_1";

}  // namespace

// Invulnerability is set before the routine starts, so it already covers the settling wait. The
// routine runs on the shared scheduler, not through StartCoroutine on this object as
// MissionObject's routines do, which is why the sequence checks for itself that the character
// still exists.
void MainCharacterController::PlayMissionVictorySequence() {
    isInvulnerable = true;
    if (UIController* ui = UIController::instance()) ui->SetGameplayItemsVisibility(false);
    victoryHandle = engine::RoutineScheduler::Shared().Run(MissionVictorySequence());
}

engine::Routine MainCharacterController::MissionVictorySequence() {
    // Tested after each wait before a member is touched again, because the character can be
    // destroyed while the routine is suspended. Keep that pairing when adding a co_await.
    engine::Ptr<MainCharacterController> self(this);
    // 1. Settle.
    while (self && Settling(*self)) co_await engine::NextFrame{};
    if (!self) co_return;
    LevelController* level = LevelController::instance();
    // Done before ActiveController is read below, so the rest of the ending works on the basic
    // runner when there is one.
    if (BasicRunner && ActiveController.get() != BasicRunner.get()) ChangeActiveController(BasicRunner.get(), 0.0f, true);
    MovementController* active = ActiveController.get();
    if (active == nullptr) {
        Log::WriteError("Victory without an active controller");
        co_return;
    }
    active->ControlState = Enums::CONTROLSTATE::InputControl;
    if (level != nullptr) level->RunEnding = true;
    active->TargetReached();
    // A reference into the character, not a local copy: it is valid just as long as self is. The
    // reset drops what an earlier victory left, and the lane is recorded after TargetReached has
    // run.
    VictoryState& v = victory;
    v = VictoryState{};
    v.currentLane = active->CurrentLane;
    co_await engine::NextFrame{};
    if (!self) co_return;
    // 2. Prepare.
    level = LevelController::instance();
    // Requested here but waited for in step 8, so the pool is built while the timeline and the
    // glide are running.
    std::shared_ptr<JobQueue::JobBase> confettiJob;
    if (level != nullptr)
        confettiJob = level->CreateEffectPool(static_cast<int8_t>(ResLoad::EffectPrefabs::Effect_Win_Confetti_in_Game), 1,
                                              level->transform(), 1);
    if (BasicRunner) BasicRunner->EndStunt(false);
    if (level != nullptr) level->DisableLaneObjectsInCurrentBlock(transform()->position().z + 4.0f, false, true, false);
    // Defaults for a run without a mission object or with timeline type None: end lane 0 and one
    // camera blend as the glide time. Step 3 replaces them when it has something better.
    v.endLane = 0;
    v.delay = DefaultBlend();
    // 3. The mission object's end timeline.
    const float groundY = level != nullptr ? level->CurrentGroundY() : 0.0f;
    // This raw pointer is not used after the first wait in the block. What is needed later, the
    // timeline type and the lane, is copied into the victory state first.
    MissionObject* missionObject = level != nullptr ? level->missionObject.get() : nullptr;
    if (missionObject != nullptr) {
        v.timelineType = missionObject->missionEndTimeline;
        if (v.timelineType != Enums::TimelineType::None) {
            v.endLane = static_cast<int32_t>(missionObject->currentLane);
            // Moves the character over to the mission object's lane before the timeline loads. The
            // position is written twice: the height goes first, so the camera is adjusted while
            // the character is on the ground but still at its old x, and the x follows.
            if (v.endLane != v.currentLane) {
                engine::Vector3 p = transform()->position();
                p.y = groundY;
                transform()->position(p);
                active->AdjustCameraToLane(v.endLane);
                p.x = LevelController::GetLaneXPos(v.endLane, 1);
                transform()->position(p);
                co_await engine::Seconds{DefaultBlend()};
                if (!self) co_return;
            }
            // The enum's name doubles as the asset name under Timeline/, so renaming an enumerator
            // also changes which prefab is loaded.
            const std::string name(engine::EnumName(v.timelineType));
            std::shared_ptr<AsyncLoad> load = ResLoadBase::LoadBundleAssetAsync("Timeline/" + name, ".prefab", 0, 1);
            while (self && load != nullptr && !load->isDone()) co_await engine::NextFrame{};
            if (!self) co_return;
            const engine::Transform* loaded = load != nullptr ? load->transform() : nullptr;
            engine::PlayableDirector* director =
                loaded != nullptr ? TimelineController::PlayTimeline(loaded->gameObject()) : nullptr;
            // A failed load, an asset without a transform and a prefab without a director all end
            // here. The ending carries on with the default blend as its delay.
            if (director == nullptr) {
                Log::WriteError("No playable director found for " + name);
            } else {
                // The glide in step 5 takes this long, so the character arrives as the timeline
                // ends: a 3.5 second timeline gives a 3.5 second glide.
                v.delay = static_cast<float>(director->duration());
            }
        } else {
            missionObject->gameObject()->SetActive(false);
        }
    }
    std::printf("victory started timeline %s\n", std::string(engine::EnumName(v.timelineType)).c_str());
    // Flushed so the line appears at once even when stdout is buffered, as it is when redirected
    // to a file.
    std::fflush(stdout);
    // 4. Clear the final spot.
    active = ActiveController.get();
    v.finalPos = engine::Vector3(LevelController::GetLaneXPos(v.endLane, 1), groundY, transform()->position().z);
    const float radius = active != nullptr && active->StandCollider ? active->StandCollider->radius() : 0.5f;
    const float laneWidth = LevelController::LaneWidth();
    std::array<engine::RaycastHit, 8> hits{};
    // With a lane width of 2 and a radius of 0.5 the box argument is (0.8, 12, 1.5) and the cast
    // is 1.5 long. The mask takes in all layers and triggers are included, so the loop below does
    // the filtering. At most eight hits fit.
    const int32_t count = engine::Physics::BoxCastNonAlloc(
        v.finalPos, engine::Vector3(laneWidth * 0.4f, laneWidth * 6.0f, 3.0f * radius), engine::Vector3(0.0f, 0.0f, 1.0f),
        hits, engine::Quaternion::identity(), 3.0f * radius, ~0, engine::QueryTriggerInteraction::Collide);
    const int32_t obstacleLayer = engine::LayerMask::NameToLayer("Obstacle");
    for (int32_t i = 0; i < count; ++i) {
        engine::Collider* collider = hits[static_cast<size_t>(i)].collider();
        LaneObject* laneObject = collider != nullptr ? collider->GetComponentInParent<LaneObject>() : nullptr;
        if (laneObject == nullptr) continue;
        const LaneAsset* lane = laneObject->GetComponentInParent<LaneAsset>();
        // Anything but an obstacle trigger on the Obstacle layer inside a solid lane is left
        // alone.
        if (laneObject->ObjectType != Enums::LaneObjectType::Obstacle_Trigger || laneObject->gameObject()->layer() != obstacleLayer ||
            lane == nullptr || lane->LaneType != Enums::LaneType::Solid)
            continue;
        // With end lane 0 and current lane 1, the first match sends the character back to lane 1.
        // Just the x is recomputed; height and z stay.
        if (v.endLane != v.currentLane) {
            v.endLane = v.currentLane;
            v.finalPos.x = LevelController::GetLaneXPos(v.endLane, 1);
        } else if (laneObject->LaneObjectGraphics) {
            Log::WriteError("Solid lane found on final position on same lane as current, not sure what to do " +
                            Tools::getFullPath(laneObject->transform()));
        }
        // Reached for each matching object, whichever branch was taken, so the obstacle is gone
        // before the glide.
        laneObject->gameObject()->SetActive(false);
    }
    co_await engine::NextFrame{};
    if (!self) co_return;
    // 5. Glide in.
    active = ActiveController.get();
    // Read once and reused by the posing step, so both treat the camera the same way.
    const bool player = AllowCameraControl();
    if (player)
        if (TargetFollower* dolly = RunningDolly()) dolly->Settings.Y.SetTarget(groundY);
    // Lane and camera are set while the controller is still enabled. It is then switched off so
    // that it does not steer against the glide.
    if (active != nullptr) {
        active->CurrentLane = v.endLane;
        active->AdjustCameraToLane(v.endLane);
        active->enabled(false);
    }
    GameUtil::TransitionToPosition(transform(), v.finalPos, v.delay, false);
    co_await engine::Seconds{v.delay};
    if (!self) co_return;
    // 6. The first-person power-up ends first.
    if (Brisko::Skills::FirstPersonSkill::FirstPersonActive) {
        // The search includes inactive children. The wait after it gives the camera one blend to
        // leave the first-person view.
        if (auto* executer = GetComponentInChildren<SkillExecuter>(true)) executer->KillAllSkills();
        v.skillsKilled = true;
        co_await engine::Seconds{DefaultBlend()};
        if (!self) co_return;
    }
    // 7. Pose.
    const auto onGround = [this, groundY, player]() {
        // This body runs in step 7 and may run again in step 11. It captures this, so a call has
        // to follow a self check with no wait in between.
        if (MyAnimator) MyAnimator->SetBool(MovementController::OnGroundId, true);
        if (CapeAnimator) {
            CapeAnimator->SetBool(MovementController::OnGroundId, true);
            CapeAnimator->SetTrigger(MovementController::RunId);
        }
        if (!player) return;
        // Step 5 merely gave the dolly a target height; here it is put on the ground directly, and
        // the main camera is then moved to the active virtual camera.
        if (TargetFollower* dolly = RunningDolly()) {
            dolly->TriggerAll(true);
            engine::Vector3 p = dolly->transform()->position();
            p.y = groundY;
            dolly->transform()->position(p);
        }
        CameraController* cameras = CameraController::instance();
        if (cameras != nullptr && cameras->mainCamera && cameras->cameraBrain && cameras->cameraBrain->ActiveVirtualCamera())
            cameras->mainCamera->transform()->position(cameras->cameraBrain->ActiveVirtualCamera()->transform()->position());
    };
    onGround();
    // 8. The confetti pool. A pool that could not be made is not waited for.
    if (confettiJob == nullptr) Log::WriteError("No confetti pool job; celebrating without waiting for it");
    while (self && confettiJob != nullptr && !confettiJob->IsDone()) co_await engine::NextFrame{};
    if (!self) co_return;
    // 9. Celebrate.
    level = LevelController::instance();
    if (level != nullptr)
        level->PlayEffect(ResLoad::EffectPrefabs::Effect_Win_Confetti_in_Game, transform()->position(), transform(), nullptr, 0.0f,
                          false, false, false);
    if (AudioSystem* audio = AudioSystem::instance()) {
        audio->playEffectClip(AudioEffectClips::SFX_Mission_Completed, true);
        if (MusicEnabled()) audio->playBackgroundMusic(BackgroundMusic::Win_Loop, 0.1f, ".wav");
    }
    co_await engine::NextFrame{};
    if (!self) co_return;
    // 10. The celebration clip.
    if (MyAnimator && MyAnimator->gameObject()->activeInHierarchy()) {
        transform()->rotation(engine::Quaternion::identity());
        AnimatorExtensions::ResetAllTriggers(MyAnimator.get());
        MyAnimator->SetInteger(MovementController::GoalType, 0);
        MyAnimator->SetTrigger(MovementController::CompleteGoalID);
        co_await engine::Seconds{AnimatorExtensions::GetAnimationClipLength(MyAnimator.get(), kCelebrationClip)};
    } else {
        co_await engine::NextFrame{};
    }
    if (!self) co_return;
    // 11. Safety.
    const bool grounded = MyAnimator && MyAnimator->GetBool(MovementController::OnGroundId);
    // A missing animator counts as not grounded. With a final height of 0, a character left at 0.3
    // is posed again and put back to 0.
    if (!grounded || transform()->position().y > v.finalPos.y) {
        onGround();
        engine::Vector3 p = transform()->position();
        p.y = v.finalPos.y;
        transform()->position(p);
        Log::WriteError("Final safety check failed, animator was not on ground");
    }
    co_await engine::Seconds{2.0f};
    if (!self) co_return;
    // 12. Leave.
    RuntimeStatistics* stats = Stats();
    GUIPANEL panel = GUIPANEL::UiCanvas_GameOver;
    if (stats != nullptr && stats->PlayMode == Enums::PLAYMODE::multiplayer) {
        level = LevelController::instance();
        if (level != nullptr && level->multiplayerController) level->multiplayerController->RunEnded();
        // A qualified player with races left skips the panels. The index goes up after the
        // statistics are cleared, so 0 becomes 1 for the next race.
        if (!stats->IsLastQualifier() && stats->multiplayerQualified) {
            stats->ClearCurrentMultiplayerStatistics(false);
            stats->multiplayerQualifierIndex = static_cast<uint8_t>(stats->multiplayerQualifierIndex + 1);
            // Written before the menu load, since this string lives in the character.
            v.exit = "loadMenu 3";
            std::printf("victory ended loadMenu 3\n");
            std::fflush(stdout);
            // The menu load may take this character with the scene: nothing of it is touched after.
            if (Main* main = Main::instance()) main->loadMenu("3", Brisko::Base::GAMESTATE::Game);
            ResourcesOff();
            co_return;
        }
        // The podium follows the last qualifier; otherwise this point is reached by a player who
        // did not qualify, who gets the reward screen.
        panel = stats->IsLastQualifier() ? GUIPANEL::UiCanvas_MultiplayerPodiumScreen : GUIPANEL::UiCanvas_MultiplayerRewardScreen;
    }
    v.exit = std::string(engine::EnumName(panel));
    std::printf("victory ended %s\n", v.exit.c_str());
    std::fflush(stdout);
    if (GUIPanels* panels = GUIPanels::instance()) panels->ShowGuiPanelAsync(panel);
    while (self && GUIPanels::instance() != nullptr && GUIPanels::instance()->ongoingPanelLoad == panel) co_await engine::NextFrame{};
    // Needs no self check: if the character went away during the panel load, the resources are
    // still switched off.
    ResourcesOff();
}

// The short way out, without timeline, celebration or multiplayer branch. It does not wait for the
// panel to load before switching the resources off.
void MainCharacterController::LoadMissionCompletedMenu() {
    if (MusicEnabled())
        if (AudioSystem* audio = AudioSystem::instance()) audio->playBackgroundMusic(BackgroundMusic::Win_Loop, 0.1f, ".wav");
    if (GUIPanels* panels = GUIPanels::instance()) panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_GameOver);
    ResourcesOff();
}
