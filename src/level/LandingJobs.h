#pragma once
// The level's job for the landing of a superhero flight back on the road.
#include "assets/JobQueue.h"

namespace JobQueueJobs {

// Lands the flight: the landing road ahead, then block generation goes on.
// TODO(stub): comes with the level's game modes; the job finishes at once.
class SuperHeroLanding : public JobQueue::JobBase {
public:
    UPDATE_STATUS Update(JobQueue* queue) override {
        (void)queue;
        return UPDATE_STATUS::Done;
    }
};

}  // namespace JobQueueJobs
