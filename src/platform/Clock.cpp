/*
 * Supplies UTC readings and local offsets, each from a replaceable override or else from the
 * system. Both overrides sit in one mutex-guarded state. Readers take what they need under the
 * lock and release it before running the source function or asking the system's zone rules, while
 * conversion from local time is built on the offset lookup alone.
 */
#include "platform/Clock.h"

#include <time.h>

#include <memory>
#include <mutex>

#include "platform/DateTime.h"

namespace platform {

namespace {

struct ClockState {
    std::mutex mutex;
    std::shared_ptr<const std::function<int64_t()>> source;
    std::optional<TimeSpan> localOffset;
};

ClockState& state() {
    static ClockState s;
    return s;
}

int64_t systemUtcTicks() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // A tick is 100 ns, so a tv_nsec of 500,000,000 adds 5,000,000 ticks to the whole seconds.
    return DateTime::UnixEpochTicks + static_cast<int64_t>(ts.tv_sec) * TimeSpan::TicksPerSecond +
           static_cast<int64_t>(ts.tv_nsec) / 100;
}

// Floor division, so that instants before 1970 land in the right second.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    // C++ division truncates toward zero: -5 / 10 gives 0 with remainder -5, and the differing
    // signs bring the result down to -1. Exact quotients are left alone.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

TimeSpan systemOffsetAt(int64_t utcTicks) {
    static std::once_flag tzOnce;
    // localtime_r, unlike localtime, is not required to load the zone settings itself, so they are
    // loaded once before its first use.
    std::call_once(tzOnce, [] { tzset(); });
    time_t t = static_cast<time_t>(floorDiv(utcTicks - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond));
    tm local{};
    if (localtime_r(&t, &local) == nullptr) return TimeSpan::Zero;
    return TimeSpan(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

}  // namespace

int64_t Clock::UtcNowTicks() {
    std::shared_ptr<const std::function<int64_t()>> source;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        // Copying the shared pointer keeps the function alive if another thread replaces it during
        // the call. Calling it after the lock is released also lets the source use Clock itself
        // without deadlocking.
        source = state().source;
    }
    return source ? (*source)() : systemUtcTicks();
}

TimeSpan Clock::LocalUtcOffsetAt(int64_t utcTicks) {
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (state().localOffset) return *state().localOffset;
    }
    return systemOffsetAt(utcTicks);
}

int64_t Clock::LocalToUtcTicks(int64_t localTicks) {
    // First guess with the offset at the reading taken as UTC, then correct with the offset at the guess.
    int64_t guess = localTicks - LocalUtcOffsetAt(localTicks).Ticks();
    return localTicks - LocalUtcOffsetAt(guess).Ticks();
}

void Clock::SetUtcNowSource(std::function<int64_t()> source) {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (source) {
        state().source = std::make_shared<const std::function<int64_t()>>(std::move(source));
    } else {
        // A null pointer selects the system clock in UtcNowTicks; storing the empty function
        // instead would make the next reading throw std::bad_function_call.
        state().source.reset();
    }
}

void Clock::SetFixedUtcNow(int64_t utcTicks) {
    SetUtcNowSource([utcTicks] { return utcTicks; });
}

void Clock::SetLocalUtcOffset(std::optional<TimeSpan> offset) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().localOffset = offset;
}

void Clock::Reset() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().source.reset();
    state().localOffset.reset();
}

}  // namespace platform
