#pragma once
// The world-space geometry of one collider: a box, a sphere, a capsule or a triangle mesh, placed by its
// centre and three orthonormal axes, with the transform's scale already applied. Colliders compute it from
// their local fields and their transform's world matrix; the queries, bounds and closest points work on
// it.
//
// A mesh is a surface, not a solid: its triangles are one-sided (a ray hits a triangle only from the side
// its front faces, the side from which its corners run clockwise), nothing lies inside it, and its
// closest point to any position is the nearest point of its triangles.
#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };

    Kind kind = Kind::Box;
    Vector3 center;
    // Orthonormal world axes of the shape (the columns of a proper rotation).
    Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    // Box: half the size along each axis. Mesh: the half size of the axis-aligned box around its
    // triangles (whose centre is `center`; the axes stay the world's).
    Vector3 halfExtents;
    // Sphere and capsule.
    float radius = 0.0f;
    // Capsule: half the length of its core segment (the part between the two hemisphere centres), along
    // axes[axis].
    float halfSegment = 0.0f;
    int32_t axis = 1;
    // Mesh: the triangles in world space, three corners each (owned by the collider; nullptr or empty
    // for a collider without a mesh).
    const std::vector<Vector3>* triangles = nullptr;

    // The world axis-aligned box around the shape.
    Bounds bounds() const;
    // The point of the shape nearest to p; p itself when p lies inside (and for a mesh without
    // triangles).
    Vector3 ClosestPoint(const Vector3& p) const;
    // True when p lies inside the shape by more than tolerance (points on the surface are outside; a mesh
    // contains nothing).
    bool ContainsStrictly(const Vector3& p, float tolerance) const;
    // Where the ray from origin along the unit direction enters the shape, within maxDistance: the
    // distance and the outward surface normal there. False on a miss and when origin lies inside (by more
    // than tolerance). For a mesh: the nearest triangle the ray meets from its front side.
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
