#pragma once
// The game-data facade: the persistent component that owns the save store and carries every rule that
// reads or changes save values, on the main thread. This file holds the component itself: creation, the
// save cycle (database write and server send), play sessions, the reaction to pause, resume and quit, the
// player id and the save-data version upgrade. The economy rules live in their own files.
//
// A save counts as written only when its database job reports Done: `lastGenerationWritten` keeps the
// generation of the last such write, so a write that failed is made again at the next save point. The
// player is told when saving does not work: three failed save writes in a row show the storage error
// box (as does, at once, a read-only, failing or locked file, which the database layer reports).
//
// A stored save that was read but refused (see ApplyStoredSave) is copied to a file of its own before
// the first write over its row (data/RefusedSaveCopy.h); the game then goes on from the defaults.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "data/ConfigEnums.h"
#include "data/IntValueFlag.h"
#include "data/Missions.h"
#include "data/Structs.h"
#include "data/RefusedSaveCopy.h"
#include "data/UserData.h"
#include "engine/object/Behaviour.h"
#include "level/LaneObjectType.h"
#include "platform/DateTime.h"
#include "services/Analytics.h"

namespace Brisko::Database {
class Job;
class ReadSaveData;
class UpdateSaveData;
}  // namespace Brisko::Database

class FeatureOnOffAssetBase;
class GeneralConfigsAsset;

class DataHandlerBase : public engine::Behaviour {
public:
    static DataHandlerBase* instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // The save store this facade owns.
    UserData* userDataBase() const { return userData_.get(); }
    UserData* getUserData() const { return userData_.get(); }

    // A play session is open.
    bool _sessionOpen = false;
    // The first session after the save was loaded has been opened; stays true for the process.
    bool _sessionOpenOnce = false;
    // Generation of the last save whose database write reported Done (or that was read from the
    // database). The save is written whenever the store's generation differs from it.
    int32_t lastGenerationWritten = 0;

    // ---- the save cycle ----
    void savePlayerData(bool applicationQuit, bool clearRuntimeStats, bool saveStats, bool asyncSave,
                        bool sendToServer, bool disconnectNetwork);
    // Completion of a save write (any path): Done marks its generation as written; any other code is
    // logged and leaves the mark, so the next save point writes again.
    void OnSaveWriteFinished(const Brisko::Database::UpdateSaveData& job);
    // Asked before every database write of the save (SaveBlob::SaveToDatabase); false when it must not
    // be made. Before the first write over a refused stored save of that account, the row is copied to
    // refused-saves/ (written and flushed); when the copy cannot be made nothing is written from then on
    // and the storage error box is shown. replaceStoredRow is set while the refused row is still stored
    // (its generation may be any number, so the write must not be held back by the generation guard).
    bool PrepareSaveWrite(int64_t accountId, bool& replaceStoredRow);
    // Failed save writes since the last one that succeeded.
    int32_t failedSaveWritesInARow() const { return failedSaveWritesInARow_; }
    static constexpr int32_t kFailedSaveWritesShown = 3;
    // How long the quit waits for queued database jobs before the final save.
    static constexpr int32_t kQuitDrainMillis = 5000;
    // The refused stored save not yet replaced by a successful write (nothing when there is none).
    const std::optional<Brisko::UserDataHandling::RefusedSave>& refusedStoredSave() const { return refusedSave_; }
    // Whether a stored save was refused and a copy of it kept aside in this run (by this component before
    // its first write, or by the database when it rebuilt a file): the home screen tells the player once.
    bool refusedSaveCopyKept() const;
    static void OnSaveJobDone(Brisko::Database::Job& job);

    // What a database read of the save came to.
    enum class StoredSave : int32_t {
        Applied = 0,   // a newer save with a matching hash was applied
        Absent = 1,    // no save is stored: the game starts from the defaults
        NotNewer = 2,  // a stored save that was not newer than the one in memory
        Refused = 3,   // the stored save failed its hash check, has a version or generation that the game
                       // does not read, or could not be read as a blob; it is kept aside before its row
                       // is replaced
        Failed = 4,    // the database could not read: the boot must stop, the stored row is kept
    };
    // The boot's application of the account's ReadSaveData job. A failed read shows the storage error
    // box and blocks every later write of the save, so the unread row is never overwritten.
    StoredSave ApplyStoredSave(const Brisko::Database::ReadSaveData& job);
    // True after a failed read of the stored save: nothing is written for the rest of the process.
    bool saveWritesBlocked() const { return saveWritesBlocked_; }

