#pragma once
// Story missions: the mission record with its progress rules and the packing of its state into one save
// integer, the mission list asset (replaceable by the server) and the per-goal info table.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/AssetPathEnums.h"
#include "assets/GlobalType.h"
#include "assets/ResLoadImages.h"
#include "assets/SerializedAsset.h"
#include "core/Enums.h"
#include "data/MissionGoal.h"
#include "data/UserDataValues.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/serialize/EnumNames.h"
#include "level/BlockIdentifier.h"
#include "level/LaneObjectType.h"
#include "ui/InputID.h"

namespace Enums {

// Flags of a story mission.
enum class MissionFlags : int32_t {
    None = 0,
    // Marks a mission whose runs protect against everything (kept for authored data).
    EverythingProtectionHack = 2,
    // The fixed block list is played once; after it the site's own deck takes over.
    DontLoopPredefinedBlocks = 4,
};

inline engine::EnumTable<MissionFlags> EnumNames(MissionFlags) {
    static constexpr engine::EnumEntry<MissionFlags> kNames[] = {
        {"None", MissionFlags::None},
        {"EverythingProtectionHack", MissionFlags::EverythingProtectionHack},
        {"DontLoopPredefinedBlocks", MissionFlags::DontLoopPredefinedBlocks},
    };
    return kNames;
}

// How a mission's steps count: one after the other, or only one chosen step.
enum class MissionTargetType : int32_t { IncrementalTargets = 0, SpecificTarget = 1 };

inline engine::EnumTable<MissionTargetType> EnumNames(MissionTargetType) {
    static constexpr engine::EnumEntry<MissionTargetType> kNames[] = {
        {"IncrementalTargets", MissionTargetType::IncrementalTargets},
        {"SpecificTarget", MissionTargetType::SpecificTarget},
    };
    return kNames;
}

}  // namespace Enums

// A story mission's steps and the progress, completion and claim read from its save integer.
class MissionBase {
public:
    virtual ~MissionBase() = default;

    // Largest progress the 24 bits of the packed value hold.
    static constexpr int32_t kMaxPackedProgress = (1 << 23) - 1;
    static constexpr int32_t kMinPackedProgress = -(1 << 23);

    std::vector<int32_t> targetMax;  // one target per step, in step order
    Enums::MissionTargetType MissionTargetType = Enums::MissionTargetType::IncrementalTargets;
    int32_t specificTargetIndex = -1;
    int32_t progress = 0;
    int32_t completion = 0;
    int32_t claim = 0;
    int32_t progressShownGameplay = 0;

    // Unpacks the save value into progress, completion and claim. A SpecificTarget mission without its
    // index logs "Set specificTargetIndex first." and stays as it is (answers false).
    bool initMissionProgress(int32_t saveValue);
    // Whether the state came from the save (initMissionProgress succeeded at least once); only such a
    // mission's packed value may be written back.
    bool progressLoaded() const { return progressLoaded_; }

    // Bits 8-31 progress (with its sign), bits 0-7 claim x 10 + completion.
    static void UnpackMissionSave(int32_t value, int32_t& score, int32_t& completedCount, int32_t& claimedCount);
    // Completion is clamped to 0..9, claim to 0..completion and progress to the 24 bits, each correction
    // logged.
    static int32_t PackMissionSave(int32_t score, int32_t completedCount, int32_t claimedCount);
    int32_t GetPackedSaveValue() const { return PackMissionSave(progress, completion, claim); }

    void setMissionTypeToSpecificTargetWithIndex(int32_t index);

    bool isMissionCompleted() const;
    bool isMissionClaimed() const;
    bool isMissionReadyToBeClaimed() const;

    int32_t completionCount() const { return completion; }
    void completionCount(int32_t value) { completion = value; }
    int32_t claimCount() const { return claim; }
    void claimCount(int32_t value) { claim = value; }
    int32_t currentProgress() const { return progress; }

    int32_t currentTarget() const;
    int32_t previousTarget() const;

    // 0: nothing changed; 1: progress changed without a new completion; 2: a step was completed.
    int32_t updateProgress(int32_t amount, bool autoComplete);
    int32_t setProgress(int32_t value, bool autoComplete);
    bool claimMissionTarget();

