#pragma once
// A text that counts down: the remaining seconds come from its own end time or from a source of seconds
// given from outside (the energy refill countdown of the resource bar).
#include <cstdint>
#include <functional>

#include "engine/object/Behaviour.h"

// TODO(stub): the countdown text itself (its end time, its format and its refresh); the external source
// of seconds is kept.
class TimerUpdater : public engine::Behaviour {
public:
    void SetExternalTimerPasser(std::function<int32_t()> passer) { externalTimerPasser = std::move(passer); }
    std::function<int32_t()> externalTimerPasser;
};
