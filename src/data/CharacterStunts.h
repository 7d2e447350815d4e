#pragma once
// The characters' stunt lists as the character asset lists them: per character, its stunts with the
// save slot that holds each stunt's level and the stunt's level table (entry L: the coin price of going
// from level L to L + 1; level 0 means locked).
#include <vector>

#include "core/Enums.h"
#include "data/ConfigEnums.h"
#include "data/GeneralConfigsAsset.h"
#include "data/UserDataValues.h"

struct CharacterStunt {
    Enums::StuntType StuntType = Enums::StuntType::None;
    Brisko::UserDataHandling::IntValues StuntSaveValue = Brisko::UserDataHandling::IntValues::None;
    GeneralConfigsAsset::CharacterStuntLevel StuntLevels;
};

struct CharacterStuntList {
    Enums::Character character = Enums::Character::None;
    std::vector<CharacterStunt> Stunts;
};

// Every character listed in the character asset, in its order: the asset registry rebuilds it whenever it
// links the tuning values into the character asset (ResLoad::LinkValuesFromGeneralConfigs). Empty until
// then, so UnlockAllFreeStunts unlocks nothing before the first load (tests fill it themselves).
inline std::vector<CharacterStuntList>& CharacterStuntTable() {
    static std::vector<CharacterStuntList> table;
    return table;
}
