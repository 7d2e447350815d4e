/*
 * Runs a scripted flight: the character walks to a launcher, is carried off, flies through space
 * along a ribbon of coins and lands on the road again. Init starts PerformFly, a coroutine that
 * goes through numbered stages and hands control over through ControlState, so Update applies
 * movement only while MovementControl is granted. A second coroutine, PerformLaneChange, turns
 * swipe requests into sideways Movement through shared flags. Stages that wait poll RunIsEnding,
 * and the exits of PerformFly release what exists by then through ReturnCoins and
 * CleanUpAfterEndedFlight. The ribbon must be counted before ReturnCoins empties it.
 */
#include "runner/SuperHeroController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "assets/AssetPaths.h"
#include "assets/ResLoad.h"
#include "characters/AnimatorExtensions.h"
#include "characters/CharacterInfoAsset.h"
#include "core/AudioSystem.h"
#include "core/EffectPlayer.h"
#include "core/LoadingScreen.h"
#include "core/Log.h"
#include "data/DataHandler.h"
#include "engine/math/Mathf.h"
#include "core/RuntimeStatisticsBase.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Time.h"
#include "level/Block.h"
#include "level/Collectable.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "level/LevelTrigger.h"
#include "runner/cameras/CameraController.h"
#include "runner/EnergyController.h"
#include "runner/MainCharacterController.h"
#include "runner/MissionObject.h"
#include "runner/PathSliceBuilder.h"
#include "runner/cameras/TargetFollower.h"

using Brisko::Base::LoadingScreenBase;
using Brisko::Base::LoadingScreenReason;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;

namespace {

// These two fallbacks stand in when Settings is null. They have static lifetime because
// GetCurveSettings hands out a pointer to one, and the coroutines keep a reference to the other
// across suspended frames.
const CurveController::CurveSettings kNoCurve{};
const RunnerSettings::SuperHeroSettings kDefaults{};
constexpr const char* kTeleporterPath = "Prefabs/Characters/Character_select_teleportation";
constexpr const char* kLandingEffectPath = "Prefabs/Effects/Effect_SuperHero_Landing_Land";
// Share of a lane change taken off the progress when the change is reversed; see the worked
// numbers in PerformLaneChange.
constexpr float kReturnProgressBack = 0.1f;
// Used both as the duration passed to the rocket effect and as the length of the lift-off wait, so
// the two stay in step.
constexpr float kRocketSeconds = 0.5835f;
// The walk-in stops once the character is this close to its target, so it need not hit the point
// exactly.
constexpr float kWalkInReach = 0.1f;

float GameClock() { return engine::Time::time(); }

GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

// Returns 0 when the loader, the character asset, the hub or the clip is absent. Callers turn that
// into a stage that finishes at once, so a missing clip shortens the flight but does not stall it.
float ClipLength(const MainCharacterController* hub, Enums::AnimationClipType type) {
    const ResLoad* loader = ResLoad::instance();
    const CharacterInfoAsset* characters = loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
    if (characters == nullptr || hub == nullptr) return 0.0f;
    const engine::AnimationClip* clip = characters->GetAnimationClip(hub->currentCharacter, type);
    return clip != nullptr ? clip->length() : 0.0f;
}

UiCanvas_GamePlay* GamePlayCanvas() {
    const LevelController* level = LevelController::instance();
    const EnergyController* energy = level != nullptr ? level->energyController.get() : nullptr;
    return energy != nullptr ? energy->gameplayCanvas.get() : nullptr;
}

// Alpha 1 hides the scene behind white, which the flight uses to cover jumps of position and
// background. Without a gameplay canvas the call does nothing and the stages run on their timers
// alone.
void SetFlash(float alpha) {
    if (UiCanvas_GamePlay* hud = GamePlayCanvas()) hud->SetFlashColor(engine::Color(1.0f, 1.0f, 1.0f, alpha));
}

void SetMeterPause(bool paused) {
    LevelController* level = LevelController::instance();
    if (EnergyController* energy = level != nullptr ? level->energyController.get() : nullptr) energy->paused = paused;
}

void SetMissionVisuals(bool visible) {
    LevelController* level = LevelController::instance();
    if (MissionObject* mission = level != nullptr ? level->missionObject.get() : nullptr) mission->EnableVisuals(visible);
}

void ShowWaitScreen(bool visible, LoadingScreenReason reason) {
    if (LoadingScreenBase* screen = LoadingScreenBase::instance()) screen->SetTransparentLoadingScreenVisible(visible, reason);
}

TargetFollower* RunningDolly() {
    CameraController* cameras = CameraController::instance();
    return cameras != nullptr ? cameras->RunningCameraDolly.get() : nullptr;
}

// Resetting the reference makes a second call a no-op. That matters because the flight destroys
// its objects as it goes and the cleanup then runs over the same members.
void DestroyObject(engine::Ptr<engine::GameObject>& object) {
    if (object) engine::Object::Destroy(object.get());
    object = nullptr;
}

// Gives null for a load that is absent or produced no transform; the stages that use it then skip
// their visuals and carry on.
engine::GameObject* InstantiateLoaded(const std::shared_ptr<AsyncLoad>& load) {
    engine::Transform* source = load ? load->transform() : nullptr;
    return source != nullptr ? engine::Instantiate(source->gameObject()) : nullptr;
}

// An instance of a speed-line effect under the character, identity local rotation (null without it).
engine::GameObject* MakeSpeedLines(const char* path, engine::Transform* parent) {
    engine::Object* source = ResLoadBase::LoadBundleAsset(path, AssetPaths::kPrefabExtension, AssetPaths::kGeneralAssetsIndex);
    auto* go = dynamic_cast<engine::GameObject*>(source);
    if (go == nullptr) return nullptr;
    engine::GameObject* made = engine::Instantiate(go);
    if (made != nullptr && parent != nullptr) {
        made->transform()->SetParent(parent, false);
        made->transform()->localRotation(engine::Quaternion::identity());
    }
    return made;
}

// Coins of a ribbon slide from one lane to the next over this many coins.
int32_t MoveCoins(const RunnerSettings::SuperHeroSettings& s) { return std::max(1, s.CoinsPerLaneChange); }

}  // namespace

