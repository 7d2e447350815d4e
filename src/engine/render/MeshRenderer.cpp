/*
 * Finds the mesh to draw, and its bounds, through a filter that is looked up once and remembered.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/object/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

MeshFilter* MeshRenderer::filter() const {
    MeshFilter* f = filter_.get();
    // A missing filter is not remembered, so one added later is found on the next call.
    if (f == nullptr) {
        f = GetComponent<MeshFilter>();
        filter_ = Ptr<MeshFilter>(f);
    }
    return f;
}

const Mesh* MeshRenderer::drawMesh() const {
    MeshFilter* f = filter();
    return f ? f->sharedMesh() : nullptr;
}

Bounds MeshRenderer::contentBounds() const {
    const Mesh* m = drawMesh();
    return m ? m->bounds() : Bounds();
}

}  // namespace engine
