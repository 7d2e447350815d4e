/*
 * Switches virtual cameras by priority: the chosen one gets highPrio, the one it replaces drops to
 * lowPrio and is kept in PrevCamera while the brain blends between them. LateUpdate switches the
 * old camera's object off once the brain has finished with it. Zoom, offset and signal loading are
 * routines spread over several frames, and they check after each wait that the object they work on
 * still exists. The zoom shares its list of touched cameras with SetCameraActive, so that StopZoom
 * can restore cameras left in the middle of a zoom.
 */
#include "runner/cameras/CameraController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/AsyncLoad.h"
#include "assets/ResLoadBase.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/Tools.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/time/Time.h"
#include "engine/vcam/Impulse.h"
#include "level/LevelController.h"
#include "runner/BasicRunnerController.h"
#include "runner/MainCharacterController.h"

namespace Enums {

// These names are also file names: LoadSignalSources appends them to the signal folder, so
// renaming an entry changes which asset is loaded.
engine::EnumTable<CameraShakeType> EnumNames(CameraShakeType) {
    using S = CameraShakeType;
    static constexpr engine::EnumEntry<S> kNames[] = {
        {"Default_Shake", S::Default_Shake},
        {"Full_Collision_Shake", S::Full_Collision_Shake},
        {"Side_Collision_Shake", S::Side_Collision_Shake},
        {"Superhero_Landing_Shake", S::Superhero_Landing_Shake},
        {"Superhero_Cannon_Shoot_Shake", S::Superhero_Cannon_Shoot_Shake},
        {"Weak_Looping_Shake", S::Weak_Looping_Shake},
        {"Character_Power_Boom_Shake", S::Character_Power_Boom_Shake},
        {"Collision_Shake", S::Collision_Shake},
        {"COUNT", S::COUNT}};
    return kNames;
}

}  // namespace Enums

namespace {

// Null when the registry or its asset is not there; the callers then fall back to default values
// of their own.
const GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

// The player's hub: the level's main character, else the hub on the global player.
MainCharacterController* PlayerHub() {
    if (const LevelController* level = LevelController::instance())
        if (MainCharacterController* hub = level->MainCharacterController.get()) return hub;
    if (engine::Transform* player = Gval::PlayerTransform.get()) return player->GetComponent<MainCharacterController>();
    return nullptr;
}

// Accepts null, so optional cameras need no check at the call, and leaves an object alone that
// already has the wanted state.
void SetObjectActive(engine::Component* c, bool active) {
    if (c != nullptr && c->gameObject()->activeSelf() != active) c->gameObject()->SetActive(active);
}

}  // namespace

// ---- life ----

void CameraController::Awake() {
    // The newest instance takes over even after the error, and the static entry points then work
    // on it.
    if (instance_ != nullptr && instance_ != this) Log::WriteError("Multiple instances of CameraController");
    instance_ = this;
    engine::Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    cameraBrain = first != nullptr ? first->GetComponent<engine::CameraBrain>() : nullptr;
    // The brain is looked for on the first child only. Without one the switching still works, but
    // blend queries report no blend and a duration of 0.
    if (!cameraBrain) {
        Log::WriteError("CameraController: missing CameraBrain on " +
                        (first != nullptr ? Tools::getFullPath(first) : Tools::getFullPath(transform())));
    }
    if (engine::VirtualCamera* c = FirstPersonRunning.get()) FirstPersonRunningPos = c->transform()->position();
    if (engine::VirtualCamera* c = FirstPersonSliding.get()) FirstPersonSlidingPos = c->transform()->position();
    if (engine::GameObject* background = runBackground.get(); background != nullptr && background->transform()->childCount() > 0) {
        if (auto* renderer = background->transform()->GetChild(0)->GetComponent<engine::Renderer>())
            mainCamOriginalBgMat = renderer->sharedMaterial();
    }
    if (engine::CameraBrain* brain = cameraBrain.get()) brain->updateMethod = engine::BrainUpdateMethod::LateUpdate;
    // Starts with each run camera and the menu cameras switched off and at low priority; the first
    // activation call then decides what is shown.
    DisableAllCameras();
    for (auto& signal : shakeSignals) signal = nullptr;
}

