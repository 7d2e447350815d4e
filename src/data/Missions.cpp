/*
 * Tracks a story mission through three counters (progress, completion, claim), packs them into one
 * save integer, and looks up goal information by row number. MissionBase has two modes:
 * IncrementalTargets walks through targetMax with completion as the index of the step in play,
 * while SpecificTarget plays the single entry at specificTargetIndex. In the second mode the index
 * must be set before initMissionProgress unpacks a save. After that updateProgress or setProgress
 * moves progress and completion, and claimMissionTarget raises claim. Failed lookups log an error
 * and give a neutral value such as 0, false or None.
 */
#include "data/Missions.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "engine/serialize/Fields.h"

namespace {

// The switches that call this return in both of their cases, so control gets here only with a
// value that matches neither, and the caller then answers false or 0.
void LogUnhandledTargetType(Enums::MissionTargetType type) {
    (void)type;
    Log::WriteError("Unhandled MissionTargetType");
}

}  // namespace

// ---- packing ----

void MissionBase::UnpackMissionSave(int32_t value, int32_t& score, int32_t& completedCount, int32_t& claimedCount) {
    // The low byte holds claimed * 10 + completed and the bits above it the signed progress. For
    // example 315916 gives progress 1234 and low 12, so completed 2 and claimed 1.
    score = value >> 8;
    const int32_t low = value & 0xFF;
    completedCount = low % 10;
    claimedCount = low / 10;
}

// Inverse of UnpackMissionSave. Bad counts are logged and pulled into range rather than refused,
// so a value always comes back; the caller's own counters stay as they are because the arguments
// are copies.
int32_t MissionBase::PackMissionSave(int32_t score, int32_t completedCount, int32_t claimedCount) {
    // Completed must stay a single decimal digit, or it would spill into the claimed digit. It is
    // settled first because the claimed count is then limited by it, which keeps the low byte at
    // 99 or less.
    if (completedCount > 9) {
        Log::WriteError("PackMissionSave completedCount too big " + std::to_string(completedCount));
        completedCount = 9;
    }
    if (completedCount < 0) {
        Log::WriteError("PackMissionSave completedCount too small " + std::to_string(completedCount));
        completedCount = 0;
    }
    if (claimedCount > completedCount) {
        Log::WriteError("PackMissionSave claimedCount too big " + std::to_string(claimedCount) + " completedCount " +
                        std::to_string(completedCount));
        claimedCount = completedCount;
    }
    if (claimedCount < 0) {
        Log::WriteError("PackMissionSave claimedCount too small " + std::to_string(claimedCount));
        claimedCount = 0;
    }
    // The progress has 24 bits: beyond them it is held at the limit rather than wrapped into garbage.
    if (score > kMaxPackedProgress || score < kMinPackedProgress) {
        Log::WriteError("PackMissionSave progress out of range " + std::to_string(score));
        score = std::clamp(score, kMinPackedProgress, kMaxPackedProgress);
    }
    // The shift is done unsigned so that a negative progress moves up without signed overflow; its
    // bit pattern survives and UnpackMissionSave gets the sign back.
    const uint32_t high = static_cast<uint32_t>(score) << 8;
    return static_cast<int32_t>(high | static_cast<uint32_t>(claimedCount * 10 + completedCount));
}

bool MissionBase::initMissionProgress(int32_t saveValue) {
    // Returning before the unpack leaves the counters and progressLoaded_ untouched, so the caller
    // can set the index and try again.
    if (MissionTargetType == Enums::MissionTargetType::SpecificTarget && specificTargetIndex < 0) {
        Log::WriteError("Set specificTargetIndex first.");
        return false;
    }
    UnpackMissionSave(saveValue, progress, completion, claim);
    progressLoaded_ = true;
    return true;
}

// Switches the mission to one fixed step. An index at or past steps() is logged and leaves mode
// and index unchanged. The three counters are not reset here.
void MissionBase::setMissionTypeToSpecificTargetWithIndex(int32_t index) {
    if (index >= steps()) {
        Log::WriteError("Invalid index: " + std::to_string(index));
        return;
    }
    MissionTargetType = Enums::MissionTargetType::SpecificTarget;
    specificTargetIndex = index;
    progressShownGameplay = 0;
}

// ---- states ----

