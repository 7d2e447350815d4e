// The job queue: ordering, the per-frame budget, the routine stack, failing jobs, and a steady queue
// that allocates nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/JobQueue.h"
#include "core/Log.h"
#include "engine/core/Engine.h"
#include "engine/serialize/LogCapture.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "support/CountingAllocator.h"

namespace {

using Status = JobQueue::UPDATE_STATUS;

// A job whose steps are a callback; every step is noted in a shared trace under the job's name.
class ScriptJob : public JobQueue::JobBase {
public:
    using Step = std::function<Status(ScriptJob& self, JobQueue* queue)>;
    // Name and step are moved into the job, while the trace is kept as a bare pointer and has to
    // outlive every step of the job.
    ScriptJob(std::string name, std::vector<std::string>* trace, Step step)
        : name(std::move(name)), trace(trace), step(std::move(step)) {}
    // The trace and the counter are updated before the callback runs. The callback therefore sees
    // steps as 1 on its first call, and a step that throws is still recorded.
    Status Update(JobQueue* queue) override {
        if (trace != nullptr) trace->push_back(name);
        ++steps;
        return step(*this, queue);
    }
    std::string name;
    // Not owned, and null when a test counts steps only or must not allocate.
    std::vector<std::string>* trace;
    Step step;
    // Counts over the whole life of the job and is never set back, even when the job is queued
    // again.
    int steps = 0;
};

std::shared_ptr<ScriptJob> Job(std::string name, std::vector<std::string>* trace, ScriptJob::Step step) {
    return std::make_shared<ScriptJob>(std::move(name), trace, std::move(step));
}
// Makes a step that gives the same answer at each call. With anything but Done the job never
// finishes by itself.
ScriptJob::Step Answer(Status s) {
    return [s](ScriptJob&, JobQueue*) { return s; };
}

// Runs each test on a virtual clock, so time budgets buy the same number of steps everywhere.
// Tests drive the queue by calling Update and compare the shared trace with the expected order.
class JobQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        // Frames of 1/30 s; every real-time reading moves the virtual clock by 100 µs.
        engine::Time::SetClock(std::make_unique<engine::FixedStepClock>(1.0 / 30.0));
        // Follows SetClock so that the time state starts from the virtual clock and not from the
        // one it replaced.
        engine::Time::Reset();
    }
    void TearDown() override {
        // The clock is global state: without this, tests that run later in the same process would
        // stay on virtual time.
        engine::Time::SetClock(std::make_unique<engine::RealClock>());
        engine::Engine::Reset();
    }
    // Starts a new engine frame only. It does not touch the queue, which still needs its own
    // Update.
    static void NextFrame() { engine::Time::BeginFrame(); }

    JobQueue queue;
    std::vector<std::string> trace;
};

// Even with nothing to do, Update records the budget it was given.
TEST_F(JobQueueTest, EmptyQueueReturnsAtOnce) {
    EXPECT_TRUE(queue.AllDone());
    queue.Update(0.005f);
    EXPECT_TRUE(queue.AllDone());
    EXPECT_EQ(queue.ListJobsIndex, 0);
    EXPECT_FLOAT_EQ(queue.MaxTimeCurrentFrame, 0.005f);
}

