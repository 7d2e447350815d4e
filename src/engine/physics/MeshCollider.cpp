/*
 * Builds the world-space triangle list and bounding box that stand for a mesh collider. Assigning
 * a mesh stores it and calls ShapeChanged; ComputeWorldShape does the reading, refilling one
 * buffer that the returned shape points into.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

// There is no check for an unchanged pointer, so assigning the same mesh again still triggers
// ShapeChanged.
void MeshCollider::sharedMesh(Mesh* mesh) {
    sharedMesh_ = mesh;
    ShapeChanged();
}

// The result borrows worldTriangles_: the next call overwrites those triangles, and they die with
// the collider.
ColliderShape MeshCollider::ComputeWorldShape(const Matrix4x4& m) const {
    worldTriangles_.clear();
    // A mirroring matrix turns the triangles' winding around; swapping two corners keeps their fronts
    // facing where the mesh's fronts face.
    const Vector3 c0{m[0], m[1], m[2]};
    const Vector3 c1{m[4], m[5], m[6]};
    const Vector3 c2{m[8], m[9], m[10]};
    // A negative determinant means mirrored: scale (-1, 1, 1) gives -1, while a flattening zero
    // scale gives 0 and keeps the order.
    const bool mirrored = Vector3::Dot(c0, Vector3::Cross(c1, c2)) < 0.0f;
    if (const Mesh* mesh = sharedMesh_.get()) {
        const std::vector<Vector3>& vertices = mesh->rawVertices();
        const auto count = static_cast<int64_t>(vertices.size());
        for (int32_t s = 0; s < mesh->subMeshCount(); ++s) {
            if (mesh->GetTopology(s) != MeshTopology::Triangles) continue;
            const std::vector<int32_t>& indices = mesh->rawIndices(s);
            const int64_t base = mesh->GetBaseVertex(s);
            for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                const int64_t a = base + indices[i];
                const int64_t b = base + indices[i + (mirrored ? 2 : 1)];
                const int64_t c = base + indices[i + (mirrored ? 1 : 2)];
                // One bad index drops the whole triangle, so the list stays a multiple of three.
                if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
                worldTriangles_.push_back(m.MultiplyPoint3x4(vertices[static_cast<size_t>(a)]));
                worldTriangles_.push_back(m.MultiplyPoint3x4(vertices[static_cast<size_t>(b)]));
                worldTriangles_.push_back(m.MultiplyPoint3x4(vertices[static_cast<size_t>(c)]));
            }
        }
    }
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.triangles = &worldTriangles_;
    if (worldTriangles_.empty()) {
        s.center = m.MultiplyPoint3x4(Vector3::zero());
        return s;
    }
    // Starting from a real vertex keeps the world origin out of the box.
    Vector3 lo = worldTriangles_.front();
    Vector3 hi = lo;
    for (const Vector3& p : worldTriangles_) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    s.center = (lo + hi) * 0.5f;
    s.halfExtents = (hi - lo) * 0.5f;
    return s;
}

}  // namespace engine
