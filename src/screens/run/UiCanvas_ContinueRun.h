#pragma once
// The continue-run screen after a death.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; until it is built the panel opens and closes its template only, and
// each of its buttons writes a debug line.
class UiCanvas_ContinueRun : public ScreenStandIn {
public:
    // TODO(stub): resumes the run.
    void ContinueRunClicked() { StandInLine("UiCanvas_ContinueRun.ContinueRunClicked"); }
    // TODO(stub): continues after a watched ad or a revive, offers the save-bonus popup once, else ends
    // the run.
    void CloseClicked() { StandInLine("UiCanvas_ContinueRun.CloseClicked"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