void CameraController::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying an older duplicate does not
    // unregister the live one.
    if (instance_ == this) instance_ = nullptr;
}

// The list behind DisableAllCameras and ResetPriority: a run camera left out of it would keep its
// priority and stay switched on. Entries may be null, and the menu cameras are handled separately.
std::array<engine::VirtualCamera*, 14> CameraController::RunCameras() const {
    return {BasicRunner_Cam_1.get(),      BasicRunner_Cam_2.get(),      LookUp.get(),
            LookDown.get(),               LookAtDistance.get(),         WallRunMiddle.get(),
            WallRunRight.get(),           WallRunLeft.get(),            FirstPersonRunning.get(),
            FirstPersonSliding.get(),     SuperHeroLandingMiddle.get(), SuperHeroLandingRight.get(),
            SuperHeroLandingLeft.get(),   MultiplayerStartCamera.get()};
}

bool CameraController::IsRunnerCamera(const engine::VirtualCamera* camera) const {
    return camera != nullptr && (camera == BasicRunner_Cam_1.get() || camera == BasicRunner_Cam_2.get());
}

bool CameraController::IsRunningCameraActive() const { return IsRunnerCamera(ActiveCamera.get()); }

// ---- switching ----

void CameraController::SetCameraActive(engine::VirtualCamera* target, const MainCharacterController* character) {
    // A null character means the call does not come from a runner, as with the menu cameras, and
    // needs no permission. With a character given, one that may not control the camera changes
    // nothing.
    if (character != nullptr && !character->AllowCameraControl()) return;
    if (target == nullptr || target == ActiveCamera.get()) return;
    if (engine::VirtualCamera* active = ActiveCamera.get()) {
        engine::VirtualCamera* previous = PrevCamera.get();
        // There is only one slot for a camera that is blending out. If a second switch comes
        // before LateUpdate has cleared it, the older camera is switched off now, because nothing
        // would track it afterwards. The two runner cameras stay on since lane changes alternate
        // between them.
        if (previous != nullptr && previous->gameObject()->activeSelf() && !IsRunnerCamera(previous) && previous != active)
            previous->gameObject()->SetActive(false);
        PrevCamera = active;
        active->priority(lowPrio);
        // A camera left during a zoom keeps its zoomed field of view; listing it here, once, lets
        // StopZoom restore it later.
        if (zoomActive && std::find(zoomCams.begin(), zoomCams.end(), engine::Ptr<engine::VirtualCamera>(active)) == zoomCams.end())
            zoomCams.emplace_back(active);
    }
    SetObjectActive(target, true);
    target->priority(highPrio);
    ActiveCamera = target;
    // Called after ActiveCamera has been updated, so a listener that asks the controller already
    // sees the new camera.
    if (cameraChanged) cameraChanged(*target);
    // With an automatic x axis the dolly is told to follow at once, as part of the switch.
    if (TargetFollower* dolly = RunningCameraDolly.get();
        dolly != nullptr && dolly->Settings.X.AxisInterval == TargetFollower::UpdateInterval::Automatic) {
        dolly->FollowX();
    }
}

float CameraController::LaneSpacing() {
    const Main* main = Main::instance();
    const RuntimeStatistics* stats = main != nullptr ? main->RuntimeStatisticsValues : nullptr;
    const bool race = stats != nullptr && stats->PlayMode == Enums::PLAYMODE::multiplayer;
    const LevelController* level = LevelController::instance();
    // The condition as a whole selects the spacing: a race, or more than three lanes, gives 3
    // units, anything else 2. Lane -1 is therefore at x = -3 or x = -2.
    return race || (level != nullptr && level->CurrentLaneCount() > 3) ? 3.0f : 2.0f;
}

