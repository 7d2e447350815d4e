/*
 * Converts between UTF-8 and code points, one character at a time or whole strings. Decode steps
 * through the bytes with Next, which moves pos forward by at least one byte per call, so the loop
 * ends on broken input too. Next reads s[pos] unchecked, so callers must keep pos below the size.
 */
#pragma once
// UTF-8 decoding and encoding for the text layout. Malformed bytes decode as U+FFFD, one per byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// The character at pos; pos moves past it.
inline char32_t Next(std::string_view s, size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    auto cont = [&](size_t i) -> int {
        // A sequence cut off by the end of the text is treated like one with a wrong byte.
        if (pos + i >= s.size()) return -1;
        const auto b = static_cast<unsigned char>(s[pos + i]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int need = 0;
    char32_t c = 0;
    if ((b0 & 0xE0) == 0xC0) {
        need = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3;
        c = b0 & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= need; ++i) {
        int v = cont(static_cast<size_t>(i));
        if (v < 0) {
            // Only the lead byte is skipped, so the bytes after it are read afresh: E2 41 gives
            // U+FFFD and then 'A'.
            ++pos;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then U+20AC.
        c = (c << 6) | static_cast<char32_t>(v);
    }
    pos += static_cast<size_t>(need) + 1;
    return c;
}

inline void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

inline std::u32string Decode(std::string_view s) {
    std::u32string out;
    size_t pos = 0;
    while (pos < s.size()) out.push_back(Next(s, pos));
    return out;
}

inline std::string Encode(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) Append(out, c);
    return out;
}

}  // namespace engine::utf8