bool MissionBase::isMissionCompleted() const {
    switch (MissionTargetType) {
        // Completion counts finished steps, so three steps are done at completion 3. A specific
        // target needs just one completion, whatever its index.
        case Enums::MissionTargetType::IncrementalTargets: return completion >= steps();
        case Enums::MissionTargetType::SpecificTarget: return completion >= 1;
    }
    LogUnhandledTargetType(MissionTargetType);
    return false;
}

bool MissionBase::isMissionClaimed() const {
    switch (MissionTargetType) {
        case Enums::MissionTargetType::IncrementalTargets: return claim >= steps();
        // A specific target has no waiting state between completed and claimed: it counts as
        // claimed once completed, and isMissionReadyToBeClaimed answers false for it.
        case Enums::MissionTargetType::SpecificTarget: return completion > 0;
    }
    LogUnhandledTargetType(MissionTargetType);
    return false;
}

bool MissionBase::isMissionReadyToBeClaimed() const {
    switch (MissionTargetType) {
        case Enums::MissionTargetType::IncrementalTargets: return claim < completion;
        case Enums::MissionTargetType::SpecificTarget: return false;
    }
    LogUnhandledTargetType(MissionTargetType);
    return false;
}

// Bounds-checked read of the chosen step's target. On failure the target is set to 0 and the bad
// index is appended to failText in the log.
bool MissionBase::SpecificTargetValue(const char* failText, int32_t& target) const {
    if (specificTargetIndex < 0 || specificTargetIndex >= steps()) {
        Log::WriteError(std::string(failText) + std::to_string(specificTargetIndex));
        target = 0;
        return false;
    }
    target = targetMax[static_cast<size_t>(specificTargetIndex)];
    return true;
}

int32_t MissionBase::currentTarget() const {
    switch (MissionTargetType) {
        case Enums::MissionTargetType::IncrementalTargets:
            // With targets 100, 250, 500 and completion 1, this method gives 250 and
            // previousTarget gives 100. At completion 3 they give 0 and 500.
            if (completion < 0 || completion >= steps()) return 0;
            return targetMax[static_cast<size_t>(completion)];
        case Enums::MissionTargetType::SpecificTarget: {
            int32_t target = 0;
            if (!SpecificTargetValue("Failed to update progress. Did you forgot to set specific target index? ", target))
                return 0;
            return isMissionCompleted() ? 0 : target;
        }
    }
    LogUnhandledTargetType(MissionTargetType);
    return 0;
}

int32_t MissionBase::previousTarget() const {
    switch (MissionTargetType) {
        case Enums::MissionTargetType::IncrementalTargets:
            if (completion <= 0 || completion > steps()) return 0;
            return targetMax[static_cast<size_t>(completion - 1)];
        case Enums::MissionTargetType::SpecificTarget: {
            int32_t target = 0;
            if (!SpecificTargetValue("Failed to update progress. Did you forgot to set specific target index? ", target))
                return 0;
            // The mirror of currentTarget: the single target moves from current to previous at the
            // moment the mission is completed.
            return isMissionCompleted() ? target : 0;
        }
    }
    LogUnhandledTargetType(MissionTargetType);
    return 0;
}

// ---- progress ----

int32_t MissionBase::updateProgress(int32_t amount, bool autoComplete) {
    // Adds to the progress. The result is 0 when nothing was counted, 1 when progress was counted
    // without completing a step, and 2 when a step was completed.
    switch (MissionTargetType) {
        case Enums::MissionTargetType::IncrementalTargets: {
            // A completed step blocks further progress until it is claimed, which is what claim !=
            // completion tests.
            if (amount <= 0 || completion < 0 || completion >= steps() || claim != completion) return 0;
            const int32_t target = targetMax[static_cast<size_t>(completion)];
            if (progress >= target) return 0;
            // The sum is made in 64 bits and capped, so a huge amount cannot overflow into a
            // negative progress.
            progress = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(progress) + amount, INT32_MAX));
            if (progress < target) return 1;
            // The surplus is dropped, not carried into the next step. Progress is not reset
            // either, so the targets are running totals: after 100, a target of 250 needs 150
            // more.
            progress = target;
            // Without autoComplete the step stays open at its full target. With it, the loop also
            // passes following steps that the same total satisfies: targets 100, 100, 250 go from
            // completion 0 to 2, and both steps must be claimed before progress resumes.
            if (!autoComplete) return 1;
            while (completion < steps() && targetMax[static_cast<size_t>(completion)] <= target) ++completion;
            return 2;
        }
        case Enums::MissionTargetType::SpecificTarget: {
            int32_t target = 0;
            if (specificTargetIndex < 0 || specificTargetIndex >= steps()) {
                Log::WriteError("Failed to update progress. Did you forgot to set specific target index?");
                return 0;
            }
            target = targetMax[static_cast<size_t>(specificTargetIndex)];
            // Unlike the incremental case, progress already at the target does not stop the call
            // here, so a later call with autoComplete can still complete the step.
            if (amount <= 0 || isMissionCompleted()) return 0;
            progress = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(progress) + amount, INT32_MAX));
            if (progress < target) return 1;
            progress = target;
            if (!autoComplete) return 1;
            ++completion;
            return 2;
        }
    }
    LogUnhandledTargetType(MissionTargetType);
    return 0;
}

