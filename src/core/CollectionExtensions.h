#pragma once
// Operations on lists, dictionaries and ints.
#include <cstdint>
#include <ranges>
#include <utility>
#include <vector>

#include "engine/random/Random.h"

class ListExtensions {
public:
    ListExtensions() = delete;

    // In place and returned: for i from 0 to count - 1, item i swaps with item j, j uniform in
    // [i, count - 1], from the engine's shared generator.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        const int32_t count = static_cast<int32_t>(list.size());
        for (int32_t i = 0; i < count; ++i) {
            const int32_t j = engine::Random::Range(i, count);
            using std::swap;
            swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
        return list;
    }
    // A uniformly drawn item; the list must not be empty.
    template <class T>
    static T& GetRandom(std::vector<T>& list) {
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(list.size())))];
    }
    template <class T>
    static const T& GetRandom(const std::vector<T>& list) {
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(list.size())))];
    }
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* list) {
        return list == nullptr || list->empty();
    }
};

class Int32Extensions {
public:
    Int32Extensions() = delete;
    static void SetMax(int32_t& me, int32_t v) {
        if (v > me) me = v;
    }
    static void SetMin(int32_t& me, int32_t v) {
        if (v < me) me = v;
    }
};

namespace Brisko::Base {

class IDictionaryExtensions {
public:
    IDictionaryExtensions() = delete;
    // A lazily evaluated sequence of the (key, value) pairs in the dictionary's own order. Each
    // enumeration is a fresh walk over the dictionary as it is then.
    template <class Dictionary>
    struct TupleView {
        Dictionary* dictionary;
        auto begin() const { return dictionary->begin(); }
        auto end() const { return dictionary->end(); }
    };
    template <class Dictionary>
    static TupleView<Dictionary> Tuples(Dictionary& dictionary) {
        return TupleView<Dictionary>{&dictionary};
    }
};

}  // namespace Brisko::Base
