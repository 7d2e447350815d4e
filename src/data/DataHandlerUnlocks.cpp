// The facade's unlocks: characters, accessories, sites and power-ups, the selected character's
// accessories, stunts, the super-hero count, town repair and the unlock repair run at load.
#include <algorithm>
#include <string>

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "core/Tools.h"
#include "data/CharacterStunts.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "data/MissionFixesAsset.h"
#include "characters/AccessoriesAsset.h"
#include "characters/CharacterInfoAsset.h"
#include "level/ThemeInfoAsset.h"

using Brisko::UserDataHandling::IntValueFlag;
using Brisko::UserDataHandling::IntValues;

namespace {

const CharacterInfoAsset* Characters() {
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
}

const AccessoriesAsset* Accessories() {
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->accessoriesAsset.get() : nullptr;
}

}  // namespace

// Without a save the answer is false for every character, including the one that needs no flag.
bool DataHandler::IsCharacterUnlocked(Enums::Character character) {
    UserData* store = userData();
    if (store == nullptr) return false;
    // A variant counts as the character it varies.
    const Enums::Character base = ResLoad::GetCharacterOriginalType(character);
    // This character is open from the start, so no flag is looked up for it.
    if (base == Enums::Character::Tibbo) return true;
    // One flag opens all characters without setting their own flags, so when it is cleared, each
    // character goes back to what its own flag says.
    if (store->getIntFlag(IntValueFlag::SubEnabled_UnlockAllCharacters)) return true;
    const CharacterInfoAsset* characters = Characters();
    const IntValueFlag flag = characters != nullptr ? characters->GetCharacterUnlockSaveValue(base) : IntValueFlag::None;
    // A character with no unlock flag counts as locked. IsSiteUnlocked treats a missing flag the
    // other way round.
    return flag != IntValueFlag::None && store->getIntFlag(flag);
}

// A site without an unlock flag is open. The same holds when the theme asset is not loaded, since
// the flag then stays None, and even when there is no save.
bool DataHandler::IsSiteUnlocked(Enums::Site site) {
    UserData* store = userData();
    const ResLoad* loader = ResLoad::instance();
    const ThemeInfoAsset* themes = loader != nullptr ? loader->themeInfoAsset.get() : nullptr;
    const IntValueFlag flag = themes != nullptr ? themes->GetUnlockValue(site) : IntValueFlag::None;
    if (flag == IntValueFlag::None) return true;
    return store != nullptr && store->getIntFlag(flag);
}

// Accessory 0 is open even without a save or an asset. For the others a missing flag means locked.
bool DataHandler::IsAccessoryUnlocked(int32_t accessory) {
    if (accessory == 0) return true;  // None
    UserData* store = userData();
    const AccessoriesAsset* accessories = Accessories();
    if (store == nullptr || accessories == nullptr) return false;
    const IntValueFlag flag = accessories->GetAccessoryUnlockSaveValue(static_cast<Enums::AccessoryType>(accessory));
    return flag != IntValueFlag::None && store->getIntFlag(flag);
}

// Passing accessory 0 takes off what is worn, since it counts as unlocked. The save changes only
// after the character, the accessory and the slot have all passed.
bool DataHandler::TrySetCharacterEquippedAccessory(Enums::Character character, int32_t accessory) {
    UserData* store = userData();
    if (store == nullptr || !IsCharacterUnlocked(character) || !IsAccessoryUnlocked(accessory)) return false;
    const CharacterInfoAsset* characters = Characters();
    // The slot is looked up for the character as given, while the unlock check counts a variant as
    // its original.
    const IntValues slot = characters != nullptr ? characters->GetCharacterAccessoryEquippedSaveValue(character) : IntValues::None;
    if (slot == IntValues::None) return false;
    store->setInt(slot, accessory);
    return true;
}

