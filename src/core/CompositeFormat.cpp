#include "core/CompositeFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// ---- digits of floating point values ----

// Shortest round-trip digits of |v| and the decimal exponent of the first digit (v = d.ddd × 10^exp).
template <class F>
void ShortestDigits(F v, std::string& digits, int& exp) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof(buf), std::fabs(v), std::chars_format::scientific);
    const std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
    const size_t e = text.find('e');
    digits.clear();
    for (char c : text.substr(0, e))
        if (c != '.') digits.push_back(c);
    exp = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string ExponentText(int exp, int minDigits) {
    std::string out = exp < 0 ? "-" : "+";
    std::string d = std::to_string(exp < 0 ? -exp : exp);
    while (static_cast<int>(d.size()) < minDigits) d.insert(d.begin(), '0');
    return out + d;
}

// Digits and exponent laid out in the general style: fixed unless the exponent is at least `precision`
// (or beyond the digits) or below -4.
std::string GeneralLayout(bool negative, const std::string& digits, int exp, int precision) {
    std::string out = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    const int pointPos = exp + 1;
    if (pointPos > std::max(count, precision) || pointPos < -3) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        out += 'E';
        out += ExponentText(exp, 2);
        return out;
    }
    if (pointPos <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-pointPos), '0');
        out += digits;
    } else if (pointPos >= count) {
        out += digits;
        out.append(static_cast<size_t>(pointPos - count), '0');
    } else {
        out.append(digits, 0, static_cast<size_t>(pointPos));
        out += '.';
        out.append(digits, static_cast<size_t>(pointPos), std::string::npos);
    }
    return out;
}

template <class F>
std::string DefaultText(F v, int precision) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    std::string digits;
    int exp = 0;
    ShortestDigits(v, digits, exp);
    return GeneralLayout(std::signbit(v), digits, exp, precision);
}

// Fixed text of |v| with `decimals` digits after the point, rounded half away from zero on the exact
// value (digits well past the cut decide, so a value just below a half is not rounded up).
std::string FixedMagnitude(double v, int decimals) {
    constexpr int kGuard = 25;
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof(buf), std::fabs(v), std::chars_format::fixed, decimals + kGuard);
    std::string text(buf, static_cast<size_t>(r.ptr - buf));
    const size_t point = text.find('.');
    const bool up = text[point + 1 + static_cast<size_t>(decimals)] >= '5';
    text.resize(decimals == 0 ? point : point + 1 + static_cast<size_t>(decimals));
    if (up) {
        size_t k = text.size();
        while (k > 0) {
            --k;
            if (text[k] == '.') continue;
            if (text[k] == '9') {
                text[k] = '0';
                continue;
            }
            ++text[k];
            break;
        }
        if (k == 0 && text[0] == '0') text.insert(text.begin(), '1');
    }
    return text;
}

std::string GroupThousands(const std::string& fixed) {
    const size_t point = fixed.find('.');
    const std::string intPart = fixed.substr(0, point);
    std::string out;
    for (size_t k = 0; k < intPart.size(); ++k) {
        if (k > 0 && (intPart.size() - k) % 3 == 0) out += ',';
        out += intPart[k];
    }
    if (point != std::string::npos) out += fixed.substr(point);
    return out;
}

// A custom numeric format: '0' (digit or zero), '#' (digit if any), '.' (decimal point), ',' between
// placeholders (grouping), '%' (× 100); other characters are copied.
std::string CustomNumeric(double v, std::string_view format) {
    size_t firstPh = std::string_view::npos, lastPh = 0;
    for (size_t k = 0; k < format.size(); ++k)
        if (format[k] == '0' || format[k] == '#' || format[k] == '.' || format[k] == ',') {
            if (firstPh == std::string_view::npos) firstPh = k;
            lastPh = k;
        }
    if (firstPh == std::string_view::npos) return std::string(format);
    const std::string_view prefix = format.substr(0, firstPh);
    const std::string_view body = format.substr(firstPh, lastPh - firstPh + 1);
    const std::string_view suffix = format.substr(lastPh + 1);
    if (format.find('%') != std::string_view::npos) v *= 100.0;
    const size_t point = body.find('.');
    const std::string_view intSpec = body.substr(0, point);
    const std::string_view fracSpec = point == std::string_view::npos ? std::string_view{} : body.substr(point + 1);
    int minInt = 0;
    bool grouping = false;
    for (size_t k = 0; k < intSpec.size(); ++k) {
        if (intSpec[k] == '0') ++minInt;
        // A "," between placeholders groups thousands (a trailing one would scale, which is not read).
        if (intSpec[k] == ',' && k + 1 < intSpec.size()) grouping = true;
    }
    int minFrac = 0, maxFrac = 0;
    for (char c : fracSpec) {
        if (c == '0')
            minFrac = ++maxFrac;
        else if (c == '#')
            ++maxFrac;
    }
    std::string fixed = FixedMagnitude(v, std::min(maxFrac, 99));
    size_t p = fixed.find('.');
    std::string intPart = fixed.substr(0, p);
    std::string frac = p == std::string::npos ? "" : fixed.substr(p + 1);
    while (static_cast<int>(frac.size()) > minFrac && !frac.empty() && frac.back() == '0') frac.pop_back();
    if (intPart == "0" && minInt == 0) intPart.clear();
    while (static_cast<int>(intPart.size()) < minInt) intPart.insert(intPart.begin(), '0');
    if (grouping) intPart = GroupThousands(intPart);
    std::string out;
    if (std::signbit(v)) out += '-';
    out += prefix;
    out += intPart;
    if (!frac.empty()) out += '.' + frac;
    if (intPart.empty() && frac.empty()) out += '0';
    out += suffix;
    return out;
}

