#pragma once
// A signed length of time in 100-nanosecond ticks. Conversions from a double number of units round to
// the nearest tick; results beyond the 64-bit range are clamped to MaxValue / MinValue, and NaN gives
// MaxValue. Construction from parts, addition and subtraction clamp the same way: nothing wraps around.
#include <compare>
#include <cstdint>
#include <string>

namespace platform {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    static const TimeSpan Zero;
    static const TimeSpan MaxValue;
    static const TimeSpan MinValue;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    constexpr TimeSpan(int32_t hours, int32_t minutes, int32_t seconds)
        : ticks_(Clamp(static_cast<__int128>(hours) * TicksPerHour + static_cast<__int128>(minutes) * TicksPerMinute +
                       static_cast<__int128>(seconds) * TicksPerSecond)) {}
    constexpr TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds = 0)
        : ticks_(Clamp(static_cast<__int128>(days) * TicksPerDay + static_cast<__int128>(hours) * TicksPerHour +
                       static_cast<__int128>(minutes) * TicksPerMinute +
                       static_cast<__int128>(seconds) * TicksPerSecond +
                       static_cast<__int128>(milliseconds) * TicksPerMillisecond)) {}

    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    constexpr int64_t Ticks() const { return ticks_; }
    // Whole parts; each has the sign of the span (Hours 0..23, Minutes and Seconds 0..59 in magnitude).
    constexpr int32_t Days() const { return static_cast<int32_t>(ticks_ / TicksPerDay); }
    constexpr int32_t Hours() const { return static_cast<int32_t>((ticks_ / TicksPerHour) % 24); }
    constexpr int32_t Minutes() const { return static_cast<int32_t>((ticks_ / TicksPerMinute) % 60); }
    constexpr int32_t Seconds() const { return static_cast<int32_t>((ticks_ / TicksPerSecond) % 60); }
    constexpr int32_t Milliseconds() const { return static_cast<int32_t>((ticks_ / TicksPerMillisecond) % 1000); }

    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    // The absolute length; MinValue, which has no positive counterpart, gives MaxValue (as does its Negate).
    constexpr TimeSpan Duration() const { return ticks_ >= 0 ? *this : (ticks_ == INT64_MIN ? TimeSpan(INT64_MAX) : TimeSpan(-ticks_)); }
    constexpr TimeSpan Negate() const { return ticks_ == INT64_MIN ? TimeSpan(INT64_MAX) : TimeSpan(-ticks_); }

    constexpr TimeSpan operator-() const { return Negate(); }
    // Clamped to MaxValue / MinValue.
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(Clamp(static_cast<__int128>(ticks_) + o.ticks_)); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(Clamp(static_cast<__int128>(ticks_) - o.ticks_)); }
    constexpr TimeSpan& operator+=(TimeSpan o) { return *this = *this + o; }
    constexpr TimeSpan& operator-=(TimeSpan o) { return *this = *this - o; }
    constexpr bool operator==(const TimeSpan&) const = default;
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]": the day part only when there are whole days, the fraction (all seven
    // digits) only when it is not zero. 3723 s gives "01:02:03"; 1.5 days gives "1.12:00:00".
    std::string ToString() const;

private:
    static constexpr int64_t Clamp(__int128 ticks) {
        return ticks > INT64_MAX ? INT64_MAX : ticks < INT64_MIN ? INT64_MIN : static_cast<int64_t>(ticks);
    }

    int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{INT64_C(0)};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};

}  // namespace platform
