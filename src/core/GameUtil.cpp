#include "core/GameUtil.h"

#include "assets/ResLoad.h"
#include "core/Main.h"

Mission* GameUtil::GetCurrentMission() {
    Main* main = Main::instance();
    if (main == nullptr) return nullptr;
    const RuntimeStatistics& stats = *main->RuntimeStatisticsValues;
    if (stats.MissionType() == Enums::MissionType::None) return nullptr;
    ResLoad* loader = ResLoad::instance();
    MissionsAsset* missions = loader != nullptr ? loader->missionsAsset.get() : nullptr;
    int32_t index = stats.CurrentMissionIndex();
    if (missions == nullptr || index < 0 || index >= static_cast<int32_t>(missions->Missions.size())) return nullptr;
    return &missions->Missions[static_cast<size_t>(index)];
}
