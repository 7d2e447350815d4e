#pragma once
// The menu tutorial overlay.
#include <string>

#include "screens/run/ScreenStandIn.h"

// TODO(stub): the overlay itself; a tap on a target writes a debug line until it is built.
class UICanvas_MenuTutorial : public ScreenStandIn {
public:
    // TODO(stub): closes the overlay, sets the tutorial's flag and raises the target's input.
    void TutorialClicked(const std::string& arg) { StandInLine("UICanvas_MenuTutorial.TutorialClicked", arg); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
