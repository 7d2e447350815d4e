#include "level/SiteChangeJobs.h"

#include <limits>
#include <utility>

#include "assets/ResLoad.h"
#include "core/Gval.h"
#include "level/LevelController.h"

namespace JobQueueJobs {

void LevelController_CheckChangeSite::Update(JobQueue* /*jobQueue*/, uint8_t /*RandomIndex*/, bool /*allowForcedChange*/) {}

void LevelController_CheckChangeSite::showSiteEntrance(JobQueue* /*jobQueue*/, uint8_t /*RandomIndex*/,
                                                       BlockTemplate* /*blockTemplate*/, bool /*showStartingBlock*/) {}

void LevelController_CheckChangeSite::showJunction(JobQueue* /*jobQueue*/, uint8_t /*RandomIndex*/,
                                                   BlockTemplate* /*blockTemplate*/, bool /*spawnStartingBlock*/) {}

LevelController_ChangeSite::LevelController_ChangeSite(Enums::Site newSite, bool resetBlockGenerationLimit, bool endOfRoad,
                                                       float heightChange, Enums::BlockType blockType)
    : newSite(newSite),
      resetBlockGenerationLimit(resetBlockGenerationLimit),
      endOfRoad(endOfRoad),
      blockType(blockType),
      heightChange(heightChange) {
    if (LevelController* level = LevelController::instance()) {
        ++level->ChangeSiteOngoingCount;
        usingPredefinedBlocks = level->UsingPredefinedBlocks(newSite);
    }
}

JobQueue::UPDATE_STATUS LevelController_ChangeSite::Update(JobQueue* /*queue*/) {
    if (ChangeSiteOngoing) {
        ChangeSiteOngoing = false;
        if (LevelController* level = LevelController::instance()) --level->ChangeSiteOngoingCount;
    }
    return UPDATE_STATUS::Done;
}

JunctionRotationDone::JunctionRotationDone(std::shared_ptr<BlockPromise> blockPromise)
    : blockPromise(std::move(blockPromise)),
      zMin(std::numeric_limits<float>::infinity()),
      zMax(-std::numeric_limits<float>::infinity()) {
    if (const engine::Transform* player = Gval::PlayerTransform.get()) playerPosZ = player->position().z;
}

JobQueue::UPDATE_STATUS JunctionRotationDone::Update(JobQueue* /*queue*/) { return UPDATE_STATUS::Done; }

}  // namespace JobQueueJobs
