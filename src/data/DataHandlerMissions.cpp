// Story-mission progress, completion and claiming on the game-data facade.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "core/RuntimeStatisticsBase.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Missions.h"
#include "screens/meta/UiCanvas_MissionRewards.h"
#include "screens/run/UiCanvas_Home.h"
#include "services/PlayerTools.h"
#include "ui/EventHandlers.h"
#include "ui/GUIPanels.h"

using Brisko::Base::GLOBALTYPE;
using Brisko::Base::RUNTIMESTAT;
using Brisko::UserDataHandling::IntValueFlag;
using Brisko::UserDataHandling::IntValues;

namespace {

// The list is borrowed from the loader and can be changed through this pointer. Mission progress
// lives in these shared objects, so a change made by one method is seen by the others.
MissionsAsset* MissionList() {
    ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->missionsAsset.get() : nullptr;
}

// The mission at that index, or nullptr with "Mission index out of range. Returning. <index>".
Mission* MissionAt(int32_t index) {
    MissionsAsset* missions = MissionList();
    if (missions == nullptr || index < 0 || index >= static_cast<int32_t>(missions->Missions.size())) {
        Log::WriteError("Mission index out of range. Returning. " + std::to_string(index));
        return nullptr;
    }
    return &missions->Missions[static_cast<size_t>(index)];
}

const CurrenciesAsset* Chests() {
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->currenciesAsset.get() : nullptr;
}

// The chest of that type, or nullptr when the type is no chest of the chest asset.
const CurrenciesAsset::Chest* FindChest(GLOBALTYPE type) {
    const CurrenciesAsset* chests = Chests();
    return chests != nullptr ? chests->FindChest(type) : nullptr;
}

// Adds the value to the list's value of the same type, or appends it.
void Merge(std::vector<Structs::Value>& list, const Structs::Value& value) {
    // A list built only through this helper holds one entry per type.
    for (Structs::Value& entry : list) {
        if (entry.Type == value.Type) {
            // Added in 64 bits and then clamped, so two amounts of 2000000000 stop at 2147483647
            // instead of wrapping.
            entry.Amount = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(entry.Amount) + value.Amount,
                                                                    INT32_MIN, INT32_MAX));
            return;
        }
    }
    list.push_back(value);
}

// The result points into the given vector, so it must not be kept once that vector changes. An
// empty vector fails for index 0 as well, with the same log line.
const Mission::Rewards* RewardsAt(const std::vector<Mission::Rewards>& rewards, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(rewards.size())) {
        Log::WriteError("Invalid MissionRewards length");
        return nullptr;
    }
    return &rewards[static_cast<size_t>(index)];
}

bool SimplifiedUIFlow() {
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    return tuning != nullptr && tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::SimplifiedUIFlow);
}

// This check only logs; the caller carries on and still gives or opens the chest.
void LogJournalChest(const CurrenciesAsset::Chest& chest) {
    if (chest.OpensInstantly) Log::WriteError("There should not be chests of this type in journal rewards!");
}

}  // namespace

// Writes nothing until the mission's progress has been loaded, so a mission still in its starting
// state cannot overwrite what was saved. A mission without a save slot is skipped too.
void DataHandler::SaveMissionProgress(const Mission& mission) {
    UserData* store = userData();
    if (store == nullptr || !mission.progressLoaded() || mission.SaveValueInt == IntValues::None) return;
    store->setInt(mission.SaveValueInt, mission.GetPackedSaveValue());
}

// Unpacks the saved progress of each mission that has a slot, then brings missions into line with
// the two global counters. The loop pays no rewards and makes no call to SaveMissionProgress, so a
// correction stays in memory until the mission is next saved.
void DataHandler::loadMissions() {
    MissionsAsset* missions = MissionList();
    UserData* store = userData();
    if (missions == nullptr) {
        Log::WriteError("ResLoad or missionsAsset was null!");
        return;
    }
    if (store == nullptr) return;
    const int32_t completed = store->getInt(IntValues::MissionsCompletedCount);
    const int32_t claimed = store->getInt(IntValues::MissionsClaimedCount);
    for (size_t i = 0; i < missions->Missions.size(); ++i) {
        Mission& mission = missions->Missions[i];
        if (mission.SaveValueInt != IntValues::None) mission.initMissionProgress(store->getInt(mission.SaveValueInt));
        const auto index = static_cast<int32_t>(i);
        // The counters assume missions are finished in list order: a completed count of 3 means
        // indices 0, 1 and 2 must have at least one star. One that has none is pushed to its first
        // target.
        if (index < completed && mission.completion == 0) {
            Log::WriteError("force mission completed " + std::to_string(index));
            if (!mission.targetMax.empty()) mission.setProgress(mission.targetMax.front(), true);
        }
        // The same rule for claims, applied after the completion has been corrected for this
        // mission.
        if (index < claimed && mission.claim == 0) {
            Log::WriteError("force mission claimed " + std::to_string(index));
            mission.claimMissionTarget();
        }
    }
}