SuperHeroController::SuperHeroController() = default;

// Both ribbon buffers get their size here so that building the ribbon in mid-launch normally need
// not allocate. The count is clamped at 0 first, because a negative value cast to size_t would
// become a huge size.
void SuperHeroController::Awake() {
    MovementController::Awake();
    GeneralConfigsAsset* tuning = Tuning();
    InitSettings(tuning != nullptr ? &tuning->SuperHeroSettings : nullptr);
    const SuperHeroSettings& s = Settings != nullptr ? *Settings : kDefaults;
    coins.reserve(static_cast<size_t>(std::max(0, s.NumberOfCoins)));
    ribbonXs_.resize(static_cast<size_t>(std::max(0, s.NumberOfCoins)));
}

// The base update is held back while the flight's stages place the character themselves. The time
// stamp is written regardless of the control state, so it covers the animated stages as well.
void SuperHeroController::Update() {
    if (Enums::HasControl(ControlState, Enums::CONTROLSTATE::MovementControl)) MovingObject::Update();
    if (LevelController* level = LevelController::instance()) level->timeLastInSuperHero = GameClock();
}

void SuperHeroController::LateUpdate() {
    if (Enums::HasControl(ControlState, Enums::CONTROLSTATE::MovementControl)) MovingObject::LateUpdate();
}

const CurveController::CurveSettings* SuperHeroController::GetCurveSettings() const {
    return Settings != nullptr ? &Settings->CurveSettings : &kNoCurve;
}

engine::Vector3 SuperHeroController::Position() const {
    return MyTransform ? MyTransform->position() : transform()->position();
}

// The animator and the cape receive the same flags so that their state machines stay together;
// PerformFly sets them back just before it ends the mode.
void SuperHeroController::Init(float initDistance) {
    MovementController::Init(initDistance);
    if (engine::Animator* animator = MyAnimator.get()) {
        animator->SetBool(SuperHeroID, true);
        animator->SetBool(OnGroundId, false);
    }
    if (MainCharacterController* hub = MainController.get()) {
        hub->SetCapeBool(SuperHeroID, true);
        hub->SetCapeBool(OnGroundId, false);
    }
    // The level's own teleport start lands through this mode before it is live: that must not fly.
    const LevelController* level = LevelController::instance();
    if (level != nullptr && level->InitializeDone()) FlyHandle = engine::StartCoroutine(*this, PerformFly(0.0f));
}

// A valid FlyHandle means a flight is still running. The coroutine is stopped before the cleanup,
// so it can't resume on objects that have just been destroyed.
void SuperHeroController::RunEnded() {
    MovementController::RunEnded();
    if (FlyHandle.IsValid()) {
        engine::StopCoroutine(*this, FlyHandle);
        FlyHandle = engine::RoutineHandle{};
        CleanUpAfterEndedFlight();
    }
}

// ---- lane changes ----

void SuperHeroController::MoveRight(float swipeDistance) {
    (void)swipeDistance;
    // Swipes count only while input control is granted, which keeps them out of the animated
    // stages.
    if (!Enums::HasControl(ControlState, Enums::CONTROLSTATE::InputControl)) return;
    if (CurrentLane >= 1) return;
    // The request is relative to CurrentLane, which already holds the target of a running change.
    // Two quick swipes before the coroutine wakes therefore ask for the same lane, while a swipe
    // during a change from -1 to 0 asks for 1.
    RequestedLane = CurrentLane + 1;
    RuntimeStatisticsBase::Add(RUNTIMESTAT::CountSwipeRight, 1);
    LaneChangeRequestPending = true;
    // PreviousLane is the lane last settled in, so a request for it reverses the change under way.
    // Moving from 0 to 1, a left swipe asks for 0 and interrupts; a request for another lane waits
    // until the current change is done.
    if (RequestedLane == PreviousLane) LaneChangeInterruptionPending = true;
}

void SuperHeroController::MoveLeft(float swipeDistance) {
    (void)swipeDistance;
    if (!Enums::HasControl(ControlState, Enums::CONTROLSTATE::InputControl)) return;
    if (CurrentLane <= -1) return;
    RequestedLane = CurrentLane - 1;
    RuntimeStatisticsBase::Add(RUNTIMESTAT::CountSwipeLeft, 1);
    LaneChangeRequestPending = true;
    if (RequestedLane == PreviousLane) LaneChangeInterruptionPending = true;
}

// Takes an absolute lane from -1 to 1 and, unlike the swipe methods, neither checks for input
// control nor counts a swipe. An unsupported lane is logged and leaves a pending request
// untouched.
void SuperHeroController::ChangeLane(int32_t requestedLane, bool warpAfterCollision) {
    (void)warpAfterCollision;
    if (requestedLane < -1 || requestedLane > 1) {
        Log::WriteError(this, "Trying to change lane to a lane that is not supported by this controller: " +
                                  std::to_string(requestedLane));
        return;
    }
    RequestedLane = requestedLane;
    if (requestedLane == PreviousLane) LaneChangeInterruptionPending = true;
    LaneChangeRequestPending = true;
}

// StartStatusCounter lets the lane-change coroutine start once; a second copy would write
// Movement.x in competition with the first.
MovementController::UPDATE_STATUS SuperHeroController::CheckStartStatus() {
    if (StartStatusCounter == 0) {
        LaneChangeHandle = engine::StartCoroutine(*this, PerformLaneChange());
        StartStatusCounter = 1;
    }
    return UPDATE_STATUS::Done;
}