    // ---- sessions ----
    void OpenSession();
    void CloseSession(bool applicationQuit);

    // ---- save-data versions ----
    int32_t initUserData(int32_t currentVersion);
    void CheckPluginUserIdInitialized();
    virtual void LoadUserGuid();
    virtual int32_t GetUserDataVersion() { return 1; }

    // Checks run after every applied save (tutorial, energy refill, free shop item).
    virtual void checkUserData() {}

    void ResetIntValues(int32_t start, int32_t end, int32_t value);
    void ResetIntFlag(int32_t start, int32_t end, bool value);
    void ResetStatValues(int32_t start, int32_t end, int64_t value);

    int32_t getSecondsSinceFirstLaunch();
    int32_t getHoursSinceFirstLaunch() { return getSecondsSinceFirstLaunch() / 3600; }
    int32_t getDaysSinceFirstLaunch() { return getSecondsSinceFirstLaunch() / 86400; }

    virtual int32_t GetSecondsSinceEpoch();
    virtual platform::DateTime GetUserLocalDateTime();

    // The features asset of the settings component and the live tuning asset (nullptr when missing).
    static FeatureOnOffAssetBase* Features();
    static const GeneralConfigsAsset* Tuning();
    static bool NetworkingOn();

protected:
    virtual std::unique_ptr<UserData> CreateUserData() { return std::make_unique<UserData>(); }
    virtual void BackgroundPause() {}
    virtual void OpenSessionImpl(platform::DateTime userDateTime, platform::DateTime previousLogin) {
        (void)userDateTime;
        (void)previousLogin;
    }
    virtual void CloseSessionImpl(int32_t sessionDuration) { (void)sessionDuration; }
    virtual void UpdateUserDataToVersion(int32_t currentVersion, int32_t version);
    virtual void UpdateUserDataToVersion1();
    virtual void savePlayerData_sendToServer(int32_t version, const std::vector<uint8_t>& saveData, int32_t timestamp) {
        (void)version;
        (void)saveData;
        (void)timestamp;
    }
    virtual void OnPreSavePlayerData() {}

    // Local seconds: the device's local clock reading counted from 1970-01-01.
    static int32_t LocalSecondsOf(platform::DateTime local);
    // The GUID text of the two ids, with the "-" prefix of the test servers.
    static std::string GuidText(int64_t id1, int64_t id2);

private:
    void KeepRefused(const Brisko::Database::ReadSaveData& job);
    void ShowStorageBox();
    // The folder of the database file, where refused saves are kept.
    static std::string DataFolder();

    static inline DataHandlerBase* instance_ = nullptr;
    std::unique_ptr<UserData> userData_;
    bool saveWritesBlocked_ = false;
    int32_t failedSaveWritesInARow_ = 0;
    std::optional<Brisko::UserDataHandling::RefusedSave> refusedSave_;
    bool refusedSaveKept_ = false;
    bool refusedCopyKeptThisRun_ = false;
};

class DataHandler : public DataHandlerBase {
public:
    static DataHandler* instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // The same object as userDataBase(), as the game's store.
    UserData* userData() const { return userDataBase(); }

    int32_t GetUserDataVersion() override { return 9; }
    void checkUserData() override;

    // Lifetime run count (statistic CountRuns) when the session opened.
    int64_t runCountAtSessionStart = 0;

    // The stored CurrentCharacter; a value outside 1 .. 24 is rewritten as 1.
    Enums::Character SelectedCharacter();
    void SelectedCharacter(Enums::Character character);

    // ---- small flag accessors ----
    bool isMusicEnabled();
    void isMusicEnabled(bool enabled);
    bool isEffectSoundsEnabled();
    void isEffectSoundsEnabled(bool enabled);
    bool IsNotificationsEnabled();
    void IsNotificationsEnabled(bool enabled);
    bool IsNotificationPersmissionGiven() { return false; }
    bool CheckIfFirstCollision();
    // ---- story missions (DataHandlerMissions.cpp) ----
    // A mission index below 0 or not below the mission count logs "Mission index out of range.
    // Returning. <index>" in every operation here.