// A job added with true during another job's step is placed directly behind that job, ahead of
// work queued earlier. That lets a job split off follow-up work that must finish before the next
// one starts.
TEST_F(JobQueueTest, InsertAfterCurrentRunsBeforeJobsQueuedBehind) {
    // The test keeps its own pointer, because the queue drops its list after the last job and
    // IsDone is read after that.
    auto c = Job("C", &trace, Answer(Status::Done));
    queue.AddToQueue(Job("A", &trace,
                         [&](ScriptJob&, JobQueue* q) {
                             q->AddToQueue(c, true);
                             return Status::Done;
                         }),
                     false);
    queue.AddToQueue(Job("B", &trace, Answer(Status::Done)), false);
    EXPECT_TRUE(trace.empty());  // adding runs nothing
    EXPECT_FALSE(queue.AllDone());

    queue.Update(1.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_TRUE(c->IsDone());
    // After the last Done the list is dropped as a whole.
    EXPECT_TRUE(queue.ListJobs.empty());
    EXPECT_EQ(queue.ListJobsIndex, 0);
    EXPECT_TRUE(queue.AllDone());
}

// Jobs added with true first wait in a list apart from ListJobs, and AllDone looks at both. The
// zero budget also shows that one step runs in any case.
TEST_F(JobQueueTest, InsertedIntoAnIdleQueueRunsAtTheNextUpdate) {
    queue.AddToQueue(Job("X", &trace, Answer(Status::Done)), true);
    EXPECT_FALSE(queue.AllDone());  // the insert list counts
    EXPECT_TRUE(queue.ListJobs.empty());
    queue.Update(0.0f);
    EXPECT_EQ(trace, std::vector<std::string>{"X"});
    EXPECT_TRUE(queue.AllDone());
}

// D is added before C and still runs last: C was inserted behind A, while D went to the end,
// behind B.
TEST_F(JobQueueTest, JobsAddedWithoutInsertRunAfterEverythingQueued) {
    queue.AddToQueue(Job("A", &trace,
                         [&](ScriptJob&, JobQueue* q) {
                             q->AddToQueue(Job("D", &trace, Answer(Status::Done)), false);
                             q->AddToQueue(Job("C", &trace, Answer(Status::Done)), true);
                             return Status::Done;
                         }),
                     false);
    queue.AddToQueue(Job("B", &trace, Answer(Status::Done)), false);
    queue.Update(1.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"A", "C", "B", "D"}));
}

TEST_F(JobQueueTest, InsertedJobsWaitForTheCurrentJobToFinish) {
    // While A is not finished, jobs it inserts wait; they run right after A's Done.
    queue.AddToQueue(Job("A", &trace,
                         [&](ScriptJob& self, JobQueue* q) {
                             // The step runs twice, so the insertion is tied to the first call.
                             // Without the condition C1 and C2 would be queued a second time.
                             if (self.steps == 1) {
                                 q->AddToQueue(Job("C1", &trace, Answer(Status::Done)), true);
                                 q->AddToQueue(Job("C2", &trace, Answer(Status::Done)), true);
                                 return Status::YieldFrame;
                             }
                             return Status::Done;
                         }),
                     false);
    queue.AddToQueue(Job("B", &trace, Answer(Status::Done)), false);
    queue.Update(1.0f);
    // A second of budget was left, so it is the YieldFrame answer and not the time limit that
    // ended this update.
    EXPECT_EQ(trace, std::vector<std::string>{"A"});
    NextFrame();
    queue.Update(1.0f);
    // C1 stays ahead of C2: several inserted jobs keep the order in which they were added.
    EXPECT_EQ(trace, (std::vector<std::string>{"A", "A", "C1", "C2", "B"}));
}

// InQueue, AsyncLoad and YieldFrame end the update with the job still current. CallAgain repeats
// the same job at once, and Done passes on to the next.
TEST_F(JobQueueTest, AnswersThatEndTheFramesWork) {
    struct Case {
        Status answer;
        std::vector<std::string> firstFrame;
    };
    const Case cases[] = {{Status::InQueue, {"A"}},
                          {Status::AsyncLoad, {"A"}},
                          {Status::YieldFrame, {"A"}},
                          {Status::CallAgain, {"A", "A", "B"}},
                          {Status::Done, {"A", "B"}}};
    for (const Case& c : cases) {
        // A queue and trace of its own for each case, so no job or status carries over from the
        // one before.
        JobQueue q;
        std::vector<std::string> t;
        // The first job answers `c.answer` once and Done afterwards.
        auto a = Job("A", &t, [&c](ScriptJob& self, JobQueue*) { return self.steps == 1 ? c.answer : Status::Done; });
        q.AddToQueue(a, false);
        q.AddToQueue(Job("B", &t, Answer(Status::Done)), false);
        q.Update(1.0f);
        EXPECT_EQ(t, c.firstFrame) << static_cast<int>(c.answer);
        // A first frame with a single entry marks the answers that stop the work. For the other
        // two the queue is already finished after one update.
        if (c.firstFrame.size() == 1) {
            EXPECT_EQ(a->LastStatus, c.answer);
            EXPECT_FALSE(a->IsDone());
            NextFrame();
            q.Update(1.0f);  // the same job is called again next frame
            EXPECT_EQ(t, (std::vector<std::string>{"A", "A", "B"}));
        }
        EXPECT_TRUE(q.AllDone());
    }
}

