/*
 * Bakes by walking the active mesh filters below the surface's object, moving each triangle's
 * corners into world space and offering it to NavMeshData, which keeps the walkable ones.
 */
#include "engine/nav/NavMeshSurface.h"

#include <vector>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void NavMeshSurface::BuildNavMesh() {
    // The data object is made once and refilled by later bakes, so a pointer from navMeshData()
    // stays valid while its contents change.
    if (!data_) data_ = std::make_unique<NavMeshData>();
    data_->Clear();
    std::vector<MeshFilter*> filters;
    gameObject()->GetComponentsInChildren(filters);
    for (const MeshFilter* filter : filters) {
        const Mesh* mesh = filter->sharedMesh();
        if (!mesh) continue;
        const Matrix4x4& m = filter->transform()->localToWorldMatrix();
        const std::vector<Vector3>& vertices = mesh->rawVertices();
        const auto count = static_cast<int64_t>(vertices.size());
        for (int32_t s = 0; s < mesh->subMeshCount(); ++s) {
            if (mesh->GetTopology(s) != MeshTopology::Triangles) continue;
            const std::vector<int32_t>& indices = mesh->rawIndices(s);
            // Indices count from the submesh's base vertex: with base 100, index 5 reads vertex
            // 105. The 64-bit sum cannot overflow before the range check below.
            const int64_t base = mesh->GetBaseVertex(s);
            // An incomplete triangle at the end is dropped: 7 indices give two triangles.
            for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                const int64_t a = base + indices[i];
                const int64_t b = base + indices[i + 1];
                const int64_t c = base + indices[i + 2];
                if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
                data_->AddTriangle(m.MultiplyPoint3x4(vertices[static_cast<size_t>(a)]),
                                   m.MultiplyPoint3x4(vertices[static_cast<size_t>(b)]),
                                   m.MultiplyPoint3x4(vertices[static_cast<size_t>(c)]));
            }
        }
    }
    if (data_->triangleCount() == 0)
        Debug::LogWarning("NavMeshSurface '" + gameObject()->name() + "': no walkable mesh under it to bake");
}

}  // namespace engine
