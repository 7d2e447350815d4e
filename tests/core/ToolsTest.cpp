// The toolbox: clocks, duration texts, flags, texts and versions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Tools.h"
#include "engine/core/EngineTestFixture.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "support/CountingAllocator.h"

namespace {

// Runs each clock test against a controlled platform clock, so expected seconds and ticks can be
// written as exact numbers. The clock is static state shared by the whole test program, which is
// why it is set before and reset after every test.
class ToolsClockTest : public ::testing::Test {
protected:
    // A zero offset makes local time equal UTC, so results don't depend on the time zone of the
    // machine running the tests.
    void SetUp() override { platform::Clock::SetLocalUtcOffset(platform::TimeSpan(0)); }
    // Without the reset, a fixed time or offset set by one test would carry over into whatever
    // test runs next.
    void TearDown() override { platform::Clock::Reset(); }
    tibbo::test::LogCapture log;
};

// Covers both directions, clock to seconds and seconds to date, around the round value 1000000000,
// which is 2001-09-09 01:46:40 UTC.
TEST_F(ToolsClockTest, EpochSecondsAndTicks) {
    const platform::DateTime billion(2001, 9, 9, 1, 46, 40, platform::DateTimeKind::Utc);
    platform::Clock::SetFixedUtcNow(billion.Ticks());
    EXPECT_EQ(Tools::getSecondsSinceEpoch(), 1000000000);
    EXPECT_EQ(Tools::getTicks(), billion.Ticks());

    const platform::DateTime zero = Tools::SecondsSinceEpochToDateTime(0);
    EXPECT_EQ(zero.Ticks(), Tools::TicksEpoch);
    // The ticks alone can't show this: the returned date must also be marked as UTC.
    EXPECT_EQ(zero.Kind(), platform::DateTimeKind::Utc);
    EXPECT_EQ(Tools::SecondsSinceEpochToDateTime(1000000000).Ticks(), billion.Ticks());

    // Local clock two hours ahead of UTC: the local counts move, the UTC count does not.
    platform::Clock::SetLocalUtcOffset(platform::TimeSpan(2, 0, 0));
    EXPECT_EQ(Tools::getSecondsSinceEpoch(), 1000000000);
    // Two hours add 2 * 3600 = 7200 seconds to the local count, although the fixed UTC time has
    // not changed.
    EXPECT_EQ(Tools::getSecondsSinceEpochNow(), 1000000000 + 7200);
    // 2001-09-09 03:46:40 local: the day starts at 00:00 local, counted as if UTC.
    EXPECT_EQ(Tools::getSecondsSinceEpochFromOnlyFullDays(), 1000000000 - (1 * 3600 + 46 * 60 + 40));
}

// The elapsed time is in milliseconds and limited to the int32_t maximum, 2147483647, which is a
// little under 25 days.
TEST_F(ToolsClockTest, TimeSinceSaturatesAndKeepsNegatives) {
    const int64_t now = platform::DateTime(2024, 5, 1, 12, 0, 0, platform::DateTimeKind::Utc).Ticks();
    platform::Clock::SetFixedUtcNow(now);
    EXPECT_EQ(Tools::timeSince(now - 1500 * platform::TimeSpan::TicksPerMillisecond), 1500);
    // 30 days are 2592000000 ms, which would overflow int32_t, so the result stops at the maximum
    // instead of wrapping to a negative number.
    EXPECT_EQ(Tools::timeSince(now - 30 * platform::TimeSpan::TicksPerDay), 2147483647);
    // One millisecond past the limit is clamped, and the next check uses the limit itself, so the
    // pair pins down the exact boundary.
    EXPECT_EQ(Tools::timeSince(now - INT64_C(2147483648) * platform::TimeSpan::TicksPerMillisecond), 2147483647);
    EXPECT_EQ(Tools::timeSince(now - INT64_C(2147483647) * platform::TimeSpan::TicksPerMillisecond), 2147483647);
    // A moment in the future gives a negative result rather than 0.
    EXPECT_EQ(Tools::timeSince(now + 2000 * platform::TimeSpan::TicksPerMillisecond), -2000);
}

TEST_F(ToolsClockTest, DatesFromText) {
    EXPECT_EQ(Tools::getSecondsSinceEpochFromGivenDate("2001-09-09 01:46:40"), 1000000000);
    EXPECT_EQ(Tools::getSecondsSinceEpochFromGivenDate("1970-01-01"), 0);
    // Unreadable text is reported through the return value -1 and an error in the log, not through
    // an exception.
    EXPECT_EQ(Tools::getSecondsSinceEpochFromGivenDate("not a date"), -1);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "Failed to parse date: not a date"));
}

