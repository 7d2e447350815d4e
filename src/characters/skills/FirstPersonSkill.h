#pragma once
// The first-person (goggles) power-up.
#include "characters/skills/GameSkill.h"

namespace Brisko::Skills {

// TODO(stub): the skill itself comes with the power-ups; only the flag the runner, the cameras and the
// level read is here.
class FirstPersonSkill : public GameSkill {
public:
    // True while the first-person power-up is active.
    static inline bool FirstPersonActive = false;
};

}  // namespace Brisko::Skills
