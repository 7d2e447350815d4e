// The power-up levels the facade reads from the save.
#include <string>

#include "assets/ResLoad.h"
#include "characters/CharacterInfoAsset.h"
#include "core/Log.h"
#include "data/DataHandler.h"

using Brisko::Base::GLOBALTYPE;
using Brisko::UserDataHandling::IntValues;

namespace {

const CharacterInfoAsset* Characters() {
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
}

// A variant character reads the values of the character it copies.
Enums::Character BaseCharacter(const CharacterInfoAsset& characters, Enums::Character character) {
    // The copy is followed for one step only, so a copied character that itself copies another is
    // not traced further.
    const Enums::Character source = characters.Record(character).CopyValuesFrom;
    return source != Enums::Character::None ? source : character;
}

}  // namespace

// A missing character asset is passed on as None, so both overloads share the error log and the
// level 0 of GetPowerUpLevelWithSaveIntValue.
int32_t DataHandler::GetCharacterPowerUpLevel(Enums::Character character, Enums::LaneObjectType collectableType) {
    const CharacterInfoAsset* characters = Characters();
    if (characters == nullptr) return GetPowerUpLevelWithSaveIntValue(IntValues::None);
    return GetPowerUpLevelWithSaveIntValue(
        characters->GetCharacterPowerUpSaveValue(BaseCharacter(*characters, character), collectableType));
}

int32_t DataHandler::GetCharacterPowerUpLevel(Enums::Character character, GLOBALTYPE powerUp) {
    const CharacterInfoAsset* characters = Characters();
    if (characters == nullptr) return GetPowerUpLevelWithSaveIntValue(IntValues::None);
    return GetPowerUpLevelWithSaveIntValue(
        characters->GetCharacterPowerUpSaveValue(BaseCharacter(*characters, character), powerUp));
}

// None means that no save slot was found and is logged. A missing save gives level 0 without a log
// line.
int32_t DataHandler::GetPowerUpLevelWithSaveIntValue(IntValues slot) {
    if (slot == IntValues::None) {
        Log::WriteError("Something went wrong. Character or powerup was not found. " + engine::EnumToString(slot));
        return 0;
    }
    const UserData* store = userData();
    return store != nullptr ? store->getInt(slot) : 0;
}

// Finds the duration for the level held in the save. The result is 0 when the asset, the power-up
// or its level table is missing.
float DataHandler::GetCharacterPowerUpCurrentDuration(Enums::Character character, GLOBALTYPE powerUp) {
    const CharacterInfoAsset* characters = Characters();
    if (characters == nullptr) return 0.0f;
    const Enums::Character base = BaseCharacter(*characters, character);
    // The index belongs to the power-up list of the base character, so the record read below must
    // be that of the same character; the variant's own list could be ordered differently.
    const int32_t index = characters->GetPowerUpIndex(base, powerUp);
    if (index < 0) return 0.0f;
    const CharacterInfoAsset::CharacterPowerUps& entry = characters->Record(base).PowerUps[static_cast<size_t>(index)];
    if (entry.PowerUpLevels.empty()) return 0.0f;
    int32_t level = GetPowerUpLevelWithSaveIntValue(entry.PowerUpSaveValue);
    // A level outside the table (an edited or damaged save) reads as the nearest end.
    const auto last = static_cast<int32_t>(entry.PowerUpLevels.size()) - 1;
    // With six levels the last index is 5: a saved 9 reads level 5 and a saved -2 reads level 0.
    if (level < 0) level = 0;
    if (level > last) level = last;
    return entry.PowerUpLevels[static_cast<size_t>(level)].Duration;
}