TEST_F(ToolsClockTest, TimeStringAndTimers) {
    platform::Clock::SetFixedUtcNow(platform::DateTime(2026, 12, 17, 12, 3, 4, 5, platform::DateTimeKind::Utc).Ticks());
    // Only the time of day appears, with milliseconds padded to three digits: 5 ms becomes .005.
    EXPECT_EQ(Tools::timeString(), "12:03:04.005");

    // The limit is inclusive: 3.0 - 1.0 equals the duration 2.0 and counts as passed, while 2.9
    // falls short.
    EXPECT_TRUE(Tools::TimerPassed(1.0f, 3.0f, 2.0f));
    EXPECT_FALSE(Tools::TimerPassed(1.0f, 2.9f, 2.0f));
    EXPECT_TRUE(Tools::TimerPassed(5.0f, 4.99f, 100.0f));     // the clock went back
    EXPECT_FALSE(Tools::TimerPassed(5.0f, 4.9995f, 100.0f));  // within the 1 ms tolerance
}

struct DurationCase {
    int32_t seconds;
    // Hours are folded into the minutes but whole days are dropped: one day plus 3661 seconds
    // gives 61m 1s.
    const char* minutesSeconds;
    // Days are folded into the hours, up to the cap, and seconds disappear once there are hours:
    // 4503 seconds give 1h 15m. A zero minute part leaves the space after the h.
    const char* hoursMinutesSeconds;
    // From one day on, only days and hours are shown, so one day plus 3661 seconds gives 1d 1h. A
    // zero hour part leaves the space after the d.
    const char* daysHoursMinutesSeconds;
    // Minutes within the hour and seconds, two digits each, with hours and days left out: 3900
    // seconds give 05:00.
    const char* colon;
};