void CameraController::MoveCameraToLane(int32_t lane, const MainCharacterController* character) {
    if (character == nullptr || !character->AllowCameraControl()) return;
    const float x = static_cast<float>(lane) * LaneSpacing();
    const engine::VirtualCamera* active = ActiveCamera.get();
    // nearbyint rounds halves to even under the default rounding mode.
    if (active != nullptr && IsRunningCameraActive() && std::nearbyint(active->transform()->position().x) == x) return;
    // The lane change is a blend between two cameras: the idle one is placed at the new x and then
    // activated, while the active one stays where it is. From any other camera the choice falls on
    // the first runner camera. The check above skips the switch when the active one is already
    // there; with lane 1 and spacing 2, an x of 1.8 rounds to 2 and counts as arrived.
    engine::VirtualCamera* next = ActiveCamera.get() == BasicRunner_Cam_1.get() ? BasicRunner_Cam_2.get() : BasicRunner_Cam_1.get();
    if (next == nullptr) return;
    engine::Vector3 p = next->transform()->localPosition();
    p.x = x;
    // Only x changes; the height and depth set up on the camera are kept. It must be in place
    // before the activation, or the blend would start towards the old lane.
    next->transform()->localPosition(p);
    SetCameraActive(next, character);
}

void CameraController::ActivateMainMenuCamera() {
    if (MenuCameras* menu = menuCameras.get()) SetCameraActive(menu->MainMenuCamera.get(), nullptr);
}

void CameraController::ActivateMenuCharacterCamera() {
    if (MenuCameras* menu = menuCameras.get()) SetCameraActive(menu->MenuCharacterCamera.get(), nullptr);
}

void CameraController::ActivateMenuMissionCompleteCamera() {
    if (MenuCameras* menu = menuCameras.get()) SetCameraActive(menu->MenuMissionCompleteCamera.get(), nullptr);
}

void CameraController::ActivateMultiplayerStartingCamera(int32_t lane) {
    engine::VirtualCamera* start = MultiplayerStartCamera.get();
    if (start == nullptr) return;
    engine::Vector3 p = start->transform()->localPosition();
    p.x = static_cast<float>(lane) * LaneSpacing();
    start->transform()->localPosition(p);
    // Lowering comes before raising, so that when the start camera is already the active one it
    // still ends up with highPrio.
    if (engine::VirtualCamera* active = ActiveCamera.get()) {
        active->priority(lowPrio);
        PrevCamera = active;
    }
    start->priority(highPrio);
    ActiveCamera = start;
    SetObjectActive(start, true);
    if (cameraChanged) cameraChanged(*start);
}

void CameraController::ActivateMultiplayerStartingSequence() {
    const CameraController* live = instance_;
    TargetFollower* dolly = live != nullptr ? live->RunningCameraDolly.get() : nullptr;
    if (dolly == nullptr) return;
    constexpr float kIntroSeconds = 4.5f;
    dolly->SetRotationUpdateEnabled(true);
    // The dolly jumps to 12 units up and 10 degrees of pitch, then both run back to 0 over the
    // same 4.5 seconds. The instant calls have to come first, as they set where the timed moves
    // begin.
    dolly->MoveToTargetInstantY(12.0f);
    dolly->RotateToTargetInstantX(10.0f);
    dolly->MoveToTargetInSecondsY(0.0f, kIntroSeconds);
    // The callback holds a checked pointer, since the dolly may be destroyed during the 4.5
    // seconds.
    dolly->RotateToTargetInSecondsX(0.0f, kIntroSeconds, [d = engine::Ptr<TargetFollower>(dolly)] {
        if (d) d->RotationXReached();
    });
}

void CameraController::DisableAllCameras() {
    // Priorities are reset before the objects go off, because ResetPriority passes the menu
    // cameras over once their object is inactive.
    ResetPriority();
    for (engine::VirtualCamera* c : RunCameras()) SetObjectActive(c, false);
    SetObjectActive(menuCameras.get(), false);
}

void CameraController::ResetPriority() {
    for (engine::VirtualCamera* c : RunCameras())
        if (c != nullptr) c->priority(lowPrio);
    if (MenuCameras* menu = menuCameras.get(); menu != nullptr && menu->gameObject()->activeSelf()) menu->ResetPriority();
}

