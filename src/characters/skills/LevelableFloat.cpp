/*
 * Computes a stat's value at a level from its base, its growth and its level cap.
 */
#include "characters/skills/LevelableFloat.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Log.h"

namespace Brisko::Skills {

float LevelableFloat::GetValueAtLevel(int32_t level) const {
    const float base = value + runtimeValueFlat;
    // Only the upper end is capped. With base 10, levelingValue 20, maxLevel 5 and level 7, L is
    // 5: Percentage gives 20, Flat 110, Exponential about 34.9.
    const auto levels = static_cast<float>(std::min(level, static_cast<int32_t>(maxLevel)));
    switch (levelingType) {
        case LEVELINGTYPE::Percentage: return base + base * levelingValue / 100.0f * levels;
        case LEVELINGTYPE::Flat: return base + levelingValue * levels;
        case LEVELINGTYPE::Exponential: return base + base * std::pow(1.0f + levelingValue / 100.0f, levels);
    }
    Log::WriteError("Unhandled LevelingType " + std::to_string(static_cast<int32_t>(levelingType)) + " " +
                    engine::EnumToString(levelingType));
    return base;
}

}  // namespace Brisko::Skills
