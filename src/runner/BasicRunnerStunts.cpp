// The basic runner's stunts: the stunt area, the scooter flight with its coin pull, the trick, the coin
// release, the stunt camera and the operations that end or expire a stunt (declared with the rest of the
// runner in BasicRunnerController.h).
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetPaths.h"
#include "assets/ResLoad.h"
#include "characters/AnimatorExtensions.h"
#include "characters/CharacterInfoAsset.h"
#include "characters/CharacterModelAsset.h"
#include "characters/PowerUpIndicator.h"
#include "characters/skills/FirstPersonSkill.h"
#include "core/AudioSystem.h"
#include "core/EffectPlayer.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "data/TutorialSystem.h"
#include "engine/anim/Animator.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/random/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Instantiate.h"
#include "engine/serialize/EnumNames.h"
#include "engine/ui/Image.h"
#include "level/Block.h"
#include "level/LaneAsset.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "level/LevelTrigger.h"
#include "runner/BasicRunnerController.h"
#include "runner/cameras/CameraController.h"
#include "runner/MainCharacterController.h"
#include "runner/MoveTowardsTarget.h"
#include "runner/cameras/TargetFollower.h"
#include "screens/run/UiCanvas_GamePlay.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/UIController.h"

using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;
using Enums::MOVEMENTSTATE;

namespace {

using StuntSettings = GeneralConfigsAsset::StuntVehicleSettings;

// The fallback has static storage because StuntTuning hands it out by reference, and the flight
// keeps that reference over many frames.
const StuntSettings kDefaultStuntSettings{};

// Animator parameters are addressed by hash here. StuntType carries the drawn index and Stunt is
// the trigger that starts the animation, so PerformStunt sets the first before the second.
const int32_t kStuntId = engine::Animator::StringToHash("Stunt");
const int32_t kStuntTypeId = engine::Animator::StringToHash("StuntType");

// The trick lasts this long.
constexpr float kTrickDuration = 1.667f;
// The flight's climb to its height, per unit of movement speed.
constexpr float kFlyClimbPerSpeed = 0.25f;
// The flight pulls the coins ahead up again this often.
constexpr float kCoinRefresh = 0.5f;
// The released coins leave one at a time, this far apart.
constexpr float kReleaseGap = 0.01f;
// Pulled coins stop this far above the flight height.
constexpr float kCoinAboveFlight = 0.1f;
constexpr float kCoinPullHop = 0.1f;
constexpr float kCoinReleaseHop = 1.0f;
// A fifth of the player's base speed plus the magnet bonus lifts the coins, while the release uses
// its full speed. With a base speed of 10 and a bonus of 5 the lift runs at 3, before the per-coin
// factor in CheckCoins.
constexpr float kCoinPullSpeedShare = 0.2f;
// The hub stays invulnerable this long after a landing.
constexpr float kLandingInvulnerability = 0.5f;
// A landing within this of the ground.
constexpr float kFlightLanded = 0.01f;
// The trick's landing wait accepts ten times the distance that the flight's own landing check
// does.
constexpr float kTrickLanded = 0.1f;
// The scooter's motor and its exhaust.
constexpr const char* kMotorTemplate = "Prefabs/Vehicles/Scooter_Motor";
// This offset lies in the space of the exhaust's parent, so the exhaust's own 90 degree turn does
// not change where it sits.
const engine::Vector3 kTrailLocalPosition(1.0f, 0.0f, -1.1f);
// A late expiry's timing is counted out of this.
constexpr float kLateTimingScale = 200.0f;

// The result is a reference into the loaded config asset or to the static default, never to a
// temporary. PerformStuntFly and PerformStunt hold it across waits, so whichever object it points
// into has to outlive the running routine.
const StuntSettings& StuntTuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    const GeneralConfigsAsset* tuning = loader != nullptr ? loader->generalConfigsAsset() : nullptr;
    return tuning != nullptr ? tuning->stuntVehicleSettings : kDefaultStuntSettings;
}

// Without the config asset the value comes from a default-constructed asset. That temporary lives
// until the return expression is done, which is enough because only the float leaves the function.
float MagnetPullSpeedBonus() {
    const ResLoadBase* loader = ResLoadBase::instance();
    const GeneralConfigsAsset* tuning = loader != nullptr ? loader->generalConfigsAsset() : nullptr;
    return tuning != nullptr ? tuning->MagnetPullSpeedMoreThanPlayerSpeed : GeneralConfigsAsset().MagnetPullSpeedMoreThanPlayerSpeed;
}

bool MenuIsLoading() {
    const Main* main = Main::instance();
    return main != nullptr && main->menuIsLoading;
}

TargetFollower* RunningDolly() {
    CameraController* cameras = CameraController::instance();
    return cameras != nullptr ? cameras->RunningCameraDolly.get() : nullptr;
}

// The HUD is reached through the level's energy controller, and a gap in that chain gives null.
// Callers therefore test the result each time they need it instead of keeping it across waits.
UiCanvas_GamePlay* GamePlayCanvas() {
    const LevelController* level = LevelController::instance();
    const EnergyController* energy = level != nullptr ? level->energyController.get() : nullptr;
    return energy != nullptr ? energy->gameplayCanvas.get() : nullptr;
}

// This is the hub of the level's main character. For a bot's stunt it differs from MainController,
// which belongs to the runner itself, so the two must not be swapped in the coin code.
MainCharacterController* PlayerHub() {
    const LevelController* level = LevelController::instance();
    return level != nullptr ? level->MainCharacterController.get() : nullptr;
}

float Ground() { return LevelController::GetGroundYPos(); }

void ResetLocal(engine::Transform* t) {
    t->localPosition(engine::Vector3::zero());
    t->localRotation(engine::Quaternion::identity());
    t->localScale(engine::Vector3(1.0f, 1.0f, 1.0f));
}