// Records progress and counts stars, but pays no reward and does not raise MissionsCompletedCount;
// TryCompleteMission does both.
void DataHandler::UpdateMissionProgress(int32_t missionIndex, int32_t progress, bool autoComplete) {
    Mission* mission = MissionAt(missionIndex);
    if (mission == nullptr) return;
    const int32_t before = mission->completion;
    // The difference is added because one update may pass several targets: going from completion 1
    // to 3 counts 2 stars.
    if (mission->updateProgress(progress, autoComplete) == 2 && mission->completion > before)
        Brisko::Base::RuntimeStatisticsBase::Add(RUNTIMESTAT::StarsGained, mission->completion - before);
    SaveMissionProgress(*mission);
}

// The returned values have already been paid through GiveCurrency, so a caller must not give them
// again. The list is empty for a bad index, a missing save, a mission already complete, a step
// that did not complete, and for stars after the first.
std::vector<Structs::Value> DataHandler::TryCompleteMission(int32_t missionIndex) {
    std::vector<Structs::Value> given;
    Mission* mission = MissionAt(missionIndex);
    UserData* store = userData();
    if (mission == nullptr || store == nullptr) return given;
    // 1. A completed mission gives nothing more.
    if (mission->isMissionCompleted()) return given;
    // 2. The current step's target must be reached.
    const int32_t before = mission->completion;
    // The inner max keeps the upper bound at 0 or more, as std::clamp needs. An empty target table
    // therefore gives step 0, and the next line uses target 0.
    const int32_t step = std::clamp(before, 0, std::max(0, static_cast<int32_t>(mission->targetMax.size()) - 1));
    const int32_t target = mission->targetMax.empty() ? 0 : mission->targetMax[static_cast<size_t>(step)];
    if (mission->setProgress(target, true) != 2) return given;
    // 3. Count the stars gained.
    if (mission->completion > before) {
        Brisko::Base::RuntimeStatisticsBase::Add(RUNTIMESTAT::StarsGained, mission->completion - before);
        std::printf("mission star %d mission %d\n", mission->completion, missionIndex + 1);
        std::fflush(stdout);
    }
    // 4. The first star.
    if (mission->completion == 1) {
        // Reached when completion stands at 1, so later stars of the same mission neither raise
        // this count nor pay the rewards again.
        store->modifyInt(IntValues::MissionsCompletedCount, 1);
        if (const Mission::Rewards* rewards = RewardsAt(mission->MissionRewards, 0)) {
            const CurrenciesAsset* chests = Chests();
            for (const Mission::Reward& reward : rewards->TargetRewards) {
                const CurrenciesAsset::Chest* chest = FindChest(reward.RewardType);
                if (chest != nullptr) {
                    if (!chest->OpensInstantly) Log::WriteError("There should not be chests of this type in mission rewards!");
                    // The chest itself is not handed over: its contents are created here and
                    // merged with the plain rewards, so they show up in the returned list.
                    for (const Structs::Value& value : chests->CreateChestRewards(reward.RewardType)) Merge(given, value);
                } else {
                    Merge(given, Structs::Value{reward.RewardType, reward.RewardValue});
                }
            }
        }
        // Paying after the merge means one GiveCurrency call per type, with the full sum.
        for (const Structs::Value& value : given) GiveCurrency(value.Type, value.Amount, CURRENCY_SOURCE::mission_reward, false);
        CheckMissionUnlocks(missionIndex);
        // Comes after MissionsCompletedCount was raised, because the claim runs CheckRateMeState,
        // which reads that count. What the claim pays is not added to the returned list.
        if (SimplifiedUIFlow()) TryClaimMission(missionIndex, false);
    }
    // 5. The attempts start again and the progress is saved.
    store->setInt(IntValues::CurrentMissionAttempts, 0);
    SaveMissionProgress(*mission);
    return given;
}

