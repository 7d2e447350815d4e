#include "data/Missions.h"

#include <string>

#include "core/Log.h"

int32_t MissionBase::currentTarget() const {
    if (completion < 0 || completion >= static_cast<int32_t>(targetMax.size())) return 0;
    return targetMax[static_cast<size_t>(completion)];
}

int32_t MissionBase::previousTarget() const {
    if (completion <= 0 || completion > static_cast<int32_t>(targetMax.size())) return 0;
    return targetMax[static_cast<size_t>(completion - 1)];
}

const std::string& MissionBase::GetNextTargetString() const {
    int32_t steps = static_cast<int32_t>(targetMax.size());
    int32_t step = completion < steps - 1 ? completion : steps - 1;
    if (step <= 0) return TargetString1;
    if (step == 1) return TargetString2;
    return TargetString3;
}

Enums::MissionType MissionsInfoAsset::GetMissionType(int32_t goal) const {
    if (goal < 0 || goal >= static_cast<int32_t>(infos.size())) {
        // TODO(stub): the goal's name once Enums.MissionGoal exists.
        Log::WriteError("MissionGoal oob " + std::to_string(goal) + " " + std::to_string(goal));
        return Enums::MissionType::None;
    }
    return infos[static_cast<size_t>(goal)].MissionType;
}
