// The basic runner's hits, deaths, continue and resume, the site-change teleport, the near-miss tracker
// and the client speed events.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "assets/ResLoad.h"
#include "characters/skills/PowerUps.h"
#include "core/AudioSystem.h"
#include "core/Debuger.h"
#include "core/Gval.h"
#include "core/LoadingScreen.h"
#include "core/Log.h"
#include "core/Main.h"
#include "engine/core/Application.h"
#include "engine/object/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "level/Block.h"
#include "level/LaneAsset.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "level/SiteTemplate.h"
#include "runner/BasicRunnerController.h"
#include "runner/cameras/CameraController.h"
#include "runner/EnergyController.h"
#include "runner/MainCharacterController.h"
#include "ui/UIController.h"

using Brisko::Base::LoadingScreenBase;
using Brisko::Base::LoadingScreenReason;
using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;
using Enums::MOVEMENTSTATE;

namespace {

// Null both when the loader does not exist and when its configs asset is not there, so callers
// test one pointer. The teleport then falls back to built-in durations, while the near-miss
// tracker awards nothing.
const GeneralConfigsAsset* GeneralTuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

const int32_t kPoseId = engine::Animator::StringToHash("Pose");

// Both speed events log through this. %g drops trailing zeros, so 1.2 gives
// "LaneSpeedUpModifier:1.2" and 1.0 gives "LaneSpeedUpModifier:1". The prefix takes 20 characters
// and a %g number at most 13, so 48 bytes hold the text.
std::string ModifierLine(float value) {
    char buffer[48];
    std::snprintf(buffer, sizeof(buffer), "LaneSpeedUpModifier:%g", static_cast<double>(value));
    return buffer;
}

void TransparentLoadingScreen(bool visible, LoadingScreenReason reason) {
    if (LoadingScreenBase* screen = LoadingScreenBase::instance()) screen->SetTransparentLoadingScreenVisible(visible, reason);
}

// The reason must match as well. A screen raised for something else counts as not up, so the
// teleport does not hide a screen it did not raise.
bool TransparentLoadingScreenUp(LoadingScreenReason reason) {
    const LoadingScreenBase* screen = LoadingScreenBase::instance();
    return screen != nullptr && screen->transparentLoadingScreenVisible && screen->loadingScreenReason == reason;
}

// The character's renderers as they were before the teleport; put back when the teleport ends, also
// when it ends early (the runner killed or destroyed), so that the shared materials do not keep the
// teleport's render queue.
class ChangedRenderers {
public:
    // What one renderer needs for its restore. The material stays null for a renderer without one,
    // and its saved queue is then not used.
    struct ChangedRenderer {
        engine::Ptr<engine::Renderer> renderer;
        engine::Ptr<engine::Material> material;
        int32_t sortingOrder = 0;
        int32_t materialRenderQueue = 0;
    };

    ChangedRenderers() = default;
    // A copy would hold the same entries and write the old values a second time from its own
    // destructor, possibly in the middle of a teleport.
    ChangedRenderers(const ChangedRenderers&) = delete;
    ChangedRenderers& operator=(const ChangedRenderers&) = delete;
    // The list lives in the teleport routine's frame. Destroying that frame runs this, which
    // covers a routine that is killed while it waits.
    ~ChangedRenderers() { Restore(); }

    // Each old value is read before its override is written. Reversing the two would save 3000 and
    // 110 as the values to go back to.
    void Record(engine::Renderer* renderer) {
        ChangedRenderer entry;
        entry.renderer = renderer;
        entry.sortingOrder = renderer->sortingOrder();
        if (engine::Material* material = renderer->sharedMaterial()) {
            entry.material = material;
            entry.materialRenderQueue = material->renderQueue();
            material->renderQueue(3000);
        }
        renderer->sortingOrder(110);
        list_.push_back(std::move(entry));
    }

    // Renderer and material are tested separately, because either may have gone during the frames
    // the teleport waits. Emptying the list makes a further call do nothing, so the explicit call
    // at the teleport's end and the destructor can both run.
    void Restore() {
        for (ChangedRenderer& entry : list_) {
            if (engine::Renderer* renderer = entry.renderer.get()) renderer->sortingOrder(entry.sortingOrder);
            if (engine::Material* material = entry.material.get()) material->renderQueue(entry.materialRenderQueue);
        }
        list_.clear();
    }

private:
    std::vector<ChangedRenderer> list_;
};

}  // namespace

