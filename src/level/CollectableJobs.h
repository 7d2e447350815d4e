#pragma once
// The level jobs of collectables: filling a collectable type's object pool, and taking a block's
// collectables from the pools.
#include <cstdint>
#include <memory>
#include <utility>

#include "assets/JobQueue.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "level/BlockPromise.h"
#include "level/LaneObjectType.h"

namespace JobQueueJobs {

// Adds `count` items of a collectable type to its pool (made under `parent` when the type has none);
// `i` counts the items made so far. The level's jobs use State 255 for finished.
class CreateCollectablePool : public JobQueue::JobBase {
public:
    CreateCollectablePool(Enums::LaneObjectType collectableType, int32_t count, engine::Transform* parent,
                          uint8_t assetIndex, uint8_t type)
        : collectableType(collectableType), count(count), parent(parent), assetIndex(assetIndex), type(type) {}

    // TODO(stub): the pools come with the collectables; the job only finishes.
    UPDATE_STATUS Update(JobQueue* queue) override {
        (void)queue;
        State = 255;
        return UPDATE_STATUS::Done;
    }

    Enums::LaneObjectType collectableType;
    int32_t count = 0;
    engine::Ptr<engine::Transform> parent;
    uint8_t assetIndex = 0;
    uint8_t type = 0;
    int32_t i = 0;
};

// Takes from the pools what the block's lane-object records ask for (single collectables, the children
// of collectable groups, power-ups); Index is the record.
class Block_CreateCollectables : public JobQueue::JobBase {
public:
    Block_CreateCollectables(std::shared_ptr<BlockPromise> blockPromise, bool forEditing)
        : MyBlockPromise(std::move(blockPromise)), forEditing(forEditing) {}

    // TODO(stub): the collectable placement comes with the collectables; the job finishes at once.
    UPDATE_STATUS Update(JobQueue* queue) override {
        (void)queue;
        return UPDATE_STATUS::Done;
    }

    std::shared_ptr<BlockPromise> MyBlockPromise;
    bool forEditing = false;
};

}  // namespace JobQueueJobs
