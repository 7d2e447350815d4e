#include "level/SiteChangeJobs.h"

#include <limits>
#include <utility>

#include "core/Gval.h"

namespace JobQueueJobs {

void LevelController_CheckChangeSite::Update(JobQueue* /*jobQueue*/, uint8_t /*RandomIndex*/, bool /*allowForcedChange*/) {}

JunctionRotationDone::JunctionRotationDone(std::shared_ptr<BlockPromise> blockPromise)
    : blockPromise(std::move(blockPromise)),
      zMin(std::numeric_limits<float>::infinity()),
      zMax(-std::numeric_limits<float>::infinity()) {
    if (const engine::Transform* player = Gval::PlayerTransform.get()) playerPosZ = player->position().z;
}

JobQueue::UPDATE_STATUS JunctionRotationDone::Update(JobQueue* /*queue*/) { return UPDATE_STATUS::Done; }

}  // namespace JobQueueJobs
