// The A/B test groups of the tuning asset: applying one group to a run-time copy, and the serialized
// form of a group's mission list.
#include <algorithm>
#include <string>
#include <vector>

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "core/RuntimeStatisticsBase.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/serialize/EnumNames.h"
#include "platform/Crypto.h"

namespace {

using AbTestValues::AB_TEST_VALUES_FLOAT;
using AbTestValues::AB_TEST_VALUES_INT;

// Changes the availability of one list entry in place. A position outside the list is ignored
// without a log line: with three offers, positions -1 and 3 both leave the list as it was.
void SetAvailability(std::vector<GeneralConfigsAsset::ShopItem>& list, int32_t position,
                     GeneralConfigsAsset::IAPAvailability availability) {
    if (position < 0 || position >= static_cast<int32_t>(list.size())) return;
    list[static_cast<size_t>(position)].availability = availability;
}

// A template, so that the basic, wall-run and super-hero settings can share it through their
// equally named setters. The two flags choose the normal speed, the maximum speed or both, which
// lets the single-value cases and the "Everything" case use one helper.
template <class Settings>
void SpeedMult(Settings& settings, float v, bool speed, bool max) {
    if (speed) settings.OverrideMovementSpeed(v);
    if (max) settings.OverrideMaxMovementSpeed(v);
}

// The counterpart of SpeedMult for absolute speeds, with the same two flags but calling the Abs
// setters.
template <class Settings>
void SpeedAbs(Settings& settings, float v, bool speed, bool max) {
    if (speed) settings.OverrideMovementSpeedAbs(v);
    if (max) settings.OverrideMaxMovementSpeedAbs(v);
}

}  // namespace