    template <class F>
    static void Fields(F& f) {
        f("targetMax", &MissionBase::targetMax)("MissionTargetType", &MissionBase::MissionTargetType)(
            "specificTargetIndex", &MissionBase::specificTargetIndex);
    }

private:
    int32_t steps() const { return static_cast<int32_t>(targetMax.size()); }
    // The specific step's target; logs `failText` + index and answers false for a missing index.
    bool SpecificTargetValue(const char* failText, int32_t& target) const;

    bool progressLoaded_ = false;
};

class Mission : public MissionBase {
public:
    // A reward of a mission step: a GLOBALTYPE and its amount.
    struct Reward {
        Brisko::Base::GLOBALTYPE RewardType = Brisko::Base::GLOBALTYPE::None;
        int32_t RewardValue = 0;
        template <class F>
        static void Fields(F& f) {
            f("RewardType", &Reward::RewardType)("RewardValue", &Reward::RewardValue);
        }
    };
    // The rewards of one step.
    struct Rewards {
        std::vector<Reward> TargetRewards;
        template <class F>
        static void Fields(F& f) {
            f("TargetRewards", &Rewards::TargetRewards);
        }
    };

    Brisko::UserDataHandling::IntValues SaveValueInt = Brisko::UserDataHandling::IntValues::None;
    Enums::MissionGoal MissionGoal = Enums::MissionGoal::None;
    Enums::SiteFlags SiteRestrictions = Enums::SiteFlags::None;
    // Block identifiers of a fixed block list for the mission's runs (empty: the site's own deck).
    std::vector<Enums::BlockIdentifier> PredefinedBlocks;
    Enums::BlockIdentifier EndBlock = static_cast<Enums::BlockIdentifier>(0);
    std::string TargetString1, TargetString2, TargetString3;
    std::string MissionDesc, ObjectiveDesc;
    float MissionDifficultyModifier = 0;
    int32_t TargetSpacingVariance = 0;
    int32_t TargetSpacing1 = 0, TargetSpacing2 = 0, TargetSpacing3 = 0;
    int32_t HealthSpacingVariance = 50;
    int32_t HealthSpacing1 = 660, HealthSpacing2 = 660, HealthSpacing3 = 660;
    // Block-generation speed steps per difficulty.
    int32_t MinSpeed1 = 1, MaxSpeed1 = 2, MinSpeed2 = 2, MaxSpeed2 = 3, MinSpeed3 = 3, MaxSpeed3 = 5;
    // Paid per reached step, per claimed step, and (first entry) for reaching this mission.
    std::vector<Rewards> MissionRewards;
    std::vector<Rewards> MissionClaimRewards;
    std::vector<Rewards> MissionReachedRewards;
    // The mission counts towards the town repair.
    bool HelpsWithFixes = false;
    // Raised through the input hub while the mission's level is set up (None: nothing).
    Brisko::Input::ID MissionEvent = Brisko::Input::ID::None;
    Enums::MissionFlags Flags = Enums::MissionFlags::None;

    // The target of the step being played (the last step once all are done).
    int32_t GetNextTarget() const;
    // The letters of that step (letter missions).
    const std::string& GetNextTargetString() const;
    const std::string& GetTargetString(int32_t index) const;

    // The value for difficulty step 0, 1, or anything else.
    int32_t GetTargetSpacing(int32_t index) const { return Pick(index, TargetSpacing1, TargetSpacing2, TargetSpacing3); }
    int32_t GetHealthSpacing(int32_t index) const { return Pick(index, HealthSpacing1, HealthSpacing2, HealthSpacing3); }
    int32_t GetMinSpeed(int32_t index) const { return Pick(index, MinSpeed1, MinSpeed2, MinSpeed3); }
    int32_t GetMaxSpeed(int32_t index) const { return Pick(index, MaxSpeed1, MaxSpeed2, MaxSpeed3); }
    const std::string& GetMissionDescription() const { return MissionDesc; }

    // Takes over the source's goal, site, blocks, texts, target spacings, difficulty, repair mark and
    // event; the step targets, progress, health spacings, speeds, flags and rewards stay.
    void CopyAllValuesExceptRewards(const Mission& source);

