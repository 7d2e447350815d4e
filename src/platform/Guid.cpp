#include "platform/Guid.h"

#include "platform/RandomBytes.h"

namespace platform {

namespace {

// Byte index for each pair of hex digits in the text, in text order.
constexpr int kTextOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
// Hex pairs after which a dash follows (counted from 1).
constexpr bool dashAfter(int pair) { return pair == 4 || pair == 6 || pair == 8 || pair == 10; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Guid Guid::NewGuid() { return TryNewGuid().value_or(Guid()); }

std::optional<Guid> Guid::TryNewGuid() {
    Bytes b{};
    if (!FillRandomBytes(b.data(), b.size())) return std::nullopt;
    // Version 4 in the high nibble of the third group (stored little-endian, so byte 7), and the
    // RFC 4122 variant in the top bits of byte 8.
    b[7] = static_cast<uint8_t>((b[7] & 0x0F) | 0x40);
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
    return Guid(b);
}

std::string Guid::ToString() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int pair = 0; pair < 16; ++pair) {
        uint8_t v = bytes_[kTextOrder[pair]];
        out += kHex[v >> 4];
        out += kHex[v & 0x0F];
        if (dashAfter(pair + 1)) out += '-';
    }
    return out;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    Bytes b{};
    size_t pos = 0;
    for (int pair = 0; pair < 16; ++pair) {
        int hi = hexValue(text[pos]);
        int lo = hexValue(text[pos + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        b[kTextOrder[pair]] = static_cast<uint8_t>((hi << 4) | lo);
        pos += 2;
        if (dashAfter(pair + 1)) {
            if (text[pos] != '-') return std::nullopt;
            ++pos;
        }
    }
    return Guid(b);
}

}  // namespace platform

