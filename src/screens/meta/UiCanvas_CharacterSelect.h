#pragma once
// The character select screen; the main object holds its run-bonus sets.
#include <array>
#include <cstdint>

#include "core/Enums.h"

// TODO(stub): the screen itself (arguments, close button, bonus display).
class UiCanvas_CharacterSelect {
public:
    struct BonusCharacters {
        Enums::Character BonusCharacter = Enums::Character::None;
        int32_t RunBonusIndex = 0;
        bool Open = false;
        bool CharacterUnlockedForRun = false;
    };
    // One drawn set of three bonus characters.
    struct CurrentRunBonuses {
        int32_t BonusesRunCount = 0;
        std::array<UiCanvas_CharacterSelect::BonusCharacters, 3> BonusCharacters{};
    };
};