void CameraController::EnableMenuCameras() {
    // Ends a running zoom and restores its cameras before the defaults are replaced with the
    // single-player values below.
    StopZoom(true);
    const GeneralConfigsAsset* tuning = Tuning();
    const RunnerSettings::BasicRunnerSettings settings =
        tuning != nullptr ? tuning->BasicRunnerSettings : RunnerSettings::BasicRunnerSettings{};
    SetCameraDefaults(settings.SPCameraDefaultFOV, settings.CameraDefaultXRotation);
    SetObjectActive(menuCameras.get(), true);
}

void CameraController::DisableMenuCameras() { SetObjectActive(menuCameras.get(), false); }

// Sets the state a zoom returns to. currentFOV is reset along with it because the next zoom starts
// from that value.
void CameraController::SetCameraDefaults(float fov, float xRotation) {
    currentFOV = defaultFOV = fov;
    defaultXRotation = xRotation;
    SetCameraValues(BasicRunner_Cam_1.get(), fov, xRotation);
    SetCameraValues(BasicRunner_Cam_2.get(), fov, xRotation);
}

void CameraController::SetCameraValues(engine::VirtualCamera* camera, float fov, float xRotation) {
    if (camera == nullptr) return;
    camera->lens.fieldOfView = fov;
    // Sets the world rotation, so yaw and roll become 0 whatever the parent's orientation is.
    camera->transform()->rotation(engine::Quaternion::Euler(xRotation, 0.0f, 0.0f));
}

// ---- the speed zoom ----

void CameraController::ZoomCamera(float targetFOV, float duration, float transitionDuration, float cameraXRotation) {
    // Refuses zooms of a hundredth of a second or less.
    if (duration <= 0.01f) return;
    const MainCharacterController* hub = PlayerHub();
    const BasicRunnerController* runner = hub != nullptr ? hub->BasicRunner.get() : nullptr;
    if (runner == nullptr || !runner->enabled()) {
        Log::WriteError("Unsupported controller for camera zoom");
        return;
    }
    // Stops the old zoom without restoring it: currentFOV stays where it was, so the new zoom
    // continues from there without a jump, and the cameras already listed are kept for the final
    // restore.
    StopZoom(false);
    zoomHandle = engine::StartCoroutine(*this, Zoom(targetFOV, duration, engine::Mathf::Clamp01(transitionDuration), cameraXRotation));
}

