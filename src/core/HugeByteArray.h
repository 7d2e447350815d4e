#pragma once
// HugeByteArray: marks a large byte block in a configuration or data record. It converts to and from a
// byte array without copying (it moves or refers to the one it wraps).
#include <cstdint>
#include <utility>
#include <vector>

struct HugeByteArray {
    std::vector<uint8_t> array;

    HugeByteArray() = default;
    HugeByteArray(std::vector<uint8_t> bytes) : array(std::move(bytes)) {}  // NOLINT(google-explicit-constructor)

    operator std::vector<uint8_t>&() { return array; }              // NOLINT(google-explicit-constructor)
    operator const std::vector<uint8_t>&() const { return array; }  // NOLINT(google-explicit-constructor)

    template <class F>
    static void Fields(F& f) {
        f("array", &HugeByteArray::array);
    }
};