// The pointer is emptied even if the effect has already gone, so a second call does nothing. The
// flight stops its effects itself and StuntEnded then calls this again for the same members.
void StopEffect(engine::Ptr<EffectPlayer>& effect) {
    if (EffectPlayer* player = effect.get()) player->Stop();
    effect.reset();
}

// The texture is set on the material held by the level, not on single coins. While the
// first-person skill is active the material is left as it is.
void RestoreCoinMaterial() {
    if (Brisko::Skills::FirstPersonSkill::FirstPersonActive) return;
    LevelController* level = LevelController::instance();
    if (level == nullptr) return;
    if (engine::Material* coins = level->CoinMaterial.get()) coins->mainTexture(level->DefaultCoinTex.get());
}

// The %g format keeps six significant digits and drops trailing zeros, so 12.5 prints as 12.5. The
// longest float in this form fits well within the 32 bytes.
std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(value));
    return buffer;
}

}  // namespace

// ---- the area ----

void BasicRunnerController::EnterStuntArea(LevelTrigger* trigger, LaneObject* laneObject, Block* block) {
    (void)laneObject;
    if (trigger == nullptr) return;
    // 1. Only an area still ahead, and none while in another.
    const engine::Collider* volume = trigger->GetComponent<engine::Collider>();
    if (volume == nullptr) return;
    const engine::Bounds bounds = volume->bounds();
    // An area whose far face lies behind the runner is ignored. The state test also keeps a second
    // trigger from overwriting StuntAreaStart and currentStuntTrigger while the first area is
    // still in use.
    if (Position().z > bounds.max().z || InStuntArea != Enums::InStuntAreaState::No) return;
    // 2. Take the area's start and trigger, and switch its colliders off.
    StuntAreaStart = bounds.min().z;
    currentStuntTrigger = trigger->GetComponent<LaneAsset>();
    // The true argument includes boxes on inactive children. This happens before the scooter is
    // looked for, so the boxes stay off even when one of the returns below leaves the area
    // unopened.
    for (engine::BoxCollider* box : trigger->gameObject()->GetComponentsInChildren<engine::BoxCollider>(true)) box->enabled(false);
    // 3. The parked scooter sits in the trigger's second child.
    engine::Transform* self = trigger->transform();
    engine::Transform* holder = self->childCount() > 1 ? self->GetChild(1) : nullptr;
    // The holder needs a child that has a child of its own before the vehicle is looked up. On
    // this return InStuntArea is still No and no flight starts.
    if (holder == nullptr || holder->childCount() == 0 || holder->GetChild(0)->childCount() == 0) return;
    engine::Transform* vehicle = CharacterController::GetVehicleFromHolder(holder);
    if (vehicle == nullptr || vehicle->gameObject()->layer() != Gval::layer_MainCharacter()) return;
    // A jump requested just before the trigger is dropped, so that it cannot start under the
    // flight.
    JumpRequestPending = false;
    InStuntArea = Enums::InStuntAreaState::Yes;
    StuntAreaEnd = bounds.max().z;
    // The late end adds the area's own length once more: an area from 100 to 130 has its late end
    // at 160. StuntAreaExpired scales its timing over this doubled stretch.
    StuntAreaEndLate = StuntAreaEnd + (StuntAreaEnd - StuntAreaStart);
    stuntAreaBlock = block;
    StuntAreaX = bounds.center.x;
    MainCharacterController* hub = MainController.get();
    if (hub != nullptr) hub->EquipVehicle(vehicle, Enums::VehicleType::Scooter);
    // 4. The first stunt area shows its tutorial.
    DataHandler* data = DataHandler::instance();
    if (data != nullptr && !data->IsStuntTutorialDone()) {
        if (EventHandlerBase* events = EventHandlerBase::instance()) {
            events->DefaultBehaviour(Brisko::Input::ID::Event_Mission_StuntTutorial, std::string(), nullptr);
        }
    }
    // 5. Start the flight unless a stunt is already under way.
    if (StuntFlyHandle.IsRunning() || StuntCoroutineHandle.IsRunning()) {
        // The area is open and the scooter mounted by now, but the running routine keeps its
        // handle. Overwriting it would leave a routine that EndStunt can no longer kill.
        Log::WriteError(this, "Stunt already in progress");
        return;
    }
    // The handle is the link to the other operations: EndStunt kills the flight through it,
    // StuntAreaExpired does not expire an area while it runs, and the flight clears it just before
    // StuntEnded.
    StuntFlyHandle = engine::StartCoroutine(*this, PerformStuntFly());
}

float BasicRunnerController::GetCurrentStuntTiming() const {
    const float length = StuntAreaEnd - StuntAreaStart;
    const float z = Position().z;
    // An area without length would divide by zero, so the timing becomes a plain step: 0 before
    // the end and 1 from there on. In an area from 100 to 130, a runner at 115 gets 0.5 from the
    // line below.
    if (length <= 0.0f) return z >= StuntAreaEnd ? 1.0f : 0.0f;
    return engine::Mathf::Clamp01((z - StuntAreaStart) / length);
}

int32_t BasicRunnerController::GetStuntAreaIndex() const {
    const UiCanvas_GamePlay* hud = GamePlayCanvas();
    return hud != nullptr ? hud->GetStuntIndex(engine::Mathf::Clamp01(GetCurrentStuntTiming())) : 0;
}

bool BasicRunnerController::IsInFinalStuntThreshold() const {
    const UiCanvas_GamePlay* hud = GamePlayCanvas();
    const int32_t count = hud != nullptr ? static_cast<int32_t>(hud->stuntThresholds.size()) : 0;
    // With four thresholds only index 3 or more counts as final. Without a HUD both the index and
    // the count are 0, and since 0 >= -1 the answer is true.
    return GetStuntAreaIndex() >= count - 1;
}

