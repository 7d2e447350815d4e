/*
 * Implements the lookups of the tuning asset: mask tests on its two switch words, searches and
 * positional access in its lists, and the choices of speed, price and A/B group list. The methods
 * here change no field themselves, though the mutable indexers hand out references through which a
 * caller can. A lookup that misses answers with a zeroed copy, a scratch entry, a null pointer or
 * -1, and several log the value that missed. Positions given by callers pass one shared range
 * check before they touch a vector.
 */
#include "data/GeneralConfigsAsset.h"

#include <string>

#include "core/Log.h"
#include "data/Settings.h"

namespace {

template <class E>
std::string NumberAndName(E value) {
    // The cast lets an enum class reach std::to_string, which has no overload for one. Printing
    // the number beside the name keeps an unnamed value recognisable in the log.
    return std::to_string(static_cast<int64_t>(value)) + " " + std::string(engine::EnumName(value));
}

// Answered by the checked indexers when the position is out of range: a fresh empty entry each time, so
// a write through it is lost rather than landing in a shared object.
template <class T>
T& EmptyEntry() {
    // There is one entry per thread and type. A reference kept from an earlier miss on the same
    // thread refers to this same entry, so the next miss clears what it shows.
    thread_local T empty;
    empty = T{};
    return empty;
}

bool InRange(int32_t index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

}  // namespace

// ---- nested records ----

GeneralConfigsAsset::VehicleInfo GeneralConfigsAsset::StuntVehicleSettings::GetVehicleInfo(Enums::VehicleType type) const {
    for (const VehicleInfo& info : vehicleInfos)
        if (info.vehicleType == type) return info;
    Log::WriteError("VehicleInfo not found " + std::string(engine::EnumName(type)));
    return VehicleInfo{};
}

GeneralConfigsAsset::RunBonus& GeneralConfigsAsset::RunBonuses::operator[](int32_t index) {
    if (InRange(index, runBonuses.size())) return runBonuses[static_cast<size_t>(index)];
    Log::WriteError("RunBonuses index oob " + std::to_string(index));
    return EmptyEntry<RunBonus>();
}

const GeneralConfigsAsset::RunBonus& GeneralConfigsAsset::RunBonuses::operator[](int32_t index) const {
    // Going through the mutable overload keeps the range check and the log in one place. The cast
    // is allowed because that overload writes to no member.
    return const_cast<RunBonuses&>(*this)[index];
}

GeneralConfigsAsset::StuntLevel& GeneralConfigsAsset::CharacterStuntLevel::operator[](int32_t index) {
    if (InRange(index, stuntLevels.size())) return stuntLevels[static_cast<size_t>(index)];
    // Inside this struct StuntType names the field, not the enum type, so the log tells which
    // stunt's list was missed.
    Log::WriteError("CharacterStuntLevel index oob " + std::to_string(index) + " " + NumberAndName(StuntType));
    return EmptyEntry<StuntLevel>();
}

const GeneralConfigsAsset::StuntLevel& GeneralConfigsAsset::CharacterStuntLevel::operator[](int32_t index) const {
    return const_cast<CharacterStuntLevel&>(*this)[index];
}

int32_t GeneralConfigsAsset::CharacterUnlocks::GetPrice(const CharacterUnlockValues& entry) const {
    if (entry.UnlockType == Enums::UnlockType::CompleteMissions) return entry.UnlockPriceRuntime;
    // An override of 0 counts as set. For an UnlockPrice of 500, override -1 gives 500 and
    // override 0 gives 0; a CompleteMissions entry has already answered above and ignores the
    // override.
    if (allCharacterOverridePrice >= 0) return allCharacterOverridePrice;
    return entry.UnlockPrice;
}

int32_t GeneralConfigsAsset::MissionSettings::GetMinSpeed(int32_t index) const {
    if (index == 0) return defaultMinSpeed1;
    if (index == 1) return defaultMinSpeed2;
    return defaultMinSpeed3;
}

int32_t GeneralConfigsAsset::MissionSettings::GetMaxSpeed(int32_t index) const {
    if (index == 0) return defaultMaxSpeed1;
    if (index == 1) return defaultMaxSpeed2;
    return defaultMaxSpeed3;
}

// ---- the asset ----

bool GeneralConfigsAsset::CheckFlag(int32_t mask) const { return (BooleanFlags & mask) == mask; }
bool GeneralConfigsAsset::CheckFlag(BOOLEANFLAGS mask) const { return CheckFlag(static_cast<int32_t>(mask)); }
bool GeneralConfigsAsset::CheckFlag2(int32_t mask) const { return (BooleanFlags2 & mask) == mask; }
bool GeneralConfigsAsset::CheckFlag2(BOOLEANFLAGS2 mask) const { return CheckFlag2(static_cast<int32_t>(mask)); }

bool GeneralConfigsAsset::IsForcedAdsEnabled() const {
    if (!CheckFlag(BOOLEANFLAGS::ForcedAdsEnabled)) return false;
    SettingsBase* settings = SettingsBase::instance();
    // A missing settings object or features asset counts as ads switched off.
    FeatureOnOffAssetBase* features = settings != nullptr ? settings->featuresAssetBase.get() : nullptr;
    if (features == nullptr || !features->showAdsEnabled) return false;
    // TODO(stub): and the game-data facade's HasNoAds (the ad-free purchase) is false.
    return true;
}

const GeneralConfigsAsset::PowerupSpawnGroupSettings* GeneralConfigsAsset::GetPowerupSpawnGroupSettings(
    Enums::POWERUPSPAWNGROUP group) const {
    // Group 1 reads entry 0. A group value of 0 becomes -1, which the range check turns away.
    int32_t index = static_cast<int32_t>(group) - 1;
    if (InRange(index, DefaultSpawnGroupSettings.size())) return &DefaultSpawnGroupSettings[static_cast<size_t>(index)];
    Log::WriteError("POWERUPSPAWNGROUP oob " + NumberAndName(group));
    return nullptr;
}

const GeneralConfigsAsset::CollisionEffectSettings* GeneralConfigsAsset::GetCollisionEffectSettings(
    Enums::CollisionAnimType type) const {
    int32_t index = static_cast<int32_t>(type);
    if (InRange(index, collisionEffectSettings.size())) return &collisionEffectSettings[static_cast<size_t>(index)];
    Log::WriteError("CollisionEffectSettings oob " + NumberAndName(type));
    return nullptr;
}

int32_t GeneralConfigsAsset::GetSpecialOfferIndexWithSaveValue(IntValueFlag flag) const {
    // None is the field's default, so a search for None finds the first offer that has no save
    // value set.
    for (size_t i = 0; i < shop.SpecialOffers.size(); ++i)
        if (shop.SpecialOffers[i].nonConsumableSaveValue == flag) return static_cast<int32_t>(i);
    return -1;
}

GeneralConfigsAsset::IAPAvailability GeneralConfigsAsset::GetSpecialOfferAvailabilityWithSaveValue(IntValueFlag) const {
    return IAPAvailability::UnAvailable;
}

bool GeneralConfigsAsset::IsSpecialOfferAvailableWithPlacement(IAPPlacement, bool, bool) const { return false; }

GeneralConfigsAsset::ShopItem GeneralConfigsAsset::GetSpecialOfferWithPlacement(IAPPlacement, bool, bool) const {
    return ShopItem{};
}

GeneralConfigsAsset::ShopItem GeneralConfigsAsset::GetSubscriptionWithPlacement(IAPPlacement, bool) const {
    return ShopItem{};
}

const GeneralConfigsAsset::CharacterStuntLevel* GeneralConfigsAsset::FindStuntPrices(Enums::StuntType type) const {
    for (const CharacterStuntLevel& level : stuntPrices.stuntLevels)
        if (level.StuntType == type) return &level;
    Log::WriteError("Stunt prices not found " + NumberAndName(type));
    return nullptr;
}

const std::vector<GeneralConfigsAsset::AbTestGroup>& GeneralConfigsAsset::GetAbTestGroups() const {
    // The lists are not merged: one Android group hides the whole general list.
    return AbTestGroupsAndroid.empty() ? AbTestGroups : AbTestGroupsAndroid;
}
