#pragma once
// The level jobs of site changes and junctions that the frame driver calls or queues.
#include <cstdint>
#include <memory>

#include "assets/JobQueue.h"
#include "level/BlockPromise.h"

namespace JobQueueJobs {

// The site-change decision, run at once inside its caller.
class LevelController_CheckChangeSite {
public:
    // TODO(stub): the weighted site change; nothing is decided yet.
    static void Update(JobQueue* jobQueue, uint8_t RandomIndex, bool allowForcedChange);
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
