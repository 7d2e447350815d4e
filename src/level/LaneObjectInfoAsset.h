#pragma once
// The lane-object info asset: per lane-object kind its asset folder family and whether it is a power-up.
#include <vector>

#include "assets/AssetPathEnums.h"
#include "engine/assets/ScriptableObject.h"
#include "level/LaneObjectType.h"

// TODO(stub): the full per-kind records (sizes, spawning, animation) come with the level.
class LaneObjectInfoAsset : public engine::ScriptableObject {
public:
    struct Info {
        Enums::LaneObjectType type = Enums::LaneObjectType::None;
        Enums::LaneObjectAssetType assetType = Enums::LaneObjectAssetType::None;
        bool isPowerUp = false;
        template <class F>
        static void Fields(F& f) {
            f("type", &Info::type)("assetType", &Info::assetType)("isPowerUp", &Info::isPowerUp);
        }
    };
    std::vector<Info> infos;

    template <class F>
    static void Fields(F& f) {
        f("infos", &LaneObjectInfoAsset::infos);
    }

    Enums::LaneObjectAssetType GetLaneObjectAssetType(Enums::LaneObjectType type) const {
        for (const Info& info : infos)
            if (info.type == type) return info.assetType;
        return Enums::LaneObjectAssetType::None;
    }
    bool IsLaneObjectPowerUp(Enums::LaneObjectType type) const {
        for (const Info& info : infos)
            if (info.type == type) return info.isPowerUp;
        return false;
    }
};
