/*
 * Deforms a mesh on the CPU and answers the queries drawing makes about it. NeedsBake tells
 * whether the current weights or bones call for deformation, and BakeMesh then works on copies of
 * the positions and normals, adding blend-shape offsets before skinning and writing the result to
 * a separate mesh. Both read the mesh, bone and weight fields that the setters fill, and neither
 * changes them. Bones pair with bind poses by index, so the two lists must have equal length for
 * skinning to run.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "engine/object/Transform.h"
#include "engine/render/Mesh.h"

namespace engine {

void SkinnedMeshRenderer::sharedMesh(Mesh* mesh) { mesh_ = Ptr<Mesh>(mesh); }

void SkinnedMeshRenderer::rootBone(Transform* bone) { rootBone_ = Ptr<Transform>(bone); }

// Slots whose transform is gone stay in the result as nullptr, which keeps each index matched to
// its bind pose.
std::vector<Transform*> SkinnedMeshRenderer::bones() const {
    std::vector<Transform*> out;
    out.reserve(bones_.size());
    for (const auto& b : bones_) out.push_back(b.get());
    return out;
}

void SkinnedMeshRenderer::bones(const std::vector<Transform*>& bones) {
    bones_.clear();
    for (Transform* t : bones) bones_.emplace_back(t);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= blendWeights_.size()) return 0.0f;
    return blendWeights_[static_cast<size_t>(index)];
}

// The weight is stored unclamped. With a mesh set, indices past its shapes are ignored; without
// one the list grows to fit, so weights can be set before the mesh. Gaps are filled with 0.
void SkinnedMeshRenderer::SetBlendShapeWeight(int32_t index, float weight) {
    if (index < 0) return;
    const Mesh* m = mesh_.get();
    if (m != nullptr && index >= m->blendShapeCount()) return;
    if (static_cast<size_t>(index) >= blendWeights_.size()) blendWeights_.resize(static_cast<size_t>(index) + 1, 0.0f);
    blendWeights_[static_cast<size_t>(index)] = weight;
}

bool SkinnedMeshRenderer::NeedsBake() const {
    const Mesh* m = mesh_.get();
    if (m == nullptr) return false;
    for (float w : blendWeights_)
        if (w != 0.0f) return true;
    // These size checks mirror the ones BakeMesh makes before skinning, so keep both in step.
    return !bones_.empty() && m->rawBindposes().size() == bones_.size() &&
           m->rawBoneWeights().size() == m->rawVertices().size();
}

void SkinnedMeshRenderer::BakeMesh(Mesh* out, bool /*useScale*/) const {
    const Mesh* m = mesh_.get();
    if (out == nullptr || m == nullptr) return;
    std::vector<Vector3> verts = m->rawVertices();
    std::vector<Vector3> norms = m->rawNormals();

    // Blend shapes: each weight (0..100) picks a point between the shape's frames.
    for (int32_t s = 0; s < m->blendShapeCount() && static_cast<size_t>(s) < blendWeights_.size(); ++s) {
        float w = blendWeights_[static_cast<size_t>(s)];
        int32_t frames = m->GetBlendShapeFrameCount(s);
        if (w == 0.0f || frames == 0) continue;
        std::vector<Vector3> dv, dn, dt;
        auto addFrame = [&](int32_t f, float factor) {
            m->GetBlendShapeFrameVertices(s, f, dv, dn, dt);
            for (size_t i = 0; i < verts.size() && i < dv.size(); ++i) verts[i] += dv[i] * factor;
            for (size_t i = 0; i < norms.size() && i < dn.size(); ++i) norms[i] += dn[i] * factor;
        };
        float firstWeight = m->GetBlendShapeFrameWeight(s, 0);
        // Up to the first frame, the offset scales from the undeformed mesh: with a first frame at
        // 100, weight 50 adds half of it. A single frame also scales beyond its own weight, so 150
        // adds 1.5 times.
        if (frames == 1 || w <= firstWeight) {
            addFrame(0, firstWeight != 0.0f ? w / firstWeight : 0.0f);
            continue;
        }
        // The search stops at the last frame, so hi remains a valid index. With frames at 30, 60
        // and 100, weight 80 gives hi = 2 and t = (80 - 60) / 40 = 0.5, half of each neighbour.
        // Above 100, t exceeds 1 and extrapolates.
        int32_t hi = 1;
        while (hi < frames - 1 && m->GetBlendShapeFrameWeight(s, hi) < w) ++hi;
        float w0 = m->GetBlendShapeFrameWeight(s, hi - 1);
        float w1 = m->GetBlendShapeFrameWeight(s, hi);
        float t = w1 != w0 ? (w - w0) / (w1 - w0) : 1.0f;
        addFrame(hi - 1, 1.0f - t);
        addFrame(hi, t);
    }

    // Skinning: bone matrix = renderer world-to-local × bone local-to-world × bind pose.
    const auto& weights = m->rawBoneWeights();
    const auto& poses = m->rawBindposes();
    if (!bones_.empty() && poses.size() == bones_.size() && weights.size() == verts.size()) {
        Matrix4x4 toLocal = worldToLocalMatrix();
        std::vector<Matrix4x4> skin(bones_.size());
        for (size_t b = 0; b < bones_.size(); ++b) {
            const Transform* bone = bones_[b].get();
            // A missing bone contributes identity, leaving its share of the vertex where the blend
            // shapes put it.
            skin[b] = bone ? toLocal * bone->localToWorldMatrix() * poses[b] : Matrix4x4::identity();
        }
        auto blendPoint = [&](const BoneWeight& bw, const Vector3& p, bool direction) {
            const float ws[4] = {bw.weight0, bw.weight1, bw.weight2, bw.weight3};
            const int32_t is[4] = {bw.boneIndex0, bw.boneIndex1, bw.boneIndex2, bw.boneIndex3};
            Vector3 r = Vector3::zero();
            for (int k = 0; k < 4; ++k) {
                // Skipped influences are not made up for by rescaling the others, so the usable
                // weights need to add up to 1.
                if (ws[k] == 0.0f || is[k] < 0 || static_cast<size_t>(is[k]) >= skin.size()) continue;
                const Matrix4x4& mat = skin[static_cast<size_t>(is[k])];
                r += (direction ? mat.MultiplyVector(p) : mat.MultiplyPoint3x4(p)) * ws[k];
            }
            return r;
        };
        for (size_t i = 0; i < verts.size(); ++i) verts[i] = blendPoint(weights[i], verts[i], false);
        // Normals take no translation, and the weighted sum of rotated vectors loses its length,
        // hence the renormalising.
        for (size_t i = 0; i < norms.size() && i < weights.size(); ++i)
            norms[i] = blendPoint(weights[i], norms[i], true).normalized();
    }

    // Copy the channels, then the deformed positions (the index lists first need the vertex count).
    if (!out->isReadable()) return;
    out->Clear();
    out->subMeshCount(1);
    out->SetVertices(verts);
    // A normal list that does not match the vertex count is replaced by an empty one.
    out->SetNormals(norms.size() == verts.size() ? norms : std::vector<Vector3>());
    for (int32_t c = 0; c < Mesh::kMaxUvChannels; ++c) out->SetUVs(c, m->rawUVs(c));
    out->SetColors(m->rawColors());
    out->subMeshCount(m->subMeshCount());
    for (int32_t s = 0; s < m->subMeshCount(); ++s)
        out->SetIndices(m->rawIndices(s), m->GetTopology(s), s, false, m->GetBaseVertex(s));
    // Runs last because the bounds must come from the deformed positions, not the source mesh's.
    out->RecalculateBounds();
}

const Mesh* SkinnedMeshRenderer::drawMesh() const { return mesh_.get(); }

Matrix4x4 SkinnedMeshRenderer::boundsMatrix() const {
    if (const Transform* root = rootBone_.get()) return root->localToWorldMatrix();
    return localToWorldMatrix();
}

// Measures the undeformed mesh, so asking for bounds never triggers a bake.
Bounds SkinnedMeshRenderer::contentBounds() const {
    const Mesh* m = mesh_.get();
    return m ? m->bounds() : Bounds();
}

}  // namespace engine