// Works through three sources in order: the character's fixed accessory, nothing for a locked
// character, then the choice in the save.
int32_t DataHandler::GetCharactersEquippedAccessory(Enums::Character character) {
    const CharacterInfoAsset* characters = Characters();
    if (characters == nullptr) return 0;
    const CharacterInfoAsset::CharacterInfo& info = characters->Record(character);
    // A fixed accessory wins over the saved choice and is returned even for a locked character.
    // COUNT marks the end of the enum and is not a real accessory, so it counts as none.
    if (info.defaultAccessory != Enums::AccessoryType::None && info.defaultAccessory != Enums::AccessoryType::COUNT)
        return static_cast<int32_t>(info.defaultAccessory);
    if (!IsCharacterUnlocked(character)) return 0;
    UserData* store = userData();
    const int32_t saved = store != nullptr && info.AccessoryEquippedSaveValue != IntValues::None
                              ? store->getInt(info.AccessoryEquippedSaveValue)
                              : 0;
    // Checked before callers cast the number to AccessoryType. A value outside the enum is logged
    // and read as no accessory; the save keeps it.
    if (saved < 0 || saved >= static_cast<int32_t>(Enums::AccessoryType::COUNT)) {
        Log::WriteError("Saved accessory out of range " + std::to_string(saved) + " for " + engine::EnumToString(character));
        return 0;
    }
    return saved;
}

// Moves one stunt up one level and pays for it. Returns false with the level unchanged when the
// stunt is not found, is at its top level or cannot be paid for.
bool DataHandler::TryUpgradeStunt(Enums::Character character, Enums::StuntType stuntType) {
    UserData* store = userData();
    if (store == nullptr) return false;
    for (const CharacterStuntList& list : CharacterStuntTable()) {
        if (list.character != character) continue;
        for (const CharacterStunt& stunt : list.Stunts) {
            if (stunt.StuntType != stuntType) continue;
            const int32_t level = store->getInt(stunt.StuntSaveValue);
            // With 4 levels the indices run from 0 to 3, so an upgrade can start from 0, 1 or 2.
            // This also keeps the index below within the table.
            if (level < 0 || level >= stunt.StuntLevels.Length() - 1) return false;
            // The price stands at the level being left, not the one being reached: going from 0 to
            // 1 costs the price at index 0.
            const int32_t price = stunt.StuntLevels[level].UpgradePrice;
            // Payment comes first, so a refused payment leaves the level as it was.
            if (!TrySpendCoins(price, CURRENCY_SINK::upgrade_stunt)) return false;
            store->setInt(stunt.StuntSaveValue, level + 1);
            return true;
        }
        // The first list for the character decides; later entries of the table are not searched.
        return false;
    }
    return false;
}

// Lifts stunts whose first step costs nothing from level 0 to 1 and returns how many moved. A
// second run finds them above 0 and leaves them alone, so repeating it is harmless.
int32_t DataHandler::UnlockAllFreeStuntsForCharacter(Enums::Character character) {
    UserData* store = userData();
    if (store == nullptr) return 0;
    int32_t count = 0;
    for (const CharacterStuntList& list : CharacterStuntTable()) {
        if (list.character != character) continue;
        for (const CharacterStunt& stunt : list.Stunts) {
            if (stunt.StuntLevels.Length() < 1) continue;
            const bool unlocked = store->getInt(stunt.StuntSaveValue) > 0;
            // The upgrade can still refuse, for instance when the stunt has a single level and so
            // nowhere to go; such a stunt is not counted.
            if (!unlocked && stunt.StuntLevels[0].UpgradePrice <= 0 && TryUpgradeStunt(character, stunt.StuntType))
                ++count;
        }
        break;
    }
    return count;
}

int32_t DataHandler::UnlockAllFreeStunts() {
    int32_t count = 0;
    for (const CharacterStuntList& list : CharacterStuntTable()) count += UnlockAllFreeStuntsForCharacter(list.character);
    return count;
}

// ---- characters ----

