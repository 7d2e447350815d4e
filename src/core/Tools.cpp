/*
 * Implements the toolbox's clock, text, version and object-tree helpers as static functions whose
 * one piece of shared mutable state is cacheArr. Duration texts split the seconds with a TimeSpan
 * and write through a CacheWriter that starts at the front of that buffer, so two of them must not
 * be built at the same time. The version functions all read their numbers with TryParseInt32, and
 * the functions that remove children share DestroyChildRange. Bad input is mostly answered with a
 * fallback value, often with a logged error, instead of an exception.
 */
#include "core/Tools.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "core/DataUtils.h"
#include "core/Log.h"
#include "core/StringExtensions.h"
#include "core/UnicodeCategories.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Screen.h"
#include "engine/object/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "platform/Application.h"
#include "platform/TimeSpan.h"

// Scratch space whose old contents are not cleared: a duration text is cut to the length its
// writer has counted, so leftovers behind that point do not show.
char Tools::cacheArr[Tools::kCacheArrLength];

namespace {

constexpr int64_t kTicksPerSecond = platform::TimeSpan::TicksPerSecond;

// The division drops the fraction toward zero, so half a second after 1970 and half a second
// before it both give 0. From 2^31 seconds after 1970 on, the cast wraps to negative numbers.
int32_t SecondsSinceEpochOf(int64_t ticks) {
    // Truncated to 32 bits, as every saved timestamp is.
    return static_cast<int32_t>((ticks - Tools::TicksEpoch) / kTicksPerSecond);
}

// A float channel × 255 truncated to an int (NaN as 0, beyond the 32-bit range saturated).
int32_t ChannelToInt(float v) {
    const float scaled = v * 255.0f;
    // NaN is the one value that differs from itself. It would fail both range tests below and
    // reach the cast, which is undefined for it.
    if (!(scaled == scaled)) return 0;
    // As a float this limit is exactly 2^31, so >= catches the first value that no longer fits.
    // The lower limit is a float without rounding.
    if (scaled >= 2147483647.0f) return INT32_MAX;
    if (scaled <= -2147483648.0f) return INT32_MIN;
    // Truncates instead of rounding: a channel of 0.5 gives 127.5 and so 127, hex 7F.
    return static_cast<int32_t>(scaled);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text, so trimming copies nothing and is valid no longer
// than that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Integer reading of the invariant culture: optional surrounding white space, an optional sign, digits,
// within the 32-bit range.
bool TryParseInt32(std::string_view s, int32_t& out) {
    // out is written just before the successful return, so a caller's default survives a failed
    // parse.
    s = Trim(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    int64_t v = 0;
    for (char c : s) {
        // Spaces between digits and a second sign end here, because one sign at most has been
        // removed above.
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // The bound is one above INT32_MAX so that "-2147483648" can still pass; an unsigned
        // 2147483648 is turned down after the sign is applied. Stopping here also keeps v from
        // overflowing on a long run of digits.
        if (v > INT64_C(2147483648)) return false;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// A dotted version of 2 to 4 non-negative parts; missing parts are -1 (they sort below 0).
struct Version {
    // The -1 default keeps "1.2" apart from "1.2.0": the first has -1 as its third part, the
    // second 0.
    int32_t parts[4] = {-1, -1, -1, -1};
    int32_t count = 0;
};

// Fills v while it reads, so on failure v may hold some parts. Callers must not use it after a
// false result without resetting it.
bool TryParseDottedVersion(std::string_view s, Version& v) {
    int32_t count = 0;
    size_t start = 0;
    while (true) {
        const size_t dot = s.find('.', start);
        const std::string_view part =
            s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Turns down a fifth part before it could be written past the end of parts.
        if (count == 4) return false;
        int32_t value = 0;
        // An empty part fails here too, because TryParseInt32 rejects an empty text; "1..2" and
        // "1.2." are therefore no versions.
        if (!TryParseInt32(part, value) || value < 0) return false;
        v.parts[count++] = value;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (count < 2) return false;
    v.count = count;
    return true;
}

// The dotted form, or a single non-negative integer read as major.minor with minor 0.
bool TryParseVersion(std::string_view s, Version& v) {
    if (TryParseDottedVersion(s, v)) return true;
    int32_t major = 0;
    if (!TryParseInt32(s, major) || major < 0) return false;
    // The dotted attempt may have left parts behind: for "5" it stores 5 and then fails for having
    // a single part. Starting from a fresh Version brings the unused parts back to -1, and "5"
    // becomes 5.0.
    v = Version{};
    v.parts[0] = major;
    v.parts[1] = 0;
    v.count = 2;
    return true;
}

void LogVersionParseFailed(std::string_view text, bool print) {
    if (print) Log::WriteError("Version parse failed " + stringExtensions::ToStringQuoted(text));
}

// Types of the engine itself (renderers, colliders, animators, lights …) as opposed to game behaviours.
bool IsEngineType(const engine::Object& obj) {
    const char* name = typeid(obj).name();
    // In the Itanium C++ ABI, which GCC and Clang follow, the name of a type nested in namespace
    // engine is mangled to N, the length 6 and then the word engine. A compiler with another
    // naming scheme would need another test.
    return std::string_view(name).starts_with("N6engine");
}

}  // namespace

// ---- clock and dates ----

int64_t Tools::getTicks() { return platform::DateTime::UtcNow().Ticks(); }

platform::DateTime Tools::getDateTime() { return platform::DateTime::UtcNow(); }

int32_t Tools::timeSince(int64_t ticks) {
    const int64_t millis = (getTicks() - ticks) / platform::TimeSpan::TicksPerMillisecond;
    // 2^31 ms is about 24.8 days. Clamping keeps a long wait a large positive number, where a
    // plain cast would turn it negative. A tick count in the future gives a negative result.
    if (millis >= INT64_C(2147483648)) return INT32_MAX;
    if (millis < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(millis);
}

int32_t Tools::getSecondsSinceEpoch() { return SecondsSinceEpochOf(platform::DateTime::UtcNow().Ticks()); }

int32_t Tools::getSecondsSinceEpochNow() { return SecondsSinceEpochOf(platform::DateTime::Now().Ticks()); }

int32_t Tools::getSecondsSinceEpochFromOnlyFullDays() {
    return SecondsSinceEpochOf(platform::DateTime::Today().Ticks());
}

platform::DateTime Tools::SecondsSinceEpochToDateTime(int32_t s) {
    // The inverse of SecondsSinceEpochOf for whole seconds: 0 gives 1970-01-01 00:00, and negative
    // values give dates before it.
    return platform::DateTime(static_cast<int64_t>(s) * kTicksPerSecond + TicksEpoch, platform::DateTimeKind::Utc);
}

int32_t Tools::getSecondsSinceEpochFromGivenDate(std::string_view date) {
    const auto parsed = platform::DateTime::Parse(date);
    if (!parsed) {
        Log::WriteError("Failed to parse date: " + std::string(date));
        // The same number stands for one second before 1970, so the logged error is what tells a
        // failed parse from that time.
        return -1;
    }
    return SecondsSinceEpochOf(parsed->Ticks());
}

std::string Tools::timeString() { return platform::DateTime::Now().ToString("HH:mm:ss.fff"); }

bool Tools::TimerPassed(float timeStart, float timeCurrent, float duration) {
    // Without the second test, a clock that restarts would stall the timer: with a start of 100
    // and a current time of 3 it would wait until 100 + duration. The 0.001 margin lets tiny
    // backward steps from rounding pass without ending the timer.
    return timeCurrent - timeStart >= duration || timeCurrent < timeStart - 0.001f;
}

// ---- duration texts ----
// Each number goes into cacheArr at the running position; the text is made once from the filled prefix.

namespace {

// Appends numbers and text pieces to a borrowed buffer. pos is both the next write position and
// the length of the result, so one writer serves one text and a new one starts over at 0.
struct CacheWriter {
    char* arr;
    int32_t pos = 0;

    // Relies on intToStringCharArr returning how many characters it wrote, since that count moves
    // pos on.
    void Number(int32_t v) { pos += DataUtils::intToStringCharArr(v, arr, Tools::kCacheArrLength, pos); }
    // Characters that no longer fit are dropped, so pos stays within the buffer and a long text
    // comes out shortened.
    void Text(std::string_view s) {
        for (char c : s)
            if (pos < Tools::kCacheArrLength) arr[pos++] = c;
    }
    std::string Result() const { return std::string(arr, static_cast<size_t>(pos)); }
};

}  // namespace

std::string Tools::ReturnTimeInMinutesSecondsFormat(int32_t seconds) {
    const platform::TimeSpan span(static_cast<int64_t>(seconds) * kTicksPerSecond);
    CacheWriter w{cacheArr};
    // Hours are folded into the minutes and the sum is capped at 999: 3725 s (1 h 2 min 5 s) gives
    // "62m 5s".
    w.Number(std::min(span.Minutes() + 60 * span.Hours(), 999));
    w.Text("m ");
    w.Number(span.Seconds());
    w.Text("s");
    return w.Result();
}

std::string Tools::ReturnTimeInHoursMinutesSecondsFormat(int32_t seconds, bool extraSpaceToSeconds) {
    const platform::TimeSpan span(static_cast<int64_t>(seconds) * kTicksPerSecond);
    CacheWriter w{cacheArr};
    // Days are folded into the hours: 90000 s is 1 day and 1 hour and counts as 25 hours.
    const int32_t hours = std::min(span.Hours() + 24 * span.Days(), 999);
    if (hours > 0) {
        w.Number(hours);
        w.Text("h ");
    }
    // Minutes of 0 are left out, and seconds do not appear beside hours or minutes: 3725 s gives
    // "1h 2m".
    if (span.Minutes() > 0) {
        w.Number(std::min(span.Minutes(), 99));
        w.Text("m");
    }
    // Nothing written yet means less than a minute, so the seconds are shown to keep the text from
    // being empty. 42 s gives "42s", or "42 s" with the extra space, and 0 gives "0s".
    if (w.pos == 0) {
        w.Number(std::min(span.Seconds(), 999));
        if (extraSpaceToSeconds) w.Text(" ");
        w.Text("s");
    }
    return w.Result();
}

std::string Tools::ReturnTimeInHoursMinutesSecondsFormat(int32_t seconds) {
    return ReturnTimeInHoursMinutesSecondsFormat(seconds, false);
}

std::string Tools::ReturnTimeInDaysHoursMinutesSecondsFormat(int32_t seconds) {
    const platform::TimeSpan span(static_cast<int64_t>(seconds) * kTicksPerSecond);
    // Handed over before this function writes anything, because the other one fills the same
    // cacheArr from its start.
    if (span.Days() < 1) return ReturnTimeInHoursMinutesSecondsFormat(seconds);
    CacheWriter w{cacheArr};
    w.Number(std::min(span.Days(), 999));
    w.Text("d ");
    // 90000 s gives "1d 1h"; minutes and seconds are not shown once there is a full day.
    if (span.Hours() > 0) {
        w.Number(std::min(span.Hours(), 99));
        w.Text("h");
    }
    return w.Result();
}

std::string Tools::ReturnTimeInMinutesSecondsFormat_SeparatedByColon(int32_t seconds) {
    const platform::TimeSpan span(static_cast<int64_t>(seconds) * kTicksPerSecond);
    CacheWriter w{cacheArr};
    // These are the minutes within the hour, so 125 s and 3725 s both give "02:05".
    const int32_t minutes = span.Minutes();
    if (minutes == 0) {
        w.Text("00");
    } else {
        if (minutes < 10) w.Text("0");
        w.Number(minutes);
    }
    w.Text(":");
    if (span.Seconds() < 10) w.Text("0");
    w.Number(span.Seconds());
    return w.Result();
}

std::string Tools::ReturnTimeInHoursMinutesSecondsFormat_SeparatedByColons(int32_t seconds) {
    return platform::TimeSpan(static_cast<int64_t>(seconds) * kTicksPerSecond).ToString();
}

// ---- texts and versions ----

std::string Tools::AddNumberSpacing(const std::string& number) {
    // Counted in characters (a UTF-8 sequence is one character).
    std::vector<std::string_view> chars;
    for (size_t k = 0; k < number.size();) {
        // UTF-8 continuation bytes have 10 as their top two bits, which is what the 0xC0 mask
        // tests. A character's bytes stay together as one entry and count once in the grouping.
        size_t len = 1;
        while (k + len < number.size() && (static_cast<uint8_t>(number[k + len]) & 0xC0) == 0x80) ++len;
        chars.push_back(std::string_view(number).substr(k, len));
        k += len;
    }
    // Texts that already contain a space come back as they are, so applying the function to its
    // own result changes nothing.
    if (chars.size() < 3 || number.find(' ') != std::string::npos) return number;
    std::string out;
    out.reserve(number.size() + number.size() / 3 + 2);
    // Built from the right: a space before every group of three, so the text also ends with one.
    for (size_t count = 0; count < chars.size(); ++count) {
        // "1234567" is collected as " 765 432 1" and reversed at the end into "1 234 567 ".
        if (count % 3 == 0) out.push_back(' ');
        const std::string_view c = chars[chars.size() - 1 - count];
        // The bytes of a character go in backwards because the final reverse turns the whole text
        // around byte by byte; this way a multi-byte character comes out intact.
        out.append(c.rbegin(), c.rend());
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::string Tools::ReturnColorHexValue(const engine::Color& c) {
    char text[32];
    // %02X sets a minimum of two digits, not a maximum: a channel of 2.0 is 510 and prints as 1FE,
    // and a negative one takes eight digits. The longest result is 1 + 3 x 8 characters and the
    // terminator, 26 bytes, which fits in text.
    std::snprintf(text, sizeof(text), "#%02X%02X%02X", static_cast<uint32_t>(ChannelToInt(c.r)),
                  static_cast<uint32_t>(ChannelToInt(c.g)), static_cast<uint32_t>(ChannelToInt(c.b)));
    return text;
}

std::string Tools::ChangeStringColor(std::string_view s, const engine::Color& c) {
    std::string out = "<color=";
    out += ReturnColorHexValue(c);
    out += '>';
    out += s;
    out += "</color>";
    return out;
}

std::string Tools::ChangeStringColor(std::string_view s, const engine::Color32& c) {
    return ChangeStringColor(s, engine::Color(c));
}

std::string Tools::bytesToHumanReadable(int64_t bytes, int32_t decimals) {
    // Also covers negative numbers. Whatever passes is at least 1024, so the loop below divides at
    // least once and the empty first unit is not shown.
    if (bytes < 1024) return std::to_string(bytes) + "B";
    static constexpr const char* kUnits[] = {"", "KB", "MB", "GB", "TB", "PB"};
    float value = static_cast<float>(bytes);
    int32_t divisions = 0;
    // 1536 is divided once, giving 1.5 and KB.
    while (value >= 1024.0f) {
        value /= 1024.0f;
        ++divisions;
    }
    // Clamped before the narrowing cast; otherwise -1 would turn into 255 decimals.
    const uint8_t d = static_cast<uint8_t>(std::clamp(decimals, 0, 255));
    // From about 2^60 bytes the count reaches 6, one past the table's last index, and the number
    // is returned without a unit.
    return DataUtils::floatToString(value, d) + (divisions <= 5 ? kUnits[divisions] : "");
}

Tools::CompareResult Tools::VersionGreaterOrEqual(std::string_view version, std::string_view versionNeeded,
                                                  bool printErrorOnFail) {
    Version have;
    Version need;
    // The first text that fails ends the call, so when both are unreadable just version is logged.
    if (!TryParseVersion(version, have)) {
        LogVersionParseFailed(version, printErrorOnFail);
        return CompareResult::ParseFailed;
    }
    if (!TryParseVersion(versionNeeded, need)) {
        LogVersionParseFailed(versionNeeded, printErrorOnFail);
        return CompareResult::ParseFailed;
    }
    // The first differing part decides, and parts compare as numbers: "1.10" is above "1.9". A
    // missing part is -1 here, so "1.2" does not reach "1.2.0".
    for (int k = 0; k < 4; ++k) {
        if (have.parts[k] != need.parts[k])
            return have.parts[k] > need.parts[k] ? CompareResult::True : CompareResult::False;
    }
    return CompareResult::True;
}

Tools::CompareResult Tools::VersionGreaterOrEqual(std::string_view version, uint32_t major, uint32_t minor,
                                                  uint32_t build, uint32_t revision, bool printErrorOnFail) {
    Version have;
    if (TryParseDottedVersion(version, have)) {
        const uint32_t need[4] = {major, minor, build, revision};
        for (int k = 0; k < 4; ++k) {
            // Unlike in the overload that takes two texts, a missing part counts as 0 here, so
            // "1.2" satisfies 1, 2, 0, 0. The 64-bit type lets a signed part be compared with an
            // unsigned one without conversion surprises.
            const int64_t part = have.parts[k] < 0 ? 0 : have.parts[k];
            if (part != need[k]) return part > need[k] ? CompareResult::True : CompareResult::False;
        }
        return CompareResult::True;
    }
    int32_t single = 0;
    // A version without dots is compared with major alone: "5" satisfies a required 5.1.
    if (TryParseInt32(version, single) && single >= 0)
        return static_cast<int64_t>(single) >= major ? CompareResult::True : CompareResult::False;
    LogVersionParseFailed(version, printErrorOnFail);
    return CompareResult::ParseFailed;
}

bool Tools::generateApplicationVersionInt(std::string_view appVer, int32_t& ovi) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t dot = appVer.find('.', start);
        // An empty appVer still yields one empty part, which fails to parse below, so the result
        // is 0 and false.
        parts.push_back(appVer.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    bool ok = true;
    int32_t total = 0;
    int32_t multiplier = 1;
    // Runs from the last part to the first, giving each part three decimal digits: "1.2.3" becomes
    // 3 + 2 x 1000 + 1 x 1000000 = 1002003. Since the last part always has weight 1, "1.2" gives
    // 1002, so numbers compare meaningfully just between versions with the same number of parts.
    for (int32_t index = static_cast<int32_t>(parts.size()) - 1; index >= 0; --index) {
        int32_t value = 0;
        if (!TryParseInt32(parts[static_cast<size_t>(index)], value)) {
            Log::WriteError("int parse failed at pos " + std::to_string(index) + " string " + std::string(appVer));
            // A bad part is replaced and the loop goes on, so ovi is filled even when the result
            // is false: "1.x.3" gives 1000003.
            value = 0;
            ok = false;
        } else if (value >= 1000) {
            Log::WriteError("version octet is too big " + std::to_string(value) + " pos " + std::to_string(index) +
                            " string " + std::string(appVer));
            value = 999;
            ok = false;
        } else if (value < 0) {
            Log::WriteError("version octet is negative " + std::to_string(value) + " pos " + std::to_string(index) +
                            " string " + std::string(appVer));
            value = 0;
            ok = false;
        }
        total += value * multiplier;  // wraps like the 32-bit arithmetic it stands for
        multiplier *= 1000;
    }
    ovi = total;
    return ok;
}

std::string Tools::ParsePrice(std::string_view s) {
    std::string out;
    bool comma = false;
    for (char c : s) {
        // The test works on bytes, so letters, spaces and all bytes of a multi-byte currency sign
        // drop out.
        if ((c >= '0' && c <= '9') || c == '.' || c == ',') {
            if (c == ',') comma = true;
            out.push_back(c);
        }
    }
    // Gives a price with a decimal comma the dot that number parsers expect: "1,99 €" becomes
    // "1.99".
    if (comma) std::replace(out.begin(), out.end(), ',', '.');
    return out;
}

std::string Tools::StringFormat(std::string_view text, const std::vector<FormatArg>& args) {
    // Keeps a faulty format text from stopping the caller. Exceptions not derived from
    // std::exception still pass through.
    try {
        return CompositeFormat(text, args);
    } catch (const std::exception& e) {
        Log::WriteError("StringFormat failed on " + stringExtensions::ToStringQuoted(text) + ": " + e.what());
        return std::string(text);
    }
}

int32_t Tools::GetArgumentIndexFromString(std::string_view s) {
    // Returns the position of the character between the braces, not its value: "Item {0}" gives 6.
    // Exactly one character must stand between them, so "{10}" gives -1. Starting at 1 and testing
    // k + 1 keeps both neighbours inside the text.
    for (size_t k = 1; k + 1 < s.size(); ++k)
        if (s[k - 1] == '{' && s[k + 1] == '}') return static_cast<int32_t>(k);
    return -1;
}

int32_t Tools::GetLineNumberContainingString(std::string_view text, std::string_view find, int32_t /*comparison*/) {
    int32_t line = 1;
    for (size_t start = 0;; ++line) {
        const size_t end = text.find('\n', start);
        const std::string_view l =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (l.find(find) != std::string_view::npos) return line;
        if (end == std::string_view::npos) return -1;
        start = end + 1;
    }
}

std::string Tools::sanitizeRichTextInputText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool dropped = false;
    for (size_t k = 0; k < text.size();) {
        size_t len = 0;
        const char32_t cp = unicode::DecodeUtf8(text, k, len);
        if (cp != unicode::kInvalidCodePoint && unicode::IsLetterNumberPunctuationOrCurrency(cp)) {
            out.append(text, k, len);
        } else {
            dropped = true;
        }
        // The loop moves on by the length DecodeUtf8 reports, so that length has to be above 0 for
        // invalid bytes too, or the loop would not end.
        k += len;
    }
    return dropped ? out : text;
}

std::string Tools::ParseFolderFromFilePath(std::string_view path) {
    // Accepts both kinds of slash and keeps the one it finds: "ab/cd.txt" gives "ab/". Positions 0
    // and 1 are not searched, so "a/b" gives "".
    for (size_t k = path.size(); k-- > 2;)
        if (path[k] == '/' || path[k] == '\\') return std::string(path.substr(0, k + 1));
    return {};
}

std::string Tools::ParseFileExtension(std::string_view name) {
    // The dot is part of the result, and the last one counts: "archive.tar.gz" gives ".gz".
    for (size_t k = name.size(); k-- > 2;)
        if (name[k] == '.') return std::string(name.substr(k));
    return {};
}

// ---- object hierarchy ----

std::string Tools::getFullPath(const engine::Transform* t) {
    if (t == nullptr || !t->isAlive()) return "null";
    std::vector<const engine::Transform*> chain;
    chain.push_back(t);
    // The limit ends the walk after 1001 entries, so a parent chain that loops back on itself
    // cannot hang a log message.
    for (const engine::Transform* p = t->parent(); p != nullptr && chain.size() <= 1000; p = p->parent())
        chain.push_back(p);
    std::string path;
    // The chain was collected from the object up to its root, so it is read backwards to put the
    // root first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += '/';
        path += (*it)->name();
    }
    return path;
}

std::string Tools::getFullPath(const engine::GameObject* go) {
    if (go == nullptr || !go->isAlive()) return "null";
    return getFullPath(go->transform());
}

void Tools::Destroy(engine::Object* obj) {
    if (obj == nullptr) return;
    if (engine::IsExactly<engine::Transform>(obj)) {
        auto* t = static_cast<engine::Transform*>(obj);
        // The path is built before the destruction, while the names along the chain can still be
        // read.
        Log::WriteError("Trying to destroy transform " + getFullPath(t));
        engine::Object::Destroy(t->gameObject());
        return;
    }
    engine::Object::Destroy(obj);
}

namespace {

// Detaches and destroys the children from index `last` down to `first`.
void DestroyChildRange(engine::Transform* parent, int32_t last, int32_t first, bool immediate) {
    // Goes downwards because detaching a child moves the later ones up by one; counting upwards
    // would skip every second child. A range with last below first does nothing, which the callers
    // use for "nothing to remove".
    for (int32_t i = last; i >= first; --i) {
        engine::Transform* child = parent->GetChild(i);
        if (child == nullptr) continue;
        // Detaching first makes childCount drop at once, even though the deferred destruction
        // happens later. Code that refills the parent in the same frame does not meet the old
        // children.
        child->SetParent(nullptr);
        if (immediate)
            engine::Object::DestroyImmediate(child->gameObject());
        else
            Tools::Destroy(child->gameObject());
    }
}

}  // namespace

void Tools::DestroyChildren(engine::Transform* parent) {
    if (parent == nullptr || parent->childCount() == 0) return;
    DestroyChildRange(parent, parent->childCount() - 1, 0, false);
}

void Tools::DestroyChildrenImmediate(engine::Transform* parent) {
    if (parent == nullptr || parent->childCount() == 0) return;
    DestroyChildRange(parent, parent->childCount() - 1, 0, true);
}

void Tools::DestroyChildrenExceptAmountFromStart(engine::Transform* parent, int32_t amount) {
    if (parent == nullptr || parent->childCount() == 0) return;
    // With 5 children and amount 2, indices 4, 3 and 2 go and the first two stay. A negative
    // amount counts as 0 and removes all.
    DestroyChildRange(parent, parent->childCount() - 1, std::max(amount, 0), false);
}

void Tools::destroyChildrenExceptAmountFromEnd(engine::Transform* parent, int32_t amount) {
    if (parent == nullptr || parent->childCount() == 0) return;
    // With 5 children and amount 2, the range starts at index 2 and runs to 0, leaving the last
    // two. The min keeps a negative amount from starting past the last child.
    DestroyChildRange(parent, std::min(parent->childCount() - amount - 1, parent->childCount() - 1), 0, false);
}

void Tools::DeactivateChildren(engine::Transform* parent) {
    if (parent == nullptr) return;
    for (int32_t i = parent->childCount() - 1; i >= 0; --i)
        if (engine::Transform* child = parent->GetChild(i)) child->gameObject()->SetActive(false);
}

void Tools::DeactivateChildren(engine::GameObject* parent) {
    if (parent == nullptr) return;
    DeactivateChildren(parent->transform());
}

engine::Transform* Tools::FindChildWithTag(engine::Transform* parent, std::string_view tag) {
    if (parent == nullptr) return nullptr;
    // Children are searched before their parent, so a match deeper in a branch wins over one above
    // it. The starting transform is tested last and can itself be the result.
    for (int32_t i = 0; i < parent->childCount(); ++i)
        if (engine::Transform* found = FindChildWithTag(parent->GetChild(i), tag)) return found;
    return parent->gameObject()->tag() == tag ? parent : nullptr;
}

engine::Transform* Tools::StripDownPrefab(engine::Transform* t) {
    if (t == nullptr) return nullptr;
    // The game's behaviours and every collider go; renderers, animators and the rest of the engine's
    // visual components stay. (The engine simulates no rigid bodies, so there is none to remove.)
    std::vector<engine::Behaviour*> behaviours;
    t->gameObject()->GetComponents(behaviours);
    // Colliders need their own test, because IsEngineType counts types from the engine's namespace
    // as ones to keep. Just the components on t's own object are collected here.
    for (engine::Behaviour* b : behaviours)
        if (dynamic_cast<engine::Collider*>(b) != nullptr || !IsEngineType(*b)) Destroy(b);
    return nullptr;
}

int32_t Tools::SetCollidersEnabled(const std::vector<engine::Transform*>* arr) {
    if (arr == nullptr) return 0;
    int32_t count = 0;
    // One list serves all the transforms; the count relies on GetComponents refilling it, not
    // adding to it.
    std::vector<engine::Collider*> colliders;
    for (engine::Transform* t : *arr) {
        if (t == nullptr) continue;
        t->gameObject()->GetComponents(colliders);
        for (engine::Collider* c : colliders) {
            c->enabled(true);
            // Counts colliders that were already enabled as well, so the result is the number
            // found, not the number changed.
            ++count;
        }
    }
    return count;
}

void Tools::ChangeAllObjectLayernamesBasedOnRenderComponent(engine::Transform* t, std::string_view layer) {
    if (t == nullptr) return;
    const int32_t number = engine::LayerMask::NameToLayer(layer);
    // Looked up before the tree is walked, so an unknown layer name leaves all objects as they
    // were.
    if (number < 0) {
        Log::WriteError("Layer not found " + stringExtensions::ToStringQuoted(layer) + " for " + getFullPath(t));
        return;
    }
    std::vector<engine::Renderer*> renderers;
    t->gameObject()->GetComponentsInChildren(renderers, true);
    // Objects without a renderer keep their layer, even when they lie between objects that change.
    for (engine::Renderer* r : renderers) r->gameObject()->layer(number);
}

bool Tools::AllInstancesDestroyed(const std::vector<engine::Ptr<engine::Transform>>* list) {
    if (list == nullptr) return true;
    // An entry counts as destroyed when its Ptr converts to false, and an empty list gives true.
    return std::none_of(list->begin(), list->end(),
                        [](const engine::Ptr<engine::Transform>& t) { return static_cast<bool>(t); });
}

float Tools::GetAnimationClipLength(engine::Animator* animator, std::string_view clipName) {
    if (animator != nullptr) {
        if (const engine::RuntimeAnimatorController* controller = animator->runtimeAnimatorController()) {
            for (const engine::AnimationClip* clip : controller->animationClips())
                if (clip != nullptr && clip->name() == clipName) return clip->length();
        }
    }
    // Reached for a missing animator, a missing controller and an unknown clip name alike. Callers
    // then get a length of 0, so code that divides by the length has to check it.
    Log::WriteError(animator, "Animation clip was not found " + std::string(clipName));
    return 0.0f;
}

float Tools::GUItextWidth(std::string_view /*s*/) {
    // TODO(stub): needs the immediate-mode UI's default label style; the engine has no immediate-mode UI yet.
    return 0.0f;
}

// ---- platform ----

std::string Tools::getPersistentDataPath() {
    // The Android activity's private files folder is the answer on a phone; this build has no Android
    // bridge, so the answer is always missing and the engine's persistent data path serves.
    return platform::Application::persistentDataPath();
}

// The callback is taken by value so that it lives in the coroutine's frame; a reference could
// dangle once the routine is suspended.
engine::Routine Tools::CheckInternetConnection(std::function<void(bool)> callback) {
    // TODO(stub): send an HTTP HEAD request (5 s time-out) to the probe address and answer true for a
    // 200 response, once the platform has web requests; until then the check always answers false.
    co_await engine::NextFrame{};
    // The test allows an empty callback, since calling an empty std::function throws
    // std::bad_function_call.
    if (callback) callback(false);
}

std::map<std::string, std::string>* Tools::DeserializeDictionary(std::string_view /*json*/, std::string& error) {
    Log::WriteError("No MiniJSON");
    error = "No MiniJSON";
    return nullptr;
}