void BasicRunnerController::StuntAreaExpired(bool earlyFail, bool sendAnalytics, bool jumped) {
    const bool menuLoading = MenuIsLoading();
    const bool trickRuns = StuntCoroutineHandle.IsRunning();
    // 1. Nothing to expire outside an area or while a stunt runs, unless a menu is loading.
    if (!menuLoading && (InStuntArea == Enums::InStuntAreaState::No || trickRuns || StuntFlyHandle.IsRunning())) return;
    // 2. A stunt under way gives the camera back.
    if (InStuntArea == Enums::InStuntAreaState::Yes && StuntInProgress()) StuntCameraCleanup();
    // 3. A loading menu stops the trick; otherwise the HUD closes the stunt and the trigger counts as used.
    if (menuLoading) {
        // The kill needs the handle, so it comes before the clearing. The second test also clears
        // a handle whose routine has ended but which is still set.
        if (trickRuns) engine::RoutineScheduler::Shared().Kill(StuntCoroutineHandle);
        if (StuntCoroutineHandle.IsValid()) StuntCoroutineHandle.Clear();
    } else {
        if (UiCanvas_GamePlay* hud = GamePlayCanvas()) {
            // Both values lie outside the 0 to 1 that GetCurrentStuntTiming can return, so an
            // expiry cannot be mistaken for a real timing: -1 marks an early failure and 2 a
            // missed area.
            hud->UpdateStuntViewFinal(earlyFail ? -1.0f : 2.0f);
            hud->StuntStarted(-1.0f, Enums::StuntType::None, Loc::ID::loc_none);
        }
        if (sendAnalytics) {
            if (InStuntArea == Enums::InStuntAreaState::WaitingForLateAnalytics && jumped) {
                const float z = Position().z;
                // For an area from 100 to 130 with its late end at 160, a runner at 130 gives 30 /
                // 60 x 200 = 100 and one at 145 gives 150. A result below 100 therefore means that
                // the runner has not reached the area's end yet, which a late expiry does not
                // expect.
                const int32_t late = static_cast<int32_t>(
                    std::lround((z - StuntAreaStart) / (StuntAreaEndLate - StuntAreaStart) * kLateTimingScale));
                if (late < 100) {
                    Log::WriteError(this, "unexpected stunt timing for expired " + std::to_string(late) + " StuntAreaStart " +
                                              Number(StuntAreaStart) + " endLate " + Number(StuntAreaEndLate) + " myPos " + Number(z));
                }
            }
            if (LaneAsset* used = currentStuntTrigger.get()) {
                // The trigger is marked only when sendAnalytics is set. The flight marks it by
                // itself at its start.
                used->used = 1;
            } else {
                Log::WriteError(this, "currentStuntTrigger was null");
            }
        }
    }
    // 4. Leave the area and drop the vehicle.
    InStuntArea = Enums::InStuntAreaState::No;
    StuntState = Enums::StuntState::None;
    if (MainCharacterController* hub = MainController.get()) hub->DestroyVehicle();
}

// ---- ending ----

void BasicRunnerController::EndStunt(bool destroyObstacles) {
    MainCharacterController* hub = MainController.get();
    // 1. A stunt ended in the air clears the road on landing; the landing is protected.
    if (StuntInProgress()) {
        // The flag has to be set here, because StuntEnded below resets StuntState and
        // StuntInProgress would then answer false. On the ground the flag keeps its old value,
        // since no landing follows.
        if (IsInAir()) destroyObstaclesOnLanding = destroyObstacles;
        // This timed protection takes the place of the open-ended one that the flight or trick
        // switched on at its start.
        if (hub != nullptr) hub->SetInvulnerable(kLandingInvulnerability);
    }
    // 2. Stop the stunt's sound and close it.
    if (AudioSystem* audio = AudioSystem::instance()) audio->ClearLoopingEffectSound();
    // This comes before the routines are killed and does not depend on how far they got. It also
    // starts the coin release for coins that are still lifted.
    StuntEnded();
    // 3. Stop the flight and trick routines.
    engine::RoutineScheduler& scheduler = engine::RoutineScheduler::Shared();
    // The coin release has its own handle and is deliberately absent from this list: the coins
    // that StuntEnded has just sent off keep flying to the player after the stunt's routines are
    // gone.
    for (engine::RoutineHandle* handle : {&StuntFlyHandle, &StuntCoroutineHandle}) {
        if (handle->IsRunning()) scheduler.Kill(*handle);
        handle->Clear();
    }
    // 4. In the air, drop to the ground quickly.
    if (IsInAir()) {
        LaneChangeRequestPending = false;
        JumpRequestPending = false;
        // Pending requests are cleared first, so that no new jump or lane change begins while the
        // interruption ends the current jump. RollRequestPending then turns the landing into a
        // roll.
        JumpInterruptionPending = true;
        RollRequestPending = true;
        ChangeMovementState(MOVEMENTSTATE::QuickLanding);
    }
}

