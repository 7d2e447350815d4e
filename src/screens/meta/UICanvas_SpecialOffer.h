#pragma once
// The older special-offer popup.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; its buy button writes a debug line until it is built.
class UICanvas_SpecialOffer : public ScreenStandIn {
public:
    // TODO(stub): the offer's purchase.
    void BuyOfferClicked() { StandInLine("UICanvas_SpecialOffer.BuyOfferClicked"); }

    // TODO(stub): the reward answer of the popup over this screen (pays the pending reward).
    void RewardPopupClosed() { StandInLine("UICanvas_SpecialOffer.RewardPopupClosed"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