// Applies the group's parts in a fixed order, and later parts can overwrite earlier ones: a shop
// item replaced in step 9 discards an availability set in step 3. The effects reach beyond this
// object, since the mission list is changed in the registry, the blocks in its site templates, and
// the stored energy in the user data.
void GeneralConfigsAsset::ApplyAbTestGroup(const AbTestGroup& group, ResLoad& registry) {
    // 1. A group changes only the run-time copy of the tuning.
    if (!RuntimeVersion) {
        // Returning before the first write leaves this object, the registry and the site templates
        // unchanged.
        Log::WriteError("Cannot apply ab test group to main asset");
        return;
    }
    // A second group is reported but still applied, on top of the values the first one left.
    if (AbTestApplied) Log::WriteError("Ab test already applied to instance. This may cause corruption");
    AbTestApplied = true;

    // 2. Floats.
    for (const AbTestValue_Float& entry : group.floats) {
        const float v = entry.value;
        // Entries run in list order, so when two of them assign the same plain member the later
        // one stands.
        switch (entry.type) {
            case AB_TEST_VALUES_FLOAT::MovementSpeedMult_Basic: SpeedMult(BasicRunnerSettings, v, true, false); break;
            case AB_TEST_VALUES_FLOAT::MovementSpeedMultMax_Basic: SpeedMult(BasicRunnerSettings, v, false, true); break;
            case AB_TEST_VALUES_FLOAT::MovementSpeedMult_WallRun: SpeedMult(WallRunSettings, v, true, false); break;
            case AB_TEST_VALUES_FLOAT::MovementSpeedMultMax_WallRun: SpeedMult(WallRunSettings, v, false, true); break;
            case AB_TEST_VALUES_FLOAT::MovementSpeedMult_SuperHero: SpeedMult(SuperHeroSettings, v, true, false); break;
            case AB_TEST_VALUES_FLOAT::MovementSpeedMultMax_SuperHero: SpeedMult(SuperHeroSettings, v, false, true); break;
            // One entry covers all three movement modes and both their normal and maximum speeds,
            // using the same factor.
            case AB_TEST_VALUES_FLOAT::MovementSpeedMultEverything:
                SpeedMult(BasicRunnerSettings, v, true, true);
                SpeedMult(WallRunSettings, v, true, true);
                SpeedMult(SuperHeroSettings, v, true, true);
                break;
            case AB_TEST_VALUES_FLOAT::MovementSpeedAbs_Basic: SpeedAbs(BasicRunnerSettings, v, true, false); break;
            case AB_TEST_VALUES_FLOAT::MovementSpeedAbsMax_Basic: SpeedAbs(BasicRunnerSettings, v, false, true); break;
            case AB_TEST_VALUES_FLOAT::MovementSpeedAbs_WallRun: SpeedAbs(WallRunSettings, v, true, false); break;
            case AB_TEST_VALUES_FLOAT::MovementSpeedAbsMax_WallRun: SpeedAbs(WallRunSettings, v, false, true); break;
            case AB_TEST_VALUES_FLOAT::MovementSpeedAbs_SuperHero: SpeedAbs(SuperHeroSettings, v, true, false); break;
            case AB_TEST_VALUES_FLOAT::MovementSpeedAbsMax_SuperHero: SpeedAbs(SuperHeroSettings, v, false, true); break;
            case AB_TEST_VALUES_FLOAT::MovementSpeedAbsEverything:
                SpeedAbs(BasicRunnerSettings, v, true, true);
                SpeedAbs(WallRunSettings, v, true, true);
                SpeedAbs(SuperHeroSettings, v, true, true);
                break;
            case AB_TEST_VALUES_FLOAT::CharacterScale: CharacterScale = v; break;
            case AB_TEST_VALUES_FLOAT::JunctionRotationTime: JunctionRotationTime = v; break;
            case AB_TEST_VALUES_FLOAT::StuntBlockSpacing: StuntBlockSpacing = v; break;
            case AB_TEST_VALUES_FLOAT::MissionWinFlashOnDuration: uiSettings.MissionWinFlashOnDuration = v; break;
            case AB_TEST_VALUES_FLOAT::MissionWinFlashOffDuration: uiSettings.MissionWinFlashOffDuration = v; break;
            case AB_TEST_VALUES_FLOAT::MultiplayerDeltaNeededToDeadGhostToChangePosition:
                multiplayerSettings.deltaNeededToDeadGhostToChangePosition = v;
                break;
            case AB_TEST_VALUES_FLOAT::Multiplayer_linearMaxDistMultiplierMin: multiplayerSettings.linearMaxDistMultiplierMin = v; break;
            case AB_TEST_VALUES_FLOAT::Multiplayer_linearMaxDistMultiplierMax: multiplayerSettings.linearMaxDistMultiplierMax = v; break;
            case AB_TEST_VALUES_FLOAT::Multiplayer_linearMinDistMultiplierMin: multiplayerSettings.linearMinDistMultiplierMin = v; break;
            case AB_TEST_VALUES_FLOAT::Multiplayer_linearMinDistMultiplierMax: multiplayerSettings.linearMinDistMultiplierMax = v; break;
            case AB_TEST_VALUES_FLOAT::Multiplayer_linearAvgDistSplitMultiplierMin:
                multiplayerSettings.linearAvgDistSplitMultiplierMin = v;
                break;
            case AB_TEST_VALUES_FLOAT::Multiplayer_linearAvgDistSplitMultiplierMax:
                multiplayerSettings.linearAvgDistSplitMultiplierMax = v;
                break;
            // A type without a case is skipped silently, so a new enum value has no effect until
            // it gets a case here.
            default: break;
        }
    }

    // 3. Ints.
    for (const AbTestValue_Int& entry : group.ints) {
        const int32_t n = entry.value;
        switch (entry.type) {
            case AB_TEST_VALUES_INT::MissionEnergyMax: MissionEnergyMax = n; break;
            case AB_TEST_VALUES_INT::MissionEnergyRecoveryInterval: MissionEnergyRecoveryInterval = n; break;
            case AB_TEST_VALUES_INT::ChestTimerHours: ChestTimerInHours = n; break;
            case AB_TEST_VALUES_INT::SpeedIncreaseSteps: SpeedIncreaseSteps = n; break;
            case AB_TEST_VALUES_INT::RunSpeedIncreaseDistance: RunSpeedIncreaseDistance = n; break;
            case AB_TEST_VALUES_INT::MaxBlocksAvailableInList: siteValues.maxBlocksInAvailableList = n; break;
            case AB_TEST_VALUES_INT::GameEndAdMultiplier: gameEndAdMultiplier = n; break;
            case AB_TEST_VALUES_INT::SingleRunBonusCoins: singleRunBonusCoins = n; break;
            case AB_TEST_VALUES_INT::MissionDefaultMinSpeed1: missionSettings.defaultMinSpeed1 = n; break;
            case AB_TEST_VALUES_INT::MissionDefaultMaxSpeed1: missionSettings.defaultMaxSpeed1 = n; break;
            case AB_TEST_VALUES_INT::MissionDefaultMinSpeed2: missionSettings.defaultMinSpeed2 = n; break;
            case AB_TEST_VALUES_INT::MissionDefaultMaxSpeed2: missionSettings.defaultMaxSpeed2 = n; break;
            case AB_TEST_VALUES_INT::MissionDefaultMinSpeed3: missionSettings.defaultMinSpeed3 = n; break;
            case AB_TEST_VALUES_INT::MissionDefaultMaxSpeed3: missionSettings.defaultMaxSpeed3 = n; break;
            case AB_TEST_VALUES_INT::SetAllCharacterPrices: characterUnlocks.allCharacterOverridePrice = n; break;
            // Besides the configured start value, this updates the energy already stored for a
            // player who has not started playing.
            case AB_TEST_VALUES_INT::MissionEnergyInitialAmount: {
                MissionEnergyStartValue = n;
                DataHandler* data = DataHandler::instance();
                UserData* store = data != nullptr ? data->userData() : nullptr;
                // Only a run count of 0 lets the stored energy be overwritten; a player with runs
                // keeps the current amount. Without a data handler or user data, only the
                // configured value changes.
                if (store != nullptr && store->getStat(Brisko::Base::RUNTIMESTAT::CountRuns) == 0)
                    store->setInt(IntValues::Mission_Energy, n);
                break;
            }
            // In the offer and subscription cases the value is a position in the shop list, not an
            // amount: 2 changes the third special offer.
            case AB_TEST_VALUES_INT::SetOfferUnAvailable: SetAvailability(shop.SpecialOffers, n, IAPAvailability::UnAvailable); break;
            case AB_TEST_VALUES_INT::SetOfferRestorableOnly: SetAvailability(shop.SpecialOffers, n, IAPAvailability::RestorableOnly); break;
            case AB_TEST_VALUES_INT::SetOfferAvailable: SetAvailability(shop.SpecialOffers, n, IAPAvailability::Available); break;
            // Here too n selects the offer; it is not the number of hours.
            case AB_TEST_VALUES_INT::SetOfferAvailableForHours:
                SetAvailability(shop.SpecialOffers, n, IAPAvailability::AvailableForHours);
                break;
            case AB_TEST_VALUES_INT::SetSubscriptionUnAvailable: SetAvailability(shop.Subscriptions, n, IAPAvailability::UnAvailable); break;
            case AB_TEST_VALUES_INT::SetSubscriptionRestorable: SetAvailability(shop.Subscriptions, n, IAPAvailability::RestorableOnly); break;
            case AB_TEST_VALUES_INT::SetSubscriptionAvailable: SetAvailability(shop.Subscriptions, n, IAPAvailability::Available); break;
            case AB_TEST_VALUES_INT::RunCountForForcedAd: RunCountForForcedAd_Android = n; break;
            case AB_TEST_VALUES_INT::StartupSequenceIndex: StartupSequenceIndex = n; break;
            case AB_TEST_VALUES_INT::MPAvailabilityAfterMissionId: MPAvailableAfterMission = n; break;
            case AB_TEST_VALUES_INT::MaxSimultaneousResourceLoads: performanceSettings.maxSimultaneousResourceLoads = n; break;
            case AB_TEST_VALUES_INT::GhostDataFindMode: multiplayerSettings.ghostDataFindMode = static_cast<GhostDataFindMode>(n); break;
            default: break;
        }
    }

    // 4. Colours: an entry outside the palette is logged and skipped.
    for (const AbTestValue_Color& entry : group.colors) {
        // The palette is the one colour target handled here; entries of another type are passed
        // over without a log line.
        if (entry.type != AbTestValues::AB_TEST_VALUES_COLOR::ObjectRandomizeColorPalette) continue;
        // Entries can recolour the palette but not extend it: with five colours, indexes 0 to 4
        // are accepted and 5 is logged.
        if (entry.index < 0 || entry.index >= static_cast<int32_t>(ObjectRandomizeColorPalette.size())) {
            Log::WriteError("Color index oob " + std::to_string(entry.index));
            continue;
        }
        ObjectRandomizeColorPalette[static_cast<size_t>(entry.index)] = entry.value;
    }

    // 5. Flags.
    for (const AbTestValue_Flag& entry : group.flags)
        BooleanFlags = entry.enable ? (BooleanFlags | entry.flag) : (BooleanFlags & ~entry.flag);
    // As with the first flag word, enabling sets the entry's bits and disabling clears them, while
    // the other bits stay. From binary 0101, enabling 0010 gives 0111, and then disabling 0100
    // gives 0011. For a bit named twice, the later entry decides.
    for (const AbTestValue_Flag2& entry : group.flags2)
        BooleanFlags2 = entry.enable ? (BooleanFlags2 | entry.flag) : (BooleanFlags2 & ~entry.flag);

    // 6. The mission list.
    if (group.missionsAsset) registry.missionsAsset = group.missionsAsset;
    // A group may replace the whole mission list, rearrange it by index, or do both, in which case
    // its own list is the one rearranged.
    if (!group.missionIndexes.missionIndexes.empty()) {
        // The fallback is the original list, not the registry's current one, so the indexes do not
        // refer to a list that was already rearranged. If neither exists, the rearrangement is
        // skipped.
        const MissionsAsset* base = group.missionsAsset ? group.missionsAsset.get() : registry.missionsAssetOriginal.get();
        if (base != nullptr) {
            // The loop reads from base and writes to the copy, so positions already filled cannot
            // distort later ones. With goal indexes 1 and 0 the first two missions swap; reading
            // from the copy instead would put mission 1 in both places.
            std::shared_ptr<MissionsAsset> copy = base->Copy();
            const auto& indexes = group.missionIndexes.missionIndexes;
            const auto baseCount = static_cast<int32_t>(base->Missions.size());
            // Limits the loop to positions that exist in both lists. Three index entries over 50
            // missions change the first three and leave the other 47 as copied; 60 entries over 50
            // missions use only the first 50.
            const int32_t n = std::min({static_cast<int32_t>(copy->Missions.size()), static_cast<int32_t>(indexes.size()), baseCount});
            for (int32_t i = 0; i < n; ++i) {
                const MissionIndexValues& entry = indexes[static_cast<size_t>(i)];
                Mission& target = copy->Missions[static_cast<size_t>(i)];
                // Goal and rewards are looked up separately, so goalIndex 4 with rewardIndex 7
                // combines two missions. If one index is out of range it is logged, and only that
                // half keeps what the position already had.
                if (entry.goalIndex >= 0 && entry.goalIndex < baseCount) {
                    target.CopyAllValuesExceptRewards(base->Missions[static_cast<size_t>(entry.goalIndex)]);
                } else {
                    Log::WriteError("goalIndex oob " + std::to_string(entry.goalIndex) + " at position " + std::to_string(i));
                }
                if (entry.rewardIndex >= 0 && entry.rewardIndex < baseCount) {
                    const Mission& source = base->Missions[static_cast<size_t>(entry.rewardIndex)];
                    // The three reward members are taken together from the same source mission, so
                    // one position never mixes rewards of different missions.
                    target.MissionRewards = source.MissionRewards;
                    target.MissionClaimRewards = source.MissionClaimRewards;
                    target.MissionReachedRewards = source.MissionReachedRewards;
                } else {
                    Log::WriteError("rewardIndex oob " + std::to_string(entry.rewardIndex) + " at position " + std::to_string(i));
                }
            }
            // The local pointer is moved into the registry, which has to keep the copy because
            // nothing here holds it after this block.
            registry.missionsAsset = registry.KeepRuntimeAsset(std::move(copy));
        }
    }

    // 7. Block overrides.
    std::vector<SiteTemplate*> changed;
    for (const BlockOverride& entry : group.blockOverrides) {
        const auto number = static_cast<int32_t>(entry.site);
        // The site's number is used directly as the index into SiteTemplates, so accepted values
        // are 1 to 12 and slot 0 is never touched here.
        if (number < 1 || number > 12) {
            Log::WriteError("site oob " + std::to_string(number) + " " + engine::EnumToString(entry.site));
            continue;
        }
        SiteTemplate* site = registry.SiteTemplates[static_cast<size_t>(number)].get();
        // A site in range but without a template is skipped without a log line.
        if (site == nullptr) continue;
        bool touched = false;
        if (entry.levelBlocks) {
            // The original is saved only once. If list O is overridden by A and then by B, the
            // first pass saves O and the second leaves it alone; saving again would record A as
            // the original.
            if (!site->LevelBlockInfoOriginal) site->LevelBlockInfoOriginal = site->LevelBlockInfo;
            site->LevelBlockInfo = entry.levelBlocks;
            touched = true;
        }
        if (entry.transitionBlocks) {
            if (!site->TransitionBlocksOriginal) site->TransitionBlocksOriginal = site->TransitionBlocks;
            site->TransitionBlocks = entry.transitionBlocks;
            touched = true;
        }
        // A site named by several overrides is listed once, so its blocks are categorized once.
        if (touched && std::find(changed.begin(), changed.end(), site) == changed.end()) changed.push_back(site);
    }
    // Runs after all overrides, so each changed site is categorized from its final block lists and
    // not from a half-applied state.
    for (SiteTemplate* site : changed) site->CategorizeBlocks();

    // 8. Free-run opponents.
    if (!group.freeRunOpponents.empty()) FreeRunOpponents = group.freeRunOpponents;

    // 9. Shop items.
    for (size_t k = 0; k < group.shop.size(); ++k) {
        const AbTestValue_ShopItem& entry = group.shop[k];
        const auto type = static_cast<int32_t>(entry.productType);
        // Stays null when the product type matches no case, which the check below turns into a
        // logged skip.
        std::vector<ShopItem>* list = nullptr;
        switch (entry.productType) {
            case AbTestValues::ShopItemType::SpecialOffers: list = &shop.SpecialOffers; break;
            case AbTestValues::ShopItemType::PossibleFreeItems: list = &shop.PossibleFreeItems; break;
            case AbTestValues::ShopItemType::ShopItems: list = &shop.ShopItems; break;
            case AbTestValues::ShopItemType::Subscriptions: list = &shop.Subscriptions; break;
        }
        if (list == nullptr || type < 0 || type >= 4) {
            Log::WriteError("Unhandled ShopItemType " + std::to_string(type) + " " + engine::EnumToString(entry.productType) +
                            " at index " + std::to_string(k));
            continue;
        }
        // The whole item is replaced, availability included. Items cannot be appended: a list of
        // four accepts indexes 0 to 3, and index 4 is logged.
        if (entry.index >= 0 && entry.index < static_cast<int32_t>(list->size())) {
            (*list)[static_cast<size_t>(entry.index)] = entry.shopItem;
        } else {
            Log::WriteError("ShopItem target index oob " + std::to_string(entry.index) + " type " +
                            engine::EnumToString(entry.productType) + " at index " + std::to_string(k));
        }
    }
}

