/*
 * Decides what enters a combine request and adjusts what comes out. Meshes with an explicit pose
 * go to the list held by their block, while mesh filters found in the scene are sorted into three
 * cases: skipped, added to the group for their material, or gathered with a moving lane object
 * into a group of their own. A moving group is parented to the moving graphics instead of the
 * request's parent. After an output mesh is written, its bounds are widened.
 */
#include "assets/MeshCombinerPelo.h"

#include <string>
#include <utility>

#include "core/Log.h"
#include "core/Tools.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serialize/EnumNames.h"
#include "level/Block.h"
#include "level/BlockPromise.h"
#include "level/LaneObject.h"

namespace {

// Multiplies the full size around an unchanged centre: a mesh 2 wide, reaching 1 to each side,
// gets bounds 24 wide, reaching 12.
constexpr float kBoundsGrowthXY = 12.0f;

}  // namespace

// Returns false without adding anything when the material, mesh, block or the block's list is
// missing; otherwise the base class's answer is passed on. The block's own transform serves as the
// parent.
bool MeshCombinerPelo::AddMeshToCombineList(const engine::Vector3& position, const engine::Quaternion& rotation,
                                            const engine::Vector3& scale, const BlockPromise* blockPromise,
                                            engine::MeshFilter* meshFilter, engine::MeshRenderer* meshRenderer) {
    if (meshFilter == nullptr || meshRenderer == nullptr) return false;
    engine::Material* material = meshRenderer->sharedMaterial();
    engine::Mesh* mesh = meshFilter->sharedMesh();
    if (material == nullptr || mesh == nullptr) return false;
    ::Block* block = blockPromise != nullptr ? blockPromise->Block.get() : nullptr;
    if (block == nullptr || !block->meshCombineGroupList) return false;
    return MeshCombiner::AddMeshToCombineList(*block->meshCombineGroupList, block->MyTransform.get(), mesh, material,
                                              position, rotation, scale);
}

// The cheap rejections come first; the walk up the parents and the mesh lookup run only for
// filters with an enabled renderer.
void MeshCombinerPelo::HandleMeshFilter(engine::MeshFilter* meshFilter, CombineGroupList& groupList) {
    engine::GameObject* go = meshFilter->gameObject();
    // Lane objects themselves, objects under an active lane object, and objects kept out of batching.
    if (go->GetComponent<LaneObject>() != nullptr || go->GetComponentInParent<LaneObject>() != nullptr ||
        go->CompareTag("NoAtlas")) {
        return;
    }
    auto* renderer = go->GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr || !renderer->enabled()) return;

    // Lane objects on inactive parents, which the search above does not see.
    const engine::Transform* stop = groupList.Parent.get();
    // The walk starts at the parent, since the object itself was checked above, and ends before
    // the request's parent. The nearest lane object wins.
    const LaneObject* laneObject = nullptr;
    for (const engine::Transform* t = meshFilter->transform()->parent(); t != nullptr && t != stop; t = t->parent()) {
        laneObject = t->gameObject()->GetComponent<LaneObject>();
        if (laneObject != nullptr) break;
    }
    bool movingGroup = false;
    // A lane object that does not move has no further effect, and the mesh joins an ordinary
    // group. For a moving one only the group parent's own graphics continue: they bring in the
    // children's meshes, which would be combined twice if they also entered here.
    if (laneObject != nullptr && laneObject->IsMovingObject()) {
        if (!laneObject->GroupParent || laneObject->LaneObjectGraphics.get() != meshFilter->transform()) return;
        movingGroup = true;
    }

    engine::Mesh* mesh = nullptr;
    engine::Material* material = nullptr;
    if (!FoundMeshAndMaterial(meshFilter, renderer, mesh, material)) return;
    if (movingGroup) {
        AddMovingObjectGroup(groupList, *laneObject, meshFilter, renderer, mesh, material);
        return;
    }
    groupList.GetGroup(material, groupList.Parent.get())
        .ListMeshObjectDatas.push_back(FoundMeshEntry(mesh, renderer, meshFilter->transform()));
}

// Builds the group locally and appends it only at the end, so an early return leaves the request
// unchanged.
void MeshCombinerPelo::AddMovingObjectGroup(CombineGroupList& groupList, const LaneObject& groupParent,
                                            engine::MeshFilter* graphicsFilter, engine::MeshRenderer* renderer,
                                            engine::Mesh* mesh, engine::Material* material) {
    engine::Transform* graphics = graphicsFilter->transform();
    CombineGroup group(groupList.Parent.get(), material);
    // The outputs hang under the moving graphics and move with it, so their vertices are written in its
    // space.
    group.ParentTransform = graphics;
    // Turns world positions into positions relative to the graphics. With the graphics at (10, 0,
    // 0), unrotated and unscaled, a vertex at world (11, 2, 0) is written as (1, 2, 0).
    group.ParentW2l = graphics->worldToLocalMatrix();
    group.FirstOneIsParent = 1;
    // Has to be pushed before the children, because FirstOneIsParent relies on the parent's mesh
    // being the first entry.
    group.ListMeshObjectDatas.push_back(FoundMeshEntry(mesh, renderer, graphics));

    for (size_t i = 0; i < groupParent.MyChildObjects.size(); ++i) {
        const LaneObject* child = groupParent.MyChildObjects[i].get();
        if (child == nullptr) {
            Log::WriteError("Null child at index " + std::to_string(i) + " of " +
                            Tools::getFullPath(groupParent.transform()) + " type " +
                            engine::EnumToString(groupParent.ObjectType) + " groupType " +
                            engine::EnumToString(groupParent.GroupType));
            // A null child is skipped and the rest still combine, unlike a child that exists but
            // does not fit.
            continue;
        }
        engine::Transform* childGraphics = child->LaneObjectGraphics.get();
        auto* childFilter = childGraphics != nullptr ? childGraphics->gameObject()->GetComponent<engine::MeshFilter>() : nullptr;
        engine::Mesh* childMesh = childFilter != nullptr ? childFilter->sharedMesh() : nullptr;
        auto* childRenderer =
            childGraphics != nullptr ? childGraphics->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
        // Materials are compared by pointer below, so a separate material with equal settings does
        // not match.
        engine::Material* childMaterial = childRenderer != nullptr ? childRenderer->sharedMaterial() : nullptr;
        // One child that cannot join drops the whole group: its parts then draw as they are.
        if (childMesh == nullptr || childMaterial == nullptr || childMaterial != material) return;
        group.ListMeshObjectDatas.push_back(FoundMeshEntry(childMesh, childRenderer, childGraphics));
    }
    groupList.listGroups.push_back(std::move(group));
}

void MeshCombinerPelo::OutputDoneMeshDataSet(MeshCombineOutput& output, CombineGroupList& /*groupList*/) {
    // Relies on being called after the triangles are set, because it scales the bounds the mesh
    // has at that moment. Depth along z stays as it was.
    engine::Mesh* mesh = output.GeneratedMesh.get();
    if (mesh == nullptr) return;
    const engine::Bounds bounds = mesh->bounds();
    engine::Vector3 size = bounds.size();
    size.x *= kBoundsGrowthXY;
    size.y *= kBoundsGrowthXY;
    mesh->bounds(engine::Bounds(bounds.center, size));
}
