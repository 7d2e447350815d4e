#pragma once
// Composite formatting: "{index[,alignment][:format]}" items filled from a list of arguments, "{{" and
// "}}" for literal braces, in the invariant culture. Arguments keep their kind (integer, floating point,
// text) so that numeric formats apply: D[n], X[n]/x[n], F[n], N[n], G and E for numbers; texts ignore
// the format; a custom numeric format of "0", "#", "." and "," placeholders with literal text around them
// is also read. Floating point numbers without a format use their shortest round-trip text ("0.1",
// "1E+10", "NaN", "Infinity"). A malformed format or an index beyond the arguments gives an
// std::invalid_argument error, as composite formatting does.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class FormatArg {
public:
    enum class Kind : uint8_t { Null, Signed, Unsigned, Float, Double, Text, Bool };

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}                             // NOLINT(google-explicit-constructor)
    FormatArg(bool v) : kind_(Kind::Bool), i_(v ? 1 : 0) {}  // NOLINT(google-explicit-constructor)
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
        FormatArg(T v) {  // NOLINT(google-explicit-constructor)
        size_ = static_cast<uint8_t>(sizeof(T));
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Signed;
            i_ = static_cast<int64_t>(v);
        } else {
            kind_ = Kind::Unsigned;
            u_ = static_cast<uint64_t>(v);
        }
    }
    template <class T>
    requires std::is_enum_v<T> FormatArg(T v)
        : FormatArg(static_cast<std::underlying_type_t<T>>(v)) {}     // NOLINT(google-explicit-constructor)
    FormatArg(char c) : kind_(Kind::Text), text_(1, c) {}             // NOLINT(google-explicit-constructor)
    FormatArg(float v) : kind_(Kind::Float), d_(v) {}                 // NOLINT(google-explicit-constructor)
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}               // NOLINT(google-explicit-constructor)
    FormatArg(std::string_view s) : kind_(Kind::Text), text_(s) {}    // NOLINT(google-explicit-constructor)
    FormatArg(const std::string& s) : kind_(Kind::Text), text_(s) {}  // NOLINT(google-explicit-constructor)
    FormatArg(const char* s)                                          // NOLINT(google-explicit-constructor)
        : kind_(s ? Kind::Text : Kind::Null), text_(s ? s : "") {}

    Kind kind() const { return kind_; }
    // The argument written with a format text ("" for the default).
    std::string Format(std::string_view format) const;

private:
    Kind kind_ = Kind::Null;
    uint8_t size_ = 4;  // byte width of an integer (for hexadecimal texts of negative values)
    int64_t i_ = 0;
    uint64_t u_ = 0;
    double d_ = 0.0;
    std::string text_;
};

// Appends the formatted text to out. Throws std::invalid_argument for a malformed format.
void AppendCompositeFormat(std::string& out, std::string_view format, const std::vector<FormatArg>& args);
std::string CompositeFormat(std::string_view format, const std::vector<FormatArg>& args);

// The shortest text that reads back as the same value, in the invariant culture's default style
// ("1.5", "-0", "1E+10", "1E-05", "NaN", "Infinity", "-Infinity").
std::string FloatDefaultText(float v);
std::string DoubleDefaultText(double v);
