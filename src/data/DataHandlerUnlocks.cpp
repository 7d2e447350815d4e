// The unlock, stunt and token writes of the facade that the save-data upgrade relies on.
#include <string>

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "data/CharacterStunts.h"
#include "data/DataHandler.h"
#include "level/ThemeInfoAsset.h"

using Brisko::UserDataHandling::IntValueFlag;
using Brisko::UserDataHandling::IntValues;

namespace {

// Save places of a character: its unlock flag (None: always unlocked) and its equipped-accessory slot.
struct CharacterSlots {
    IntValueFlag unlockFlag = IntValueFlag::None;
    IntValues accessorySlot = IntValues::None;
    bool known = false;
};

CharacterSlots SlotsOf(Enums::Character character) {
    switch (static_cast<int32_t>(character)) {
        case 1: return {IntValueFlag::None, IntValues::Tibbo_AccessoryEquipped, true};
        case 2: return {IntValueFlag::Character_VeslaUnlocked, IntValues::Vesla_AccessoryEquipped, true};
        default:
            // TODO(stub): the other characters' unlock flags, equipped-accessory slots and the mapping of
            // variants to their base character come with the character asset.
            return {};
    }
}

}  // namespace

bool DataHandler::IsCharacterUnlocked(Enums::Character character) {
    UserData* store = userData();
    if (store == nullptr) return false;
    if (character == Enums::Character::Tibbo) return true;
    if (store->getIntFlag(IntValueFlag::SubEnabled_UnlockAllCharacters)) return true;
    const CharacterSlots slots = SlotsOf(character);
    return slots.known && slots.unlockFlag != IntValueFlag::None && store->getIntFlag(slots.unlockFlag);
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
    // TODO(stub): the accessory's unlock flag comes with the accessory asset.
    return false;
}

bool DataHandler::TrySetCharacterEquippedAccessory(Enums::Character character, int32_t accessory) {
    UserData* store = userData();
    if (store == nullptr || !IsCharacterUnlocked(character) || !IsAccessoryUnlocked(accessory)) return false;
    const CharacterSlots slots = SlotsOf(character);
    if (slots.accessorySlot == IntValues::None) return false;
    store->setInt(slots.accessorySlot, accessory);
    return true;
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
