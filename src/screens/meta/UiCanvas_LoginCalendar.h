#pragma once
// The login calendar.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; its reward answers write a debug line until it is built.
class UiCanvas_LoginCalendar : public ScreenStandIn {
public:
    // TODO(stub): the reward answer of the popup over this screen (pays the pending reward).
    void RewardPopupClosed() { StandInLine("UiCanvas_LoginCalendar.RewardPopupClosed"); }
    void NormalReward() { StandInLine("UiCanvas_LoginCalendar.NormalReward"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
