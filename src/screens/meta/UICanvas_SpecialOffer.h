#pragma once
// The older special-offer popup.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; its buy button writes a debug line until it is built.
class UICanvas_SpecialOffer : public ScreenStandIn {
public:
    // TODO(stub): the offer's purchase.
    void BuyOfferClicked() { StandInLine("UICanvas_SpecialOffer.BuyOfferClicked"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
