#include "core/JobQueue.h"

#include <algorithm>
#include <exception>
#include <string>
#include <typeinfo>
#include <utility>

#include "core/Log.h"
#include "core/TypeNames.h"
#include "engine/time/Time.h"

namespace {

constexpr size_t kJobsCapacity = 10;
constexpr size_t kInsertCapacity = 5;
constexpr size_t kRoutineCapacity = 2;
// The budget of one Update never exceeds one second.
constexpr float kMaxBudgetSeconds = 1.0f;

double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

void LogJobFailure(const JobQueue::JobBase& job, const char* message) {
    std::string text = "JobQueue ";
    text += job.ToString();
    text += ' ';
    text += message;
    text += "\nState ";
    text += std::to_string(job.State);
    text += " index ";
    text += std::to_string(job.Index);
    // C++ exceptions carry no stack trace of their own.
    text += "\nstackTrace: ";
    Log::WriteError(text);
}

}  // namespace

std::string JobQueue::JobBase::ToString() const { return Brisko::Base::TypeFullName(typeid(*this)); }

JobQueue::JobQueue() {
    ListJobs.reserve(kJobsCapacity);
    ListJobsInsertAfterCurrent.reserve(kInsertCapacity);
    MyRoutineStack.reserve(kRoutineCapacity);
}

void JobQueue::AddToQueue(std::shared_ptr<JobBase> job, bool insertAfterCurrent) {
    if (!job) {
        Log::WriteError("JobQueue AddToQueue without a job");
        return;
    }
    if (insertAfterCurrent) {
        ListJobsInsertAfterCurrent.push_back(std::move(job));
    } else {
        ListJobs.push_back(std::move(job));
    }
}

bool JobQueue::AllDone() const { return ListJobs.size() + ListJobsInsertAfterCurrent.size() == 0; }

float JobQueue::WaitUntilDone(engine::Routine routine) {
    MyRoutineStack.push_back(std::move(routine));
    return 0.0f;
}

void JobQueue::InsertPendingAfterCurrent() {
    if (ListJobsInsertAfterCurrent.empty()) return;
    auto at = ListJobs.begin() + std::min<ptrdiff_t>(ListJobsIndex + 1, static_cast<ptrdiff_t>(ListJobs.size()));
    ListJobs.insert(at, std::make_move_iterator(ListJobsInsertAfterCurrent.begin()),
                    std::make_move_iterator(ListJobsInsertAfterCurrent.end()));
    ListJobsInsertAfterCurrent.clear();
}

void JobQueue::Update(float maxTime) {
    MaxTimeCurrentFrame = maxTime;

    // Jobs inserted while nothing was queued become the queue.
    if (!ListJobsInsertAfterCurrent.empty() && ListJobs.empty()) {
        ListJobs.insert(ListJobs.end(), std::make_move_iterator(ListJobsInsertAfterCurrent.begin()),
                        std::make_move_iterator(ListJobsInsertAfterCurrent.end()));
        ListJobsInsertAfterCurrent.clear();
    }

    TimeLimitCurrentFrame = Now() + static_cast<double>(std::min(maxTime, kMaxBudgetSeconds));

    if (!MyRoutineStack.empty()) {
        // The routine is taken out of its slot while it runs: a step that pushes another routine may
        // grow the stack. The new routine lands above the empty slot, so the order stays.
        const size_t top = MyRoutineStack.size() - 1;
        engine::Routine routine = std::move(MyRoutineStack[top]);
        if (routine.MoveNext()) {
            MyRoutineStack[top] = std::move(routine);
        } else {
            MyRoutineStack.erase(MyRoutineStack.begin() + static_cast<ptrdiff_t>(top));
        }
        return;
    }

    while (ListJobsIndex < static_cast<int32_t>(ListJobs.size())) {
        // Held by value: a step may add jobs and so move the list's storage.
        std::shared_ptr<JobBase> job = ListJobs[static_cast<size_t>(ListJobsIndex)];
        RecursiveCount = 0;
        RecursiveIntData = 0;
        ProcessAllOngoing = true;
        UPDATE_STATUS answer;
        try {
            answer = job->Update(this);
        } catch (const std::exception& e) {
            LogJobFailure(*job, e.what());
            answer = UPDATE_STATUS::Done;
        } catch (...) {
            LogJobFailure(*job, "unknown exception");
            answer = UPDATE_STATUS::Done;
        }
        ProcessAllOngoing = false;
        job->LastStatus = answer;

        if (answer == UPDATE_STATUS::Done) {
            InsertPendingAfterCurrent();
            ++ListJobsIndex;
            if (ListJobsIndex >= static_cast<int32_t>(ListJobs.size())) {
                // The finished jobs are dropped together once the whole list has been worked through.
                ListJobsIndex = 0;
                ListJobs.clear();
            }
        }

        if (!MyRoutineStack.empty()) break;
        if (answer != UPDATE_STATUS::Done && answer != UPDATE_STATUS::CallAgain) break;
        if (ListJobsIndex >= static_cast<int32_t>(ListJobs.size())) break;
        if (!(Now() < TimeLimitCurrentFrame)) break;
    }
}
