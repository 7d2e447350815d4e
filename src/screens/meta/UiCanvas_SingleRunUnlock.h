#pragma once
// The single-run unlock screen.
#include <string>

#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; each of its buttons writes a debug line until it is built.
class UiCanvas_SingleRunUnlock : public ScreenStandIn {
public:
    // TODO(stub): unlocks the screen's character (one run by ads), the one-run rental, the run start.
    void UnlockCharacterClicked(const std::string& arg) { StandInLine("UiCanvas_SingleRunUnlock.UnlockCharacterClicked", arg); }
    void GetForOneRunClicked() { StandInLine("UiCanvas_SingleRunUnlock.GetForOneRunClicked"); }
    void RunButton_Clicked() { StandInLine("UiCanvas_SingleRunUnlock.RunButton_Clicked"); }

    // TODO(stub): the reward answer of the popup over this screen (pays the pending reward).
    void RewardPopupClosed() { StandInLine("UiCanvas_SingleRunUnlock.RewardPopupClosed"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
