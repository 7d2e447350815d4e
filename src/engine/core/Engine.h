#pragma once
// The frame loop. One Step() is one frame:
//   1. Time: the clock is read; time scale and maximum frame time applied (Time::BeginFrame).
//   2. Input phase.
//   3. Start of components that have not started, then Update of every enabled component.
//   4. RoutinesUpdate phase.
//   5. Animators phase.
//   6. LateUpdate of every enabled component.
//   7. RoutinesLate, VirtualCameras, Audio, Render, EndOfFrame phases, in that order.
//   8. Deferred destroys; then the SceneActivation phase.
// Modules plug into the phases with AddPhaseHook (from their own start-up code, or on first use); within
// a phase hooks run by ascending order, then in the order they were added. Hooks stay registered across
// Reset(). An exception that escapes a hook or a component's hook is logged and the frame goes on.
// Main thread only.
#include <cstdint>
#include <functional>

namespace engine {

enum class FramePhase : int32_t {
    Input = 0,
    RoutinesUpdate,
    Animators,
    RoutinesLate,
    VirtualCameras,
    Audio,
    Render,
    EndOfFrame,
    SceneActivation,
    Count
};

using PhaseHookId = int32_t;

class Engine {
public:
    // Returns an id > 0 (0 for an empty hook). A hook added while its phase runs first runs next frame.
    static PhaseHookId AddPhaseHook(FramePhase phase, std::function<void()> hook, int32_t order = 0);
    static bool RemovePhaseHook(PhaseHookId id);

    // Runs one frame.
    static void Step();
    // Runs frames until Application::Quit() was asked for or maxFrames frames ran (maxFrames < 0: no
    // limit). With a real-time clock, frames are paced to Application::targetFrameRate() (60 when it is
    // not above 0). Returns the number of frames run.
    static int64_t Run(int64_t maxFrames = -1);
    // True while Step() runs.
    static bool insideFrame();

    // Application notifications: OnApplicationPause / OnApplicationFocus of every component on an object
    // that is active in the hierarchy, in execution order.
    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);
    // Raises Application::lowMemory().
    static void SendLowMemory();

    // End of the application: OnApplicationQuit of every component on an active object, then every scene
    // is torn down (OnDisable, OnDestroy) and Application::isPlaying() becomes false.
    static void Shutdown();

    // Back to a fresh start for tests: every object is destroyed at once (without OnApplicationQuit), and
    // time, application, quality and memory settings return to their defaults. The clock is kept.
    static void Reset();
};

}  // namespace engine