// ---- serialized form of the groups' mission lists ----

namespace {

// Visits the common groups first, then the Android ones, then the iOS ones, passing each by
// reference so that it can be changed. PreSerialize and PostSerialize match groups purely by this
// order, so it has to be the same in both.
template <class Fn>
void ForEachGroup(GeneralConfigsAsset& asset, Fn&& fn) {
    for (auto* list : {&asset.AbTestGroups, &asset.AbTestGroupsAndroid, &asset.AbTestGroupsIos})
        for (GeneralConfigsAsset::AbTestGroup& group : *list) fn(group);
}

}  // namespace

// Replaces the mission-list references with embedded text for the time of writing and returns the
// references. The result has to go to PostSerialize, with no group added, removed or moved in
// between, or references are restored to the wrong groups.
std::any GeneralConfigsAsset::PreSerialize() {
    std::vector<engine::Ptr<MissionsAsset>> remembered;
    ForEachGroup(*this, [&remembered](AbTestGroup& group) {
        // Remembered before the skip test, so that groups without a list take up a position too.
        // For lists A, none and C the result is A, null, C; leaving out the null would hand C to
        // the second group.
        remembered.push_back(group.missionsAsset);
        // A group with this switch set keeps its reference in the written form and gets no
        // embedded text.
        if (group.missionAssetNoInPlaceSerialize || !group.missionsAsset) return;
        // The list is written as JSON and then as Base64, whose plain ASCII needs no escaping
        // inside a string. It grows by a third: 3000 bytes become 4000 characters.
        const std::string json = group.missionsAsset->SerializeJson(false);
        group.missionAssetBytes =
            platform::Crypto::Base64Encode(reinterpret_cast<const uint8_t*>(json.data()), json.size());
        // Cleared so that the written group carries the embedded text and not a reference as well.
        group.missionsAsset.reset();
    });
    return remembered;
}

