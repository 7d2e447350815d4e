#pragma once
// The name hash of animator parameters, states, layers and tags: the CRC-32 (IEEE polynomial, as in zip
// files) of the name's UTF-8 bytes, as a signed 32-bit value. Stable across runs and machines, so game
// code may hash names once and keep the numbers.
#include <cstdint>
#include <string_view>

namespace engine {

int32_t NameHash(std::string_view name);

}  // namespace engine