engine::Routine CameraController::Zoom(float targetFOV, float duration, float transitionDuration, float cameraXRotation) {
    engine::Ptr<CameraController> self(this);
    zoomActive = true;
    if (engine::VirtualCamera* active = ActiveCamera.get();
        active != nullptr && std::find(zoomCams.begin(), zoomCams.end(), engine::Ptr<engine::VirtualCamera>(active)) == zoomCams.end())
        zoomCams.emplace_back(active);
    co_await engine::NextFrame{};
    if (!self) co_return;
    // transitionDuration is the share of the whole time spent in both transitions together. With a
    // duration of 4 and a share of 0.5 the zoom takes 1 second in, holds for 2 and takes 1 second
    // out. A share of 0 skips both transition loops, so their division by transition is never
    // reached.
    const float transition = duration * transitionDuration * 0.5f;
    const float hold = duration * (1.0f - transitionDuration);
    // When the wanted pitch equals the default one, the rotation is left alone throughout the
    // zoom.
    const bool pitch = !engine::Mathf::Approximately(defaultXRotation, cameraXRotation);
    const float startFOV = currentFOV;
    // One eased step of a zoom leg: field of view and, when wanted, the pitch.
    auto leg = [&](float fromFOV, float toFOV, float fromPitch, float toPitch, float t) {
        currentFOV = fromFOV + (toFOV - fromFOV) * engine::Mathf::Clamp01(t);
        // The active camera is looked up on every step, so after a switch in the middle of a zoom
        // the new camera carries it on.
        if (engine::VirtualCamera* active = ActiveCamera.get()) {
            active->lens.fieldOfView = currentFOV;
            if (pitch)
                active->transform()->rotation(engine::Quaternion::Euler(engine::Mathf::Lerp(fromPitch, toPitch, t), 0.0f, 0.0f));
        }
    };
    float elapsed = 0.0f;
    while (elapsed < transition) {
        elapsed += engine::Time::deltaTime();
        leg(startFOV, targetFOV, defaultXRotation, cameraXRotation, elapsed / transition);
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    elapsed = 0.0f;
    while (elapsed < hold) {
        elapsed += engine::Time::deltaTime();
        // Written every frame of the hold so that a camera activated meanwhile also gets the
        // zoomed view.
        if (engine::VirtualCamera* active = ActiveCamera.get()) active->lens.fieldOfView = targetFOV;
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    elapsed = 0.0f;
    while (elapsed < transition) {
        elapsed += engine::Time::deltaTime();
        leg(targetFOV, defaultFOV, cameraXRotation, defaultXRotation, elapsed / transition);
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    // The handle is cleared first, so that StopZoom does not try to stop the routine it is being
    // called from.
    zoomHandle = engine::RoutineHandle{};
    StopZoom(true);
}

void CameraController::StopZoom(bool resetCameraValues) {
    if (zoomHandle.IsValid()) engine::StopCoroutine(*this, zoomHandle);
    zoomHandle = engine::RoutineHandle{};
    zoomActive = false;
    // Without a reset the list survives, and a later StopZoom(true) can still restore those
    // cameras.
    if (!resetCameraValues || zoomCams.empty()) return;
    for (const auto& camera : zoomCams) SetCameraValues(camera.get(), defaultFOV, defaultXRotation);
    zoomCams.clear();
    currentFOV = defaultFOV;
}

// ---- shakes ----

void CameraController::ShakeCamera(Enums::CameraShakeType type, float durationMultiplier, float shakeMultiplier,
                                   bool ignoreTimeScale) {
    const MainCharacterController* hub = PlayerHub();
    engine::ImpulseSource* source = hub != nullptr ? hub->cameraImpulseSource.get() : nullptr;
    const auto index = static_cast<size_t>(type);
    // The enum value is the index into the signal table; a value past its end is ignored, as is a
    // slot whose signal has not been loaded.
    if (index >= shakeSignals.size()) return;
    engine::SignalSourceAsset* signal = shakeSignals[index].get();
    if (signal == nullptr || source == nullptr) return;
    if (ignoreTimeScale) engine::ImpulseManager::ignoreTimeScale(true);
    engine::ImpulseDefinition& definition = source->impulseDefinition;
    definition.signal = signal;
    // Noise gets a fixed envelope, a sustain of 0.2 seconds and a configured decay, so
    // durationMultiplier has no effect on it.
    if (dynamic_cast<engine::NoiseSettings*>(signal) != nullptr) {
        const GeneralConfigsAsset* tuning = Tuning();
        definition.timeEnvelope.decayTime = tuning != nullptr ? tuning->CameraNoiseShakeDuration : 2.0f;
        definition.timeEnvelope.sustainTime = 0.2f;
    } else {
        // Sustain and decay each get the full length. With sustainTime at 0.5, a signal of 1
        // second and a multiplier of 2, both are 3 seconds.
        const float length = (sustainTime + signal->SignalDuration()) * durationMultiplier;
        definition.timeEnvelope.sustainTime = length;
        definition.timeEnvelope.decayTime = length;
    }
    definition.amplitudeGain = amplitudeGain * shakeMultiplier;
    source->GenerateImpulse();
    // The time-scale switch belongs to the impulse manager and so affects all shakes. The latest
    // end wins: if one shake ends at 10 and a new one at 9, the switch stays on until 10, when
    // LateUpdate turns it off.
    if (engine::ImpulseManager::ignoreTimeScale()) {
        unscaledShakeRunning_ = true;
        unscaledShakeEnd_ = std::max(unscaledShakeEnd_, engine::Time::unscaledTime() + definition.timeEnvelope.Duration());
    }
}

engine::Routine CameraController::LoadSignalSources() {
    engine::Ptr<CameraController> self(this);
    std::array<std::shared_ptr<AsyncLoad>, kShakeCount> loads;
    // Starts the loads together and waits for them afterwards. Slots that are already filled are
    // skipped, so running this again fetches only what is still lacking.
    for (int32_t i = 0; i < kShakeCount; ++i) {
        if (shakeSignals[static_cast<size_t>(i)]) continue;
        const std::string path =
            std::string(kShakeSignalFolder) + std::string(engine::EnumName(static_cast<Enums::CameraShakeType>(i)));
        loads[static_cast<size_t>(i)] = ResLoadBase::LoadBundleAssetAsync(path, ".asset", 0, 1);
        if (!loads[static_cast<size_t>(i)] && !ResLoadBase::ExpectResourceLoadFail())
            Log::WriteError("LoadSignalSources failed " + std::string(engine::EnumName(static_cast<Enums::CameraShakeType>(i))));
    }
    for (;;) {
        bool done = true;
        for (int32_t i = 0; i < kShakeCount; ++i) {
            std::shared_ptr<AsyncLoad>& load = loads[static_cast<size_t>(i)];
            if (!load) continue;
            if (!load->isDone()) {
                // Stops at the first unfinished load; the ones behind it are looked at in a later
                // frame, since all of them are needed before the routine can end.
                done = false;
                break;
            }
            auto* signal = dynamic_cast<engine::SignalSourceAsset*>(load->asset.get());
            shakeSignals[static_cast<size_t>(i)] = signal;
            if (signal == nullptr && !ResLoadBase::ExpectResourceLoadFail())
                Log::WriteError("LoadSignalSources failed " + std::string(engine::EnumName(static_cast<Enums::CameraShakeType>(i))));
            // An empty entry marks the slot as dealt with, whether it succeeded or not, so it is
            // neither assigned nor reported twice.
            load.reset();
        }
        if (done) co_return;
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
}

// ---- the timed offset ----

void CameraController::AddOffset(const engine::Vector3& offset, float duration) {
    engine::StartCoroutine(*this, Offset(offset, duration));
}

engine::Routine CameraController::Offset(engine::Vector3 offset, float duration) {
    // The camera is fixed at the start: if another one becomes active, the offset is still played
    // out and taken back on this one.
    engine::Ptr<engine::VirtualCamera> camera = ActiveCamera;
    if (!camera) co_return;
    const engine::Vector3 start = camera->transform()->position();
    const engine::Vector3 goal = start + offset;
    // One third each for moving out, waiting and moving back; a duration of 3 gives 1 second per
    // part.
    const float step = duration / 3.0f;
    float elapsed = 0.0f;
    for (;;) {
        elapsed += engine::Time::deltaTime();
        // Interpolates from the position reached so far, so most of the way is covered early. A
        // step of 0 goes straight to the goal instead of dividing by zero.
        camera->transform()->position(engine::Vector3::Lerp(camera->transform()->position(), goal, step > 0.0f ? elapsed / step : 1.0f));
        if (elapsed >= step) break;
        co_await engine::NextFrame{};
        if (!camera) co_return;
    }
    co_await engine::Seconds{step};
    if (!camera) co_return;
    elapsed = 0.0f;
    for (;;) {
        elapsed += engine::Time::deltaTime();
        // Checked before the division below, which also covers a step of 0, and the last write
        // puts the camera exactly on its starting position with no rounding left over.
        if (elapsed >= step) {
            camera->transform()->position(start);
            co_return;
        }
        camera->transform()->position(engine::Vector3::Lerp(camera->transform()->position(), start, elapsed / step));
        co_await engine::NextFrame{};
        if (!camera) co_return;
    }
}

// ---- blend queries ----

bool CameraController::IsTransitioning() const {
    const engine::CameraBrain* brain = cameraBrain.get();
    return brain != nullptr && brain->IsBlending();
}

float CameraController::GetBlendDuration(const engine::VirtualCamera* from, const engine::VirtualCamera* to) const {
    const engine::CameraBrain* brain = cameraBrain.get();
    if (brain == nullptr) return 0.0f;
    // Without both cameras there is no pair to look up, so the default blend's time is returned.
    // The custom table is searched by camera name, which makes renaming a camera change its blend.
    if (from == nullptr || to == nullptr) return brain->defaultBlend.BlendTime();
    if (const engine::CameraBlendTable* table = brain->customBlends())
        return table->GetBlendForVirtualCameras(from->name(), to->name(), brain->defaultBlend).BlendTime();
    return brain->defaultBlend.BlendTime();
}

float CameraController::GetDefaultBlendDuration() const {
    const engine::CameraBrain* brain = cameraBrain.get();
    return brain != nullptr ? brain->defaultBlend.BlendTime() : 0.0f;
}

// ---- the main camera ----

void CameraController::SetMainCameraClearFlags(engine::CameraClearFlags flags) {
    if (engine::Camera* camera = mainCamera.get()) camera->clearFlags(flags);
}

void CameraController::AddLayerToCullingMask(int32_t layer) {
    // The layer is reduced to 0 to 31 because shifting a 32-bit value by 32 or more is undefined;
    // layer 33 would select bit 1. The unsigned type allows bit 31 to be set.
    if (engine::Camera* camera = mainCamera.get())
        camera->cullingMask(static_cast<int32_t>(static_cast<uint32_t>(camera->cullingMask()) | (1u << (layer & 31))));
}

void CameraController::RemoveLayerFromCullingMask(int32_t layer) {
    if (engine::Camera* camera = mainCamera.get())
        camera->cullingMask(static_cast<int32_t>(static_cast<uint32_t>(camera->cullingMask()) & ~(1u << (layer & 31))));
}

void CameraController::SetNewCullingMatrixSize(float size) {
    engine::Camera* camera = mainCamera.get();
    if (camera == nullptr) return;
    // Replaces the frustum for culling with an orthographic box, leaving the drawn view as it is.
    // In a view space looking down -z, a size of 100 gives a box 200 wide and high and 100 deep,
    // and the shift by half the size makes it reach from 50 behind the camera to 50 ahead. The
    // matrix is taken from the camera's present pose and does not follow later movement.
    camera->cullingMatrix(engine::Matrix4x4::Ortho(-size, size, -size, size, 0.001f, size) *
                          engine::Matrix4x4::Translate(engine::Vector3(0.0f, 0.0f, -size / 2.0f)) *
                          camera->worldToCameraMatrix());
}

void CameraController::ResetCullingMatrix() {
    if (engine::Camera* camera = mainCamera.get()) camera->ResetCullingMatrix();
}

// ---- the late step ----

void CameraController::LateUpdate() {
    engine::VirtualCamera* previous = PrevCamera.get();
    const engine::CameraBrain* brain = cameraBrain.get();
    // Waits until the brain no longer uses the previous camera, because switching it off earlier
    // would cut the blend short. Without a brain there is no blend to wait for and it goes off at
    // once.
    if (previous != nullptr && previous->gameObject()->activeSelf() && !IsRunnerCamera(previous) &&
        previous != ActiveCamera.get() && (brain == nullptr || !brain->IsLive(previous))) {
        previous->gameObject()->SetActive(false);
    }
    if (timeScaleIgnored) engine::ImpulseManager::ignoreTimeScale(false);
    // Compared in unscaled time, like the end stored by ShakeCamera, so the switch is also turned
    // back while the game's time scale is 0. The end is cleared so that the next shake's maximum
    // starts afresh.
    if (unscaledShakeRunning_ && engine::Time::unscaledTime() >= unscaledShakeEnd_) {
        unscaledShakeRunning_ = false;
        unscaledShakeEnd_ = 0.0f;
        engine::ImpulseManager::ignoreTimeScale(false);
    }
}
