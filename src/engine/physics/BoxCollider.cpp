/*
 * Keeps a box's local centre and size, reports each change through ShapeChanged, and turns both
 * into a world-space oriented box on request.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::center(const Vector3& value) {
    center_ = value;
    ShapeChanged();
}

void BoxCollider::size(const Vector3& value) {
    size_ = value;
    ShapeChanged();
}

ColliderShape BoxCollider::ComputeWorldShape(const Matrix4x4& localToWorld) const {
    WorldFrame frame = DecomposeFrame(localToWorld);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = localToWorld.MultiplyPoint3x4(center_);
    for (int i = 0; i < 3; ++i) {
        s.axes[i] = frame.axes[i];
        // Halved because extents run from the centre: size -2 at scale 3 gives 3.
        s.halfExtents[i] = std::fabs(size_[i]) * frame.scale[i] * 0.5f;
    }
    return s;
}

}  // namespace engine
