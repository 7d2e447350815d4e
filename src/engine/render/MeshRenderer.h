#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on the same object with its material slots.
#include "engine/object/Ptr.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() : Renderer(RendererKind::Mesh) {}
    const Mesh* drawMesh() const override;

protected:
    Bounds contentBounds() const override;

private:
    MeshFilter* filter() const;
    mutable Ptr<MeshFilter> filter_;
};

}  // namespace engine