// CallAgain keeps the job in front for as long as it is answered. Five updates without budget give
// A five steps, and B never gets its turn.
TEST_F(JobQueueTest, CallAgainGetsOneStepPerFrameWithZeroBudget) {
    auto a = Job("A", &trace, Answer(Status::CallAgain));
    auto b = Job("B", &trace, Answer(Status::Done));
    queue.AddToQueue(a, false);
    queue.AddToQueue(b, false);
    for (int frame = 0; frame < 5; ++frame) {
        NextFrame();
        queue.Update(0.0f);
    }
    EXPECT_EQ(a->steps, 5);
    EXPECT_EQ(b->steps, 0);
}

TEST_F(JobQueueTest, BudgetIsTestedBetweenStepsAndCappedAtOneSecond) {
    // Under the fixed clock every reading moves 100 µs, so the steps a budget buys are the same on every
    // machine: the queue reads the clock once for the limit and once after each step.
    auto stepsFor = [](float budget) {
        // A new queue and job for each budget, so the step count starts at zero.
        JobQueue q;
        auto a = Job("A", nullptr, Answer(Status::CallAgain));
        q.AddToQueue(a, false);
        engine::Time::BeginFrame();
        q.Update(budget);
        return a->steps;
    };
    // The first reading after a step is already past a limit of zero, but the step itself has run.
    EXPECT_EQ(stepsFor(0.0f), 1);
    // The limit lies 950 µs after the first reading. After nine steps 900 µs have passed and work
    // goes on, after ten it is 1000 µs and it stops. A budget between two readings keeps rounding
    // out of the result.
    EXPECT_EQ(stepsFor(0.00095f), 10);
    EXPECT_EQ(stepsFor(1.0f), 10000);
    EXPECT_EQ(stepsFor(5.0f), 10000);  // 5 s is treated as 1 s

    const double before = engine::Time::realtimeSinceStartupAsDouble();
    queue.Update(5.0f);
    // The limit is built from a later reading than the one taken here, so the difference is
    // slightly over one second. The tolerance leaves room for a few readings of 100 µs.
    EXPECT_NEAR(queue.TimeLimitCurrentFrame - before, 1.0, 0.001);
    // The cap applies to the limit only; the budget is remembered as it was passed in.
    EXPECT_FLOAT_EQ(queue.MaxTimeCurrentFrame, 5.0f);
}

// An exception must not stop the queue: the job is closed as done, one log entry describes it, and
// the next job runs in the same update.
TEST_F(JobQueueTest, ThrowingJobIsLoggedAndCountsAsDone) {
    // Lets exceptions through to the log for this test. The value is global, so it goes back to
    // zero at the end.
    Log::ExceptionsToLog = 10;
    testing_support::LogCapture log;
    auto bad = Job("Bad", &trace, [](ScriptJob& self, JobQueue*) -> Status {
        // Distinct values, so the log text below proves that the job's own State and Index were
        // printed.
        self.State = 3;
        self.Index = 7;
        throw std::runtime_error("broken block");
    });
    auto next = Job("Next", &trace, Answer(Status::Done));
    queue.AddToQueue(bad, false);
    queue.AddToQueue(next, false);
    queue.Update(1.0f);
    EXPECT_TRUE(bad->IsDone());
    EXPECT_EQ(trace, (std::vector<std::string>{"Bad", "Next"}));
    int lines = 0;
    for (const auto& e : log.entries()) {
        // Entries without the queue's prefix are passed over, so only the queue's own report is
        // counted.
        if (e.text.find("JobQueue ") == std::string::npos) continue;
        ++lines;
        EXPECT_NE(e.text.find("ScriptJob broken block\nState 3 index 7\nstackTrace: "), std::string::npos) << e.text;
    }
    EXPECT_EQ(lines, 1);
    Log::ExceptionsToLog = 0;
}

// All three steps happen within one update, so the reset is shown to be per step and not per
// frame. Without it the second step would see 5 + 4000 = 4005.
TEST_F(JobQueueTest, RecursionCountersAreResetBeforeEveryStep) {
    std::vector<int> seen;
    queue.AddToQueue(Job("R", nullptr,
                         [&](ScriptJob& self, JobQueue* q) {
                             seen.push_back(q->RecursiveCount + q->RecursiveIntData);
                             // The flag is up while a step runs and down again once the update has
                             // returned, as the last check shows.
                             EXPECT_TRUE(q->ProcessAllOngoing);
                             q->RecursiveCount += 5;
                             q->RecursiveIntData += 4000;
                             return self.steps < 3 ? Status::CallAgain : Status::Done;
                         }),
                     false);
    queue.Update(1.0f);
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(queue.ProcessAllOngoing);
}

