#pragma once
// The resource bar at the top of the menu screens.
#include <cstdint>
#include <string>

#include "engine/object/Behaviour.h"
#include "ui/GUIPanelEnums.h"

// TODO(stub): the counters, icons and their animations; only the instance, the reset and the refresh
// requests of the data facade are here.
class UIController : public engine::Behaviour {
public:
    // Why the bar is asked to update.
    enum class UIUpdateType : int32_t { None = 0, GUIPanelActivation = 1, Notification = 2, ShowDifferentResources = 3 };

    static UIController* instance() { return instance_; }
    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }
    void ResetCurrencyView() {}
    // TODO(stub): GUIPanelActivation lays the bar out for the panel; ShowDifferentResources shows or hides
    // the energy counter.
    void UpdateUI(UIUpdateType updateType, Brisko::Base::GUIPANEL panel, const std::string& arg) {
        (void)updateType;
        (void)panel;
        (void)arg;
    }

    // The facade's refresh requests after a balance changed.
    // TODO(stub): re-read the balance and show it (the coin counter with its icon animation).
    void UpdateCoinsText(bool animateIcon) { (void)animateIcon; }
    // TODO(stub): energy, "/" and the cap, with the refill timer while below the cap.
    void UpdateEnergyText() {}
    // The power counter: "x" and the count (a negative count shows as 0).
    // TODO(stub): the counter's text; the count is kept.
    void UpdatePowerCountText(int32_t count) { powerCount = count < 0 ? 0 : count; }
    int32_t powerCount = 0;
    // Does nothing in this edition.
    void UpdateCharacterTokensText() {}
    // TODO(stub): show the customization-token balance.
    void UpdateCustomizeTokensText() {}

private:
    static inline UIController* instance_ = nullptr;
};