void BasicRunnerController::StuntEnded() {
    MainCharacterController* hub = MainController.get();
    // 1. A stunt-points mission updates its HUD value.
    const Main* main = Main::instance();
    const RuntimeStatistics* stats = main != nullptr ? main->RuntimeStatisticsValues : nullptr;
    if (stats != nullptr && stats->PlayMode == Enums::PLAYMODE::mission && stats->MissionType() == Enums::MissionType::Get_StuntPoints) {
        if (UiCanvas_GamePlay* hud = GamePlayCanvas()) hud->UpdateStuntPointsValueAndUi(true);
    }
    // 2. Back to normal speed and rotation, out of the area, without the vehicle or the stunt camera.
    SpeedUpModifier = 1.0f;
    GlideInProgress = false;
    if (IsOnRamp) ExitRamp(false);
    // The flight has usually called this already. The call does nothing when the list is empty or
    // a release is running, so it matters mainly for a stunt that was ended early.
    TryReleasingStuntCoins();
    // This has to come before StuntCameraCleanup, which returns at once while the state is
    // OnStuntRamp. In the other order a stunt ended on the ramp would keep the stunt camera.
    StuntState = Enums::StuntState::None;
    SetForwardRotation();
    InStuntArea = Enums::InStuntAreaState::No;
    if (hub != nullptr) hub->DestroyVehicle();
    StuntCameraCleanup();
    if (hub != nullptr && hub->AllowCameraControl()) {
        // The cleanup has put the dolly's Y axis back to triggered updates, so the camera is given
        // the ground height explicitly. Without this call the last height it was given would be
        // that of the ramp or the flight.
        if (TargetFollower* dolly = RunningDolly()) dolly->TriggerY(Ground(), false);
    }
    // 3. The coins get their own material back.
    RestoreCoinMaterial();
    // 4. Stop the effects and remove the stunt indicator.
    StopEffect(trailEffect);
    StopEffect(speedLines);
    // The whole HUD object goes, and the cached fill material is dropped with it, so nothing
    // writes to an indicator that is no longer shown.
    if (engine::Transform* indicator = StuntIndicator.get()) engine::Object::Destroy(indicator->gameObject());
    StuntIndicator.reset();
    stuntIndicatorFill.reset();
}

// PerformStunt raises the same counter itself, so calling this for a stunt that also runs that
// routine would count it twice.
void BasicRunnerController::StuntStarted() { RuntimeStatisticsBase::Add(RUNTIMESTAT::StuntsPerformed, 1); }

// ---- the camera ----

void BasicRunnerController::SetStuntCamera() {
    const MainCharacterController* hub = MainController.get();
    if (hub == nullptr || !hub->AllowCameraControl()) return;
    const StuntSettings& s = StuntTuning();
    SetCameraOffset(engine::Vector3(0.0f, s.stuntCameraOffsetY, 0.0f));
    if (TargetFollower* dolly = RunningDolly()) {
        // The Y axis follows by itself during the stunt, because the height changes without the
        // usual triggers. StuntCameraCleanup restores both the interval and the smoothening, so a
        // value added here needs its counterpart there.
        dolly->Settings.Y.AxisInterval = TargetFollower::UpdateInterval::Automatic;
        dolly->Settings.Y.Smoothening = s.stuntCameraSmootheningY;
    }
}

void BasicRunnerController::StuntCameraCleanup() {
    const MainCharacterController* hub = MainController.get();
    // The state is tested as well as the camera control: on the ramp the stunt camera stays. A
    // caller that ends a stunt must change StuntState before it calls this.
    if (hub == nullptr || !hub->AllowCameraControl() || StuntState == Enums::StuntState::OnStuntRamp) return;
    SetCameraOffset(engine::Vector3::zero());
    if (TargetFollower* dolly = RunningDolly()) {
        dolly->Settings.Y.AxisInterval = TargetFollower::UpdateInterval::Triggered;
        dolly->Settings.Y.Smoothening = TargetFollower::defaultSmoothening;
    }
}

// ---- the flight ----

