#pragma once
// A navigation surface: BuildNavMesh() bakes the walkable triangles of the meshes under it (the mesh
// filters of its own object and of its children that are active in the hierarchy) into its data
// (NavMeshData.h). The data stays as baked until the next bake; moving the meshes afterwards does not
// change it. Main thread only.
#include <memory>

#include "engine/nav/NavMeshData.h"
#include "engine/object/Behaviour.h"

namespace engine {

class NavMeshSurface final : public Behaviour {
public:
    // The baked data; nullptr before the first bake.
    const NavMeshData* navMeshData() const { return data_.get(); }

    // Bakes the data anew. A bake that finds nothing walkable warns and leaves empty data.
    void BuildNavMesh();

private:
    std::unique_ptr<NavMeshData> data_;
};

}  // namespace engine
