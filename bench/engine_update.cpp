// Frame cost of dispatching Update (and LateUpdate) over 10,000 components.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

class Counter : public Behaviour {
public:
    void Update() override { ++ticks; }
    int64_t ticks = 0;
};

// Inherits the Update of Counter, so the difference between the two benchmarks is the added
// LateUpdate pass.
class CounterWithLate : public Counter {
public:
    void LateUpdate() override { ++lateTicks; }
    int64_t lateTicks = 0;
};

// Each run starts from a reset engine and resets it again at the end, so components of one
// benchmark are not updated in the next.
template <class T>
void FrameOver(benchmark::State& state) {
    Engine::Reset();
    Time::SetClock(std::make_unique<FixedStepClock>(1.0 / 60.0));
    const auto count = static_cast<int>(state.range(0));
    const int perObject = 4;
    // 10,000 components make 2,500 objects of four. The count should be a multiple of four, since
    // the division drops a remainder that the items figure would still include.
    for (int i = 0; i < count / perObject; ++i) {
        GameObject* go = GameObject::Create("item");
        for (int k = 0; k < perObject; ++k) go->AddComponent<T>();
    }
    Engine::Step();  // Start pass
    for (auto _ : state) Engine::Step();
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Reset();
}

void BM_UpdateOnly(benchmark::State& state) { FrameOver<Counter>(state); }
void BM_UpdateAndLateUpdate(benchmark::State& state) { FrameOver<CounterWithLate>(state); }

}  // namespace

BENCHMARK(BM_UpdateOnly)->Arg(10000);
BENCHMARK(BM_UpdateAndLateUpdate)->Arg(10000);
