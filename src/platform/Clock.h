#pragma once
// The wall clock behind DateTime::UtcNow/Now/Today, and the local time zone. Both can be replaced for
// tests: a source of UTC ticks (a fixed reading or any function), and a fixed offset of local time from
// UTC in place of the system's zone rules. Safe to call from any thread; the source function itself is
// called outside the lock and must be thread-safe when other threads read the clock.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/TimeSpan.h"

namespace platform {

class Clock {
public:
    Clock() = delete;

    // Current UTC time in ticks since 0001-01-01.
    static int64_t UtcNowTicks();
    // Local time minus UTC at the given UTC instant (the system zone, or the fixed override).
    static TimeSpan LocalUtcOffsetAt(int64_t utcTicks);
    // UTC ticks for a local reading (for readings that occur twice or never at a daylight-saving change,
    // the offset in force just after the instant is used).
    static int64_t LocalToUtcTicks(int64_t localTicks);

    // An empty function restores the system clock.
    static void SetUtcNowSource(std::function<int64_t()> source);
    static void SetFixedUtcNow(int64_t utcTicks);
    // nullopt restores the system zone.
    static void SetLocalUtcOffset(std::optional<TimeSpan> offset);
    // System clock and system zone again.
    static void Reset();
};

}  // namespace platform
