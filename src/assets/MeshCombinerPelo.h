#pragma once
// The game's mesh combiner: the level keeps one on its controller object and combines every block
// with it. On top of the base it leaves lane objects alone (they move, are collected or destroyed),
// except that a moving group parent's graphics is combined with its children's into a group of its own;
// it skips objects tagged "NoAtlas"; and it widens the combined meshes' bounds, since the curved-world
// shader draws them away from where their flat bounds say. Main thread only, like the base.
#include "assets/MeshCombiner.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class BlockPromise;
class LaneObject;

class MeshCombinerPelo : public MeshCombiner {
public:
    // A mesh placed by pose in the promised block (position, rotation and scale local to the block's
    // root), added to the block's combine request. False when the mesh component, the renderer, the
    // renderer's shared material or the shared mesh is missing, and when the promise has no block or the
    // block no combine request yet.
    static bool AddMeshToCombineList(const engine::Vector3& position, const engine::Quaternion& rotation,
                                     const engine::Vector3& scale, const BlockPromise* blockPromise,
                                     engine::MeshFilter* meshFilter, engine::MeshRenderer* meshRenderer);

    void _Awake() override {}
    void HandleMeshFilter(engine::MeshFilter* meshFilter, CombineGroupList& groupList) override;
    // The generated mesh's bounds keep their centre; their size grows 12 times on x and y.
    void OutputDoneMeshDataSet(MeshCombineOutput& output, CombineGroupList& groupList) override;

private:
    // The moving group parent's graphics and its children's, or nothing when a child does not fit.
    static void AddMovingObjectGroup(CombineGroupList& groupList, const LaneObject& groupParent,
                                     engine::MeshFilter* graphicsFilter, engine::MeshRenderer* renderer,
                                     engine::Mesh* mesh, engine::Material* material);
};
