// A finger held on a buy button of the shop screen's canvas (ShopCanvas.h, 302 elements), with the
// stand-by event system and the game's touch collector and action mapper.
//   GraphicRaycast:   the baseline, one raycast of the canvas's graphic raycaster at the finger.
//   HeldTouchFrame:   one frame of the touch collector: the resting finger's Stationary event through the
//                     UI test (the event system's raycast, the pointer's exit-and-enter, drag check and
//                     selection look-up) and the routing, and the late step.
// The frame should stay within 1.5 x the baseline.
//   ParseTaps/N:        the baseline, parsing a script of N taps (one a frame) from memory.
//   LoadAndQueueTaps/N: loading the same script from its file and feeding every tap into the desktop
//                       mapping's finger queue at once, the most a script can queue in one frame. Queuing
//                       costs the same for each tap, so the ratio stays flat as N grows; 100,000 taps
//                       take well under a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ShopCanvas.h"
#include "core/MainBase.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "ui/DummyEventSystem.h"
#include "ui/InputActions.h"
#include "ui/InputHandler.h"

namespace {

using namespace engine;

struct HeldTouch {
    shop_canvas::Shop shop;
    GraphicRaycaster* raycaster = nullptr;
    InputHandler* input = nullptr;
    Vector2 finger;
};

HeldTouch Build() {
    HeldTouch h;
    h.shop = shop_canvas::BuildShop();
    h.raycaster = h.shop.canvas->gameObject()->AddComponent<GraphicRaycaster>();
    GameObject* es = GameObject::Create("EventSystem");
    auto* system = es->AddComponent<DummyEventSystemBase>();
    system->dummyInputModule = es->AddComponent<DummyInputModuleBase>();
    EventSystem::current(system);
    Brisko::Base::MainBase::DummyEventSystemInstance = system;
    GameObject* inputObject = GameObject::Create("InputHandler");
    h.input = inputObject->AddComponent<InputHandler>();
    inputObject->AddComponent<InputActions>();
    h.input->Start();
    const Vector3 button = h.shop.buyButtons[4]->position();
    h.finger = Vector2(button.x, button.y);
    h.input->HandleTouch(TouchPhase::Began, Vector3(h.finger.x, h.finger.y, 0.0f), 0, 0.0f);
    return h;
}

void TearDown() {
    Brisko::Base::MainBase::DummyEventSystemInstance.reset();
    Engine::Reset();
}

void BM_GraphicRaycast(benchmark::State& state) {
    HeldTouch h = Build();
    PointerEventData pointer(EventSystem::current());
    pointer.position = h.finger;
    std::vector<RaycastResult> results;
    results.reserve(16);
    for (auto _ : state) {
        results.clear();
        h.raycaster->Raycast(pointer, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["hits"] = static_cast<double>(results.size());
    state.counters["elements"] = h.shop.elements;
    TearDown();
}
BENCHMARK(BM_GraphicRaycast)->Unit(benchmark::kMicrosecond);

void BM_HeldTouchFrame(benchmark::State& state) {
    HeldTouch h = Build();
    for (auto _ : state) {
        h.input->Update();
        h.input->LateUpdate();
    }
    const Brisko::Input::TouchInfo* touch = h.input->FindTouch(0);
    state.counters["onButton"] = touch != nullptr && touch->targetMoved ? 1.0 : 0.0;
    state.counters["elements"] = h.shop.elements;
    TearDown();
}
BENCHMARK(BM_HeldTouchFrame)->Unit(benchmark::kMicrosecond);

std::string TapScript(int64_t taps) {
    std::string text;
    text.reserve(static_cast<size_t>(taps) * 12);
    for (int64_t i = 1; i <= taps; ++i) text += std::to_string(i) + " tap\n";
    return text;
}

void BM_ParseTaps(benchmark::State& state) {
    const std::string text = TapScript(state.range(0));
    std::vector<ScriptedInput::Command> commands;
    std::string error;
    for (auto _ : state) {
        commands.clear();
        ScriptedInput::Parse(text, commands, error);
        benchmark::DoNotOptimize(commands.data());
    }
    state.counters["commands"] = static_cast<double>(commands.size());
}
BENCHMARK(BM_ParseTaps)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadAndQueueTaps(benchmark::State& state) {
    const std::string path = "/tmp/tibbo-bench-taps-" + std::to_string(state.range(0)) + ".txt";
    std::ofstream(path) << TapScript(state.range(0));
    std::string error;
    for (auto _ : state) {
        ScriptedInput::Load(path, error);
        ScriptedInput::FeedUntil(state.range(0));
        benchmark::DoNotOptimize(DesktopInput::busy());
        state.PauseTiming();
        ScriptedInput::Clear();
        DesktopInput::Reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadAndQueueTaps)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
