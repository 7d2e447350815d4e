#pragma once
// The wheel of fortune.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; its button writes a debug line until it is built.
class UiCanvas_WheelOfFortune : public ScreenStandIn {
public:
    // TODO(stub): spins the wheel (a video first when no spins are left).
    void SpinWheelButtonClicked() { StandInLine("UiCanvas_WheelOfFortune.SpinWheelButtonClicked"); }

    // TODO(stub): the reward answer of the popup over this screen (pays the pending reward).
    void RewardPopupClosed() { StandInLine("UiCanvas_WheelOfFortune.RewardPopupClosed"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
