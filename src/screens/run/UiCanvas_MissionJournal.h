#pragma once
// The mission journal.
#include <string>
#include <vector>

#include "data/Structs.h"

#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; each of its buttons writes a debug line until it is built.
class UiCanvas_MissionJournal : public ScreenStandIn {
public:
    // TODO(stub): closes the journal and opens home (possibly the special offer).
    void PanelCloseButtonClicked() { StandInLine("UiCanvas_MissionJournal.PanelCloseButtonClicked"); }
    // TODO(stub): the reward info of a locked mission, or the start of a playable one.
    void MissionClicked(const std::string& arg) { StandInLine("UiCanvas_MissionJournal.MissionClicked", arg); }

    // TODO(stub): the reward answer of the popup over this screen (pays the pending reward).
    void ClaimRewardPopupClosed() { StandInLine("UiCanvas_MissionJournal.ClaimRewardPopupClosed"); }
    void ClaimRewardPopupNormal() { StandInLine("UiCanvas_MissionJournal.ClaimRewardPopupNormal"); }

    // The contents of a chest opened by the next mission's reached rewards, shown when the journal's
    // reward popup closes.
    // TODO(stub): the popup that shows them comes with the screen.
    static inline std::vector<Structs::Value> previousClaimRewards;

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
