#pragma once
// SkinnedMeshRenderer: draws a mesh deformed by bones (bone weights and bind poses of the mesh, one
// transform per bone) and by blend-shape weights (0..100 per shape). Headless nothing is deformed; a GPU
// backend bakes the deformed mesh (BakeMesh) each frame it draws one that needs it. Its local bounds are
// given in the space of rootBone (its own transform without one).
//
// Serialized fields: the renderer's (Renderer.h), "sharedMesh" (a mesh asset path), "bones" (objects of
// the same template, by path, in the order of the mesh's bind poses), "rootBone" (an object by path),
// "quality" (Auto, Bone1, Bone2, Bone4), "updateWhenOffscreen", "skinnedMotionVectors", "bounds" (local
// bounds in the root bone's space, {"center", "size"}) and "blendShapeWeights" (0..100 per shape).
#include <cstdint>
#include <vector>

#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class SkinQuality : int32_t { Auto = 0, Bone1 = 1, Bone2 = 2, Bone4 = 4 };

inline EnumTable<SkinQuality> EnumNames(SkinQuality) {
    static constexpr EnumEntry<SkinQuality> kNames[] = {{"Auto", SkinQuality::Auto},
                                                        {"Bone1", SkinQuality::Bone1},
                                                        {"Bone2", SkinQuality::Bone2},
                                                        {"Bone4", SkinQuality::Bone4}};
    return kNames;
}

class SkinnedMeshRenderer final : public Renderer {
public:
    SkinnedMeshRenderer() : Renderer(RendererKind::SkinnedMesh) {}
    Mesh* sharedMesh() const { return mesh_.get(); }
    void sharedMesh(Mesh* mesh);

    std::vector<Transform*> bones() const;
    void bones(const std::vector<Transform*>& bones);
    Transform* rootBone() const { return rootBone_.get(); }
    void rootBone(Transform* bone);

    bool updateWhenOffscreen() const { return updateWhenOffscreen_; }
    void updateWhenOffscreen(bool on) { updateWhenOffscreen_ = on; }
    SkinQuality quality() const { return quality_; }
    void quality(SkinQuality q) { quality_ = q; }
    bool skinnedMotionVectors() const { return skinnedMotionVectors_; }
    void skinnedMotionVectors(bool on) { skinnedMotionVectors_ = on; }

    // 0 for a shape the mesh does not have.
    float GetBlendShapeWeight(int32_t index) const;
    void SetBlendShapeWeight(int32_t index, float weight);

    // True when drawing needs a baked mesh (bones that match the bind poses, or a non-zero shape weight).
    bool NeedsBake() const;
    // Writes the deformed mesh into `out`, in this renderer's local space: blend shapes first, then
    // skinning by the bones' current poses. Without usable bones only the blend shapes apply.
    void BakeMesh(Mesh* out, bool useScale = false) const;

    const Mesh* drawMesh() const override;
    Matrix4x4 boundsMatrix() const override;

    template <class F>
    static void Fields(F& f) {
        Renderer::Fields(f);
        f("sharedMesh", &SkinnedMeshRenderer::mesh_)("bones", &SkinnedMeshRenderer::bones_)(
            "rootBone", &SkinnedMeshRenderer::rootBone_)("quality", &SkinnedMeshRenderer::quality_)(
            "updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen_)(
            "skinnedMotionVectors", &SkinnedMeshRenderer::skinnedMotionVectors_);
        f.template property<Bounds>(
            "bounds", [](const SkinnedMeshRenderer& r) { return r.localBounds(); },
            [](SkinnedMeshRenderer& r, const Bounds& b) { r.localBounds(b); });
        f("blendShapeWeights", &SkinnedMeshRenderer::blendWeights_);
    }

protected:
    Bounds contentBounds() const override;

private:
    Ptr<Mesh> mesh_;
    std::vector<Ptr<Transform>> bones_;
    Ptr<Transform> rootBone_;
    std::vector<float> blendWeights_;
    bool updateWhenOffscreen_ = false;
    bool skinnedMotionVectors_ = true;
    SkinQuality quality_ = SkinQuality::Auto;
};

}  // namespace engine
