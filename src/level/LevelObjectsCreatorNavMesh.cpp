// Ground meshes over polygons, their navigation surfaces and random positions on them.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/Log.h"
#include "engine/object/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "level/LevelObjectsCreatorBase.h"

namespace Brisko::Base {

using engine::Vector2;
using engine::Vector3;

namespace {

// Used both as a tolerance on cross products, which are areas, and as a distance in SamePoint2,
// where it is squared to match the squared length.
constexpr float kPolygonEpsilon = 1e-6f;

// Positive when b lies counter-clockwise from a, as (1, 0) and (0, 1) give 1; its size is twice
// the area of the triangle they span.
float Cross2(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

// p inside triangle (a, b, c) (counter-clockwise) or on its border.
bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    // Each product is negative when p lies to the right of that edge, so a clockwise triangle
    // would turn the test round.
    return Cross2(b - a, p - a) >= -kPolygonEpsilon && Cross2(c - b, p - b) >= -kPolygonEpsilon &&
           Cross2(a - c, p - c) >= -kPolygonEpsilon;
}

bool SamePoint2(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude() <= kPolygonEpsilon * kPolygonEpsilon; }

// Ear clipping: counter-clockwise triangles (indices into points) covering the simple polygon `points`,
// in either winding. Repeated points are dropped, and points on a straight stretch of the outline are
// left out of the triangles. Empty for fewer than three distinct points or no area; a polygon that
// crosses itself keeps the triangles made before the crossing stopped the clipping (with an error).
std::vector<int32_t> Triangulate(const std::vector<Vector2>& points) {
    // The ring holds indices rather than positions, so the triangles refer to the caller's own
    // points even after some were skipped or clipped.
    std::vector<int32_t> ring;
    for (int32_t i = 0; i < static_cast<int32_t>(points.size()); ++i) {
        if (!ring.empty() && SamePoint2(points[static_cast<size_t>(ring.back())], points[static_cast<size_t>(i)])) continue;
        ring.push_back(i);
    }
    // An outline closed by repeating its first point loses that copy here: five points with the
    // last equal to the first leave a ring of four.
    while (ring.size() > 1 && SamePoint2(points[static_cast<size_t>(ring.front())], points[static_cast<size_t>(ring.back())]))
        ring.pop_back();
    std::vector<int32_t> triangles;
    if (ring.size() < 3) return triangles;
    const auto at = [&](size_t k) -> const Vector2& { return points[static_cast<size_t>(ring[k % ring.size()])]; };
    float area = 0.0f;
    // The shoelace sum gives twice the signed area: the square (0,0), (2,0), (2,2), (0,2) gives 8.
    // A negative sum means clockwise, and the ring is reversed because the ear tests below assume
    // counter-clockwise order.
    for (size_t k = 0; k < ring.size(); ++k) area += Cross2(at(k), at(k + 1));
    if (std::fabs(area) <= kPolygonEpsilon) return triangles;
    if (area < 0.0f) std::reverse(ring.begin(), ring.end());

    // Each pass removes one ring entry or returns, so the loop ends. In the square above, corner 0
    // is the first ear and gives triangle (3, 0, 1); the remaining ring 1, 2, 3 becomes the
    // closing triangle.
    while (ring.size() > 3) {
        const size_t n = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            // Adding n before subtracting 1 keeps the unsigned index from wrapping when i is 0.
            const Vector2& a = at(i + n - 1);
            const Vector2& b = at(i);
            const Vector2& c = at(i + 1);
            if (Cross2(b - a, c - b) <= kPolygonEpsilon) continue;  // reflex, or on a straight stretch
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
                const Vector2& p = at(j);
                // A vertex at the same position as an ear corner, where the outline touches
                // itself, would count as on the border and block the ear.
                if (SamePoint2(p, a) || SamePoint2(p, b) || SamePoint2(p, c)) continue;
                empty = !InTriangle(p, a, b, c);
            }
            if (!empty) continue;
            // The triangle is recorded before the erase, which shifts the later ring entries and
            // would change what these indices name.
            triangles.insert(triangles.end(), {ring[(i + n - 1) % n], ring[i], ring[(i + 1) % n]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (clipped) continue;
        // No ear: a point on a straight stretch of the outline goes without a triangle.
        bool dropped = false;
        for (size_t i = 0; i < n && !dropped; ++i) {
            if (std::fabs(Cross2(at(i) - at(i + n - 1), at(i + 1) - at(i))) > kPolygonEpsilon) continue;
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            dropped = true;
        }
        if (!dropped) {
            Log::WriteError("Ground mesh: the outline of " + std::to_string(points.size()) +
                            " points crosses itself; only part of it is covered");
            return triangles;
        }
    }
    // The last three points may lie in a line, and then they add no triangle.
    if (Cross2(at(1) - at(0), at(2) - at(1)) > kPolygonEpsilon) triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    return triangles;
}

}  // namespace

// Layer 0 and no material mean that the new object keeps its initial layer and the default ground
// material.
engine::NavMeshSurface* LevelObjectsCreatorBase::BakeNavMeshFromPoints(const std::vector<Vector3>& corners) {
    return BakeNavMeshFromPoints(corners, 0, nullptr);
}

// Only x and z of the corners are used, so the ground is flat at local height 0 whatever their y.
// The value of layerMask is set as the object's layer number, not as a set of bits. The surface is
// built last, when mesh, collider, layer and material are in place.
engine::NavMeshSurface* LevelObjectsCreatorBase::BakeNavMeshFromPoints(const std::vector<Vector3>& corners, int32_t layerMask,
                                                                       engine::Material* groundMaterial) {
    engine::GameObject* go = engine::GameObject::Create("NavMeshSurface");
    if (instance) go->transform()->SetParent(instance->transform(), true);
    if (layerMask > 0) go->layer(layerMask);
    std::vector<Vector2> outline;
    outline.reserve(corners.size());
    for (const Vector3& corner : corners) outline.emplace_back(corner.x, corner.z);
    CreateMeshOutOf2DPoints(outline, go, true, nullptr);
    // CreateMeshOutOf2DPoints has just given the object a filter and a renderer, so neither lookup
    // here needs a null check.
    go->AddComponent<engine::MeshCollider>()->sharedMesh(go->GetComponent<engine::MeshFilter>()->sharedMesh());
    if (groundMaterial) go->GetComponent<engine::MeshRenderer>()->sharedMaterial(groundMaterial);
    engine::NavMeshSurface* surface = go->AddComponent<engine::NavMeshSurface>();
    surface->BuildNavMesh();
    return surface;
}

// Each outline point becomes a vertex, even one that Triangulate skipped, because the triangle
// indices count in vertices2D. An outline without area is logged and still yields a mesh, with no
// triangles. An existing filter, renderer and material on the object are reused.
void LevelObjectsCreatorBase::CreateMeshOutOf2DPoints(const std::vector<Vector2>& vertices2D, engine::GameObject* go,
                                                      bool useYAsZazel, engine::Texture* tex) {
    if (!go) {
        Log::WriteError("CreateMeshOutOf2DPoints without an object");
        return;
    }
    std::vector<int32_t> ccw = Triangulate(vertices2D);
    if (ccw.empty())
        Log::WriteError("Ground mesh of " + go->name() + ": " + std::to_string(vertices2D.size()) +
                        " outline points enclose no area");
    auto* filter = go->GetComponent<engine::MeshFilter>();
    if (!filter) filter = go->AddComponent<engine::MeshFilter>();
    auto* renderer = go->GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = go->AddComponent<engine::MeshRenderer>();

    Vector2 lo = vertices2D.empty() ? Vector2() : vertices2D.front();
    Vector2 hi = lo;
    for (const Vector2& p : vertices2D) {
        lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    // A flat extent counts as 1 so that the UV division below never divides by zero. With x
    // running from 2 to 6 the width is 4, and a point at x = 3 gets u = 0.25.
    const float width = hi.x > lo.x ? hi.x - lo.x : 1.0f;
    const float height = hi.y > lo.y ? hi.y - lo.y : 1.0f;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    const Vector3 facing = useYAsZazel ? Vector3::up() : Vector3::back();
    for (const Vector2& p : vertices2D) {
        vertices.push_back(useYAsZazel ? Vector3(p.x, 0.0f, p.y) : Vector3(p.x, p.y, 0.0f));
        normals.push_back(facing);
        uvs.push_back(ConvertPixelsToUvCoordinates(p.x - lo.x, p.y - lo.y, width, height));
    }
    // Counter-clockwise in the plane is clockwise seen from the facing side, the side a front faces.
    std::vector<int32_t> triangles;
    triangles.reserve(ccw.size());
    // Swapping the last two indices reverses the winding: (3, 0, 1) becomes (3, 1, 0).
    for (size_t i = 0; i + 2 < ccw.size(); i += 3) triangles.insert(triangles.end(), {ccw[i], ccw[i + 2], ccw[i + 1]});

    engine::Mesh* mesh = filter->mesh();
    // An object that already had a mesh would otherwise keep old triangles pointing at vertices
    // that are being replaced.
    mesh->Clear();
    mesh->name(go->name() + " Ground");
    // The wider format is chosen before the triangles are written, since 16-bit indices cannot
    // number the vertices of a larger mesh.
    if (vertices.size() > 65535) mesh->indexFormat(engine::IndexFormat::UInt32);
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(0, std::move(uvs));
    mesh->SetTriangles(std::move(triangles), 0);

    // The default goes in before the texture, which needs a material to be set on.
    if (!renderer->sharedMaterial()) renderer->sharedMaterial(engine::Primitives::DefaultMaterial());
    if (tex) renderer->material()->mainTexture(tex);
}

// Drops rays from random spots in the bounding rectangle of the baked data and returns the first
// hit whose collider is on an allowed layer. Spots that miss or hit another layer use up a try.
// When all tries fail, the result is the last ray's start, still at kRandomPositionHeight; without
// baked data it is zero.
Vector3 LevelObjectsCreatorBase::GetRandomPositionFromNavmeshSurface(const engine::NavMeshSurface* surface,
                                                                     int32_t allowedPointsLayermask) {
    const engine::NavMeshData* data = surface ? surface->navMeshData() : nullptr;
    if (!data) {
        Log::WriteError("GetRandomPositionFromNavmeshSurface without a baked surface");
        return Vector3::zero();
    }
    const engine::Bounds& bounds = data->sourceBounds();
    const Vector3 lo = bounds.min();
    const Vector3 hi = bounds.max();
    Vector3 tried;
    for (int32_t attempt = 0; attempt < kRandomPositionTries; ++attempt) {
        tried = Vector3(engine::Random::Range(lo.x, hi.x), kRandomPositionHeight, engine::Random::Range(lo.z, hi.z));
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(tried, Vector3::down(), hit, kRandomPositionRayLength)) continue;
        const engine::Collider* collider = hit.collider();
        if (collider && (allowedPointsLayermask & engine::LayerMask::Bit(collider->gameObject()->layer())) != 0)
            return hit.point();
    }
    return tried;
}

// Even-odd test in the x/z plane: each edge crossed to the left of the point flips the result. For
// the square from (0,0) to (4,4) and the point (2,2), only the edge at x = 0 flips it, so the
// point is inside. No corners give false, as the loop never runs.
bool LevelObjectsCreatorBase::PointsInsideNavmeshArea(const Vector3& point, const std::vector<Vector3>& corners) {
    bool inside = false;
    const size_t n = corners.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector3& ci = corners[i];
        const Vector3& cj = corners[j];
        // One end must be strictly below and the other at or above, so a corner level with the
        // point isn't counted twice. Level edges drop out too, which keeps the divisor below from
        // being zero.
        const bool spans = (ci.z < point.z && cj.z >= point.z) || (cj.z < point.z && ci.z >= point.z);
        if (!spans || !(ci.x <= point.x || cj.x <= point.x)) continue;
        if (ci.x + (point.z - ci.z) / (cj.z - ci.z) * (cj.x - ci.x) < point.x) inside = !inside;
    }
    return inside;
}

// Both sizes must be non-zero; CreateMeshOutOf2DPoints passes the extents of the outline's box,
// which puts its UVs between 0 and 1.
Vector2 LevelObjectsCreatorBase::ConvertPixelsToUvCoordinates(float x, float y, float textureWidth, float textureHeight) {
    return Vector2(x / textureWidth, y / textureHeight);
}

}  // namespace Brisko::Base
