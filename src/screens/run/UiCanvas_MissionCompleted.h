#pragma once
// The mission-completed screen.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; each of its buttons writes a debug line until it is built.
class UiCanvas_MissionCompleted : public ScreenStandIn {
public:
    // TODO(stub): the first press ends the reveal animation, the next returns to the menu with the journal.
    void ButtonMissionCompleted() { StandInLine("UiCanvas_MissionCompleted.ButtonMissionCompleted"); }
    // TODO(stub): only logs "This method should not be in use".
    void PanelClicked() { StandInLine("UiCanvas_MissionCompleted.PanelClicked"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
