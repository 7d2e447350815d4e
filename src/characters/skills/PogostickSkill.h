#pragma once
// The pogo-stick power-up: higher, longer jumps on the pogo stick's curve while it runs.

// TODO(stub): the timed power-up itself; until it exists nothing sets the flag.
class PogostickSkill {
public:
    // True while a pogo-stick power-up runs (class-wide: the runner and the cameras read it).
    static inline bool PogostickActive = false;
};