// Records each entry before yielding, so a resume shows up at once, and a fourth resume is needed
// to reach r-end. The coroutine keeps the pointer between resumes, so the vector has to outlive
// it.
engine::Routine ThreeSteps(std::vector<std::string>* trace) {
    for (int i = 1; i <= 3; ++i) {
        trace->push_back("r" + std::to_string(i));
        co_yield static_cast<float>(i);
    }
    trace->push_back("r-end");
}

// While a routine is on the stack, each update advances it by one step and runs no job, however
// much budget is left. The yielded values 1, 2 and 3 cause no wait.
TEST_F(JobQueueTest, PushedRoutineRunsAloneOneStepPerUpdate) {
    queue.AddToQueue(Job("A", &trace,
                         [&](ScriptJob&, JobQueue* q) {
                             // Only pushes the routine and returns zero. Nothing of it has run
                             // yet, which is why the trace holds just A after the first update.
                             EXPECT_EQ(q->WaitUntilDone(ThreeSteps(&trace)), 0.0f);
                             return Status::Done;
                         }),
                     false);
    queue.AddToQueue(Job("B", &trace, Answer(Status::Done)), false);
    queue.Update(1.0f);  // A pushes the routine: the frame's work stops
    EXPECT_EQ(trace, std::vector<std::string>{"A"});
    for (int i = 0; i < 4; ++i) queue.Update(1.0f);  // three yields, then the end: no job meanwhile
    EXPECT_EQ(trace, (std::vector<std::string>{"A", "r1", "r2", "r3", "r-end"}));
    EXPECT_TRUE(queue.MyRoutineStack.empty());
    queue.Update(1.0f);
    EXPECT_EQ(trace.back(), "B");
    EXPECT_TRUE(queue.AllDone());
}

// Pushes a second routine while it is itself on the stack, then yields. The new one lies on top
// and has to end before this one is resumed.
engine::Routine PushesAnother(JobQueue* queue, std::vector<std::string>* trace) {
    trace->push_back("outer1");
    co_yield queue->WaitUntilDone(ThreeSteps(trace));
    trace->push_back("outer2");
}

TEST_F(JobQueueTest, RoutineThatPushesARoutineWaitsForIt) {
    queue.WaitUntilDone(PushesAnother(&queue, &trace));
    // One update per entry: outer1 and the push, then r1, r2, r3 and r-end, and finally outer2.
    // Routines advance with a zero budget and without any job in the queue.
    for (int i = 0; i < 6; ++i) queue.Update(0.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"outer1", "r1", "r2", "r3", "r-end", "outer2"}));
    EXPECT_TRUE(queue.MyRoutineStack.empty());
}

// Fails if the queue allocates while its load stays the same, so new work in Update has to reuse
// the storage of its lists.
TEST_F(JobQueueTest, SteadyQueueAllocatesNothingPerFrame) {
    // The jobs are made once; each frame re-queues them (one inserted, one waiting a frame), as a level
    // or loader in steady use does.
    std::vector<std::shared_ptr<ScriptJob>> jobs;
    for (int i = 0; i < 8; ++i) {
        jobs.push_back(Job("J", nullptr, [](ScriptJob& self, JobQueue*) {
            // The counter runs on across rounds, so each job goes through CallAgain, YieldFrame
            // and Done in turn. Done falls on multiples of three, and a job queued again starts at
            // CallAgain.
            return self.steps % 3 == 0 ? Status::Done : (self.steps % 3 == 1 ? Status::CallAgain : Status::YieldFrame);
        }));
    }
    auto frame = [&] {
        NextFrame();
        // Jobs go back in only when the last round is over, so no job is queued twice. A round
        // takes nine frames, since each of the eight jobs yields once and the last one finishes in
        // the frame after.
        if (queue.AllDone()) {
            for (size_t i = 0; i < jobs.size(); ++i) queue.AddToQueue(jobs[i], i == 0);
        }
        queue.Update(0.005f);
    };
    // Fifty frames cover five full rounds.
    for (int i = 0; i < 50; ++i) frame();  // the lists reach their working size
    // Created after the warm-up, so allocations made while the lists grew are not part of the
    // count.
    tibbo::test::AllocationCounter counter;
    for (int i = 0; i < 500; ++i) frame();
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