engine::Routine BasicRunnerController::PerformStuntFly() {
    // The hub is on this object (the routine ends with it); the sound system and the level are asked
    // for again after each wait.
    MainCharacterController* hub = MainController.get();
    AudioSystem* audio = AudioSystem::instance();
    engine::Transform* self = MyTransform ? MyTransform.get() : transform();
    // The ramp and the flight height are both built on this one reading. The descent in step 13
    // calls Ground() afresh, as the ground may lie at another height by then.
    const float ground = Ground();
    // 1. Mark the trigger used, take its lane and start on the ramp.
    int32_t targetLane = CurrentLane;
    if (LaneAsset* trigger = currentStuntTrigger.get()) {
        trigger->used = 1;
        targetLane = LevelController::GetClosestLane(trigger->transform()->position().x);
    } else {
        Log::WriteError(this, "currentStuntTrigger was null");
    }
    if (IsOnRamp) ExitRamp(false);
    // The flight's trick is not timed by a swipe. PerformStunt passes this 1 to the HUD, the value
    // that the end of the area would give.
    StuntTiming = 1.0f;
    StuntState = Enums::StuntState::OnStuntRamp;
    // The protection has no end time, and StuntEnded does not lift it. Each way out of the flight
    // has to replace it, as step 14 and EndStunt do.
    if (hub != nullptr) hub->SetInvulnerable(true, 0.0f);
    if (audio != nullptr) audio->playEffectClip(AudioEffectClips::SFX_Stunt_Jump_Launch, true);
    // Only a lane change that both starts and ends on the ramp's lane may finish, and the loop
    // below waits for it. Any other is cut off with a warp to that lane, and the sideways step
    // already written for this frame is dropped so that it cannot push the runner off again.
    if (LaneChangeInProgress && !(CurrentLane == targetLane && RequestedLane == targetLane)) {
        ForceStopAllMovement();
        WarpToLane(targetLane, 0.0f);
        AdjustCameraToLane(CurrentLane);
        Movement.x = 0.0f;
    }
    // 2. Wait for a lane change to finish.
    ControlState = Enums::CONTROLSTATE::MovementControl;
    while (LaneChangeInProgress) {
        co_await engine::NextFrame{};
        ControlState = Enums::CONTROLSTATE::MovementControl;
    }
    // 3. Stop all movement and set the ramp's speed-up.
    ForceStopAllMovement();
    // The speed factor from before the ramp is kept because the flight returns to it. With a start
    // of 1 and an increase of 1.5, the ramp rises from 1 to 1.5 and the flight falls from 1.5 back
    // to 1.
    const float startSpeed = SpeedUpModifier;
    const StuntSettings& s = StuntTuning();
    const float targetSpeed = startSpeed * s.stuntRampSpeedIncrease;
    const Brisko::Base::GUIPanelsBase* panels = Brisko::Base::GUIPanelsBase::instance();
    if (panels != nullptr && panels->isPanelActive(Brisko::Base::GUIPANEL::UiCanvas_GamePlay)) {
        auto* hud = dynamic_cast<UiCanvas_GamePlay*>(panels->GetInstance(Brisko::Base::GUIPANEL::UiCanvas_GamePlay));
        engine::Transform* indicator = hud != nullptr ? hud->AddPowerUpIndicator(ResLoadImages::Images::Icon_Trick) : nullptr;
        StuntIndicator = indicator;
        const PowerUpIndicator* shown = indicator != nullptr ? indicator->GetComponent<PowerUpIndicator>() : nullptr;
        const engine::Image* fill = shown != nullptr ? shown->FillImage.get() : nullptr;
        // The material is cached here so that the flight loop can set the fill each frame without
        // looking the component up again. It stays null when the panel is inactive, and the loop
        // then skips it.
        stuntIndicatorFill = fill != nullptr ? fill->material() : nullptr;
    }
    co_await engine::NextFrame{};
    // 4. Switch to the stunt camera and land the cape.
    SetStuntCamera();
    // Camera control is read once and holds for the camera and speed line steps of this flight.
    const bool cameraControl = hub != nullptr && hub->AllowCameraControl();
    if (cameraControl) {
        if (TargetFollower* dolly = RunningDolly()) dolly->TriggerY(Position().y, false);
    }
    if (hub != nullptr) {
        hub->SetCapeBool(OnGroundId, true);
        hub->SetCapeTrigger(LandId);
    }
    const engine::AnimationCurve& rampCurve = s.stuntRampCurve;
    const float rampHeight = s.stuntRampHeight;
    const float rampLength = s.stuntRampLength;
    const float rampEnd = StuntAreaStart + rampLength;
    const float targetRotation = s.stuntRampCharXRotation;
    const float forwardRotation = TransitionSettings != nullptr ? TransitionSettings->CharacterForwardRotation : 0.0f;
    const float flyHeight = ground + s.stuntFlyHeight;
    const float coinRange = s.coinCheckRange;
    // 5. Up the ramp.
    for (;;) {
        engine::Vector3 p = Position();
        // The share of the ramp comes from the runner's position, not from time, so height, speed
        // and tilt stay matched to the ramp at any speed. On a ramp of length 20 that starts at
        // 100, z 110 gives 0.5.
        const float t = (p.z - StuntAreaStart) / rampLength;
        Movement.x = 0.0f;
        Movement.y = 0.0f;
        ControlState = Enums::CONTROLSTATE::MovementControl;
        // Repeated every frame, so that a jump, slide or lane change requested on the ramp does
        // not take hold.
        ForceStopAllMovement();
        SpeedUpModifier = engine::Mathf::Lerp(startSpeed, targetSpeed, t);
        p.y = rampCurve.Evaluate(t) * rampHeight + ground;
        // The height is written as an absolute position, which is why Movement was zeroed above: a
        // remaining step would be added on top of it in the late step.
        self->position(p);
        if (engine::Animator* animator = MyAnimator.get()) {
            animator->transform()->rotation(engine::Quaternion::Euler(engine::Mathf::Lerp(forwardRotation, targetRotation, t), 0.0f, 0.0f));
        }
        // The test follows the work, so the frame that reaches the end still places the runner at
        // the top before the loop is left.
        if (!(t < 1.0f && p.z < rampEnd)) break;
        co_await engine::NextFrame{};
    }
    // 6. The top.
    if (cameraControl) {
        if (TargetFollower* dolly = RunningDolly()) dolly->TriggerY(flyHeight, false);
    }
    ControlState = Enums::CONTROLSTATE::FullControl;
    // The first pull comes before the trick, so the coins are already rising while it plays.
    CheckCoins(coinRange, flyHeight);
    audio = AudioSystem::instance();
    if (StuntCoroutineHandle.IsRunning()) {
        Log::WriteError(this, "Stunt already in progress");
    } else {
        // With false the routine ends as soon as the trick's jump is over and leaves landing,
        // vehicle and protection to this flight.
        StuntCoroutineHandle = engine::StartCoroutine(*this, PerformStunt(false));
        if (audio != nullptr) audio->playEffectClip(AudioEffectClips::SFX_Stunt_Air, true);
    }
    // The await uses a copy of the handle because PerformStunt clears the member as its last act.
    if (const engine::RoutineHandle trick = StuntCoroutineHandle; trick.IsRunning()) co_await trick;
    // 7. The flight starts; load the motor.
    StuntState = Enums::StuntState::StuntFly;
    SpeedUpModifier = targetSpeed;
    // A load that cannot be started gives null and skips the wait. The stunt then goes on without
    // a motor, as the template test below covers that case.
    std::shared_ptr<AsyncLoad> load = ResLoadBase::LoadBundleAssetAsync<engine::GameObject>(
        kMotorTemplate, AssetPaths::kPrefabExtension, AssetPaths::kGeneralAssetsIndex, 1);
    while (load != nullptr && !load->isDone()) co_await engine::NextFrame{};
    audio = AudioSystem::instance();
    // 8. The motor goes on the scooter (nowhere when the scooter has gone meanwhile).
    auto* motorTemplate = load != nullptr ? dynamic_cast<engine::GameObject*>(load->asset.get()) : nullptr;
    engine::Transform* motor = nullptr;
    const engine::Animator* vehicle = hub != nullptr ? hub->VehicleAnimator.get() : nullptr;
    engine::Transform* motorParent = vehicle != nullptr && vehicle->transform()->childCount() > 0 ? vehicle->transform()->GetChild(0) : nullptr;
    if (motorTemplate != nullptr && motorParent != nullptr) {
        motor = engine::Instantiate(motorTemplate, motorParent, false)->transform();
        ResetLocal(motor);
        motor->Rotate(0.0f, 0.0f, 90.0f);
    }
    if (audio != nullptr) audio->CreateLoopingEffectSound(Brisko::Base::AudioEffectLoopingClips::SFX_Stunt_Jump_Jet, 1.0f, 1.0f, false, 22000.0f);
    const TutorialSystem* tutorial = TutorialSystem::instance();
    // A running stunt tutorial has its own flight time; the speed fade, the indicator and the end
    // of the flight all follow from this one value.
    const float duration = tutorial != nullptr && tutorial->StuntTutorialRunning() ? s.stuntTutorialFlyDuration : s.stuntFlyDuration;
    co_await engine::NextFrame{};
    // 9. The exhaust: a copy of the pooled effect, kept on the motor.
    LevelController* level = LevelController::instance();
    EffectPlayer* pooled = level != nullptr ? level->PlayEffect(ResLoadEnums::EffectPrefabs::Effect_Scooter_Fire, Position(), nullptr,
                                                                  nullptr, std::numeric_limits<float>::max(), false, false, false)
                                            : nullptr;
    // The pooled effect is stopped at once and only the copy is used. The copy can be parented to
    // the motor without taking an object of the pool along with it.
    if (pooled != nullptr) {
        engine::GameObject* copy = engine::Instantiate(pooled->gameObject());
        pooled->Stop();
        trailEffect = copy != nullptr ? copy->GetComponent<EffectPlayer>() : nullptr;
        if (EffectPlayer* trail = trailEffect.get()) {
            trail->Play(nullptr, nullptr, std::numeric_limits<float>::max(), false);
            engine::Transform* t = trail->transform();
            if (motor != nullptr && motor->childCount() > 0) t->SetParent(motor->GetChild(0), false);
            ResetLocal(t);
            t->Rotate(0.0f, 0.0f, 90.0f);
            // The position comes last because ResetLocal sets it to zero.
            t->localPosition(kTrailLocalPosition);
        }
    }
    co_await engine::NextFrame{};
    // 10. Show the speed lines.
    level = LevelController::instance();
    if (cameraControl && level != nullptr) {
        speedLines = level->PlayEffect(ResLoadEnums::EffectPrefabs::Effect_SpeedLines_in_Space, Position(), self, nullptr, 0.0f,
                                       false, false, false);
        // The effect is played with a duration of 0 and then marked indefinite, so the lines stay
        // until the flight loop or StuntEnded stops them.
        if (EffectPlayer* lines = speedLines.get()) lines->Indefinite = true;
    }
    float elapsed = 0.0f;
    float coinRefresh = 0.0f;
    static const int32_t kFillAmount = engine::Shader::PropertyToID("_fillAmount");
    // 11. At the flight height.
    for (;;) {
        audio = AudioSystem::instance();
        const float dt = MainBase::deltaTime;
        // The share is taken before the time advances, so the first pass has 0. With a duration of
        // 4 and 1 second elapsed it is 0.25: a factor falling from 1.5 to 1 stands at 1.375 and
        // the indicator at 0.75. A duration of 0 gives 1 and ends the flight in its first pass.
        const float share = duration > 0.0f ? elapsed / duration : 1.0f;
        elapsed += dt;
        Movement.y = 0.0f;
        engine::Vector3 p = Position();
        // The climb is a quarter of the running speed: at speed 12 the height changes by at most 3
        // units per second. A runner above the flight height is brought down at the same rate.
        p.y = engine::Mathf::MoveTowards(p.y, flyHeight, CurrentMovementSpeed() * kFlyClimbPerSpeed * dt);
        self->position(p);
        SpeedUpModifier = engine::Mathf::Lerp(targetSpeed, startSpeed, share);
        coinRefresh -= dt;
        // The countdown starts at 0, so the first pass looks for coins at once and later passes do
        // so every half second.
        if (coinRefresh <= 0.0f) {
            coinRefresh = kCoinRefresh;
            CheckCoins(coinRange, flyHeight);
        }
        if (engine::Material* fill = stuntIndicatorFill.get()) fill->SetFloat(kFillAmount, 1.0f - share);
        // The exit comes after the writes above, so speed and indicator have reached their final
        // values. From here StuntInProgress answers false, while InStuntArea stays set until
        // StuntEnded and keeps another area from opening during the descent.
        if (share >= 1.0f) {
            StuntState = Enums::StuntState::None;
            if (audio != nullptr) audio->ClearLoopingEffectSound();
            StopEffect(speedLines);
            break;
        }
        co_await engine::NextFrame{};
    }
    // 12. Release the stunt coins; a landing from the air clears the road.
    TryReleasingStuntCoins();
    if (IsInAir()) destroyObstaclesOnLanding = true;
    RestoreCoinMaterial();
    // 13. Down to the ground.
    while (JumpInProgress || DropInProgress || Position().y > Ground()) {
        // The flags are set again each frame until the landing, so a swipe or hold made on the way
        // down cannot start a new jump or glide.
        JumpRequestPending = false;
        JumpInterruptionPending = true;
        GlideInProgress = false;
        co_await engine::NextFrame{};
        // High ground counts as a landing too: a runner on it stays above Ground(), and the loop
        // would otherwise go on waiting for a height that is not reached.
        if (Position().y <= Ground() + kFlightLanded || OnHighGround) {
            audio = AudioSystem::instance();
            if (audio != nullptr) audio->playEffectClip(AudioEffectClips::SFX_Stunt_Jump_Land, true);
            break;
        }
    }
    StopEffect(trailEffect);
    co_await engine::NextFrame{};
    // 14. The landing is protected and the stunt ends.
    audio = AudioSystem::instance();
    if (hub != nullptr) hub->SetInvulnerable(kLandingInvulnerability);
    StuntFlyHandle.Clear();
    if (audio != nullptr) audio->ClearLoopingEffectSound();
    StuntEnded();
}

