#pragma once
// Inline fixed-capacity texts of UTF-16 code units: plain values, copied on assignment, never allocating
// except when converted to a text. Texts come in and go out as UTF-8; the capacity counts UTF-16 units.
// A text longer than the capacity is logged ("string too large 7") and cut to its first units. Unit
// access outside the used units throws std::out_of_range ("Index out of range 5 max 1").
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Brisko::Collections {

namespace detail {

// UTF-8 to UTF-16: writes at most `capacity` units to `out` and returns the text's whole length in
// units (malformed bytes count as one U+FFFD each).
int32_t Utf8ToUtf16(std::string_view text, char16_t* out, int32_t capacity);
// UTF-16 units to UTF-8 (an unpaired surrogate becomes U+FFFD).
std::string Utf16ToUtf8(const char16_t* units, int32_t count);
void LogStringTooLarge(int32_t length);
[[noreturn]] void ThrowUnitIndex(int32_t index, int32_t count);

template <int32_t N>
struct FixedString {
    static constexpr int32_t MaxCount = N;
    int32_t count = 0;
    char16_t v[N] = {};

    FixedString() = default;
    // From a text (an empty one gives count 0).
    FixedString(std::string_view text) {  // NOLINT(google-explicit-constructor)
        const int32_t length = Utf8ToUtf16(text, v, N);
        if (length > N) LogStringTooLarge(length);
        count = length > N ? N : length;
    }
    FixedString(const char* text) : FixedString(text != nullptr ? std::string_view(text) : std::string_view()) {}  // NOLINT

    int32_t Length() const { return count; }

    char16_t operator[](int32_t index) const { return *Unit(index); }
    char16_t& operator[](int32_t index) { return *const_cast<char16_t*>(Unit(index)); }

    // The empty text for count 0, else the first count units.
    std::string ToString() const { return count <= 0 ? std::string() : Utf16ToUtf8(v, Used()); }
    explicit operator std::string() const { return ToString(); }

    // Equal to a text when the text has exactly the used units; an empty text equals only an empty value.
    bool operator==(std::string_view text) const {
        if (text.empty()) return count == 0;
        char16_t units[N];
        const int32_t length = Utf8ToUtf16(text, units, N);
        if (length > N || length != count) return false;
        for (int32_t i = 0; i < length; ++i)
            if (units[i] != v[i]) return false;
        return true;
    }
    bool operator==(const char* text) const { return *this == (text != nullptr ? std::string_view(text) : std::string_view()); }

    // Value equality: same count (within the capacity) and the same used units.
    bool Equals(const FixedString& other) const {
        if (count > N || count != other.count) return false;
        for (int32_t i = 0; i < count; ++i)
            if (v[i] != other.v[i]) return false;
        return true;
    }
    bool operator==(const FixedString& other) const { return Equals(other); }

    // h = 5381, then h = h * 33 + unit over the used units (32-bit wrap-around).
    int32_t GetHashCode() const {
        uint32_t h = 5381;
        for (int32_t i = 0; i < Used(); ++i) h = h * 33u + v[i];
        return static_cast<int32_t>(h);
    }

private:
    int32_t Used() const { return count < 0 ? 0 : (count > N ? N : count); }
    const char16_t* Unit(int32_t index) const {
        if (index < 0 || index >= N || index >= count) ThrowUnitIndex(index, count);
        return &v[index];
    }
};

}  // namespace detail

struct String_4 : detail::FixedString<4> {
    using FixedString::FixedString;
};
struct String_5 : detail::FixedString<5> {
    using FixedString::FixedString;
};
struct String_16 : detail::FixedString<16> {
    using FixedString::FixedString;
};

// One fixed text as the element of a serialized array.
struct String_4_Array {
    String_4 value;
};
struct String_5_Array {
    String_5 value;
};
struct String_16_Array {
    String_16 value;
};

}  // namespace Brisko::Collections
