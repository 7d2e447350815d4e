/*
 * Converts numbers and text to and from bytes, with separate state for the two directions. Writers
 * fetch the attached buffer through Target and append to it, or patch bytes below its `count`;
 * without a buffer they log and do nothing. Readers pass CanRead before touching `m_readData` and
 * move `pos` on only after that. Once CanRead fails, `valid` stays false until SetReadData or the
 * owner sets it again, so later reads fail too. Both text directions work by whole code points,
 * which keeps surrogate pairs together.
 */
#include "net/codec/ByteData.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>

#include "core/Log.h"

namespace Network {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 character at text[i], advancing i; malformed or overlong sequences and encoded
// surrogates yield U+FFFD for their first byte.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto b0 = static_cast<uint8_t>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the text gives up only its first byte; the bytes left are
    // decoded afresh, so a final E2 82 yields two replacements.
    if (i + static_cast<size_t>(extra) >= text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC starts at 2, becomes 0x82, then 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // `minimum` rejects values spelled with more bytes than they need: C0 80 decodes to 0, below
    // the 0x80 that two bytes must reach.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// Expects no surrogates and nothing above 0x10FFFF, since it checks neither; readString replaces
// unpaired surrogates before calling.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

void ByteData::SetReadData(std::span<const uint8_t> data) {
    m_readData = data;
    pos = 0;
    len = static_cast<int32_t>(std::min<size_t>(data.size(), std::numeric_limits<int32_t>::max()));
    valid = true;
}

namespace {

int64_t Utf16Bytes(std::string_view text) {
    int64_t units = 0;
    // Code points from 0x10000 up take a surrogate pair, so "a" followed by U+1F600 counts 1 + 2
    // units, 6 bytes.
    for (size_t i = 0; i < text.size();) units += NextCodePoint(text, i) >= 0x10000 ? 2 : 1;
    return units * 2;
}

}  // namespace

int32_t ByteData::Utf16ByteCount(std::string_view text) {
    return static_cast<int32_t>(std::min<int64_t>(Utf16Bytes(text), std::numeric_limits<int32_t>::max()));
}

ByteArray* ByteData::Target() {
    if (!m_data) {
        Log::WriteError("ByteData write without a write buffer");
        return nullptr;
    }
    return m_data.get();
}

void ByteData::WriteBigEndian(uint64_t bits, int32_t width) {
    ByteArray* target = Target();
    if (target == nullptr) return;
    uint8_t bytes[8];
    // The highest byte goes first: 0x1234 at width 2 is shifted by 8, then by 0, giving 12 34.
    for (int32_t i = 0; i < width; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * (width - 1 - i)));
    target->AddRange(bytes, width);
}

void ByteData::writeInt8(int8_t value) { WriteBigEndian(static_cast<uint8_t>(value), 1); }
void ByteData::writeInt16(int16_t value) { WriteBigEndian(static_cast<uint16_t>(value), 2); }
void ByteData::writeInt32(int32_t value) { WriteBigEndian(static_cast<uint32_t>(value), 4); }
void ByteData::writeInt64(int64_t value) { WriteBigEndian(static_cast<uint64_t>(value), 8); }
void ByteData::writeFloat(float value) { WriteBigEndian(std::bit_cast<uint32_t>(value), 4); }
void ByteData::writeDouble(double value) { WriteBigEndian(std::bit_cast<uint64_t>(value), 8); }

void ByteData::writeVarInt64(int64_t value) {
    ByteArray* target = Target();
    if (target == nullptr) return;
    // Zigzag puts the sign in the lowest bit so that small negatives stay short: 3 becomes 6 and
    // -3 becomes 5. The right shift yields all ones for a negative value, which flips the doubled
    // bits.
    uint64_t u = (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
    uint8_t bytes[10];
    int32_t n = 0;
    while (u >= 0x80) {
        // The low seven bits go first, with the top bit saying that more follow: 300 zigzags to
        // 600 and is written as D8 04. Ten groups of seven cover all 64 bits, hence the array's
        // size.
        bytes[n++] = static_cast<uint8_t>(u | 0x80);
        u >>= 7;
    }
    bytes[n++] = static_cast<uint8_t>(u);
    target->AddRange(bytes, n);
}

void ByteData::writeString(std::string_view text) {
    ByteArray* target = Target();
    if (target == nullptr || text.empty()) return;
    // The text is decoded twice, first to size it and then to write it. Both passes must use
    // NextCodePoint, because the second writes through a raw pointer with no bounds check.
    const int64_t encoded = Utf16Bytes(text);
    if (encoded > std::numeric_limits<int32_t>::max()) {
        Log::WriteError("ByteData text of " + std::to_string(encoded) + " bytes is too long");
        return;
    }
    const auto bytes = static_cast<int32_t>(encoded);
    if (!target->EnsureRoomForRange(bytes)) return;
    // Taken after the room check, which may have replaced the buffer.
    uint8_t* out = target->data() + target->count;
    auto unit = [&out](uint32_t u) {
        *out++ = static_cast<uint8_t>(u);
        *out++ = static_cast<uint8_t>(u >> 8);
    };
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodePoint(text, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves v = 0xF600, which splits into D83D and DE00 and is stored as 3D D8 00
            // DE.
            const uint32_t v = cp - 0x10000;
            unit(0xD800 + (v >> 10));
            unit(0xDC00 + (v & 0x3FF));
        } else {
            unit(cp);
        }
    }
    target->DataAdded(bytes);
}

void ByteData::writeByteArray(std::span<const uint8_t> bytes) {
    if (ByteArray* target = Target()) target->AddRange(bytes);
}

void ByteData::OverrideBigEndian(uint64_t bits, int32_t width, int32_t offset) {
    ByteArray* target = Target();
    if (target == nullptr) return;
    // The limit is the written count, not the capacity: with 10 bytes written, a 4-byte patch fits
    // at offset 6 but not at 7.
    if (offset < 0 || static_cast<int64_t>(offset) + width > target->count) {
        Log::WriteError("ByteData override of " + std::to_string(width) + " bytes at " + std::to_string(offset) +
                        " outside the " + std::to_string(target->count) + " written");
        return;
    }
    uint8_t* out = target->data() + offset;
    for (int32_t i = 0; i < width; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * (width - 1 - i)));
}

