#pragma once
// The pogo-stick power-up.

namespace Brisko::Skills {

// TODO(stub): the skill itself comes with the power-ups; only the flag the level reads is here.
class PogostickSkill {
public:
    // True while the pogo-stick power-up is active.
    static inline bool PogostickActive = false;
};

}  // namespace Brisko::Skills
