#pragma once
// The kinds of lane objects (collectables, obstacles, props). A value's name is the folder of its
// templates, so never rename a value.
#include <cstdint>

#include "engine/serialize/EnumNames.h"

namespace Enums {

// TODO(stub): the full list of lane-object kinds comes with the level generation; these are the kinds
// the asset registry sets up collectable template arrays for.
enum class LaneObjectType : int32_t {
    None = 0,
    Collectable_Coin = 1,
    Collectable_PowerUp = 2,
    Collectable_DoubleCoins = 3,
    Collectable_Magnet = 4,
    Collectable_Pogostick = 5,
    Collectable_FirstPerson = 6,
    Collectable_SuperHero = 7,
    Collectable_PowerIcon = 10,
    Collectable_EnergyIcon = 310,
    Collectable_Letter = 315,
    Collectable_VillainToken = 317,
    Collectable_SuperPowers = 319,
};

inline engine::EnumTable<LaneObjectType> EnumNames(LaneObjectType) {
    static constexpr engine::EnumEntry<LaneObjectType> kNames[] = {
        {"None", LaneObjectType::None},
        {"Collectable_Coin", LaneObjectType::Collectable_Coin},
        {"Collectable_PowerUp", LaneObjectType::Collectable_PowerUp},
        {"Collectable_DoubleCoins", LaneObjectType::Collectable_DoubleCoins},
        {"Collectable_Magnet", LaneObjectType::Collectable_Magnet},
        {"Collectable_Pogostick", LaneObjectType::Collectable_Pogostick},
        {"Collectable_FirstPerson", LaneObjectType::Collectable_FirstPerson},
        {"Collectable_SuperHero", LaneObjectType::Collectable_SuperHero},
        {"Collectable_PowerIcon", LaneObjectType::Collectable_PowerIcon},
        {"Collectable_EnergyIcon", LaneObjectType::Collectable_EnergyIcon},
        {"Collectable_Letter", LaneObjectType::Collectable_Letter},
        {"Collectable_VillainToken", LaneObjectType::Collectable_VillainToken},
        {"Collectable_SuperPowers", LaneObjectType::Collectable_SuperPowers},
    };
    return kNames;
}

}  // namespace Enums