// Claims the mission, pays its claim rewards, then hands out the reached rewards of the mission
// after it. When it returns false nothing has been paid and the claimed count has not moved.
bool DataHandler::TryClaimMission(int32_t missionIndex, bool skipRewardWindow) {
    Mission* mission = MissionAt(missionIndex);
    UserData* store = userData();
    if (mission == nullptr || store == nullptr) return false;
    // 1. A mission is claimed once.
    if (mission->isMissionClaimed()) {
        Log::WriteError("Mission was already Claimed! " + std::to_string(missionIndex));
        return false;
    }
    // Read before the attempt, so the log line shows the state the claim started from.
    const bool ready = mission->isMissionReadyToBeClaimed();
    if (!mission->claimMissionTarget()) {
        Log::WriteError("Failed to claim mission! Mission index: " + std::to_string(missionIndex) + " canBeClaimed " +
                        (ready ? "True" : "False") + " claimCount " + std::to_string(mission->claim) + " completionCount " +
                        std::to_string(mission->completion));
        return false;
    }
    // 2. The rating prompt may come up.
    CheckRateMeState();
    // 3. Claim rewards.
    if (const Mission::Rewards* rewards = RewardsAt(mission->MissionClaimRewards, mission->claim - 1)) {
        // The entry was picked with claim - 1 because the claim has already been counted: the
        // first claim has claim 1 and reads entry 0.
        for (const Mission::Reward& reward : rewards->TargetRewards) {
            const CurrenciesAsset::Chest* chest = FindChest(reward.RewardType);
            if (chest == nullptr) {
                GiveCurrency(reward.RewardType, reward.RewardValue, CURRENCY_SOURCE::mission_reward, false);
                continue;
            }
            LogJournalChest(*chest);
            // The chest is opened before skipRewardWindow is looked at, so that flag leaves out
            // the window and not the opening.
            const std::vector<Structs::Value> contents =
                OpenChest(reward.RewardType, Analytics::CHEST_GAIN_REASON::mission_reward, 1.0f);
            if (skipRewardWindow) continue;
            if (GUIPanels* panels = GUIPanels::instance()) panels->ShowGuiPanelAsync(Brisko::Base::GUIPANEL::UiCanvas_MissionRewards);
            if (auto* screen = input_handlers::OpenScreen<UiCanvas_MissionRewards>(Brisko::Base::GUIPANEL::UiCanvas_MissionRewards))
                screen->Setup(true, reward.RewardType, contents);
        }
    }
    // 4. The next mission's reached rewards.
    MissionsAsset* missions = MissionList();
    // No null check is needed: MissionAt found a mission in this same list above.
    const auto count = static_cast<int32_t>(missions->Missions.size());
    // The last mission has no successor: with 10 missions, index 9 skips this block and goes
    // straight to saving.
    if (missionIndex < count - 1) {
        const Mission& next = missions->Missions[static_cast<size_t>(missionIndex + 1)];
        if (const Mission::Rewards* rewards = RewardsAt(next.MissionReachedRewards, 0)) {
            const bool simplified = SimplifiedUIFlow();
            for (const Mission::Reward& reward : rewards->TargetRewards) {
                const CurrenciesAsset::Chest* chest = FindChest(reward.RewardType);
                if (chest != nullptr) LogJournalChest(*chest);
                // In the simplified flow a chest goes through GiveCurrency as its own type and
                // coins are paid at once. Otherwise chests are opened here and coins wait in
                // SuccessRewardCoin.
                if (simplified) {
                    // Every reward is given as what it is (the unlocks are what this flow shows).
                    GiveCurrency(reward.RewardType, reward.RewardValue, CURRENCY_SOURCE::mission_reward, false);
                    // The home screen keeps a single character number, so if several rewards
                    // unlock characters the last one is the one remembered. A number outside 1 to
                    // 24 is still given but not remembered.
                    if (reward.RewardType == GLOBALTYPE::Reward_UnlockCharacter && reward.RewardValue >= 1 &&
                        reward.RewardValue <= 24)
                        UiCanvas_Home::characterUnlockedInPreviousMission = reward.RewardValue;
                } else if (chest != nullptr) {
                    std::vector<Structs::Value> contents =
                        OpenChest(reward.RewardType, Analytics::CHEST_GAIN_REASON::mission_reward, 1.0f);
                    // The contents are moved into the hook, so they must not be read after this
                    // call. Without a hook the chest has still been opened.
                    if (claimedChestContents != nullptr) claimedChestContents(std::move(contents));
                } else if (reward.RewardType == GLOBALTYPE::Currency_Coins) {
                    // Paid by the journal's reward popup; several claims before it add up.
                    PlayerTools::SuccessRewardCoin = static_cast<int32_t>(std::clamp<int64_t>(
                        static_cast<int64_t>(PlayerTools::SuccessRewardCoin) + reward.RewardValue, 0, INT32_MAX));
                } else {
                    GiveCurrency(reward.RewardType, reward.RewardValue, CURRENCY_SOURCE::mission_reward, false);
                }
            }
        }
    }
    // 5. Save the progress and count the claim.
    SaveMissionProgress(*mission);
    // TryClaimUnclaimedMissions works out its indices from counts taken before its loop, so
    // raising the count here does not shift them.
    store->modifyInt(IntValues::MissionsClaimedCount, 1);
    return true;
}

