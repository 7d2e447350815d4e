#pragma once
// Collider: the base of the box, sphere and capsule colliders that the physics queries see. Nothing is
// simulated: colliders are moved by moving their transforms, and every query sees the transform as it is
// at that moment (there is no separate sync step). A collider takes part in queries while it is enabled
// and its object is active in the hierarchy; otherwise it is never hit.
//
// The typed fields (centre, size, radius, height, direction) are local and unscaled. In world space a
// collider follows its transform's position, rotation and scale: a box is scaled per axis; a sphere's
// radius by the largest absolute scale of the three axes; a capsule's height by the scale of its own axis
// and its radius by the larger absolute scale of the two axes across it. Negative sizes count as their
// absolute values.
//
// Serialized fields (registered with the field registry): "isTrigger", "enabled" and each subclass's own.
#include <memory>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/RaycastHit.h"
#include "engine/serialize/MathFields.h"

namespace engine {

namespace detail {
struct ColliderBody;
class CollisionWorld;
}  // namespace detail

class Collider : public Behaviour {
public:
    ~Collider() override;

    // A trigger collider is reported by queries unless they are told to ignore triggers.
    bool isTrigger() const { return isTrigger_; }
    void isTrigger(bool value) { isTrigger_ = value; }

    // The world axis-aligned box around the collider, from its transform as it is now.
    Bounds bounds() const;

    // A ray test against this collider alone, up to maxDistance along the ray. False when the collider
    // is disabled or its object inactive, and when the ray starts inside the collider.
    bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const;

    // The point on the collider nearest to position; position itself when it lies inside.
    Vector3 ClosestPoint(const Vector3& position) const;

    // The collider's geometry in world space, from its transform as it is now.
    const ColliderShape& worldShape() const;

    // Lifecycle: the collider joins the query world while enabled and active.
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    static void Fields(F& f) {
        f.template property<bool>(
            "isTrigger", [](const auto& c) { return c.isTrigger(); }, [](auto& c, bool v) { c.isTrigger(v); });
        f.template property<bool>(
            "enabled", [](const auto& c) { return c.enabled(); }, [](auto& c, bool v) { c.enabled(v); });
    }

protected:
    explicit Collider(ColliderShape::Kind kind);

    // Subclasses call this when a field that shapes the collider changes.
    void ShapeChanged();
    // The world geometry for the given object-to-world matrix.
    virtual ColliderShape ComputeWorldShape(const Matrix4x4& localToWorld) const = 0;

private:
    friend class detail::CollisionWorld;

    std::unique_ptr<detail::ColliderBody> body_;
    bool isTrigger_ = false;
};

}  // namespace engine
