#pragma once
// The magnet power-up.
#include "characters/skills/GameSkill.h"

namespace Brisko::Skills {

// TODO(stub): the skill itself comes with the power-ups; only the flag the coin flights read is here.
class MagnetSkill : public GameSkill {
public:
    // True while the magnet power-up is active.
    static inline bool MagnetActive = false;
};

}  // namespace Brisko::Skills
