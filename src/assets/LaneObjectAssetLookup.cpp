/*
 * Asks the ResLoad singleton whether a lane-object type's asset type is Collectable, and answers
 * false while there is no ResLoad instance.
 */
#include "assets/LaneObjectAssetLookup.h"

#include "assets/ResLoad.h"

namespace LaneObjectAssetLookup {

bool IsCollectable(int32_t laneObjectType) {
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr && loader->GetLaneObjectAssetType(static_cast<Enums::LaneObjectType>(laneObjectType)) ==
                                    Enums::LaneObjectAssetType::Collectable;
}

}  // namespace LaneObjectAssetLookup
