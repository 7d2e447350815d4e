#include "assets/LaneObjectAssetLookup.h"

namespace LaneObjectAssetLookup {

bool IsCollectable(int32_t /*laneObjectType*/) {
    // TODO(stub): ResLoad.GetLaneObjectAssetType(type, 0) == Collectable, read from the lane-object info
    // asset that the asset registry loads; until the registry has it, no type is a collectable.
    return false;
}

}  // namespace LaneObjectAssetLookup