void BasicRunnerController::CheckCoins(float range, float flyHeight) {
    MainCharacterController* hub = MainController.get();
    if (hub == nullptr) return;
    const std::vector<LaneObject*> found = hub->GetCollectablesInFront(range);
    const MainCharacterController* player = PlayerHub();
    const float baseSpeed = player != nullptr ? player->GetDefaultModeBaseMovementSpeed() : 0.0f;
    const float pull = (baseSpeed + MagnetPullSpeedBonus()) * kCoinPullSpeedShare;
    const auto n = static_cast<float>(found.size());
    for (size_t i = 0; i < found.size(); ++i) {
        LaneObject* coin = found[i];
        if (coin == nullptr) continue;
        engine::Transform* t = coin->transform();
        const engine::Vector3 p = t->position();
        // Pulled coins end just above the flight height, so this test leaves them out when the
        // flight looks again. That keeps a coin from entering stuntCoins twice.
        if (p.y >= flyHeight) continue;
        if (!coin->moveTowardsTarget) coin->moveTowardsTarget = std::make_shared<MoveTowardsTarget>(t);
        const std::shared_ptr<MoveTowardsTarget> mover = coin->moveTowardsTarget;
        // A coin still on its way up is below the flight height and passes the first test, so it
        // has to be caught here.
        if (mover->isMovingTowardsTarget()) continue;
        // The farther down the list, the slower: (n - i) / (n + 1) stays above 0 for every entry.
        const float factor = (n - static_cast<float>(i)) / (n + 1.0f);
        // With four coins found the factors are 0.8, 0.6, 0.4 and 0.2, so the coins rise one after
        // another rather than as one row.
        mover->PerformMoveTowardsTarget(engine::Vector3(p.x, flyHeight + kCoinAboveFlight, p.z), pull * factor, kCoinPullHop);
        StuntCollectable entry;
        entry.laneObj = coin;
        entry.originalPos = p;
        // The reference remembers which use of the pool item this was. ReleaseStuntCoins can then
        // tell that the coin has been recycled, although the object itself still exists.
        if (Brisko::Base::ObjectPool::ObjectPoolItem* item = coin->MyPoolItem.get()) entry.itemReference = item->GetReference();
        stuntCoins.push_back(std::move(entry));
    }
}

