#pragma once
// The chest reveal after a mission.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; a tap writes a debug line until it is built.
class UiCanvas_MissionRewards : public ScreenStandIn {
public:
    // TODO(stub): the first tap opens the chest, the next closes the panel.
    void PanelClicked() { StandInLine("UiCanvas_MissionRewards.PanelClicked"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