// ---- hits ----

void BasicRunnerController::HeadOnCollision(LaneObject* obstacle) {
    // The airborne test comes before the stop, while MovementState still tells how the runner was
    // moving. A hit in mid-air takes away the right to start a glide.
    if (MovementState == MOVEMENTSTATE::Jumping || MovementState == MOVEMENTSTATE::Dropping) CanStartGlide = false;
    // A runner that is already dead is neither stopped again nor reported to the hub a second
    // time.
    if (MovementState == MOVEMENTSTATE::Dead) return;
    ForceStopAllMovement();
    if (MainCharacterController* hub = MainController.get()) hub->HeadOnCollision(obstacle);
}

// The runner bounces back to the lane it came from and keeps running. The hub hears of the hit and
// decides what else follows from it.
void BasicRunnerController::SideCollision(LaneObject* obstacle) {
    if (MovementState == MOVEMENTSTATE::Jumping || MovementState == MOVEMENTSTATE::Dropping) CanStartGlide = false;
    if (MovementState == MOVEMENTSTATE::Dead) return;
    // On the ground, movement is cut and the running or ramp state is set afresh before the lane
    // change back. In the air this is skipped, so a jump or drop goes on while the runner returns
    // to its lane.
    if (!IsInAir()) {
        ForceStopAllMovement();
        ChangeMovementState(IsOnRamp ? MOVEMENTSTATE::ClimbingRamp : MOVEMENTSTATE::Running);
    }
    ChangeLane(PreviousLane);
    MainCharacterController* hub = MainController.get();
    if (hub != nullptr) hub->SideCollision();
    // Picks the stumble side by comparing x: an obstacle at -1.5 with the runner at -0.5 gives the
    // left trigger. Without an obstacle the runner's own x is used, the comparison is false and
    // the right trigger plays.
    const float obstacleX = obstacle != nullptr ? obstacle->transform()->position().x : Position().x;
    SetTrigger(obstacleX < Position().x ? SideCollisionLeftId : SideCollisionRightId);
    if (hub != nullptr && hub->CapeAnimator) hub->CapeAnimator->SetTrigger(kPoseId);
}

// ---- deaths ----

void BasicRunnerController::CollisionDeath() {
    // Forward boost ends at once here, whereas the other two endings below let SlowDown ease it
    // out.
    ForceStopAllMovement();
    ControlState = Enums::CONTROLSTATE::MovementControl;
    SpeedUpModifier = 0.0f;
}

void BasicRunnerController::TargetReached() {
    ForceStopAllMovement();
    ControlState = Enums::CONTROLSTATE::MovementControl;
    SlowDownHandle = engine::StartCoroutine(*this, SlowDown());
}

// Two routines run side by side: SlowDown takes away the speed boost and DropToDeath moves the
// body down. Both handles are kept so that RunContinued can stop them if the player continues
// during the fall.
void BasicRunnerController::DropDownDeath() {
    ForceStopAllMovement();
    ControlState = Enums::CONTROLSTATE::MovementControl;
    if (Brisko::Skills::FirstPersonSkill::FirstPersonActive) AdjustCameraToCurrentLane();
    if (UIController* bar = UIController::instance()) bar->UpdatePowerCountText(0);
    ChangeMovementState(MOVEMENTSTATE::FreeFalling);
    SlowDownHandle = engine::StartCoroutine(*this, SlowDown());
    DropToDeathHandle = engine::StartCoroutine(*this, DropToDeath());
}

// Brings SpeedUpModifier linearly to zero within 0.1 seconds, from whatever value it had at the
// start. With 0.5 at the start, 0.04 seconds later t is 0.4 and the modifier 0.3.
engine::Routine BasicRunnerController::SlowDown() {
    const float startTime = engine::Time::time();
    const float startValue = SpeedUpModifier;
    for (;;) {
        const float t = (engine::Time::time() - startTime) / 0.1f;
        if (t >= 1.0f) break;
        SpeedUpModifier = startValue + (0.0f - startValue) * t;
        co_await engine::NextFrame{};
    }
    // The loop leaves before writing the value for t at or above 1, so the exact zero is set here.
    SpeedUpModifier = 0.0f;
    SlowDownHandle = engine::RoutineHandle{};
}

