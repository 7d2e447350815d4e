#include "engine/time/Clock.h"

#include <cmath>

namespace engine {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()), lastFrame_(start_) {}

double RealClock::BeginFrame() {
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    return dt;
}

int64_t RealClock::NowTicks() {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    return std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>>(elapsed).count();
}

FixedStepClock::FixedStepClock(double frameStepSeconds, int64_t readStepTicks)
    : frameStep_(frameStepSeconds > 0.0 ? frameStepSeconds : 1.0 / 60.0), readStep_(readStepTicks > 0 ? readStepTicks : 1) {}

double FixedStepClock::BeginFrame() {
    ++frames_;
    auto frameStart = static_cast<int64_t>(std::llround(static_cast<double>(frames_) * frameStep_ * kTicksPerSecond));
    int64_t current = ticks_.load(std::memory_order_relaxed);
    while (current < frameStart && !ticks_.compare_exchange_weak(current, frameStart, std::memory_order_relaxed)) {
    }
    return frameStep_;
}

int64_t FixedStepClock::NowTicks() { return ticks_.fetch_add(readStep_, std::memory_order_relaxed) + readStep_; }

}  // namespace engine
