// Job queue overhead per step: 1,000 trivial jobs worked through in one Update, and one job that asks
// to be called again 1,000 times. The jobs are made once; each iteration re-queues them, as a steady
// owner does.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/JobQueue.h"

namespace {

using Status = JobQueue::UPDATE_STATUS;

class TrivialJob : public JobQueue::JobBase {
public:
    Status Update(JobQueue*) override {
        ++Index;
        return Status::Done;
    }
};

class RepeatingJob : public JobQueue::JobBase {
public:
    explicit RepeatingJob(int steps) : steps(steps) {}
    Status Update(JobQueue*) override {
        if (++count < steps) return Status::CallAgain;
        count = 0;
        return Status::Done;
    }
    int steps;
    int count = 0;
};

constexpr int kJobs = 1000;

void BM_JobQueueThousandJobs(benchmark::State& state) {
    JobQueue queue;
    std::vector<std::shared_ptr<JobQueue::JobBase>> jobs;
    for (int i = 0; i < kJobs; ++i) jobs.push_back(std::make_shared<TrivialJob>());
    for (auto _ : state) {
        for (const auto& job : jobs) queue.AddToQueue(job, false);
        queue.Update(1.0f);
        benchmark::DoNotOptimize(queue.ListJobsIndex);
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(BM_JobQueueThousandJobs);

void BM_JobQueueCallAgainSteps(benchmark::State& state) {
    JobQueue queue;
    auto job = std::make_shared<RepeatingJob>(kJobs);
    for (auto _ : state) {
        queue.AddToQueue(job, false);
        queue.Update(1.0f);
        benchmark::DoNotOptimize(queue.ListJobsIndex);
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(BM_JobQueueCallAgainSteps);

}  // namespace
