#pragma once
// Drives a runner without input (bots, mission runners).
#include "engine/object/Behaviour.h"

// TODO(stub): the autopilot.
class AutopilotController : public engine::Behaviour {
public:
    void StartAutopilot() { started = true; }

    bool started = false;
};