    // Reads every mission's state from its save slot and repairs missions that the saved counts say are
    // completed or claimed ("force mission completed <i>", "force mission claimed <i>"); the repairs
    // reach the save when the mission is next written.
    void loadMissions();
    // Run progress towards the mission's current step; a completed step adds to StarsGained. The
    // mission's packed value is written back.
    void UpdateMissionProgress(int32_t missionIndex, int32_t progress, bool autoComplete);
    // The runner reached the mission's current step: completes it, and for the first star pays the
    // mission rewards (chests rolled into the list and merged by type), counts the mission and checks its
    // unlocks. Answers the rewards given.
    std::vector<Structs::Value> TryCompleteMission(int32_t missionIndex);
    // Claims the next completed step: claim rewards, then the next mission's reached rewards.
    bool TryClaimMission(int32_t missionIndex, bool skipRewardWindow);
    // Takes the contents of a chest that a claim's reached rewards opened (the mission journal shows them
    // when its reward popup is answered); set by the screens' floor, nullptr: nobody shows them.
    static inline void (*claimedChestContents)(std::vector<Structs::Value> contents) = nullptr;
    // Claims the missions between the claimed and the completed count (negative: the saved counts);
    // answers how many were claimed.
    int32_t TryClaimUnclaimedMissions(int32_t completedCount, int32_t claimedCount);
    // Mission 0 unlocks the super-hero power-up.
    void CheckMissionUnlocks(int32_t missionIndex);
    void CheckRateMeState();
    // The target of the mission's current star (the last target once every star is held); -1 for a bad
    // index or a mission without targets.
    int32_t GetMissionTargetValue(int32_t missionIndex);
    int32_t GetMissionPreviousTargetValue(int32_t missionIndex);
    float GetMissionDifficultyModifier(int32_t missionIndex);
    bool GetIfMissionHelpsWithFixes(int32_t missionIndex);
    // MissionsCompletedCount when it is a valid mission index, else -1.
    int32_t GetNextMissionIndex();
    int32_t GetClaimedMissionsCount();
    bool NeedToTrackDailyMissions() const { return false; }
    // Writes the mission's packed value to its save slot, only once its state was read from the save (so
    // a mission that could not be read never overwrites stored progress).
    void SaveMissionProgress(const Mission& mission);
    void GlideTutorialDone(bool done);
    bool IsStuntTutorialDone();
    void SetStuntTutorialDone(bool done);
    void CheckGlideTutorial();
    bool CheckTutorial();

    // Operations that do nothing in this game.
    void TryUnlockAll() {}
    void UnlockSites() {}
    void UnlockAllCharacters() {}
    void UnlockPowerUps() {}
    void SetMissionCompleteCount(int32_t count) { (void)count; }

    // ---- unlocks, stunts and tokens used by the version upgrade (DataHandlerUnlocks.cpp) ----
    bool IsCharacterUnlocked(Enums::Character character);
    // True when the site needs no unlocking (theme asset) or its unlock flag is set.
    bool IsSiteUnlocked(Enums::Site site);
    bool IsAccessoryUnlocked(int32_t accessory);
    bool TrySetCharacterEquippedAccessory(Enums::Character character, int32_t accessory);
    // The accessory shown on the character: its default accessory when it has one (neither None nor
    // COUNT), None for a locked character, else the one saved as equipped (a saved value outside the
    // accessories reads as None).
    int32_t GetCharactersEquippedAccessory(Enums::Character character);
    // The player's nickname ("first second").
    // TODO(stub): the two packed parts of the save (UserNickname_FirstPart and _SecondPart) and the random
    // parts drawn when they are unset come with the player profile; until then there is no nickname ("").
    std::string UserNickname() const { return {}; }
    bool TryUpgradeStunt(Enums::Character character, Enums::StuntType stuntType);
    int32_t UnlockAllFreeStuntsForCharacter(Enums::Character character);
    int32_t UnlockAllFreeStunts();

