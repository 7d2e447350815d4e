#pragma once
// The continue-run screen after a death.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; until it is built the panel opens and closes its template only.
class UiCanvas_ContinueRun : public ScreenStandIn {
public:
    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
