/*
 * Numbers the stages of the repair from 1 to 15 in a single byte and pairs each value with its
 * spelled name for the engine's enum tables. The enum and the table list the same entries in the
 * same order, so an added stage needs a line in both.
 */
#pragma once
// The building stages of the town repair; a value's name is its object template ("Prefabs/Repairables/"
// + name), so never rename a value.
#include <cstdint>

#include "engine/serialize/EnumNames.h"

namespace Enums {

enum class RepairableType : uint8_t {
    // Zero is what a value-initialized RepairableType holds, so such a variable names no stage.
    None = 0,
    Stage_1_House_Clean_Up = 1,
    Stage_2_House_Base = 2,
    Stage_3_House_Frames = 3,
    Stage_4_House_Walls = 4,
    Stage_5_House_Roof_and_Windows = 5,
    Stage_6_House_Satellite_Dish = 6,
    Stage_7_House_Antenna = 7,
    Stage_8_House_Telescope = 8,
    Stage_9_Computer_Motherboard = 9,
    Stage_10_Computer_Fatherboard = 10,
    Stage_11_Computer_Ocular_Unit = 11,
    Stage_12_Computer_Indicatory_Unit = 12,
    Stage_13_Computer_CPU = 13,
    Stage_14_Computer_Generator_and_Wiring = 14,
    Stage_15_All_Power_Up = 15,
    // One past the last stage, so an array of this size can be indexed by any stage, None
    // included. It must be raised when a stage is added.
    COUNT = 16,
};

// The argument's value is ignored; its type alone selects this overload among the EnumNames
// functions.
inline engine::EnumTable<RepairableType> EnumNames(RepairableType) {
    // Static storage keeps the entries alive after the function returns.
    static constexpr engine::EnumEntry<RepairableType> kNames[] = {
        {"None", RepairableType::None},
        {"Stage_1_House_Clean_Up", RepairableType::Stage_1_House_Clean_Up},
        {"Stage_2_House_Base", RepairableType::Stage_2_House_Base},
        {"Stage_3_House_Frames", RepairableType::Stage_3_House_Frames},
        {"Stage_4_House_Walls", RepairableType::Stage_4_House_Walls},
        {"Stage_5_House_Roof_and_Windows", RepairableType::Stage_5_House_Roof_and_Windows},
        {"Stage_6_House_Satellite_Dish", RepairableType::Stage_6_House_Satellite_Dish},
        {"Stage_7_House_Antenna", RepairableType::Stage_7_House_Antenna},
        {"Stage_8_House_Telescope", RepairableType::Stage_8_House_Telescope},
        {"Stage_9_Computer_Motherboard", RepairableType::Stage_9_Computer_Motherboard},
        {"Stage_10_Computer_Fatherboard", RepairableType::Stage_10_Computer_Fatherboard},
        {"Stage_11_Computer_Ocular_Unit", RepairableType::Stage_11_Computer_Ocular_Unit},
        {"Stage_12_Computer_Indicatory_Unit", RepairableType::Stage_12_Computer_Indicatory_Unit},
        {"Stage_13_Computer_CPU", RepairableType::Stage_13_Computer_CPU},
        {"Stage_14_Computer_Generator_and_Wiring", RepairableType::Stage_14_Computer_Generator_and_Wiring},
        {"Stage_15_All_Power_Up", RepairableType::Stage_15_All_Power_Up},
        {"COUNT", RepairableType::COUNT},
    };
    return kNames;
}

}  // namespace Enums
