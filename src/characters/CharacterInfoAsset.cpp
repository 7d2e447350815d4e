/*
 * Turns a character number into one value of that character's data. Most look-ups go through
 * Record, which replaces a bad number with a shared empty record, so they need no failure test of
 * their own. Unlock data comes from the tuning asset through UnlockEntry, which can return null,
 * so its callers do test. Stunt lists and scores follow CopyValuesFrom, while level slots and
 * upgrade prices stay with the character's own list. LinkStuntPrices is the one function here that
 * changes the records.
 */
#include "characters/CharacterInfoAsset.h"

#include <string>

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "data/DataHandler.h"
#include "ui/Loc.h"

using Brisko::Base::GLOBALTYPE;
using Brisko::UserDataHandling::IntValues;

namespace {

// Look-ups return references to these two fallbacks, so they need static lifetime; a local empty
// record would dangle.
const CharacterInfoAsset::CharacterInfo kNoCharacter{};
const CharacterInfoAsset::AnimationClipInfos kNoClips{};

}  // namespace

const CharacterInfoAsset::CharacterInfo& CharacterInfoAsset::Record(Enums::Character c) const {
    // The subtraction is signed so that 0 gives -1 and fails the range test; as size_t it would
    // wrap to a huge index. With 5 records, character 5 reads index 4 and character 6 is refused.
    const int32_t index = static_cast<int32_t>(c) - 1;
    if (index < 0 || index >= static_cast<int32_t>(Characters.size())) {
        Log::WriteError("Character out of range " + std::to_string(static_cast<int32_t>(c)));
        return kNoCharacter;
    }
    return Characters[static_cast<size_t>(index)];
}

// A bad character has an empty list and also ends in -1, so test the result before indexing
// PowerUps with it.
int32_t CharacterInfoAsset::GetPowerUpIndex(Enums::Character c, GLOBALTYPE powerUp) const {
    const std::vector<CharacterPowerUps>& powerUps = Record(c).PowerUps;
    for (size_t i = 0; i < powerUps.size(); ++i)
        if (powerUps[i].PowerUp == powerUp) return static_cast<int32_t>(i);
    return -1;
}

IntValues CharacterInfoAsset::GetCharacterPowerUpSaveValue(Enums::Character c, GLOBALTYPE powerUp) const {
    for (const CharacterPowerUps& p : Record(c).PowerUps)
        if (p.PowerUp == powerUp) return p.PowerUpSaveValue;
    return IntValues::None;
}

// Asking for None does not always miss: it matches the first power-up whose CollectableType was
// left at None.
IntValues CharacterInfoAsset::GetCharacterPowerUpSaveValue(Enums::Character c, Enums::LaneObjectType collectableType) const {
    for (const CharacterPowerUps& p : Record(c).PowerUps)
        if (p.CollectableType == collectableType) return p.PowerUpSaveValue;
    return IntValues::None;
}

GLOBALTYPE CharacterInfoAsset::GetCharacterPowerUpTypeWithLaneObject(Enums::Character c,
                                                                     Enums::LaneObjectType collectableType) const {
    for (const CharacterPowerUps& p : Record(c).PowerUps)
        if (p.CollectableType == collectableType) return p.PowerUp;
    return GLOBALTYPE::None;
}

std::string CharacterInfoAsset::GetCharacterName(Enums::Character c) const {
    const Loc::ID name = Record(c).CharacterName;
    // The empty record has no name either, so an out-of-range character is also shown with the
    // player's nickname, or with an empty string before a DataHandler exists.
    if (name != Loc::ID::loc_none) return Loc::getString(name);
    const DataHandler* data = DataHandler::instance();
    return data != nullptr ? data->UserNickname() : std::string();
}

engine::Sprite* CharacterInfoAsset::GetCharacterIcon(Enums::Character c) const {
    return ResLoad::GetImage(Record(c).characterIcon);
}

std::shared_ptr<AsyncLoad> CharacterInfoAsset::GetCharacterIconAsync(Enums::Character c) const {
    return ResLoad::GetImageAsync(Record(c).characterIcon);
}

engine::Sprite* CharacterInfoAsset::GetCharacterLockedIcon(Enums::Character c) const {
    return ResLoad::GetImage(Record(c).characterIconHidden);
}

// The pointer leads into the tuning asset's own table, so use it at once and don't store it. Null
// covers no loader, no tuning asset and a number outside the table, each logged here so that
// callers can fall back silently.
const GeneralConfigsAsset::CharacterUnlockValues* CharacterInfoAsset::UnlockEntry(Enums::Character c) const {
    const ResLoadBase* loader = ResLoadBase::instance();
    const GeneralConfigsAsset* tuning = loader != nullptr ? loader->generalConfigsAsset() : nullptr;
    if (tuning == nullptr) {
        Log::WriteError("Character unlock table without the tuning asset");
        return nullptr;
    }
    const auto& entries = tuning->characterUnlocks.unlockValues;
    const int32_t index = static_cast<int32_t>(c) - 1;
    if (index < 0 || index >= static_cast<int32_t>(entries.size())) {
        Log::WriteError("Character unlock entry out of range " + std::to_string(static_cast<int32_t>(c)));
        return nullptr;
    }
    return &entries[static_cast<size_t>(index)];
}

Enums::UnlockType CharacterInfoAsset::GetCharacterUnlockType(Enums::Character c) const {
    const auto* entry = UnlockEntry(c);
    return entry != nullptr ? entry->UnlockType : Enums::UnlockType::None;
}

