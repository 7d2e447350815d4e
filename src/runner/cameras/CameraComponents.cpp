/*
 * Holds the per-frame work of the small camera components. The shake is driven by two progress
 * counters, one for position and one for rotation: starting a shake picks targets and sets the
 * counters to 0, Update moves the child towards the targets, and stopShake uses the same path to
 * bring it back to rest. The projection flip relies on the render callbacks coming in the order
 * cull, render, post-render.
 */
#include "runner/cameras/CameraComponents.h"

#include "core/MainBase.h"
#include "engine/math/Matrix4x4.h"
#include "engine/random/Random.h"
#include "engine/render/GL.h"
#include "engine/time/Time.h"

// ---- CCamXFreeze ----

void CCamXFreeze::PostPipelineStageCallback(engine::VirtualCamera*, engine::CameraStage stage, engine::CameraState& state,
                                            float) {
    // The callback comes for several stages; only the body stage's position is overwritten, and
    // the state of the others passes through unchanged.
    if (stage == engine::CameraStage::Body) state.rawPosition.x = m_XPosition;
}

// ---- cameraShake ----

void cameraShake::Awake() {
    myTransform = transform();
    if (transform()->childCount() > 0) child = transform()->GetChild(0);
    // The rest pose is recorded here, before any shake has moved the child; stopShake returns to
    // it. Without a child Update does nothing.
    if (engine::Transform* c = child.get()) {
        OrigPosition = c->localPosition();
        childDefaultPosition = c->localPosition();
        defaultChildRotation = c->localRotation();
    }
}

void cameraShake::NewPositionTarget() { targetShakePos = engine::Random::insideUnitSphere() * ShakeAmount; }

void cameraShake::NewRotationTarget() {
    // Built on the rest rotation and not on the current one, so jitter does not add up over
    // successive legs. Pitch varies by up to 0.2 degrees and roll by up to 1 degree; yaw stays
    // untouched.
    targetRotation = defaultChildRotation *
                     engine::Quaternion::Euler(engine::Random::Range(-0.2f, 0.2f), 0.0f, engine::Random::Range(-1.0f, 1.0f));
}

void cameraShake::Update() {
    engine::Transform* c = child.get();
    if (c == nullptr) return;
    const float dt = engine::Time::deltaTime();
    if (shakePosElapsed < 1.0f) {
        // Progress grows by ShakeSpeed per second, so a speed of 2 makes a leg last half a second.
        // The interpolation starts from the child's current position each frame, which makes the
        // motion faster than linear.
        shakePosElapsed += dt * ShakeSpeed;
        c->localPosition(engine::Vector3::Lerp(c->localPosition(), targetShakePos, shakePosElapsed));
        // A new leg starts only while shake time remains after this frame. The return leg begun by
        // stopShake therefore ends with its counter at 1 and the child stays at rest.
        if (shakePosElapsed >= 1.0f && ShakeTime > ElapsedTime + dt) {
            NewPositionTarget();
            shakePosElapsed = 0.0f;
        }
    }
    if (targetRotationElapsed < 1.0f) {
        targetRotationElapsed += dt * ShakeSpeedRotation;
        c->localRotation(engine::Quaternion::Lerp(c->localRotation(), targetRotation, targetRotationElapsed));
        if (targetRotationElapsed >= 1.0f && ShakeTime > ElapsedTime + dt) {
            NewRotationTarget();
            targetRotationElapsed = 0.0f;
        }
    }
    if (ElapsedTime < ShakeTime) {
        ElapsedTime += dt;
        // Reached once per shake: from the next frame on ElapsedTime is no longer below ShakeTime,
        // until shakeCamera sets it back to 0.
        if (ElapsedTime >= ShakeTime) stopShake();
    }
}

void cameraShake::shakeCamera(engine::Transform* player, bool applyRotationWithShake, engine::Transform* target) {
    ElapsedTime = 0.0f;
    playerObject = player;
    if (applyRotationWithShake) {
        // The direction from the player to the target, in the player's own space; it keeps its
        // former value when either is missing.
        if (target != nullptr && player != nullptr) hitDir = player->InverseTransformPoint(target->position()).normalized();
        NewRotationTarget();
        targetRotationElapsed = 0.0f;
    }
    NewPositionTarget();
    shakePosElapsed = 0.0f;
}

void cameraShake::shakeCamera(engine::Transform* player, float shakeTime, float shakeAmount, float shakeSpeed,
                              float shakeSpeedRotation, bool applyRotationWithShake, engine::Transform* target) {
    // The values go in first because the position target picked by the call below is scaled by
    // ShakeAmount.
    setShakeValues(shakeTime, shakeAmount, shakeSpeed, shakeSpeedRotation);
    shakeCamera(player, applyRotationWithShake, target);
}

void cameraShake::shakeCamera(engine::Transform* player, float shakeTime, float shakeAmount, float shakeSpeed,
                              float shakeSpeedRotation, bool applyRotationWithShake) {
    setShakeValues(shakeTime, shakeAmount, shakeSpeed, shakeSpeedRotation);
    ElapsedTime = 0.0f;
    playerObject = player;
    if (applyRotationWithShake) {
        NewRotationTarget();
        targetRotationElapsed = 0.0f;
    }
    NewPositionTarget();
    shakePosElapsed = 0.0f;
}

void cameraShake::setShakeValues(float shakeTime, float shakeAmount, float shakeSpeed, float shakeSpeedRotation) {
    ShakeTime = shakeTime;
    ShakeAmount = shakeAmount;
    ShakeSpeed = shakeSpeed;
    ShakeSpeedRotation = shakeSpeedRotation;
}

void cameraShake::stopShake() {
    // Restarts both legs with the rest pose as target, so Update eases the child back instead of
    // snapping it. At the speed of 0.5 set here the position takes two seconds; the rotation keeps
    // its own speed.
    targetRotation = defaultChildRotation;
    targetShakePos = childDefaultPosition;
    shakePosElapsed = 0.0f;
    targetRotationElapsed = 0.0f;
    ShakeSpeed = 0.5f;
    hitDir = engine::Vector3();
}

// ---- FlipCameraProjection ----

void FlipCameraProjection::Awake() {
    MyCamera = GetComponent<engine::Camera>();
    MyTransform = transform();
}

void FlipCameraProjection::OnPreCull() {
    engine::Camera* camera = MyCamera.get();
    if (camera == nullptr) return;
    // Both matrices are reset before the scale is applied. Otherwise the flip would be multiplied
    // in again every frame, and a scale of (-1, 1, 1) applied twice cancels itself.
    camera->ResetWorldToCameraMatrix();
    camera->ResetProjectionMatrix();
    camera->projectionMatrix(camera->projectionMatrix() * engine::Matrix4x4::Scale(flipAxis));
}

// Mirroring one axis reverses the winding of the triangles, so front faces would be culled. The
// switch is global and has to be undone in OnPostRender, or cameras drawn later would inherit it.
void FlipCameraProjection::OnPreRender() { engine::GL::invertCulling(true); }

void FlipCameraProjection::OnPostRender() { engine::GL::invertCulling(false); }

// ---- MainCameraSetter ----

void MainCameraSetter::Awake() {
    if (auto* camera = GetComponent<engine::Camera>()) Brisko::Base::MainBase::SetActiveCamera(camera, this);
}
