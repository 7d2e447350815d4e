#pragma once
// The engine's frame times. The frame loop calls BeginFrame once at the start of every frame; everything
// else only reads. Main thread only, except realtimeSinceStartup and NowTicks, which any thread may call.
//
// Per frame: unscaledDeltaTime is the clock's frame duration; deltaTime is that duration capped at
// maximumDeltaTime and multiplied by timeScale; time and unscaledTime add them up. frameCount is 0 until
// the first frame begins, then 1 during the first frame, 2 during the second, ...
// smoothDeltaTime follows deltaTime with an exponential filter (each frame moves it 20 % of the way).
#include <cstdint>
#include <memory>

#include "engine/time/Clock.h"

namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static int32_t frameCount();

    // Seconds of real time since start-up (the virtual clock under a fixed-step clock; see Clock.h).
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();

    // 1 by default; values outside [0, 100] are refused with an error.
    static float timeScale();
    static void timeScale(float scale);
    // Fixed physics step, 0.02 s by default (at least 0.0001 s).
    static float fixedDeltaTime();
    static void fixedDeltaTime(float seconds);
    // Cap of a frame's duration before scaling, 1/3 s by default (at least 0.0001 s).
    static float maximumDeltaTime();
    static void maximumDeltaTime(float seconds);

    // The clock in use (a RealClock until another is installed). Installing a clock does not change the
    // frame values; Reset() does.
    static Clock& clock();
    static void SetClock(std::unique_ptr<Clock> clock);
    // The current clock's reading in ticks of 100 ns.
    static int64_t NowTicks();

    // Frame loop: reads the clock and computes this frame's values.
    static void BeginFrame();
    // Back to start-up values (frame 0, time 0, scale 1, default step and cap); the clock stays.
    static void Reset();
};

}  // namespace engine