// ---- the trick ----

engine::Routine BasicRunnerController::PerformStunt(bool waitForLanding) {
    MainCharacterController* hub = MainController.get();
    // 1. The trick starts: invulnerable, and counted.
    StuntState = Enums::StuntState::PerformingStunt;
    if (hub != nullptr) hub->SetInvulnerable(true, 0.0f);
    RuntimeStatisticsBase::Add(RUNTIMESTAT::StuntsPerformed, 1);
    co_await engine::NextFrame{};
    // 2. Show the stunt score and draw an unlocked stunt.
    if (UIController* bar = UIController::instance()) {
        bar->Tween_FlipTopLeftResource(UIController::TopLeftResource::Stunts, RuntimeStatisticsBase::Get(RUNTIMESTAT::StuntScoreGained));
    }
    const Enums::Character character = hub != nullptr ? hub->currentCharacter : Enums::Character::None;
    DataHandler* data = DataHandler::instance();
    if (data == nullptr || data->GetUnlockedStuntCount(character) <= 0) {
        // This is only reported. The stunt goes on, and the draw below still supplies an index.
        Log::WriteError(this, "No stunts unlocked for character " + engine::EnumToString(character));
    }
    const ResLoad* loader = ResLoad::instance();
    const CharacterInfoAsset* characters = loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
    CharacterInfoAsset::Stunt stunt;
    int32_t index = 0;
    if (characters != nullptr) {
        const std::vector<CharacterInfoAsset::Stunt>& stunts = characters->GetCharacterStunts(character);
        const auto count = static_cast<int32_t>(stunts.size());
        // Drawing again until an unlocked stunt comes up gives each unlocked one the same chance.
        // The limit of 100 ends the search when none is unlocked, and the last index drawn is then
        // used. An empty list leaves index 0 and the default stunt.
        for (int32_t draw = 0; draw < 100 && count > 0; ++draw) {
            index = engine::Random::Range(0, count);
            if (data != nullptr && data->IsCharacterStuntUnlocked(character, stunts[static_cast<size_t>(index)].StuntType)) break;
        }
        if (count > 0) stunt = stunts[static_cast<size_t>(index)];
    }
    // 3. Play the stunt on the character and its vehicle.
    if (engine::Animator* animator = MyAnimator.get()) {
        // Triggers left over from running or jumping are cleared first, so that none of them takes
        // the animator out of the stunt.
        AnimatorExtensions::ResetAllTriggers(animator);
        animator->SetInteger(kStuntTypeId, index);
    }
    SetTrigger(kStuntId);
    // Character values start one above the list index, so value 1 is record 0. A value of 0 would
    // wrap to the largest size_t, which the size test below rejects.
    const auto record = static_cast<size_t>(character) - 1;
    const CharacterModelAsset* model =
        characters != nullptr && character != Enums::Character::None && record < characters->Characters.size()
            ? characters->Characters[record].characterModelAsset.get()
            : nullptr;
    if (model != nullptr && hub != nullptr) {
        const std::string vehicleTrigger = model->GetStuntTrigger(hub->currentVehicleType, index);
        // An empty name means that this vehicle has no animation for the drawn stunt, and only the
        // character plays it.
        if (!vehicleTrigger.empty()) {
            if (engine::Animator* vehicle = hub->VehicleAnimator.get()) vehicle->SetTrigger(vehicleTrigger);
        }
    }
    // 4. Show the stunt on the HUD.
    const StuntSettings& s = StuntTuning();
    const float jumpHeight = s.stuntJumpHeight;
    float progress = 0.0f;
    float previous = 0.0f;
    if (UiCanvas_GamePlay* hud = GamePlayCanvas()) {
        hud->stuntViewFinalized = false;
        hud->UpdateStuntViewFinal(StuntTiming);
        hud->StuntStarted(StuntTiming, stunt.StuntType, stunt.StuntName);
    }
    // The quaternion's x component, as the trick has always read it (0 while the runner stands upright).
    const float startRotation = (MyTransform ? MyTransform.get() : transform())->rotation().x;
    const float forwardRotation = TransitionSettings != nullptr ? TransitionSettings->CharacterForwardRotation : 0.0f;
    // 5. Rise and fall along the stunt's jump curve.
    do {
        progress += MainBase::deltaTime / kTrickDuration;
        const float h = jumpHeight * s.stuntJumpCurve.Evaluate(progress);
        // The curve gives heights but Movement takes steps, so only the difference to the last
        // height is added: 0.5 followed by 0.8 adds 0.3. Adding rather than assigning keeps the
        // vertical step that another routine has written for this frame.
        Movement.y += h - previous;
        previous = h;
        if (engine::Animator* animator = MyAnimator.get()) {
            animator->transform()->rotation(engine::Quaternion::Euler(engine::Mathf::Lerp(startRotation, forwardRotation, progress), 0.0f, 0.0f));
        }
        co_await engine::NextFrame{};
    } while (progress < 1.0f);
    // 6. A trick in flight ends here.
    if (!waitForLanding) {
        // The protection stays on and StuntState is left at PerformingStunt here; the waiting
        // flight resumes and sets both for its next phase.
        StuntCoroutineHandle.Clear();
        co_return;
    }
    // 7. Otherwise wait for the landing.
    StuntState = Enums::StuntState::None;
    // A trick done on the ground does not enter this loop. Otherwise the wait ends with the jump
    // or drop, or earlier when the runner is within 0.1 of the ground.
    while (JumpInProgress || DropInProgress) {
        co_await engine::NextFrame{};
        if (Position().y <= Ground() + kTrickLanded) break;
    }
    if (hub != nullptr) hub->SetInvulnerable(false, 0.0f);
    SetForwardRotation();
    InStuntArea = Enums::InStuntAreaState::No;
    StuntCameraCleanup();
    if (hub != nullptr) hub->DestroyVehicle();
    StuntCoroutineHandle.Clear();
}

