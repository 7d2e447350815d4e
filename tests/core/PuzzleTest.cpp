// The proof-of-work solver: its step, its loop on a worker thread, cancelling and bad challenges.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core/DataUtils.h"
#include "engine/core/EngineTestFixture.h"
#include "platform/Crypto.h"

namespace {

constexpr const char* kPrefix = "0123456789abcdefghijklmnopqrstu";  // 31 characters, as the network's
// The base text sits between the prefix and the candidate number, so candidate 123 is hashed as
// the prefix followed by "4711_123".
constexpr const char* kBase = "4711_";

// The challenge the server would send for the answer k.
std::string ChallengeFor(int32_t k, const std::string& base = kBase) {
    // The challenge is the Base64 text of the 64-byte digest, and k is hashed as decimal text.
    // ChallengeFor(-1) therefore ends in "-1", a text that a search counting up from 1 does not
    // produce; the cancel tests use it as a puzzle without an answer.
    return platform::Crypto::Base64Encode(platform::Crypto::Sha512(std::string(kPrefix) + base + std::to_string(k)));
}

using Solver = DataUtils::SHA512PuzzleSolver;
using Async = DataUtils::AsyncPuzzleSolver;

// Polls every millisecond and gives up with false, so a stuck worker fails the test instead of
// hanging it. isDone is asked before the clock, so a job that finished during the last sleep still
// counts as done.
bool WaitDone(const Async& job, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!job.isDone()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(PuzzleStep, FindsTheAnswerAtItsStep) {
    Solver first(ChallengeFor(1), kPrefix, kBase, 60000);
    EXPECT_EQ(first.s, std::string(kPrefix) + kBase);
    // The 20 spare bytes hold the candidate's digits behind the fixed text; the largest int32_t
    // needs 10.
    EXPECT_EQ(first.stringArr.size(), first.sBytes.size() + 20);
    const auto r1 = first.update();
    EXPECT_TRUE(r1.done);
    EXPECT_EQ(r1.value, 1);

    // Candidates 1 … 122 miss, 123 hits; the longer digit runs overwrite the shorter ones in place.
    Solver later(ChallengeFor(123), kPrefix, kBase, 60000);
    // The 122 misses cross 9 to 10 and 99 to 100, where the number gains a digit. A digit written
    // to the wrong place would make the hit at 123 fail.
    for (int32_t k = 1; k < 123; ++k) {
        const auto r = later.update();
        ASSERT_FALSE(r.done) << k;
        EXPECT_EQ(later.i, k);
    }
    const auto hit = later.update();
    EXPECT_TRUE(hit.done);
    EXPECT_EQ(hit.value, 123);
}

// The maximum is inclusive, and running past it reports done with value 0. Because candidates
// start at 1, 0 can stand for "no answer".
TEST(PuzzleStep, EndsPastMax) {
    Solver s(ChallengeFor(50), kPrefix, kBase, 3);
    EXPECT_FALSE(s.update().done);
    EXPECT_FALSE(s.update().done);
    EXPECT_FALSE(s.update().done);  // k = 3 = max: still going
    const auto r = s.update();      // k = 4 > max
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.value, 0);
}

TEST(PuzzleStep, SynchronousSolve) {
    EXPECT_EQ(DataUtils::solveSHA512Puzzle(ChallengeFor(777), kPrefix, kBase, 60000), 777);
    // One below the answer finds nothing, while the next line's maximum of exactly 777 still finds
    // it.
    EXPECT_EQ(DataUtils::solveSHA512Puzzle(ChallengeFor(777), kPrefix, kBase, 776), 0);
    EXPECT_EQ(DataUtils::solveSHA512Puzzle(ChallengeFor(777), kPrefix, kBase, 777), 777);
    // With a maximum of zero or less, candidate 1 already lies past the end, so even the easiest
    // puzzle yields 0.
    EXPECT_EQ(DataUtils::solveSHA512Puzzle(ChallengeFor(1), kPrefix, kBase, 0), 0);
    EXPECT_EQ(DataUtils::solveSHA512Puzzle(ChallengeFor(1), kPrefix, kBase, -5), 0);
    // Another base text is another puzzle.
    EXPECT_EQ(DataUtils::solveSHA512Puzzle(ChallengeFor(5, "12_"), kPrefix, kBase, 100), 0);
}

TEST(PuzzleStep, BadChallengesMatchNothing) {
    const std::string tooShort = platform::Crypto::Base64Encode(std::vector<uint8_t>(10, 7));
    const std::string tooLong = platform::Crypto::Base64Encode(std::vector<uint8_t>(65, 7));
    // "QUJD" is already a full Base64 group, so its extra "=" is wrong padding. The 10 and 65 byte
    // values decode properly but are not the 64 bytes of a SHA-512 digest.
    for (const std::string& challenge :
         {std::string("not base64 at all!"), std::string("QUJD="), tooShort, tooLong, std::string()}) {
        Solver s(challenge, kPrefix, kBase, 100);
        EXPECT_FALSE(s.valid()) << challenge;
        const auto r = s.update();
        EXPECT_TRUE(r.done);
        EXPECT_EQ(r.value, 0);
        EXPECT_EQ(DataUtils::solveSHA512Puzzle(challenge, kPrefix, kBase, 100), 0);
    }
}

// Drives the thread function on a bare State without a job object. Each join comes before the
// results are read and before the State is reused.
TEST(PuzzleLoop, RunsOnAPlainWorkerThread) {
    auto state = std::make_shared<Async::State>();
    state->constString = kPrefix;
    state->baseString = kBase;
    state->chalStringB64 = ChallengeFor(4321);
    state->max = 60000;
    std::thread worker([state] { Async::ThreadFunction(*state); });
    worker.join();
    EXPECT_EQ(state->iters.load(), 4321);
    // A normal finish leaves keepalive at 1; 0 means cancelled.
    EXPECT_EQ(state->keepalive.load(), 1);

    // Setting -1 first proves that the 0 expected below was written by this run.
    state->iters = -1;
    state->max = 4320;  // the answer lies beyond max
    std::thread again([state] { Async::ThreadFunction(*state); });
    again.join();
    EXPECT_EQ(state->iters.load(), 0);

    state->iters = -1;
    state->max = 0;
    std::thread none([state] { Async::ThreadFunction(*state); });
    none.join();
    EXPECT_EQ(state->iters.load(), 0);
}

TEST(PuzzleLoop, AsyncJobSolves) {
    Async job(kPrefix, kBase, ChallengeFor(999), 60000);
    EXPECT_EQ(job.keepalive().load(), 1);
    EXPECT_FALSE(job.isDone());
    job.Start();
    ASSERT_TRUE(WaitDone(job));
    EXPECT_TRUE(job.update());
    EXPECT_EQ(job.keepalive().load(), 1);
    EXPECT_EQ(job.iters().load(), 999);
    job.Join();
}

TEST(PuzzleLoop, CancelThroughKeepalive) {
    // No candidate matches and max is as large as it gets: only the cancel ends the loop early.
    Async job(kPrefix, kBase, ChallengeFor(-1), 2147483647);
    job.Start();
    // Gives the worker time to enter its loop, so the cancel meets a running search.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    job.keepalive() = 0;
    ASSERT_TRUE(WaitDone(job, std::chrono::seconds(10)));
    EXPECT_EQ(job.iters().load(), 0);
    EXPECT_EQ(job.keepalive().load(), 0);  // the owner ignores this result
}

TEST(PuzzleLoop, BadChallengeEndsWithZero) {
    Async job(kPrefix, kBase, "%%%", 60000);
    job.Start();
    ASSERT_TRUE(WaitDone(job));
    EXPECT_EQ(job.iters().load(), 0);
    job.Join();
}

TEST(PuzzleLoop, DroppingARunningJobIsSafe) {
    std::shared_ptr<Async::State> state;
    {
        Async job(kPrefix, kBase, ChallengeFor(-1), 2147483647);
        // This second reference outlives the job, so the test can watch the worker after the job
        // is gone.
        state = job.state();
        job.Start();
    }  // dropped while running: the worker keeps the state and is told to stop
    ASSERT_NE(state, nullptr);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!state->done.load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(state->done.load());
    EXPECT_EQ(state->iters.load(), 0);
    // Wait until the worker has let go of its reference.
    while (state.use_count() > 1 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Only the test's own reference is left. The worker may set done before it releases the state,
    // hence the second wait.
    EXPECT_EQ(state.use_count(), 1);
}

// Destroying a job must also work when there is no thread to stop.
TEST(PuzzleLoop, NeverStartedJobIsDroppedQuietly) {
    Async job(kPrefix, kBase, ChallengeFor(1), 10);
    EXPECT_FALSE(job.isDone());
}

}  // namespace
