/*
 * Computes the CRC-32 of a name one byte at a time, using a table built at compile time.
 */
#include "engine/anim/NameHash.h"

#include <array>

namespace engine {

namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

int32_t NameHash(std::string_view name) {
    // Starting from all ones and inverting at the end makes an empty name hash to 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : name) crc = kTable[(crc ^ static_cast<uint8_t>(ch)) & 0xFFu] ^ (crc >> 8);
    return static_cast<int32_t>(crc ^ 0xFFFFFFFFu);
}

}  // namespace engine