bool DataHandler::TryToUnlockCharacter(Enums::Character character, Analytics::CHARACTER_UNLOCK_REASON reason,
                                       bool payPrice) {
    using Reason = Analytics::CHARACTER_UNLOCK_REASON;
    using Type = Enums::UnlockType;
    // Two paths follow: some reasons unlock at once, the others must meet the condition of the
    // character's unlock type. Returns true when the unlock went through.
    UserData* store = userData();
    const CharacterInfoAsset* characters = Characters();
    if (store == nullptr || characters == nullptr) {
        Log::WriteError("TryToUnlockCharacter without the save or the character asset");
        return false;
    }
    const IntValueFlag flag = characters->GetCharacterUnlockSaveValue(character);
    // Shared by both paths: it sets the flag where the character has one and, on request, opens
    // the stunts that cost nothing.
    const auto unlock = [&](bool freeStunts) {
        if (flag != IntValueFlag::None) store->setIntFlag(flag, true);
        if (freeStunts) UnlockAllFreeStuntsForCharacter(character);
        return true;
    };
    // These reasons skip the price and the already-unlocked test, so repeating one still returns
    // true and sets the flag again.
    if (reason == Reason::one_run_by_ads || reason == Reason::debug_window || reason == Reason::bought_real_money ||
        reason == Reason::iap_store_restore)
        return unlock(true);
    // Returning before the switch keeps a player from paying twice for the same character.
    if (IsCharacterUnlocked(character)) return false;

    // What this number measures depends on the unlock type below: tokens, seconds since install,
    // completed missions or coins.
    const int32_t price = characters->GetCharacterUnlockPrice(character);
    switch (characters->GetCharacterUnlockType(character)) {
        case Type::Tokens:
            if (payPrice && !TrySpendCharacterTokens(price)) return false;
            return unlock(true);
        case Type::TimeInSeconds:
            // Holds the character back until the install time plus the price has passed, added in
            // 64 bits so it cannot overflow. Installed at 1000 with a price of 600, it stays
            // locked at 1500 and opens at 1600.
            if (static_cast<int64_t>(store->getInt(IntValues::InstallDate)) + price - Tools::getSecondsSinceEpoch() > 0)
                return false;
            return unlock(true);
        case Type::CompleteMissions:
            // Missions are compared and not spent, so payPrice plays no part here or in the timed
            // case.
            if (store->getInt(IntValues::MissionsCompletedCount) < price) return false;
            return unlock(true);
        case Type::Coins:
            if (payPrice && !TrySpendCoins(price, CURRENCY_SINK::unlock_character)) return false;
            // Coin and automatic unlocks do not open the free stunts here; SafetyCheckStuntUnlocks
            // picks them up when it runs.
            return unlock(false);
        case Type::Automatic:
            return unlock(false);
        // Other unlock types can succeed only through the reasons accepted before the switch.
        default:
            return false;
    }
}

// Counts flags set in the save for characters 2 to 24 and does not ask IsCharacterUnlocked. The
// flag that opens all characters at once therefore does not raise this count.
int32_t DataHandler::GetUnlockedCharacterCount() {
    UserData* store = userData();
    const CharacterInfoAsset* characters = Characters();
    if (store == nullptr || characters == nullptr) return 0;
    int32_t count = 0;
    for (int32_t n = 2; n <= 24; ++n) {
        const auto character = static_cast<Enums::Character>(n);
        if (characters->GetCharacterUnlockType(character) == Enums::UnlockType::OnlySingleRun) continue;
        const IntValueFlag flag = characters->GetCharacterUnlockSaveValue(character);
        if (flag != IntValueFlag::None && store->getIntFlag(flag)) ++count;
    }
    return count;
}

std::string DataHandler::GetCharacterString(Enums::Character character) {
    // The equipped accessory may be the character's fixed one, so a locked character's name can
    // carry an accessory too.
    return GetCharacterString(character, GetCharactersEquippedAccessory(character));
}

std::string DataHandler::GetCharacterString(Enums::Character character, int32_t accessory) {
    std::string text = engine::EnumToString(character);
    // Accessory 0 adds nothing, leaving the bare character name; otherwise an underscore and the
    // accessory name follow it.
    if (accessory != 0) text += "_" + engine::EnumToString(static_cast<Enums::AccessoryType>(accessory));
    return text;
}

// ---- accessories ----