    // ---- currencies and rewards (DataHandlerCurrencies.cpp) ----
    // Balances and totals never pass 2,147,483,647: a gain that would is cut there. A negative amount to
    // spend is refused (logged, false). Spending through TrySpendCurrency, TrySpendCurrencies and
    // TrySpendPowerUpTokens refreshes no counter; the screen that spent refreshes its own view.
    using GLOBALTYPE = Brisko::Base::GLOBALTYPE;
    using CURRENCY_SOURCE = Analytics::CURRENCY_SOURCE;
    using CURRENCY_SINK = Analytics::CURRENCY_SINK;

    // Turns a reward into its effect: an unlock, a queued chest (one per call) or a currency added.
    // Nothing for an amount of 0 or less. updateUI refreshes the coin, energy or character-token counter.
    void GiveCurrency(GLOBALTYPE resource, int32_t amount, CURRENCY_SOURCE source, bool updateUI);
    void CoinsGiven(int32_t amount, CURRENCY_SOURCE source, bool updateAnalytics);
    int32_t CurrentCoinAmount();
    // Too few coins: the not-enough-coins popup and false, nothing spent.
    bool TrySpendCoins(int32_t amount, CURRENCY_SINK sink);
    void CustomizationTokensGiven(int32_t amount, CURRENCY_SOURCE source, bool updateAnalytics);
    int32_t CurrentCustomizeTokenAmount();
    // Too few tokens: the out-of-tokens popup and false, nothing spent.
    bool TrySpendCustomizeTokens(int32_t amount, CURRENCY_SINK sink);
    void CharacterTokensGiven(int32_t amount);
    int32_t CurrentCharacterTokenAmount();
    bool TrySpendCharacterTokens(int32_t amount);
    bool TrySpendPowerUpTokens(GLOBALTYPE tokenType, int32_t amount);
    // The int slot of a currency; None (slot 0, which the store refuses) with "Unknow resource type. "
    // for any other type.
    static Brisko::UserDataHandling::IntValues CurrencySaveValue(GLOBALTYPE type);
    int32_t GetResourceAmount(GLOBALTYPE type);
    bool CheckIfEnoughResource(const Structs::Value& value);
    // Entries of one type are added up before they are compared with the balance; a negative entry is
    // refused.
    bool CheckIfEnoughResources(std::span<const Structs::Value> values);
    bool TrySpendCurrency(const Structs::Value& value, CURRENCY_SINK sink);
    // All or nothing, with the same per-type sums; coins also count as spent in the totals.
    bool TrySpendCurrencies(std::span<const Structs::Value> values);
    // Pays toSpend and gives toBuy (source bought_real_money). Nothing is paid for a value that would
    // have no effect (no currency slot, not a chest, not an unlock, or an amount of 0 or less). True when
    // bought.
    bool PurchaseCurrency(const Structs::Value& toSpend, const Structs::Value& toBuy);

    // ---- the chest slot and its queue ----
    // Into the single slot when it is empty (the timer starts), otherwise one more queued chest of that
    // type; an invalid type is dropped.
    void AddNewChest(GLOBALTYPE chestType, Analytics::CHEST_GAIN_REASON reason);
    bool IsChestTypeValid(GLOBALTYPE type);
    // The queue count slot (type + 73 for the good, better and best chests); None with
    // "Unknown chest type " for others.
    static Brisko::UserDataHandling::IntValues GetChestTypeSaveValue(GLOBALTYPE type);
    int32_t GetChestCount(GLOBALTYPE type);
    // Slot index 0 is Chest_Slot_1; any other index logs "Invalid slotIndex " and gives None.
    static Brisko::UserDataHandling::IntValues GetSlotSaveValue(int32_t slotIndex);
    GLOBALTYPE GetSlotChestType(int32_t slotIndex);
    int32_t ChestTimerOpeningSeconds();
    void ChestTimerOpeningSeconds(int32_t seconds);
    // The slot chest may be opened ChestTimerInHours from now.
    void ResetChestTimer();
    // The slot chest may be opened now.
    void SkipChestTimer();
    // Once the timer is over: the slot's chest type, with the best queued chest moved into the slot (its
    // timer restarted) or the slot emptied. None while the timer runs or for an invalid slot chest.
    GLOBALTYPE TryOpenSlotOneChest();
    // Rolls the chest and gives its contents (each amount times the multiplier rounded to 4 decimals,
    // truncated; energy skipped under TightEnergy); answers the rolled values as they were drawn.
    std::vector<Structs::Value> OpenChest(GLOBALTYPE chestType, Analytics::CHEST_GAIN_REASON reason,
                                          float rewardMultiplier);

