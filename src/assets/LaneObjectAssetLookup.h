#pragma once
// The asset registry's classification of lane-object types, as far as code outside the registry needs
// it before the registry's lane-object info asset exists.
#include <cstdint>

namespace LaneObjectAssetLookup {

// True when the registry classifies the lane-object type as a collectable (its asset type is Collectable).
bool IsCollectable(int32_t laneObjectType);

}  // namespace LaneObjectAssetLookup