// Moves the transform directly for three seconds. The speed starts at 6 and gains 4 per second,
// reaching about 18 after a fall of roughly 36 units. Unscaled time keeps the fall going at the
// same pace when game time is slowed.
engine::Routine BasicRunnerController::DropToDeath() {
    if (MainCharacterController* hub = MainController.get()) hub->DisableShadow();
    float dropSpeed = 6.0f;
    float elapsed = 0.0f;
    while (elapsed < 3.0f) {
        const float dt = MainBase::unscaledDeltaTime;
        elapsed += dt;
        dropSpeed += 4.0f * dt;
        engine::Transform* t = transform();
        engine::Vector3 p = t->position();
        p.y -= dropSpeed * dt;
        t->position(p);
        co_await engine::NextFrame{};
    }
    DropToDeathHandle = engine::RoutineHandle{};
}

// ---- continue and resume ----

void BasicRunnerController::RunContinued() {
    MovementController::RunContinued();
    engine::RoutineScheduler& scheduler = engine::RoutineScheduler::Shared();
    // A routine still running would keep pulling the continued runner down or overwrite its speed.
    // A killed routine never reaches the line that clears its own handle, so both handles are
    // cleared here.
    if (SlowDownHandle.IsValid()) scheduler.Kill(SlowDownHandle);
    if (DropToDeathHandle.IsValid()) scheduler.Kill(DropToDeathHandle);
    SlowDownHandle = engine::RoutineHandle{};
    DropToDeathHandle = engine::RoutineHandle{};
    DropInProgress = false;
    if (MainCharacterController* hub = MainController.get()) hub->EnableShadow(Position());
}

void BasicRunnerController::ResumeRun() {
    MovementController::ResumeRun();
    nextJumpModifier = 1.0f;
    // The state is written directly first, so that ChangeMovementState sees a change from Resuming
    // to Running. A runner that was already Running before the pause would otherwise ask for the
    // state it is in.
    MovementState = MOVEMENTSTATE::Resuming;
    ChangeMovementState(MOVEMENTSTATE::Running);
    if (MainCharacterController* hub = MainController.get()) hub->EnableShadow(Position());
}

void BasicRunnerController::CheckCameraLane(int32_t lane) {
    if (CameraController* cameras = CameraController::instance()) cameras->MoveCameraToLane(lane, MainController.get());
}

// ---- site-change teleport ----

