#pragma once
// A sphere collider around the local centre.
// Serialized fields: "center", "radius", plus the collider's "isTrigger" and "enabled".
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Kind::Sphere) {}

    const Vector3& center() const { return center_; }
    void center(const Vector3& value);
    // Local radius; 0.5 by default.
    float radius() const { return radius_; }
    void radius(float value);

    template <class F>
    static void Fields(F& f) {
        f.template property<Vector3>(
            "center", [](const SphereCollider& c) { return c.center(); },
            [](SphereCollider& c, const Vector3& v) { c.center(v); });
        f.template property<float>(
            "radius", [](const SphereCollider& c) { return c.radius(); }, [](SphereCollider& c, float v) { c.radius(v); });
        Collider::Fields(f);
    }

protected:
    ColliderShape ComputeWorldShape(const Matrix4x4& localToWorld) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
