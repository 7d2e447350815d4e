#pragma once
// Where the engine's time comes from. The engine reads one clock at the start of every frame (the
// frame's unscaled duration) and whenever something asks for real time (realtimeSinceStartup, the
// stopwatch).
//
// RealClock follows the machine's monotonic clock. FixedStepClock makes a run reproducible: every frame
// lasts exactly the fixed step, and real-time readings come from a virtual clock. The virtual clock starts
// each frame at the frame's time (frame k begins at k × frame step; it never runs backwards, so a frame
// that read the clock very often pushes the next frame's start along) and every reading moves it forward
// by the read step (default 100 µs) before it is returned. A loop that spends a time budget therefore
// ends after the same number of readings on every machine, and always ends.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace engine {

// Ticks are 100 ns, the stopwatch's unit.
inline constexpr int64_t kTicksPerSecond = 10'000'000;

class Clock {
public:
    virtual ~Clock() = default;
    // Starts a frame and returns its unscaled duration in seconds (the time since the previous frame began;
    // for the first frame, the time since the clock was made).
    virtual double BeginFrame() = 0;
    // Real time since the clock was made, in ticks. Safe to call from any thread.
    virtual int64_t NowTicks() = 0;
    // True when the clock follows the machine's time (the host then paces frames to the target frame rate).
    virtual bool isRealTime() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock();
    double BeginFrame() override;
    int64_t NowTicks() override;
    bool isRealTime() const override { return true; }

private:
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastFrame_;
};

class FixedStepClock final : public Clock {
public:
    static constexpr int64_t kDefaultReadStepTicks = 1000;  // 100 µs per reading

    explicit FixedStepClock(double frameStepSeconds, int64_t readStepTicks = kDefaultReadStepTicks);
    double BeginFrame() override;
    int64_t NowTicks() override;
    bool isRealTime() const override { return false; }

    double frameStep() const { return frameStep_; }
    int64_t readStepTicks() const { return readStep_; }

private:
    double frameStep_;
    int64_t readStep_;
    int64_t frames_ = 0;
    std::atomic<int64_t> ticks_{0};
};

}  // namespace engine
