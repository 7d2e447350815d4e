#pragma once
// The game's run record: the counters of the base plus the play mode, the mission being played, the
// run bonus, the race's qualifier progress and the daily missions.
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "core/RuntimeStatisticsBase.h"
#include "data/Structs.h"
#include "ui/GUIPanels.h"

class RuntimeStatistics : public Brisko::Base::RuntimeStatisticsBase {
public:
    enum class MultiplayerResult : uint8_t { None = 0, win = 1, qualified = 2, lose = 3, quit = 4, podium = 5 };

    struct RunBonus {
        Enums::RunBonusType RunBounusType = Enums::RunBonusType::None;
        float RunBonusValue = 0.0f;
    };

    struct DailyMissionInfo {
        Enums::DailyMissionType missionType = Enums::DailyMissionType::None;
        int32_t missionTypeArg = 0;
        int32_t missionIndex = 0;
    };

    Enums::PLAYMODE PlayMode = Enums::PLAYMODE::None;
    bool StarsGained = false;
    std::vector<Structs::Value> MissionRewards;
    int32_t FreeRunDistanceTargetsCompleted = 0;
    RunBonus CurrentRunBonus;
    int32_t PlayerLeaderboardScoreBeforeRun = 0;
    Enums::LevelStartType levelStartType = Enums::LevelStartType::RotateCameraAndRunToTargetSite;
    Enums::Site levelStartingSite = Enums::Site::Zodirozo_Zoredev;
    uint8_t multiplayerLapID = 0;
    uint8_t multiplayerQualifierIndex = 0;
    int16_t multiplayerArenaId = 0;
    int32_t multiplayerRunsDuration = 0;
    // Empty until the first race series clears the race values.
    std::vector<uint8_t> multiplayerPlacements;
    std::vector<int32_t> multiplayerQualDistances;
    std::vector<int32_t> multiplayerSeedDataCounts;
    std::vector<MultiplayerResult> multiplayerResults;
    std::vector<int32_t> multiplayerKeepRunningUsed;
    float lastMultiplayerOpponentScore = 0.0f;
    bool multiplayerQualified = false;
    uint8_t multiplayerAppearanceID = 0;
    Enums::Site multiplayerSite = Enums::Site::None;
    Brisko::Base::GUIPANEL multiplayerStartedFromPanel = Brisko::Base::GUIPANEL::UiCanvas_Home;
    float loadTimeSeconds = 0.0f;
    int32_t tropyRoadDistanceTravelled = 0;

    // Property accessors.
    int32_t CurrentMissionIndex() const { return currentMissionIndex_; }
    void CurrentMissionIndex(int32_t v) { currentMissionIndex_ = v; }
    int32_t MissionCompletionCountOnStart() const { return missionCompletionCountOnStart_; }
    void MissionCompletionCountOnStart(int32_t v) { missionCompletionCountOnStart_ = v; }
    Enums::MissionType MissionType() const { return missionType_; }
    void MissionType(Enums::MissionType v) { missionType_ = v; }
    int32_t GrindMissionSavedTargetValue() const { return grindMissionSavedTargetValue_; }
    void GrindMissionSavedTargetValue(int32_t v) { grindMissionSavedTargetValue_ = v; }
    Enums::DailyMissionType CurrentDailyMissionTypes() const { return currentDailyMissionTypes_; }
    void CurrentDailyMissionTypes(Enums::DailyMissionType v) { currentDailyMissionTypes_ = v; }
    DailyMissionInfo& Easy_DailyMission() { return easyDailyMission_; }
    DailyMissionInfo& Medium_DailyMission() { return mediumDailyMission_; }
    DailyMissionInfo& Hard_DailyMission() { return hardDailyMission_; }

    void SaveAndClearRuntimeStatistics(bool clear, bool negateFromSave) override;

    // StarsGained false, mission index and completion count -1, mission type None.
    void ClearMissionStatistics();
    // Takes the mission's completion count, type and (for Grind) saved progress; a bad index only
    // clears the saved progress and the rewards.
    void SetupCurrentMission(int32_t missionIndex);
    // A negative index means the current mission; 0 outside mission runs or for a bad index.
    int32_t CurrentMissionProgress(int32_t missionIndex, bool previousTarget) const;
    int32_t CurrentMissionTarget(int32_t missionIndex, bool previousTarget) const;
    // clearQualifierIndex: a race series begins anew; otherwise only the per-qualifier values reset.
    void ClearCurrentMultiplayerStatistics(bool clearQualifierIndex);
    bool IsLastQualifier() const;
    void ClearCurrentDailyMissions();

private:
    int32_t currentMissionIndex_ = 0;
    int32_t missionCompletionCountOnStart_ = 0;
    Enums::MissionType missionType_ = Enums::MissionType::None;
    int32_t grindMissionSavedTargetValue_ = 0;
    Enums::DailyMissionType currentDailyMissionTypes_ = Enums::DailyMissionType::None;
    DailyMissionInfo easyDailyMission_;
    DailyMissionInfo mediumDailyMission_;
    DailyMissionInfo hardDailyMission_;
};