TEST(ToolsDurations, Table) {
    constexpr int32_t kDay = 86400;
    const DurationCase cases[] = {
        {0, "0m 0s", "0s", "0s", "00:00"},
        {42, "0m 42s", "42s", "42s", "00:42"},
        {300, "5m 0s", "5m", "5m", "05:00"},
        {3600, "60m 0s", "1h ", "1h ", "00:00"},
        {3900, "65m 0s", "1h 5m", "1h 5m", "05:00"},
        {4503, "75m 3s", "1h 15m", "1h 15m", "15:03"},
        {kDay + 3600 + 61, "61m 1s", "25h 1m", "1d 1h", "01:01"},
        {2 * kDay, "0m 0s", "48h ", "2d ", "00:00"},
        {2 * kDay + 5 * 3600 + 59, "300m 59s", "53h ", "2d 5h", "00:59"},
        // Capped fields: hours at 999, days at 999.
        {1000 * kDay, "0m 0s", "999h ", "999d ", "00:00"},
        {2147483647, "194m 7s", "999h 14m", "999d 3h", "14:07"},
    };
    for (const DurationCase& c : cases) {
        // Adds the duration to any failure message, since the four checks below are shared by
        // every row.
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Tools::ReturnTimeInMinutesSecondsFormat(c.seconds), c.minutesSeconds);
        EXPECT_EQ(Tools::ReturnTimeInHoursMinutesSecondsFormat(c.seconds), c.hoursMinutesSeconds);
        EXPECT_EQ(Tools::ReturnTimeInDaysHoursMinutesSecondsFormat(c.seconds), c.daysHoursMinutesSeconds);
        EXPECT_EQ(Tools::ReturnTimeInMinutesSecondsFormat_SeparatedByColon(c.seconds), c.colon);
    }
    // The flag puts a space before the s of a seconds-only text. The next check shows that it
    // leaves an hours text alone.
    EXPECT_EQ(Tools::ReturnTimeInHoursMinutesSecondsFormat(42, true), "42 s");
    EXPECT_EQ(Tools::ReturnTimeInHoursMinutesSecondsFormat(3600, true), "1h ");
    EXPECT_EQ(Tools::ReturnTimeInHoursMinutesSecondsFormat_SeparatedByColons(3723), "01:02:03");
    // A day count appears in front, followed by a dot, only when there is at least one full day.
    EXPECT_EQ(Tools::ReturnTimeInHoursMinutesSecondsFormat_SeparatedByColons(kDay + 3723), "1.01:02:03");
    // Negative durations come out with their signs and stay inside the buffer.
    EXPECT_EQ(Tools::ReturnTimeInMinutesSecondsFormat(-2147483647 - 1), "-194m -8s");
    EXPECT_EQ(Tools::ReturnTimeInHoursMinutesSecondsFormat(-5), "-5s");
}

TEST(ToolsDurations, AllocateOnlyTheResult) {
    // Long enough that the result does not fit a short-string buffer.
    (void)Tools::ReturnTimeInMinutesSecondsFormat(1);
    // Counting starts after one formatting call has already run, so any one-time setup that call
    // triggers is not charged to the calls measured here.
    tibbo::test::AllocationCounter counter;
    std::string text = Tools::ReturnTimeInHoursMinutesSecondsFormat(999 * 3600 + 59 * 60, true);
    EXPECT_LE(counter.count(), 1u);
    // The count accumulates, so it has to return to zero before the second format is measured on
    // its own.
    counter.reset();
    text = Tools::ReturnTimeInDaysHoursMinutesSecondsFormat(3 * 86400 + 7200);
    EXPECT_LE(counter.count(), 1u);
}

TEST(ToolsFlags, TestsAndShifts) {
    // flagCheck wants all bits of the mask to be set, so an empty mask passes. 7 holds both bits
    // of 5, but 5 lacks the bit 2 of 6.
    EXPECT_TRUE(Tools::flagCheck(5, 0));
    EXPECT_TRUE(Tools::flagCheck(7, 5));
    EXPECT_FALSE(Tools::flagCheck(5, 6));
    EXPECT_FALSE(Tools::flagContains(5, 2));
    // flagContains is satisfied by a single shared bit: 5 and 6 share bit 4, whereas 5 and 2 share
    // none.
    EXPECT_TRUE(Tools::flagContains(5, 6));
    EXPECT_EQ(Tools::flagSet(5, 2), 7);
    EXPECT_EQ(Tools::flagClear(7, 5), 2);
    // The mask has a bit above the low 32, so this fails if either operand is narrowed to 32 bits.
    EXPECT_EQ(Tools::flagClearLong(INT64_C(0x100000003), INT64_C(0x100000001)), 2);
    // The mapping is -(index + 1), so index 0 also gets a negative value: 5 becomes -6.
    EXPECT_EQ(Tools::IndexToNegativeInt(0), -1);
    EXPECT_EQ(Tools::IndexToNegativeInt(5), -6);

    // The count is taken modulo 32 the way a 32-bit shift does it, negative counts included.
    const std::pair<int32_t, int32_t> shifts[] = {
        {0, 1},          {1, 2},   {31, INT32_MIN}, {32, 1},        {33, 2},
        {-1, INT32_MIN}, {-31, 2}, {-32, 1},        {INT32_MIN, 1}, {INT32_MAX, INT32_MIN},
    };
    // C++ leaves shifts by a negative count or by 32 and more undefined, so the count must be
    // reduced first: -31 becomes 1 and gives 2.
    for (auto [count, mask] : shifts) EXPECT_EQ(Tools::intToFlag(count), mask) << count;
    // Evaluated by the compiler, which also keeps intToFlag usable in constant expressions.
    static_assert(Tools::intToFlag(33) == 2);
}

