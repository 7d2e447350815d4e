/*
 * Runs a bounded puzzle search on a worker and publishes the result through atomics in a shared
 * state. The constructor fills the state, the worker searches and stores iters, then done, and the
 * destructor cancels and joins.
 */
#include "core/AsyncPuzzleSolver.h"

#include <exception>
#include <string>

#include "core/Log.h"

DataUtils::AsyncPuzzleSolver::AsyncPuzzleSolver(std::string_view constString, std::string_view baseString,
                                                std::string_view challengeStringB64, int32_t max)
    : state_(std::make_shared<State>()) {
    state_->constString = constString;
    state_->baseString = baseString;
    state_->chalStringB64 = challengeStringB64;
    state_->max = max;
    state_->keepalive.store(1);
}

// Clearing keepalive has to come before Join, which would otherwise wait for the whole search.
DataUtils::AsyncPuzzleSolver::~AsyncPuzzleSolver() {
    // Nobody reads this solve any more: stop it before its next candidate and let the worker end.
    if (m_Thread.joinable() && !IsDone()) state_->keepalive.store(0);
    ThreadedJob::Join();
}

void DataUtils::AsyncPuzzleSolver::ThreadFunction() {
    // The worker works on its own reference to the state.
    std::shared_ptr<State> state = state_;
    ThreadFunction(*state);
    // Stored after iters, with release order: a reader that loads done with acquire and sees true
    // also sees the final iters.
    state->done.store(true, std::memory_order_release);
}

void DataUtils::AsyncPuzzleSolver::ThreadFunction(State& state) {
    int32_t value = 0;
    try {
        if (state.max >= 1) {
            SHA512PuzzleSolver solver(state.chalStringB64, state.constString, state.baseString, state.max);
            // With max = 3 the steps are 0, 1 and 2, so update() runs at most three times.
            for (int32_t step = 0; step < state.max && state.keepalive.load(std::memory_order_relaxed) == 1; ++step) {
                const auto r = solver.update();
                if (r.done) {
                    value = r.value;
                    break;
                }
            }
        }
    } catch (const std::exception& e) {
        // The exception ends here, so the caller still reaches the line that sets done.
        Log::WriteErrorThreaded(std::string("puzzle solver failed: ") + e.what());
        value = 0;
    }
    state.iters.store(value, std::memory_order_release);
}
