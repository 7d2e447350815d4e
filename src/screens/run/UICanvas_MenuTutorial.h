#pragma once
// The menu tutorial overlay: it darkens the menu and points at copies of the buttons a tutorial names.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "data/IntValueFlag.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "screens/run/ScreenStandIn.h"

// Groups of target transforms a screen offers a menu tutorial: [0] the buttons to point at, [1] the
// anchors of the pointing hand (one per button; may be missing).
using TutorialTargetGroups = std::vector<std::vector<engine::Ptr<engine::Transform>>>;

// TODO(stub): the overlay itself (the copies of the targets, the cut-outs, the hand, the panel-count
// watch). Here: the arguments it is opened with; opening it marks the tutorial's
// save flag as seen, so each menu tutorial shows once.
class UICanvas_MenuTutorial : public ScreenStandIn {
public:
    using IntValueFlag = Brisko::UserDataHandling::IntValueFlag;

    IntValueFlag tutorialSaveValue = IntValueFlag::None;
    TutorialTargetGroups targetTransforms;
    // The panels that may be open with it: the count it was given plus itself (below 0: any).
    int32_t allowedPanelsOpen = -1;
    bool cutoutOnly = false;
    bool forceFullParent = false;

    // The five-entry argument list of the overlay.
    static std::vector<std::any> GetArgs(IntValueFlag tutorialSaveValue, TutorialTargetGroups targetTransforms,
                                         int32_t allowedPanelsOpen, bool cutoutOnly, bool forceFullParent) {
        return {std::any(tutorialSaveValue), std::any(std::move(targetTransforms)), std::any(allowedPanelsOpen),
                std::any(cutoutOnly), std::any(forceFullParent)};
    }

    // Takes the five arguments and marks the flag as seen; other arguments log "Invalid arguments for
    // MenuTutorial canvas" and close the overlay.
    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override;

    // TODO(stub): closes the overlay, sets the tutorial's flag and raises the target's input; until the
    // copies exist a tap writes a debug line.
    void TutorialClicked(const std::string& arg) { StandInLine("UICanvas_MenuTutorial.TutorialClicked", arg); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
