#pragma once
// The level jobs of site changes and junctions that the frame driver, the block stream and the level's
// services call or queue.
#include <cstdint>
#include <memory>

#include "assets/GlobalType.h"
#include "assets/JobQueue.h"
#include "core/Enums.h"
#include "level/BlockInfo.h"
#include "level/BlockPromise.h"
#include "level/LevelEnums.h"

namespace JobQueueJobs {

// The site-change decision, run at once inside its caller, and the builders of the transition blocks it
// queues.
class LevelController_CheckChangeSite {
public:
    // TODO(stub): the weighted site change; nothing is decided yet.
    static void Update(JobQueue* jobQueue, uint8_t RandomIndex, bool allowForcedChange);
    // Queues a site-entrance block and (showStartingBlock) the road behind it.
    // TODO(stub): the site-entrance builder comes with the site changes; nothing is queued yet.
    static void showSiteEntrance(JobQueue* jobQueue, uint8_t RandomIndex, BlockTemplate* blockTemplate,
                                 bool showStartingBlock);
    // Queues a junction block with its side routes and (spawnStartingBlock) their first blocks.
    // TODO(stub): the junction builder comes with the site changes; nothing is queued yet.
    static void showJunction(JobQueue* jobQueue, uint8_t RandomIndex, BlockTemplate* blockTemplate,
                             bool spawnStartingBlock);
};

// Carries out a site change once the runner passed the trigger of a transition. Counted in the level's
// ChangeSiteOngoingCount from construction until it ends.
class LevelController_ChangeSite : public JobQueue::JobBase {
public:
    LevelController_ChangeSite(Enums::Site newSite, bool resetBlockGenerationLimit, bool endOfRoad, float heightChange,
                               Enums::BlockType blockType);

    // TODO(stub): the site change itself (the new site's road, heights and counters); the job only ends.
    UPDATE_STATUS Update(JobQueue* queue) override;

    bool ChangeSiteOngoing = true;
    bool SliceBuilderResetDone = false;
    Enums::Site newSite = Enums::Site::None;
    bool resetBlockGenerationLimit = false;
    std::shared_ptr<BlockPromise> lastTransitionBlock;
    bool endOfRoad = false;
    Enums::BlockType blockType = Enums::BlockType::Default;
    Enums::UsingPredefinedBlocks usingPredefinedBlocks = Enums::UsingPredefinedBlocks::No;
    float heightChange = 0.0f;
    float distanceDestroyed = 0.0f;
    bool insertAfterCurrent = false;
};

// The turn of the road around the junction's pivot when the runner takes one of its routes.
class JunctionRotation : public JobQueue::JobBase {
public:
    JunctionRotation(Brisko::Base::GLOBALTYPE junctionDirection, std::shared_ptr<BlockPromise> blockPromise, Enums::Site site)
        : JunctionDirection(junctionDirection), site(site), blockPromise(std::move(blockPromise)) {}

    // TODO(stub): the turn and its clean-up come with the junctions; the job finishes at once.
    UPDATE_STATUS Update(JobQueue* /*queue*/) override { return UPDATE_STATUS::Done; }

    Brisko::Base::GLOBALTYPE JunctionDirection = Brisko::Base::GLOBALTYPE::None;
    Enums::Site site = Enums::Site::None;
    std::shared_ptr<BlockPromise> blockPromise;
};

// The clean-up after a junction turn; queued with State 255 and no promise it only tidies up after a
// passed transition.
class JunctionRotationDone : public JobQueue::JobBase {
public:
    explicit JunctionRotationDone(std::shared_ptr<BlockPromise> blockPromise);

    // TODO(stub): disabling the side routes and the blocks left behind.
    UPDATE_STATUS Update(JobQueue* queue) override;

    std::shared_ptr<BlockPromise> blockPromise;
    float zMin;
    float zMax;
    float playerPosZ = 0.0f;
};

}  // namespace JobQueueJobs
