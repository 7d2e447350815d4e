/*
 * Gives a filter a mesh of its own by copying the shared one, and copies again when another mesh
 * has been set since.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/Mesh.h"
#include "engine/render/RuntimeAssets.h"

namespace engine {

void MeshFilter::sharedMesh(Mesh* mesh) { sharedMesh_ = Ptr<Mesh>(mesh); }

Mesh* MeshFilter::mesh() {
    Mesh* shared = sharedMesh_.get();
    // Without the null test, two empty pointers would match and no mesh would be created.
    if (shared != nullptr && shared == instance_.get()) return shared;
    Mesh* copy = shared ? RuntimeAssets::Create<Mesh>(*shared) : RuntimeAssets::Create<Mesh>();
    copy->name((shared ? shared->name() : std::string()) + " Instance");
    if (Mesh* old = instance_.get()) Object::Destroy(old);
    instance_ = Ptr<Mesh>(copy);
    sharedMesh_ = instance_;
    return copy;
}

void MeshFilter::OnDestroy() {
    if (Mesh* m = instance_.get()) Object::Destroy(m);
    instance_.reset();
}

}  // namespace engine
