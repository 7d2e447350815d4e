#pragma once
// A box collider: an oriented box of the given size around the local centre.
// Serialized fields: "center", "size", plus the collider's "isTrigger" and "enabled".
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Kind::Box) {}

    const Vector3& center() const { return center_; }
    void center(const Vector3& value);
    // Full size along the local x, y and z axes; (1, 1, 1) by default.
    const Vector3& size() const { return size_; }
    void size(const Vector3& value);

    template <class F>
    static void Fields(F& f) {
        f.template property<Vector3>(
            "center", [](const BoxCollider& c) { return c.center(); },
            [](BoxCollider& c, const Vector3& v) { c.center(v); });
        f.template property<Vector3>(
            "size", [](const BoxCollider& c) { return c.size(); }, [](BoxCollider& c, const Vector3& v) { c.size(v); });
        Collider::Fields(f);
    }

protected:
    ColliderShape ComputeWorldShape(const Matrix4x4& localToWorld) const override;

private:
    Vector3 center_;
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
