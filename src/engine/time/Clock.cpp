#include "engine/time/Clock.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace engine {

namespace {
// The thread that steps the frames (the main thread): only its readings move the virtual clock.
std::atomic<std::thread::id> g_frameThread{};

// What another thread last read of a virtual clock.
struct WorkerReading {
    const void* clock = nullptr;
    int64_t last = 0;
};
thread_local WorkerReading t_workerReading;
}  // namespace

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
    : frameStep_(frameStepSeconds > 0.0 ? frameStepSeconds : 1.0 / 60.0), readStep_(readStepTicks > 0 ? readStepTicks : 1) {
    g_frameThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

double FixedStepClock::BeginFrame() {
    g_frameThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    ++frames_;
    auto frameStart = static_cast<int64_t>(std::llround(static_cast<double>(frames_) * frameStep_ * kTicksPerSecond));
    int64_t current = ticks_.load(std::memory_order_relaxed);
    while (current < frameStart && !ticks_.compare_exchange_weak(current, frameStart, std::memory_order_relaxed)) {
    }
    return frameStep_;
}

int64_t FixedStepClock::NowTicks() {
    if (std::this_thread::get_id() == g_frameThread.load(std::memory_order_relaxed))
        return ticks_.fetch_add(readStep_, std::memory_order_relaxed) + readStep_;
    // Another thread (a loader, the database, a worker) never moves the main thread's time, so what a
    // frame sees does not depend on how the threads interleave. Its own readings still move on by the
    // read step from the main thread's current time, so a budgeted loop there ends.
    WorkerReading& reading = t_workerReading;
    if (reading.clock != this) reading = WorkerReading{this, 0};
    reading.last = std::max(reading.last + readStep_, ticks_.load(std::memory_order_relaxed));
    return reading.last;
}

}  // namespace engine
