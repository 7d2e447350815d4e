#pragma once
// The first-person power-up.

namespace Brisko::Skills {

// TODO(stub): the skill itself comes with the power-ups; only the flag the runner and the cameras read is
// here.
class FirstPersonSkill {
public:
    // True while the first-person power-up is active.
    static inline bool FirstPersonActive = false;
};

}  // namespace Brisko::Skills