    // ---- unlocks of sites and power-ups ----
    // Sets the site's unlock flag and those of the sites linked to it.
    void UnlockSite(Enums::Site site);
    void UnlockPowerUp(GLOBALTYPE powerUpType);
    bool IsPowerUpUnlocked(GLOBALTYPE powerUpType);
    // The unlock flag of a power-up type; None with "Unknown powerUpType " for others.
    static Brisko::UserDataHandling::IntValueFlag GetPowerUpDataSaveValue(GLOBALTYPE powerUpType);
    bool IsSuperHeroUnlocked();
    // Whether a power-up collectable of that lane-object type may be spawned (global flags).
    bool IsSelectedCharacterPowerUpUnlocked(Enums::LaneObjectType laneObjectType);
    void IncreaseSuperHeroCount();
    int32_t GetSuperHeroCount();

    // ---- unlocks of characters and accessories (DataHandlerUnlocks.cpp) ----
    // The character's unlock rules by reason and unlock type. With payPrice false (rewards and the
    // load-time repair) a Coins or Tokens character is unlocked without spending.
    bool TryToUnlockCharacter(Enums::Character character, Analytics::CHARACTER_UNLOCK_REASON reason,
                              bool payPrice = true);
    // The accessory's unlock rules; false, with nothing spent, for an accessory already unlocked. With
    // payPrice false a Coins accessory is unlocked without spending.
    bool TryUnlockAccessory(int32_t accessory, bool payPrice = true);
    bool IsCharacterAvailable(Enums::Character character) {
        (void)character;
        return true;
    }
    // Characters 2 .. 24 with their own unlock flag set, single-run characters left out.
    int32_t GetUnlockedCharacterCount();
    // The character's name, with "_" and the equipped accessory's name when it wears one.
    std::string GetCharacterString(Enums::Character character);
    std::string GetCharacterString(Enums::Character character, int32_t accessory);

    // ---- town repair ----
    // Level MissionFixesDoneCount exists, its costs are held and enough missions are completed.
    bool CanAffordNextRepairable();

    // ---- power-up levels (DataHandlerPowerUps.cpp); a variant character reads its base character's ----
    // The saved level of the base character's power-up with that collectable (or of that type).
    int32_t GetCharacterPowerUpLevel(Enums::Character character, Enums::LaneObjectType collectableType);
    int32_t GetCharacterPowerUpLevel(Enums::Character character, GLOBALTYPE powerUp);
    // The slot's value; slot None logs "Something went wrong. Character or powerup was not found. " and
    // gives 0.
    int32_t GetPowerUpLevelWithSaveIntValue(Brisko::UserDataHandling::IntValues slot);
    // The duration of the base character's power-up at its saved level; 0 when the character has none. A
    // saved level outside the table (an edited or damaged save) reads as the nearest level.
    float GetCharacterPowerUpCurrentDuration(Enums::Character character, GLOBALTYPE powerUp);
    int32_t GetMissionFixedDoneCount();
    // Pays the next level's costs and counts it bought; false (nothing spent) when it cannot be paid or
    // every level is bought.
    bool TryToBuyNextRepairablesLevel();

    // ---- the unlock repair run each time the tuning asset is linked ----
    void SafetyCheckMissionUnlocks();
    void SafetyCheckStuntUnlocks();
    void SafetyCheckAutomaticUnlocks();
    // Unlocks, without charge, the unlock rewards of the list that are not unlocked yet.
    void CheckRewardsGiven(const std::vector<Mission::Rewards>& rewards);