bool DataHandler::TryUnlockAccessory(int32_t accessory, bool payPrice) {
    using Type = Enums::UnlockType;
    // Turns away 0, which stands for no accessory, and numbers from COUNT up before the cast to
    // the enum below.
    if (accessory <= 0 || accessory >= static_cast<int32_t>(Enums::AccessoryType::COUNT)) return false;
    UserData* store = userData();
    const AccessoriesAsset* accessories = Accessories();
    if (store == nullptr || accessories == nullptr) {
        Log::WriteError("TryUnlockAccessory without the save or the accessory asset");
        return false;
    }
    // An accessory already held is neither paid for again nor unlocked again.
    if (IsAccessoryUnlocked(accessory)) return false;
    const auto type = static_cast<Enums::AccessoryType>(accessory);
    const int32_t price = accessories->GetAccessoryUnlockPrice(type);
    // The switch only decides, and pays where coins are due. The flag is written in one place
    // after it, so a refused case leaves the save's flag untouched.
    bool unlocked = false;
    switch (accessories->GetAccessoryUnlockType(type)) {
        case Type::TimeInSeconds:
            unlocked =
                static_cast<int64_t>(store->getInt(IntValues::InstallDate)) + price - Tools::getSecondsSinceEpoch() <= 0;
            break;
        case Type::CompleteMissions:
            unlocked = store->getInt(IntValues::MissionsCompletedCount) >= price;
            break;
        case Type::MysteryUnlock:
            // No condition is tested for this type, so the call itself is enough to unlock it.
            unlocked = true;
            break;
        case Type::Coins:
            // With payPrice false the right-hand side is not evaluated and no coins are spent.
            // CheckRewardsGiven relies on this when it restores a reward.
            unlocked = !payPrice || TrySpendCoins(price, CURRENCY_SINK::unlock_accessory);
            break;
        default:
            break;
    }
    if (!unlocked) return false;
    const IntValueFlag flag = accessories->GetAccessoryUnlockSaveValue(type);
    if (flag != IntValueFlag::None) store->setIntFlag(flag, true);
    return true;
}

// ---- power-ups ----

bool DataHandler::IsSuperHeroUnlocked() {
    UserData* store = userData();
    return store != nullptr && store->getIntFlag(IntValueFlag::PowerUp_SuperHero_Unlocked);
}

// Answers per collectable type from three sources: a save flag, a fixed yes, or the configuration.
// Despite the name, the selected character is not consulted.
bool DataHandler::IsSelectedCharacterPowerUpUnlocked(Enums::LaneObjectType laneObjectType) {
    using L = Enums::LaneObjectType;
    UserData* store = userData();
    // A missing save makes the flag-based types read as locked.
    const auto flag = [store](IntValueFlag f) { return store != nullptr && store->getIntFlag(f); };
    switch (laneObjectType) {
        case L::Collectable_DoubleCoins: return flag(IntValueFlag::PowerUp_DoubleCoins_Unlocked);
        case L::Collectable_Magnet: return flag(IntValueFlag::PowerUp_Magnet_Unlocked);
        case L::Collectable_Pogostick: return flag(IntValueFlag::PowerUp_Pogostick_Unlocked);
        case L::Collectable_FirstPerson: return flag(IntValueFlag::PowerUp_FirstPerson_Unlocked);
        case L::Collectable_SuperHero:
        // True whatever the save says; the stored super-hero flag is read by IsSuperHeroUnlocked
        // instead.
        case L::Collectable_SuperPowers: return true;
        case L::Collectable_PowerIcon: {
            const GeneralConfigsAsset* tuning = Tuning();
            // Allowed unless the configuration switches it off, so it is allowed too when no
            // configuration is loaded.
            return tuning == nullptr || !tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::DontSpawnExtraHealth);
        }
        default:
            Log::WriteError("Unknown powerUpType " + std::to_string(static_cast<int32_t>(laneObjectType)) + " " +
                            engine::EnumToString(laneObjectType));
            return false;
    }
}

void DataHandler::IncreaseSuperHeroCount() {
    if (UserData* store = userData()) store->setInt(IntValues::SuperHero_Count, store->getInt(IntValues::SuperHero_Count) + 1);
}

int32_t DataHandler::GetSuperHeroCount() {
    UserData* store = userData();
    return store != nullptr ? store->getInt(IntValues::SuperHero_Count) : 0;
}

// ---- town repair ----

namespace {

// The number of repairs done is also the index of the next one: with 0 done it asks for level 0.
// Both callers treat nullptr as nothing to repair.
const MissionFixesAsset::RepairableLevel* NextRepairLevel(UserData& store) {
    const ResLoad* loader = ResLoad::instance();
    const MissionFixesAsset* fixes = loader != nullptr ? loader->MissionFixesAsset.get() : nullptr;
    return fixes != nullptr ? fixes->Level(store.getInt(IntValues::MissionFixesDoneCount)) : nullptr;
}

}  // namespace

