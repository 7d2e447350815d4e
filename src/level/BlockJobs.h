#pragma once
// The level jobs of a block's life that belong to the level controller: taking the next block or a
// starting block, and removing the blocks left behind.
#include <cstdint>
#include <memory>

#include "assets/JobQueue.h"
#include "level/BlockPromise.h"
#include "level/LevelEnums.h"

class SiteTemplate;

namespace JobQueueJobs {

// Takes the next block of the site's deck, places it and queues its jobs.
class LevelController_ActivateNextBlock {
public:
    // The promise queued, or none.
    // TODO(stub): the block stream; no block is taken yet.
    static std::shared_ptr<BlockPromise> Update(JobQueue* jobQueue, uint8_t RandomIndex, bool ForceLoad,
                                                SiteTemplate* siteTemplate, Enums::MovementDirection Direction,
                                                std::shared_ptr<BlockPromise> junctionRoot, bool allowTransitionBlock);
};

// Takes a starting block of the site, places it and queues its jobs.
class LoadAndActivateStartingBlock {
public:
    // TODO(stub): the block stream; no block is taken yet.
    static std::shared_ptr<BlockPromise> Update(JobQueue* jobQueue, uint8_t RandomIndex, bool insertAfterCurrent,
                                                SiteTemplate* siteTemplate, int32_t startingBlockIndex,
                                                Enums::MovementDirection direction,
                                                std::shared_ptr<BlockPromise> junctionRoot, uint8_t criticalOrder);
};

// Removes the blocks that lie more than 50 units behind the player. The level keeps one for ordinary use;
// its State is 1 while it is queued and 0 once it has finished.
class LevelController_CheckActivesForPooling : public JobQueue::JobBase {
public:
    static constexpr float minDistanceBackwards = 50.0f;

    LevelController_CheckActivesForPooling(bool forcePoolEverything, bool expectNotActivatedBlocks)
        : ForcePoolEverything(forcePoolEverything), ExpectNotActivatedBlocks(expectNotActivatedBlocks) {}

    // True when the player exists and the oldest promise of the road is activated and ends more than
    // minDistanceBackwards behind the player's z.
    static bool CouldPoolFirst();

    // TODO(stub): the removal itself; the job only finishes.
    UPDATE_STATUS Update(JobQueue* queue) override;

    bool ForcePoolEverything = false;
    bool ExpectNotActivatedBlocks = false;
};

}  // namespace JobQueueJobs
