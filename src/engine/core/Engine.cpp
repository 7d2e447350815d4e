/*
 * Drives the frame loop: Step alternates the world's own passes with lists of hooks, one list per
 * phase, kept in a single shared state. RunPhase walks a list that its hooks may change through
 * AddPhaseHook and RemovePhaseHook, so changes to the running phase are appended or marked and
 * tidied up later. Run repeats Step and, with a real-time clock, sleeps between frames.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Memory.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Screen.h"
#include "engine/log/Log.h"
#include "engine/object/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

struct PhaseHook {
    PhaseHookId id;
    int32_t order;
    std::unique_ptr<std::function<void()>> fn;  // stable while the hook runs
    bool removed = false;
};

// running is Count while no phase runs. holes means entries marked as removed await erasing after
// the phase; unsorted means appended entries await the sort at the end of Step.
struct EngineState {
    std::vector<PhaseHook> phases[static_cast<size_t>(FramePhase::Count)];
    PhaseHookId lastId = 0;
    FramePhase running = FramePhase::Count;
    bool holes = false;
    bool unsorted = false;
    bool insideFrame = false;
};

EngineState& state() {
    static auto* s = new EngineState();
    return *s;
}

void RunPhase(FramePhase phase) {
    EngineState& s = state();
    auto& hooks = s.phases[static_cast<size_t>(phase)];
    s.running = phase;
    size_t count = hooks.size();  // hooks added meanwhile wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        if (hooks[i].removed) continue;
        // A hook that adds another may make the vector reallocate and move its entries, so the
        // call goes through the heap pointer and not through a reference into the vector.
        std::function<void()>* fn = hooks[i].fn.get();
        try {
            (*fn)();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    s.running = FramePhase::Count;
    if (s.holes) {
        for (auto& list : s.phases) std::erase_if(list, [](const PhaseHook& h) { return h.removed; });
        s.holes = false;
    }
}

}  // namespace

PhaseHookId Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook, int32_t order) {
    // Count has no list of its own; used as an index it would lie one past the end of the array.
    if (!hook || phase == FramePhase::Count) return 0;
    EngineState& s = state();
    auto& hooks = s.phases[static_cast<size_t>(phase)];
    // Ids count up from 1, which leaves 0 free to mean that nothing was added.
    PhaseHook entry{++s.lastId, order, std::make_unique<std::function<void()>>(std::move(hook))};
    if (s.running == phase) {
        hooks.push_back(std::move(entry));  // sorted in at the end of the frame
        s.unsorted = true;
        return s.lastId;
    }
    // upper_bound lands behind entries of equal order, which keeps them in the order they were
    // added: with orders 0, 0, 10 a new 0 goes to index 2.
    auto it = std::upper_bound(hooks.begin(), hooks.end(), order,
                               [](int32_t o, const PhaseHook& h) { return o < h.order; });
    hooks.insert(it, std::move(entry));
    return s.lastId;
}

bool Engine::RemovePhaseHook(PhaseHookId id) {
    EngineState& s = state();
    for (size_t p = 0; p < static_cast<size_t>(FramePhase::Count); ++p) {
        auto& hooks = s.phases[p];
        for (size_t i = 0; i < hooks.size(); ++i) {
            if (hooks[i].id != id || hooks[i].removed) continue;
            // A hook may remove itself or a neighbour while RunPhase is in the list. Erasing now
            // would destroy a function that may be executing and shift the indexes, so the entry
            // is only marked. Lists of other phases can be erased from directly.
            if (s.running == static_cast<FramePhase>(p)) {
                hooks[i].removed = true;
                s.holes = true;
            } else {
                hooks.erase(hooks.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return true;
        }
    }
    return false;
}

void Engine::Step() {
    EngineState& s = state();
    auto& world = detail::World::Get();
    s.insideFrame = true;

    Time::BeginFrame();
    RunPhase(FramePhase::Input);
    world.RunStartPass();
    world.RunUpdatePass();
    RunPhase(FramePhase::RoutinesUpdate);
    RunPhase(FramePhase::Animators);
    world.RunLateUpdatePass();
    RunPhase(FramePhase::RoutinesLate);
    RunPhase(FramePhase::VirtualCameras);
    RunPhase(FramePhase::Audio);
    RunPhase(FramePhase::Render);
    RunPhase(FramePhase::EndOfFrame);
    world.ProcessDestroyQueue();
    world.FlushGraveyard();
    RunPhase(FramePhase::SceneActivation);

    // Hooks added while their phase ran were appended; put them in order for the next frame.
    if (s.unsorted) {
        for (auto& hooks : s.phases)
            std::stable_sort(hooks.begin(), hooks.end(),
                             [](const PhaseHook& a, const PhaseHook& b) { return a.order < b.order; });
        s.unsorted = false;
    }
    s.insideFrame = false;
}

int64_t Engine::Run(int64_t maxFrames) {
    int64_t frames = 0;
    auto next = std::chrono::steady_clock::now();
    // Quit is looked at between frames, so the frame in which it is requested still runs to its
    // end. With maxFrames 0 no frame runs.
    while ((maxFrames < 0 || frames < maxFrames) && !Application::quitRequested()) {
        Step();
        ++frames;
        if (Time::clock().isRealTime()) {
            int32_t fps = Application::targetFrameRate();
            if (fps <= 0) fps = 60;
            // The deadline advances from the previous deadline and not from the current time, so
            // small oversleeps do not add up. At 60 frames per second the step is 16,666,666 ns.
            next += std::chrono::nanoseconds(1'000'000'000LL / fps);
            auto now = std::chrono::steady_clock::now();
            if (next > now) {
                std::this_thread::sleep_until(next);
            } else {
                next = now;  // late: do not try to catch up
            }
        }
    }
    return frames;
}

bool Engine::insideFrame() { return state().insideFrame; }

void Engine::SendApplicationPause(bool paused) { detail::World::Get().Send(detail::World::Broadcast::Pause, paused); }

void Engine::SendApplicationFocus(bool focused) {
    Application::SetFocused(focused);
    detail::World::Get().Send(detail::World::Broadcast::Focus, focused);
}

void Engine::SendLowMemory() { Application::lowMemory().Invoke(); }

void Engine::Shutdown() {
    auto& world = detail::World::Get();
    // Quit is sent before Clear, while the components that should hear it still exist.
    world.Send(detail::World::Broadcast::Quit, false);
    world.Clear();
    Application::SetPlaying(false);
}

void Engine::Reset() {
    detail::World::Get().Clear();
    Time::Reset();
    Application::ResetSettings();
    QualitySettings::Reset();
    Screen::Reset();
    GarbageCollector::Reset();
    RenderSettings::Reset();
}

}  // namespace engine
