/*
 * Looks up the target a mission currently asks for, choosing it from the mission's target table by
 * its completion count, and answers -1 with a logged error when there is no such mission or
 * target.
 */
#include <string>

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "data/DataHandler.h"
#include "data/Missions.h"

int32_t DataHandler::GetMissionTargetValue(int32_t missionIndex) {
    const ResLoad* loader = ResLoad::instance();
    const MissionsAsset* missions = loader != nullptr ? loader->missionsAsset.get() : nullptr;
    const bool inRange = missions != nullptr && missionIndex >= 0 &&
                         missionIndex < static_cast<int32_t>(missions->Missions.size());
    const Mission* mission = inRange ? &missions->Missions[static_cast<size_t>(missionIndex)] : nullptr;
    if (mission == nullptr || mission->targetMax.empty()) {
        Log::WriteError("GetMissionTargetValue index oob " + std::to_string(missionIndex));
        return -1;
    }
    const auto last = static_cast<int32_t>(mission->targetMax.size()) - 1;
    // With three targets, completion 0 reads the first and 2 the third; completion 3 is held at
    // the third, so a finished mission still has a target.
    const int32_t step = mission->completion < 0 ? 0 : (mission->completion > last ? last : mission->completion);
    return mission->targetMax[static_cast<size_t>(step)];
}