engine::Routine BasicRunnerController::PerformSiteChangeTeleport(Enums::Site targetSite, engine::Ptr<LaneObject> laneObject) {
    // The whole teleport is one routine spread over many frames. Level, hub and portal can
    // disappear at any wait, so they are fetched or tested again afterwards instead of being kept
    // as raw pointers.
    ++siteChangeTeleports;
    ChangedRenderers changed;
    const GeneralConfigsAsset* tuning = GeneralTuning();
    const float appearDuration = tuning != nullptr ? tuning->gameplayUiSettings.teleporter_wormholeAppearDuration : 0.15f;
    const float minimumDuration = tuning != nullptr ? tuning->gameplayUiSettings.teleporter_wormholeMinimumDuration : 2.0f;
    const float fadeOutDuration = tuning != nullptr ? tuning->gameplayUiSettings.teleporter_wormholeFadeOutDuration : 0.7f;

    // 1. The teleport starts: the level holds its generation and clears what flies.
    LaneHeightChangeInProgress = true;
    LevelController* level = LevelController::instance();
    if (level != nullptr) {
        level->timeLastTeleport = engine::Time::time();
        // Infinity means that the hold does not run out by itself, however long the waits below
        // take.
        level->BlockGenerationOnHoldUntil = std::numeric_limits<float>::infinity();
        level->ClearFlyingLaneObjects();
    }
    engine::Application::backgroundLoadingPriority(engine::ThreadPriority::Normal);
    // Zero in z stops forward movement while x and y stay free. It remains so until step 10, after
    // control has already been given back.
    MovementMultiplier = engine::Vector3(1.0f, 1.0f, 0.0f);

    // 2. Wait, behind a clear loading screen, for every block to be active.
    if (level != nullptr && !level->AllBlocksActivated()) {
        // The screen is raised only when there is something to wait for, so a level that is ready
        // shows no flicker.
        TransparentLoadingScreen(true, LoadingScreenReason::TeleportWaitBlocksToActivateBegin);
        while ((level = LevelController::instance()) != nullptr && !level->AllBlocksActivated()) co_await engine::NextFrame{};
        TransparentLoadingScreen(false, LoadingScreenReason::TeleportWaitBlocksToActivateBegin);
    }

    // 3. Note the renderers that are showing.
    std::vector<engine::Renderer*> renderers;
    // These raw pointers are used up before the next wait. What must last longer is kept in
    // changed through Ptr.
    GetComponentsInChildren<engine::Renderer>(renderers, false);
    for (engine::Renderer* renderer : renderers) {
        if (renderer->enabled() && renderer->gameObject()->activeInHierarchy()) changed.Record(renderer);
    }
    co_await engine::NextFrame{};

    // 4. The teleport sound, and the portal's wormhole.
    if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(AudioEffectClips::SFX_Character_Teleport_In, false);
    engine::Ptr<engine::GameObject> wormhole;
    engine::Ptr<engine::Image> image;
    // The wormhole is the portal's last child, and it is taken only when there are at least two
    // children. Otherwise the teleport goes on without the picture: wormhole and image stay null
    // and the fades skip them.
    if (LaneObject* portal = laneObject.get(); portal != nullptr && portal->transform()->childCount() > 1) {
        engine::Transform* holder = portal->transform();
        engine::Transform* child = holder->GetChild(holder->childCount() - 1);
        // Detached, the wormhole no longer depends on the portal, whose block is left in step 6.
        // The routine now has to destroy it itself, which step 10 does.
        child->SetParent(nullptr, true);
        wormhole = child->gameObject();
        if (engine::Canvas* canvas = child->GetComponent<engine::Canvas>()) {
            CameraController* cameras = CameraController::instance();
            canvas->worldCamera(cameras != nullptr ? cameras->mainCamera.get() : nullptr);
        }
        wormhole->SetActive(true);
        if (child->childCount() > 0) image = child->GetChild(0)->GetComponent<engine::Image>();
    } else {
        Log::WriteError("wormhole not found");
    }

    // 5. Fade the wormhole in.
    if (wormhole) {
        float elapsed = 0.0f;
        for (;;) {
            elapsed += MainBase::deltaTime;
            // With 0.15 seconds, 0.06 elapsed gives an alpha of 0.4. Testing for the end first
            // also keeps a duration of zero from being divided by. The colour is set before the
            // loop breaks, so the last value is exactly 1.
            const float alpha = elapsed >= appearDuration ? 1.0f : std::min(elapsed / appearDuration, 1.0f);
            if (image) image->color(engine::Color(1.0f, 1.0f, 1.0f, alpha));
            if (elapsed >= appearDuration) break;
            co_await engine::NextFrame{};
        }
    }

    // 6. Move the character to the road's start.
    const float appearedAt = engine::Time::time();
    {
        engine::Vector3 p = Position();
        p.z = 0.0f;
        transform()->position(p);
    }
    ResLoad* loader = ResLoad::instance();
    // As an unsigned index, a negative site becomes a very large number, so the single size
    // comparison below rejects it too. A missing loader, a bad index or an empty slot all give a
    // null site.
    const auto siteIndex = static_cast<size_t>(targetSite);
    SiteTemplate* site = loader != nullptr && siteIndex < loader->SiteTemplates.size() ? loader->SiteTemplates[siteIndex].get() : nullptr;
    level = LevelController::instance();
    if (level != nullptr) {
        level->ChangeCurrentSiteTemplate(site);
        if (LaneObject* portal = laneObject.get()) level->ExitingBlockBecauseOfTransition(portal->MyBlock.get());
    }
    HandleTrigger_StartingBlockTrigger(targetSite, site);
    if (level != nullptr) {
        level->SiteTemplateForFog = site;
        level->SiteCustomColorEffect = 1.0f;
        level->SetGroundYPos(0.0f);
        level->QueueRestartLevelGeneration(std::numeric_limits<float>::quiet_NaN(), 1);
    }

    // 7. Wait for the new road, showing the loading screen after five seconds.
    float countdown = 5.0f;
    // Both conditions are needed: the blocks must be active and the restarted generation must have
    // reported that it is done.
    while ((level = LevelController::instance()) != nullptr && !(level->AllBlocksActivated() && level->RestartLevelGenerationDone)) {
        // Once the countdown has passed zero this test fails, so the screen is requested a single
        // time. A road that is ready sooner never shows it. Unscaled time makes it five real
        // seconds.
        if (countdown > 0.0f) {
            countdown -= MainBase::unscaledDeltaTime;
            if (countdown <= 0.0f) TransparentLoadingScreen(true, LoadingScreenReason::TeleportWaitBlocksToActivateEnd);
        }
        co_await engine::NextFrame{};
    }
    if (TransparentLoadingScreenUp(LoadingScreenReason::TeleportWaitBlocksToActivateEnd)) {
        TransparentLoadingScreen(false, LoadingScreenReason::TeleportWaitBlocksToActivateEnd);
    }
    co_await engine::NextFrame{};

    // 8. The shadow comes back and the player gets control.
    if (MainCharacterController* hub = MainController.get()) hub->EnableShadow(Position());
    level = LevelController::instance();
    // When the run is already ending, the player gets movement control only, so that the teleport
    // does not hand full control back to a finished run.
    if (level != nullptr && level->RunEnding) {
        ControlState = Enums::CONTROLSTATE::MovementControl;
    } else {
        ControlState = Enums::CONTROLSTATE::FullControl;
        engine::Application::backgroundLoadingPriority(Gval::defaultbgLoadingPrio);
    }

    // 9. The teleport lasts at least its minimum.
    while (engine::Time::time() - appearedAt < minimumDuration) co_await engine::NextFrame{};

    // 10. Normal movement, the sound out, and the wormhole fades out.
    MovementMultiplier = engine::Vector3(1.0f, 1.0f, 1.0f);
    if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(AudioEffectClips::SFX_Character_Teleport_Out, false);
    if (wormhole) {
        float elapsed = 0.0f;
        for (;;) {
            elapsed += MainBase::deltaTime;
            // The mirror of the fade in: with 0.7 seconds, 0.35 elapsed gives 0.5, and the final
            // value is exactly 0.
            const float alpha = elapsed >= fadeOutDuration ? 0.0f : 1.0f - std::min(elapsed / fadeOutDuration, 1.0f);
            if (image) image->color(engine::Color(1.0f, 1.0f, 1.0f, alpha));
            if (elapsed >= fadeOutDuration) break;
            co_await engine::NextFrame{};
        }
        // Tested again because the object may have been destroyed during the fade's waits.
        if (wormhole) engine::Object::Destroy(wormhole.get());
    }

    // 11. The renderers show again and the teleport ends.
    changed.Restore();
    LaneHeightChangeInProgress = false;
    CollidedOnThisFrame = 0;
}

