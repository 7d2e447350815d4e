/*
 * Turns or moves objects a little each frame, in three components that do not depend on one
 * another. RotateObject either applies a spin itself or adds up the angle between the rotations of
 * successive frames, for which Awake takes the first reading. Rotator multiplies a small turn onto
 * the local rotation, while MoveObjectToPosition covers a share of the remaining way, so it slows
 * down as it comes near.
 */
#include "level/RotateObject.h"

#include "engine/time/Time.h"

using engine::Quaternion;
using engine::Vector3;

void RotateObject::Awake() {
    myTransform = transform();
    previousRotation = transform()->rotation();
    startRot = previousRotation;
}

void RotateObject::Update() {
    if (!rotateObject) return;
    // The object's own transform stands in while the stored handle is empty.
    engine::Transform* t = myTransform ? myTransform.get() : transform();
    if (continuousRotation) {
        float step = 0.0f;
        switch (updateMode) {
            case engine::AnimatorUpdateMode::Normal:
                step = engine::Time::deltaTime();
                break;
            case engine::AnimatorUpdateMode::AnimatePhysics:
                step = engine::Time::fixedDeltaTime();
                break;
            case engine::AnimatorUpdateMode::UnscaledTime:
                step = engine::Time::unscaledDeltaTime();
                break;
            default:
                return;
        }
        t->Rotate(axis * (step * speed), engine::Space::Self);
        return;
    }
    if (!(stopAfterDegrees > 0.0f)) return;
    const Quaternion now = t->rotation();
    currentAngleDiff += Quaternion::Angle(previousRotation, now);
    previousRotation = now;
    if (currentAngleDiff > stopAfterDegrees) {
        // The overshoot is turned back: with a limit of 90 and a sum of 95, the object turns by −5
        // degrees.
        t->Rotate(0.0f, stopAfterDegrees - currentAngleDiff, 0.0f, engine::Space::Self);
        rotateObject = false;
    }
}

void Rotator::Update() {
    engine::Transform* t = transform();
    t->localRotation(t->localRotation() * Quaternion::AngleAxis(engine::Time::deltaTime() * RotationSpeed, Axis));
}

void MoveObjectToPosition::Awake() {
    myTransform = transform();
    targetPos = transform()->position();
}

void MoveObjectToPosition::Update() {
    engine::Transform* t = myTransform ? myTransform.get() : transform();
    const Vector3 position = t->position();
    // Easing by a share of the rest would creep on with ever smaller steps, so it ends at this
    // distance.
    if (Vector3::Distance(position, targetPos) < 0.1f) return;
    const float dt = engine::Time::deltaTime();
    // At speed 1 and a frame time of 0.02, a target 10 units away is brought 0.2 closer.
    const Vector3 moved = Vector3::Lerp(position, targetPos, dt * speed);
    t->position(moved);
    // Facing the target across the ground; straight above or below it there is no such direction.
    const Vector3 facing = Vector3(targetPos.x, moved.y, targetPos.z) - moved;
    // The limit is on the squared length, so it stands for a distance of 0.000001; LookRotation
    // needs a direction with some length.
    if (facing.sqrMagnitude() <= 1e-12f) return;
    t->rotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(facing), dt * 10.0f));
}
