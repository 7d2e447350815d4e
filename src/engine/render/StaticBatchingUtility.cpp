/*
 * Merges the meshes of many renderers into one mesh that has a submesh for each material slot.
 * Combine collects the pieces, sorts them by material, bakes the vertices of each into the root's
 * space and finally points the renderers at their submeshes. The sorted order carries through:
 * piece i becomes submesh i, which is how the last loop matches them up again. The meshes made are
 * recorded in one static list, which combinedMeshes prunes and reads.
 */
#include "engine/render/StaticBatchingUtility.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RuntimeAssets.h"

namespace engine {

namespace {

// The list is built on first use. Its entries do not keep a destroyed mesh usable: they test as
// null, and combinedMeshes drops them.
std::vector<Ptr<Mesh>>& Made() {
    static std::vector<Ptr<Mesh>> made;
    return made;
}

// One material slot of one renderer. slot indexes the renderer's materials and submesh the source
// mesh; the two differ when there are more materials than submeshes.
struct Piece {
    MeshRenderer* renderer;
    const Mesh* mesh;
    int32_t slot;
    int32_t submesh;
    const Material* material;
};

}  // namespace

void StaticBatchingUtility::Combine(GameObject* staticBatchRoot) {
    // Without a root there is nothing to search, so this overload returns, while the other one
    // takes nullptr as world space.
    if (staticBatchRoot == nullptr) return;
    std::vector<MeshRenderer*> renderers;
    staticBatchRoot->GetComponentsInChildren<MeshRenderer>(renderers, true);
    std::vector<GameObject*> gos;
    for (MeshRenderer* r : renderers) gos.push_back(r->gameObject());
    Combine(gos, staticBatchRoot);
}

void StaticBatchingUtility::Combine(const std::vector<GameObject*>& gos, GameObject* staticBatchRoot) {
    std::vector<Piece> pieces;
    for (GameObject* go : gos) {
        if (go == nullptr) continue;
        MeshRenderer* r = go->GetComponent<MeshRenderer>();
        if (r == nullptr || r->isPartOfStaticBatch()) continue;
        const Mesh* mesh = r->drawMesh();
        if (mesh == nullptr || mesh->vertexCount() == 0 || mesh->subMeshCount() == 0) continue;
        std::vector<Material*> mats = r->sharedMaterials();
        // Materials beyond the last submesh draw that submesh again: with 2 submeshes and 3
        // materials, slots 0, 1, 2 take submeshes 0, 1, 1.
        for (int32_t slot = 0; slot < static_cast<int32_t>(mats.size()); ++slot)
            pieces.push_back({r, mesh, slot, std::min(slot, mesh->subMeshCount() - 1), mats[static_cast<size_t>(slot)]});
    }
    if (pieces.empty()) return;
    // Pieces of one material are laid out one after the other, so their index ranges join up.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        // A slot without a material sorts with id 0. The sort is stable, so pieces of one material
        // keep the order in which they were collected.
        int32_t ia = a.material ? a.material->GetInstanceID() : 0;
        int32_t ib = b.material ? b.material->GetInstanceID() : 0;
        return ia < ib;
    });

    Transform* root = staticBatchRoot ? staticBatchRoot->transform() : nullptr;
    Matrix4x4 toRoot = root ? root->worldToLocalMatrix() : Matrix4x4::identity();
    std::vector<Vector3> verts, norms;
    std::vector<Vector2> uv0, uv1;
    std::vector<Color32> colors;
    std::vector<std::vector<int32_t>> submeshes;
    bool anyNormals = false, anyUv0 = false, anyUv1 = false, anyColors = false;
    // An attribute that one piece has must be filled in for the others too, so that its array ends
    // up either empty or exactly as long as verts.
    for (const Piece& p : pieces) {
        anyNormals |= !p.mesh->rawNormals().empty();
        anyUv0 |= !p.mesh->rawUVs(0).empty();
        anyUv1 |= !p.mesh->rawUVs(1).empty();
        anyColors |= !p.mesh->rawColors().empty();
    }
    for (const Piece& p : pieces) {
        Matrix4x4 m = toRoot * p.renderer->transform()->localToWorldMatrix();
        // Normals need the inverse transpose to stay perpendicular under uneven scale: with scale
        // (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalized.
        Matrix4x4 n = m.inverse().transpose();
        // Taken before this piece's vertices are appended, so it is the index of its first one.
        // Each piece appends its mesh's whole vertex array: a mesh of 100 vertices with two slots
        // adds 200.
        int32_t base = static_cast<int32_t>(verts.size());
        const auto& v = p.mesh->rawVertices();
        for (const Vector3& x : v) verts.push_back(m.MultiplyPoint3x4(x));
        if (anyNormals) {
            const auto& src = p.mesh->rawNormals();
            for (size_t i = 0; i < v.size(); ++i)
                norms.push_back(i < src.size() ? n.MultiplyVector(src[i]).normalized() : Vector3::up());
        }
        auto copyUv = [&](bool any, int32_t channel, std::vector<Vector2>& out) {
            if (!any) return;
            const auto& src = p.mesh->rawUVs(channel);
            for (size_t i = 0; i < v.size(); ++i) out.push_back(i < src.size() ? src[i] : Vector2(0.0f, 0.0f));
        };
        copyUv(anyUv0, 0, uv0);
        copyUv(anyUv1, 1, uv1);
        if (anyColors) {
            const auto& src = p.mesh->rawColors();
            for (size_t i = 0; i < v.size(); ++i) colors.push_back(i < src.size() ? src[i] : Color32(255, 255, 255, 255));
        }
        std::vector<int32_t> idx;
        const auto& raw = p.mesh->rawIndices(p.submesh);
        int32_t bv = p.mesh->GetBaseVertex(p.submesh);
        bool mirrored = m.determinant() < 0.0f;
        idx.reserve(raw.size());
        // Indices are read as triangles; one or two left over at the end are dropped.
        for (size_t i = 0; i + 2 < raw.size(); i += 3) {
            int32_t a = raw[i] + bv + base, b = raw[i + 1] + bv + base, c = raw[i + 2] + bv + base;
            // A negative determinant mirrors the piece and would turn its faces inside out.
            // Swapping two corners restores the winding: (110, 111, 112) becomes (112, 111, 110).
            if (mirrored) std::swap(a, c);
            idx.push_back(a);
            idx.push_back(b);
            idx.push_back(c);
        }
        submeshes.push_back(std::move(idx));
    }

    Mesh* combined = RuntimeAssets::Create<Mesh>("Combined Mesh (root: " +
                                                 (staticBatchRoot ? staticBatchRoot->name() : std::string("scene")) + ")");
    // The merged vertex count can pass what 16-bit indices reach (65535), whatever the sources
    // used.
    combined->indexFormat(IndexFormat::UInt32);
    combined->SetVertices(verts);
    combined->SetNormals(norms);
    combined->SetUVs(0, uv0);
    combined->SetUVs(1, uv1);
    combined->SetColors(colors);
    combined->subMeshCount(static_cast<int32_t>(submeshes.size()));
    for (size_t i = 0; i < submeshes.size(); ++i)
        combined->SetTriangles(submeshes[i], static_cast<int32_t>(i), false);
    combined->RecalculateBounds();
    combined->UploadMeshData(true);
    Made().emplace_back(combined);

    for (size_t i = 0; i < pieces.size(); ++i) {
        MeshRenderer* r = pieces[i].renderer;
        // A renderer with several slots comes up once per slot; only its first piece sets up the
        // batch fields, so the entries written by earlier pieces are not reset to -1.
        if (!r->staticBatchMesh_) {
            r->staticBatchMesh_ = Ptr<Mesh>(combined);
            r->staticBatchRoot_ = Ptr<Transform>(root);
            r->staticBatchSubmeshes_.assign(static_cast<size_t>(r->materialCount()), -1);
        }
        r->staticBatchSubmeshes_[static_cast<size_t>(pieces[i].slot)] = static_cast<int32_t>(i);
    }
}

std::vector<Mesh*> StaticBatchingUtility::combinedMeshes() {
    std::vector<Mesh*> out;
    std::erase_if(Made(), [](const Ptr<Mesh>& m) { return !m; });
    for (const auto& m : Made()) out.push_back(m.get());
    return out;
}

}  // namespace engine
