#pragma once
// The pause menu of a run.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself (its forced interstitial, the resume countdown); its close button and the
// give-up button are here.
class UiCanvas_PauseMenu : public ScreenStandIn {
public:
    // The pause menu is open.
    // TODO(stub): the screen sets it while it shows; until then it stays false (tests set it).
    static inline bool MenuActive = false;

    // The close button: closes the pause menu and lets the run go on at time scale 1.
    void closeButton_Clicked() override;

    // TODO(stub): ends the run with the result give-up, then raises Button_Menu through the immediate
    // dispatch.
    void GiveUp_Clicked() { StandInLine("UiCanvas_PauseMenu.GiveUp_Clicked"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
