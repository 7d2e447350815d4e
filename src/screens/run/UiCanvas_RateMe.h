#pragma once
// The rate-me panel.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; each of its buttons writes a debug line until it is built.
class UiCanvas_RateMe : public ScreenStandIn {
public:
    // TODO(stub): sets the rate-me flag, opens the store page and closes the panel.
    void RateMeYesClicked() { StandInLine("UiCanvas_RateMe.RateMeYesClicked"); }
    // TODO(stub): closes the panel.
    void RateMeNoClicked() { StandInLine("UiCanvas_RateMe.RateMeNoClicked"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
