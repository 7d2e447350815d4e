#pragma once
// Growable maps with small integer keys, kept in two parallel arrays and searched linearly in slot order
// (no hashing). Keys need not be unique: Add appends without looking, and look-ups find the first slot
// with the key. A slot whose value is empty (null or default) is a hole that AddOverride may reuse;
// Remove leaves such a hole and never shrinks the count. Memory grows only when Add meets a full array
// (both arrays double).
#include <cstdint>
#include <utility>
#include <vector>

namespace Brisko::Collections {

namespace detail {

template <class T>
bool IsEmptyValue(const T& value) {
    return value == T{};
}

template <class Key, class T>
class SmallDictionary {
public:
    // `capacity` must be at least 1 (a smaller one is taken as 1).
    explicit SmallDictionary(int32_t capacity)
        : StartCapacity(capacity),
          Keys(static_cast<size_t>(capacity < 1 ? 1 : capacity)),
          Values(static_cast<size_t>(capacity < 1 ? 1 : capacity)) {}

    int32_t Count() const { return _Count; }
    int32_t Capacity() const { return static_cast<int32_t>(Keys.size()); }

    // Appends at slot Count, without looking for the key.
    void Add(Key key, T value) {
        if (_Count >= Capacity()) {
            const size_t grown = Keys.size() * 2;
            Keys.resize(grown);
            Values.resize(grown);
        }
        Keys[static_cast<size_t>(_Count)] = key;
        Values[static_cast<size_t>(_Count)] = std::move(value);
        ++_Count;
    }

    // Fills the first hole below Count, or appends. An entry with the same key is not replaced.
    void AddOverride(Key key, T value) {
        for (int32_t i = 0; i < _Count; ++i) {
            if (IsEmptyValue(Values[static_cast<size_t>(i)])) {
                Keys[static_cast<size_t>(i)] = key;
                Values[static_cast<size_t>(i)] = std::move(value);
                return;
            }
        }
        Add(key, std::move(value));
    }

    // The value of the first slot with the key; empty when there is none.
    T Get(Key key) const {
        const int32_t i = IndexOf(key);
        return i >= 0 ? Values[static_cast<size_t>(i)] : T{};
    }
    bool Contains(Key key) const { return IndexOf(key) >= 0; }

    T GetFromIndex(int32_t index) const {
        return index >= 0 && index < _Count ? Values[static_cast<size_t>(index)] : T{};
    }
    Key GetKeyFromIndex(int32_t index) const {
        return index >= 0 && index < _Count ? Keys[static_cast<size_t>(index)] : Key{0};
    }

    // The first slot with the key gets an empty value and the key nullKey; its index, or -1.
    int32_t Remove(Key key, Key nullKey) {
        const int32_t i = IndexOf(key);
        if (i < 0) return -1;
        Keys[static_cast<size_t>(i)] = nullKey;
        Values[static_cast<size_t>(i)] = T{};
        return i;
    }

    int32_t StartCapacity;
    int32_t _Count = 0;
    std::vector<Key> Keys;
    std::vector<T> Values;

private:
    int32_t IndexOf(Key key) const {
        for (int32_t i = 0; i < _Count; ++i) {
            if (Keys[static_cast<size_t>(i)] == key) return i;
        }
        return -1;
    }
};

}  // namespace detail

template <class T>
class Int16SmallDictionary : public detail::SmallDictionary<int16_t, T> {
public:
    using detail::SmallDictionary<int16_t, T>::SmallDictionary;
};

template <class T>
class Int32SmallDictionary : public detail::SmallDictionary<int32_t, T> {
public:
    using detail::SmallDictionary<int32_t, T>::SmallDictionary;
};

}  // namespace Brisko::Collections
