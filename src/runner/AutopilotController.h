#pragma once
// Drives a runner without input (bots, mission runners).
#include "engine/object/Behaviour.h"

// TODO(stub): the autopilot.
class AutopilotController : public engine::Behaviour {
public:
    void StartAutopilot() { started = true; }

    // The driven runner died at z.
    // TODO(stub): the autopilot's reaction; the calls are counted.
    void Death(float z) {
        (void)z;
        ++deaths;
    }

    bool started = false;
    int32_t deaths = 0;
};
