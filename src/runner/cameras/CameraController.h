#pragma once
// The camera director: decides what the player sees in a run and in the menus. It owns the run's virtual
// cameras and the camera brain on its first child; switching a view gives the new camera the highest
// priority and the old one the lowest, and the brain blends across by its blend table. On top of that it
// runs the speed zoom and the timed offset, fires impulse shakes from the player's impulse source, loads
// the shake signals, and hands the dollies, the backgrounds and the superhero movers to the run.
// Only the player's character drives the cameras; calls for bots and ghosts are ignored.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "core/TransformLerp.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/ObjectRefs.h"
#include "engine/vcam/CameraBlend.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/SignalSource.h"
#include "engine/vcam/VirtualCamera.h"
#include "runner/cameras/MenuCameras.h"
#include "runner/cameras/TargetFollower.h"

class MainCharacterController;
class AsyncLoad;

namespace Enums {

// The shake kinds; the index into the director's signals and the name of each signal asset.
enum class CameraShakeType : uint8_t {
    Default_Shake = 0,
    Full_Collision_Shake = 1,
    Side_Collision_Shake = 2,
    Superhero_Landing_Shake = 3,
    Superhero_Cannon_Shoot_Shake = 4,
    Weak_Looping_Shake = 5,
    Character_Power_Boom_Shake = 6,
    Collision_Shake = 7,
    COUNT = 8,
};
engine::EnumTable<CameraShakeType> EnumNames(CameraShakeType);

}  // namespace Enums

class CameraController : public engine::Behaviour {
public:
    static constexpr int32_t kShakeCount = static_cast<int32_t>(Enums::CameraShakeType::COUNT);
    // Where the shake signals are loaded from: this folder + the member name + ".asset".
    static constexpr const char* kShakeSignalFolder = "XFiles/CameraShakeSignals/";

    static CameraController* instance() { return instance_; }

    engine::Ptr<engine::Camera> mainCamera;
    engine::Ptr<TargetFollower> RunningCameraDolly;
    engine::Ptr<SimpleTargetFollower> TransitionCameraDolly;
    engine::Ptr<MenuCameras> menuCameras;
    engine::Ptr<engine::VirtualCamera> BasicRunner_Cam_1;
    engine::Ptr<engine::VirtualCamera> BasicRunner_Cam_2;
    engine::Ptr<engine::VirtualCamera> LookUp;
    engine::Ptr<engine::VirtualCamera> LookDown;
    engine::Ptr<engine::VirtualCamera> LookAtDistance;
    engine::Ptr<engine::VirtualCamera> WallRunMiddle;
    engine::Ptr<engine::VirtualCamera> WallRunRight;
    engine::Ptr<engine::VirtualCamera> WallRunLeft;
    engine::Ptr<engine::VirtualCamera> FirstPersonRunning;
    engine::Ptr<engine::VirtualCamera> FirstPersonSliding;
    engine::Ptr<engine::VirtualCamera> SuperHeroLandingMiddle;
    engine::Ptr<engine::VirtualCamera> SuperHeroLandingRight;
    engine::Ptr<engine::VirtualCamera> SuperHeroLandingLeft;
    engine::Ptr<engine::VirtualCamera> MultiplayerStartCamera;
    engine::Ptr<engine::CameraBlendTable> cutAllBlends;
    engine::Ptr<engine::CameraBlendTable> defaultCustomBlends;
    engine::Ptr<engine::VirtualCamera> ActiveCamera;
    engine::Ptr<engine::VirtualCamera> PrevCamera;
    engine::Ptr<engine::CameraBrain> cameraBrain;
    engine::Vector3 FirstPersonRunningPos;
    engine::Vector3 FirstPersonSlidingPos;
    engine::Ptr<engine::Material> mainCamOriginalBgMat;
    engine::Ptr<engine::GameObject> runBackground;
    engine::Ptr<engine::GameObject> spaceBackground;
    engine::Ptr<TransformLerp> earthPreparationLerp;
    engine::Ptr<TransformLerp> spacePreparationLerp;
    engine::Ptr<TransformLerp> earthMovementLerp;
    int32_t lowPrio = std::numeric_limits<int32_t>::min();
    int32_t highPrio = std::numeric_limits<int32_t>::max();
    float sustainTime = 0.1f;
    float amplitudeGain = 1.0f;
    float defaultFOV = 65.0f;
    float defaultXRotation = 25.0f;
    float currentFOV = 65.0f;
    engine::RoutineHandle zoomHandle;
    bool zoomActive = false;
    std::vector<engine::Ptr<engine::VirtualCamera>> zoomCams;
    std::array<engine::Ptr<engine::SignalSourceAsset>, kShakeCount> shakeSignals;
    bool timeScaleIgnored = false;

    // Called with the camera that has just become the active one.
    static inline std::function<void(const engine::VirtualCamera&)> cameraChanged;

