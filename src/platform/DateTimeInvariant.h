#pragma once
// The invariant culture's calendar texts and standard date patterns, shared by DateTime's formatter and
// parsers. Internal to the platform layer.
#include <optional>
#include <string_view>

namespace platform::invariant {

inline constexpr std::string_view kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                                     "July",    "August",   "September", "October", "November", "December"};
inline constexpr std::string_view kMonthAbbreviations[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline constexpr std::string_view kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
inline constexpr std::string_view kDayAbbreviations[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
inline constexpr std::string_view kAM = "AM";
inline constexpr std::string_view kPM = "PM";
inline constexpr std::string_view kEra = "A.D.";

struct StandardPattern {
    std::string_view pattern;
    bool universal;  // the value is shown converted to UTC (r, R, U)
};

// The custom pattern behind a one-letter standard format, or nothing for a letter that names none.
inline std::optional<StandardPattern> StandardFormat(char letter) {
    switch (letter) {
        case 'd': return StandardPattern{"MM/dd/yyyy", false};
        case 'D': return StandardPattern{"dddd, dd MMMM yyyy", false};
        case 'f': return StandardPattern{"dddd, dd MMMM yyyy HH:mm", false};
        case 'F': return StandardPattern{"dddd, dd MMMM yyyy HH:mm:ss", false};
        case 'g': return StandardPattern{"MM/dd/yyyy HH:mm", false};
        case 'G': return StandardPattern{"MM/dd/yyyy HH:mm:ss", false};
        case 'm':
        case 'M': return StandardPattern{"MMMM dd", false};
        case 'o':
        case 'O': return StandardPattern{"yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK", false};
        case 'r':
        case 'R': return StandardPattern{"ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", true};
        case 's': return StandardPattern{"yyyy'-'MM'-'dd'T'HH':'mm':'ss", false};
        case 't': return StandardPattern{"HH:mm", false};
        case 'T': return StandardPattern{"HH:mm:ss", false};
        case 'u': return StandardPattern{"yyyy'-'MM'-'dd HH':'mm':'ss'Z'", false};
        case 'U': return StandardPattern{"dddd, dd MMMM yyyy HH:mm:ss", true};
        case 'y':
        case 'Y': return StandardPattern{"yyyy MMMM", false};
        default: return std::nullopt;
    }
}

}  // namespace platform::invariant