// Endless loop with one pass per lane change. The start and end values live outside the loop
// because a reversing pass needs the geometry of the pass it interrupts.
engine::Routine SuperHeroController::PerformLaneChange() {
    bool returnToLane = false;
    float startProgress = 0.0f;
    float endProgress = 1.0f;
    float startX = 0.0f;
    float endX = 0.0f;
    for (;;) {
        // Waiting.
        LaneChangeInterruptionPending = false;
        // Idle state: only here is LaneChangeInProgress cleared, so after an interruption it is
        // still true and the next pass can recognise a return.
        if (!LaneChangeRequestPending) {
            LaneChangeInProgress = false;
            co_await engine::NextFrame{};
            continue;
        }
        const SuperHeroSettings& s = Settings != nullptr ? *Settings : kDefaults;
        // Must be evaluated before LaneChangeInProgress is set on the next statement, otherwise a
        // request for the lane already occupied would look like a return.
        returnToLane = RequestedLane == PreviousLane && LaneChangeInProgress;
        LaneChangeInProgress = true;
        LaneChangeRequestPending = false;
        CurrentLane = RequestedLane;
        const float x = Position().x;
        float duration = s.LaneChangeDuration;
        if (returnToLane) {
            // A return runs back over the change it reverses, from a little short of where it had come.
            const float length = std::fabs(endX - startX);
            // Worked example: a change from x 0 to x 2 interrupted at x 1 gives 0.5, less 0.1
            // leaves 0.4. The return then runs from progress 0.4 to 0 in 0.4 of
            // LaneChangeDuration. A change with almost no width counts as progress 0, which avoids
            // dividing by nearly zero.
            float m = length < 0.01f ? 0.0f : std::fabs(x - startX) / length;
            if (m > kReturnProgressBack) m -= kReturnProgressBack;
            startProgress = m;
            endProgress = 0.0f;
            duration = m * s.LaneChangeDuration;
        } else {
            startProgress = 0.0f;
            endProgress = 1.0f;
            startX = x;
            endX = LevelController::GetLaneXPos(CurrentLane, 1);
        }
        // A return from the very start of a change has a duration of 0, and the elapsed time is
        // divided by this value below.
        if (duration <= 0.001f) duration = 0.1f;
        if (CameraController* cameras = CameraController::instance()) {
            const MainCharacterController* hub = MainController.get();
            if (RequestedLane == 1) {
                cameras->ActivateSuperHeroLandingRightCamera(hub);
            } else if (RequestedLane == 0) {
                cameras->ActivateSuperHeroLandingMiddleCamera(hub);
            } else {
                cameras->ActivateSuperHeroLandingLeftCamera(hub);
            }
        }
        if (engine::Animator* animator = MyAnimator.get()) {
            AnimatorExtensions::ResetAllTriggers(animator);
            animator->SetTrigger(startX < endX ? ChangeLaneRightId : ChangeLaneLeftId);
        }
        const float startTime = GameClock();
        float e = 0.0f;
        bool interrupted = false;
        for (;;) {
            const float t = engine::Mathf::Lerp(startProgress, endProgress, e);
            // Movement.x is the step from the present position to the point on the curve, not a
            // speed. Recomputing it from Position each frame keeps errors from adding up.
            Movement.x = engine::Mathf::Lerp(startX, endX, s.LaneChangeMovementCurve.Evaluate(t)) - Position().x;
            co_await engine::NextFrame{};
            if (LaneChangeInterruptionPending) {
                interrupted = true;
                break;
            }
            e = (GameClock() - startTime) / duration;
            if (e < 1.0f) continue;
            // The last step aims at the exact lane position, whatever value the movement curve
            // ends on. For a return that is startX, since the pass ran backwards.
            Movement.x = (returnToLane ? startX : endX) - Position().x;
            break;
        }
        // An interrupted change leaves PreviousLane alone; the next pass compares the request with
        // it to detect the return.
        if (interrupted) continue;
        PreviousLane = CurrentLane;
        // Leaves one frame for the final step before the next pass reads Position as its starting
        // x.
        co_await engine::NextFrame{};
    }
}

// ---- the flight ----

bool SuperHeroController::RunIsEnding() const {
    const LevelController* level = LevelController::instance();
    return level != nullptr && level->RunEnding;
}

// Can be called at whatever stage the flight stopped, since each resource is tested before its
// release. The coin ribbon is not handled here: exits of PerformFly that may hold coins call
// ReturnCoins first.
void SuperHeroController::CleanUpAfterEndedFlight() {
    if (windStarted_) {
        if (AudioSystem* audio = AudioSystem::instance()) audio->ClearLoopingEffectSound();
        windStarted_ = false;
    }
    if (rocket_ != nullptr) rocket_->Stop();
    rocket_ = nullptr;
    // The character may still hang under the teleporter's carrier, so it is detached before the
    // teleporter is destroyed.
    if (MyTransform && MyTransform->parent() != nullptr) MyTransform->SetParent(nullptr, true);
    DestroyObject(teleporter_);
    DestroyObject(speedLines_);
    DestroyObject(landingEffect_);
    SpeedUpModifier = 1.0f;
    landingJob_ = nullptr;
    flightPhase_ = 0;
    SetFlash(0.0f);
}

