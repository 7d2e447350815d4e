/*
 * Lane-object questions are answered from the infos table, with the type's number as index. The
 * public queries build on one bounds-checked lookup and fall back to None or false when it finds
 * no record; the power-up conversion first asks the table, then a fixed switch.
 */
#include "level/LaneObjectInfoAsset.h"

#include <string>

#include "core/Log.h"

using Brisko::Base::GLOBALTYPE;
using Enums::LaneObjectType;

const LaneObjectInfoAsset::LaneObjectInfo* LaneObjectInfoAsset::Find(LaneObjectType type) const {
    const auto value = static_cast<int32_t>(type);
    // Collectable_SuperPowers is 319, so it resolves only when infos holds at least 320 entries,
    // gaps included.
    if (value < 0 || static_cast<size_t>(value) >= infos.size()) {
        Log::WriteError("LaneObjectType oob " + std::to_string(value) + " " + engine::EnumToString(type));
        return nullptr;
    }
    // Points into the vector itself, so resizing infos invalidates it.
    return &infos[static_cast<size_t>(value)];
}

Enums::LaneObjectAssetType LaneObjectInfoAsset::GetLaneObjectAssetType(LaneObjectType type) const {
    const LaneObjectInfo* info = Find(type);
    return info != nullptr ? info->LaneObjectAssetType : Enums::LaneObjectAssetType::None;
}

bool LaneObjectInfoAsset::IsLaneObjectPowerUp(LaneObjectType type) const {
    const LaneObjectInfo* info = Find(type);
    return info != nullptr && info->LaneObjectAssetType == Enums::LaneObjectAssetType::Collectable && info->PowerUp;
}

GLOBALTYPE LaneObjectInfoAsset::LaneObjectToPowerUpType(LaneObjectType type) const {
    if (!IsLaneObjectPowerUp(type)) return GLOBALTYPE::None;
    switch (type) {
        case LaneObjectType::Collectable_DoubleCoins: return GLOBALTYPE::Skill_DoubleCoins;
        case LaneObjectType::Collectable_Magnet: return GLOBALTYPE::Skill_Magnet;
        case LaneObjectType::Collectable_Pogostick: return GLOBALTYPE::Skill_Pogostick;
        case LaneObjectType::Collectable_FirstPerson: return GLOBALTYPE::Skill_FirstPerson;
        case LaneObjectType::Collectable_SuperHero: return GLOBALTYPE::Skill_SuperHero;
        case LaneObjectType::Collectable_SuperPowers: return GLOBALTYPE::Skill_SuperPowers;
        // Reached by a type the table flags as a power-up but the switch lacks, such as
        // Collectable_PowerUp: a new power-up needs both.
        default:
            Log::WriteError("Unhandled power up type: " + engine::EnumToString(type));
            return GLOBALTYPE::None;
    }
}
