#pragma once
// The skills of the data-driven power-ups: the base of every skill and the timed game skill.

namespace Brisko::Skills {

// TODO(stub): the skills themselves come with the power-ups; only what the level reads and writes is here.
class BaseSkill {
public:
    virtual ~BaseSkill() = default;
};

// A timed power-up.
class GameSkill : public BaseSkill {
public:
    // The time the power-up has run; plus infinity ends it at its next update.
    float Elapsed = 0.0f;
};

}  // namespace Brisko::Skills
