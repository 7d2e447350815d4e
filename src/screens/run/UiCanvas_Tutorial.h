#pragma once
// The in-run tutorial overlays.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; until it is built the panel opens and closes its template only.
class UiCanvas_Tutorial : public ScreenStandIn {
public:
    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
