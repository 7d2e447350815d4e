#pragma once
// Rigidbody: the motion values of a body. Nothing is simulated (the physics module answers queries
// only): velocity and mass are plain values, and AddForce records the forces a body was given, for the
// code that reads them back. Serialized fields: "mass", "isKinematic".
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"

namespace engine {

class Rigidbody final : public Component {
public:
    const Vector3& velocity() const { return velocity_; }
    void velocity(const Vector3& v) { velocity_ = v; }
    float mass() const { return mass_; }
    void mass(float m) { mass_ = m; }
    bool isKinematic() const { return isKinematic_; }
    void isKinematic(bool value) { isKinematic_ = value; }

    // Records the force: its sum since the last ClearForces, the last one, and how many came.
    void AddForce(const Vector3& force) {
        accumulatedForce_ += force;
        lastForce_ = force;
        ++forceCount_;
    }
    const Vector3& accumulatedForce() const { return accumulatedForce_; }
    const Vector3& lastForce() const { return lastForce_; }
    int32_t forceCount() const { return forceCount_; }
    void ClearForces() {
        accumulatedForce_ = Vector3::zero();
        lastForce_ = Vector3::zero();
        forceCount_ = 0;
    }

    template <class F>
    static void Fields(F& f) {
        f("mass", &Rigidbody::mass_)("isKinematic", &Rigidbody::isKinematic_);
    }

private:
    Vector3 velocity_;
    float mass_ = 1.0f;
    bool isKinematic_ = false;
    Vector3 accumulatedForce_;
    Vector3 lastForce_;
    int32_t forceCount_ = 0;
};

}  // namespace engine
