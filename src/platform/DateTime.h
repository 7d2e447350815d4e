#pragma once
// Calendar dates and times of day: 100-nanosecond ticks counted from 0001-01-01 00:00 of the proleptic
// Gregorian calendar (1970-01-01 is 621355968000000000), plus a kind that says whether the reading is UTC,
// local, or unspecified. Comparison and difference look at the ticks only, never at the kind.
//
// Now/UtcNow/Today read the clock of platform/Clock.h (replaceable in tests). Arithmetic that would leave
// 0001-01-01 .. 9999-12-31 23:59:59.9999999 logs a warning and clamps to the nearest end; constructing
// from invalid calendar fields logs an error and gives MinValue (TryCreate answers nothing instead).
//
// Text uses the invariant culture (English names, "/" and ":" separators, AM/PM):
//   ToString(format): a standard one-letter format (d D f F g G m M o O r R s t T u U y Y) or a custom
//   pattern of yyyy yy y MMMM MMM MM M dddd ddd dd d HH H hh h mm m ss s f..fffffff F..FFFFFFF tt t
//   z zz zzz K g, with ':' '/' and '\x' / quoted literals ("%d" is the custom one-letter pattern "d");
//   ToString() is "G" ("MM/dd/yyyy HH:mm:ss"). Fractions are truncated, never rounded.
//   ParseExact(text, format): the text must match the custom or standard pattern completely; a
//   one-letter field takes one or two digits, a doubled one exactly two. Without date fields the date
//   is today's; without a year, this year's.
//   Parse(text): the general reading with no style flags: ISO 8601 dates and times ("2021-06-01",
//   "2021-06-01T08:30:00.5Z", "2021-06-01 08:30"), month/day[/year] numbers ("6/1/2021 8:30 PM", "6/1"),
//   English month names ("1 June 2021", "June 1, 2021", "Tue, 01 Jun 2021 08:30:00 GMT"; "June 2021" is
//   the first of that month), or a time alone (today's date; "8:30", "8 PM", "12 AM" is 00:00).
//   Surrounding white space is allowed.
//   Two-digit years 00-49 are 20xx, 50-99 19xx. In both parsers a text with a zone ("Z", "GMT",
//   "+02:00") is converted to local time (kind Local); without one the result has kind Unspecified.
//   Bad text (or a bad format) gives no value, never an exception; reading never goes past the end of
//   the text.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/TimeSpan.h"

namespace platform {

enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek : int32_t { Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5, Saturday = 6 };

class DateTime {
public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = INT64_C(3155378975999999999);
    // 1970-01-01 00:00.
    static constexpr int64_t UnixEpochTicks = INT64_C(621355968000000000);

    static const DateTime MinValue;
    static const DateTime MaxValue;

    constexpr DateTime() = default;
    // Ticks outside MinTicks .. MaxTicks are clamped (with a warning).
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
             int32_t millisecond, DateTimeKind kind = DateTimeKind::Unspecified);

    static std::optional<DateTime> TryCreate(int32_t year, int32_t month, int32_t day, int32_t hour = 0,
                                             int32_t minute = 0, int32_t second = 0, int32_t millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime UtcNow();
    static DateTime Now();    // local
    static DateTime Today();  // local date at 00:00, kind Local

    static bool IsLeapYear(int32_t year);
    // 0 for a month outside 1..12 or a year outside 1..9999.
    static int32_t DaysInMonth(int32_t year, int32_t month);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind, Raw{}); }

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int32_t Year() const;
    int32_t Month() const;
    int32_t Day() const;
    int32_t Hour() const { return static_cast<int32_t>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int32_t Minute() const { return static_cast<int32_t>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int32_t Second() const { return static_cast<int32_t>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    int32_t Millisecond() const { return static_cast<int32_t>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
    platform::DayOfWeek DayOfWeek() const {
        return static_cast<platform::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
    }
    // 1 .. 366.
    int32_t DayOfYear() const;
    // The same day at 00:00, same kind.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_, Raw{}); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // Calendar months/years; the day is clamped to the target month's length (Jan 31 + 1 month = Feb 28/29).
    DateTime AddMonths(int32_t months) const;
    DateTime AddYears(int32_t years) const;
    DateTime Subtract(TimeSpan span) const { return span.Ticks() == INT64_MIN ? AddTicks(INT64_MAX) : AddTicks(-span.Ticks()); }
    TimeSpan Subtract(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Subtract(span); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

    // Utc stays; Local is converted; Unspecified counts as local.
    DateTime ToUniversalTime() const;
    // Local stays; Utc is converted; Unspecified counts as UTC.
    DateTime ToLocalTime() const;

    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    static std::optional<DateTime> Parse(std::string_view text);
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view format);

private:
    struct Raw {};
    constexpr DateTime(int64_t ticks, DateTimeKind kind, Raw) : ticks_(ticks), kind_(kind) {}
    // Year, month and day in one pass.
    void GetDate(int32_t& year, int32_t& month, int32_t& day) const;

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{DateTime::MinTicks, DateTimeKind::Unspecified, DateTime::Raw{}};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTimeKind::Unspecified, DateTime::Raw{}};

}  // namespace platform
