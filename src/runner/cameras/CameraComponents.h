/*
 * Declares components that each hook into a different point of the frame: the virtual camera
 * pipeline, Update, the render callbacks or Awake. They share no state with each other. Values
 * registered in Fields are set up from outside, while the remaining members are filled at run
 * time.
 */
#pragma once
// Small components around the run cameras:
//   CCamXFreeze           pins a virtual camera's x after its body stage while enabled;
//   cameraShake           shakes its first child (position and rotation jitter) for a time;
//   FlipCameraProjection  mirrors its camera's projection and inverts the culling around its drawing;
//   MainCameraSetter      registers the camera on its object as the game's active camera.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRendering.h"
#include "engine/vcam/VirtualCameraExtension.h"

class CCamXFreeze : public engine::VirtualCameraExtension {
public:
    // The x written into the camera state, replacing whatever the body stage computed.
    float m_XPosition = 0.0f;

    template <class F>
    static void Fields(F& f) {
        f("m_XPosition", &CCamXFreeze::m_XPosition);
    }

    void PostPipelineStageCallback(engine::VirtualCamera* vcam, engine::CameraStage stage, engine::CameraState& state,
                                   float deltaTime) override;
};

// Shakes by moving the first child towards random targets one leg after another, so the object
// carrying this component can itself be moved freely. It needs that child to exist when Awake
// runs. A new shakeCamera call during a shake restarts the clock and picks new targets from the
// current pose.
class cameraShake : public engine::Behaviour {
public:
    // Seconds from the start of a shake until the return to rest begins.
    float ShakeTime = 2.0f;
    // Radius of the sphere the local position targets are drawn from.
    float ShakeAmount = 3.0f;
    // Position legs per second; stopShake overwrites it with 0.5.
    float ShakeSpeed = 2.0f;
    float ShakeSpeedRotation = 2.0f;
    engine::Ptr<engine::Transform> myTransform;
    bool cameraShakeEnabled = false;
    float ElapsedTime = 0.0f;
    engine::Ptr<engine::Transform> child;
    engine::Vector3 OrigPosition;
    engine::Quaternion defaultChildRotation;
    engine::Vector3 childDefaultPosition;
    engine::Vector3 targetShakePos;
    // Progress of the current position leg; 1 or more means idle, which is why it starts at 1 and
    // not at 0.
    float shakePosElapsed = 1.0f;
    engine::Quaternion targetRotation;
    // Counts like shakePosElapsed, but for the rotation, so the two kinds of leg may have
    // different lengths.
    float targetRotationElapsed = 1.0f;
    engine::Vector3 hitDir;
    engine::Ptr<engine::Transform> playerObject;

    template <class F>
    static void Fields(F& f) {
        f("ShakeTime", &cameraShake::ShakeTime)("ShakeAmount", &cameraShake::ShakeAmount)(
            "ShakeSpeed", &cameraShake::ShakeSpeed)("ShakeSpeedRotation", &cameraShake::ShakeSpeedRotation);
    }

    void Awake() override;
    void Update() override;

    // Uses the timing and strength already in the fields; the longer overloads overwrite them
    // first.
    void shakeCamera(engine::Transform* player, bool applyRotationWithShake, engine::Transform* target);
    void shakeCamera(engine::Transform* player, float shakeTime, float shakeAmount, float shakeSpeed,
                     float shakeSpeedRotation, bool applyRotationWithShake, engine::Transform* target);
    void shakeCamera(engine::Transform* player, float shakeTime, float shakeAmount, float shakeSpeed,
                     float shakeSpeedRotation, bool applyRotationWithShake);
    void setShakeValues(float shakeTime, float shakeAmount, float shakeSpeed, float shakeSpeedRotation);
    void stopShake();

private:
    void NewPositionTarget();
    void NewRotationTarget();
};

class FlipCameraProjection : public engine::Behaviour, public engine::CameraCallbacks {
public:
    // Scale applied in view space before the projection; (-1, 1, 1) mirrors left and right, and
    // (1, 1, 1) leaves the image as it is.
    engine::Vector3 flipAxis{1.0f, 1.0f, 1.0f};
    engine::Ptr<engine::Camera> MyCamera;
    engine::Ptr<engine::Transform> MyTransform;

    template <class F>
    static void Fields(F& f) {
        f("flipAxis", &FlipCameraProjection::flipAxis);
    }

    void Awake() override;
    void OnPreCull() override;
    void OnPreRender() override;
    void OnPostRender() override;
};

class MainCameraSetter : public engine::Behaviour {
public:
    void Awake() override;
};
