#pragma once
// Inline fixed-capacity lists of 32-bit ints: plain values, copied on assignment, never allocating.
// An index outside the used elements throws std::out_of_range ("Index out of range 5 count 2"); adding to
// a full list throws std::length_error ("List full 4").
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Brisko::Collections {

namespace detail {

[[noreturn]] inline void ThrowIndex(int32_t index, uint32_t count) {
    throw std::out_of_range("Index out of range " + std::to_string(index) + " count " + std::to_string(count));
}
[[noreturn]] inline void ThrowFull(uint32_t count) { throw std::length_error("List full " + std::to_string(count)); }

template <uint32_t N>
struct FixedIntList {
    static constexpr uint32_t MaxCount = N;
    uint32_t count = 0;
    // v0 … v(N-1).
    int32_t v[N] = {};

    int32_t Count() const { return static_cast<int32_t>(count); }

    int32_t operator[](int32_t index) const { return *Slot(index); }
    // Write access: list[i] = value.
    int32_t& operator[](int32_t index) { return *const_cast<int32_t*>(Slot(index)); }

    void Add(int32_t value) {
        if (count >= N) ThrowFull(count);
        ++count;
        At(count - 1) = value;
    }
    void Insert(int32_t index, int32_t value) {
        if (count >= N) ThrowFull(count);
        if (index < 0 || static_cast<uint32_t>(index) > count) ThrowIndex(index, count);
        for (uint32_t i = count; i > static_cast<uint32_t>(index); --i) At(i) = At(i - 1);
        At(static_cast<uint32_t>(index)) = value;
        ++count;
    }
    void RemoveAt(int32_t index) {
        if (index < 0 || static_cast<uint32_t>(index) >= count || count > N) ThrowIndex(index, count);
        for (uint32_t i = static_cast<uint32_t>(index); i + 1 < count; ++i) At(i) = At(i + 1);
        At(count - 1) = 0;
        --count;
    }
    void Clear() {
        const uint32_t used = count > N ? N : count;
        for (uint32_t i = 0; i < used; ++i) At(i) = 0;
        count = 0;
    }

private:
    int32_t& At(uint32_t i) { return v[i]; }
    const int32_t* Slot(int32_t index) const {
        if (index < 0 || static_cast<uint32_t>(index) >= count || count > N) ThrowIndex(index, count);
        return &v[index];
    }
};

}  // namespace detail

struct List_int_4 : detail::FixedIntList<4> {};
struct List_int_16 : detail::FixedIntList<16> {};

}  // namespace Brisko::Collections