int32_t DataHandler::GetMissionFixedDoneCount() {
    UserData* store = userData();
    return store != nullptr ? store->getInt(IntValues::MissionFixesDoneCount) : 0;
}

// A check that spends nothing: it needs a next level, the resources for its costs and enough
// completed missions.
bool DataHandler::CanAffordNextRepairable() {
    UserData* store = userData();
    if (store == nullptr) return false;
    const MissionFixesAsset::RepairableLevel* level = NextRepairLevel(*store);
    return level != nullptr && CheckIfEnoughResources(level->Costs) &&
           store->getInt(IntValues::MissionsCompletedCount) >= level->missionsRequired;
}

bool DataHandler::TryToBuyNextRepairablesLevel() {
    UserData* store = userData();
    if (store == nullptr) return false;
    const MissionFixesAsset::RepairableLevel* level = NextRepairLevel(*store);
    // The costs are spent before the count is raised, so a refused payment leaves the same level
    // as the next one.
    if (level == nullptr || !TrySpendCurrencies(level->Costs)) return false;
    store->setInt(IntValues::MissionFixesDoneCount, store->getInt(IntValues::MissionFixesDoneCount) + 1);
    return true;
}

// ---- the load-time unlock repair ----

namespace {

// Records, for each character unlocked by these rewards, the index of the mission that gives it.
// If a character appears more than once, the last mission written wins.
void SetRuntimePrice(GeneralConfigsAsset& tuning, const std::vector<Mission::Rewards>& rewards, int32_t missionIndex) {
    auto& entries = tuning.characterUnlocks.unlockValues;
    for (const Mission::Rewards& entry : rewards) {
        for (const Mission::Reward& reward : entry.TargetRewards) {
            if (reward.RewardType != Brisko::Base::GLOBALTYPE::Reward_UnlockCharacter) continue;
            // Reward values count characters from 1 while the entries start at 0: value 5 in
            // mission 7 sets entry 4 to 7. A value of 0 gives -1 and is caught by the range check.
            const int32_t index = reward.RewardValue - 1;
            if (index < 0 || index >= static_cast<int32_t>(entries.size())) {
                Log::WriteError("Unlock reward of an unknown character " + std::to_string(reward.RewardValue));
                continue;
            }
            entries[static_cast<size_t>(index)].UnlockPriceRuntime = missionIndex;
        }
    }
}

}  // namespace

// Replays the unlock rewards the player should already hold, judged by the claimed and completed
// counts. It first notes in the configuration which mission gives which character; without a
// configuration that step is left out and the replay still runs.
void DataHandler::SafetyCheckMissionUnlocks() {
    UserData* store = userData();
    ResLoad* loader = ResLoad::instance();
    const MissionsAsset* missions = loader != nullptr ? loader->missionsAsset.get() : nullptr;
    GeneralConfigsAsset* tuning = loader != nullptr ? loader->generalConfigsAsset() : nullptr;
    if (store == nullptr || missions == nullptr) return;
    const int32_t count = static_cast<int32_t>(missions->Missions.size());
    const int32_t claimed = store->getInt(IntValues::MissionsClaimedCount);
    const int32_t completed = store->getInt(IntValues::MissionsCompletedCount);
    if (tuning != nullptr)
        for (int32_t i = 0; i < count; ++i) SetRuntimePrice(*tuning, missions->Missions[static_cast<size_t>(i)].MissionClaimRewards, i);
    // Claim rewards are due for missions already claimed. The smaller of the two counts keeps a
    // saved count larger than the list from reading past its end.
    for (int32_t i = 0; i < std::min(claimed, count); ++i)
        CheckRewardsGiven(missions->Missions[static_cast<size_t>(i)].MissionClaimRewards);
    // Runs after the claim rewards, so a character found in both lists ends up with the mission
    // whose reached rewards name it.
    if (tuning != nullptr)
        for (int32_t k = 0; k < count; ++k)
            SetRuntimePrice(*tuning, missions->Missions[static_cast<size_t>(k)].MissionReachedRewards, k);
    // Reached missions are the completed ones plus the one now open: 3 completed covers indices 0
    // to 3, and 0 completed still covers the first mission. The addition is done in 64 bits so the
    // largest count cannot overflow.
    const int32_t reached = std::min<int64_t>(count, static_cast<int64_t>(completed) + 1);
    for (int32_t i = 0; i < reached; ++i) CheckRewardsGiven(missions->Missions[static_cast<size_t>(i)].MissionReachedRewards);
}

