#pragma once
// The result screen at the end of a run.
#include <cstdint>
#include <string>

#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; until it is built the panel opens its template and, 60 frames after it
// opened, goes back to the main menu (as its home button would); each of its buttons writes a debug line.
class UiCanvas_GameOver : public ScreenStandIn {
public:
    void show() override { framesOpen = 0; }
    void Update() override;
    int32_t framesOpen = -1;

    // TODO(stub): the next run, restart, close and back-to-missions buttons (forced interstitial, then
    // Main::loadMenu with a play mode, or back to the menu).
    void RunClicked() { StandInLine("UiCanvas_GameOver.RunClicked"); }
    void RestartRunClicked(const std::string& arg) { StandInLine("UiCanvas_GameOver.RestartRunClicked", arg); }
    void CloseClicked() { StandInLine("UiCanvas_GameOver.CloseClicked"); }
    void BackToMisssonPanel() { StandInLine("UiCanvas_GameOver.BackToMisssonPanel"); }
    // TODO(stub): the reward doubling by rewarded ad and the trophy road.
    void DoubleCoinsWithAd_Clicked() { StandInLine("UiCanvas_GameOver.DoubleCoinsWithAd_Clicked"); }
    void DoubleEnergyWithAd_Clicked() { StandInLine("UiCanvas_GameOver.DoubleEnergyWithAd_Clicked"); }
    void TrophyRoadButton_Clicked() { StandInLine("UiCanvas_GameOver.TrophyRoadButton_Clicked"); }

    // TODO(stub): the reward answer of the popup over this screen (pays the pending reward).
    void RewardClaimedPopupClosed() { StandInLine("UiCanvas_GameOver.RewardClaimedPopupClosed"); }
    void RewardClaimedNormalPopupClosed() { StandInLine("UiCanvas_GameOver.RewardClaimedNormalPopupClosed"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