// A negative value in either argument makes both counts come from the save. Returns how many
// claims succeeded.
int32_t DataHandler::TryClaimUnclaimedMissions(int32_t completedCount, int32_t claimedCount) {
    UserData* store = userData();
    if (store == nullptr) return 0;
    if (completedCount < 0 || claimedCount < 0) {
        completedCount = store->getInt(IntValues::MissionsCompletedCount);
        claimedCount = store->getInt(IntValues::MissionsClaimedCount);
    }
    if (completedCount < claimedCount) {
        Log::WriteError("Claimed mission count was more than completed count. This is bad.");
        return 0;
    }
    if (completedCount == claimedCount) {
        Log::WriteError("Claimed mission count was equal to completed count. No need to claim anything.");
        return 0;
    }
    const MissionsAsset* missions = MissionList();
    // A completed count larger than the list claims nothing at all, rather than stopping at the
    // last mission.
    if (missions == nullptr || static_cast<int32_t>(missions->Missions.size()) < completedCount) return 0;
    int32_t claimed = 0;
    // Missions are claimed in list order. With 5 completed and 3 claimed, the loop takes indices 3
    // and 4. A failed claim is left out of the result and does not stop the next one.
    for (int32_t i = 0; i < completedCount - claimedCount; ++i)
        if (TryClaimMission(claimedCount + i, false)) ++claimed;
    return claimed;
}

// The super-hero flag is set by the first mission in the list; other missions change nothing here.
void DataHandler::CheckMissionUnlocks(int32_t missionIndex) {
    if (missionIndex != 0) return;
    if (UserData* store = userData()) store->setIntFlag(IntValueFlag::PowerUp_SuperHero_Unlocked, true);
}

// Raises the prompt flag when the completed count equals one of the configured values. With 3 and
// 8 configured, 4 does not match. Once the player has accepted, the flag is no longer raised, and
// this method does not clear it.
void DataHandler::CheckRateMeState() {
    UserData* store = userData();
    const GeneralConfigsAsset* tuning = Tuning();
    if (store == nullptr || tuning == nullptr || store->getIntFlag(IntValueFlag::RateMeYesClicked)) return;
    const int32_t completed = store->getInt(IntValues::MissionsCompletedCount);
    const auto& checks = tuning->RateMeCheckMissionsCompleted;
    if (std::find(checks.begin(), checks.end(), completed) != checks.end()) store->setIntFlag(IntValueFlag::ShowRateMe, true);
}

int32_t DataHandler::GetMissionTargetValue(int32_t missionIndex) {
    const Mission* mission = MissionAt(missionIndex);
    if (mission == nullptr || mission->targetMax.empty()) return -1;
    const auto last = static_cast<int32_t>(mission->targetMax.size()) - 1;
    return mission->targetMax[static_cast<size_t>(std::clamp(mission->completion, 0, last))];
}

// Steps back one target and stays inside the table. With targets 10, 20 and 30, completion 2 reads
// 20; completion 0 would point at -1 and reads 10 instead.
int32_t DataHandler::GetMissionPreviousTargetValue(int32_t missionIndex) {
    const Mission* mission = MissionAt(missionIndex);
    if (mission == nullptr || mission->targetMax.empty()) return -1;
    const auto last = static_cast<int32_t>(mission->targetMax.size()) - 1;
    return mission->targetMax[static_cast<size_t>(std::clamp(mission->completion - 1, 0, last))];
}

// An unknown mission gives -1, which is a marker and not a factor, so a caller has to test for it
// before multiplying.
float DataHandler::GetMissionDifficultyModifier(int32_t missionIndex) {
    const Mission* mission = MissionAt(missionIndex);
    return mission != nullptr ? mission->MissionDifficultyModifier : -1.0f;
}

bool DataHandler::GetIfMissionHelpsWithFixes(int32_t missionIndex) {
    const Mission* mission = MissionAt(missionIndex);
    return mission != nullptr && mission->HelpsWithFixes;
}

// Missions are completed in list order, so the completed count is also the index of the next one:
// 3 completed gives index 3, the fourth mission. After the last mission the result is -1.
int32_t DataHandler::GetNextMissionIndex() {
    const MissionsAsset* missions = MissionList();
    const int32_t completed = GetCompletedMissionsCount();
    if (missions == nullptr || completed < 0 || completed >= static_cast<int32_t>(missions->Missions.size())) return -1;
    return completed;
}

int32_t DataHandler::GetClaimedMissionsCount() {
    UserData* store = userData();
    return store != nullptr ? store->getInt(IntValues::MissionsClaimedCount) : 0;
}
