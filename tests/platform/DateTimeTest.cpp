/*
 * Checks dates and time spans held as counts of 100-nanosecond ticks from 0001-01-01: calendar
 * fields, arithmetic, text output and parsing. Expected values come from fixed tables, from a
 * day-by-day walk of the calendar and from writing a date and reading it back. Results that depend
 * on the current time or zone are made repeatable by overriding Clock, which is shared by the
 * process. Tests on the fixture have it reset in TearDown, while the plain tests that override it
 * reset it as their last step. Where a value is clamped or replaced, LogCapture checks the message
 * that goes with it.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <string_view>

#include "LogCapture.h"
#include "platform/Clock.h"

namespace {

using platform::Clock;
using platform::DateTime;
using platform::DateTimeKind;
using platform::DayOfWeek;
using platform::TimeSpan;
using platform_test::LogCapture;

// TearDown also runs after an ASSERT has ended a test early, so a clock override cannot leak into
// the next test.
class DateTimeTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::Reset(); }
};

// One row of expected values. dayOfYear counts from 1, so 1 January is 1 and not 0.
struct FixedDate {
    int32_t year, month, day, hour, minute, second, millisecond;
    int64_t ticks;
    DayOfWeek dayOfWeek;
    int32_t dayOfYear;
};

TEST_F(DateTimeTest, TicksAndCalendarFieldsAtFixedDates) {
    // 1900 is divisible by 100 but not by 400, so 1 March is day 31 + 28 + 1 = 60. In 2000, a leap
    // year, day 60 is 29 February. The last day of 2024 is day 366. The first row pins tick 0 to
    // 0001-01-01.
    const FixedDate dates[] = {
        {1, 1, 1, 0, 0, 0, 0, 0, DayOfWeek::Monday, 1},
        {1970, 1, 1, 0, 0, 0, 0, INT64_C(621355968000000000), DayOfWeek::Thursday, 1},
        {1900, 3, 1, 0, 0, 0, 0, INT64_C(599317056000000000), DayOfWeek::Thursday, 60},  // 1900 is no leap year
        {2000, 2, 29, 12, 34, 56, 789, INT64_C(630874244967890000), DayOfWeek::Tuesday, 60},
        {2001, 9, 9, 1, 46, 40, 0, INT64_C(631355968000000000), DayOfWeek::Sunday, 252},
        {2024, 12, 31, 0, 0, 0, 0, INT64_C(638712000000000000), DayOfWeek::Tuesday, 366},
        {9999, 12, 31, 23, 59, 59, 999, INT64_C(3155378975999990000), DayOfWeek::Friday, 365},
    };
    for (const FixedDate& d : dates) {
        DateTime made(d.year, d.month, d.day, d.hour, d.minute, d.second, d.millisecond);
        EXPECT_EQ(made.Ticks(), d.ticks) << d.year << "-" << d.month << "-" << d.day;
        // The opposite direction: the fields are read from the table's tick count, not from the
        // date made above, so an error in one conversion cannot cancel one in the other.
        DateTime read(d.ticks);
        EXPECT_EQ(read.Year(), d.year);
        EXPECT_EQ(read.Month(), d.month);
        EXPECT_EQ(read.Day(), d.day);
        EXPECT_EQ(read.Hour(), d.hour);
        EXPECT_EQ(read.Minute(), d.minute);
        EXPECT_EQ(read.Second(), d.second);
        EXPECT_EQ(read.Millisecond(), d.millisecond);
        EXPECT_EQ(read.DayOfWeek(), d.dayOfWeek) << d.year << "-" << d.month << "-" << d.day;
        EXPECT_EQ(read.DayOfYear(), d.dayOfYear) << d.year << "-" << d.month << "-" << d.day;
    }
    // A millisecond is 10,000 ticks, so the last tick of year 9999 lies 9,999 ticks after its last
    // whole millisecond.
    EXPECT_EQ(DateTime::MaxValue.Ticks(), DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9999);
    // 2001-09-09 01:46:40 UTC is one thousand million seconds after 1970.
    EXPECT_EQ((DateTime(2001, 9, 9, 1, 46, 40).Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond, 1000000000);
}

TEST_F(DateTimeTest, EveryDayOfTheCalendarReadsBackItsFields) {
    // Walk all 3,652,059 days with a hand-kept calendar and compare.
    int32_t y = 1, m = 1, d = 1, doy = 1, dow = 1;  // 0001-01-01 was a Monday
    for (int64_t day = 0;; ++day) {
        // 13:00 rather than midnight, so the date fields must come out right with a time of day in
        // the tick count.
        DateTime t(day * TimeSpan::TicksPerDay + TimeSpan::TicksPerHour * 13);
        int32_t ry, rm, rd;
        ry = t.Year();
        rm = t.Month();
        rd = t.Day();
        // One plain comparison for each of the millions of days. FAIL leaves the test at the first
        // mismatch, so one error does not produce a message for every later day.
        if (ry != y || rm != m || rd != d || t.DayOfYear() != doy || static_cast<int32_t>(t.DayOfWeek()) != dow) {
            FAIL() << "day " << day << ": expected " << y << "-" << m << "-" << d << " got " << ry << "-" << rm << "-" << rd;
        }
        // The loop's only normal way out. It must come before the step forward, as the day after
        // this one is beyond the range of DateTime.
        if (y == 9999 && m == 12 && d == 31) break;
        dow = (dow + 1) % 7;
        ++doy;
        // The length must be looked up before m moves on. It comes from DateTime itself, so the
        // walk also checks that DaysInMonth agrees with Year, Month and Day.
        if (++d > DateTime::DaysInMonth(y, m)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
                // The day of the year restarts only with the year. At a month's end just d goes
                // back to 1.
                doy = 1;
            }
        }
    }
}

TEST_F(DateTimeTest, LeapYearsAndInvalidDates) {
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    // A month above 12 or a year below 1 gives 0 days instead of an error.
    EXPECT_EQ(DateTime::DaysInMonth(2023, 13), 0);
    EXPECT_EQ(DateTime::DaysInMonth(0, 1), 0);

    EXPECT_FALSE(DateTime::TryCreate(2023, 2, 29));
    EXPECT_FALSE(DateTime::TryCreate(2024, 4, 31));
    EXPECT_FALSE(DateTime::TryCreate(10000, 1, 1));
    // Hours run from 0 to 23, so 24:00 is not taken as midnight of the next day.
    EXPECT_FALSE(DateTime::TryCreate(2024, 1, 1, 24, 0, 0));
    EXPECT_TRUE(DateTime::TryCreate(2024, 2, 29, 23, 59, 59, 999));

    // Must exist before the bad date is built, or the error would be logged before anything
    // captures it.
    LogCapture log;
    // Unlike TryCreate, a constructor has no empty result to return. It logs an error and yields
    // tick 0, but keeps the kind it was given.
    DateTime bad(2023, 2, 29, DateTimeKind::Utc);
    EXPECT_EQ(bad.Ticks(), 0);
    EXPECT_EQ(bad.Kind(), DateTimeKind::Utc);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "invalid date"));
}

TEST_F(DateTimeTest, ArithmeticAndClamping) {
    DateTime jan31(2024, 1, 31, 10, 0, 0);
    // Adding months keeps the day and the time, and cuts the day to the length of the target
    // month. From 31 January 2024, one month gives 29 February, while 13 months give 28 February
    // 2025.
    EXPECT_EQ(jan31.AddMonths(1), DateTime(2024, 2, 29, 10, 0, 0));
    EXPECT_EQ(jan31.AddMonths(-2), DateTime(2023, 11, 30, 10, 0, 0));
    EXPECT_EQ(jan31.AddMonths(13), DateTime(2025, 2, 28, 10, 0, 0));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2024, 2, 28).AddDays(1), DateTime(2024, 2, 29));
    // 36 hours back from midnight of 1 March: 24 hours reach 29 February 00:00, and 12 more reach
    // noon on the 28th.
    EXPECT_EQ(DateTime(2024, 3, 1).AddDays(-1.5), DateTime(2024, 2, 28, 12, 0, 0));
    // 36 hours reach noon on 2 January. The fraction .25 of a second must arrive as 250
    // milliseconds.
    EXPECT_EQ(DateTime(2024, 1, 1).AddHours(36).AddMinutes(30).AddSeconds(15.25),
              DateTime(2024, 1, 2, 12, 30, 15, 250));
    // 0.00005 ms is 0.5 tick. Cutting off the fraction would give 0, so this holds only if the
    // value is rounded.
    EXPECT_EQ(DateTime(2024, 1, 1).AddMilliseconds(0.00005).Ticks() - DateTime(2024, 1, 1).Ticks(), 1);  // nearest tick
    EXPECT_EQ(DateTime(2024, 1, 1, DateTimeKind::Utc).AddDays(1).Kind(), DateTimeKind::Utc);

    // The difference is 36 hours. TotalHours gives the whole span, while Days and Hours are its
    // parts, 1 and 12.
    TimeSpan diff = DateTime(2024, 3, 1) - DateTime(2024, 2, 28, 12, 0, 0);
    EXPECT_EQ(diff.TotalHours(), 36.0);
    EXPECT_EQ(diff.Days(), 1);
    EXPECT_EQ(diff.Hours(), 12);
    EXPECT_EQ(DateTime(2024, 1, 1) + TimeSpan(1, 2, 3, 4), DateTime(2024, 1, 2, 2, 3, 4));
    EXPECT_EQ(DateTime(2024, 1, 2, 2, 3, 4) - TimeSpan(1, 2, 3, 4), DateTime(2024, 1, 1));

    // Comparison looks at the reading only.
    EXPECT_EQ(DateTime(2024, 1, 1, DateTimeKind::Utc), DateTime(2024, 1, 1, DateTimeKind::Local));
    EXPECT_LT(DateTime(2024, 1, 1), DateTime(2024, 1, 1, 0, 0, 1));
    EXPECT_EQ(DateTime(2024, 5, 6, 7, 8, 9).Date(), DateTime(2024, 5, 6));
    EXPECT_EQ(DateTime(2024, 5, 6, 7, 8, 9).TimeOfDay(), TimeSpan(7, 8, 9));

    // Created only now, so that it counts just the warnings of the clamped results below.
    LogCapture log;
    EXPECT_EQ(DateTime::MaxValue.AddDays(1), DateTime::MaxValue);
    EXPECT_EQ(DateTime::MinValue.AddTicks(-1), DateTime::MinValue);
    // Would land in June of year 10000. The result is the last tick of the range, not the last
    // valid June.
    EXPECT_EQ(DateTime(9999, 6, 1).AddMonths(12), DateTime::MaxValue);
    EXPECT_EQ(DateTime(2024, 1, 1).AddYears(-3000), DateTime::MinValue);
    // 1e300 days does not fit a 64-bit tick count, and converting such a double to an integer is
    // undefined in C++. The limit has to be applied before the conversion.
    EXPECT_EQ(DateTime(2024, 1, 1).AddDays(1e300), DateTime::MaxValue);
    EXPECT_EQ(DateTime(INT64_C(-5)), DateTime::MinValue);
    // One warning for each of the six clamped results, so none is silent and none is reported
    // twice.
    EXPECT_EQ(log.count(engine::LogType::Warning), 6);
}

TEST_F(DateTimeTest, TimeSpanPartsAndText) {
    // 3723.5 s = 1 h (3600) + 2 min (120) + 3 s + 500 ms.
    TimeSpan t = TimeSpan::FromSeconds(3723.5);
    EXPECT_EQ(t.Hours(), 1);
    EXPECT_EQ(t.Minutes(), 2);
    EXPECT_EQ(t.Seconds(), 3);
    EXPECT_EQ(t.Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(t.TotalSeconds(), 3723.5);
    EXPECT_DOUBLE_EQ(t.TotalMinutes(), 3723.5 / 60);
    EXPECT_EQ(TimeSpan::FromDays(1.5).TotalHours(), 36.0);
    // Parts are cut toward zero and keep the sign: -1.5 s has -1 as its seconds, not -2.
    EXPECT_EQ(TimeSpan::FromMilliseconds(-1500).Seconds(), -1);

    struct Text {
        TimeSpan span;
        const char* text;
    };
    // Days appear only when they are not zero, followed by a dot. A fraction appears only when it
    // is not zero, and then with all seven digits. A negative span has one leading minus. MinValue
    // has no positive counterpart in 64 bits, so its digits cannot be produced by simply negating
    // the count.
    const Text texts[] = {
        {TimeSpan::Zero, "00:00:00"},
        {TimeSpan(1, 2, 3), "01:02:03"},
        {TimeSpan::FromDays(1.5), "1.12:00:00"},
        {TimeSpan::FromSeconds(-1.5), "-00:00:01.5000000"},
        {TimeSpan(1), "00:00:00.0000001"},
        {TimeSpan(2, 0, 0, 5), "2.00:00:05"},
        {TimeSpan::MinValue, "-10675199.02:48:05.4775808"},
    };
    for (const Text& x : texts) EXPECT_EQ(x.span.ToString(), x.text);

    EXPECT_EQ(TimeSpan::FromSeconds(1e300), TimeSpan::MaxValue);
    // The exact result would be one tick above MaxValue, so it is clamped there.
    EXPECT_EQ(TimeSpan::MinValue.Duration(), TimeSpan::MaxValue);
    EXPECT_EQ(TimeSpan(-5).Duration(), TimeSpan(5));
}

TEST_F(DateTimeTest, ClockOverrideDrivesNowTodayAndLocalConversion) {
    const DateTime utc(2001, 9, 9, 1, 46, 40, DateTimeKind::Utc);
    Clock::SetFixedUtcNow(utc.Ticks());
    // Local time is UTC plus this offset: 01:46:40 becomes 04:46:40.
    Clock::SetLocalUtcOffset(TimeSpan(3, 0, 0));
    EXPECT_EQ(DateTime::UtcNow().Ticks(), utc.Ticks());
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    DateTime now = DateTime::Now();
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
    EXPECT_EQ(now, DateTime(2001, 9, 9, 4, 46, 40));
    // Today is midnight of the local date, with the time of day removed.
    EXPECT_EQ(DateTime::Today(), DateTime(2001, 9, 9));
    EXPECT_EQ(now.ToUniversalTime(), utc);
    EXPECT_EQ(now.ToUniversalTime().Kind(), DateTimeKind::Utc);
    // An unspecified reading counts as local for ToUniversalTime and as UTC for ToLocalTime.
    EXPECT_EQ(DateTime(2001, 9, 9, 4, 46, 40).ToUniversalTime(), utc);
    EXPECT_EQ(DateTime(2001, 9, 9, 1, 46, 40).ToLocalTime(), now);

    // 01:46:40 minus two hours is 23:46:40 on the evening before, so the local date is 8 September
    // while the UTC date is still the 9th.
    Clock::SetLocalUtcOffset(TimeSpan(-2, 0, 0));
    EXPECT_EQ(DateTime::Today(), DateTime(2001, 9, 8));

    int64_t fake = utc.Ticks();
    // Each call moves the time on by one second. The differences of exactly 1 and 2 seconds show
    // that UtcNow asks the source once per call and keeps no earlier answer. The lambda refers to
    // the local variable fake, so the source must not be called after this test returns; Reset
    // removes it.
    Clock::SetUtcNowSource([&fake] { return fake += TimeSpan::TicksPerSecond; });
    EXPECT_EQ(DateTime::UtcNow() - utc, TimeSpan(0, 0, 1));
    EXPECT_EQ(DateTime::UtcNow() - utc, TimeSpan(0, 0, 2));

    Clock::Reset();
    // The system clock is back: some time after this code was written.
    EXPECT_GT(DateTime::UtcNow().Year(), 2020);
}

TEST_F(DateTimeTest, FormatsInTheInvariantCulture) {
    // An offset with a half hour, so the rows that print or convert a zone also check its minutes.
    Clock::SetLocalUtcOffset(TimeSpan(5, 30, 0));
    const DateTime withFraction = DateTime(2021, 6, 1, 8, 5, 3).AddTicks(456789);  // .0456789
    // SpecifyKind changes the label but not the reading: the "o" rows show the same digits for all
    // three kinds, and only the zone suffix differs.
    const DateTime utc = DateTime::SpecifyKind(withFraction, DateTimeKind::Utc);
    const DateTime local = DateTime::SpecifyKind(withFraction, DateTimeKind::Local);
    const DateTime evening(2021, 12, 25, 20, 7, 0);
    const DateTime wholeSecond(2021, 6, 1, 8, 5, 3);
    struct Case {
        DateTime value;
        const char* format;
        const char* text;
    };
    // A single letter names a standard format, and '%' before it makes it a custom one: "d" gives
    // the short date, "%d" just the day. 'f' cuts digits and does not round, so .0456789 becomes
    // 045. 'F' also drops trailing zeros, and the point before it when nothing is left. "R"
    // converts a local value to UTC: 08:05:03 less 5:30 is 02:35:03. 'K' prints nothing for an
    // unspecified kind, while "zzz" prints the local offset for it.
    const Case cases[] = {
        {withFraction, "yyyy-MM-dd HH:mm:ss", "2021-06-01 08:05:03"},
        {withFraction, "HH:mm:ss.fff", "08:05:03.045"},
        {withFraction, "s", "2021-06-01T08:05:03"},
        {utc, "o", "2021-06-01T08:05:03.0456789Z"},
        {withFraction, "o", "2021-06-01T08:05:03.0456789"},
        {local, "o", "2021-06-01T08:05:03.0456789+05:30"},
        {withFraction, "d", "06/01/2021"},
        {withFraction, "G", "06/01/2021 08:05:03"},
        {withFraction, "", "06/01/2021 08:05:03"},
        {withFraction, "D", "Tuesday, 01 June 2021"},
        {withFraction, "T", "08:05:03"},
        {utc, "R", "Tue, 01 Jun 2021 08:05:03 GMT"},
        {local, "R", "Tue, 01 Jun 2021 02:35:03 GMT"},
        {utc, "u", "2021-06-01 08:05:03Z"},
        {withFraction, "M", "June 01"},
        {withFraction, "y", "2021 June"},
        {evening, "h:mm tt", "8:07 PM"},
        {evening, "hh:mm t", "08:07 P"},
        {wholeSecond, "h:mm tt", "8:05 AM"},
        {DateTime(2021, 6, 1, 0, 30, 0), "h:mm tt", "12:30 AM"},
        {withFraction, "M/d/yy", "6/1/21"},
        {withFraction, "ddd d MMM yyy", "Tue 1 Jun 2021"},
        {DateTime(5, 1, 2), "yyy-y-yy-yyyyy", "005-5-05-00005"},
        {withFraction, "%d", "1"},
        {withFraction, "%M", "6"},
        {withFraction, "'day' d \\a\\t H", "day 1 at 8"},
        {withFraction, "\"quoted: \"HH", "quoted: 08"},
        {withFraction, "ss.fffffff", "03.0456789"},
        {withFraction, "ss.FFFF", "03.0456"},
        {wholeSecond, "HH:mm:ss.FFF", "08:05:03"},
        {wholeSecond, "HH:mm:ss.fff", "08:05:03.000"},
        {withFraction, "zzz", "+05:30"},
        {withFraction, "zz", "+05"},
        {utc, "zzz", "+00:00"},
        {withFraction, "%K", ""},
        {utc, "%K", "Z"},
        {local, "%K", "+05:30"},
        {withFraction, "%g", "A.D."},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.ToString(c.format), c.text) << "format \"" << c.format << "\"";
    EXPECT_EQ(withFraction.ToString(), "06/01/2021 08:05:03");

    LogCapture log;
    // An unknown single letter does not fail. It logs a warning and gives the general form.
    EXPECT_EQ(withFraction.ToString("Q"), "06/01/2021 08:05:03");
    EXPECT_TRUE(log.contains(engine::LogType::Warning, "unknown standard format"));
}

TEST_F(DateTimeTest, ParseExactRoundTripsAndRejectsBadText) {
    // With a zero offset, a result converted to local time has the same reading as its UTC time.
    Clock::SetLocalUtcOffset(TimeSpan::Zero);
    // Fields that the text leaves out are filled from this date, so it must be fixed for the rows
    // below.
    Clock::SetFixedUtcNow(DateTime(2030, 7, 4, 12, 0, 0).Ticks());
    // Whole seconds only, because most of the formats below write no fraction and could not bring
    // one back.
    const DateTime values[] = {DateTime(2021, 6, 1, 8, 5, 3), DateTime(1, 1, 1), DateTime(9999, 12, 31, 23, 59, 59),
                               DateTime(2024, 2, 29, 0, 0, 1), DateTime(1999, 12, 31, 13, 14, 15)};
    // "yyyyMMddHHmmss" has no separators, so each field must stop at its own width. With "h" the
    // hour 13 is written as 1, and only "tt" brings it back.
    const char* formats[] = {"yyyy-MM-dd HH:mm:ss", "s", "G", "yyyyMMddHHmmss", "dddd, dd MMMM yyyy h:mm:ss tt",
                             "M/d/yyyy H:m:s", "yyyy'-'MM'-'dd'T'HH':'mm':'ss.fffffff"};
    for (const DateTime& v : values) {
        for (const char* f : formats) {
            std::string text = v.ToString(f);
            std::optional<DateTime> back = DateTime::ParseExact(text, f);
            ASSERT_TRUE(back) << text << " with " << f;
            EXPECT_EQ(*back, v) << text << " with " << f;
            // None of these formats writes a zone, so the kind has to stay unspecified.
            EXPECT_EQ(back->Kind(), DateTimeKind::Unspecified);
        }
    }
    // Sub-second digits survive "o"; a zone makes the result local.
    DateTime precise = DateTime(2021, 6, 1, 8, 5, 3).AddTicks(1234567);
    EXPECT_EQ(DateTime::ParseExact(precise.ToString("o"), "o"), precise);
    // 08:05:03 at +02:00 is 06:05:03 UTC, and local time equals UTC here.
    std::optional<DateTime> zoned = DateTime::ParseExact("2021-06-01T08:05:03.0000000+02:00", "o");
    ASSERT_TRUE(zoned);
    EXPECT_EQ(*zoned, DateTime(2021, 6, 1, 6, 5, 3));
    EXPECT_EQ(zoned->Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::ParseExact("Tue, 01 Jun 2021 08:05:03 GMT", "R"), DateTime(2021, 6, 1, 8, 5, 3));
    // A time without a date is today's; a month and day without a year are in this year.
    EXPECT_EQ(DateTime::ParseExact("08:05:03.250", "HH:mm:ss.fff"), DateTime(2030, 7, 4, 8, 5, 3, 250));
    EXPECT_EQ(DateTime::ParseExact("03-15", "MM-dd"), DateTime(2030, 3, 15));
    // Names match in any case; 'M' takes one or two digits, 'MM' exactly two.
    EXPECT_EQ(DateTime::ParseExact("1 jUNE 2021", "d MMMM yyyy"), DateTime(2021, 6, 1));
    EXPECT_EQ(DateTime::ParseExact("6/1/2021", "M/d/yyyy"), DateTime(2021, 6, 1));
    // 12 is the first hour of each half day, so 12 AM is hour 0 and 12 PM stays 12, where simply
    // adding 12 for PM would give 24.
    EXPECT_EQ(DateTime::ParseExact("12:00 AM", "hh:mm tt")->Hour(), 0);
    EXPECT_EQ(DateTime::ParseExact("12:00 PM", "hh:mm tt")->Hour(), 12);

    struct Bad {
        const char* text;
        const char* format;
    };
    // The whole text must be used up, so a trailing blank is refused. "yyyy" wants four digits and
    // "MM" two. A weekday must agree with its date, and 1 June 2021 was a Tuesday. An hour with AM
    // or PM cannot be 13. An empty or unknown format and an unclosed quote also give an empty
    // result.
    const Bad bad[] = {
        {"2021-13-01", "yyyy-MM-dd"},        {"2021-02-29", "yyyy-MM-dd"},   {"2021-06-01 ", "yyyy-MM-dd"},
        {"21-06-01", "yyyy-MM-dd"},          {"2021-6-01", "yyyy-MM-dd"},    {"2021-06-01", "yyyy-MM-dd HH:mm"},
        {"Mon, 01 Jun 2021 08:05:03 GMT", "R"}, {"13:00 PM", "hh:mm tt"},   {"25:00", "HH:mm"},
        {"", "yyyy"},                         {"2021", ""},                   {"2021", "Q"},
        {"x2021", "yyyy"},                    {"2021-06-01", "yyyy-MM-dd'"},
    };
    for (const Bad& b : bad) EXPECT_FALSE(DateTime::ParseExact(b.text, b.format)) << b.text << " with " << b.format;
}

TEST_F(DateTimeTest, GeneralParseReadsTheCommonForms) {
    // Texts with a zone are moved to this offset; the others keep their reading as written.
    Clock::SetLocalUtcOffset(TimeSpan(2, 0, 0));
    Clock::SetFixedUtcNow(DateTime(2030, 7, 4, 12, 0, 0).Ticks());
    struct Case {
        const char* text;
        DateTime expected;
        DateTimeKind kind;
    };
    const DateTimeKind U = DateTimeKind::Unspecified, L = DateTimeKind::Local;
    // Dates with slashes are read month first unless the year leads. Two-digit years get a
    // century: 21 becomes 2021 and 75 becomes 1975. A missing year or date comes from the fixed
    // clock. In the "-0130" row, 08:30 is 10:00 UTC, which is 12:00 local.
    const Case cases[] = {
        {"2021-06-01", DateTime(2021, 6, 1), U},
        {"2021-06-01 08:30:15", DateTime(2021, 6, 1, 8, 30, 15), U},
        {"2021-06-01T08:30:15.5", DateTime(2021, 6, 1, 8, 30, 15, 500), U},
        {"2021-06-01T08:30", DateTime(2021, 6, 1, 8, 30, 0), U},
        {"2021/6/1", DateTime(2021, 6, 1), U},
        {"6/1/2021", DateTime(2021, 6, 1), U},
        {"06/01/2021 20:30:00", DateTime(2021, 6, 1, 20, 30, 0), U},
        {"6/1/2021 8:30 PM", DateTime(2021, 6, 1, 20, 30, 0), U},
        {"12/25/21 12:00 am", DateTime(2021, 12, 25), U},
        {"1/2/75", DateTime(1975, 1, 2), U},
        {"1 June 2021", DateTime(2021, 6, 1), U},
        {"01 Jun 2021 07:00", DateTime(2021, 6, 1, 7, 0, 0), U},
        {"June 1, 2021", DateTime(2021, 6, 1), U},
        {"Tuesday, June 1, 2021", DateTime(2021, 6, 1), U},
        {"  2021-06-01  ", DateTime(2021, 6, 1), U},
        {"08:30", DateTime(2030, 7, 4, 8, 30, 0), U},
        {"6/1", DateTime(2030, 6, 1), U},
        {"6/1 8:15", DateTime(2030, 6, 1, 8, 15, 0), U},
        // With a zone: converted to local time (here UTC+2).
        {"Tue, 01 Jun 2021 08:30:00 GMT", DateTime(2021, 6, 1, 10, 30, 0), L},
        {"2021-06-01T08:30:00Z", DateTime(2021, 6, 1, 10, 30, 0), L},
        {"2021-06-01T08:30:00+01:00", DateTime(2021, 6, 1, 9, 30, 0), L},
        {"2021-06-01T08:30:00-0130", DateTime(2021, 6, 1, 12, 0, 0), L},
        {"2021-06-01 08:30:00 UTC", DateTime(2021, 6, 1, 10, 30, 0), L},
    };
    for (const Case& c : cases) {
        std::optional<DateTime> got = DateTime::Parse(c.text);
        // Ends the test on an empty result, since the lines after it dereference got.
        ASSERT_TRUE(got) << c.text;
        EXPECT_EQ(*got, c.expected) << c.text << " gave " << got->ToString("o");
        EXPECT_EQ(got->Kind(), c.kind) << c.text;
    }
    // The default text form reads back.
    DateTime v(2019, 11, 3, 23, 4, 5);
    EXPECT_EQ(DateTime::Parse(v.ToString()), v);
    EXPECT_EQ(DateTime::Parse(v.ToString("s")), v);
    // "D" writes no time of day, so only the date can come back.
    EXPECT_EQ(DateTime::Parse(v.ToString("D")), v.Date());

    // "13/01/2021" is not tried again with the day first. "6-1" is refused although "6/1" is read.
    // A 'T' must be followed by a time, a year has at most four digits, and a fraction at most
    // seven.
    const char* bad[] = {"",           "hello",          "2021-02-29",       "13/01/2021", "2021-06-01 25:00",
                         "2021-06-01x", "Mon, 01 Jun 2021", "2021-06",         "6-1",        "2021-06-01T",
                         "1 Foo 2021",  "2021-06-01 8:30 XM", "99999-01-01",    "2021-06-01 08:30:00.12345678"};
    for (const char* b : bad) EXPECT_FALSE(DateTime::Parse(b)) << b;
}

}  // namespace

namespace {

using platform::Clock;
using platform::DateTime;
using platform::TimeSpan;

// Texts the server may send that were once read wrongly, and their neighbours.
TEST(DateTimeEdges, MonthYearAndHourWithMeridiemRead) {
    // There is no fixture here to restore the clock, so the test sets it up and resets it at the
    // end.
    Clock::SetLocalUtcOffset(TimeSpan::Zero);
    Clock::SetFixedUtcNow(DateTime(2030, 7, 4, 12, 0, 0).Ticks());
    struct Case {
        const char* text;
        // An empty value means that the text must be refused.
        std::optional<DateTime> expected;
    };
    // A month name with a four-digit year gives the first of that month. "June 1 21" is read with
    // a two-digit year because the day is already given. Five digits or a year of zero are
    // refused. An hour alone counts as a time only with AM or PM, with or without a blank before
    // it, so "8" is refused and "8pm" is 20:00 on the fixed date.
    const Case cases[] = {
        {"June 2021", DateTime(2021, 6, 1)},
        {"March 1999", DateTime(1999, 3, 1)},
        {"jun 2021", DateTime(2021, 6, 1)},
        {"  December 9999 ", DateTime(9999, 12, 1)},
        {"June 21", std::nullopt},  // neither a day of this year nor a two-digit year
        {"June 1, 2021", DateTime(2021, 6, 1)},
        {"June 1 21", DateTime(2021, 6, 1)},
        {"June 20211", std::nullopt},
        {"June 0000", std::nullopt},
        {"12 AM", DateTime(2030, 7, 4, 0, 0, 0)},
        {"12 PM", DateTime(2030, 7, 4, 12, 0, 0)},
        {"8 PM", DateTime(2030, 7, 4, 20, 0, 0)},
        {"8pm", DateTime(2030, 7, 4, 20, 0, 0)},
        {"8 am", DateTime(2030, 7, 4, 8, 0, 0)},
        {"12:30 AM", DateTime(2030, 7, 4, 0, 30, 0)},
        {"6/1/2021 8 PM", DateTime(2021, 6, 1, 20, 0, 0)},
        {"13 PM", std::nullopt},
        {"8 XM", std::nullopt},
        {"8", std::nullopt},
        {"8 PMx", std::nullopt},
    };
    // Comparing whole optionals covers refused and accepted texts alike, with no need to
    // dereference an empty one.
    for (const Case& c : cases) EXPECT_EQ(DateTime::Parse(c.text), c.expected) << c.text;
    Clock::Reset();
}

TEST(DateTimeEdges, ExactReadingNeverPassesTheEndOfTheText) {
    Clock::SetLocalUtcOffset(TimeSpan::Zero);
    Clock::SetFixedUtcNow(DateTime(2030, 7, 4, 12, 0, 0).Ticks());
    using namespace std::string_view_literals;
    struct Case {
        // A view carries its own length, so null bytes can be part of the text or the format, and
        // the end must be found from the size.
        std::string_view text;
        std::string_view format;
        std::optional<DateTime> expected;
    };
    // In the first row the format still wants a null character after the year. The byte behind
    // "2021" in memory is the literal's own terminator, so a reader looking past the view would
    // match it. The second row has that character inside its text and is accepted. In the long
    // runs of 'y', too few digits are refused, leading zeros are fine, and nines too many for 64
    // bits must not wrap into a valid year. A lone '%' has no letter to apply to.
    const Case cases[] = {
        {"2021"sv, "yyyy\0"sv, std::nullopt},
        {"2021\0"sv, "yyyy\0"sv, DateTime(2021, 1, 1)},
        {""sv, "\0\0"sv, std::nullopt},
        {"2021"sv, "yyyy\\\0"sv, std::nullopt},
        {"2021"sv, "yyyy'\0'"sv, std::nullopt},
        {"20"sv, "yyyyyyyyyyyyyyyyyyyyyyyyy"sv, std::nullopt},
        {"0000000000000000000000002021"sv, "yyyyyyyyyyyyyyyyyyyyyyyyyyyy"sv, DateTime(2021, 1, 1)},
        {"99999999999999999999999999"sv, "yyyyyyyyyyyyyyyyyyyyyyyyyy"sv, std::nullopt},
        {"6"sv, "%M"sv, DateTime(2030, 6, 1)},
        {"6"sv, "%"sv, std::nullopt},
        {"1 P"sv, "h t"sv, DateTime(2030, 7, 4, 13, 0, 0)},
        {"1 "sv, "h t"sv, std::nullopt},
    };
    // The message gives the size of the format, as its text may contain null bytes.
    for (const Case& c : cases)
        EXPECT_EQ(DateTime::ParseExact(c.text, c.format), c.expected) << "format of " << c.format.size() << " bytes";
    Clock::Reset();
}

TEST(DateTimeEdges, SpansClampInsteadOfWrapping) {
    const TimeSpan tick(1);
    struct Case {
        TimeSpan got;
        TimeSpan expected;
    };
    // A result outside 64 bits stops at the nearer limit. Zero minus MinValue would be one tick
    // above MaxValue, so it stops there, whereas MaxValue plus MinValue is exactly -1 and must not
    // be clamped. Parts may have mixed signs: 100000 hours and -30 minutes are simply added. A NaN
    // of either sign gives MaxValue.
    const Case cases[] = {
        {TimeSpan::MaxValue + tick, TimeSpan::MaxValue},
        {TimeSpan::MinValue - tick, TimeSpan::MinValue},
        {TimeSpan::MaxValue + TimeSpan::MaxValue, TimeSpan::MaxValue},
        {TimeSpan::MinValue + TimeSpan::MinValue, TimeSpan::MinValue},
        {TimeSpan::MinValue - TimeSpan::MaxValue, TimeSpan::MinValue},
        {TimeSpan::Zero - TimeSpan::MinValue, TimeSpan::MaxValue},
        {TimeSpan::MaxValue - tick, TimeSpan(INT64_MAX - 1)},
        {TimeSpan::MaxValue + TimeSpan::MinValue, TimeSpan(-1)},
        {TimeSpan(INT32_MAX, INT32_MAX, 0, 0, 0), TimeSpan::MaxValue},
        {TimeSpan(INT32_MIN, 0, 0, 0, 0), TimeSpan::MinValue},
        {TimeSpan(INT32_MAX, 0, 0), TimeSpan::MaxValue},
        {TimeSpan(100000, -30, 0), TimeSpan(INT64_C(100000) * TimeSpan::TicksPerHour - 30 * TimeSpan::TicksPerMinute)},
        {TimeSpan::FromSeconds(std::nan("")), TimeSpan::MaxValue},
        {TimeSpan::FromDays(-std::nan("")), TimeSpan::MaxValue},
        {TimeSpan::FromMilliseconds(-1e300), TimeSpan::MinValue},
    };
    // The index in the message identifies the row that failed, since the rows carry no names.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
    // The compound operators change the span in place and must stop at the same limits as + and -.
    TimeSpan sum = TimeSpan::MaxValue;
    sum += tick;
    EXPECT_EQ(sum, TimeSpan::MaxValue);
    sum = TimeSpan::MinValue;
    sum -= tick;
    EXPECT_EQ(sum, TimeSpan::MinValue);
}

}  // namespace
