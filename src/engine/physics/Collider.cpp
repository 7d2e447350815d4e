/*
 * Ties each collider component to a body in the shared collision world: enabling adds it,
 * disabling removes it, and a field change marks it dirty. Geometry queries go through worldShape,
 * which syncs first.
 */
#include "engine/physics/Collider.h"

#include "engine/object/GameObject.h"
#include "engine/physics/CollisionWorld.h"

namespace engine {

Collider::Collider(ColliderShape::Kind kind) {
    // The world installs Bullet's allocator before the first Bullet object exists.
    detail::CollisionWorld::Get();
    body_ = std::make_unique<detail::ColliderBody>(this, kind);
}

Collider::~Collider() {
    // Must precede the freeing of body_, and may follow the Remove in OnDisable.
    if (body_) detail::CollisionWorld::Get().Remove(*body_);
}

void Collider::OnEnable() { detail::CollisionWorld::Get().Add(*body_); }

void Collider::OnDisable() { detail::CollisionWorld::Get().Remove(*body_); }

void Collider::ShapeChanged() { detail::CollisionWorld::Get().MarkDirty(*body_); }

const ColliderShape& Collider::worldShape() const {
    detail::CollisionWorld::Get().Sync(*body_);
    return body_->shape;
}

Bounds Collider::bounds() const { return worldShape().bounds(); }

Vector3 Collider::ClosestPoint(const Vector3& position) const { return worldShape().ClosestPoint(position); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const {
    const GameObject* go = gameObject();
    // Unlike bounds and ClosestPoint, this needs an enabled, active collider; otherwise hitInfo
    // stays untouched.
    if (!enabled() || !go || !go->activeInHierarchy()) return false;
    return detail::CollisionWorld::Get().RaycastBody(*body_, ray.origin, ray.direction, maxDistance, hitInfo);
}

}  // namespace engine
