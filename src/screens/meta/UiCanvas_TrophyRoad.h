#pragma once
// The trophy road.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; its reward answers write a debug line until it is built.
class UiCanvas_TrophyRoad : public ScreenStandIn {
public:
    // TODO(stub): the reward answer of the popup over this screen (pays the pending reward).
    void ClaimRewardsPopupClosed() { StandInLine("UiCanvas_TrophyRoad.ClaimRewardsPopupClosed"); }
    void ClaimRewardNormalClosed() { StandInLine("UiCanvas_TrophyRoad.ClaimRewardNormalClosed"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
