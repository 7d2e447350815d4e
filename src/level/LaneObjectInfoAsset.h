#pragma once
// The lane-object info asset: one record per lane-object type, indexed by the type's value, with its
// asset family (collectable, obstacle, prop) and whether it is a power-up.
#include <cstdint>
#include <vector>

#include "assets/AssetPathEnums.h"
#include "assets/GlobalType.h"
#include "engine/assets/ScriptableObject.h"
#include "level/LaneObjectType.h"

class LaneObjectInfoAsset : public engine::ScriptableObject {
public:
    struct LaneObjectInfo {
        Enums::LaneObjectType LaneObjectType = Enums::LaneObjectType::None;
        Enums::LaneObjectAssetType LaneObjectAssetType = Enums::LaneObjectAssetType::None;
        bool PowerUp = false;
        template <class F>
        static void Fields(F& f) {
            f("LaneObjectType", &LaneObjectInfo::LaneObjectType)("LaneObjectAssetType", &LaneObjectInfo::LaneObjectAssetType)(
                "PowerUp", &LaneObjectInfo::PowerUp);
        }
    };
    // Entry i describes the type of value i.
    std::vector<LaneObjectInfo> infos;

    template <class F>
    static void Fields(F& f) {
        f("infos", &LaneObjectInfoAsset::infos);
    }

    // None (with "LaneObjectType oob ") for a type outside the table.
    Enums::LaneObjectAssetType GetLaneObjectAssetType(Enums::LaneObjectType type) const;
    // A collectable flagged as a power-up.
    bool IsLaneObjectPowerUp(Enums::LaneObjectType type) const;
    // The power-up's item type; None for anything that is not a power-up.
    Brisko::Base::GLOBALTYPE LaneObjectToPowerUpType(Enums::LaneObjectType type) const;

private:
    // The type's record, or none (logged) outside the table.
    const LaneObjectInfo* Find(Enums::LaneObjectType type) const;
};
