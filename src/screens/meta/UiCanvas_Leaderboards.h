#pragma once
// The 24-hour leaderboard.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; its reward answers write a debug line until it is built.
class UiCanvas_Leaderboards : public ScreenStandIn {
public:
    // TODO(stub): the reward answer of the popup over this screen (pays the pending reward).
    void ClaimRewardClosed() { StandInLine("UiCanvas_Leaderboards.ClaimRewardClosed"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
