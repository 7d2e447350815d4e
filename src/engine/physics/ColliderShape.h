#pragma once
// The world-space geometry of one collider: a box, a sphere or a capsule, placed by its centre and three
// orthonormal axes, with the transform's scale already applied. Colliders compute it from their local
// fields and their transform's world matrix; the queries, bounds and closest points work on it.
#include <cstdint>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    Vector3 center;
    // Orthonormal world axes of the shape (the columns of a proper rotation).
    Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    // Box: half the size along each axis.
    Vector3 halfExtents;
    // Sphere and capsule.
    float radius = 0.0f;
    // Capsule: half the length of its core segment (the part between the two hemisphere centres), along
    // axes[axis].
    float halfSegment = 0.0f;
    int32_t axis = 1;

    // The world axis-aligned box around the shape.
    Bounds bounds() const;
    // The point of the shape nearest to p; p itself when p lies inside.
    Vector3 ClosestPoint(const Vector3& p) const;
    // True when p lies inside the shape by more than tolerance (points on the surface are outside).
    bool ContainsStrictly(const Vector3& p, float tolerance) const;
    // Where the ray from origin along the unit direction enters the shape, within maxDistance: the
    // distance and the outward surface normal there. False on a miss and when origin lies inside (by more
    // than tolerance).
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float tolerance, float& distance,
                 Vector3& normal) const;
};

// The rotation and per-axis scale held in an object-to-world matrix: axes are the matrix's first three
// columns made orthonormal (a skewed or mirrored matrix gives the nearest proper rotation), scale their
// lengths. Degenerate columns (scale 0) get a perpendicular axis.
struct WorldFrame {
    Vector3 axes[3];
    Vector3 scale;
};
WorldFrame DecomposeFrame(const Matrix4x4& localToWorld);

}  // namespace engine
