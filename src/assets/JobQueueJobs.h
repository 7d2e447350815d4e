#pragma once
// Generic jobs of the job queue.
#include <functional>
#include <utility>

#include "assets/JobQueue.h"

namespace JobQueueJobs {

// A job whose step is a callback.
class MethodCall : public JobQueue::JobBase {
public:
    using Callback = std::function<UPDATE_STATUS(JobQueue* queue)>;

    explicit MethodCall(Callback callback) : callback(std::move(callback)) {}

    UPDATE_STATUS Update(JobQueue* queue) override { return callback ? callback(queue) : UPDATE_STATUS::Done; }

    Callback callback;
};

// TODO(stub): the other generic jobs (instantiate, load and wait, routine and threaded-job wrappers).

}  // namespace JobQueueJobs
