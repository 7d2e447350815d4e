#pragma once
// The record of one block of the road from its decision on: where it stands, its template and, once made,
// its block object.
#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "level/BlockInfo.h"

class Block;

// TODO(stub): the junction routes and their queries come with the block promises; the promise's fields
// and its two queries are here.
class BlockPromise {
public:
    struct Junction {
        float JunctionRotatorXOffset = 0.0f;
        float JunctionRotatorZOffset = 0.0f;
    };

    // Takes the template and the level's current block-generation speed step.
    explicit BlockPromise(BlockTemplate* blockTemplate);

    // True when the block object exists and is past Loaded.
    bool Activated() const;
    // extraDistanceAdded + BlockLength x 6.
    float Distance() const;

    engine::Ptr<::Block> Block;
    engine::Vector3 Position;
    float RotationY = 0.0f;
    BlockTemplate* Template = nullptr;
    uint8_t speed = 0;
    uint8_t criticalOrder = 0;
    float extraDistanceAdded = 0.0f;
    // The junction block's promise on its side routes, the promise itself on a junction block, none on
    // the main road.
    std::shared_ptr<BlockPromise> MyJunctionRoot;
    std::shared_ptr<Junction> MyJunction;
};
