#pragma once
// A capsule collider: a cylinder with hemispherical ends around the local centre, lying along the local
// x (direction 0), y (1) or z (2) axis. height is the full length, ends included; a height below twice the
// radius gives a sphere. A direction outside 0–2 is kept as it was set and shaped along y.
// Serialized fields: "center", "radius", "height", "direction", plus the collider's "isTrigger" and
// "enabled".
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Kind::Capsule) {}

    const Vector3& center() const { return center_; }
    void center(const Vector3& value);
    // 0.5 by default.
    float radius() const { return radius_; }
    void radius(float value);
    // 2 by default.
    float height() const { return height_; }
    void height(float value);
    // 1 (y) by default.
    int32_t direction() const { return direction_; }
    void direction(int32_t value);

    template <class F>
    static void Fields(F& f) {
        f.template property<Vector3>(
            "center", [](const CapsuleCollider& c) { return c.center(); },
            [](CapsuleCollider& c, const Vector3& v) { c.center(v); });
        f.template property<float>(
            "radius", [](const CapsuleCollider& c) { return c.radius(); }, [](CapsuleCollider& c, float v) { c.radius(v); });
        f.template property<float>(
            "height", [](const CapsuleCollider& c) { return c.height(); }, [](CapsuleCollider& c, float v) { c.height(v); });
        f.template property<int32_t>(
            "direction", [](const CapsuleCollider& c) { return c.direction(); },
            [](CapsuleCollider& c, int32_t v) { c.direction(v); });
        Collider::Fields(f);
    }

protected:
    ColliderShape ComputeWorldShape(const Matrix4x4& localToWorld) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int32_t direction_ = 1;
};

}  // namespace engine