void ByteData::writeInt8Override(int8_t value, int32_t offset) { OverrideBigEndian(static_cast<uint8_t>(value), 1, offset); }
void ByteData::writeInt16Override(int16_t value, int32_t offset) {
    OverrideBigEndian(static_cast<uint16_t>(value), 2, offset);
}
void ByteData::writeInt32Override(int32_t value, int32_t offset) {
    OverrideBigEndian(static_cast<uint32_t>(value), 4, offset);
}
void ByteData::writeInt64Override(int64_t value, int32_t offset) {
    OverrideBigEndian(static_cast<uint64_t>(value), 8, offset);
}

// The sum is taken in 64 bits so that a huge width cannot wrap past the test. takeRun repeats
// these conditions but leaves `valid` alone, so a change to one belongs in both.
bool ByteData::CanRead(int64_t width) {
    // The bounds of m_readData are checked as well, so a reader aimed carelessly never reads outside it.
    if (!valid || width < 0 || pos < 0 || len < 0 || static_cast<size_t>(len) > m_readData.size() ||
        static_cast<int64_t>(pos) + width > len) {
        valid = false;
        return false;
    }
    return true;
}

uint64_t ByteData::ReadBigEndian(int32_t width) {
    if (!CanRead(width)) return 0;
    uint64_t bits = 0;
    const uint8_t* in = m_readData.data() + pos;
    for (int32_t i = 0; i < width; ++i) bits = (bits << 8) | in[i];
    pos += width;
    return bits;
}

int8_t ByteData::readInt8() { return static_cast<int8_t>(ReadBigEndian(1)); }
int16_t ByteData::readInt16() { return static_cast<int16_t>(ReadBigEndian(2)); }
int32_t ByteData::readInt32() { return static_cast<int32_t>(ReadBigEndian(4)); }
int64_t ByteData::readInt64() { return static_cast<int64_t>(ReadBigEndian(8)); }

float ByteData::readFloat() {
    if (!CanRead(4)) return 0.0f;
    return std::bit_cast<float>(static_cast<uint32_t>(ReadBigEndian(4)));
}

double ByteData::readDouble() {
    if (!CanRead(8)) return 0.0;
    return std::bit_cast<double>(ReadBigEndian(8));
}

int64_t ByteData::readVarInt64() {
    // This also proves that `len` lies within m_readData, so the loop below need only compare
    // against `len`.
    if (!CanRead(1)) return 0;
    int32_t i = pos;
    uint8_t b = m_readData[static_cast<size_t>(i)];
    uint64_t u = b & 0x7Fu;
    for (uint32_t k = 1; (b & 0x80) != 0; ++k) {
        if (i + 1 >= len) {
            pos = i;  // on the last byte examined; the reader is invalid from here on
            valid = false;
            return 0;
        }
        b = m_readData[static_cast<size_t>(++i)];
        // The mask keeps the shift below 64, beyond which it would be undefined. No byte limit
        // applies here: the loop ends at a clear top bit or at `len`.
        u |= static_cast<uint64_t>(b & 0x7Fu) << ((7 * k) & 63);
    }
    pos = i + 1;
    // Undoes the zigzag: 5 halves to 2, and its set low bit flips every bit, giving -3.
    return static_cast<int64_t>((u >> 1) ^ (0 - (u & 1)));
}

std::string ByteData::readString(int32_t size) {
    if (!CanRead(size)) return {};
    std::string out;
    out.reserve(static_cast<size_t>(size));
    const uint8_t* in = m_readData.data() + pos;
    // An odd size rounds down: 5 bytes hold two units, and the fifth becomes a replacement after
    // the loop.
    const int32_t units = size / 2;
    for (int32_t k = 0; k < units; ++k) {
        const char32_t u = in[2 * k] | (static_cast<char32_t>(in[2 * k + 1]) << 8);
        // A high surrogate in the last unit has no partner to look at; the `k + 1 < units` test
        // keeps the lookahead inside the `size` bytes.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const char32_t low = in[2 * k + 2] | (static_cast<char32_t>(in[2 * k + 3]) << 8);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                // Skips the low half; the loop's own increment then passes the high one.
                ++k;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
    }
    if (size % 2 != 0) AppendUtf8(out, kReplacement);
    pos += size;
    return out;
}

std::vector<uint8_t> ByteData::readByteArray(int32_t size) {
    // Checked before the vector is built, so a size larger than the remaining data never causes an
    // allocation.
    if (!CanRead(size)) return {};
    const uint8_t* in = m_readData.data() + pos;
    std::vector<uint8_t> out(in, in + size);
    pos += size;
    return out;
}

}  // namespace Network
