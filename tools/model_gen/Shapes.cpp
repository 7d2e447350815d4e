/*
 * Builds indexed triangle meshes for a few simple solids. Each shape function works out corner
 * points around the origin and hands its flat faces to Polygon, which adds vertices, normals, UVs
 * and correctly wound indices; the round side of the cylinder fills the same four arrays directly.
 * Positions, normals and uvs must stay the same length, because an index selects one entry from
 * all three. Append then merges a finished shape into a larger mesh through a placement matrix.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace model_gen {

using engine::Vector2;
using engine::Vector3;

namespace {

// Planar UVs in metres: the two world axes the face is most parallel to.
Vector2 PlanarUv(const Vector3& p, const Vector3& n) {
    // Ties go to y first and then x. The 45 degree chamfers of Slab therefore use the same x/z
    // projection as its top, and the texture crosses their shared edge without a jump.
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ay >= ax && ay >= az) return Vector2(p.x, p.z);
    if (ax >= az) return Vector2(p.z, p.y);
    return Vector2(p.x, p.y);
}

}  // namespace

void Geometry::Polygon(const std::vector<Vector3>& corners, const Vector3& outward) {
    // Fewer than three corners enclose no area, so the call adds nothing.
    if (corners.size() < 3) return;
    const Vector3 n = outward.normalized();
    // Corners are added anew for each face and not shared with its neighbours; sharing them would
    // force one normal on both faces and lose the hard edge.
    const uint32_t base = static_cast<uint32_t>(positions.size());
    for (const Vector3& c : corners) {
        positions.push_back(c);
        normals.push_back(n);
        uvs.push_back(PlanarUv(c, n));
    }
    // Clockwise seen from outside: (b - a) x (c - a) points out.
    const Vector3 face = Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]);
    // Callers may list corners in either direction, since the winding is tested against outward
    // and turned if needed. The test uses the first three corners, so they must not lie on one
    // line.
    const bool reverse = Vector3::Dot(face, n) < 0.0f;
    // A fan around the first corner: four corners give triangles 0,1,2 and 0,2,3. It covers the
    // face properly only when the polygon is convex.
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
        if (reverse)
            indices.insert(indices.end(), {base, base + i + 1, base + i});
        else
            indices.insert(indices.end(), {base, base + i, base + i + 1});
    }
}

void Geometry::Append(const Geometry& other, const engine::Matrix4x4& m) {
    const uint32_t base = static_cast<uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling, so m
    // must be invertible. UVs are copied as they are and do not follow a scale in m.
    const engine::Matrix4x4 normalMatrix = m.inverse().transpose();
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(m.MultiplyPoint3x4(other.positions[i]));
        normals.push_back(normalMatrix.MultiplyVector(other.normals[i]).normalized());
        uvs.push_back(other.uvs[i]);
    }
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

Geometry Box(const Vector3& size) {
    Geometry g;
    const Vector3 h = size * 0.5f;
    auto p = [&](float sx, float sy, float sz) { return Vector3(sx * h.x, sy * h.y, sz * h.z); };
    g.Polygon({p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1)}, Vector3::back());
    g.Polygon({p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1)}, Vector3::forward());
    g.Polygon({p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1)}, Vector3::left());
    g.Polygon({p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1)}, Vector3::right());
    g.Polygon({p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1)}, Vector3::up());
    g.Polygon({p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1)}, Vector3::down());
    return g;
}

Geometry Cylinder(float radius, float height, int segments) {
    // Two segments or fewer would give caps without area and sides that fold flat.
    segments = std::max(segments, 3);
    Geometry g;
    const float hy = height * 0.5f;
    std::vector<Vector3> top, bottom;
    // Angle 0 lies on +z and the angle grows towards +x.
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
        top.emplace_back(radius * std::sin(a), hy, radius * std::cos(a));
        bottom.emplace_back(radius * std::sin(a), -hy, radius * std::cos(a));
    }
    g.Polygon(top, Vector3::up());
    g.Polygon(bottom, Vector3::down());
    // Sides: one quad per segment with smooth normals, the u coordinate around in metres.
    const float circumference = 2.0f * 3.14159265f * radius;
    for (int i = 0; i < segments; ++i) {
        // The last segment joins back to point 0, but its u1 is computed from i + 1, not j. With
        // radius 0.5 and 8 segments it runs from about 2.75 to 3.14 instead of back to 0.
        const int j = (i + 1) % segments;
        const uint32_t base = static_cast<uint32_t>(g.positions.size());
        const Vector3 corners[4] = {bottom[i], top[i], top[j], bottom[j]};
        const float u0 = circumference * static_cast<float>(i) / static_cast<float>(segments);
        const float u1 = circumference * static_cast<float>(i + 1) / static_cast<float>(segments);
        const float us[4] = {u0, u0, u1, u1};
        for (int k = 0; k < 4; ++k) {
            g.positions.push_back(corners[k]);
            g.normals.push_back(Vector3(corners[k].x, 0.0f, corners[k].z).normalized());
            g.uvs.emplace_back(us[k], corners[k].y + hy);
        }
        const Vector3 face = Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]);
        // The sum of the two bottom corners points away from the axis through the middle of the
        // quad, which is enough to tell outside from inside.
        const Vector3 outward(corners[0].x + corners[3].x, 0.0f, corners[0].z + corners[3].z);
        if (Vector3::Dot(face, outward) >= 0.0f)
            g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            g.indices.insert(g.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    return g;
}

Geometry Wedge(const Vector3& size) {
    Geometry g;
    const Vector3 h = size * 0.5f;
    const Vector3 bl(-h.x, -h.y, -h.z), br(h.x, -h.y, -h.z);  // front edge on the ground
    const Vector3 bbl(-h.x, -h.y, h.z), bbr(h.x, -h.y, h.z);  // back edge on the ground
    const Vector3 tl(-h.x, h.y, h.z), tr(h.x, h.y, h.z);      // top of the back
    g.Polygon({bl, br, bbr, bbl}, Vector3::down());
    g.Polygon({bbl, bbr, tr, tl}, Vector3::forward());
    // The slope runs along (0, size.y, size.z), and this vector is perpendicular to it, facing up
    // and towards the front. A size of y 3, z 4 gives (0, 4, -3), which Polygon normalizes to (0,
    // 0.8, -0.6).
    g.Polygon({bl, tl, tr, br}, Vector3(0.0f, size.z, -size.y));
    g.Polygon({bl, bbl, tl}, Vector3::left());
    g.Polygon({br, tr, bbr}, Vector3::right());
    return g;
}

Geometry Slab(const Vector3& size, float bevel) {
    const Vector3 h = size * 0.5f;
    // A larger bevel would push the inset top past its own centre or start the chamfer below the
    // bottom. For size (2, 0.5, 1), a bevel of 0.8 becomes 0.5.
    bevel = std::clamp(bevel, 0.0f, std::min({h.x, h.z, size.y}));
    if (bevel <= 0.0f) return Box(size);
    Geometry g;
    const float edge = h.y - bevel;  // where the chamfer starts
    auto p = [](float x, float y, float z) { return Vector3(x, y, z); };
    // The top shrinks by bevel on each side while the chamfer also rises by bevel, hence 45
    // degrees. Size (2, 0.5, 1) with bevel 0.1 gives edge 0.15, ix 0.9 and iz 0.4.
    const float ix = h.x - bevel, iz = h.z - bevel;
    // Bottom and the four upright sides up to the chamfer.
    g.Polygon({p(-h.x, -h.y, h.z), p(-h.x, -h.y, -h.z), p(h.x, -h.y, -h.z), p(h.x, -h.y, h.z)}, Vector3::down());
    g.Polygon({p(-h.x, -h.y, -h.z), p(-h.x, edge, -h.z), p(h.x, edge, -h.z), p(h.x, -h.y, -h.z)}, Vector3::back());
    g.Polygon({p(h.x, -h.y, h.z), p(h.x, edge, h.z), p(-h.x, edge, h.z), p(-h.x, -h.y, h.z)}, Vector3::forward());
    g.Polygon({p(-h.x, -h.y, h.z), p(-h.x, edge, h.z), p(-h.x, edge, -h.z), p(-h.x, -h.y, -h.z)}, Vector3::left());
    g.Polygon({p(h.x, -h.y, -h.z), p(h.x, edge, -h.z), p(h.x, edge, h.z), p(h.x, -h.y, h.z)}, Vector3::right());
    // The chamfers (45 degrees) and the inset top.
    const float s = 0.70710678f;
    g.Polygon({p(-h.x, edge, -h.z), p(-ix, h.y, -iz), p(ix, h.y, -iz), p(h.x, edge, -h.z)}, Vector3(0, s, -s));
    g.Polygon({p(h.x, edge, h.z), p(ix, h.y, iz), p(-ix, h.y, iz), p(-h.x, edge, h.z)}, Vector3(0, s, s));
    g.Polygon({p(-h.x, edge, h.z), p(-ix, h.y, iz), p(-ix, h.y, -iz), p(-h.x, edge, -h.z)}, Vector3(-s, s, 0));
    g.Polygon({p(h.x, edge, -h.z), p(ix, h.y, -iz), p(ix, h.y, iz), p(h.x, edge, h.z)}, Vector3(s, s, 0));
    g.Polygon({p(-ix, h.y, -iz), p(-ix, h.y, iz), p(ix, h.y, iz), p(ix, h.y, -iz)}, Vector3::up());
    return g;
}

}  // namespace model_gen
