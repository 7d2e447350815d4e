/*
 * Finds a vehicle's stunt clips and trigger names by scanning the entries in stored order.
 */
#include "characters/CharacterModelAsset.h"

#include "core/Log.h"

const std::vector<engine::Ptr<engine::AnimationClip>>* CharacterModelAsset::GetStuntClipOverrides(
    Enums::VehicleType vehicleType) const {
    // The result points into this asset's list, so it must not outlive the asset.
    for (const StuntVehicleClips& entry : stuntClipOverrides)
        if (entry.vehicleType == vehicleType) return &entry.stuntClipOverrides;
    Log::WriteError("Clip overrides not found for " + engine::EnumToString(vehicleType));
    return nullptr;
}

std::string CharacterModelAsset::GetStuntTrigger(Enums::VehicleType vehicleType, int32_t stuntId) const {
    for (const StuntVehicleClips& entry : stuntClipOverrides) {
        if (entry.vehicleType != vehicleType) continue;
        // Once the vehicle matches, a bad id ends the search; later duplicates are not tried. With
        // 3 triggers, ids 0 to 2 are valid.
        if (!entry.stuntTriggers.empty() && stuntId >= 0 && stuntId < static_cast<int32_t>(entry.stuntTriggers.size()))
            return entry.stuntTriggers[static_cast<size_t>(stuntId)];
        Log::WriteError("Unable to get vehicle stunt trigger");
        return {};
    }
    return {};
}
