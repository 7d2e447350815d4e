#pragma once
// Packing small integers into bytes and 24-bit parts. Byte orders are lowest byte first.
#include <cstdint>

namespace Brisko::Collections {

class IntPacker {
public:
    IntPacker() = delete;

    static constexpr int32_t Int24Min = -8388608;
    static constexpr int32_t Int24Max = 8388607;

    // The low byte of key; the high byte goes to b2.
    static uint8_t ShortToBytes(int16_t key, uint8_t& b2) {
        const auto u = static_cast<uint16_t>(key);
        b2 = static_cast<uint8_t>(u >> 8);
        return static_cast<uint8_t>(u);
    }
    static int16_t BytesToShort(uint8_t b1, uint8_t b2) { return static_cast<int16_t>(b1 | (b2 << 8)); }
    static uint32_t BytesToInt(uint8_t b1, uint8_t b2, uint8_t b3) {
        return static_cast<uint32_t>(b1) | (static_cast<uint32_t>(b2) << 8) | (static_cast<uint32_t>(b3) << 16);
    }
    static uint32_t BytesToInt(uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4) {
        return BytesToInt(b1, b2, b3) | (static_cast<uint32_t>(b4) << 24);
    }
    static void IntToBytes(uint32_t key, uint8_t& b1, uint8_t& b2, uint8_t& b3) {
        b1 = static_cast<uint8_t>(key);
        b2 = static_cast<uint8_t>(key >> 8);
        b3 = static_cast<uint8_t>(key >> 16);
    }
    static void IntToBytes(uint32_t key, uint8_t& b1, uint8_t& b2, uint8_t& b3, uint8_t& b4) {
        IntToBytes(key, b1, b2, b3);
        b4 = static_cast<uint8_t>(key >> 24);
    }
    // (int24 << 8) | uint8, keeping the low 24 bits of int24.
    static int32_t Int24AndUint8ToInt(int32_t int24, uint8_t uint8) {
        return static_cast<int32_t>(((static_cast<uint32_t>(int24) & 0xFFFFFFu) << 8) | uint8);
    }
    // The low 8 bits to uint8, the rest shifted down with the sign kept.
    static void IntToInt24AndUint8(int32_t val, int32_t& int24, uint8_t& uint8) {
        uint8 = static_cast<uint8_t>(val);
        int24 = val >> 8;
    }
};

}  // namespace Brisko::Collections