TEST(ToolsTexts, NumberSpacing) {
    // Two digits and a text already containing a space come back unchanged. From three digits on,
    // groups are counted from the right and each one is followed by a space, the last included.
    EXPECT_EQ(Tools::AddNumberSpacing("12"), "12");
    EXPECT_EQ(Tools::AddNumberSpacing("1 234"), "1 234");
    EXPECT_EQ(Tools::AddNumberSpacing("123"), "123 ");
    EXPECT_EQ(Tools::AddNumberSpacing("1234"), "1 234 ");
    EXPECT_EQ(Tools::AddNumberSpacing("123456"), "123 456 ");
    EXPECT_EQ(Tools::AddNumberSpacing("1234567"), "1 234 567 ");
}

TEST(ToolsTexts, ColoursSizesAndPrices) {
    // Channels are rounded down, 0.5 * 255 = 127.5 giving 7F, and alpha is left out.
    EXPECT_EQ(Tools::ReturnColorHexValue(engine::Color(1.0f, 0.5f, 0.0f, 0.25f)), "#FF7F00");
    EXPECT_EQ(Tools::ChangeStringColor("hi", engine::Color(0.0f, 0.0f, 1.0f, 1.0f)), "<color=#0000FF>hi</color>");
    // Every byte comes back as itself through the float form.
    for (int b = 0; b < 256; ++b) {
        const auto v = static_cast<uint8_t>(b);
        // Room for the hash sign, six hex digits and the terminating null.
        char expected[8];
        std::snprintf(expected, sizeof(expected), "#%02X%02X%02X", b, b, b);
        // Because channels are rounded down, a byte that came back slightly under its value after
        // division by 255 would print one too low. Checking all 256 values rules that out.
        ASSERT_EQ(Tools::ReturnColorHexValue(engine::Color(engine::Color32(v, v, v, 255))), expected) << b;
    }
    EXPECT_EQ(Tools::ChangeStringColor("x", engine::Color32(16, 32, 255, 0)), "<color=#1020FF>x</color>");

    // The second argument is the number of decimals, but plain byte counts are printed without
    // any. Units change at multiples of 1024.
    EXPECT_EQ(Tools::bytesToHumanReadable(0, 1), "0B");
    EXPECT_EQ(Tools::bytesToHumanReadable(1023, 1), "1023B");
    EXPECT_EQ(Tools::bytesToHumanReadable(1024, 0), "1KB");
    EXPECT_EQ(Tools::bytesToHumanReadable(1536, 1), "1.5KB");
    EXPECT_EQ(Tools::bytesToHumanReadable(INT64_C(5) << 30, 2), "5.00GB");
    EXPECT_EQ(Tools::bytesToHumanReadable(INT64_C(3) << 50, 0), "3PB");
    EXPECT_EQ(Tools::bytesToHumanReadable(INT64_C(1) << 62, 0), "4");  // beyond the last unit

    // Currency signs and spaces are removed and a comma becomes a point. Text without digits ends
    // up empty.
    EXPECT_EQ(Tools::ParsePrice("€ 1.234,56"), "1.234.56");
    EXPECT_EQ(Tools::ParsePrice("$4.99"), "4.99");
    EXPECT_EQ(Tools::ParsePrice("USD"), "");
}

