#pragma once
// The time-sliced job queue of the main thread and its job contract: a job does one bounded piece of
// work per step and answers how to go on.
//
// There is no global queue: each owner (the asset registry, the level, a mesh combiner, a temporary
// caller) creates its own and calls Update(maxTime) once per frame. Update keeps stepping the current
// job until a job says it must wait, the queue has run dry or the budget (at most one second) is spent.
// The budget is tested between steps only, so a frame overruns it by at most one step, and at least one
// step runs per Update whenever a job is queued, even with a budget of 0.
//
// A routine pushed with WaitUntilDone takes precedence: while any is on the stack, Update advances only
// the one on top, by one step, and no job runs in that frame.
//
// The lists are created once with their initial capacities and only grow: a queue in steady use
// allocates nothing per frame. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"

class JobQueue {
public:
    class JobBase {
    public:
        enum class UPDATE_STATUS : uint8_t {
            // Not yet run (the initial LastStatus). As an answer: the queue stops for this frame and calls
            // the same job next frame.
            InQueue = 0,
            // Finished: the job leaves the queue and the next one may run in the same frame.
            Done = 1,
            // More to do: the same job is called again, in this frame if the budget allows.
            CallAgain = 2,
            // Waits for an asynchronous load: the queue stops for this frame.
            AsyncLoad = 3,
            // Lets the rest of the frame pass: the queue stops for this frame.
            YieldFrame = 4,
        };

        JobBase() = default;
        JobBase(const JobBase&) = delete;
        JobBase& operator=(const JobBase&) = delete;
        virtual ~JobBase() = default;

        // One bounded step. `queue` is the queue running it (nullptr for a job stepped outside any
        // queue); a step may add follow-up jobs to it or push a routine with WaitUntilDone.
        virtual UPDATE_STATUS Update(JobQueue* queue) = 0;

        bool IsDone() const { return LastStatus == UPDATE_STATUS::Done; }
        // Stores the number of the random generator the job must use; returns the job for chaining.
        JobBase* SetRandomIndex(uint8_t randomIndex) {
            RandomIndex = randomIndex;
            return this;
        }
        // Hook for an artificial delay in development tools; nothing in the game.
        void CauseLagIfEditor(JobQueue* /*queue*/) {}

        // The job's text form in log lines: its full type name.
        virtual std::string ToString() const;

        // For the job's own use: typically the position in a loop over items.
        int16_t Index = 0;
        // For the job's own state machine.
        uint8_t State = 0;
        // The number of the random generator to use (handed on by the level to the jobs it creates).
        uint8_t RandomIndex = 0;
        // The answer of the last step; InQueue until the first.
        UPDATE_STATUS LastStatus = UPDATE_STATUS::InQueue;
    };

    using UPDATE_STATUS = JobBase::UPDATE_STATUS;

    JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // Appends the job to the end of the queue, or (insertAfterCurrent) to the jobs that run right
    // after the current job finishes, before anything queued behind it. Adding never runs anything.
    void AddToQueue(std::shared_ptr<JobBase> job, bool insertAfterCurrent);
    // The frame step; maxTime in seconds (capped at 1).
    void Update(float maxTime);
    // True when no job is queued (a finished job that the queue has not yet moved past still counts).
    bool AllDone() const;
    // Pushes a routine that the queue steps, alone, once per Update until it ends; returns 0 so that a
    // routine can hand the result on as its own step value.
    float WaitUntilDone(engine::Routine routine);

    std::vector<std::shared_ptr<JobBase>> ListJobs;
    int32_t ListJobsIndex = 0;
    std::vector<std::shared_ptr<JobBase>> ListJobsInsertAfterCurrent;
    std::vector<engine::Routine> MyRoutineStack;
    // The real-time clock reading (seconds) at which this frame's work stops.
    double TimeLimitCurrentFrame = 0.0;
    // The budget given to the last Update, in seconds.
    float MaxTimeCurrentFrame = 0.0f;
    // A stored default; the cap applied by Update is the constant 1 s.
    float MaxSecondsPerFrame = 1.0f;
    // Reset to 0 before every job step; a job that recurses into its own Update counts here and keeps
    // its running total in RecursiveIntData.
    int32_t RecursiveCount = 0;
    int32_t RecursiveIntData = 0;
    // True while a job step runs.
    bool ProcessAllOngoing = false;

private:
    // Moves the jobs waiting to be inserted to directly behind the current job.
    void InsertPendingAfterCurrent();
};
