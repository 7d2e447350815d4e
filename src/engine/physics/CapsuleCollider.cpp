/*
 * Stores a capsule's local fields, reports each change through ShapeChanged, and converts them to
 * a world-space segment plus radius.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::center(const Vector3& value) {
    center_ = value;
    ShapeChanged();
}

void CapsuleCollider::radius(float value) {
    radius_ = value;
    ShapeChanged();
}

void CapsuleCollider::height(float value) {
    height_ = value;
    ShapeChanged();
}

void CapsuleCollider::direction(int32_t value) {
    direction_ = value;
    ShapeChanged();
}

ColliderShape CapsuleCollider::ComputeWorldShape(const Matrix4x4& localToWorld) const {
    WorldFrame frame = DecomposeFrame(localToWorld);
    // direction_ keeps an out-of-range value, so the index must be made valid here.
    const int32_t axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = localToWorld.MultiplyPoint3x4(center_);
    for (int i = 0; i < 3; ++i) s.axes[i] = frame.axes[i];
    s.axis = axis;
    s.radius = std::fabs(radius_) * std::max(frame.scale[(axis + 1) % 3], frame.scale[(axis + 2) % 3]);
    float halfHeight = std::fabs(height_) * frame.scale[axis] * 0.5f;
    // With height 2, radius 0.5 and scale (1, 3, 2) along y, halfHeight is 3, radius 1 and
    // halfSegment 2.
    s.halfSegment = std::max(0.0f, halfHeight - s.radius);
    return s;
}

}  // namespace engine