// Searches two levels under the block's lane holder, each child before its own children, and
// returns the first blocker found. Anything nested deeper is not seen. A null block, a missing
// holder or no blocker gives null.
engine::Transform* BasicRunnerController::FindVisiblityBlocker(Block* block) {
    engine::Transform* holder = block != nullptr ? block->LaneHolder.get() : nullptr;
    if (holder == nullptr) return nullptr;
    for (int32_t i = 0; i < holder->childCount(); ++i) {
        engine::Transform* child = holder->GetChild(i);
        if (const LaneAsset* asset = child->GetComponent<LaneAsset>(); asset != nullptr && asset->VisibilityBlocker) {
            return asset->VisibilityBlocker.get();
        }
        for (int32_t j = 0; j < child->childCount(); ++j) {
            const LaneAsset* asset = child->GetChild(j)->GetComponent<LaneAsset>();
            if (asset != nullptr && asset->VisibilityBlocker) return asset->VisibilityBlocker.get();
        }
    }
    return nullptr;
}

// ---- near misses ----

void BasicRunnerController::StartNearMissTracking(LaneObject* laneObj, const engine::Vector3& collisionPoint) {
    // One tracker at a time: a further obstacle reported while one is being tracked is ignored and
    // the first collision point stays in use.
    if (NearMissTrackingHandle.IsValid()) return;
    NearMissTrackingHandle = engine::StartCoroutine(*this, NearMissTracker(engine::Ptr<LaneObject>(laneObj), collisionPoint));
}

