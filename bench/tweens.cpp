// Frame cost of 1,000 running tweens: transform moves, rotations and scales, value tweens through a
// getter and a setter, and sequences, on scaled and unscaled time.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

void BM_RunningTweens(benchmark::State& state) {
    Engine::Reset();
    Time::SetClock(std::make_unique<FixedStepClock>(1.0 / 60.0));
    Tweens::Reset();
    const int count = static_cast<int>(state.range(0));
    Tweens::Init(count, count / 10);
    // Sized once and not resized afterwards: the value tweens keep pointers to its elements, which
    // a reallocation would leave dangling.
    std::vector<float> values(static_cast<size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("item");
        Transform* t = go->transform();
        // With 1,000 items, each of the five kinds gets 200.
        switch (i % 5) {
            // Endless loops keep the load constant; a single 2 second run would be over after 120
            // updates of 1/60.
            case 0: Tweens::Move(t, {1.0f, 2.0f, 3.0f}, 2.0f).SetLoops(-1, LoopType::Yoyo); break;
            case 1:
                Tweens::LocalRotate(t, {0.0f, 360.0f, 0.0f}, 3.0f, RotateMode::FastBeyond360)
                    .SetLoops(-1)
                    .SetEase(Ease::Linear);
                break;
            case 2: Tweens::Scale(t, 1.5f, 1.0f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true); break;
            case 3: {
                float* v = &values[static_cast<size_t>(i)];
                // The lambdas copy the pointer, so they stay valid after v goes out of scope.
                Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 10.0f, 1.5f).SetLoops(-1).SetEase(Ease::InOutSine);
                break;
            }
            case 4: {
                Sequence s = Tweens::MakeSequence();
                // Up for half a second and back down for another, so each loop ends at the height
                // where the next one starts.
                s.Append(Tweens::LocalMoveY(t, 1.0f, 0.5f)).Append(Tweens::LocalMoveY(t, 0.0f, 0.5f)).SetLoops(-1);
                break;
            }
        }
    }
    Engine::Step();
    // Calling the tween update directly leaves the rest of the engine's frame out of the timing.
    for (auto _ : state) Tweens::Update(1.0f / 60.0f, 1.0f / 60.0f);
    // A sequence counts as one item although it holds two moves.
    state.SetItemsProcessed(state.iterations() * count);
    Tweens::Reset();
    Engine::Reset();
}

}  // namespace

BENCHMARK(BM_RunningTweens)->Arg(1000);
