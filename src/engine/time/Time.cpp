/*
 * Keeps the frame values in one plain global record that BeginFrame advances and the getters read,
 * with no locking. The clock lives in a separate holder behind an atomic pointer, which is why
 * other threads may read ticks and why Reset leaves the clock in place.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

namespace {

constexpr float kDefaultFixedDeltaTime = 0.02f;
constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;
constexpr float kMinimumStep = 0.0001f;
constexpr float kSmoothing = 0.2f;

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    // The sums are doubles so that short frames still add up accurately after a long run; the
    // float getters narrow only the result.
    double time = 0.0;
    double unscaledTime = 0.0;
    int32_t frameCount = 0;
    float timeScale = 1.0f;
    float fixedDeltaTime = kDefaultFixedDeltaTime;
    float maximumDeltaTime = kDefaultMaximumDeltaTime;
};

TimeState g_time;

// Clocks may be read from other threads, so a replaced clock is kept alive (clocks are replaced only at
// start-up and between tests; the few retired ones cost nothing).
struct ClockHolder {
    std::mutex mutex;
    std::vector<std::unique_ptr<Clock>> clocks;
    std::atomic<Clock*> current{nullptr};
};

// The holder is built on first use and never deleted, so a thread still reading the clock during
// process exit finds it alive. The default RealClock therefore counts from that first use.
ClockHolder& holder() {
    static ClockHolder* h = [] {
        auto* made = new ClockHolder();
        made->clocks.push_back(std::make_unique<RealClock>());
        made->current.store(made->clocks.back().get());
        return made;
    }();
    return *h;
}

}  // namespace

float Time::deltaTime() { return g_time.deltaTime; }
float Time::unscaledDeltaTime() { return g_time.unscaledDeltaTime; }
float Time::smoothDeltaTime() { return g_time.smoothDeltaTime; }
float Time::time() { return static_cast<float>(g_time.time); }
double Time::timeAsDouble() { return g_time.time; }
float Time::unscaledTime() { return static_cast<float>(g_time.unscaledTime); }
double Time::unscaledTimeAsDouble() { return g_time.unscaledTime; }
int32_t Time::frameCount() { return g_time.frameCount; }

float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() { return static_cast<double>(NowTicks()) / kTicksPerSecond; }

float Time::timeScale() { return g_time.timeScale; }
void Time::timeScale(float scale) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(scale >= 0.0f && scale <= 100.0f)) {
        Debug::LogError("Time.timeScale is out of range. Needs to be between 0 and 100, got " + std::to_string(scale));
        return;
    }
    g_time.timeScale = scale;
}

float Time::fixedDeltaTime() { return g_time.fixedDeltaTime; }
void Time::fixedDeltaTime(float seconds) {
    // Only NaN differs from itself; it is ignored and the old step stays.
    if (!(seconds == seconds)) return;
    g_time.fixedDeltaTime = std::max(seconds, kMinimumStep);
}

float Time::maximumDeltaTime() { return g_time.maximumDeltaTime; }
void Time::maximumDeltaTime(float seconds) {
    if (!(seconds == seconds)) return;
    g_time.maximumDeltaTime = std::max(seconds, kMinimumStep);
}

Clock& Time::clock() { return *holder().current.load(std::memory_order_acquire); }

void Time::SetClock(std::unique_ptr<Clock> clock) {
    if (!clock) return;
    ClockHolder& h = holder();
    std::lock_guard<std::mutex> lock(h.mutex);
    // Growing the vector moves the unique_ptrs, not the clocks, so pointers handed out earlier
    // stay valid. The release store below pairs with the acquire load in clock(), so a reader that
    // sees the new pointer also sees a fully built clock.
    h.clocks.push_back(std::move(clock));
    h.current.store(h.clocks.back().get(), std::memory_order_release);
}

int64_t Time::NowTicks() { return clock().NowTicks(); }

void Time::BeginFrame() {
    double raw = clock().BeginFrame();
    // A negative or NaN duration counts as zero, so the summed times cannot run backwards.
    if (!(raw >= 0.0)) raw = 0.0;
    auto unscaled = static_cast<float>(raw);
    // With the default cap and a timeScale of 2, a raw 0.5 s frame gives a deltaTime of about
    // 0.667, while unscaledDeltaTime and unscaledTime take the full 0.5.
    float capped = std::min(unscaled, g_time.maximumDeltaTime);
    float scaled = capped * g_time.timeScale;
    g_time.unscaledDeltaTime = unscaled;
    g_time.deltaTime = scaled;
    // frameCount still holds the number of earlier frames here, so the first frame seeds the
    // filter instead of climbing from 0. The increment has to stay below this.
    g_time.smoothDeltaTime =
        g_time.frameCount == 0 ? scaled : g_time.smoothDeltaTime + (scaled - g_time.smoothDeltaTime) * kSmoothing;
    g_time.time += scaled;
    g_time.unscaledTime += raw;
    ++g_time.frameCount;
}

void Time::Reset() { g_time = TimeState{}; }

}  // namespace engine
