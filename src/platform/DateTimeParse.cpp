// DateTime::Parse and DateTime::ParseExact in the invariant culture.
#include <cctype>
#include <cstdint>
#include <string>

#include "platform/DateTime.h"
#include "platform/DateTimeInvariant.h"

namespace platform {

namespace {

// What a text said; -1 marks a field it did not give.
struct Fields {
    // The date fields start at -1 so that finish can tell a missing one from a given one. The time
    // fields start at 0, so a date alone means midnight.
    int32_t year = -1;
    int32_t month = -1;
    int32_t day = -1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int64_t fraction = 0;    // ticks below the second
    int32_t meridiem = -1;   // 0 AM, 1 PM
    bool twelveHour = false; // the hour came from an 'h' field
    int32_t dayOfWeek = -1;
    bool zone = false;
    int64_t offsetTicks = 0; // local time of the text minus UTC
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// std::tolower is undefined for negative values other than EOF, and char may be signed, hence the
// cast.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A reading position over text it does not own. pos_ stays at or below the text's size, which the
// subtractions text_.size() - pos_ rely on, so setPos may only be given a value that came from
// pos(). The matching methods move the cursor on success only, and copying a Cursor is a cheap way
// to look ahead.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    // Gives '\0' beyond the end, so callers can test the next character without asking atEnd
    // first.
    char peek(size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
    // Never past the end of the text.
    void advance(size_t n = 1) { pos_ = n < text_.size() - pos_ ? pos_ + n : text_.size(); }
    size_t pos() const { return pos_; }
    void setPos(size_t p) { pos_ = p; }

    void skipSpaces() {
        while (!atEnd() && isSpace(text_[pos_])) ++pos_;
    }
    bool take(char c) {
        if (atEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    // Counts without moving; the date and year readers choose the form of the text by this width.
    size_t digitRun() const {
        size_t n = 0;
        while (pos_ + n < text_.size() && isDigit(text_[pos_ + n])) ++n;
        return n;
    }
    // Between minDigits and maxDigits digits (as many as there are, up to the maximum).
    bool digits(size_t minDigits, size_t maxDigits, int64_t& value) {
        // n counts every digit consumed, even after v has stopped growing. Reading at most two
        // digits from "0601" gives 6 and leaves "01". With too few digits neither the cursor nor
        // value changes.
        size_t n = 0;
        int64_t v = 0;
        while (n < maxDigits && pos_ + n < text_.size() && isDigit(text_[pos_ + n])) {
            // Past any valid field the value stops growing (it stays too large), so it never wraps.
            if (v < kDigitsCap) v = v * 10 + (text_[pos_ + n] - '0');
            ++n;
        }
        if (n < minDigits) return false;
        pos_ += n;
        value = v;
        return true;
    }
    bool digits(size_t minDigits, size_t maxDigits, int32_t& value) {
        int64_t v = 0;
        if (!digits(minDigits, maxDigits, v)) return false;
        // Saturates instead of wrapping, so an oversized field stays too large and the later range
        // checks refuse it.
        value = v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
        return true;
    }
    std::string_view word() const {
        size_t n = 0;
        while (pos_ + n < text_.size() && isAlpha(text_[pos_ + n])) ++n;
        return text_.substr(pos_, n);
    }
    // Matches `s` ignoring case.
    bool takeWord(std::string_view s) {
        if (text_.size() - pos_ < s.size() || !equalsIgnoreCase(text_.substr(pos_, s.size()), s)) return false;
        pos_ += s.size();
        return true;
    }
    // The longest of the names that starts here (ignoring case); its index, or -1.
    template <size_t N>
    int takeName(const std::string_view (&names)[N]) {
        int best = -1;
        size_t bestLength = 0;
        for (size_t k = 0; k < N; ++k) {
            std::string_view name = names[k];
            if (name.size() > bestLength && text_.size() - pos_ >= name.size() &&
                equalsIgnoreCase(text_.substr(pos_, name.size()), name)) {
                best = static_cast<int>(k);
                bestLength = name.size();
            }
        }
        // Without a match bestLength is 0, the cursor stays and the caller can try another table.
        // No word boundary is checked: "June" read against the abbreviations matches "Jun" and
        // leaves "e".
        pos_ += bestLength;
        return best;
    }

private:
    // Below this cap one more step of v * 10 + digit stays under 10^18, which fits int64_t.
    static constexpr int64_t kDigitsCap = INT64_C(100000000000000000);
    std::string_view text_;
    size_t pos_ = 0;
};

int32_t fullYearFromTwoDigits(int32_t yy) { return yy < 50 ? 2000 + yy : 1900 + yy; }

// A fraction of 1..7 digits as ticks.
int64_t fractionTicks(int64_t digitsValue, size_t digitCount) {
    // The digit count is needed because the value has lost its leading zeros: "5" becomes 5000000
    // ticks, "05" becomes 500000. No digits at all leaves 0.
    for (size_t k = digitCount; k < 7; ++k) digitsValue *= 10;
    return digitsValue;
}

// "Z", "+hh", "+hh:mm", "+hhmm" (or '-').
bool parseOffset(Cursor& c, Fields& f) {
    char sign = c.peek();
    if (sign != '+' && sign != '-') return false;
    size_t start = c.pos();
    c.advance();
    int32_t hours = 0, minutes = 0;
    if (!c.digits(1, 2, hours)) {
        // A sign with no hour after it is not an offset, so the sign is given back.
        c.setPos(start);
        return false;
    }
    if (c.take(':')) {
        if (!c.digits(2, 2, minutes)) {
            c.setPos(start);
            return false;
        }
    } else if (c.digitRun() >= 2) {
        // In "+0530" the hour took "05" and "30" is left for the minutes. A single leftover digit
        // is not read and stays for the caller to deal with.
        c.digits(2, 2, minutes);
    }
    if (hours > 14 || minutes > 59) return false;
    int64_t t = hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute;
    f.zone = true;
    // The sign applies to hours and minutes together: "-03:30" is minus three and a half hours.
    f.offsetTicks = sign == '-' ? -t : t;
    return true;
}

// Turns the collected fields into a value. The order matters: missing date fields are filled in
// first because TryCreate refuses -1, the 12-hour clock is resolved before the hour is validated,
// and the weekday is compared before any zone shift, against the date as written.
std::optional<DateTime> finish(Fields f) {
    if (f.year < 0 && f.month < 0 && f.day < 0) {
        DateTime today = DateTime::Now();
        f.year = today.Year();
        f.month = today.Month();
        f.day = today.Day();
    } else if (f.month < 0 && f.day < 0) {
        // A year alone, as from the pattern "yyyy", means January 1 of that year.
        f.month = 1;
        f.day = 1;
    } else {
        // Some of the date was given: "6/1" gets the current year, and a year with a month gets
        // day 1.
        if (f.year < 0) f.year = DateTime::Now().Year();
        if (f.month < 0) f.month = 1;
        if (f.day < 0) f.day = 1;
    }
    if (f.meridiem >= 0) {
        // With a mark, 8 PM becomes 20, 12 PM stays 12, 12 AM becomes 0, and 13 PM is refused.
        if (f.hour > 12) return std::nullopt;
        if (f.meridiem == 1 && f.hour < 12) f.hour += 12;
        if (f.meridiem == 0 && f.hour == 12) f.hour = 0;
    } else if (f.twelveHour && f.hour > 12) {
        // An hour from an 'h' field without AM or PM is taken as it stands, so 12 means noon, but
        // 15 is refused.
        return std::nullopt;
    }
    std::optional<DateTime> made = DateTime::TryCreate(f.year, f.month, f.day, f.hour, f.minute, f.second);
    if (!made) return std::nullopt;
    // TryCreate takes nothing finer than milliseconds, so the ticks are added afterwards. The
    // fraction is below one second, so even the last second of 9999 stays in range.
    DateTime value = DateTime::SpecifyKind(made->AddTicks(f.fraction), DateTimeKind::Unspecified);
    // A day name that contradicts the date refuses the text: "Wed, 01 Jun 2021" fails because that
    // day was a Tuesday.
    if (f.dayOfWeek >= 0 && static_cast<int32_t>(value.DayOfWeek()) != f.dayOfWeek) return std::nullopt;
    if (f.zone) {
        // 08:30 at +02:00 is 06:30 UTC. The range is tested here because the DateTime constructor
        // would clamp an outside value instead of refusing it.
        int64_t utc = value.Ticks() - f.offsetTicks;
        if (utc < DateTime::MinTicks || utc > DateTime::MaxTicks) return std::nullopt;
        return DateTime::SpecifyKind(DateTime(utc), DateTimeKind::Utc).ToLocalTime();
    }
    return value;
}

// ---- ParseExact -------------------------------------------------------------------------------------

size_t repeatCount(std::string_view f, size_t i) {
    size_t n = 1;
    while (i + n < f.size() && f[i + n] == f[i]) ++n;
    return n;
}

// Matches case exactly. A mismatch can leave the cursor partway through the literal, so callers
// give up the whole match. An escaped Z arrives here as well and states the zone, whereas a bare Z
// in a pattern is matched as an ordinary character and does not.
bool matchLiteral(Cursor& c, std::string_view literal, Fields& f) {
    for (char ch : literal) {
        if (!c.take(ch)) return false;
    }
    // A quoted "GMT" or "Z" (as in the r and u patterns) states the zone.
    if (literal == "GMT" || literal == "Z") {
        f.zone = true;
        f.offsetTicks = 0;
    }
    return true;
}

// Reads text by the same runs that formatCustom writes. There is no backtracking: the first
// mismatch ends the parse, leaving c and f half changed for the caller to discard. If a field
// occurs twice, the last one wins. The text may still have characters left on success, so the
// caller must check for the end.
bool matchPattern(Cursor& c, std::string_view p, Fields& f) {
    size_t i = 0;
    while (i < p.size()) {
        char ch = p[i];
        size_t n = repeatCount(p, i);
        // One-letter fields take one or two digits, longer ones exactly that many.
        size_t minD = n == 1 ? 1 : 2;
        size_t maxD = 2;
        switch (ch) {
            case 'y':
                if (n <= 2) {
                    int32_t yy = 0;
                    if (!c.digits(n, 2, yy)) return false;
                    f.year = fullYearFromTwoDigits(yy);
                } else {
                    // Three or more letters demand exactly that many digits, so "yyyy" does not
                    // accept "21" and "yyyyy" needs "02021".
                    if (!c.digits(n, n, f.year)) return false;
                }
                break;
            case 'M':
                if (n <= 2) {
                    if (!c.digits(minD, maxD, f.month)) return false;
                } else {
                    int k = n == 3 ? c.takeName(invariant::kMonthAbbreviations) : c.takeName(invariant::kMonthNames);
                    if (k < 0) return false;
                    f.month = k + 1;
                }
                break;
            case 'd':
                if (n <= 2) {
                    if (!c.digits(minD, maxD, f.day)) return false;
                } else {
                    int k = n == 3 ? c.takeName(invariant::kDayAbbreviations) : c.takeName(invariant::kDayNames);
                    if (k < 0) return false;
                    f.dayOfWeek = k;
                }
                break;
            case 'h':
                if (!c.digits(minD, maxD, f.hour)) return false;
                // Lets finish refuse hours above 12, which an 'H' field may have.
                f.twelveHour = true;
                break;
            case 'H':
                if (!c.digits(minD, maxD, f.hour)) return false;
                break;
            case 'm':
                if (!c.digits(minD, maxD, f.minute)) return false;
                break;
            case 's':
                if (!c.digits(minD, maxD, f.second)) return false;
                break;
            case 'f':
            case 'F': {
                size_t digits = n > 7 ? 7 : n;
                int64_t v = 0;
                size_t before = c.pos();
                // 'f' insists on the full number of digits; 'F' takes up to that many, or none.
                // The distance the cursor moved then gives the scale, so "5" under FFF is half a
                // second.
                if (!c.digits(ch == 'f' ? digits : 0, digits, v)) return false;
                f.fraction = fractionTicks(v, c.pos() - before);
                break;
            }
            case 't':
                if (n == 1) {
                    // A single t reads one letter only, so "PM" leaves its "M" for the rest of the
                    // pattern. At the end of the text peek gives '\0', which fails here.
                    char m = lower(c.peek());
                    if (m != 'a' && m != 'p') return false;
                    f.meridiem = m == 'p' ? 1 : 0;
                    c.advance();
                } else if (c.takeWord(invariant::kAM)) {
                    f.meridiem = 0;
                } else if (c.takeWord(invariant::kPM)) {
                    f.meridiem = 1;
                } else {
                    return false;
                }
                break;
            case 'g':
                // The era has to be present but sets no field.
                if (!c.takeWord(invariant::kEra)) return false;
                break;
            case 'z': {
                char sign = c.peek();
                if (sign != '+' && sign != '-') return false;
                c.advance();
                int32_t hours = 0, minutes = 0;
                // z takes one or two hour digits, zz exactly two, and zzz also demands a colon and
                // two minute digits. The looser forms that parseOffset accepts are not allowed
                // here.
                if (!c.digits(n == 1 ? 1 : 2, 2, hours)) return false;
                if (n >= 3 && (!c.take(':') || !c.digits(2, 2, minutes))) return false;
                if (hours > 14 || minutes > 59) return false;
                int64_t t = hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute;
                f.zone = true;
                f.offsetTicks = sign == '-' ? -t : t;
                break;
            }
            case 'K':
                // K may also match nothing: a text without a zone passes and the result stays
                // Unspecified, which mirrors what the formatter writes for each kind.
                n = 1;
                if (c.take('Z')) {
                    f.zone = true;
                    f.offsetTicks = 0;
                } else if (c.peek() == '+' || c.peek() == '-') {
                    if (!parseOffset(c, f)) return false;
                }
                break;
            case '\'':
            case '"': {
                // The literal is gathered without its escapes first, so that matchLiteral sees the
                // whole word and can recognise a zone name.
                std::string literal;
                size_t j = i + 1;
                while (j < p.size() && p[j] != ch) {
                    if (p[j] == '\\' && j + 1 < p.size()) ++j;
                    literal += p[j];
                    ++j;
                }
                // Stricter than the formatter, which lets an open quote run to the end of the
                // pattern.
                if (j >= p.size()) return false;  // unterminated quote
                if (!matchLiteral(c, literal, f)) return false;
                n = j + 1 - i;
                break;
            }
            case '%':
                if (i + 1 >= p.size() || p[i + 1] == '%') return false;
                // Passing a single character makes the next letter a one-letter field, whatever
                // run follows it. A quote or backslash after '%' fails, since its one-character
                // pattern is incomplete.
                if (!matchPattern(c, p.substr(i + 1, 1), f)) return false;
                n = 2;
                break;
            case '\\':
                if (i + 1 >= p.size()) return false;
                if (!matchLiteral(c, p.substr(i + 1, 1), f)) return false;
                n = 2;
                break;
            default:
                n = 1;
                // Spaces and separators must match one for one, so extra white space in the text
                // is a mismatch.
                if (!c.take(ch)) return false;
                break;
        }
        i += n;
    }
    return true;
}

// ---- Parse ------------------------------------------------------------------------------------------

bool parseYear(Cursor& c, int32_t& year) {
    // The width decides the reading: four digits are the year itself, one or two go through the
    // century rule, and three or more than four are refused.
    size_t run = c.digitRun();
    if (run == 4) return c.digits(4, 4, year);
    if (run == 1 || run == 2) {
        int32_t yy = 0;
        c.digits(1, 2, yy);
        year = fullYearFromTwoDigits(yy);
        return true;
    }
    return false;
}

// The AM or PM that follows, after optional spaces; the cursor stays when there is none.
bool parseMeridiem(Cursor& c, Fields& f) {
    size_t beforeMark = c.pos();
    c.skipSpaces();
    std::string_view w = c.word();
    // The whole word has to be AM or PM, so a longer word that merely starts that way is left
    // alone. Going back also returns the skipped spaces, which later steps look at.
    if (equalsIgnoreCase(w, invariant::kAM) || equalsIgnoreCase(w, invariant::kPM)) {
        f.meridiem = equalsIgnoreCase(w, invariant::kPM) ? 1 : 0;
        c.advance(w.size());
        return true;
    }
    c.setPos(beforeMark);
    return false;
}

// An hour with AM or PM and no minutes: "8 PM", "12am".
bool startsHourWithMeridiem(const Cursor& c) {
    // Works on a copy with throwaway fields, so the caller's cursor and fields stay untouched.
    // This is what tells "8 PM" from "8 June 2021".
    Cursor probe = c;
    Fields unused;
    int32_t hour = 0;
    return probe.digits(1, 2, hour) && parseMeridiem(probe, unused);
}

// H:mm[:ss[.fffffff]] [AM|PM], or H AM|PM
bool parseTime(Cursor& c, Fields& f) {
    if (!c.digits(1, 2, f.hour)) return false;
    if (parseMeridiem(c, f)) return true;
    // Without AM or PM right after the hour the minutes are required, so a bare "8" is no time.
    // One digit is enough: "8:5" is 08:05.
    if (!c.take(':') || !c.digits(1, 2, f.minute)) return false;
    if (c.take(':')) {
        if (!c.digits(1, 2, f.second)) return false;
        // The point is consumed only when a digit follows. In "08:30:00." it stays unread, and the
        // end check in parseGeneral refuses the text.
        if (c.peek() == '.' && isDigit(c.peek(1))) {
            c.advance();
            size_t before = c.pos();
            int64_t v = 0;
            c.digits(1, 7, v);
            if (isDigit(c.peek())) return false;  // more precision than a tick
            f.fraction = fractionTicks(v, c.pos() - before);
        }
    }
    parseMeridiem(c, f);
    return true;
}

bool parseDate(Cursor& c, Fields& f) {
    if (isAlpha(c.peek())) {
        // June 1, 2021 / Jun 1 2021 / June 2021 (its first day)
        int k = c.takeName(invariant::kMonthNames);
        // Full names have to be tried before abbreviations; otherwise "June" would be read as
        // "Jun" and the leftover "e" would break the rest.
        if (k < 0) k = c.takeName(invariant::kMonthAbbreviations);
        if (k < 0) return false;
        f.month = k + 1;
        c.skipSpaces();
        // Four digits straight after the month are a year, so this test must come before the day
        // is read, which would take "20" out of "2021".
        if (c.digitRun() == 4) {
            c.digits(4, 4, f.year);
            f.day = 1;
            return true;
        }
        if (!c.digits(1, 2, f.day)) return false;
        c.take(',');
        c.skipSpaces();
        return parseYear(c, f.year);
    }
    size_t run = c.digitRun();
    if (run == 4) {
        // 2021-06-01, 2021/6/1, 2021.06.01
        c.digits(4, 4, f.year);
        char sep = c.peek();
        if (sep != '-' && sep != '/' && sep != '.') return false;
        c.advance();
        if (!c.digits(1, 2, f.month)) return false;
        // The second separator must equal the first: "2021-06/01" is refused.
        if (!c.take(sep)) return false;
        return c.digits(1, 2, f.day);
    }
    if (run == 1 || run == 2) {
        int32_t first = 0;
        c.digits(1, 2, first);
        char sep = c.peek();
        if (sep == '/' || sep == '-' || sep == '.') {
            // month/day/year, or month/day of this year
            c.advance();
            f.month = first;
            if (!c.digits(1, 2, f.day)) return false;
            // Only the slash form may leave out the year: "6/1" is accepted, "6-1" and "6.1" are
            // not.
            if (!c.take(sep)) return sep == '/';
            return parseYear(c, f.year);
        }
        // 1 June 2021
        f.day = first;
        c.skipSpaces();
        int k = c.takeName(invariant::kMonthNames);
        if (k < 0) k = c.takeName(invariant::kMonthAbbreviations);
        if (k < 0) return false;
        f.month = k + 1;
        c.skipSpaces();
        // With the month as a word after the day, the year is required: "1 June" alone gives no
        // value.
        return parseYear(c, f.year);
    }
    return false;
}

std::optional<DateTime> parseGeneral(std::string_view text) {
    Cursor c(text);
    Fields f;
    c.skipSpaces();

    // Optional day name: "Tue, 01 Jun 2021 ...", "Tuesday, June 1, 2021".
    if (isAlpha(c.peek())) {
        size_t start = c.pos();
        int k = c.takeName(invariant::kDayNames);
        if (k < 0) k = c.takeName(invariant::kDayAbbreviations);
        // A further letter means this was only the start of some other word. "Tues" goes back to
        // the start, where parseDate refuses it as a month.
        if (k >= 0 && !isAlpha(c.peek())) {
            f.dayOfWeek = k;
            c.take(',');
            c.skipSpaces();
        } else {
            c.setPos(start);
        }
    }

    // A time alone is a time of today.
    bool timeOnly = c.digitRun() >= 1 && c.digitRun() <= 2 && (c.peek(c.digitRun()) == ':' || startsHourWithMeridiem(c));
    // Has to be decided before parseDate, which would take the 8 of "8:30" for a month or a day.
    if (timeOnly) {
        if (!parseTime(c, f)) return std::nullopt;
    } else {
        if (!parseDate(c, f)) return std::nullopt;
        if (c.peek() == 'T' || c.peek() == 't') {
            // After a T a time must follow; a date ending in a bare T is refused.
            c.advance();
            if (!parseTime(c, f)) return std::nullopt;
        } else {
            size_t beforeTime = c.pos();
            c.skipSpaces();
            // A time needs at least one space before it and must start with a digit. Otherwise the
            // spaces are given back and the zone step looks at what follows, as in "2021-06-01
            // GMT".
            if (c.pos() > beforeTime && isDigit(c.peek())) {
                if (!parseTime(c, f)) return std::nullopt;
            } else {
                c.setPos(beforeTime);
            }
        }
    }

    // Optional zone: Z, GMT, UTC, +hh:mm.
    size_t beforeZone = c.pos();
    c.skipSpaces();
    // Only a capital Z standing alone counts. offsetTicks keeps its initial 0, which is UTC.
    if (c.peek() == 'Z' && !isAlpha(c.peek(1))) {
        c.advance();
        f.zone = true;
    } else if (c.word().size() == 3 && (c.takeWord("GMT") || c.takeWord("UTC"))) {
        f.zone = true;
        // An offset may follow the name directly, as in "GMT+2", and then replaces the zero
        // offset.
        parseOffset(c, f);
    } else if (!parseOffset(c, f)) {
        c.setPos(beforeZone);
    }
    c.skipSpaces();
    // The optional steps above simply leave what they do not recognise, so this check is what
    // refuses trailing text.
    if (!c.atEnd()) return std::nullopt;
    return finish(f);
}

}  // namespace

std::optional<DateTime> DateTime::Parse(std::string_view text) { return parseGeneral(text); }

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view format) {
    std::string_view pattern = format;
    // A single letter names a standard format, as in ToString, so a one-letter custom field needs
    // "%d" here too.
    if (format.size() == 1) {
        std::optional<invariant::StandardPattern> standard = invariant::StandardFormat(format[0]);
        if (!standard) return std::nullopt;
        pattern = standard->pattern;
    }
    // An empty format gives no value here, while ToString reads it as "G".
    if (pattern.empty()) return std::nullopt;
    Cursor c(text);
    Fields f;
    // matchPattern stops when the pattern is used up, so leftover text has to be caught here.
    if (!matchPattern(c, pattern, f) || !c.atEnd()) return std::nullopt;
    return finish(f);
}

}  // namespace platform
