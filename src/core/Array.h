#pragma once
// A growable array whose reads never fail: an index outside it reads as empty (null or default). A write
// beyond the end grows it by doubling until the index fits; a negative write is logged and ignored.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Log.h"

namespace Brisko::Collections {

template <class T>
class Array {
public:
    // `capacity` must be at least 1 (a smaller one is taken as 1).
    explicit Array(int32_t capacity) : StartCapacity(capacity), Values(static_cast<size_t>(capacity < 1 ? 1 : capacity)) {}

    int32_t Length() const { return static_cast<int32_t>(Values.size()); }

    T Get(int32_t index) const {
        return index >= 0 && index < Length() ? Values[static_cast<size_t>(index)] : T{};
    }
    T operator[](int32_t index) const { return Get(index); }

    void Set(int32_t index, T value) {
        if (index < 0) {
            Log::WriteError("Negative index used in Array " + std::to_string(index));
            return;
        }
        if (index >= Length()) {
            size_t length = Values.size();
            while (length <= static_cast<size_t>(index)) length *= 2;
            Values.resize(length);
        }
        Values[static_cast<size_t>(index)] = std::move(value);
    }

    int32_t StartCapacity;
    std::vector<T> Values;
};

}  // namespace Brisko::Collections
