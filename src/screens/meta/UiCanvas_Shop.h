#pragma once
// The shop.
#include <string>

#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; each of its buttons writes a debug line until it is built.
class UiCanvas_Shop : public ScreenStandIn {
public:
    // TODO(stub): the shop's buttons (the argument: the item index for shop items).
    void SpecialOffer_Clicked(const std::string& arg) { StandInLine("UiCanvas_Shop.SpecialOffer_Clicked", arg); }
    void FreeItem_Clicked(const std::string& arg) { StandInLine("UiCanvas_Shop.FreeItem_Clicked", arg); }
    void ShopItem_Clicked(const std::string& arg) { StandInLine("UiCanvas_Shop.ShopItem_Clicked", arg); }
    void RestorePurchasesClicked() { StandInLine("UiCanvas_Shop.RestorePurchasesClicked"); }

    // TODO(stub): the reward answer of the popup over this screen (pays the pending reward).
    void RewardPopupClosed() { StandInLine("UiCanvas_Shop.RewardPopupClosed"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
