#pragma once
// Geometry of the primitive parts model_gen assembles, in the engine's space (x right, y up, z forward;
// front faces wound clockwise seen from outside). Every shape is centred on its bounding box; the caller
// places it. Faces are flat-shaded except the sides of cylinders; UVs are planar in metres along the
// face, so textures tile at one repeat per metre.
#include <cstdint>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace model_gen {

struct Geometry {
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uvs;
    std::vector<uint32_t> indices;  // triangles

    // A convex planar polygon (three or more corners in order around it), wound to face `outward`.
    void Polygon(const std::vector<engine::Vector3>& corners, const engine::Vector3& outward);
    // Appends other through matrix m (points and normals).
    void Append(const Geometry& other, const engine::Matrix4x4& m);
};

// size: x, y, z extents.
Geometry Box(const engine::Vector3& size);
// Along y: radius, height, segments around (at least 3).
Geometry Cylinder(float radius, float height, int segments);
// A ramp: footprint size.x by size.z, rising from height 0 at -z to size.y at +z, with a vertical back.
Geometry Wedge(const engine::Vector3& size);
// A box whose four top edges are chamfered by `bevel` (at most half the smaller of x and z, and y).
Geometry Slab(const engine::Vector3& size, float bevel);

}  // namespace model_gen