    // ---- mission energy (DataHandlerEnergy.cpp) ----
    int32_t GetEnergyAmount();
    // The larger of the saved maximum and the tuning value MissionEnergyMax.
    int32_t MaxEnergy();
    // Adds energy up to MaxEnergy (nothing for 0 or less); energy already above the cap (given as a
    // reward) stays as it is. updateUI refreshes the bar's energy counter.
    void EnergyGiven(int32_t amount, Analytics::ENERGY_GAIN_REASON reason, bool updateUI);
    // One energy less, never below 0; the counter is refreshed.
    void UseOneEnergy();
    // Energy up to MaxEnergy when it is below; the counter is refreshed.
    void FillEnergy(Analytics::ENERGY_GAIN_REASON reason);
    // The gate before a story-mission run: always true with energy switched off; with no energy the
    // out-of-energy popup (its no-free-run form under TightEnergy) and false; otherwise one energy is
    // taken (unless only lost runs cost energy) and true.
    bool TryUseEvergy();
    // Called when TryUseEvergy refuses a mission for want of energy (the desktop host prints it).
    static inline void (*energyRefused)() = nullptr;
    // The refill step: adds one energy per MissionEnergyRecoveryInterval elapsed since the saved refill
    // time (up to the maximum; the rest of a started interval is dropped when energy is added), starts the
    // refill time when none is stored and clears it once the energy is full. Answers the seconds since the
    // stored refill time (0 when none was stored: the interval starts now). UTC ticks of platform::Clock.
    double CheckMissionTimer();
    int32_t GetCompletedMissionsCount();

    // ---- story-mission selection, stunts and the login calendar (DataHandlerEnergy.cpp) ----
    // The saved SelectedMissionIndex, not range-checked.
    int32_t SelectedMissionIndex();
    void SelectedMissionIndex(int32_t index);
    // Stunts show once FirstStuntMission missions are completed or a stunt has ever been performed.
    bool IsStuntsAvailable();
    // Stunt areas may appear in the level once FirstStuntMission missions are completed or the selected
    // mission is at least the one before it.
    bool IsStuntsUnlocked();
    // A new cycle begins today at 09:00 local time, with no reward claimed and today's reward not taken.
    void StartNewLoginCalendarCycle();
    // The saved level of one stunt of the character (0 for a stunt it does not have).
    int32_t GetCharacterStuntLevel(Enums::Character character, Enums::StuntType stuntType);
    // Whether the stunt's saved level for the character (a variant: its base character) is above 0.
    bool IsCharacterStuntUnlocked(Enums::Character character, Enums::StuntType stuntType);
    // How many of the character's stunts (a variant: its base character's) are unlocked.
    int32_t GetUnlockedStuntCount(Enums::Character character);

    // ---- checks after a save load (their subsystems are not built yet) ----
    void checkFreeItemAvailability();
    // The player counts as owning the no-ads purchase: in this edition always (noAdsEdition), so the game
    // behaves everywhere as if ads were removed. Tests of the paths for players with ads clear the switch.
    bool HasNoAds();
    static inline bool noAdsEdition = true;

    // ---- the result screens' bookings (DataHandlerLeaderboard.cpp) ----
    // Adds a run's score to the player's simulated-leaderboard score (nothing for 0 or less).
    void Leaderboard_AddUserScore(int32_t score);
    // 1 + the number of opponents whose score is above the player's (ties go to the player).
    int32_t GetLeaderboardRank();
    // Whether the forced-ad run interval allows an interstitial now.
    // TODO(stub): the forced-ad run interval; no interstitial is ever due until forced ads come.
    bool ShouldInterstitialBeShown() { return false; }
    // Whether the distance run on the current trophy road reaches its next target.
    // TODO(stub): the trophy road's targets; none is reached until the road is built.
    bool IsTrophyRoadNextTargetReached() { return false; }
    // The free revives the player holds.
    // TODO(stub): the revive items of the shop; none is held until they are built.
    int32_t HasFreeRevievesCount() { return 0; }
    // Whether offers are still shown forced (the days since install against the tuning's limit).
    // TODO(stub): the offers' forced days; never forced until the offers are built.
    bool AreOffersStillForced() { return false; }

protected:
    std::unique_ptr<UserData> CreateUserData() override { return std::make_unique<UserData>(); }
    void BackgroundPause() override;
    void OpenSessionImpl(platform::DateTime userDateTime, platform::DateTime previousLogin) override;
    void UpdateUserDataToVersion(int32_t currentVersion, int32_t version) override;
    void UpdateUserDataToVersion1() override;
    void savePlayerData_sendToServer(int32_t version, const std::vector<uint8_t>& saveData, int32_t timestamp) override;

private:
    void ResetForOldSave();  // the reset part of step 5 for a save of an older version
    void RefreshEnergyCounter();
    static inline DataHandler* instance_ = nullptr;
};
