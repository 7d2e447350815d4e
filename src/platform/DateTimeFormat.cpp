// DateTime::ToString: standard and custom patterns in the invariant culture.
#include <cstdio>
#include <string>

#include "engine/log/Log.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/DateTimeInvariant.h"

namespace platform {

namespace {

// Length of the run of equal characters starting at i, which must lie inside f: at the start of
// "yyyy-MM" it is 4.
size_t repeatCount(std::string_view f, size_t i) {
    size_t n = 1;
    while (i + n < f.size() && f[i + n] == f[i]) ++n;
    return n;
}

// minDigits pads with zeros but does not shorten: 7 with two digits gives "07", while 2021 with
// two digits stays "2021".
void appendNumber(std::string& out, int64_t value, int minDigits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", minDigits, static_cast<long long>(value));
    out += buf;
}

// Local offset in force for a reading of this kind (UTC readings have none).
TimeSpan offsetFor(const DateTime& value) {
    if (value.Kind() == DateTimeKind::Utc) return TimeSpan::Zero;
    // The offset is looked up by UTC instant, so the local reading is converted first. Unspecified
    // readings are treated as local.
    return Clock::LocalUtcOffsetAt(Clock::LocalToUtcTicks(value.Ticks()));
}

void appendOffset(std::string& out, TimeSpan offset, size_t tokenLength) {
    int64_t t = offset.Ticks();
    out += t < 0 ? '-' : '+';
    // The sign is already written, so hours and minutes are split from the magnitude; otherwise a
    // negative offset would put a minus in both parts.
    if (t < 0) t = -t;
    int64_t hours = t / TimeSpan::TicksPerHour;
    int64_t minutes = (t / TimeSpan::TicksPerMinute) % 60;
    // Two hours ahead of UTC reads "+2" for z, "+02" for zz and "+02:00" for zzz; the shorter
    // forms leave the minutes out.
    appendNumber(out, hours, tokenLength == 1 ? 1 : 2);
    if (tokenLength >= 3) {
        out += ':';
        appendNumber(out, minutes, 2);
    }
}

// Walks the pattern one run at a time. n starts as the run length and ends as the number of
// pattern characters consumed, so a case that does not use the whole run must set n itself before
// i moves on.
std::string formatCustom(const DateTime& value, std::string_view f) {
    int32_t year = value.Year();
    int32_t month = value.Month();
    int32_t day = value.Day();
    int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;  // 0 .. 9999999
    std::string out;
    size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        size_t n = repeatCount(f, i);
        switch (c) {
            case 'y':
                // The year 2005 gives "5" for y, "05" for yy, "2005" for yyyy and "02005" for
                // yyyyy.
                if (n <= 2) {
                    appendNumber(out, year % 100, static_cast<int>(n));
                } else {
                    appendNumber(out, year, static_cast<int>(n));
                }
                break;
            case 'M':
                if (n <= 2) {
                    appendNumber(out, month, static_cast<int>(n));
                } else {
                    out += n == 3 ? invariant::kMonthAbbreviations[month - 1] : invariant::kMonthNames[month - 1];
                }
                break;
            case 'd':
                if (n <= 2) {
                    appendNumber(out, day, static_cast<int>(n));
                } else {
                    int dow = static_cast<int>(value.DayOfWeek());
                    out += n == 3 ? invariant::kDayAbbreviations[dow] : invariant::kDayNames[dow];
                }
                break;
            case 'h': {
                // Hours 0 and 12 both show as 12, and 15 shows as 3.
                int32_t h = value.Hour() % 12;
                appendNumber(out, h == 0 ? 12 : h, n == 1 ? 1 : 2);
                break;
            }
            case 'H': appendNumber(out, value.Hour(), n == 1 ? 1 : 2); break;
            case 'm': appendNumber(out, value.Minute(), n == 1 ? 1 : 2); break;
            case 's': appendNumber(out, value.Second(), n == 1 ? 1 : 2); break;
            case 'f':
            case 'F': {
                // A tick is the seventh decimal, so longer runs write no more than seven digits.
                // With 500000 ticks (0.05 s), ff divides down to 5 and the padding restores the
                // lost zero: "05".
                size_t digits = n > 7 ? 7 : n;
                int64_t v = fraction;
                for (size_t k = digits; k < 7; ++k) v /= 10;  // truncated, not rounded
                std::string text;
                appendNumber(text, v, static_cast<int>(digits));
                if (c == 'F') {
                    while (!text.empty() && text.back() == '0') text.pop_back();
                    // An empty F-fraction also drops the decimal point written just before it.
                    if (text.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += text;
                break;
            }
            case 't': {
                std::string_view mark = value.Hour() < 12 ? invariant::kAM : invariant::kPM;
                out += n == 1 ? mark.substr(0, 1) : mark;
                break;
            }
            case 'g': out += invariant::kEra; break;
            case 'z': appendOffset(out, offsetFor(value), n); break;
            case 'K':
                // Each K stands for itself, so a run is not merged. An Unspecified value writes
                // nothing.
                n = 1;
                if (value.Kind() == DateTimeKind::Utc) {
                    out += 'Z';
                } else if (value.Kind() == DateTimeKind::Local) {
                    appendOffset(out, offsetFor(value), 3);
                }
                break;
            case ':':
            case '/':
                n = 1;
                out += c;
                break;
            case '\'':
            case '"': {
                // Copies up to the same quote character that opened the text, so the other kind
                // may appear inside. A backslash makes the next character literal, and without a
                // closing quote the text runs to the end of the pattern.
                size_t j = i + 1;
                while (j < f.size() && f[j] != c) {
                    if (f[j] == '\\' && j + 1 < f.size()) ++j;
                    out += f[j];
                    ++j;
                }
                // Counts the quotes as well: a quoted GMT consumes five characters. This replaces
                // the run length, which would be 2 for an empty pair of quotes.
                n = (j < f.size() ? j + 1 : j) - i;
                break;
            }
            case '%':
                // "%d" is the one-letter custom pattern "d"; the next letter is handled on its own.
                if (i + 1 < f.size() && f[i + 1] != '%') {
                    // The recursion gets a single character that is not '%', so it goes one level
                    // deep.
                    std::string one = formatCustom(value, f.substr(i + 1, 1));
                    out += one;
                    n = 2;
                } else {
                    n = 1;
                }
                break;
            case '\\':
                if (i + 1 < f.size()) {
                    out += f[i + 1];
                    n = 2;
                } else {
                    n = 1;
                }
                break;
            default:
                n = 1;
                out += c;
                break;
        }
        i += n;
    }
    return out;
}

}  // namespace

std::string DateTime::ToString() const { return ToString("G"); }

std::string DateTime::ToString(std::string_view format) const {
    if (format.empty()) format = "G";
    // A single character is looked up as a standard format, which is why a custom one-letter
    // pattern needs the '%' form. Anything longer goes to formatCustom as it stands.
    if (format.size() == 1) {
        std::optional<invariant::StandardPattern> standard = invariant::StandardFormat(format[0]);
        if (!standard) {
            engine::Debug::LogWarning("DateTime: unknown standard format \"" + std::string(format) + "\"");
            return formatCustom(*this, "MM/dd/yyyy HH:mm:ss");
        }
        // Conversion treats an Unspecified value as local, so r, R and U shift it by the local
        // offset.
        DateTime shown = standard->universal ? ToUniversalTime() : *this;
        return formatCustom(shown, standard->pattern);
    }
    return formatCustom(*this, format);
}

}  // namespace platform