// flightPhase_ goes from 1 during launch to 2 in flight, 3 from the end of the flight through the
// landing, and back to 0. Pointers to the level, hub and animator are fetched once and used
// throughout.
engine::Routine SuperHeroController::PerformFly(float unused) {
    (void)unused;
    LevelController* level = LevelController::instance();
    MainCharacterController* hub = MainController.get();
    const SuperHeroSettings& s = Settings != nullptr ? *Settings : kDefaults;
    DataHandler* data = DataHandler::instance();
    engine::Animator* animator = MyAnimator.get();
    // Both lambdas drive the body and the cape together and tolerate either being absent.
    auto trigger = [&](int32_t id) {
        if (animator != nullptr) animator->SetTrigger(id);
        if (hub != nullptr) hub->SetCapeTrigger(id);
    };
    auto setBool = [&](int32_t id, bool value) {
        if (animator != nullptr) animator->SetBool(id, value);
        if (hub != nullptr) hub->SetCapeBool(id, value);
    };

    // 1. Set-up.
    flightPhase_ = 1;
    const int32_t flightsMade = data != nullptr ? data->GetSuperHeroCount() : 0;
    // The count covers flights made before this one. With a threshold of 3, counts 0, 1 and 2 play
    // the full start and the fourth flight is the first to be shortened.
    const bool skip = flightsMade >= s.SkipStartAnimationsAfterLaunches;
    SetMeterPause(true);
    if (PathSliceBuilder* builder = PathSliceBuilder::Instance()) builder->enabled(false);
    // A shortened start doubles the shoot speed, which halves both launch phases: a 2 second clip
    // at a shoot speed of 1 takes 2 seconds normally and 1 second when skipping. A speed not above
    // 0 is replaced by 1 for the divisions.
    const float shootSpeed = s.CannonShootSpeed * (skip ? 2.0f : 1.0f);
    const float safeShoot = shootSpeed > 0.0f ? shootSpeed : 1.0f;
    const float phase1 = ClipLength(hub, Enums::AnimationClipType::SHL_Part_2_Phase_1_Fly_to_Camera) / safeShoot;
    const float phase2 = ClipLength(hub, Enums::AnimationClipType::SHL_Part_2_Phase_2_Drop_to_World_Pivot) / safeShoot;
    const float landing1 = ClipLength(hub, Enums::AnimationClipType::SHL_Part_3_Phase_1_Landing);
    const float landing2 = ClipLength(hub, Enums::AnimationClipType::SHL_Part_3_Phase_2_Landing);
    // One half of the flash fades in and the other half fades out, with the scene change between
    // them.
    const float halfFlash = s.FlashDuration * 0.5f;
    const MovementController* previous = hub != nullptr ? hub->PreviousController.get() : nullptr;
    const float previousSpeed = previous != nullptr ? previous->BaseMovementSpeed() : 0.0f;
    // From here until the flight proper, the coroutine alone moves the character.
    ControlState = Enums::CONTROLSTATE::AnimationControl;
    AnimatorExtensions::ResetAllTriggers(animator);
    CancelJump(0.0f, false, false);
    teleporterLoad_ = ResLoadBase::LoadBundleAssetAsync(kTeleporterPath, AssetPaths::kPrefabExtension,
                                                        AssetPaths::kGeneralAssetsIndex, 1);

    // Flash helpers: false once the run started ending.
    float phaseStart = 0.0f;

    // 2. The teleporter template.
    while (teleporterLoad_ && !teleporterLoad_->isDone()) co_await engine::NextFrame{};

    // 3. The walk-in target: the launcher's activator bone; without one, where the character stands.
    co_await engine::NextFrame{};
    const LevelTrigger* activator = hub != nullptr ? hub->GameModeActivator.get() : nullptr;
    engine::Vector3 target = Position();
    if (activator != nullptr && activator->ActivatorBone) {
        target = activator->ActivatorBone->position();
    } else {
        Log::WriteError(this, "superhero launch without an activator bone: walking in on the spot");
    }
    if (CameraController* cameras = CameraController::instance()) {
        cameras->MoveCameraToLane(LevelController::GetClosestLane(target.x), hub);
    }

    // 4. Walk in. A previous speed not above 0 would never arrive: the character is put there at once.
    if (previousSpeed <= 0.0f) {
        // Also spares the loop below, whose step would be 0 or lead away from the target.
        if (MyTransform) MyTransform->position(target);
    } else {
        // The step is speed times frame time, so a speed of 10 at 0.02 seconds covers 0.2 units.
        // MoveTowards does not overshoot the target, so the loop can't swing back and forth around
        // it.
        while (MyTransform && (target - MyTransform->position()).magnitude() > kWalkInReach) {
            if (RunIsEnding()) co_return;
            const engine::Vector3 p = MyTransform->position();
            MyTransform->position(engine::Vector3::MoveTowards(p, target, previousSpeed * engine::Time::deltaTime()));
            co_await engine::NextFrame{};
        }
    }
    if (activator != nullptr) {
        // The launcher counts as collected only when the character has reached it; a run that ends
        // during the walk leaves it uncollected.
        if (Collectable* launcher = activator->GetComponentInParent<Collectable>(true)) launcher->CollectedByPlayer();
    }

    // 5. The teleporter carries the character.
    co_await engine::NextFrame{};
    if (engine::GameObject* made = InstantiateLoaded(teleporterLoad_)) {
        teleporter_ = made;
        made->transform()->position(Position());
        if (made->transform()->childCount() > 0) {
            engine::Transform* carrier = made->transform()->GetChild(0);
            // Parenting to the first child lets that child's animation carry the character along.
            // A teleporter without children is still shown, but the character stays where it is.
            if (MyTransform) MyTransform->SetParent(carrier, true);
            if (engine::Animator* teleAnim = carrier->GetComponent<engine::Animator>()) teleAnim->SetTrigger(PlayId);
        }
    }

    // 6. The rocket.
    co_await engine::NextFrame{};
    if (level != nullptr) {
        rocket_ = level->PlayEffect(ResLoad::EffectPrefabs::Effect_Rocket_Fire, Position(), MyTransform.get(), nullptr,
                                    kRocketSeconds, false, false, false);
    }

    // 7. Lift-off.
    co_await engine::NextFrame{};
    if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(AudioEffectClips::SFX_PowerUp_Rocket, true);
    trigger(JumpId);
    {
        // From this stage on, effect objects exist, so an ending run has to go through the cleanup
        // before leaving.
        const float until = GameClock() + kRocketSeconds;
        while (GameClock() < until) {
            co_await engine::NextFrame{};
            if (RunIsEnding()) {
                CleanUpAfterEndedFlight();
                co_return;
            }
        }
    }

    // 8. Off the launcher; flash in.
    if (rocket_ != nullptr) rocket_->Stop();
    rocket_ = nullptr;
    if (MyTransform) {
        // The character is released before its carrier is destroyed, and its scale is set back to
        // 1 so that nothing the carrier did to it stays.
        MyTransform->SetParent(nullptr, true);
        MyTransform->localScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    }
    DestroyObject(teleporter_);
    phaseStart = GameClock();
    for (;;) {
        if (RunIsEnding()) {
            CleanUpAfterEndedFlight();
            co_return;
        }
        // With a half flash of 0.2 seconds, 0.05 seconds in gives alpha 0.25. A half flash of 0
        // gives 1 immediately, so the loop ends without waiting a frame.
        const float a = halfFlash > 0.0f ? std::min(1.0f, (GameClock() - phaseStart) / halfFlash) : 1.0f;
        SetFlash(a);
        if (a >= 1.0f) break;
        co_await engine::NextFrame{};
    }

    // 9. Into space under the full flash.
    std::shared_ptr<JobQueue::JobBase>& landingJob = landingJob_;
    if (level != nullptr) {
        if (level->curveController) {
            level->curveController->SetOverrideFogSettings(true, engine::Color(1.0f, 1.0f, 1.0f, 1.0f), 100.0f, 0.06f);
        }
        level->ChangeToSpaceBackground();
        // Started this early so that the landing job can work during the launch and the first half
        // of the flight; the flight checks it at the halfway mark. The name landingJob is a
        // reference to the member, so resetting the member is seen here too.
        landingJob = level->StartSuperHeroLanding();
        if (level->curveController) level->curveController->ChangeCurveSettings(GetCurveSettings());
    }
    CameraController* cameras = CameraController::instance();
    if (cameras != nullptr) {
        if (cameras->earthPreparationLerp) cameras->earthPreparationLerp->DoProgress(0.0f);
        if (cameras->spacePreparationLerp) cameras->spacePreparationLerp->DoProgress(0.0f);
    }
    // This jump is hidden by the full flash. The camera calls follow it so that they work from the
    // new position.
    if (MyTransform) MyTransform->position(FlyStartPosition);
    if (cameras != nullptr) cameras->ActivateSuperHeroLandingMiddleCamera(hub);
    if (hub != nullptr && hub->AllowCameraControl()) {
        if (TargetFollower* dolly = RunningDolly()) dolly->TriggerAll(true);
    }
    setBool(SkipSuperHeroStartAnimId, skip);
    trigger(StartSuperHeroFlyId);
    if (AudioSystem* audio = AudioSystem::instance()) {
        // The result is remembered so that the cleanup clears the looping sound only if this
        // flight started one.
        windStarted_ = audio->CreateLoopingEffectSound(Brisko::Base::AudioEffectLoopingClips::SFX_Ambient_Wind, 0.0f, 1.0f,
                                                       true, 300.0f);
    }
    phaseStart = GameClock();
    for (;;) {
        if (RunIsEnding()) {
            CleanUpAfterEndedFlight();
            co_return;
        }
        const float a = halfFlash > 0.0f ? std::min(1.0f, (GameClock() - phaseStart) / halfFlash) : 1.0f;
        SetFlash(1.0f - a);
        if (a >= 1.0f) break;
        co_await engine::NextFrame{};
    }

    // 10. The mission object's visuals hide; the full launch waits for its first phase.
    SetMissionVisuals(false);
    if (!skip) {
        // The flash-out has already used up part of the first phase, so only the rest is waited
        // for: 1.5 seconds less a half flash of 0.25 leaves 1.25. A negative remainder ends the
        // wait at once.
        const float until = GameClock() + (phase1 - halfFlash);
        while (GameClock() < until) {
            co_await engine::NextFrame{};
            if (RunIsEnding()) {
                CleanUpAfterEndedFlight();
                co_return;
            }
        }
    }

    // 11. The ribbon; the drop to the flight's pivot.
    CreateCoins();
    phaseStart = GameClock();
    for (;;) {
        // A missing clip yields 2, which passes the exit test on the first pass. The lerps are
        // driven before that test, with progress capped at 1, so they reach their end state even
        // then.
        const float progress = phase2 > 0.0f ? (GameClock() - phaseStart) / phase2 : 2.0f;
        if (cameras != nullptr) {
            if (cameras->earthPreparationLerp) cameras->earthPreparationLerp->DoProgress(std::min(1.0f, progress));
            if (cameras->spacePreparationLerp) cameras->spacePreparationLerp->DoProgress(std::min(1.0f, progress));
        }
        if (progress > 1.0f) break;
        co_await engine::NextFrame{};
        if (RunIsEnding()) {
            // The ribbon exists from this stage on, so it is given back before the general
            // cleanup.
            ReturnCoins();
            CleanUpAfterEndedFlight();
            co_return;
        }
    }

    // 12. The flight starts.
    if (data != nullptr) data->IncreaseSuperHeroCount();
    // Opens movement and swipes. The launch count has just been raised, so a run that ends during
    // the launch does not count toward the shortened start.
    ControlState = Enums::CONTROLSTATE::FullControl;
    CurrentLane = 0;
    // Example: 20 units before the ribbon, 30 after it and 50 coins with a gap of 2 make a flight
    // of 150 units.
    const float flightDistance = s.CoinsDistanceFromEnd + s.CoinsDistanceFromStart + s.CoinsGap * static_cast<float>(s.NumberOfCoins);
    const float startZ = Position().z;
    speedLines_ = MakeSpeedLines("Prefabs/Effects/Effect_SpeedLines_in_Space", MyTransform.get());
    std::printf("superhero flight %d skip %d coins %d\n", flightsMade + 1, skip ? 1 : 0, static_cast<int>(coins.size()));
    std::fflush(stdout);
    flightPhase_ = 2;
    // May be lower than NumberOfCoins, because CreateCoins leaves out items it can't use.
    coinsAtStart_ = static_cast<int32_t>(coins.size());

    // 13. The flight.
    const float flightStart = GameClock();
    bool halfwayDone = false;
    // The speed is a divisor below, so a setting not above 0 falls back to 1.
    const float speed = s.MovementSpeed > 0.0f ? s.MovementSpeed : 1.0f;
    float progress = 0.0f;
    while (progress <= 1.0f) {
        if (RunIsEnding()) {
            ReturnCoins();
            CleanUpAfterEndedFlight();
            co_return;
        }
        const float t = GameClock() - flightStart;
        // Progress follows the distance really covered, while the speed grows with time. The
        // length of the flight in seconds therefore depends on the acceleration, but its end point
        // stays tied to the ribbon.
        progress = std::fabs(startZ - Position().z) / flightDistance;
        // With speed 20, acceleration 2 and 5 seconds flown the modifier is 1.5, and the forward
        // step below is 30 times the frame time.
        SpeedUpModifier = 1.0f + s.Acceleration * t / speed;
        if (animator != nullptr) {
            animator->SetFloat(FlyLoopSpeedId, s.InitialFlyLoopSpeed * (1.0f + s.FlyLoopSpeedMultiplier * s.Acceleration * t / speed));
        }
        if (cameras != nullptr) cameras->amplitudeGain = s.Acceleration * t / speed * s.CameraShakeMultiplier;
        Movement.z = (speed + s.Acceleration * t) * engine::Time::deltaTime();
        if (cameras != nullptr && cameras->earthMovementLerp) cameras->earthMovementLerp->DoProgress(std::min(1.0f, progress));
        if (!halfwayDone && progress >= 0.5f) {
            halfwayDone = true;
            // If the job is still busy at the halfway mark, the flight waits here under the
            // transparent wait screen. Each exit from the wait takes the screen down again.
            if (landingJob && !landingJob->IsDone()) {
                ShowWaitScreen(true, LoadingScreenReason::SuperHeroWaitJob);
                while (landingJob && !landingJob->IsDone()) {
                    co_await engine::NextFrame{};
                    if (RunIsEnding()) {
                        ShowWaitScreen(false, LoadingScreenReason::SuperHeroWaitJob);
                        ReturnCoins();
                        CleanUpAfterEndedFlight();
                        co_return;
                    }
                }
                ShowWaitScreen(false, LoadingScreenReason::SuperHeroWaitJob);
            }
            if (level != nullptr) {
                // Generation is released only after the landing job has finished, or when there
                // was none.
                level->LevelGenerationPausedState1 = false;
                level->CheckEnergyCheckpointMissed();
            }
            // The old effect goes first, because the assignment below would otherwise drop the
            // only reference to it.
            DestroyObject(speedLines_);
            speedLines_ = MakeSpeedLines("Prefabs/Effects/Effect_SpeedLines_in_Space_Intense", MyTransform.get());
        }
        if (windStarted_) {
            if (AudioSystem* audio = AudioSystem::instance()) audio->SetLoopingSoundVolume(progress, progress, 7000.0f);
        }
        // Tested after the updates, so the pass that crosses the end still feeds the final values
        // to the camera lerp and the sound.
        if (progress > 1.0f) break;
        co_await engine::NextFrame{};
    }

    // 14. The flight ends; flash in.
    SpeedUpModifier = 1.0f;
    DestroyObject(speedLines_);
    if (AudioSystem* audio = AudioSystem::instance()) audio->ClearLoopingEffectSound();
    windStarted_ = false;
    // Takes movement and input away again, so swipes made during the landing are ignored.
    ControlState = Enums::CONTROLSTATE::AnimationControl;
    flightPhase_ = 3;
    phaseStart = GameClock();
    for (;;) {
        if (RunIsEnding()) {
            ReturnCoins();
            CleanUpAfterEndedFlight();
            co_return;
        }
        const float a = halfFlash > 0.0f ? std::min(1.0f, (GameClock() - phaseStart) / halfFlash) : 1.0f;
        SetFlash(a);
        if (a >= 1.0f) break;
        co_await engine::NextFrame{};
    }

    // 15. Under the full flash: back to the road's look; the new road must be ready.
    if (level != nullptr && level->curveController) {
        // Lifts the white fog override set on entering space.
        level->curveController->SetOverrideFogSettings(false, engine::Color(1.0f, 1.0f, 1.0f, 1.0f), 100.0f, 0.06f);
    }
    if (MyTransform) MyTransform->rotation(engine::Quaternion::identity());
    // Has to precede ReturnCoins, which empties the list this count is taken from.
    const int32_t collected = RibbonCoinsCollected();
    ReturnCoins();
    // Requested before the wait for the road, so that both can make progress in the same time.
    landingLoad_ = ResLoadBase::LoadBundleAssetAsync(kLandingEffectPath, AssetPaths::kPrefabExtension,
                                                     AssetPaths::kGeneralAssetsIndex, 1);
    bool waitShown = false;
    // Both conditions must hold, since the character is about to be placed on the new road. The
    // screen is left still white by the flash-in above until they do.
    while (level != nullptr && !(level->AllBlocksActivated() && level->RestartLevelGenerationDone)) {
        if (!waitShown) {
            ShowWaitScreen(true, LoadingScreenReason::SuperHeroWaitBlocksToActivate);
            waitShown = true;
        }
        co_await engine::NextFrame{};
        if (RunIsEnding()) {
            ShowWaitScreen(false, LoadingScreenReason::SuperHeroWaitBlocksToActivate);
            CleanUpAfterEndedFlight();
            co_return;
        }
    }

    // 16. The landing set-up.
    if (level != nullptr) level->ChangeToRunBackground();
    if (cameras != nullptr) cameras->MoveCameraToLane(0, hub);
    if (level != nullptr && level->curveController && hub != nullptr && hub->BasicRunner) {
        // The road's curve comes from the basic runner, replacing the one applied on entering
        // space.
        level->curveController->ChangeCurveSettings(hub->BasicRunner->GetCurveSettings());
    }
    if (PathSliceBuilder* builder = PathSliceBuilder::Instance()) {
        // NaN can't be mistaken for a real z, whereas 0 is a valid position.
        builder->FollowTargetZOverride = std::numeric_limits<float>::quiet_NaN();
    }
    while (landingLoad_ && !landingLoad_->isDone()) co_await engine::NextFrame{};
    if (engine::GameObject* made = InstantiateLoaded(landingLoad_)) {
        landingEffect_ = made;
        // Kept inactive until touch-down, so it neither shows nor plays while the character is
        // still falling.
        made->SetActive(false);
    }
    // Taken down only if it was raised, and only after the landing effect has been loaded as well.
    if (waitShown) ShowWaitScreen(false, LoadingScreenReason::SuperHeroWaitBlocksToActivate);
    // The landing restarts at x 0 and z 0 on the current ground height, whatever lane the flight
    // ended in.
    if (MyTransform) MyTransform->position(engine::Vector3(0.0f, level != nullptr ? level->CurrentGroundY() : 0.0f, 0.0f));
    trigger(SuperHeroLandId);
    if (hub != nullptr && hub->AllowCameraControl()) {
        if (TargetFollower* dolly = RunningDolly()) dolly->TriggerAll(true);
    }
    SetMissionVisuals(true);
    phaseStart = GameClock();
    for (;;) {
        if (RunIsEnding()) {
            CleanUpAfterEndedFlight();
            co_return;
        }
        const float a = halfFlash > 0.0f ? std::min(1.0f, (GameClock() - phaseStart) / halfFlash) : 1.0f;
        SetFlash(1.0f - a);
        if (a >= 1.0f) break;
        co_await engine::NextFrame{};
    }

    // 17. The shadow grows toward touch-down.
    engine::GameObject* shadow = hub != nullptr ? hub->Shadow.get() : nullptr;
    if (shadow != nullptr) shadow->SetActive(true);
    // The first landing clip has been running since the flash began to fade, so that time is
    // subtracted. If nothing is left, the fraction is 1 and the loop ends on its first pass.
    const float landingTime = landing1 - halfFlash;
    phaseStart = GameClock();
    for (;;) {
        const float fraction = landingTime > 0.0f ? (GameClock() - phaseStart) / landingTime : 1.0f;
        // The offset takes the scale from 0.01 to 1.01, so the shadow starts small but not at zero
        // size.
        if (shadow != nullptr) shadow->transform()->localScale(engine::Vector3(1.0f, 1.0f, 1.0f) * (std::min(1.0f, fraction) + 0.01f));
        if (fraction >= 1.0f) break;
        co_await engine::NextFrame{};
        if (RunIsEnding()) {
            CleanUpAfterEndedFlight();
            co_return;
        }
    }

    // 18. Touch-down.
    if (shadow != nullptr) shadow->transform()->localScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    if (landingEffect_) {
        landingEffect_->transform()->position(Position());
        landingEffect_->transform()->rotation(engine::Quaternion::identity());
        landingEffect_->SetActive(true);
    }
    if (cameras != nullptr) cameras->ShakeCamera(Enums::CameraShakeType::Superhero_Landing_Shake, 1.0f, 1.0f, false);
    if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(AudioEffectClips::SFX_Super_Hero_Landing, false);
    std::printf("superhero landed coins %d\n", collected);
    std::fflush(stdout);
    {
        // Control stays with the animation until the second landing clip has played out.
        const float until = GameClock() + landing2;
        while (GameClock() < until) {
            co_await engine::NextFrame{};
            if (RunIsEnding()) {
                CleanUpAfterEndedFlight();
                co_return;
            }
        }
    }

    // 19. Back to the road.
    SetMeterPause(false);
    setBool(SuperHeroID, false);
    setBool(OnGroundId, true);
    ControlState = Enums::CONTROLSTATE::FullControl;
    flightPhase_ = 0;
    landingJob_ = nullptr;
    // Marks the flight as over, so a later RunEnded neither stops this coroutine nor runs the
    // cleanup. It is done before EndGameMode, which may change the active mode.
    FlyHandle = engine::RoutineHandle{};
    DestroyObject(landingEffect_);
    if (level != nullptr) level->EndGameMode(0.0f);
}

