#pragma once
// The camera director: menu and running cameras, the running camera's dolly and the transition dolly,
// the virtual-camera brain's blends, the run backgrounds.
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "runner/TargetFollower.h"

class MainCharacterController;

// TODO(stub): the cameras, their blends, shakes and offsets. Until they exist the running camera counts as
// active at once, the brain never blends, and the calls only remember what they were asked.
class CameraController : public engine::Behaviour {
public:
    enum class ShakeType : uint8_t { None = 0, Superhero_Landing_Shake = 1, Character_Power_Boom_Shake = 6 };
    // The brain's blend tables.
    enum class BlendSet : uint8_t { Default = 0, CutAll = 1 };

    static CameraController* instance() { return instance_; }

    engine::Ptr<engine::Camera> mainCamera;
    engine::Ptr<TargetFollower> RunningCameraDolly;
    engine::Ptr<SimpleTargetFollower> TransitionCameraDolly;
    engine::Ptr<engine::GameObject> spaceBackground;
    engine::Ptr<engine::GameObject> runBackground;
    engine::Ptr<engine::Material> mainCamOriginalBgMat;

    // The virtual-camera brain: whether it ignores the time scale, which blends it uses, and whether a
    // blend runs.
    bool brainIgnoreTimeScale = false;
    BlendSet brainCustomBlends = BlendSet::Default;
    bool brainIsBlending = false;

    // The last lane asked for and the shakes started.
    int32_t cameraLane = 0;
    int32_t shakeCount = 0;
    bool menuCamerasEnabled = true;
    float defaultFov = 0.0f;
    float defaultXRotation = 0.0f;
    bool firstPersonSliding = false;

    template <class F>
    static void Fields(F& f) {
        f("mainCamera", &CameraController::mainCamera)("RunningCameraDolly", &CameraController::RunningCameraDolly)(
            "TransitionCameraDolly", &CameraController::TransitionCameraDolly)("spaceBackground",
                                                                               &CameraController::spaceBackground)(
            "runBackground", &CameraController::runBackground);
    }

    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

    bool IsRunningCameraActive() const { return true; }
    // A blend between virtual cameras runs.
    bool IsTransitioning() const { return brainIsBlending; }
    void MoveCameraToLane(int32_t lane, MainCharacterController* character, bool force) {
        (void)character;
        (void)force;
        cameraLane = lane;
    }
    void ShakeCamera(ShakeType type, float durationMultiplier, float shakeMultiplier, bool ignoreTimeScale) {
        (void)type;
        (void)durationMultiplier;
        (void)shakeMultiplier;
        (void)ignoreTimeScale;
        ++shakeCount;
        lastShake = type;
    }
    ShakeType lastShake = ShakeType::None;
    // Zooms the running camera to a field of view and pitch over duration.
    void ZoomCamera(float targetFov, float duration, float curveEnd, float xRotation) {
        (void)duration;
        (void)curveEnd;
        zoomFov = targetFov;
        zoomXRotation = xRotation;
        ++zoomCount;
    }
    float zoomFov = 0.0f;
    float zoomXRotation = 0.0f;
    int32_t zoomCount = 0;
    // Loads the camera-shake signals.
    engine::Routine LoadSignalSources() { co_return; }
    // The run camera's field of view and pitch (degrees) outside speed changes.
    void SetCameraDefaults(float fov, float xRotation) {
        defaultFov = fov;
        defaultXRotation = xRotation;
    }
    // The first-person power-up's cameras for sliding and running.
    void ActivateFirstPersonSlidingCamera() { firstPersonSliding = true; }
    void ActivateFirstPersonRunningCamera() { firstPersonSliding = false; }
    // How the main camera clears before drawing (the first-person view clears with its colour).
    void SetMainCameraClearFlags(engine::CameraClearFlags flags) {
        if (engine::Camera* camera = mainCamera.get()) camera->clearFlags(flags);
    }
    void EnableMenuCameras() { menuCamerasEnabled = true; }
    void DisableMenuCameras() { menuCamerasEnabled = false; }

private:
    static inline CameraController* instance_ = nullptr;
};