    template <class F>
    static void Fields(F& f) {
        using C = CameraController;
        f("mainCamera", &C::mainCamera)("RunningCameraDolly", &C::RunningCameraDolly)(
            "TransitionCameraDolly", &C::TransitionCameraDolly)("menuCameras", &C::menuCameras)(
            "BasicRunner_Cam_1", &C::BasicRunner_Cam_1)("BasicRunner_Cam_2", &C::BasicRunner_Cam_2)("LookUp", &C::LookUp)(
            "LookDown", &C::LookDown)("LookAtDistance", &C::LookAtDistance)("WallRunMiddle", &C::WallRunMiddle)(
            "WallRunRight", &C::WallRunRight)("WallRunLeft", &C::WallRunLeft)("FirstPersonRunning", &C::FirstPersonRunning)(
            "FirstPersonSliding", &C::FirstPersonSliding)("SuperHeroLandingMiddle", &C::SuperHeroLandingMiddle)(
            "SuperHeroLandingRight", &C::SuperHeroLandingRight)("SuperHeroLandingLeft", &C::SuperHeroLandingLeft)(
            "MultiplayerStartCamera", &C::MultiplayerStartCamera)("cutAllBlends", &C::cutAllBlends)(
            "defaultCustomBlends", &C::defaultCustomBlends)("runBackground", &C::runBackground)(
            "spaceBackground", &C::spaceBackground)("earthPreparationLerp", &C::earthPreparationLerp)(
            "spacePreparationLerp", &C::spacePreparationLerp)("earthMovementLerp", &C::earthMovementLerp);
    }

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void SetCameraActive(engine::VirtualCamera* target, const MainCharacterController* character);
    void MoveCameraToLane(int32_t lane, const MainCharacterController* character);
    bool IsRunningCameraActive() const;
    // The camera x of lane 0 ± n: n × 3 in races and on tracks of more than 3 lanes, else n × 2.
    static float LaneSpacing();

    void ActivateLookUpCamera(const MainCharacterController* c) { SetCameraActive(LookUp.get(), c); }
    void ActivateLookDownCamera(const MainCharacterController* c) { SetCameraActive(LookDown.get(), c); }
    void ActivateLookAtDistanceCamera(const MainCharacterController* c) { SetCameraActive(LookAtDistance.get(), c); }
    void ActivateWallRunMiddleCamera(const MainCharacterController* c) { SetCameraActive(WallRunMiddle.get(), c); }
    void ActivateWallRunRightCamera(const MainCharacterController* c) { SetCameraActive(WallRunRight.get(), c); }
    void ActivateWallRunLeftCamera(const MainCharacterController* c) { SetCameraActive(WallRunLeft.get(), c); }
    void ActivateFirstPersonRunningCamera(const MainCharacterController* c) { SetCameraActive(FirstPersonRunning.get(), c); }
    void ActivateFirstPersonSlidingCamera(const MainCharacterController* c) { SetCameraActive(FirstPersonSliding.get(), c); }
    void ActivateSuperHeroLandingMiddleCamera(const MainCharacterController* c) { SetCameraActive(SuperHeroLandingMiddle.get(), c); }
    void ActivateSuperHeroLandingRightCamera(const MainCharacterController* c) { SetCameraActive(SuperHeroLandingRight.get(), c); }
    void ActivateSuperHeroLandingLeftCamera(const MainCharacterController* c) { SetCameraActive(SuperHeroLandingLeft.get(), c); }
    void ActivateMainMenuCamera();
    void ActivateMenuCharacterCamera();
    void ActivateMenuMissionCompleteCamera();
    void ActivateMultiplayerStartingCamera(int32_t lane);
    void ActivateMultiplayerStartingSequence();

    void DisableAllCameras();
    void ResetPriority();
    void EnableMenuCameras();
    void DisableMenuCameras();
    void SetCameraDefaults(float fov, float xRotation);
    static void SetCameraValues(engine::VirtualCamera* camera, float fov, float xRotation);

    void ZoomCamera(float targetFOV, float duration, float transitionDuration, float cameraXRotation);
    void StopZoom(bool resetCameraValues);
    void ShakeCamera(Enums::CameraShakeType type, float durationMultiplier, float shakeMultiplier, bool ignoreTimeScale);
    engine::Routine LoadSignalSources();
    void AddOffset(const engine::Vector3& offset, float duration);

    bool IsTransitioning() const;
    float GetBlendDuration(const engine::VirtualCamera* from, const engine::VirtualCamera* to) const;
    float GetDefaultBlendDuration() const;

    void SetMainCameraClearFlags(engine::CameraClearFlags flags);
    void AddLayerToCullingMask(int32_t layer);
    void RemoveLayerFromCullingMask(int32_t layer);
    void SetNewCullingMatrixSize(float size);
    void ResetCullingMatrix();

    // The 14 run cameras in field order (missing ones are nullptr).
    std::array<engine::VirtualCamera*, 14> RunCameras() const;

private:
    bool IsRunnerCamera(const engine::VirtualCamera* camera) const;
    engine::Routine Zoom(float targetFOV, float duration, float transitionDuration, float cameraXRotation);
    engine::Routine Offset(engine::Vector3 offset, float duration);

    // The mend for shakes on unscaled time: the impulse clock returns to scaled time once the last of
    // them has died out (unscaled seconds).
    bool unscaledShakeRunning_ = false;
    float unscaledShakeEnd_ = 0.0f;

    static inline CameraController* instance_ = nullptr;
};
