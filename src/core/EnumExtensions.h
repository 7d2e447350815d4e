#pragma once
// Checks that a type is an enumeration marked as a bit-flag set. An enumeration is marked by
// specialising IsFlagsEnum<T> as std::true_type next to it.
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "core/CompositeFormat.h"

template <class T>
struct IsFlagsEnum : std::false_type {};

class EnumExtensions {
public:
    EnumExtensions() = delete;

    // Nothing for a flag enumeration; otherwise an std::invalid_argument naming the type.
    template <class T>
    static void CheckEnumWithFlags() {
        if constexpr (!std::is_enum_v<T>) {
            throw std::invalid_argument(CompositeFormat("Type '{0}' is not an enum", {typeid(T).name()}));
        } else if constexpr (!IsFlagsEnum<T>::value) {
            throw std::invalid_argument(
                CompositeFormat("Type '{0}' doesn't have the 'Flags' attribute", {typeid(T).name()}));
        }
    }
};