IntValues CharacterInfoAsset::GetCharacterIntoPoolTimerSaveValue(Enums::Character c) const {
    const auto* entry = UnlockEntry(c);
    return entry != nullptr ? entry->GetIntoPoolTimerSaveValue : IntValues::None;
}

int32_t CharacterInfoAsset::GetCharacterIntoPoolAfterHours(Enums::Character c) const {
    const auto* entry = UnlockEntry(c);
    return entry != nullptr ? entry->GetIntoPoolAfterHours : 0;
}

int32_t CharacterInfoAsset::GetCharacterUnlockPrice(Enums::Character c) const {
    const auto* entry = UnlockEntry(c);
    if (entry == nullptr) return 0;
    // No null tests are needed here: a non-null entry proves that the loader and its tuning asset
    // were both found just before.
    return ResLoadBase::instance()->generalConfigsAsset()->characterUnlocks.GetPrice(*entry);
}

const CharacterInfoAsset::Stunt* CharacterInfoAsset::FindStunt(const std::vector<Stunt>& stunts,
                                                               Enums::StuntType stuntType) {
    for (const Stunt& s : stunts)
        if (s.StuntType == stuntType) return &s;
    return nullptr;
}

const std::vector<CharacterInfoAsset::Stunt>& CharacterInfoAsset::GetCharacterStunts(Enums::Character c) const {
    const CharacterInfo& info = Record(c);
    // The copy is followed one step only. If A copies B and B copies C, A gets B's own list, not
    // C's.
    return info.CopyValuesFrom != Enums::Character::None ? Record(info.CopyValuesFrom).Stunts : info.Stunts;
}

// Returns by value, which lets a miss hand back a temporary default Stunt.
CharacterInfoAsset::Stunt CharacterInfoAsset::GetCharacterStunt(Enums::Character c, Enums::StuntType stuntType) const {
    const Stunt* stunt = FindStunt(GetCharacterStunts(c), stuntType);
    return stunt != nullptr ? *stunt : Stunt{};
}

IntValues CharacterInfoAsset::GetCharactersStuntLevelSaveValue(Enums::Character c, Enums::StuntType stuntType) const {
    const Stunt* stunt = FindStunt(Record(c).Stunts, stuntType);
    return stunt != nullptr ? stunt->StuntSaveValue : IntValues::None;
}

int32_t CharacterInfoAsset::GetCharacterStuntNextLevelUpgradePrice(Enums::Character c, Enums::StuntType stuntType,
                                                                   int32_t currentLevel) const {
    const Stunt* stunt = FindStunt(Record(c).Stunts, stuntType);
    // Level 0 is accepted here, unlike in the score look-up. With a Length of 4, levels 0 to 3
    // have a price and level 4 gives -1.
    if (stunt == nullptr || currentLevel < 0 || currentLevel >= stunt->StuntLevels.Length()) return -1;
    return stunt->StuntLevels[currentLevel].UpgradePrice;
}

int32_t CharacterInfoAsset::GetCharacterStuntScore(Enums::Character c, Enums::StuntType stuntType,
                                                   int32_t currentLevel) const {
    const Stunt* stunt = FindStunt(GetCharacterStunts(c), stuntType);
    if (stunt == nullptr || currentLevel <= 0 || currentLevel >= stunt->StuntLevels.Length()) return -1;
    return stunt->StuntLevels[currentLevel].Score;
}

const CharacterInfoAsset::AnimationClipInfos& CharacterInfoAsset::GetAnimationClipInfos(Enums::CharacterRigType rig,
                                                                                        Enums::Character) const {
    // The rig type is unsigned, so one upper-bound test is enough; with three tables, COUNT (3) is
    // refused.
    const size_t index = static_cast<size_t>(rig);
    if (index >= animationClipInfos.size()) {
        Log::WriteError("No clip table for rig " + engine::EnumToString(rig));
        return kNoClips;
    }
    return animationClipInfos[index];
}

engine::AnimationClip* CharacterInfoAsset::GetAnimationClip(Enums::Character c, Enums::AnimationClipType type) const {
    const AnimationClipInfos& table = GetAnimationClipInfos(GetCharacterRigType(c), c);
    // The entry is chosen by position and its animationClipType is not compared, so the table's
    // order must match the enumeration: Slide (18) reads entry 17. A bad character takes the
    // default rig, Pibmie, and gets that rig's clip.
    const int32_t index = static_cast<int32_t>(type) - 1;
    if (index < 0 || index >= static_cast<int32_t>(table.animClipInfos.size())) {
        Log::WriteError("No clip " + engine::EnumToString(type) + " for rig " + engine::EnumToString(table.rigType));
        return nullptr;
    }
    return table.animClipInfos[static_cast<size_t>(index)].animationClip.get();
}

// Until this has run, prices and scores come from the level tables the records were loaded with.
// Every record's own list is linked, including those of characters that copy another, because
// upgrade prices are read from there.
void CharacterInfoAsset::LinkStuntPrices(const GeneralConfigsAsset& tuning) {
    for (CharacterInfo& info : Characters) {
        for (Stunt& stunt : info.Stunts) {
            const GeneralConfigsAsset::CharacterStuntLevel* prices = tuning.FindStuntPrices(stunt.StuntType);
            if (prices != nullptr) stunt.StuntLevels = *prices;  // a missing table is logged; the record keeps its own
        }
    }
}
