#pragma once
// The level jobs of collectables: filling a collectable type's object pool during the run's start-up,
// and taking a block's collectables from the pools when the block is assembled (one template record a
// step). Power-up records become a power-up or mission item drawn through the record model's
// CollectableCreator when the model's spawn group is due; the group's next limit is then moved on.
#include <cstdint>
#include <memory>
#include <utility>

#include "core/JobQueue.h"
#include "data/ConfigEnums.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "level/BlockPromise.h"
#include "level/LaneObjectType.h"

namespace Brisko::Base {
class ObjectPool;
}
class Block;
class LevelController;

namespace JobQueueJobs {

// Adds `count` items of a collectable type to its pool (made under `parent` when the type has none);
// `i` counts the items made so far. The level's jobs use State 255 for finished.
class CreateCollectablePool : public JobQueue::JobBase {
public:
    CreateCollectablePool(Enums::LaneObjectType collectableType, int32_t count, engine::Transform* parent,
                          uint8_t assetIndex, uint8_t type)
        : collectableType(collectableType), count(count), parent(parent), assetIndex(assetIndex), type(type) {}

    // State 0 finds or makes the pool; state 1 adds one parked item a step.
    UPDATE_STATUS Update(JobQueue* queue) override;

    Enums::LaneObjectType collectableType;
    int32_t count = 0;
    engine::Ptr<engine::Transform> parent;
    uint8_t assetIndex = 0;
    uint8_t type = 0;
    Brisko::Base::ObjectPool* pool = nullptr;
    int32_t i = 0;
};

// Takes from the pools what the block's lane-object records ask for (single collectables, the children
// of collectable groups, power-ups); Index is the record. CallAgain while records remain, then Done.
class Block_CreateCollectables : public JobQueue::JobBase {
public:
    Block_CreateCollectables(std::shared_ptr<BlockPromise> blockPromise, bool forEditing)
        : MyBlockPromise(std::move(blockPromise)), forEditing(forEditing) {}

    UPDATE_STATUS Update(JobQueue* queue) override;

    // The collectable the run bonus favours (None for bonuses that favour none).
    static Enums::LaneObjectType GetRunBonusLaneObjectType();
    // The power-up choice of a power-up record at world z wz: the type to place and its spawn group, or
    // None when the record is skipped (group not due, nothing eligible, locked). A choice advances the
    // group's limit.
    static Enums::LaneObjectType ChoosePowerUp(const BlockInfo::LaneObject& record, float wz, Enums::Site site,
                                               uint8_t randomIndex, Enums::POWERUPSPAWNGROUP& group);
    // Moves the group's limit on from a spawn at world z wz (the level's generator randomIndex).
    static void AdvanceSpawnLimit(LevelController& level, Enums::POWERUPSPAWNGROUP group, float wz, uint8_t randomIndex);

    std::shared_ptr<BlockPromise> MyBlockPromise;
    bool forEditing = false;

private:
    void PlaceGroup(Block& block, const BlockInfo::LaneObject& record);
    void PlaceSingle(Block& block, const BlockInfo::LaneObject& record, Enums::LaneObjectType type,
                     Enums::POWERUPSPAWNGROUP group);
};

}  // namespace JobQueueJobs
