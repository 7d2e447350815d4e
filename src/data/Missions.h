#pragma once
// Story missions: the mission record with its progress, the mission list asset and the per-goal info.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/GlobalType.h"
#include "core/Enums.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/serialize/EnumNames.h"
#include "level/BlockIdentifier.h"

namespace Enums {

// Flags of a story mission.
enum class MissionFlags : int32_t {
    None = 0,
    // The fixed block list is played once; after it the site's own deck takes over.
    DontLoopPredefinedBlocks = 4,
};

inline engine::EnumTable<MissionFlags> EnumNames(MissionFlags) {
    static constexpr engine::EnumEntry<MissionFlags> kNames[] = {
        {"None", MissionFlags::None},
        {"DontLoopPredefinedBlocks", MissionFlags::DontLoopPredefinedBlocks},
    };
    return kNames;
}

}  // namespace Enums

// A story mission with its step targets and the progress unpacked from its save integer.
class MissionBase {
public:
    virtual ~MissionBase() = default;

    int32_t MissionGoal = 0;  // TODO(stub): Enums.MissionGoal comes with the mission assets
    std::vector<int32_t> targetMax;  // one target per step
    std::string TargetString1, TargetString2, TargetString3;

    int32_t progress = 0;
    int32_t completion = 0;
    int32_t claim = 0;

    // The target of the step being played; 0 once every step is done.
    // TODO(stub): the SpecificTarget mission type and its index.
    int32_t currentTarget() const;
    // The target of the last completed step; 0 before the first completion.
    int32_t previousTarget() const;
    // The letters to collect for the step being played (letter missions).
    const std::string& GetNextTargetString() const;
};

class Mission : public MissionBase {
public:
    // A reward of a mission step: a GLOBALTYPE and its amount.
    struct Reward {
        Brisko::Base::GLOBALTYPE RewardType = Brisko::Base::GLOBALTYPE::None;
        int32_t RewardValue = 0;
    };
    // The rewards of one step.
    struct Rewards {
        std::vector<Reward> TargetRewards;
    };

    // Block identifiers of a fixed block list for the mission's runs (empty: the site's own deck).
    std::vector<Enums::BlockIdentifier> PredefinedBlocks;
    Enums::MissionFlags Flags = Enums::MissionFlags::None;
    // The input identifier raised when a run of the mission starts (0: none).
    // TODO(stub): an Input ID once the mission assets name their events.
    int32_t MissionEvent = 0;
    int32_t TargetSpacing1 = 0, TargetSpacing2 = 0, TargetSpacing3 = 0;
    int32_t TargetSpacingVariance = 0;
    // Spacing of the health collectables (used with the tuning flag PerMissionHealthSpawnDistance).
    int32_t HealthSpacing1 = 0, HealthSpacing2 = 0, HealthSpacing3 = 0;
    int32_t HealthSpacingVariance = 0;
    // Lowest block-generation speed step per difficulty (0: not set).
    int32_t MinSpeed1 = 0, MinSpeed2 = 0, MinSpeed3 = 0;

    // The value for completion 0, 1, or anything else.
    int32_t GetTargetSpacing(int32_t index) const {
        return index == 0 ? TargetSpacing1 : index == 1 ? TargetSpacing2 : TargetSpacing3;
    }
    int32_t GetHealthSpacing(int32_t index) const {
        return index == 0 ? HealthSpacing1 : index == 1 ? HealthSpacing2 : HealthSpacing3;
    }
    int32_t GetMinSpeed(int32_t index) const { return index == 0 ? MinSpeed1 : index == 1 ? MinSpeed2 : MinSpeed3; }

    // Paid per reached step, per claimed step, and (first entry) for reaching this mission.
    std::vector<Rewards> MissionRewards;
    std::vector<Rewards> MissionClaimRewards;
    std::vector<Rewards> MissionReachedRewards;
};

class MissionsAsset : public engine::ScriptableObject {
public:
    std::vector<Mission> Missions;
    // Folder of the mission object templates.
    std::string missionAssetsPath;
    // TODO(stub): targetCountPerMission and the server replacement.
};

class MissionsInfoAsset : public engine::ScriptableObject {
public:
    struct MissionInfo {
        int32_t MissionGoal = 0;
        Enums::MissionType MissionType = Enums::MissionType::None;
        // TODO(stub): target lane object, icon, theme and site.
    };
    std::vector<MissionInfo> infos;

    // The type of a goal's missions; a goal outside the rows logs "MissionGoal oob " and answers None.
    Enums::MissionType GetMissionType(int32_t goal) const;
};