// Sets an absolute progress, which may be lower than the present one. Result codes are those of
// updateProgress; a negative value changes nothing and gives 0.
int32_t MissionBase::setProgress(int32_t value, bool autoComplete) {
    if (value < 0) return 0;
    switch (MissionTargetType) {
        case Enums::MissionTargetType::IncrementalTargets: {
            progress = value;
            if (completion >= 0 && completion < steps()) {
                const int32_t target = targetMax[static_cast<size_t>(completion)];
                if (value < target) return 1;
                progress = target;
                if (!autoComplete) return 1;
                // One step at most is completed per call, and claim is not consulted. With targets
                // 100 and 250, value 300 gives progress 100 and completion 1; the same call again
                // gives 250 and 2.
                ++completion;
                return 2;
            }
            // All steps are done, so progress is pinned to the last target instead of keeping the
            // raw value.
            if (steps() > 0) progress = targetMax.back();
            return 1;
        }
        case Enums::MissionTargetType::SpecificTarget: {
            if (specificTargetIndex < 0 || specificTargetIndex >= steps()) {
                Log::WriteError("Failed to set progress. Did you forgot to set specific target index?");
                return 0;
            }
            const int32_t target = targetMax[static_cast<size_t>(specificTargetIndex)];
            progress = value;
            if (isMissionCompleted()) {
                progress = target;
                return 1;
            }
            // If the counters disagree while the step is open, the value is stored as given but no
            // completion is made.
            if (completion != claim) return 1;
            if (value < target) return 1;
            progress = target;
            if (!autoComplete) return 1;
            completion = claim + 1;
            return 2;
        }
    }
    Log::WriteError("Unhandled MissionTargetType " + std::to_string(static_cast<int32_t>(MissionTargetType)));
    return 0;
}

bool MissionBase::claimMissionTarget() {
    switch (MissionTargetType) {
        case Enums::MissionTargetType::IncrementalTargets:
            // One step is claimed per call, so completion 2 with claim 0 takes two calls. Once
            // claim catches up with completion, updateProgress accepts progress again.
            if (isMissionReadyToBeClaimed() && claim < steps()) {
                ++claim;
                return true;
            }
            return false;
        case Enums::MissionTargetType::SpecificTarget:
            // This case tests progress against the target, not completion, and claim == 0 limits
            // it to a single success.
            if (specificTargetIndex >= 0 && specificTargetIndex < steps() && claim == 0 &&
                progress >= targetMax[static_cast<size_t>(specificTargetIndex)]) {
                ++claim;
                return true;
            }
            Log::WriteError("Claim failed. Should not be possible to even try claiming if it is not possible.");
            return false;
    }
    LogUnhandledTargetType(MissionTargetType);
    return false;
}

// ---- Mission ----

int32_t Mission::GetNextTarget() const {
    // This guard must come first: with no targets last would be -1, an invalid upper bound for
    // clamp and no valid index.
    if (targetMax.empty()) return 0;
    const int32_t last = static_cast<int32_t>(targetMax.size()) - 1;
    // The clamp keeps the last target after the final step, where currentTarget gives 0.
    return targetMax[static_cast<size_t>(std::clamp(completion, 0, last))];
}

// Any index other than 0 and 1, negative ones included, gives the third string. The reference
// points into the mission and is valid only as long as it lives.
const std::string& Mission::GetTargetString(int32_t index) const {
    if (index == 0) return TargetString1;
    if (index == 1) return TargetString2;
    return TargetString3;
}