// Samples the distance to the collision point each frame while the lane change lasts and judges
// the smallest value at its end. An interrupted lane change is dropped without a score.
engine::Routine BasicRunnerController::NearMissTracker(engine::Ptr<LaneObject> laneObj, engine::Vector3 collisionPoint) {
    (void)laneObj;
    float minDistance = std::numeric_limits<float>::infinity();
    while (LaneChangeInProgress) {
        if (LaneChangeInterruptionPending) {
            NearMissTrackingHandle = engine::RoutineHandle{};
            co_return;
        }
        minDistance = std::min(minDistance, (Position() - collisionPoint).magnitude());
        co_await engine::NextFrame{};
    }
    const GeneralConfigsAsset* tuning = GeneralTuning();
    // The limit itself still counts: with a maxRange of 1.5, a closest distance of 1.5 scores and
    // 1.6 does not. If no lane change was running, the distance is still infinity and a finite
    // range rejects it.
    if (tuning != nullptr && minDistance <= tuning->nearMiss.maxRange) {
        // The statistic is counted even when no canvas is there to show the points.
        RuntimeStatisticsBase::Add(RUNTIMESTAT::NearMiss, 1);
        const LevelController* level = LevelController::instance();
        const EnergyController* energy = level != nullptr ? level->energyController.get() : nullptr;
        if (energy != nullptr && energy->gameplayCanvas) energy->gameplayCanvas->ShowNearMissScore(tuning->nearMiss.points);
    }
    NearMissTrackingHandle = engine::RoutineHandle{};
}

void BasicRunnerController::StopNearMissTracking() {
    if (NearMissTrackingHandle.IsValid()) engine::RoutineScheduler::Shared().Kill(NearMissTrackingHandle);
    // Clearing the handle lets StartNearMissTracking accept a new obstacle; after a kill the
    // tracker cannot do this itself.
    NearMissTrackingHandle = engine::RoutineHandle{};
}

// ---- client events ----

void BasicRunnerController::OnClientEventHandler(ClientEventType type, const std::vector<std::string>& param) {
    (void)param;
    if (type == ClientEventType::UpSpeed) {
        Debuger::Log(ModifierLine(LaneSpeedUpModifier));
        // The modifier grows by a fixed step, while the current forward speed is scaled at once.
        // From 1.0 and a speed of 10, two events give 1.4 and 14.4.
        LaneSpeedUpModifier += 0.2f;
        Movement.z *= 1.2f;
        Debuger::Log(ModifierLine(LaneSpeedUpModifier));
    } else if (type == ClientEventType::ResetSpeed) {
        Debuger::Log("=======恢复速度===========");
        // Tested before the modifier is set back, since it tells whether a speed-up is in force. A
        // reset without one leaves the forward speed alone.
        if (LaneSpeedUpModifier > 1.0f) Movement.z *= 0.8f;
        LaneSpeedUpModifier = 1.0f;
        Debuger::Log(ModifierLine(1.0f));
    } else {
        // Other event types leave here, so the ghost recorder below hears of speed changes only.
        return;
    }
    if (Brisko::GhostData::GhostDataRecorder* recorder = ghostDataRecorder.get()) {
        const LevelController* level = LevelController::instance();
        // Both speed events are recorded with the run time and the runner's z. Without a level the
        // time is given as 0.
        recorder->PermanentSpeedIncrease_PosZ(level != nullptr ? level->runDurationMicros : 0, Position().z);
    }
}
