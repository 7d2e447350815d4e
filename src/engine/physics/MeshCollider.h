#pragma once
// A mesh collider: the triangles of a mesh, placed by the collider's transform. It is a one-sided surface
// (ColliderShape.h): rays (Physics::Raycast, RaycastNonAlloc, Linecast and Collider::Raycast) hit a
// triangle only from its front side, so a ray that starts inside a closed mesh meets nothing on its way
// out; ClosestPoint is the nearest point of its triangles. Shape casts and overlaps do not test mesh
// colliders yet: they pass through them, and the first such query that meets one logs a warning for it.
//
// The collider reads the mesh's triangle submeshes when it is assigned and whenever the transform moves;
// a mesh edited after it was assigned is picked up by assigning it again. A collider without a mesh is
// never hit and its bounds are an empty box at its position.
//
// Serialized fields: "sharedMesh" (a mesh asset path, as for MeshFilter), plus the collider's
// "isTrigger" and "enabled".
#include <vector>

#include "engine/object/Ptr.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/serialize/ObjectRefs.h"

namespace engine {

class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(ColliderShape::Kind::Mesh) {}

    Mesh* sharedMesh() const { return sharedMesh_.get(); }
    void sharedMesh(Mesh* mesh);

    template <class F>
    static void Fields(F& f) {
        f.template property<Ptr<Mesh>>(
            "sharedMesh", [](const MeshCollider& c) { return c.sharedMesh_; },
            [](MeshCollider& c, Ptr<Mesh> m) { c.sharedMesh(m.get()); });
        Collider::Fields(f);
    }

protected:
    ColliderShape ComputeWorldShape(const Matrix4x4& localToWorld) const override;

private:
    Ptr<Mesh> sharedMesh_;
    // The mesh's triangles in world space as of the last shape computation (kept to reuse its storage).
    mutable std::vector<Vector3> worldTriangles_;
};

}  // namespace engine