const std::string& Mission::GetNextTargetString() const {
    const int32_t last = static_cast<int32_t>(targetMax.size()) - 1;
    // With one target and completion 1 the index stays 0, giving TargetString1. With no targets
    // last is -1, which falls through to TargetString3.
    return GetTargetString(std::min(completion, last));
}

void Mission::CopyAllValuesExceptRewards(const Mission& source) {
    // The save integer is copied as it is; progress, completion and claim keep this mission's
    // values until initMissionProgress unpacks a save.
    SaveValueInt = source.SaveValueInt;
    MissionGoal = source.MissionGoal;
    SiteRestrictions = source.SiteRestrictions;
    PredefinedBlocks = source.PredefinedBlocks;
    EndBlock = source.EndBlock;
    TargetString1 = source.TargetString1;
    TargetString2 = source.TargetString2;
    TargetString3 = source.TargetString3;
    TargetSpacingVariance = source.TargetSpacingVariance;
    TargetSpacing1 = source.TargetSpacing1;
    TargetSpacing2 = source.TargetSpacing2;
    TargetSpacing3 = source.TargetSpacing3;
    MissionDesc = source.MissionDesc;
    ObjectiveDesc = source.ObjectiveDesc;
    MissionDifficultyModifier = source.MissionDifficultyModifier;
    HelpsWithFixes = source.HelpsWithFixes;
    MissionEvent = source.MissionEvent;
}

std::shared_ptr<MissionsAsset> MissionsAsset::Copy() const {
    auto copy = std::make_shared<MissionsAsset>();
    engine::FieldTable<MissionsAsset>::Get().copy(*this, *copy);
    copy->name(name());
    // Set after the field copy, so the result is marked as a runtime version whatever that copy
    // wrote.
    copy->RuntimeVersion = true;
    return copy;
}

// ---- MissionsInfoAsset ----

const MissionsInfoAsset::MissionInfo* MissionsInfoAsset::Row(Enums::MissionGoal goal) const {
    const auto number = static_cast<int32_t>(goal);
    if (number < 0 || number >= static_cast<int32_t>(infos.size())) {
        Log::WriteError("MissionGoal oob " + std::to_string(number) + " " + engine::EnumToString(goal));
        return nullptr;
    }
    return &infos[static_cast<size_t>(number)];
}

Enums::MissionType MissionsInfoAsset::GetMissionType(Enums::MissionGoal goal) const {
    const MissionInfo* row = Row(goal);
    return row != nullptr ? row->MissionType : Enums::MissionType::None;
}

Enums::LaneObjectType MissionsInfoAsset::GetTargetLaneObject(Enums::MissionGoal goal) const {
    const MissionInfo* row = Row(goal);
    return row != nullptr ? row->TargetLaneObject : Enums::LaneObjectType::None;
}

ResLoadImages::Images MissionsInfoAsset::GetMissionIcon(Enums::MissionGoal goal) const {
    const MissionInfo* row = Row(goal);
    return row != nullptr ? row->MissionIcon : ResLoadImages::Images::None;
}

Enums::Theme MissionsInfoAsset::GetTargetTheme(Enums::MissionGoal goal) const {
    const MissionInfo* row = Row(goal);
    return row != nullptr ? row->TargetTheme : Enums::Theme::None;
}

Enums::Site MissionsInfoAsset::GetTargetSite(Enums::MissionGoal goal) const {
    const MissionInfo* row = Row(goal);
    return row != nullptr ? row->TargetSite : Enums::Site::None;
}

std::string MissionsInfoAsset::GetMissionTypeDescription(Enums::MissionGoal goal) const {
    // A goal outside the table logs twice: once in Row, then again below because type None has no
    // description, and the result is an empty string.
    return GetMissionTypeDescriptionWithType(GetMissionType(goal));
}

std::string MissionsInfoAsset::GetMissionTypeDescriptionWithType(Enums::MissionType type) {
    switch (type) {
        case Enums::MissionType::Run: return "txt_reach_distance";
        case Enums::MissionType::Refill_Timed: return "txt_collect_to_run";
        case Enums::MissionType::Collect: return "txt_collect_tokens";
        case Enums::MissionType::Collect_Letters: return "txt_collect_letters";
        case Enums::MissionType::Grind: return "txt_collect";
        case Enums::MissionType::Get_StuntPoints: return "txt_perform_stunts";
        default: break;
    }
    Log::WriteError("Unhandled mission type");
    return {};
}
