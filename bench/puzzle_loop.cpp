// The proof-of-work solver's loop on one core: SHA-512 digests of the prefix, the base text and each
// candidate, as the server registration runs it (the network allows up to 60,000 candidates). The
// digests-per-second counter is the figure to watch; a full unsolvable solve is also timed.
#include <benchmark/benchmark.h>

#include <string>

#include "core/DataUtils.h"
#include "platform/Crypto.h"

namespace {

const std::string kPrefix = "0123456789abcdefghijklmnopqrstu";  // 31 characters, like the real prefix
const std::string kBase = "123456_";

std::string Challenge(int32_t answer) {
    return platform::Crypto::Base64Encode(platform::Crypto::Sha512(kPrefix + kBase + std::to_string(answer)));
}

// Steps of the solver itself: one digest each.
void BM_PuzzleStep(benchmark::State& state) {
    const std::string challenge = Challenge(-1);  // never matched: every step hashes
    DataUtils::SHA512PuzzleSolver solver(challenge, kPrefix, kBase, 2147483647);
    for (auto _ : state) {
        auto r = solver.update();
        benchmark::DoNotOptimize(r);
        if (solver.i > 2000000000) solver.i = 0;
    }
    state.counters["digests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PuzzleStep);

// The worker's whole loop over the allowed 60,000 candidates (the worst case: no answer).
void BM_PuzzleLoopWorstCase(benchmark::State& state) {
    constexpr int32_t kMax = 60000;
    DataUtils::AsyncPuzzleSolver::State solve;
    solve.constString = kPrefix;
    solve.baseString = kBase;
    solve.chalStringB64 = Challenge(-1);
    solve.max = kMax;
    for (auto _ : state) {
        DataUtils::AsyncPuzzleSolver::ThreadFunction(solve);
        benchmark::DoNotOptimize(solve.iters.load());
    }
    state.counters["digests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kMax, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PuzzleLoopWorstCase)->Unit(benchmark::kMillisecond);

}  // namespace
