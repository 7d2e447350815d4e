#pragma once
// MeshFilter: the mesh a MeshRenderer on the same object draws. sharedMesh is shared with every other
// user; mesh() gives this filter its own copy on first access (named with " Instance", destroyed with
// the filter) and makes it the filter's mesh. Meshes are held weakly: a destroyed mesh reads as none.
//
// Serialized field: "sharedMesh", a mesh asset path ("Models/Crate.glb/Crate.mesh") or a built-in mesh
// ("builtin:Cube", "builtin:Sphere", "builtin:Capsule", "builtin:Cylinder", "builtin:Plane",
// "builtin:Quad").
#include "engine/object/Component.h"
#include "engine/object/Ptr.h"
#include "engine/render/Mesh.h"
#include "engine/serialize/Fields.h"
#include "engine/serialize/ObjectRefs.h"

namespace engine {

class MeshFilter final : public Component {
public:
    Mesh* sharedMesh() const { return sharedMesh_.get(); }
    void sharedMesh(Mesh* mesh);
    // This filter's own copy (a new empty mesh when there is no shared one).
    Mesh* mesh();
    void mesh(Mesh* mesh) { sharedMesh(mesh); }

    void OnDestroy() override;

    template <class F>
    static void Fields(F& f) {
        f("sharedMesh", &MeshFilter::sharedMesh_);
    }

private:
    Ptr<Mesh> sharedMesh_;
    Ptr<Mesh> instance_;
};

}  // namespace engine
