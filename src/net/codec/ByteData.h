#pragma once
// Network::ByteData: the binary reader and writer of every format of the game (server packets, the save
// blob, ghost runs, server-sent tables).
//
// Fixed-width numbers are big-endian (floats and doubles as their IEEE 754 bits); text is UTF-16
// little-endian with no length, terminator or byte-order mark (each format writes its own byte count);
// variable-length integers are zigzag LEB128 (1 to 10 bytes).
//
// Reading never throws: a read that does not fit before `len` (or any read once `valid` is false) turns
// `valid` false, leaves `pos` where it was and yields 0, the empty text or an empty array. Formats check
// `valid` once after reading everything.
//
// Writing appends to `m_data`, attached by the owner. The *Override writers patch bytes already written
// (a length filled in later); an override outside the written bytes is refused and logged.
//
// Not thread-safe: every thread keeps its own instances and reuses them.
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/codec/ByteArray.h"

namespace Network {

class ByteData {
public:
    // Write target; absent until the owner attaches one.
    std::shared_ptr<ByteArray> m_data;
    // The bytes being read (owned by whoever aimed the reader at them).
    std::span<const uint8_t> m_readData;
    // Next byte to read; packet writers also park a frame's start offset here.
    int32_t pos = 0;
    // End of the readable bytes, an absolute index into m_readData (exclusive).
    int32_t len = 0;
    bool valid = true;

    int32_t m_pos() const { return pos; }
    void m_pos(int32_t value) { pos = value; }
    int32_t m_length() const { return len; }
    void m_length(int32_t value) { len = value; }
    bool m_valid() const { return valid; }
    void m_valid(bool value) { valid = value; }

    // Aims the reader at the whole of `data`: pos 0, len its length, valid.
    void SetReadData(std::span<const uint8_t> data);

    // The UTF-16 byte count of a UTF-8 text as writeString writes it.
    static int32_t Utf16ByteCount(std::string_view text);

    void writeInt8(int8_t value);
    void writeInt16(int16_t value);
    void writeInt32(int32_t value);
    void writeInt64(int64_t value);
    void writeFloat(float value);
    void writeDouble(double value);
    void writeVarInt64(int64_t value);
    void writeVarInt32(int32_t value) { writeVarInt64(value); }
    void writeVarInt16(int16_t value) { writeVarInt64(value); }
    // A UTF-8 text written as UTF-16LE code units (malformed UTF-8 bytes become U+FFFD).
    void writeString(std::string_view text);
    void writeByteArray(std::span<const uint8_t> bytes);

    void writeInt8Override(int8_t value, int32_t offset);
    void writeInt16Override(int16_t value, int32_t offset);
    void writeInt32Override(int32_t value, int32_t offset);
    void writeInt64Override(int64_t value, int32_t offset);

    int8_t readInt8();
    int16_t readInt16();
    int32_t readInt32();
    int64_t readInt64();
    float readFloat();
    double readDouble();
    int64_t readVarInt64();
    int32_t readVarInt32() { return static_cast<int32_t>(readVarInt64()); }
    int16_t readVarInt16() { return static_cast<int16_t>(readVarInt64()); }
    // `size` bytes decoded as UTF-16LE into UTF-8 (an unpaired surrogate or a lone last byte becomes
    // U+FFFD).
    std::string readString(int32_t size);
    std::vector<uint8_t> readByteArray(int32_t size);

    // The next `width` bytes when all of them can be read (pos moves past them); nullptr otherwise, and
    // then nothing changes: the caller reads field by field for the exact failure. For fixed runs of
    // numbers on hot paths, decoded with LoadBigEndian64.
    const uint8_t* takeRun(int32_t width) {
        if (!valid || width < 0 || pos < 0 || len < 0 || static_cast<size_t>(len) > m_readData.size() ||
            static_cast<int64_t>(pos) + width > len)
            return nullptr;
        const uint8_t* run = m_readData.data() + pos;
        pos += width;
        return run;
    }
    static int64_t LoadBigEndian64(const uint8_t* in) {
        uint64_t bits;
        std::memcpy(&bits, in, sizeof bits);
        if constexpr (std::endian::native == std::endian::little) bits = __builtin_bswap64(bits);
        return static_cast<int64_t>(bits);
    }

private:
    // The write target, or nullptr (logged) when none is attached.
    ByteArray* Target();
    void WriteBigEndian(uint64_t bits, int32_t width);
    void OverrideBigEndian(uint64_t bits, int32_t width, int32_t offset);
    // Whether `width` bytes can be read at pos; turns the reader invalid when not.
    bool CanRead(int64_t width);
    uint64_t ReadBigEndian(int32_t width);
};

}  // namespace Network
