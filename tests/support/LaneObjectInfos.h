#pragma once
// Writes one record of a lane-object info table at the type's index, growing the table as needed (the
// records in between describe nothing).
#include "level/LaneObjectInfoAsset.h"

namespace test_support {

inline void SetLaneObjectInfo(LaneObjectInfoAsset& asset, Enums::LaneObjectType type, Enums::LaneObjectAssetType assetType,
                              bool powerUp = false) {
    const auto index = static_cast<size_t>(type);
    if (asset.infos.size() <= index) asset.infos.resize(index + 1);
    asset.infos[index] = {type, assetType, powerUp};
}

}  // namespace test_support
