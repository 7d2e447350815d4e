#pragma once
// The offer view.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; each of its buttons writes a debug line until it is built.
class UiCanvas_OfferView : public ScreenStandIn {
public:
    // TODO(stub): buy and restore do nothing in the screen either; the legal links.
    void BuyOfferClicked() { StandInLine("UiCanvas_OfferView.BuyOfferClicked"); }
    void RestoreClicked() { StandInLine("UiCanvas_OfferView.RestoreClicked"); }
    void PrivacyPolicyClicked() { StandInLine("UiCanvas_OfferView.PrivacyPolicyClicked"); }
    void TermsOfServiceClicked() { StandInLine("UiCanvas_OfferView.TermsOfServiceClicked"); }

    // TODO(stub): the reward answer of the popup over this screen (pays the pending reward).
    void RewardPopupClosed() { StandInLine("UiCanvas_OfferView.RewardPopupClosed"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
