// Resume cost of 10,000 routines that each wait one frame, on one scheduler: one benchmark iteration is one
// frame's Update segment (plus the frame's time step).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace {

using namespace engine;

constexpr int kRoutines = 10'000;

Routine WaitFrames(int64_t* work) {
    for (;;) {
        ++*work;
        co_await NextFrame{};
    }
}

Routine YieldFloats(int64_t* work) {
    for (float v = 0.0f;; v += 1.0f) {
        ++*work;
        co_yield v;
    }
}

template <Routine (*Make)(int64_t*)>
void BM_ResumeRoutines(benchmark::State& state) {
    Time::SetClock(std::make_unique<FixedStepClock>(1.0 / 60.0));
    Time::Reset();
    int64_t work = 0;
    {
        RoutineScheduler scheduler;
        for (int i = 0; i < kRoutines; ++i) scheduler.Run(Make(&work));
        for (auto _ : state) {
            Time::BeginFrame();
            scheduler.Step(Segment::Update);
        }
        benchmark::DoNotOptimize(work);
    }
    state.SetItemsProcessed(state.iterations() * kRoutines);
}

// The same routines stepped by hand, without a scheduler (the job queue's way).
void BM_MoveNextByHand(benchmark::State& state) {
    int64_t work = 0;
    std::unique_ptr<Routine[]> routines(new Routine[kRoutines]);
    for (int i = 0; i < kRoutines; ++i) routines[i] = YieldFloats(&work);
    float sum = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < kRoutines; ++i) {
            routines[i].MoveNext();
            sum += routines[i].Current();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kRoutines);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_ResumeRoutines, WaitFrames)->Name("ResumeWaitingOneFrame/10000");
BENCHMARK_TEMPLATE(BM_ResumeRoutines, YieldFloats)->Name("ResumeYieldedFloat/10000");
BENCHMARK(BM_MoveNextByHand)->Name("MoveNextByHand/10000");
