#pragma once
// Spins its object, or watches a spin applied from elsewhere and stops it at a limit.
//
// While `rotateObject` is set, each frame:
//   - with continuousRotation: turns the object in its own space by axis × t × speed degrees, t being the
//     frame time (updateMode Normal), the fixed physics step (AnimatePhysics) or the unscaled frame time
//     (UnscaledTime);
//   - otherwise, with stopAfterDegrees above 0: adds the angle the object turned since the last frame to
//     currentAngleDiff; once that exceeds stopAfterDegrees it turns the object back about its own y axis
//     onto the limit and clears rotateObject (it watches no further).
#include "engine/anim/Animator.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/serialize/Fields.h"
#include "engine/serialize/ObjectRefs.h"

class RotateObject : public engine::Behaviour {
public:
    // Degrees per second per unit of axis.
    float speed = 20.0f;
    float stopAfterDegrees = -1.0f;
    bool continuousRotation = false;
    engine::AnimatorUpdateMode updateMode = engine::AnimatorUpdateMode::Normal;
    engine::Vector3 axis{0.0f, 1.0f, 0.0f};
    engine::Ptr<engine::Transform> myTransform;
    engine::Quaternion previousRotation;
    float currentAngleDiff = 0.0f;
    bool rotateObject = true;
    engine::Quaternion startRot;

    void Awake() override;
    void Update() override;

    template <class F>
    static void Fields(F& f) {
        f("speed", &RotateObject::speed)("stopAfterDegrees", &RotateObject::stopAfterDegrees)(
            "continuousRotation", &RotateObject::continuousRotation)("updateMode", &RotateObject::updateMode)(
            "axis", &RotateObject::axis)("myTransform", &RotateObject::myTransform)(
            "previousRotation", &RotateObject::previousRotation)("currentAngleDiff", &RotateObject::currentAngleDiff)(
            "rotateObject", &RotateObject::rotateObject)("startRot", &RotateObject::startRot);
    }
};

// Turns its object each frame by frame time × RotationSpeed degrees about Axis, in its own space.
class Rotator : public engine::Behaviour {
public:
    engine::Vector3 Axis;
    // Degrees per second.
    float RotationSpeed = 180.0f;

    void Update() override;

    template <class F>
    static void Fields(F& f) {
        f("Axis", &Rotator::Axis)("RotationSpeed", &Rotator::RotationSpeed);
    }
};

// Eases its object toward a target position, turning it (about the vertical) to face where it goes;
// the target is where the object was created until setNewTarget moves it. Each frame, unless it is
// within 0.1 of the target, it moves frame time × speed of the way there (at most all of it), and turns
// frame time × 10 of the way toward facing the target.
class MoveObjectToPosition : public engine::Behaviour {
public:
    engine::Vector3 targetPos;
    engine::Ptr<engine::Transform> myTransform;
    float speed = 1.0f;

    void Awake() override;
    void Update() override;
    void setNewTarget(const engine::Vector3& target) { targetPos = target; }

    template <class F>
    static void Fields(F& f) {
        f("targetPos", &MoveObjectToPosition::targetPos)("myTransform", &MoveObjectToPosition::myTransform)(
            "speed", &MoveObjectToPosition::speed);
    }
};
