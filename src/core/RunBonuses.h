#pragma once
// The run-bonus sets drawn for the character select screen: three bonus characters per set, kept by the
// main object between runs.
#include <array>
#include <cstdint>

#include "core/Enums.h"

struct RunBonusCharacter {
    Enums::Character BonusCharacter = Enums::Character::None;
    int32_t RunBonusIndex = 0;
    bool Open = false;
    bool CharacterUnlockedForRun = false;
};

// One drawn set of three bonus characters.
struct CurrentRunBonuses {
    int32_t BonusesRunCount = 0;
    std::array<RunBonusCharacter, 3> BonusCharacters{};
};
