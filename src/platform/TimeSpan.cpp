/*
 * Converts between unit counts, ticks and text. The From functions share one rounding and clamping
 * helper, and the text is built by integer division alone, so it shows the ticks exactly.
 */
#include "platform/TimeSpan.h"

#include <cmath>
#include <cstdio>

namespace platform {

namespace {

// FromSeconds(1.5) gives 1.5 * 10'000'000 = 15'000'000 ticks. NaN and out-of-range values must be
// caught before the cast, which is undefined for them; NaN needs its own test because it fails
// both comparisons.
TimeSpan fromUnits(double value, int64_t scale) {
    double t = std::round(value * static_cast<double>(scale));
    if (std::isnan(t)) return TimeSpan::MaxValue;
    // 2^63 is exactly representable; anything at or beyond it is clamped.
    if (t >= 9223372036854775807.0) return TimeSpan::MaxValue;
    if (t <= -9223372036854775808.0) return TimeSpan::MinValue;
    return TimeSpan(static_cast<int64_t>(t));
}

}  // namespace

TimeSpan TimeSpan::FromDays(double days) { return fromUnits(days, TicksPerDay); }
TimeSpan TimeSpan::FromHours(double hours) { return fromUnits(hours, TicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return fromUnits(minutes, TicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return fromUnits(seconds, TicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return fromUnits(milliseconds, TicksPerMillisecond); }

// For -90061.5 s the magnitude is 900'615'000'000 ticks: 1 day, 25 % 24 = 1 hour, 1 minute, 1
// second and 5'000'000 ticks, giving "-1.01:01:01.5000000".
std::string TimeSpan::ToString() const {
    // Work on the magnitude as unsigned so that MinValue has one too.
    uint64_t t = ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
    uint64_t days = t / TicksPerDay;
    uint64_t hours = (t / TicksPerHour) % 24;
    uint64_t minutes = (t / TicksPerMinute) % 60;
    uint64_t seconds = (t / TicksPerSecond) % 60;
    uint64_t fraction = t % TicksPerSecond;
    char buf[64];
    int n = 0;
    if (ticks_ < 0) buf[n++] = '-';
    if (days > 0) n += std::snprintf(buf + n, sizeof buf - n, "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buf + n, sizeof buf - n, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(hours),
                       static_cast<unsigned long long>(minutes), static_cast<unsigned long long>(seconds));
    // Padded to seven digits because a tick is the seventh decimal: one tick prints as ".0000001".
    if (fraction > 0) std::snprintf(buf + n, sizeof buf - n, ".%07llu", static_cast<unsigned long long>(fraction));
    return buf;
}

}  // namespace platform
