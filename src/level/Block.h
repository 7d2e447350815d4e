#pragma once
// A level block: one stretch of the run with its lanes, props and lane objects.
#include <memory>

#include "assets/MeshCombiner.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

// TODO(stub): only the fields the mesh combiner reads; the level's blocks complete the component.
class Block : public engine::Behaviour {
public:
    // The block's root: parent of its combine request and of the combined output objects.
    engine::Ptr<engine::Transform> MyTransform;
    // The block's combine request, made on first use by the block assembly (with IncludeInactiveMeshes).
    std::shared_ptr<MeshCombiner::CombineGroupList> meshCombineGroupList;
};
