/*
 * Stores a sphere's local centre and radius, reports each change through ShapeChanged, and turns
 * both into a world-space shape on request.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::center(const Vector3& value) {
    center_ = value;
    ShapeChanged();
}

void SphereCollider::radius(float value) {
    radius_ = value;
    ShapeChanged();
}

ColliderShape SphereCollider::ComputeWorldShape(const Matrix4x4& localToWorld) const {
    WorldFrame frame = DecomposeFrame(localToWorld);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = localToWorld.MultiplyPoint3x4(center_);
    for (int i = 0; i < 3; ++i) s.axes[i] = frame.axes[i];
    // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 with
    // scales 1, 3, 2 gives 1.5. A negative radius counts by its size.
    s.radius = std::fabs(radius_) * std::max({frame.scale.x, frame.scale.y, frame.scale.z});
    return s;
}

}  // namespace engine