int PrecisionOf(std::string_view format, int fallback) {
    if (format.size() <= 1) return fallback;
    int v = 0;
    for (char c : format.substr(1)) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
        if (v > 99) return -1;  // more digits than any double carries
    }
    return v;
}

bool IsStandardFormat(std::string_view format) {
    return !format.empty() && ((format[0] >= 'A' && format[0] <= 'Z') || (format[0] >= 'a' && format[0] <= 'z')) &&
           PrecisionOf(format, 0) >= 0;
}

std::string ScientificText(double v, int decimals, bool upper, int expDigits) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof(buf), std::fabs(v), std::chars_format::scientific, decimals);
    const std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
    const size_t e = text.find('e');
    std::string out = std::signbit(v) && v != 0 ? "-" : "";
    out += text.substr(0, e);
    out += upper ? 'E' : 'e';
    out += ExponentText(std::atoi(std::string(text.substr(e + 1)).c_str()), expDigits);
    return out;
}

std::string SignedFixed(double v, int decimals, bool group) {
    std::string m = FixedMagnitude(v, decimals);
    if (group) m = GroupThousands(m);
    // A negative value keeps its sign even when it rounds to zero ("-0.0"), as the invariant culture does.
    return (std::signbit(v) ? "-" : "") + m;
}

// Standard formats of floating point values (`precision` is the type's general precision).
std::string FormatFloating(double v, bool isFloat, std::string_view format) {
    const int generalPrecision = isFloat ? 7 : 15;
    if (format.empty() || format == "R" || format == "r" || format == "G" || format == "g")
        return isFloat ? FloatDefaultText(static_cast<float>(v)) : DoubleDefaultText(v);
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    if (!IsStandardFormat(format)) return CustomNumeric(v, format);
    const char f = format[0];
    switch (f) {
        case 'F':
        case 'f':
            return SignedFixed(v, PrecisionOf(format, 2), false);
        case 'N':
        case 'n':
            return SignedFixed(v, PrecisionOf(format, 2), true);
        case 'P':
        case 'p':
            return SignedFixed(v * 100.0, PrecisionOf(format, 2), true) + " %";
        case 'E':
        case 'e':
            return ScientificText(v, PrecisionOf(format, 6), f == 'E', 3);
        case 'G':
        case 'g': {
            int p = PrecisionOf(format, generalPrecision);
            if (p == 0) p = generalPrecision;
            if (v == 0) return "0";
            char buf[64];
            std::snprintf(buf, sizeof(buf), "%.*e", p - 1, std::fabs(v));
            std::string text(buf);
            const size_t e = text.find('e');
            std::string digits;
            for (char c : text.substr(0, e))
                if (c != '.') digits.push_back(c);
            while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
            return GeneralLayout(std::signbit(v), digits, std::atoi(text.c_str() + e + 1), p);
        }
        default:
            throw std::invalid_argument("Format specifier was invalid: '" + std::string(format) + "'");
    }
}

