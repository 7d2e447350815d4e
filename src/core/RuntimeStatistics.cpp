/*
 * Fills and reads the mission, race and daily-mission state that the run record keeps beside the
 * base's counters. SetupCurrentMission copies the mission's type and starting figures from the
 * loaded assets; CurrentMissionProgress then uses that type to pick a counter and caps it with
 * CurrentMissionTarget, so setup has to come before either query. The assets are reached through
 * the ResLoad instance at each call, and a missing loader or asset counts as no mission, no type
 * or no qualifiers.
 */
#include "core/RuntimeStatistics.h"

#include <algorithm>
#include <limits>
#include <string>

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "level/LevelController.h"

using Brisko::Base::RUNTIMESTAT;

namespace {

MissionsAsset* Missions() {
    ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->missionsAsset.get() : nullptr;
}

// The result points into the asset's own vector, so use it at once and don't keep it across a
// reload or resize.
const Mission* MissionAt(int32_t index) {
    MissionsAsset* missions = Missions();
    if (missions == nullptr || index < 0 || index >= static_cast<int32_t>(missions->Missions.size())) return nullptr;
    return &missions->Missions[static_cast<size_t>(index)];
}

int32_t QualifierCount() {
    ResLoad* loader = ResLoad::instance();
    GeneralConfigsAsset* configs = loader != nullptr ? loader->generalConfigsAsset() : nullptr;
    return configs != nullptr ? static_cast<int32_t>(configs->multiplayerSettings.qualifiers.size()) : 0;
}

}  // namespace

// The base goes first: it hands the counters to the save before zeroing them. The two fields reset
// here are not among those counters and are dropped without being saved.
void RuntimeStatistics::SaveAndClearRuntimeStatistics(bool clear, bool negateFromSave) {
    RuntimeStatisticsBase::SaveAndClearRuntimeStatistics(clear, negateFromSave);
    if (clear) {
        FreeRunDistanceTargetsCompleted = 0;
        CurrentRunBonus = RunBonus{};
    }
}

// With the index at -1, a query for the current mission fails the bounds check in MissionAt and
// reads 0.
void RuntimeStatistics::ClearMissionStatistics() {
    StarsGained = false;
    currentMissionIndex_ = -1;
    missionCompletionCountOnStart_ = -1;
    missionType_ = Enums::MissionType::None;
}

void RuntimeStatistics::SetupCurrentMission(int32_t missionIndex) {
    grindMissionSavedTargetValue_ = 0;
    MissionRewards.clear();
    const Mission* mission = MissionAt(missionIndex);
    if (mission == nullptr) return;
    currentMissionIndex_ = missionIndex;
    // A copy, so the starting count stays put when the mission's own completion changes later.
    missionCompletionCountOnStart_ = mission->completion;
    ResLoad* loader = ResLoad::instance();
    MissionsInfoAsset* infos = loader != nullptr ? loader->missionsInfoAsset.get() : nullptr;
    missionType_ = infos != nullptr ? infos->GetMissionType(mission->MissionGoal) : Enums::MissionType::None;
    // Other mission types keep the 0 set at the top.
    if (missionType_ == Enums::MissionType::Grind) grindMissionSavedTargetValue_ = mission->progress;
}

int32_t RuntimeStatistics::CurrentMissionTarget(int32_t missionIndex, bool previousTarget) const {
    if (missionIndex < 0) missionIndex = currentMissionIndex_;
    if (PlayMode != Enums::PLAYMODE::mission) return 0;
    const Mission* mission = MissionAt(missionIndex);
    if (mission == nullptr) return 0;
    if (missionType_ != Enums::MissionType::Collect_Letters) {
        return previousTarget ? mission->previousTarget() : mission->currentTarget();
    }
    // A letter mission's target is the length of its word, so a five-letter word gives 5. With
    // three steps and completion 3 no step is left and the current target is 0; the previous
    // target is 0 only while completion is still 0.
    int32_t steps = static_cast<int32_t>(mission->targetMax.size());
    if ((!previousTarget && mission->completion < steps) || (previousTarget && mission->completion > 0)) {
        return static_cast<int32_t>(mission->GetNextTargetString().size());
    }
    return 0;
}

