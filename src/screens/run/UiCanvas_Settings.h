#pragma once
// The settings screen (music, effects, notifications, language, legal texts, user data).
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; until it is built the panel opens and closes its template only.
class UiCanvas_Settings : public ScreenStandIn {
public:
    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
