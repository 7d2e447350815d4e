#pragma once
// The three jobs of one mesh-combine request, run in sequence on the combiner's own queue (see
// MeshCombiner.h): gather the mesh components, gather their data and run the worker, write the outputs
// back. Each holds the request while it is queued; the combiner owns the queue, so it outlives them.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "core/JobQueue.h"
#include "assets/MeshCombiner.h"

namespace JobQueueJobs {

// What the three jobs share: their combiner and their request.
class MeshCombinerJob : public JobQueue::JobBase {
public:
    MeshCombinerJob(MeshCombiner* combiner, std::shared_ptr<MeshCombiner::CombineGroupList> groupList)
        : combiner(combiner), groupList(std::move(groupList)) {}

    // The combiner is going away: waits for the job's worker if one runs, then sets Done on the request
    // without writing anything more.
    virtual void Abandon();
    // True (after setting Done) when the combiner has begun to go away: the step then ends the job.
    bool EndedWithCombiner();

    MeshCombiner* combiner;
    std::shared_ptr<MeshCombiner::CombineGroupList> groupList;
};

// One step: the search for mesh components under the request's parent.
class MeshCombiner_GatherMeshes : public MeshCombinerJob {
public:
    using MeshCombinerJob::MeshCombinerJob;
    UPDATE_STATUS Update(JobQueue* queue) override;
};

// State 0: a group's start; state 1: one entry's data (more in the same call while the slice allows);
// state 255: the worker runs.
class MeshCombiner_GatherMeshDatas : public MeshCombinerJob {
public:
    using MeshCombinerJob::MeshCombinerJob;
    // Waits for the worker when it still runs.
    ~MeshCombiner_GatherMeshDatas() override;

    UPDATE_STATUS Update(JobQueue* queue) override;
    void Abandon() override;

    // Whether the worker thread has not ended yet (acquire: what it wrote is visible once this is false).
    bool WorkerAlive() const { return workerAlive.load(std::memory_order_acquire); }

    int32_t groupIndex = 0;
    int32_t entryIndex = 0;

private:
    // Takes one entry's mesh data into its slot; returns its vertex count.
    int32_t GatherEntry(MeshCombiner::CombineGroup& group, int32_t index);
    void StartWorker();
    void JoinWorker();

    std::thread worker;
    std::atomic<bool> workerAlive{false};
};

// State 0: one output object made a step; state 1: one output's mesh written a step.
class MeshCombiner_SetDataToMeshes : public MeshCombinerJob {
public:
    using MeshCombinerJob::MeshCombinerJob;
    UPDATE_STATUS Update(JobQueue* queue) override;

    int32_t groupIndex = 0;
    int32_t outputIndex = 0;

private:
    // Moves past finished groups and groups without outputs (logged once, in state 0); false at the end.
    bool SeekOutput(bool logEmptyGroups);
    void WriteOutput(MeshCombiner::CombineGroup& group, MeshCombiner::MeshCombineOutput& output);
};

}  // namespace JobQueueJobs