void GeneralConfigsAsset::PostSerialize(std::any state) {
    // The pointer form of any_cast gives null for a state of another type instead of throwing. The
    // count is then 0, and the first group visited triggers the log line below.
    const auto* remembered = std::any_cast<std::vector<engine::Ptr<MissionsAsset>>>(&state);
    const size_t count = remembered != nullptr ? remembered->size() : 0;
    size_t position = 0;
    bool stopped = false;
    ForEachGroup(*this, [&](AbTestGroup& group) {
        // A return only leaves the lambda, not the loop around it, so this flag makes the
        // remaining groups do nothing and keeps the message to a single line.
        if (stopped) return;
        if (position >= count) {
            engine::Debug::Log("invalid modifications given. Count " + std::to_string(count));
            stopped = true;
            return;
        }
        // Restores the reference at the same position PreSerialize gave it, nulls included, and
        // moves on by one per group.
        group.missionsAsset = (*remembered)[position++];
        // The embedded text is needed only in the written form, so it is dropped from memory once
        // the reference is back.
        group.missionAssetBytes.clear();
    });
}

// Rebuilds a mission list from each group's embedded text. Groups without such text are left alone
// and keep the reference they were read with.
void GeneralConfigsAsset::PostDeserialize(std::any state) {
    (void)state;
    ForEachGroup(*this, [](AbTestGroup& group) {
        if (group.missionAssetBytes.empty()) return;
        std::optional<std::vector<uint8_t>> bytes = platform::Crypto::Base64Decode(group.missionAssetBytes);
        // Cleared before the result is known, so the text is gone after a failure as well as after
        // a success.
        group.missionAssetBytes.clear();
        const std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
        engine::JsonDocument doc;
        std::string error;
        if (!bytes) error = "not Base64";
        // The order matters: nothing is parsed unless decoding worked, and the root is looked at
        // only after a successful parse. Text such as [1,2] parses without an error message, so
        // the next line supplies one.
        if (!bytes || !doc.parse(text, &error) || !doc.root().isObject()) {
            if (error.empty()) error = "not a JSON object";
            Log::WriteError("Json parse failed. Length " + std::to_string(text.size()) + " error " + error + " json " + text);
            // With both pointers empty, ApplyAbTestGroup treats the group as having no list of its
            // own and works from the registry's original missions. The remaining groups are still
            // processed.
            group.missionsAsset.reset();
            group.ownedMissionsAsset.reset();
            return;
        }
        auto missions = std::make_shared<MissionsAsset>();
        engine::ReadContext ctx("missionAssetBytes");
        missions->ReadFields(doc.root(), ctx);
        missions->RuntimeVersion = true;
        // The raw pointer has to be taken before the move in the next line, which leaves the local
        // variable empty. ownedMissionsAsset then keeps the list alive for as long as
        // missionsAsset refers to it.
        group.missionsAsset = engine::Ptr<MissionsAsset>(missions.get());
        group.ownedMissionsAsset = std::move(missions);
    });
}
