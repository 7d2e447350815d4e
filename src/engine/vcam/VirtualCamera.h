#pragma once
// VirtualCamera: a camera set-up that a CameraBrain can show. It has a priority (the brain shows the
// enabled virtual camera of highest priority; of equal ones the one enabled last), a lens, follow and
// look-at targets, and a pipeline that computes its state each frame it is live:
//   Body (position)  None: the camera's own transform position; Transposer: the follow target plus an
//                    offset (in the target's frame or the world's), damped per axis; FramingTransposer:
//                    at cameraDistance in front of the follow target so that the target shows at
//                    (screenX, screenY) of the view (0..1, from the bottom left), damped; HardLockToTarget:
//                    at the follow target;
//   Aim (rotation)   None: the camera's own transform rotation; HardLookAt: straight at the look-at target;
//                    Composer: at the look-at target so that it shows at (screenX, screenY), damped;
//   Noise            a noise profile shaking the camera, scaled by amplitudeGain and frequencyGain;
// with the enabled extensions on the same object called after each stage, in component order
// (VirtualCameraExtension.h).
// A camera with a body or aim stage writes the pose it computes back into its transform. Damping starts
// fresh each time a camera becomes live. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/ObjectRefs.h"
#include "engine/vcam/CameraState.h"
#include "engine/vcam/SignalSource.h"

namespace engine {

class VirtualCameraExtension;

enum class CameraBodyType : int32_t { None = 0, Transposer = 1, FramingTransposer = 2, HardLockToTarget = 3 };
EnumTable<CameraBodyType> EnumNames(CameraBodyType);
enum class CameraAimType : int32_t { None = 0, Composer = 1, HardLookAt = 2 };
EnumTable<CameraAimType> EnumNames(CameraAimType);

struct CameraBodySettings {
    CameraBodyType type = CameraBodyType::None;
    Vector3 followOffset{0.0f, 0.0f, -10.0f};
    bool offsetInTargetSpace = true;  // Transposer: the offset turns with the target
    Vector3 damping{1.0f, 1.0f, 1.0f};  // seconds to (nearly) catch up, per axis; 0 follows at once
    float screenX = 0.5f;               // FramingTransposer
    float screenY = 0.5f;
    float cameraDistance = 10.0f;

    template <class F>
    static void Fields(F& f) {
        f("type", &CameraBodySettings::type)("followOffset", &CameraBodySettings::followOffset)(
            "offsetInTargetSpace", &CameraBodySettings::offsetInTargetSpace)("damping", &CameraBodySettings::damping)(
            "screenX", &CameraBodySettings::screenX)("screenY", &CameraBodySettings::screenY)(
            "cameraDistance", &CameraBodySettings::cameraDistance);
    }
};

struct CameraAimSettings {
    CameraAimType type = CameraAimType::None;
    Vector3 trackedObjectOffset;  // added to the look-at target's position
    float screenX = 0.5f;         // Composer
    float screenY = 0.5f;
    float damping = 0.5f;  // seconds

    template <class F>
    static void Fields(F& f) {
        f("type", &CameraAimSettings::type)("trackedObjectOffset", &CameraAimSettings::trackedObjectOffset)(
            "screenX", &CameraAimSettings::screenX)("screenY", &CameraAimSettings::screenY)(
            "damping", &CameraAimSettings::damping);
    }
};

struct CameraNoiseSettings {
    Ptr<NoiseSettings> profile;
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;

    template <class F>
    static void Fields(F& f) {
        f("profile", &CameraNoiseSettings::profile)("amplitudeGain", &CameraNoiseSettings::amplitudeGain)(
            "frequencyGain", &CameraNoiseSettings::frequencyGain);
    }
};

class VirtualCamera : public Behaviour {
public:
    VirtualCamera();
    ~VirtualCamera() override;

    int32_t priority() const { return priority_; }
    void priority(int32_t value) { priority_ = value; }
    Transform* follow() const { return follow_.get(); }
    void follow(Transform* target) { follow_ = Ptr<Transform>(target); }
    Transform* lookAt() const { return lookAt_.get(); }
    void lookAt(Transform* target) { lookAt_ = Ptr<Transform>(target); }

    LensSettings lens;
    CameraBodySettings body;
    CameraAimSettings aim;
    CameraNoiseSettings noise;

    // The state computed by the last update.
    const CameraState& state() const { return state_; }
    // Runs the pipeline (the brain calls it while the camera is live). aspect: of the output camera.
    void UpdateCameraState(const Vector3& worldUp, float deltaTime, float aspect);
    // The next update starts without damping (the camera went live, or its target jumped).
    void InvalidatePreviousState() { previousValid_ = false; }
    // Enabling order: of cameras with equal priority the one enabled last wins.
    uint64_t activationSerial() const { return activationSerial_; }

    // The enabled virtual cameras on active objects.
    static const std::vector<VirtualCamera*>& all();

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    static void Fields(F& f) {
        f("priority", &VirtualCamera::priority_)("follow", &VirtualCamera::follow_)("lookAt", &VirtualCamera::lookAt_)(
            "lens", &VirtualCamera::lens)("body", &VirtualCamera::body)("aim", &VirtualCamera::aim)(
            "noise", &VirtualCamera::noise);
    }

private:
    void RunExtensions(CameraStage stage, CameraState& state, float deltaTime);

    int32_t priority_ = 10;
    Ptr<Transform> follow_;
    Ptr<Transform> lookAt_;
    CameraState state_;
    bool previousValid_ = false;
    float noiseTime_ = 0.0f;
    uint64_t activationSerial_ = 0;
};

}  // namespace engine