// ---- the coins ----

void BasicRunnerController::TryReleasingStuntCoins() {
    // One release at a time: two routines on the same list would send coins twice, and the first
    // to finish would clear it under the other.
    if (stuntCoins.empty() || StuntCoinReleaseHandle.IsRunning()) return;
    StuntCoinReleaseHandle = engine::StartCoroutine(*this, ReleaseStuntCoins());
}

engine::Routine BasicRunnerController::ReleaseStuntCoins() {
    // 1. The pull speed: the player's speed and the magnet's bonus.
    // The player may be another character than this runner's (a bot's stunt): held by a checked reference.
    const engine::Ptr<MainCharacterController> player(PlayerHub());
    const float speed = (player ? player->GetBaseMovementSpeed() : 0.0f) + MagnetPullSpeedBonus();
    // 2. Send each coin still ahead to the player, one after another.
    for (size_t i = 0; i < stuntCoins.size(); ++i) {
        co_await engine::Seconds{kReleaseGap};
        // The list can change during the wait, so the index is tested again after it. Coins that
        // CheckCoins appends meanwhile are still reached, because the loop reads the size anew on
        // each pass.
        if (i >= stuntCoins.size()) break;
        // The entry is copied, not referenced, since an append may move the vector's storage.
        const StuntCollectable entry = stuntCoins[i];
        LaneObject* coin = entry.laneObj.get();
        const float runnerZ = Position().z;
        if (coin == nullptr || entry.originalPos.z < runnerZ) continue;
        // A recycled coin belongs to another place of the road now.
        if (entry.itemReference.IsValid() && !entry.itemReference.IsAlive()) continue;
        engine::Transform* t = coin->transform();
        // A coin that is now behind the runner or switched off is not sent to the player; its
        // upward pull is ended instead.
        if (t->position().z < runnerZ || !coin->gameObject()->activeInHierarchy()) {
            coin->ClearMoveTowards();
            continue;
        }
        // The upward pull is ended before its mover is replaced, so that two movers do not steer
        // the same coin.
        if (coin->moveTowardsTarget) coin->moveTowardsTarget->HandleDestroyComponent();
        coin->moveTowardsTarget = std::make_shared<MoveTowardsTarget>(t);
        // The target is the player's transform, not a fixed point as in CheckCoins, because the
        // player keeps running while the coin is on its way.
        if (player) coin->moveTowardsTarget->PerformMoveTowardsTarget(player->transform(), speed, kCoinReleaseHop);
    }
    // 3. All coins are out.
    stuntCoins.clear();
    StuntCoinReleaseHandle.Clear();
}
