#pragma once
// Enumerations of the level: the life state of blocks and routes, movement directions, lanes and the use
// of fixed block lists.
#include <cstdint>

#include "engine/serialize/EnumNames.h"

namespace Enums {

// The life state of blocks, lane objects and junction routes. A block counts as activated once it is
// past Loaded.
enum class ObjectStatus : uint8_t {
    None = 0,
    Ready = 1,
    Loading = 2,
    Loaded = 3,
    Active = 4,
    Inactive = 5,
    ToBePooled = 6,
    Pooled = 7,
    ToBeDestoyed = 8,
    Destroyed = 9,
};

// Forward places a block on the main road, Right and Left on a junction's side route; also the direction
// of moving lane objects.
enum class MovementDirection : int32_t {
    None = 0,
    Towards = 1,
    Right = 2,
    Left = 3,
    Up = 4,
    Down = 5,
    Forward = 6,
    ConvertSpeedToLanes = 7,
};

// Lanes, centred on the middle lane.
enum class LANE : int8_t { Left_3 = -3, Left_2 = -2, Left = -1, Middle = 0, Right = 1, Right_2 = 2, Right_3 = 3 };

// The level's height rows, from the ground up (a row is the tuning asset's LayerHeight high).
enum class LAYER : uint8_t { Bottom = 0, Middle = 1, Top = 2 };

inline engine::EnumTable<LAYER> EnumNames(LAYER) {
    static constexpr engine::EnumEntry<LAYER> kNames[] = {
        {"Bottom", LAYER::Bottom}, {"Middle", LAYER::Middle}, {"Top", LAYER::Top}};
    return kNames;
}

// Whether a site's deck is dealt from a fixed block list (a mission's or a race arena's).
enum class UsingPredefinedBlocks : uint8_t { No = 0, Yes = 1, StoppedUsing = 2 };

inline engine::EnumTable<ObjectStatus> EnumNames(ObjectStatus) {
    static constexpr engine::EnumEntry<ObjectStatus> kNames[] = {
        {"None", ObjectStatus::None},         {"Ready", ObjectStatus::Ready},
        {"Loading", ObjectStatus::Loading},   {"Loaded", ObjectStatus::Loaded},
        {"Active", ObjectStatus::Active},     {"Inactive", ObjectStatus::Inactive},
        {"ToBePooled", ObjectStatus::ToBePooled}, {"Pooled", ObjectStatus::Pooled},
        {"ToBeDestoyed", ObjectStatus::ToBeDestoyed}, {"Destroyed", ObjectStatus::Destroyed},
    };
    return kNames;
}

}  // namespace Enums
