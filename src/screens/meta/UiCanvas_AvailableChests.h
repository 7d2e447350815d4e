#pragma once
// The timed chests screen.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; each of its buttons writes a debug line until it is built.
class UiCanvas_AvailableChests : public ScreenStandIn {
public:
    // TODO(stub): opens the timed chest by rewarded ad, for coins, or once its timer has run out.
    void FreeOpenButtonClicked() { StandInLine("UiCanvas_AvailableChests.FreeOpenButtonClicked"); }
    void BuyOpenButtonClicked() { StandInLine("UiCanvas_AvailableChests.BuyOpenButtonClicked"); }
    void OpenNowButtonClicked() { StandInLine("UiCanvas_AvailableChests.OpenNowButtonClicked"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