TEST(ToolsTexts, SearchesAndPaths) {
    // The result is the position of the digit after the opening brace, not the argument number:
    // the brace is at 4, so the answer is 5.
    EXPECT_EQ(Tools::GetArgumentIndexFromString("Get {0} coins"), 5);
    EXPECT_EQ(Tools::GetArgumentIndexFromString("{}"), -1);
    EXPECT_EQ(Tools::GetArgumentIndexFromString("none"), -1);

    // Lines are counted from 1, a partial match is enough, and -1 means that no line matched.
    EXPECT_EQ(Tools::GetLineNumberContainingString("alpha\nbeta\ngamma", "gam"), 3);
    EXPECT_EQ(Tools::GetLineNumberContainingString("alpha\r\nbeta", "alpha"), 1);
    EXPECT_EQ(Tools::GetLineNumberContainingString("alpha\nbeta", "delta"), -1);

    // The folder keeps its trailing separator, and both slash styles are recognised.
    EXPECT_EQ(Tools::ParseFolderFromFilePath("dir/sub/file.txt"), "dir/sub/");
    EXPECT_EQ(Tools::ParseFolderFromFilePath("C:\\data\\x"), "C:\\data\\");
    EXPECT_EQ(Tools::ParseFolderFromFilePath("a/b"), "");  // the only "/" sits at position 1
    EXPECT_EQ(Tools::ParseFileExtension("photo.png"), ".png");
    EXPECT_EQ(Tools::ParseFileExtension("a.b"), "");
    EXPECT_EQ(Tools::ParseFileExtension("noext"), "");
}

TEST(ToolsTexts, SanitizeKeepsLettersNumbersPunctuationAndCurrency) {
    // An underscore counts as punctuation in Unicode, so it stays.
    EXPECT_EQ(Tools::sanitizeRichTextInputText("Tibbo_42!"), "Tibbo_42!");
    // Spaces go as well as the angle brackets, while the slash is punctuation and survives.
    EXPECT_EQ(Tools::sanitizeRichTextInputText("<b>bold</b> x"), "bbold/bx");  // < > are math symbols
    EXPECT_EQ(Tools::sanitizeRichTextInputText("Zoë €5 ½"), "Zoë€5½");
    EXPECT_EQ(Tools::sanitizeRichTextInputText("a\tb\n\xCC\x81"), "ab");      // controls and a combining mark
    EXPECT_EQ(Tools::sanitizeRichTextInputText("ok\xF0\x9F\x98\x80"), "ok");  // an emoji is a symbol
    // FF can never occur in UTF-8 and C3 announces a second byte that doesn't follow. Both are
    // dropped and the valid text before them is kept.
    EXPECT_EQ(Tools::sanitizeRichTextInputText("x\xFF\xC3"), "x");            // broken UTF-8
    EXPECT_EQ(Tools::sanitizeRichTextInputText("日本語。"), "日本語。");
}

