#pragma once
// Static batching at run time: the meshes of the given objects' MeshRenderers (with a MeshFilter) are
// merged, one combined mesh per batch root, in the root's space (world space without a root); each
// material slot of each renderer becomes one submesh of it. The renderers keep their materials, bounds
// and switches, but draw their pieces of the combined mesh, so that neighbouring pieces with the same
// material are drawn in one call. Objects that do not render, renderers already in a batch and
// renderers without a mesh are passed over. The objects must not move afterwards.
#include <vector>

namespace engine {

class GameObject;
class Mesh;

class StaticBatchingUtility {
public:
    // Every renderer under staticBatchRoot (itself included, inactive objects too).
    static void Combine(GameObject* staticBatchRoot);
    // The given objects (not their children), merged in the space of staticBatchRoot (nullptr: world).
    static void Combine(const std::vector<GameObject*>& gos, GameObject* staticBatchRoot);
    // The combined meshes made so far that still exist (tests, statistics).
    static std::vector<Mesh*> combinedMeshes();
};

}  // namespace engine
