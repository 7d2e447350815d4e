#pragma once
// The race reward screen.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; each of its buttons writes a debug line until it is built.
class UiCanvas_MultiplayerRewardScreen : public ScreenStandIn {
public:
    // TODO(stub): the next race, the coin multiplier by rewarded ad, skipping the animations, the trophy
    // road.
    void RunAgainClicked() { StandInLine("UiCanvas_MultiplayerRewardScreen.RunAgainClicked"); }
    void MultiplyCoinsButton_Clicked() { StandInLine("UiCanvas_MultiplayerRewardScreen.MultiplyCoinsButton_Clicked"); }
    void EndAnimatingRewards() { StandInLine("UiCanvas_MultiplayerRewardScreen.EndAnimatingRewards"); }
    void OpenTrophyRoad_Clicked() { StandInLine("UiCanvas_MultiplayerRewardScreen.OpenTrophyRoad_Clicked"); }

    // TODO(stub): the reward answer of the popup over this screen (pays the pending reward).
    void RewardPopupClosed() { StandInLine("UiCanvas_MultiplayerRewardScreen.RewardPopupClosed"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
