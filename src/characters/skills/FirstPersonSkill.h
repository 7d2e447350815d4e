#pragma once
// The first-person power-up: the run seen through the character's eyes while it runs.

// TODO(stub): the timed power-up itself; until it exists nothing sets the flag.
class FirstPersonSkill {
public:
    // True while a first-person power-up runs (class-wide: the runner and the cameras read it).
    static inline bool FirstPersonActive = false;
};
