// The puzzle solver as a threaded job: polled through the job contract, cancelled through keepalive.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "assets/ThreadedJob.h"
#include "core/AsyncPuzzleSolver.h"
#include "platform/Crypto.h"

namespace {

constexpr const char* kPrefix = "0123456789abcdefghijklmnopqrstu";  // 31 characters
constexpr const char* kBase = "77_";

std::string ChallengeFor(int k) {
    return platform::Crypto::Base64Encode(platform::Crypto::Sha512(std::string(kPrefix) + kBase + std::to_string(k)));
}

// Polls once per "frame" as the owner does; false when it did not finish in time.
bool PollUntilDone(ThreadedJob& job) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!job.Update()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(AsyncPuzzleSolverTest, SolvesOnItsWorkerAndIsPolledAsAThreadedJob) {
    auto solver = std::make_shared<DataUtils::AsyncPuzzleSolver>(kPrefix, kBase, ChallengeFor(1234), 60000);
    std::shared_ptr<ThreadedJob> job = solver;
    EXPECT_FALSE(job->Update());
    job->Start();
    ASSERT_TRUE(PollUntilDone(*job));
    EXPECT_TRUE(solver->isDone());
    EXPECT_EQ(solver->keepalive().load(), 1);  // still wanted: the result is valid
    EXPECT_EQ(solver->iters().load(), 1234);
}

TEST(AsyncPuzzleSolverTest, CancelledSolveEndsWithoutAResult) {
    // No candidate matches and max is as large as it gets: only keepalive ends the loop early.
    auto solver = std::make_shared<DataUtils::AsyncPuzzleSolver>(kPrefix, kBase, ChallengeFor(-1), 2147483647);
    solver->Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    solver->keepalive() = 0;
    ASSERT_TRUE(PollUntilDone(*solver));
    EXPECT_EQ(solver->iters().load(), 0);
    // A second solve may be started while the cancelled one is dropped.
    std::weak_ptr<DataUtils::AsyncPuzzleSolver> dropped = solver;
    solver = std::make_shared<DataUtils::AsyncPuzzleSolver>(kPrefix, kBase, ChallengeFor(3), 60000);
    solver->Start();
    ASSERT_TRUE(PollUntilDone(*solver));
    EXPECT_EQ(solver->iters().load(), 3);
    EXPECT_TRUE(dropped.expired());
}

}  // namespace
