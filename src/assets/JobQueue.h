#pragma once
// The time-sliced job queue of the main thread and its job contract: a job does one bounded piece of
// work per step and answers how to go on.
#include <cstdint>

class JobQueue {
public:
    class JobBase {
    public:
        enum class UPDATE_STATUS : uint8_t { InQueue = 0, Done = 1, CallAgain = 2, AsyncLoad = 3, YieldFrame = 4 };

        virtual ~JobBase() = default;

        // One step; `queue` is the queue running it, or nullptr for a job stepped outside any queue.
        virtual UPDATE_STATUS Update(JobQueue* queue) = 0;

        // The answer of the last step; InQueue until the first.
        UPDATE_STATUS LastStatus = UPDATE_STATUS::InQueue;
    };

    // TODO(stub): the job lists, AddToQueue and the budgeted Update(maxTime).
};
