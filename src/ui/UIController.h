#pragma once
// The resource bar at the top of the menu screens.
#include "engine/object/Behaviour.h"

// TODO(stub): the counters, icons and their animations; only the instance and the reset are here.
class UIController : public engine::Behaviour {
public:
    static UIController* instance() { return instance_; }
    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }
    void ResetCurrencyView() {}

private:
    static inline UIController* instance_ = nullptr;
};
