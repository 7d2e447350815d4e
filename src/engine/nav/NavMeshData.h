#pragma once
// The navigation data a NavMeshSurface bakes: the walkable triangles of the meshes under it, in world
// space as they stood at the bake, and the box around them. A triangle is walkable when its front side
// faces up, at most 45 degrees off the vertical. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {

class NavMeshData {
public:
    // The steepest walkable slope, in degrees.
    static constexpr float kMaxSlope = 45.0f;

    // Walkable triangles, three corners each.
    const std::vector<Vector3>& triangles() const { return triangles_; }
    int32_t triangleCount() const { return static_cast<int32_t>(triangles_.size() / 3); }
    // The world box around the walkable triangles (an empty box at the origin when there are none).
    const Bounds& sourceBounds() const { return bounds_; }
    // The walkable area.
    float area() const { return area_; }

    // A point drawn evenly over the walkable area with the engine's random generator; false (and point
    // untouched) when nothing is walkable.
    bool RandomPoint(Vector3& point) const;

    // Empties the data.
    void Clear();
    // Adds the triangle when it is walkable; true when it was added.
    bool AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);

private:
    std::vector<Vector3> triangles_;
    std::vector<float> areaUpTo_;  // running sum of the triangles' areas
    Bounds bounds_;
    float area_ = 0.0f;
};

}  // namespace engine
