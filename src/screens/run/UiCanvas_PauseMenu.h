#pragma once
// The pause menu of a run.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; until it is built the panel opens and closes its template only.
class UiCanvas_PauseMenu : public ScreenStandIn {
public:
    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
