// Threaded jobs: the work runs on the worker, the hand-over on the polling thread once the done flag is
// seen; Abort ends a long job early; an owner may drop a running job.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "assets/ThreadedJob.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace {

// Counts up while it is allowed to go on; `release` holds it at the start.
class CountingJob : public ThreadedJob {
public:
    explicit CountingJob(int64_t limit, std::atomic<bool>* release = nullptr, std::atomic<int>* destroyed = nullptr)
        : limit(limit), release(release), destroyed(destroyed) {}
    ~CountingJob() override {
        if (destroyed != nullptr) destroyed->fetch_add(1);
    }
    void ThreadFunction() override {
        worker = std::this_thread::get_id();
        while (release != nullptr && !release->load()) std::this_thread::yield();
        while (count < limit && !AbortRequested()) ++count;
        result = count;
    }
    void OnFinished() override {
        ++finishedCalls;
        finishedOn = std::this_thread::get_id();
        seenResult = result;
    }

    int64_t limit;
    std::atomic<bool>* release;
    std::atomic<int>* destroyed;
    int64_t count = 0;
    int64_t result = -1;  // plain field: published to the main thread through the done flag
    int64_t seenResult = -1;
    int finishedCalls = 0;
    std::thread::id worker;
    std::thread::id finishedOn;
};

// Polls as an owner does once per frame, until Update answers true.
int PollUntilDone(ThreadedJob& job) {
    int polls = 0;
    while (!job.Update()) {
        ++polls;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return polls;
}

TEST(ThreadedJobTest, FinishesWhileTheOwnerPolls) {
    std::atomic<bool> release{false};
    auto job = std::make_shared<CountingJob>(100000, &release);
    EXPECT_FALSE(job->Update());  // not started: not done
    job->Start();
    // Held at the start: every poll answers false and OnFinished has not run.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(job->Update());
    EXPECT_EQ(job->finishedCalls, 0);
    release = true;
    PollUntilDone(*job);
    EXPECT_TRUE(job->IsDone());
    EXPECT_EQ(job->finishedCalls, 1);
    EXPECT_EQ(job->seenResult, 100000);
    EXPECT_NE(job->worker, std::this_thread::get_id());
    EXPECT_EQ(job->finishedOn, std::this_thread::get_id());
    // Every later call that finds it done hands over again; owners stop after the first true.
    EXPECT_TRUE(job->Update());
    EXPECT_EQ(job->finishedCalls, 2);
    job->Start();  // a second start does nothing
    EXPECT_EQ(job->finishedCalls, 2);
}

TEST(ThreadedJobTest, UnderTheFixedClockTheFirstPollAfterTheStartHandsOver) {
    engine::Time::SetClock(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
    std::atomic<bool> release{false};
    auto job = std::make_shared<CountingJob>(1000, &release);
    EXPECT_FALSE(job->Update());  // not started: nothing to wait for
    job->Start();
    // The worker is still held when the poll begins; the poll waits for it all the same.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release = true;
    });
    EXPECT_TRUE(job->Update());
    EXPECT_EQ(job->finishedCalls, 1);
    EXPECT_EQ(job->seenResult, 1000);
    releaser.join();
    engine::Time::SetClock(std::make_unique<engine::RealClock>());
}

TEST(ThreadedJobTest, AbortEndsALongJobEarly) {
    std::atomic<bool> release{false};
    auto job = std::make_shared<CountingJob>(INT64_MAX, &release);
    job->Start();
    job->Abort();
    release = true;
    PollUntilDone(*job);
    EXPECT_EQ(job->finishedCalls, 1);
    EXPECT_LT(job->seenResult, INT64_MAX);
}

class ThrowingJob : public ThreadedJob {
public:
    void ThreadFunction() override { throw std::runtime_error("worker failed"); }
};

TEST(ThreadedJobTest, ExceptionOnTheWorkerEndsTheJob) {
    auto job = std::make_shared<ThrowingJob>();
    job->Start();
    PollUntilDone(*job);
    EXPECT_TRUE(job->IsDone());
}

TEST(ThreadedJobTest, JobOwnedByValueRunsWhileItsOwnerKeepsIt) {
    CountingJob job(1000);
    job.Start();
    PollUntilDone(job);
    EXPECT_EQ(job.seenResult, 1000);
}  // done: the destructor joins the ended thread

TEST(ThreadedJobTest, DroppedRunningJobLivesUntilItsThreadEnds) {
    std::atomic<bool> release{false};
    std::atomic<int> destroyed{0};
    {
        auto job = std::make_shared<CountingJob>(1000, &release, &destroyed);
        job->Start();
    }  // the owner lets go while the worker is held
    EXPECT_EQ(destroyed.load(), 0);
    release = true;
    for (int i = 0; i < 20000 && destroyed.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::microseconds(50));
    EXPECT_EQ(destroyed.load(), 1);
}

}  // namespace
