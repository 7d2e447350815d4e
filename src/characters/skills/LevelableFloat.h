#pragma once
// A number that grows with a level: the type of every item stat.
#include <cstdint>

#include "characters/skills/SkillEnums.h"

namespace Brisko::Skills {

struct LevelableFloat {
    // The base value.
    float value = 0.0f;
    // Growth per level: a percentage for Percentage and Exponential, an amount for Flat.
    float levelingValue = 0.0f;
    LEVELINGTYPE levelingType = LEVELINGTYPE::Percentage;
    // Levels above it count as maxLevel.
    uint16_t maxLevel = 0;
    // Run-time addition to the base (changed by stat skills; 0 in the asset).
    float runtimeValueFlat = 0.0f;
    // Run-time factor; kept, not applied.
    float runtimeValueMult = 0.0f;

    // base = value + runtimeValueFlat, L = min(level, maxLevel):
    //   Percentage  base + base * levelingValue / 100 * L
    //   Flat        base + levelingValue * L
    //   Exponential base + base * (1 + levelingValue / 100)^L   (level 0 gives twice the base)
    // Another type logs "Unhandled LevelingType <n> <name>" and gives the base.
    float GetValueAtLevel(int32_t level) const;
    float GetValueAtNextLevel(int32_t level) const { return GetValueAtLevel(level + 1); }
    // levelIndex + 1 is maxLevel.
    bool AtMaxLevel(int32_t levelIndex) const { return levelIndex + 1 == static_cast<int32_t>(maxLevel); }

    template <class F>
    static void Fields(F& f) {
        f("value", &LevelableFloat::value)("levelingValue", &LevelableFloat::levelingValue)(
            "levelingType", &LevelableFloat::levelingType)("maxLevel", &LevelableFloat::maxLevel)(
            "runtimeValueFlat", &LevelableFloat::runtimeValueFlat)("runtimeValueMult", &LevelableFloat::runtimeValueMult);
    }
};

}  // namespace Brisko::Skills
