#pragma once
// The proof-of-work solver of the server registration as a threaded job: the worker runs the solver's
// loop while keepalive is 1, at most max candidates, and leaves the answer in iters (0: none found, or
// stopped first). The owner starts it, polls update() once per frame (true once the worker has
// finished; iters is then valid) and reads keepalive and iters. Setting keepalive to 0 cancels: the
// worker stops before its next candidate.
//
// keepalive and iters are shared with the worker, in a state that the worker holds too. Destroying a
// solver held by value while its worker runs cancels it and waits for the worker, which ends before its
// next candidate. A solver held in a shared_ptr is also held by its worker: dropped while running, it
// runs on until keepalive is 0 or the loop ends, and goes away with its thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "assets/ThreadedJob.h"
#include "core/DataUtils.h"

class DataUtils::AsyncPuzzleSolver : public ThreadedJob {
public:
    struct State {
        std::string constString;
        std::string baseString;
        std::string chalStringB64;
        int32_t max = 0;
        std::atomic<int32_t> iters{0};
        std::atomic<uint8_t> keepalive{1};
        // Set by the worker once iters is final.
        std::atomic<bool> done{false};
    };

    AsyncPuzzleSolver(std::string_view constString, std::string_view baseString, std::string_view challengeStringB64,
                      int32_t max);
    ~AsyncPuzzleSolver() override;

    // The job's done flag and its per-frame poll, under the solver's own names.
    bool isDone() const { return IsDone(); }
    bool update() { return Update(); }
    // Waits for a started worker to end.
    void Join() { ThreadedJob::Join(); }

    // On the worker: the loop over the solve's state.
    void ThreadFunction() override;
    // The loop itself, over any state (benchmarks and tests run it directly).
    static void ThreadFunction(State& state);

    std::atomic<uint8_t>& keepalive() { return state_->keepalive; }
    std::atomic<int32_t>& iters() { return state_->iters; }
    const std::shared_ptr<State>& state() const { return state_; }

private:
    std::shared_ptr<State> state_;
};