// ---- the coin ribbon ----

bool SuperHeroController::IsTenTimesCoin(const SuperHeroSettings& s, int32_t index) {
    // An interval of 5 marks coins 0, 5, 10 and so on. An interval not above 0 marks just the
    // first coin and keeps the modulo below from dividing by zero.
    if (s.x10CoinInterval <= 0) return index == 0;
    return index % s.x10CoinInterval == 0;
}

// Fills xs, which must hold count entries, from the seed alone: the same seed, settings and lanes
// give the same ribbon. laneX is ordered left, middle, right, so lane -1 reads index 0. The order
// of the random draws is part of the result.
void SuperHeroController::RibbonXs(const SuperHeroSettings& s, uint32_t seed, const float laneX[3], float* xs, int32_t count) {
    std::mt19937 rng(seed);
    auto range = [&rng](int32_t lo, int32_t hi) {
        // The upper bound is exclusive, so 5 and 10 give 5 to 9. An empty or reversed range
        // returns the lower bound without using up a random number.
        if (hi <= lo) return lo;
        return lo + static_cast<int32_t>(rng() % static_cast<uint32_t>(hi - lo));
    };
    const int32_t perMove = MoveCoins(s);
    int32_t nextChange = range(s.CoinLaneChangeRange.MinValue, s.CoinLaneChangeRange.MaxValue);
    int32_t lane = 0;
    float previousX = laneX[1];
    float newX = laneX[1];
    int32_t k = perMove;  // coins into the current move; perMove or more: on the lane
    for (int32_t i = 0; i < count; ++i) {
        if (i >= nextChange) {
            // The added move length keeps the next change clear of the present one: a draw of 6
            // with 4 coins per move puts it 9 coins further on.
            nextChange += range(s.CoinLaneChangeRange.MinValue, s.CoinLaneChangeRange.MaxValue) + s.CoinsPerLaneChange - 1;
            previousX = laneX[lane + 1];
            // From the middle, one random bit picks the side; from a side the ribbon returns to
            // the middle. It thus moves by one lane at a time.
            lane = lane == 0 ? ((rng() & 1u) != 0u ? 1 : -1) : 0;
            newX = laneX[lane + 1];
            k = 0;
        }
        ++k;
        // With 4 coins per move from x 0 to x 2, the coins sit at 0, 0.5, 1 and 2. With 1 coin per
        // move this branch is not taken and the ribbon switches lanes at once.
        if (k + 1 <= perMove) {
            xs[i] = engine::Mathf::Lerp(previousX, newX, static_cast<float>(k - 1) / static_cast<float>(perMove));
        } else {
            xs[i] = newX;
        }
    }
}

