/*
 * Cuts, counts, quotes and splits texts by scanning for a single byte, with no state kept between
 * calls. The cutting functions return new strings, while ForEachSplit hands out views that point
 * into its argument. The quoting overloads that take a pointer turn nullptr into the bare word
 * null and pass other texts on to the string_view forms, so a missing text differs from the quoted
 * 'null'.
 */
#include "core/StringExtensions.h"

#include <algorithm>

int32_t stringExtensions::CountMatch(std::string_view s, char c) {
    return static_cast<int32_t>(std::count(s.begin(), s.end(), c));
}

bool stringExtensions::ContainsChar(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }

std::string stringExtensions::RemovePrefix(const std::string& s, std::string_view prefix) {
    // The strict size test keeps a text that equals the prefix: removing "ab" from "ab" gives
    // "ab", not "".
    if (s.size() > prefix.size() && std::string_view(s).starts_with(prefix)) return s.substr(prefix.size());
    return s;
}

std::string stringExtensions::ClipFromEnd(std::string_view s, char c) {
    // The test runs before the decrement, so 2 is the lowest index read and texts of up to two
    // characters skip the loop. With '.', "a.b.c" gives "a.b".
    for (size_t k = s.size(); k-- > 2;)
        if (s[k] == c) return std::string(s.substr(0, k));
    return {};
}

std::string stringExtensions::ClipFromStart(std::string_view s, char c) {
    // Written as k + 1 < size because size - 1 would wrap around for an empty text.
    for (size_t k = 0; k + 1 < s.size(); ++k)
        if (s[k] == c) return std::string(s.substr(k + 1));
    return {};
}

std::string stringExtensions::ReadFromEndUntil(std::string_view s, char c) {
    // With '/', "ab/c" gives "c" and "ab/" gives "".
    for (size_t k = s.size(); k-- > 2;)
        if (s[k] == c) return std::string(s.substr(k + 1));
    return std::string(s);
}

std::string stringExtensions::ToStringQuoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back('\'');
    out.append(s);
    out.push_back('\'');
    return out;
}

std::string stringExtensions::ToStringQuoted(const std::string* s) {
    return s == nullptr ? std::string("null") : ToStringQuoted(std::string_view(*s));
}

std::string stringExtensions::ToStringQuoted(const char* s) {
    return s == nullptr ? std::string("null") : ToStringQuoted(std::string_view(s));
}

std::string& stringExtensions::ToStringQuoted(std::string_view s, std::string& builder) {
    return AppendQuoted(builder, s);
}

std::string& stringExtensions::ToStringQuoted(const std::string* s, std::string& builder) {
    return AppendQuoted(builder, s);
}

std::string& stringExtensions::AppendQuoted(std::string& builder, std::string_view s) {
    builder.push_back('\'');
    builder.append(s);
    builder.push_back('\'');
    return builder;
}

std::string& stringExtensions::AppendQuoted(std::string& builder, const std::string* s) {
    if (s == nullptr) return builder.append("null");
    return AppendQuoted(builder, std::string_view(*s));
}

int32_t stringExtensions::ForEachSplit(const std::string& s, char splitChar,
                                       const std::function<void(StringRef)>& callback) {
    const int32_t length = static_cast<int32_t>(s.size());
    int32_t start = 0;
    for (int32_t k = 0; k < length; ++k) {
        if (s[static_cast<size_t>(k)] != splitChar) continue;
        callback(StringRef(s, start, k - start));
        start = k + 1;
    }
    // "a,,b" yields "a", "" and "b"; "a," yields just "a", since start has then reached length.
    if (start < length) callback(StringRef(s, start, length - start));
    return 0;
}

std::string StringBuilderExtensions::ToStringAndClear(std::string& builder) {
    // Copied, because a move could hand the builder's allocation to the result.
    std::string out(builder);
    builder.clear();
    return out;
}
