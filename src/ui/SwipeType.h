#pragma once
// What a swipe (or a hold) turned into: the runner hub answers one of these for each swipe it is given.
#include <cstdint>

#include "engine/serialize/EnumNames.h"

namespace Enums {

enum class SWIPETYPE : uint8_t { None = 0, Left = 1, Right = 2, Up = 3, Down = 4, Hold = 5 };

inline engine::EnumTable<SWIPETYPE> EnumNames(SWIPETYPE) {
    static constexpr engine::EnumEntry<SWIPETYPE> kNames[] = {
        {"None", SWIPETYPE::None}, {"Left", SWIPETYPE::Left}, {"Right", SWIPETYPE::Right},
        {"Up", SWIPETYPE::Up},     {"Down", SWIPETYPE::Down}, {"Hold", SWIPETYPE::Hold},
    };
    return kNames;
}

}  // namespace Enums
