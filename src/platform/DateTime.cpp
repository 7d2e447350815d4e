/*
 * Converts between a 64-bit tick count and calendar fields, and does date arithmetic and UTC/local
 * shifts on that count. Calendar fields are validated by TryCreate before dateToTicks turns them
 * into ticks; GetDate goes the other way and feeds the field getters and the month arithmetic. The
 * private Raw constructor checks nothing, so the code here brings a count into MinTicks ..
 * MaxTicks before using it. Fractional additions run through scaledTicks into AddTicks, and year
 * additions into AddMonths.
 */
#include "platform/DateTime.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "platform/Clock.h"

namespace platform {

namespace {

// Days before each month. The thirteenth entry is the length of the year, so days[month] -
// days[month - 1] also works for December.
constexpr int32_t kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int32_t kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr int64_t kDaysPer400Years = 146097;
constexpr int64_t kDaysPer100Years = 36524;
constexpr int64_t kDaysPer4Years = 1461;

bool leap(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Ticks at 00:00 of a valid date.
int64_t dateToTicks(int32_t year, int32_t month, int32_t day) {
    const int32_t* days = leap(year) ? kDaysToMonth366 : kDaysToMonth365;
    // y is the number of full years before this one, and y / 4 - y / 100 + y / 400 counts their
    // leap days. For 2021-06-01: 737300 + 505 - 20 + 5 + 151 + 1 - 1 = 737941 days.
    int64_t y = year - 1;
    int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

int64_t clampTicks(int64_t ticks, const char* what) {
    if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks) {
        engine::Debug::LogWarning(std::string("DateTime: ") + what + " out of range " + std::to_string(ticks) +
                                  ", clamped");
        return ticks < DateTime::MinTicks ? DateTime::MinTicks : DateTime::MaxTicks;
    }
    return ticks;
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(clampTicks(ticks, "ticks")), kind_(kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   int32_t millisecond, DateTimeKind kind)
    : kind_(kind) {
    // TryCreate builds its result with the Raw constructor, so this call cannot come back here. On
    // failure only the ticks fall back to MinTicks; the requested kind stays.
    std::optional<DateTime> made = TryCreate(year, month, day, hour, minute, second, millisecond, kind);
    if (made) {
        ticks_ = made->ticks_;
    } else {
        engine::Debug::LogError("DateTime: invalid date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                                std::to_string(day) + " " + std::to_string(hour) + ":" + std::to_string(minute) +
                                ":" + std::to_string(second) + "." + std::to_string(millisecond));
        ticks_ = MinTicks;
    }
}

std::optional<DateTime> DateTime::TryCreate(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                            int32_t second, int32_t millisecond, DateTimeKind kind) {
    // DaysInMonth gives 0 for a bad year or month, so this one test refuses those as well. It must
    // run before dateToTicks, which indexes the month table unchecked.
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        return std::nullopt;
    }
    int64_t ticks = dateToTicks(year, month, day) + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                    second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
    return DateTime(ticks, kind, Raw{});
}

DateTime DateTime::UtcNow() {
    return DateTime(clampTicks(Clock::UtcNowTicks(), "clock reading"), DateTimeKind::Utc, Raw{});
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int32_t year) { return year >= 1 && year <= 9999 && leap(year); }

int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    const int32_t* days = leap(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

void DateTime::GetDate(int32_t& year, int32_t& month, int32_t& day) const {
    // Peels off whole 400-, 100-, 4- and 1-year blocks, leaving n as the zero-based day of the
    // year. For 2000-12-31, n is 730484: y400 is 4, y100 comes out as 4 and is held at 3, y4 is
    // 24, y1 is again held at 3, and n ends as 365. The year is 1600 + 300 + 96 + 3 + 1 = 2000.
    int64_t n = ticks_ / TimeSpan::TicksPerDay;
    int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int64_t y100 = n / kDaysPer100Years;
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int64_t y1 = n / 365;
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * 365;
    year = static_cast<int32_t>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const int32_t* days = leap(year) ? kDaysToMonth366 : kDaysToMonth365;
    // Dividing by 32 cannot overshoot because no month is longer than 31 days. Day 59 of a common
    // year starts the search at month 2 and moves on to 3, giving March 1.
    int32_t m = static_cast<int32_t>(n >> 5) + 1;  // never past the right month
    while (n >= days[m]) ++m;
    month = m;
    day = static_cast<int32_t>(n - days[m - 1] + 1);
}

int32_t DateTime::Year() const {
    int32_t y, m, d;
    GetDate(y, m, d);
    return y;
}

int32_t DateTime::Month() const {
    int32_t y, m, d;
    GetDate(y, m, d);
    return m;
}

int32_t DateTime::Day() const {
    int32_t y, m, d;
    GetDate(y, m, d);
    return d;
}

int32_t DateTime::DayOfYear() const {
    int32_t y, m, d;
    GetDate(y, m, d);
    const int32_t* days = leap(y) ? kDaysToMonth366 : kDaysToMonth365;
    return days[m - 1] + d;
}

// The range test compares ticks with the room left on either side instead of forming the sum, so
// even the INT64_MAX that Subtract may pass is judged without overflow.
DateTime DateTime::AddTicks(int64_t ticks) const {
    // ticks_ is within 0 .. MaxTicks, so the sum cannot overflow 64 bits unless |ticks| is near the limit.
    if (ticks > MaxTicks - ticks_ || ticks < MinTicks - ticks_) {
        engine::Debug::LogWarning("DateTime: addition leaves the calendar's range, clamped");
        return DateTime(ticks > 0 ? MaxTicks : MinTicks, kind_, Raw{});
    }
    return DateTime(ticks_ + ticks, kind_, Raw{});
}

namespace {

// value units of `scale` ticks each, rounded to the nearest tick; far out of range gives a value that
// AddTicks clamps.
int64_t scaledTicks(double value, int64_t scale) {
    double t = std::round(value * static_cast<double>(scale));
    constexpr double kLimit = 4.0e18;  // beyond any valid difference of two dates, inside int64
    // NaN and the limits must be dealt with before the cast, since converting a double that does
    // not fit int64_t is undefined. Infinities end up at the limits.
    if (std::isnan(t)) {
        engine::Debug::LogWarning("DateTime: NaN added, ignored");
        return 0;
    }
    if (t > kLimit) return static_cast<int64_t>(kLimit);
    if (t < -kLimit) return -static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(t);
}

}  // namespace

DateTime DateTime::AddMilliseconds(double value) const { return AddTicks(scaledTicks(value, TimeSpan::TicksPerMillisecond)); }
DateTime DateTime::AddSeconds(double value) const { return AddTicks(scaledTicks(value, TimeSpan::TicksPerSecond)); }
DateTime DateTime::AddMinutes(double value) const { return AddTicks(scaledTicks(value, TimeSpan::TicksPerMinute)); }
DateTime DateTime::AddHours(double value) const { return AddTicks(scaledTicks(value, TimeSpan::TicksPerHour)); }
DateTime DateTime::AddDays(double value) const { return AddTicks(scaledTicks(value, TimeSpan::TicksPerDay)); }

DateTime DateTime::AddMonths(int32_t months) const {
    int32_t y, m, d;
    GetDate(y, m, d);
    // Months counted from year 0 with a zero-based month, so / 12 and % 12 split the sum again.
    // 2021-01-31 plus one month is 24253, which gives year 2021, month 2, and the day drops from
    // 31 to 28.
    int64_t index = static_cast<int64_t>(y) * 12 + (m - 1) + months;
    // 12 is January of year 1 and 119999 is December 9999.
    if (index < 12 || index >= 12 * 10000) {
        engine::Debug::LogWarning("DateTime: month addition leaves the calendar's range, clamped");
        return DateTime(index < 12 ? MinTicks : MaxTicks, kind_, Raw{});
    }
    int32_t ny = static_cast<int32_t>(index / 12);
    int32_t nm = static_cast<int32_t>(index % 12) + 1;
    int32_t dim = DaysInMonth(ny, nm);
    if (d > dim) d = dim;
    return DateTime(dateToTicks(ny, nm, d) + ticks_ % TimeSpan::TicksPerDay, kind_, Raw{});
}

DateTime DateTime::AddYears(int32_t years) const {
    // Keeps years * 12 from overflowing. 120000 months leave the calendar from any starting date,
    // so AddMonths clamps to the proper end.
    if (years > 10000 || years < -10000) return AddMonths(years > 0 ? 120000 : -120000);
    return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    int64_t utc = Clock::LocalToUtcTicks(ticks_);
    // The conversion can carry a reading near either end of the calendar past it, so the result is
    // clamped here, without a warning.
    if (utc < MinTicks) utc = MinTicks;
    if (utc > MaxTicks) utc = MaxTicks;
    return DateTime(utc, DateTimeKind::Utc, Raw{});
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // The offset is looked up with ticks_ taken as a UTC instant, which covers Unspecified
    // readings too.
    int64_t local = ticks_ + Clock::LocalUtcOffsetAt(ticks_).Ticks();
    if (local < MinTicks) local = MinTicks;
    if (local > MaxTicks) local = MaxTicks;
    return DateTime(local, DateTimeKind::Local, Raw{});
}

}  // namespace platform