    template <class F>
    static void Fields(F& f) {
        MissionBase::Fields(f);
        f("SaveValueInt", &Mission::SaveValueInt)("MissionGoal", &Mission::MissionGoal)(
            "SiteRestrictions", &Mission::SiteRestrictions)("PredefinedBlocks", &Mission::PredefinedBlocks)(
            "EndBlock", &Mission::EndBlock)("TargetString1", &Mission::TargetString1)("TargetString2", &Mission::TargetString2)(
            "TargetString3", &Mission::TargetString3)("MissionDesc", &Mission::MissionDesc)(
            "ObjectiveDesc", &Mission::ObjectiveDesc)("MissionDifficultyModifier", &Mission::MissionDifficultyModifier)(
            "TargetSpacingVariance", &Mission::TargetSpacingVariance)("TargetSpacing1", &Mission::TargetSpacing1)(
            "TargetSpacing2", &Mission::TargetSpacing2)("TargetSpacing3", &Mission::TargetSpacing3)(
            "HealthSpacingVariance", &Mission::HealthSpacingVariance)("HealthSpacing1", &Mission::HealthSpacing1)(
            "HealthSpacing2", &Mission::HealthSpacing2)("HealthSpacing3", &Mission::HealthSpacing3)(
            "MinSpeed1", &Mission::MinSpeed1)("MaxSpeed1", &Mission::MaxSpeed1)("MinSpeed2", &Mission::MinSpeed2)(
            "MaxSpeed2", &Mission::MaxSpeed2)("MinSpeed3", &Mission::MinSpeed3)("MaxSpeed3", &Mission::MaxSpeed3)(
            "MissionRewards", &Mission::MissionRewards)("MissionClaimRewards", &Mission::MissionClaimRewards)(
            "MissionReachedRewards", &Mission::MissionReachedRewards)("HelpsWithFixes", &Mission::HelpsWithFixes)(
            "MissionEvent", &Mission::MissionEvent)("Flags", &Mission::Flags);
    }

private:
    static int32_t Pick(int32_t index, int32_t a, int32_t b, int32_t c) { return index == 0 ? a : index == 1 ? b : c; }
};

// The story mission list (serialized version 1): a mission's position is its mission index.
class MissionsAsset : public SerializedAsset {
public:
    int32_t targetCountPerMission = 0;
    // Folder of the mission object templates.
    std::string missionAssetsPath;
    std::vector<Mission> Missions;

    bool DrawCustomInspector() const override { return true; }

    // A run-time copy of the list (the missions' fields; progress is read from the save again).
    std::shared_ptr<MissionsAsset> Copy() const;

    template <class F>
    static void Fields(F& f) {
        f.template base<SerializedAsset>();
        f("targetCountPerMission", &MissionsAsset::targetCountPerMission)(
            "missionAssetsPath", &MissionsAsset::missionAssetsPath)("Missions", &MissionsAsset::Missions);
    }
};

// One row per mission goal (row n belongs to goal n).
class MissionsInfoAsset : public engine::ScriptableObject {
public:
    struct MissionInfo {
        Enums::MissionGoal MissionGoal = Enums::MissionGoal::None;
        Enums::MissionType MissionType = Enums::MissionType::None;
        Enums::LaneObjectType TargetLaneObject = Enums::LaneObjectType::None;
        ResLoadImages::Images MissionIcon = ResLoadImages::Images::None;
        Enums::Theme TargetTheme = Enums::Theme::None;
        Enums::Site TargetSite = Enums::Site::None;
        template <class F>
        static void Fields(F& f) {
            f("MissionGoal", &MissionInfo::MissionGoal)("MissionType", &MissionInfo::MissionType)(
                "TargetLaneObject", &MissionInfo::TargetLaneObject)("MissionIcon", &MissionInfo::MissionIcon)(
                "TargetTheme", &MissionInfo::TargetTheme)("TargetSite", &MissionInfo::TargetSite);
        }
    };
    std::vector<MissionInfo> infos;

    // The row's field; a goal outside the rows logs "MissionGoal oob <number> <name>" and answers 0.
    Enums::MissionType GetMissionType(Enums::MissionGoal goal) const;
    Enums::LaneObjectType GetTargetLaneObject(Enums::MissionGoal goal) const;
    ResLoadImages::Images GetMissionIcon(Enums::MissionGoal goal) const;
    Enums::Theme GetTargetTheme(Enums::MissionGoal goal) const;
    Enums::Site GetTargetSite(Enums::MissionGoal goal) const;
    // The string id of the goal's type ("" with "Unhandled mission type" for other types).
    std::string GetMissionTypeDescription(Enums::MissionGoal goal) const;
    static std::string GetMissionTypeDescriptionWithType(Enums::MissionType type);

    template <class F>
    static void Fields(F& f) {
        f("infos", &MissionsInfoAsset::infos);
    }

private:
    const MissionInfo* Row(Enums::MissionGoal goal) const;
};
