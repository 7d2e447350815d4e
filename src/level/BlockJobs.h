#pragma once
// The level jobs of a block's life that belong to the level controller. Every block goes the same way:
// it is decided and placed as a promise (taking the next block of the deck, or a starting block), its
// object is made from the block object template (LevelController_InstantiateBlock), the assembly jobs
// fill it, the activation job shows it, combines its meshes and arms transition blocks
// (LevelController_ActivateBlock), and once the runner is far enough past it the removal job destroys it
// (LevelController_CheckActivesForPooling). The queue order of one block is: instantiate, lanes, props,
// lane objects, level triggers, collectables, activation.
//
// The static operations run at once inside their caller (a job or the frame step) and queue the real
// jobs, each with the caller's random generator. Main thread only.
#include <cstdint>
#include <memory>

#include "core/JobQueue.h"
#include "core/Enums.h"
#include "level/BlockPromise.h"
#include "level/LevelEnums.h"

class Block;
class SiteTemplate;

namespace JobQueueJobs {

// Takes the next block of the site's deck, places it and queues its jobs.
class LevelController_ActivateNextBlock {
public:
    // The promise queued, or none: a transition block is shown through the junction or site-entrance
    // builder instead (and logged unless the site plays a fixed block list, or refused when transitions
    // are not allowed); an empty deck reuses an ordinary block of the current site already on the road.
    // ForceLoad has no effect.
    static std::shared_ptr<BlockPromise> Update(JobQueue* jobQueue, uint8_t RandomIndex, bool ForceLoad,
                                                SiteTemplate* siteTemplate, Enums::MovementDirection Direction,
                                                std::shared_ptr<BlockPromise> junctionRoot, bool allowTransitionBlock);
};

// Takes a starting block of the site, places it and queues its jobs.
class LoadAndActivateStartingBlock {
public:
    // The promise queued, or none when the site has no starting block.
    static std::shared_ptr<BlockPromise> Update(JobQueue* jobQueue, uint8_t RandomIndex, bool insertAfterCurrent,
                                                SiteTemplate* siteTemplate, int32_t startingBlockIndex,
                                                Enums::MovementDirection direction,
                                                std::shared_ptr<BlockPromise> junctionRoot, uint8_t criticalOrder);
};

// Queues the assembly (unless the block is a pooled one) and, unless onlyLoad, the collectables and the
// activation of a placed promise. Always Done.
class LevelController_LoadAndActivateBlock {
public:
    static JobQueue::UPDATE_STATUS Update(JobQueue* jobQueue, uint8_t RandomIndex, bool insertAfterCurrent,
                                          std::shared_ptr<BlockPromise> blockPromise, bool onlyLoad,
                                          Enums::Site nextSite, Enums::MovementDirection direction);
};

// Makes the block object of a promise from the level's block object template: one step, always Done.
// A mirrorable template toggles its mirror flag on every instantiation (unless mirroring is switched off
// in the tuning), so it alternates between plain and mirrored.
class LevelController_InstantiateBlock : public JobQueue::JobBase {
public:
    LevelController_InstantiateBlock(std::shared_ptr<::BlockPromise> blockPromise, bool alternativeRoute);

    UPDATE_STATUS Update(JobQueue* queue) override;

    // The promise's template, taken when the job is made.
    BlockTemplate* blockTemplate = nullptr;
    std::shared_ptr<::BlockPromise> BlockPromise;
    // The block belongs to a junction's side route.
    bool AlternativeRoute = false;
};

// Shows an assembled block: puts a side-route block at its route's height, randomizes the lanes of its
// randomized lane objects, combines its meshes through the level's mesh combiner (waiting frame by frame),
// initializes its lane objects, arms the hold and the forced span of transition blocks and dresses the
// portals of teleports; then the block is Active and the level's activated road reaches its end.
// State: 0 start, 1 waiting for the combine, 2 or 255 the final step.
class LevelController_ActivateBlock : public JobQueue::JobBase {
public:
    LevelController_ActivateBlock(std::shared_ptr<::BlockPromise> blockPromise, Enums::MovementDirection direction);

    UPDATE_STATUS Update(JobQueue* queue) override;

    // Places a promise: Forward at the level's next z (which moves on by the block's length); a side
    // direction at the end of its junction's Active route (which is extended by the block's length).
    static void PositionBlock(::BlockPromise& blockPromise, Enums::MovementDirection direction);

    std::shared_ptr<::BlockPromise> blockPromise;
    Enums::MovementDirection direction = Enums::MovementDirection::Forward;

private:
    // The lane of each lane object whose record asks for a random lane, drawn on the job's generator; only
    // while the holder has one child per record.
    void randomizeObjects(Block& block) const;
    UPDATE_STATUS FinalStep(Block& block);
    // The hold, forced span and portals of a transition block.
    void ApplyTransitionRules(Block& block, JobQueue* queue) const;
    static void DressPortals(Block& block, const BlockTemplate& blockTemplate, JobQueue* queue);
};

// Removes the blocks that lie more than 50 units behind the player, oldest first, one per step (CallAgain
// while more remain). The level keeps one for ordinary use; its State is 1 while it is queued and 0 once
// it has finished. ForcePoolEverything removes every activated block from the front regardless of the
// player, stopping at the first one not yet made (logged unless ExpectNotActivatedBlocks).
class LevelController_CheckActivesForPooling : public JobQueue::JobBase {
public:
    static constexpr float minDistanceBackwards = 50.0f;

    LevelController_CheckActivesForPooling(bool forcePoolEverything, bool expectNotActivatedBlocks)
        : ForcePoolEverything(forcePoolEverything), ExpectNotActivatedBlocks(expectNotActivatedBlocks) {}

    // True when the player exists and the oldest promise of the road is activated and ends more than
    // minDistanceBackwards behind the player's z.
    static bool CouldPoolFirst();

    UPDATE_STATUS Update(JobQueue* queue) override;

    bool ForcePoolEverything = false;
    bool ExpectNotActivatedBlocks = false;
};

}  // namespace JobQueueJobs
