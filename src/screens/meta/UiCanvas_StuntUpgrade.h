#pragma once
// The stunt upgrade screen.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; its button writes a debug line until it is built.
class UiCanvas_StuntUpgrade : public ScreenStandIn {
public:
    // TODO(stub): upgrades the shown stunt for coins.
    void UpgradeStunt() { StandInLine("UiCanvas_StuntUpgrade.UpgradeStunt"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
