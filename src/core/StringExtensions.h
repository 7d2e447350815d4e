#pragma once
// Operations on texts and text builders (a text builder is a std::string that is appended to and
// reused). A missing text is passed as nullptr where an operation accepts one.
#include <charconv>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "core/StringRef.h"

class stringExtensions {
public:
    stringExtensions() = delete;

    // Reads the whole text as a decimal integer; false (out unchanged) for an empty text, anything after
    // the number, or a value out of T's range.
    template <class T>
    static bool TryParseWhole(std::string_view s, T& out) {
        if (s.empty()) return false;
        T value{};
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (ec != std::errc() || ptr != s.data() + s.size()) return false;
        out = value;
        return true;
    }

    static int32_t CountMatch(std::string_view s, char c);
    static bool ContainsChar(std::string_view s, char c);
    // s without prefix when it starts with it and is longer than it; otherwise s unchanged.
    static std::string RemovePrefix(const std::string& s, std::string_view prefix);
    // The part before the last c, searching from the end down to position 2; "" when none.
    static std::string ClipFromEnd(std::string_view s, char c);
    // The part after the first c, searching positions 0 to length - 2; "" when none.
    static std::string ClipFromStart(std::string_view s, char c);
    // The part after the last c, searching from the end down to position 2; the whole text when none.
    static std::string ReadFromEndUntil(std::string_view s, char c);
    // The text in single quotes; "null" for a missing text.
    static std::string ToStringQuoted(std::string_view s);
    static std::string ToStringQuoted(const std::string* s);
    static std::string ToStringQuoted(const char* s);
    static std::string& ToStringQuoted(std::string_view s, std::string& builder);
    static std::string& ToStringQuoted(const std::string* s, std::string& builder);
    static std::string& AppendQuoted(std::string& builder, std::string_view s);
    static std::string& AppendQuoted(std::string& builder, const std::string* s);
    // callback(piece) for each piece before a separator (empty pieces included) and for a non-empty
    // last piece; nothing for an empty text. The pieces are views into s. Returns 0.
    static int32_t ForEachSplit(const std::string& s, char splitChar, const std::function<void(StringRef)>& callback);
};

class StringBuilderExtensions {
public:
    StringBuilderExtensions() = delete;
    // The builder's text; the builder is emptied (keeping its capacity) for reuse.
    static std::string ToStringAndClear(std::string& builder);
};