// Parts are compared as numbers, so 1.2.3 is below 1.10. A part that is absent ranks below 0, so
// 1.2 is less than 1.2.0, but a lone 1 still satisfies 1.0. Unreadable input has its own result,
// distinct from False.
TEST(ToolsVersions, Comparisons) {
    using R = Tools::CompareResult;
    struct Case {
        const char* version;
        const char* needed;
        R result;
    };
    const Case cases[] = {
        {"1.2.3", "1.2.3", R::True},
        {"1.2.4", "1.2.3", R::True},
        {"1.2.3", "1.10", R::False},
        {"2", "1.9.9", R::True},
        {"1", "1.0", R::True},
        {"1.2", "1.2.0", R::False},
        {"1.2.0.1", "1.2", R::True},
        {"3", "4", R::False},
        {"1.x", "1.0", R::ParseFailed},
        {"1.0", "", R::ParseFailed},
        {"1.2.3.4.5", "1", R::ParseFailed},
        {"-1", "0", R::ParseFailed},
    };
    tibbo::test::LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(Tools::VersionGreaterOrEqual(c.version, c.needed, false), c.result) << c.version << " " << c.needed;
    // The false passed as last argument keeps parse failures out of the log, although several rows
    // above do fail.
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
    EXPECT_EQ(Tools::VersionGreaterOrEqual("1.x", "1.0", true), R::ParseFailed);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "Version parse failed '1.x'"));

    EXPECT_EQ(Tools::VersionGreaterOrEqual("1.2", 1, 2, 0, 0, false), R::True);  // missing parts count as 0
    EXPECT_EQ(Tools::VersionGreaterOrEqual("1.2", 1, 2, 1, 0, false), R::False);
    // The first differing part decides: minor 3 beats 2, so the 9s after it don't matter.
    EXPECT_EQ(Tools::VersionGreaterOrEqual("1.3.0", 1, 2, 9, 9, false), R::True);
    EXPECT_EQ(Tools::VersionGreaterOrEqual("5", 5, 9, 9, 9, false), R::True);  // a single integer: major only
    EXPECT_EQ(Tools::VersionGreaterOrEqual("4", 5, 0, 0, 0, false), R::False);
    EXPECT_EQ(Tools::VersionGreaterOrEqual("v1", 1, 0, 0, 0, false), R::ParseFailed);
}

TEST(ToolsVersions, ApplicationVersionInt) {
    tibbo::test::LogCapture log;
    int32_t v = 0;
    EXPECT_TRUE(Tools::generateApplicationVersionInt("1.2.3", v));
    // Each part takes three decimal digits: 1 * 1000000 + 2 * 1000 + 3.
    EXPECT_EQ(v, 1002003);
    EXPECT_EQ(log.count(engine::LogType::Error), 0);

    EXPECT_FALSE(Tools::generateApplicationVersionInt("1.2000.3", v));
    // The output is written even when the call returns false. 2000 is limited to 999 so that it
    // can't spill into the major part: 1000000 + 999000 + 3.
    EXPECT_EQ(v, 1999003);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "version octet is too big 2000 pos 1 string 1.2000.3"));

    EXPECT_FALSE(Tools::generateApplicationVersionInt("1.-5.3", v));
    // A negative part counts as 0, leaving 1000000 + 3.
    EXPECT_EQ(v, 1000003);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "version octet is negative -5 pos 1 string 1.-5.3"));

    EXPECT_FALSE(Tools::generateApplicationVersionInt("2.b", v));
    // With two parts the first is multiplied by 1000 only, and the unreadable one counts as 0: 2 *
    // 1000 + 0.
    EXPECT_EQ(v, 2000);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "int parse failed at pos 1 string 2.b"));
}

TEST(ToolsTexts, StringFormat) {
    tibbo::test::LogCapture log;
    EXPECT_EQ(Tools::StringFormat("{0} of {1}", 3, "five"), "3 of five");
    // Arguments may be used out of order and repeatedly. A positive width aligns right, a negative
    // one left.
    EXPECT_EQ(Tools::StringFormat("{1:F2}|{0,4}|{0,-4}|", 7, 2.5), "2.50|   7|7   |");
    // A placeholder without a matching argument returns the format text itself and logs an error.
    EXPECT_EQ(Tools::StringFormat("{2}", 1), "{2}");
    EXPECT_TRUE(log.contains(engine::LogType::Error, "StringFormat failed on '{2}'"));
}

TEST(ToolsPlatform, StubsAndDataPath) {
    tibbo::test::LogCapture log;
    std::string error;
    // The failure is reported three ways: a null result, the error text and a log entry.
    EXPECT_EQ(Tools::DeserializeDictionary("{}", error), nullptr);
    EXPECT_EQ(error, "No MiniJSON");
    EXPECT_TRUE(log.contains(engine::LogType::Error, "No MiniJSON"));
    EXPECT_EQ(Tools::getPersistentDataPath(), platform::Application::persistentDataPath());
}

}  // namespace
