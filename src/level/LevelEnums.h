#pragma once
// Enumerations of the level: the life state of blocks and routes, movement directions, lanes, the kinds
// of lane pieces and the use of fixed block lists.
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

// What a lane piece or terrain piece is: solid road, the parts of a hole, a turn or a stunt area.
enum class LaneType : uint8_t {
    Solid = 0,
    HoleStarting = 1,
    Hole = 2,
    HoleEnding = 3,
    Turn_Right = 4,
    Turn_Left = 5,
    Turn_From_Right = 6,
    Turn_From_Left = 7,
    Stunt = 8,
};

// Whether a site's deck is dealt from a fixed block list (a mission's or a race arena's).
enum class UsingPredefinedBlocks : uint8_t { No = 0, Yes = 1, StoppedUsing = 2 };

inline engine::EnumTable<LANE> EnumNames(LANE) {
    static constexpr engine::EnumEntry<LANE> kNames[] = {
        {"Left_3", LANE::Left_3}, {"Left_2", LANE::Left_2},   {"Left", LANE::Left},       {"Middle", LANE::Middle},
        {"Right", LANE::Right},   {"Right_2", LANE::Right_2}, {"Right_3", LANE::Right_3},
    };
    return kNames;
}

inline engine::EnumTable<MovementDirection> EnumNames(MovementDirection) {
    static constexpr engine::EnumEntry<MovementDirection> kNames[] = {
        {"None", MovementDirection::None},       {"Towards", MovementDirection::Towards},
        {"Right", MovementDirection::Right},     {"Left", MovementDirection::Left},
        {"Up", MovementDirection::Up},           {"Down", MovementDirection::Down},
        {"Forward", MovementDirection::Forward}, {"ConvertSpeedToLanes", MovementDirection::ConvertSpeedToLanes},
    };
    return kNames;
}

inline engine::EnumTable<LaneType> EnumNames(LaneType) {
    static constexpr engine::EnumEntry<LaneType> kNames[] = {
        {"Solid", LaneType::Solid},
        {"HoleStarting", LaneType::HoleStarting},
        {"Hole", LaneType::Hole},
        {"HoleEnding", LaneType::HoleEnding},
        {"Turn_Right", LaneType::Turn_Right},
        {"Turn_Left", LaneType::Turn_Left},
        {"Turn_From_Right", LaneType::Turn_From_Right},
        {"Turn_From_Left", LaneType::Turn_From_Left},
        {"Stunt", LaneType::Stunt},
    };
    return kNames;
}

inline engine::EnumTable<UsingPredefinedBlocks> EnumNames(UsingPredefinedBlocks) {
    static constexpr engine::EnumEntry<UsingPredefinedBlocks> kNames[] = {
        {"No", UsingPredefinedBlocks::No},
        {"Yes", UsingPredefinedBlocks::Yes},
        {"StoppedUsing", UsingPredefinedBlocks::StoppedUsing},
    };
    return kNames;
}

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