int32_t RuntimeStatistics::CurrentMissionProgress(int32_t missionIndex, bool previousTarget) const {
    if (missionIndex < 0) missionIndex = currentMissionIndex_;
    if (PlayMode != Enums::PLAYMODE::mission) return 0;
    const Mission* mission = MissionAt(missionIndex);
    if (mission == nullptr) return 0;
    int32_t progress = 0;
    switch (missionType_) {
        case Enums::MissionType::Run:
            progress = GetValue(RUNTIMESTAT::MissionDistanceRan);
            break;
        case Enums::MissionType::Refill_Timed:
            progress = GetValue(RUNTIMESTAT::SecondsRunned);
            break;
        case Enums::MissionType::Collect:
        case Enums::MissionType::Grind:
            progress = GetValue(RUNTIMESTAT::CountMissionItemCollected);
            break;
        case Enums::MissionType::Collect_Letters: {
            const std::string& target = mission->GetNextTargetString();
            LevelController* level = LevelController::instance();
            const std::string empty;
            const std::string& collected = level != nullptr && level->energyController ? level->energyController->lettersCollected : empty;
            // Letters are matched by position, and the shorter string ends the comparison. For the
            // target STAR, a collected string of S-AR gives 3.
            for (size_t i = 0; i < target.size() && i < collected.size(); ++i) {
                if (collected[i] == target[i]) ++progress;
            }
            break;
        }
        case Enums::MissionType::Get_StuntPoints:
            progress = GetValue(RUNTIMESTAT::StuntScoreGained);
            break;
        default:
            Log::WriteError("Unhandled MissionType " + engine::EnumToString(missionType_));
            progress = 0;
            break;
    }
    // Progress never exceeds the target: a counter of 130 against a target of 100 gives 100. Both
    // calls must get the same index and previousTarget, or the cap would belong to another step.
    return std::min(progress, CurrentMissionTarget(missionIndex, previousTarget));
}

void RuntimeStatistics::ClearCurrentMultiplayerStatistics(bool clearQualifierIndex) {
    if (clearQualifierIndex) {
        multiplayerQualifierIndex = 0;
        multiplayerArenaId = 0;
        multiplayerRunsDuration = 0;
        multiplayerAppearanceID = 0;
        tropyRoadDistanceTravelled = 0;
        multiplayerSite = Enums::Site::None;
        const int32_t n = QualifierCount();
        const auto count = static_cast<size_t>(n);
        if (multiplayerPlacements.capacity() == count) {
            multiplayerPlacements.clear();
        } else {
            // Neither clear nor a smaller reserve shrinks a vector, so a new one replaces the old
            // block when the qualifier count has changed.
            multiplayerPlacements = std::vector<uint8_t>();
            multiplayerPlacements.reserve(count);
        }
        if (multiplayerResults.size() < count) {
            multiplayerResults.assign(count, MultiplayerResult::None);
            multiplayerQualDistances.assign(count, 0);
            multiplayerSeedDataCounts.assign(count, 0);
        }
        if (multiplayerKeepRunningUsed.size() < count) multiplayerKeepRunningUsed.assign(count, 0);
        // The three arrays replaced together above may have been left shorter by an earlier series.
        if (multiplayerQualDistances.size() < count) multiplayerQualDistances.resize(count);
        if (multiplayerSeedDataCounts.size() < count) multiplayerSeedDataCounts.resize(count);
        // The assign calls above touch only arrays that were too short, so this loop blanks the
        // ones reused from an earlier series. It relies on the size checks before it, which make
        // all four at least count long.
        for (size_t i = 0; i < count; ++i) {
            multiplayerResults[i] = MultiplayerResult::None;
            multiplayerQualDistances[i] = 0;
            multiplayerSeedDataCounts[i] = 0;
            multiplayerKeepRunningUsed[i] = 0;
        }
    }
    multiplayerLapID = 0;
    lastMultiplayerOpponentScore = std::numeric_limits<float>::infinity();
    multiplayerQualified = false;
}

// The index counts from 0, so with three qualifiers index 2 is the last. Without configs the count
// is 0 and every index passes as last.
bool RuntimeStatistics::IsLastQualifier() const {
    return static_cast<int32_t>(multiplayerQualifierIndex) >= QualifierCount() - 1;
}

void RuntimeStatistics::ClearCurrentDailyMissions() {
    currentDailyMissionTypes_ = Enums::DailyMissionType::None;
    easyDailyMission_ = DailyMissionInfo{};
    mediumDailyMission_ = DailyMissionInfo{};
    hardDailyMission_ = DailyMissionInfo{};
}