// Lays out the ribbon from pooled coins and hangs them on a temporary Block that ReturnCoins
// destroys. Without a level or a coin pool it returns early, and the flight goes ahead without a
// ribbon.
void SuperHeroController::CreateCoins() {
    const SuperHeroSettings& s = Settings != nullptr ? *Settings : kDefaults;
    LevelController* level = LevelController::instance();
    const int32_t count = std::max(0, s.NumberOfCoins);
    if (level == nullptr || !level->DictObjectPools) return;
    const std::shared_ptr<Brisko::Base::ObjectPool> found =
        level->DictObjectPools->Get(static_cast<int16_t>(Enums::LaneObjectType::Collectable_Coin));
    Brisko::Base::ObjectPool* pool = found.get();
    if (pool == nullptr) return;
    // Covers a coin count that is larger now than when Awake sized the buffer.
    if (ribbonXs_.size() < static_cast<size_t>(count)) ribbonXs_.resize(static_cast<size_t>(count));
    const float laneX[3] = {LevelController::GetLaneXPos(-1, 1), LevelController::GetLaneXPos(0, 1),
                            LevelController::GetLaneXPos(1, 1)};
    // The frame number serves as the seed, so the ribbon varies with the moment of launch.
    RibbonXs(s, static_cast<uint32_t>(engine::Time::frameCount()), laneX, ribbonXs_.data(), count);
    engine::GameObject* holder = engine::GameObject::Create("SHL_coinHolderBLock");
    Block* block = holder != nullptr ? holder->AddComponent<Block>() : nullptr;
    coinHolderBlock = block;
    if (block != nullptr) block->CountRegularCoins = count;
    coins.clear();
    const engine::Vector3 first = FlyStartPosition + engine::Vector3(0.0f, 0.0f, s.CoinsDistanceFromStart);
    for (int32_t i = 0; i < count; ++i) {
        Brisko::Base::ObjectPool::ItemReference reference = pool->TakeItemReference(true);
        PoolItem* item = reference.Item();
        engine::Transform* coin = item != nullptr ? item->GetTransform() : nullptr;
        LaneObject* lane = coin != nullptr ? coin->GetComponent<LaneObject>() : nullptr;
        // An item without the needed component goes straight back to the pool. The index still
        // advances, so its place in the ribbon stays empty and the other coins keep their spacing.
        if (lane == nullptr) {
            if (item != nullptr) item->ReturnToPool(true, false);
            continue;
        }
        // Positions depend on the index alone: with a gap of 2, coin 3 lies 6 units behind the
        // first. Height is the same for the whole ribbon.
        coin->position(engine::Vector3(ribbonXs_[static_cast<size_t>(i)], first.y, first.z + s.CoinsGap * static_cast<float>(i)));
        lane->MyTransform = coin;
        lane->enabled(false);
        // This tag and the links to the item and block below are undone in
        // ReturnUncollectedCoinToPool; a new field set here needs its reset there.
        lane->isExtraCollectable = kFlightCoinKind;
        lane->MyPoolItem = item;
        lane->MyBlock = block;
        coins.push_back(reference);
        item->FixPositionInPool();
        if (Collectable* collectable = coin->GetComponent<Collectable>()) {
            // Pooled coins can carry state from earlier use, so the flag is cleared before the
            // special material is applied.
            collectable->Doubled = false;
            if (IsTenTimesCoin(s, i)) collectable->SetMaterial(level->CoinMaterial10x.get());
        }
    }
}