std::string FormatInteger(bool isSigned, int64_t i, uint64_t u, uint8_t size, std::string_view format) {
    const bool negative = isSigned && i < 0;
    const uint64_t magnitude = isSigned ? (negative ? 0 - static_cast<uint64_t>(i) : static_cast<uint64_t>(i)) : u;
    if (format.empty()) return (negative ? "-" : "") + std::to_string(magnitude);
    if (!IsStandardFormat(format))
        return CustomNumeric(isSigned ? static_cast<double>(i) : static_cast<double>(u), format);
    const char f = format[0];
    switch (f) {
        case 'D':
        case 'd':
        case 'G':
        case 'g': {
            std::string digits = std::to_string(magnitude);
            const int p = (f == 'D' || f == 'd') ? PrecisionOf(format, 0) : 0;
            while (static_cast<int>(digits.size()) < p) digits.insert(digits.begin(), '0');
            return (negative ? "-" : "") + digits;
        }
        case 'X':
        case 'x': {
            uint64_t bits = isSigned ? static_cast<uint64_t>(i) : u;
            if (size < 8) bits &= (UINT64_C(1) << (8 * size)) - 1;
            char buf[32];
            std::snprintf(buf, sizeof(buf), f == 'X' ? "%llX" : "%llx", static_cast<unsigned long long>(bits));
            std::string digits(buf);
            const int p = PrecisionOf(format, 0);
            while (static_cast<int>(digits.size()) < p) digits.insert(digits.begin(), '0');
            return digits;
        }
        default: {
            const double v = isSigned ? static_cast<double>(i) : static_cast<double>(u);
            return FormatFloating(v, false, f == 'R' || f == 'r' ? std::string_view{} : format);
        }
    }
}

}  // namespace

std::string FloatDefaultText(float v) { return DefaultText(v, 7); }
std::string DoubleDefaultText(double v) { return DefaultText(v, 15); }

std::string FormatArg::Format(std::string_view format) const {
    switch (kind_) {
        case Kind::Null:
            return {};
        case Kind::Bool:
            return i_ != 0 ? "True" : "False";
        case Kind::Text:
            return text_;
        case Kind::Signed:
            return FormatInteger(true, i_, 0, size_, format);
        case Kind::Unsigned:
            return FormatInteger(false, 0, u_, size_, format);
        case Kind::Float:
            return FormatFloating(d_, true, format);
        case Kind::Double:
            return FormatFloating(d_, false, format);
    }
    return {};
}

void AppendCompositeFormat(std::string& out, std::string_view format, const std::vector<FormatArg>& args) {
    const auto bad = [&] {
        throw std::invalid_argument("Input string was not in a correct format: '" + std::string(format) + "'");
    };
    size_t k = 0;
    const size_t n = format.size();
    while (k < n) {
        const char c = format[k];
        if (c == '}') {
            if (k + 1 < n && format[k + 1] == '}') {
                out += '}';
                k += 2;
                continue;
            }
            bad();
        }
        if (c != '{') {
            out += c;
            ++k;
            continue;
        }
        if (k + 1 < n && format[k + 1] == '{') {
            out += '{';
            k += 2;
            continue;
        }
        // An item: {index[,alignment][:format]}
        ++k;
        while (k < n && format[k] == ' ') ++k;
        if (k >= n || format[k] < '0' || format[k] > '9') bad();
        size_t index = 0;
        while (k < n && format[k] >= '0' && format[k] <= '9') {
            index = index * 10 + static_cast<size_t>(format[k] - '0');
            if (index > 1000000) bad();
            ++k;
        }
        while (k < n && format[k] == ' ') ++k;
        int alignment = 0;
        if (k < n && format[k] == ',') {
            ++k;
            while (k < n && format[k] == ' ') ++k;
            bool left = false;
            if (k < n && format[k] == '-') {
                left = true;
                ++k;
            }
            if (k >= n || format[k] < '0' || format[k] > '9') bad();
            while (k < n && format[k] >= '0' && format[k] <= '9') {
                alignment = alignment * 10 + (format[k] - '0');
                if (alignment > 1000000) bad();
                ++k;
            }
            if (left) alignment = -alignment;
            while (k < n && format[k] == ' ') ++k;
        }
        std::string itemFormat;
        if (k < n && format[k] == ':') {
            ++k;
            while (k < n && format[k] != '}') {
                if (format[k] == '{') bad();
                itemFormat += format[k++];
            }
        }
        if (k >= n || format[k] != '}') bad();
        ++k;
        if (index >= args.size())
            throw std::invalid_argument(
                "Index (zero based) must be greater than or equal to zero and less than the size of the argument list");
        const std::string text = args[index].Format(itemFormat);
        const int width = alignment < 0 ? -alignment : alignment;
        const int pad = width - static_cast<int>(text.size());
        if (pad > 0 && alignment > 0) out.append(static_cast<size_t>(pad), ' ');
        out += text;
        if (pad > 0 && alignment < 0) out.append(static_cast<size_t>(pad), ' ');
    }
}

std::string CompositeFormat(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    AppendCompositeFormat(out, format, args);
    return out;
}