// Restores unlocks and ignores other reward types, so replaying the list pays out no coins a
// second time. Each kind is tested first, so an unlock already held is left alone.
void DataHandler::CheckRewardsGiven(const std::vector<Mission::Rewards>& rewards) {
    using Brisko::Base::GLOBALTYPE;
    for (const Mission::Rewards& entry : rewards) {
        for (const Mission::Reward& reward : entry.TargetRewards) {
            const int32_t value = reward.RewardValue;
            switch (reward.RewardType) {
                case GLOBALTYPE::Reward_UnlockCharacter:
                    // The coins reason is not one of those that unlock at once, so the condition
                    // of the character's unlock type still applies. The false argument means that
                    // no tokens or coins are taken.
                    if (!IsCharacterUnlocked(static_cast<Enums::Character>(value)))
                        TryToUnlockCharacter(static_cast<Enums::Character>(value), Analytics::CHARACTER_UNLOCK_REASON::coins,
                                             false);
                    break;
                case GLOBALTYPE::Reward_UnlockAccessory:
                    if (!IsAccessoryUnlocked(value)) TryUnlockAccessory(value, false);
                    break;
                case GLOBALTYPE::Reward_UnlockSite:
                    if (!IsSiteUnlocked(static_cast<Enums::Site>(value))) UnlockSite(static_cast<Enums::Site>(value));
                    break;
                case GLOBALTYPE::Reward_UnlockPowerUp:
                    if (!IsPowerUpUnlocked(static_cast<GLOBALTYPE>(value))) UnlockPowerUp(static_cast<GLOBALTYPE>(value));
                    break;
                default:
                    break;
            }
        }
    }
}

// Can run again without harm, because stunts already above level 0 are skipped.
void DataHandler::SafetyCheckStuntUnlocks() { UnlockAllFreeStunts(); }

// Goes through the configured characters of the automatic type. One that is already unlocked is
// turned away inside TryToUnlockCharacter, so repeated runs change nothing for it.
void DataHandler::SafetyCheckAutomaticUnlocks() {
    const GeneralConfigsAsset* tuning = Tuning();
    if (tuning == nullptr) return;
    for (const auto& entry : tuning->characterUnlocks.unlockValues)
        if (entry.UnlockType == Enums::UnlockType::Automatic)
            TryToUnlockCharacter(entry.characterType, Analytics::CHARACTER_UNLOCK_REASON::automatic);
}

// Looks up the character exactly as given, so a variant must be turned into its original first, as
// the two methods below do. A missing slot, asset or save reads as level 0.
int32_t DataHandler::GetCharacterStuntLevel(Enums::Character character, Enums::StuntType stuntType) {
    const CharacterInfoAsset* characters = Characters();
    UserData* store = userData();
    if (characters == nullptr || store == nullptr) return 0;
    const IntValues slot = characters->GetCharactersStuntLevelSaveValue(character, stuntType);
    return slot != IntValues::None ? store->getInt(slot) : 0;
}

// A stunt counts as unlocked from level 1; level 0 means it has not been opened yet.
bool DataHandler::IsCharacterStuntUnlocked(Enums::Character character, Enums::StuntType stuntType) {
    return GetCharacterStuntLevel(ResLoad::GetCharacterOriginalType(character), stuntType) > 0;
}

// The original character is used both for the list of stunts and for their levels, so a variant
// reports the same count as its original.
int32_t DataHandler::GetUnlockedStuntCount(Enums::Character character) {
    const CharacterInfoAsset* characters = Characters();
    if (characters == nullptr) return 0;
    const Enums::Character base = ResLoad::GetCharacterOriginalType(character);
    int32_t count = 0;
    for (const CharacterInfoAsset::Stunt& stunt : characters->GetCharacterStunts(base)) {
        if (GetCharacterStuntLevel(base, stunt.StuntType) > 0) ++count;
    }
    return count;
}
