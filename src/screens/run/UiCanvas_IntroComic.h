#pragma once
// The intro comic.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; a tap writes a debug line until it is built.
class UiCanvas_IntroComic : public ScreenStandIn {
public:
    // TODO(stub): the next comic image, or the close after the last one.
    void PanelClicked() { StandInLine("UiCanvas_IntroComic.PanelClicked"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
