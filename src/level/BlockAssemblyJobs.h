#pragma once
// The assembly jobs of a new block, in the order Block::SetupWithTemplate queues them: lane parts and
// terrain, props, lane objects, trigger boxes. Each takes the block's promise and works off one record,
// part or piece per step.
#include <memory>
#include <utility>

#include "assets/JobQueue.h"
#include "core/Enums.h"
#include "level/BlockPromise.h"

namespace JobQueueJobs {

// Lays the lane parts and terrain pieces of the block.
class Block_BuildLanes : public JobQueue::JobBase {
public:
    Block_BuildLanes(std::shared_ptr<BlockPromise> blockPromise, bool forEditing)
        : MyBlockPromise(std::move(blockPromise)), forEditing(forEditing) {}
    // TODO(stub): the lane and terrain assembly; the job finishes at once.
    UPDATE_STATUS Update(JobQueue* /*queue*/) override { return UPDATE_STATUS::Done; }

    std::shared_ptr<BlockPromise> MyBlockPromise;
    bool forEditing = false;
};

// Places the props beside the road.
class Block_InstantiateProps : public JobQueue::JobBase {
public:
    Block_InstantiateProps(std::shared_ptr<BlockPromise> blockPromise, bool forEditing)
        : MyBlockPromise(std::move(blockPromise)), forEditing(forEditing) {}
    // TODO(stub): the props assembly; the job finishes at once.
    UPDATE_STATUS Update(JobQueue* /*queue*/) override { return UPDATE_STATUS::Done; }

    std::shared_ptr<BlockPromise> MyBlockPromise;
    bool forEditing = false;
};

// Creates the obstacles, group parents and objects carrying children.
class Block_InstantiateLaneObjects : public JobQueue::JobBase {
public:
    Block_InstantiateLaneObjects(std::shared_ptr<BlockPromise> blockPromise, bool forEditing)
        : MyBlockPromise(std::move(blockPromise)), forEditing(forEditing) {}
    // TODO(stub): the lane-object assembly; the job finishes at once.
    UPDATE_STATUS Update(JobQueue* /*queue*/) override { return UPDATE_STATUS::Done; }

    std::shared_ptr<BlockPromise> MyBlockPromise;
    bool forEditing = false;
};

// Creates the trigger boxes of the holes in the road.
class Block_InstantiateLevelTriggers : public JobQueue::JobBase {
public:
    Block_InstantiateLevelTriggers(std::shared_ptr<BlockPromise> blockPromise, Enums::Site nextSite)
        : MyBlockPromise(std::move(blockPromise)), NextSite(nextSite) {}
    // TODO(stub): the trigger assembly; the job finishes at once.
    UPDATE_STATUS Update(JobQueue* /*queue*/) override { return UPDATE_STATUS::Done; }

    std::shared_ptr<BlockPromise> MyBlockPromise;
    Enums::Site NextSite = Enums::Site::None;
};

}  // namespace JobQueueJobs
