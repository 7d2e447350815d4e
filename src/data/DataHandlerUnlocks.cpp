// The unlock, stunt and token writes of the facade that the save-data upgrade relies on.
#include <string>

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "data/CharacterStunts.h"
#include "data/DataHandler.h"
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

bool DataHandler::IsCharacterUnlocked(Enums::Character character) {
    UserData* store = userData();
    if (store == nullptr) return false;
    // A variant counts as the character it varies.
    const Enums::Character base = ResLoad::GetCharacterOriginalType(character);
    if (base == Enums::Character::Tibbo) return true;
    if (store->getIntFlag(IntValueFlag::SubEnabled_UnlockAllCharacters)) return true;
    const CharacterInfoAsset* characters = Characters();
    const IntValueFlag flag = characters != nullptr ? characters->GetCharacterUnlockSaveValue(base) : IntValueFlag::None;
    return flag != IntValueFlag::None && store->getIntFlag(flag);
}

bool DataHandler::IsSiteUnlocked(Enums::Site site) {
    UserData* store = userData();
    const ResLoad* loader = ResLoad::instance();
    const ThemeInfoAsset* themes = loader != nullptr ? loader->themeInfoAsset.get() : nullptr;
    const IntValueFlag flag = themes != nullptr ? themes->GetUnlockValue(site) : IntValueFlag::None;
    if (flag == IntValueFlag::None) return true;
    return store != nullptr && store->getIntFlag(flag);
}

bool DataHandler::IsAccessoryUnlocked(int32_t accessory) {
    if (accessory == 0) return true;  // None
    UserData* store = userData();
    const AccessoriesAsset* accessories = Accessories();
    if (store == nullptr || accessories == nullptr) return false;
    const IntValueFlag flag = accessories->GetAccessoryUnlockSaveValue(static_cast<Enums::AccessoryType>(accessory));
    return flag != IntValueFlag::None && store->getIntFlag(flag);
}

bool DataHandler::TrySetCharacterEquippedAccessory(Enums::Character character, int32_t accessory) {
    UserData* store = userData();
    if (store == nullptr || !IsCharacterUnlocked(character) || !IsAccessoryUnlocked(accessory)) return false;
    const CharacterInfoAsset* characters = Characters();
    const IntValues slot = characters != nullptr ? characters->GetCharacterAccessoryEquippedSaveValue(character) : IntValues::None;
    if (slot == IntValues::None) return false;
    store->setInt(slot, accessory);
    return true;
}

int32_t DataHandler::GetCharactersEquippedAccessory(Enums::Character character) {
    const CharacterInfoAsset* characters = Characters();
    if (characters == nullptr) return 0;
    const CharacterInfoAsset::CharacterInfo& info = characters->Record(character);
    if (info.defaultAccessory != Enums::AccessoryType::None && info.defaultAccessory != Enums::AccessoryType::COUNT)
        return static_cast<int32_t>(info.defaultAccessory);
    if (!IsCharacterUnlocked(character)) return 0;
    UserData* store = userData();
    const int32_t saved = store != nullptr && info.AccessoryEquippedSaveValue != IntValues::None
                              ? store->getInt(info.AccessoryEquippedSaveValue)
                              : 0;
    if (saved < 0 || saved >= static_cast<int32_t>(Enums::AccessoryType::COUNT)) {
        Log::WriteError("Saved accessory out of range " + std::to_string(saved) + " for " + engine::EnumToString(character));
        return 0;
    }
    return saved;
}

bool DataHandler::TryUpgradeStunt(Enums::Character character, Enums::StuntType stuntType) {
    UserData* store = userData();
    if (store == nullptr) return false;
    for (const CharacterStuntList& list : CharacterStuntTable()) {
        if (list.character != character) continue;
        for (const CharacterStunt& stunt : list.Stunts) {
            if (stunt.StuntType != stuntType) continue;
            const int32_t level = store->getInt(stunt.StuntSaveValue);
            if (level < 0 || level >= stunt.StuntLevels.Length() - 1) return false;
            const int32_t price = stunt.StuntLevels[level].UpgradePrice;
            if (!TrySpendCoins(price, CURRENCY_SINK::upgrade_stunt)) return false;
            store->setInt(stunt.StuntSaveValue, level + 1);
            return true;
        }
        return false;
    }
    return false;
}

int32_t DataHandler::UnlockAllFreeStuntsForCharacter(Enums::Character character) {
    UserData* store = userData();
    if (store == nullptr) return 0;
    int32_t count = 0;
    for (const CharacterStuntList& list : CharacterStuntTable()) {
        if (list.character != character) continue;
        for (const CharacterStunt& stunt : list.Stunts) {
            if (stunt.StuntLevels.Length() < 1) continue;
            const bool unlocked = store->getInt(stunt.StuntSaveValue) > 0;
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

int32_t DataHandler::GetCharacterStuntLevel(Enums::Character character, Enums::StuntType stuntType) {
    const CharacterInfoAsset* characters = Characters();
    UserData* store = userData();
    if (characters == nullptr || store == nullptr) return 0;
    const IntValues slot = characters->GetCharactersStuntLevelSaveValue(character, stuntType);
    return slot != IntValues::None ? store->getInt(slot) : 0;
}