// A coin counts as collected when its item is gone or no longer active. Places left empty while
// building the ribbon are not in the list and so don't count.
int32_t SuperHeroController::RibbonCoinsCollected() const {
    int32_t collected = 0;
    for (const Brisko::Base::ObjectPool::ItemReference& reference : coins) {
        const PoolItem* item = reference.Item();
        if (item == nullptr || !item->IsActive()) ++collected;
    }
    return collected;
}

// Reverses what CreateCoins did to the coin, so that whoever takes it next gets an ordinary one.
// The reset comes before the return because the item may be handed out again afterwards.
void SuperHeroController::ReturnUncollectedCoinToPool(PoolItem* item, Brisko::Base::ObjectPool* pool) {
    (void)pool;
    if (item == nullptr) return;
    engine::Transform* coin = item->GetTransform();
    LevelController* level = LevelController::instance();
    if (coin != nullptr) {
        if (Collectable* collectable = coin->GetComponent<Collectable>()) {
            collectable->SetMaterial(level != nullptr ? level->CoinMaterial.get() : nullptr);
            collectable->Doubled = false;
        }
        if (LaneObject* lane = coin->GetComponent<LaneObject>()) {
            lane->isExtraCollectable = 0;
            lane->MyBlock = nullptr;
            lane->MyPoolItem = nullptr;
        }
    }
    if (item->IsActive()) item->ReturnToPool(true, false);
}

// Safe to call again once it has run: the list is then empty and the holder null. Coins already
// collected are inactive and are passed over.
void SuperHeroController::ReturnCoins() {
    for (const Brisko::Base::ObjectPool::ItemReference& reference : coins) {
        if (PoolItem* item = reference.Item(); item != nullptr && item->IsActive()) ReturnUncollectedCoinToPool(item, item->Pool());
    }
    coins.clear();
    if (Block* block = coinHolderBlock.get()) {
        // Collectables added to the block during the flight are returned as well, and this must
        // happen before the block that owns the list is destroyed.
        if (block->ExtraCollectables) {
            for (const Brisko::Base::ObjectPool::ItemReference& reference : *block->ExtraCollectables) {
                if (PoolItem* item = reference.Item(); item != nullptr && item->IsActive()) {
                    ReturnUncollectedCoinToPool(item, item->Pool());
                }
            }
        }
        engine::Object::Destroy(block->gameObject());
    }
    coinHolderBlock = nullptr;
}
