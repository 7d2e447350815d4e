/*
 * Unpacks the tutorial's opening arguments, copies them into the panel and marks the tutorial's
 * flag in the user data. The arguments are checked as a whole before anything is stored.
 */
#include "screens/run/UICanvas_MenuTutorial.h"

#include "core/Log.h"
#include "data/DataHandler.h"
#include "ui/GUIPanels.h"

void UICanvas_MenuTutorial::init(const PanelArgs& args, const LinkedLoads& linkedLoads) {
    (void)linkedLoads;
    // The pointer form of any_cast gives null on a wrong type instead of throwing, and the size
    // test keeps a short list from being indexed.
    const IntValueFlag* flag = args.size() == 5 ? std::any_cast<IntValueFlag>(&args[0]) : nullptr;
    const auto* targets = args.size() == 5 ? std::any_cast<TutorialTargetGroups>(&args[1]) : nullptr;
    const int32_t* allowed = args.size() == 5 ? std::any_cast<int32_t>(&args[2]) : nullptr;
    const bool* cutout = args.size() == 5 ? std::any_cast<bool>(&args[3]) : nullptr;
    const bool* fullParent = args.size() == 5 ? std::any_cast<bool>(&args[4]) : nullptr;
    if (flag == nullptr || targets == nullptr || allowed == nullptr || cutout == nullptr || fullParent == nullptr) {
        Log::WriteError("Invalid arguments for MenuTutorial canvas");
        // Returns before any field or the save flag is touched, so a rejected opening does not
        // count as seen.
        if (Brisko::Base::GUIPanelsBase* panels = Brisko::Base::GUIPanelsBase::instance()) panels->CloseGUIPanel(id);
        return;
    }
    tutorialSaveValue = *flag;
    targetTransforms = *targets;
    allowedPanelsOpen = *allowed + 1;
    cutoutOnly = *cutout;
    forceFullParent = *fullParent;
    // TODO(stub): the overlay sets the flag when a copy of a target is tapped; until it exists, opening it
    // counts as seen.
    if (DataHandler* data = DataHandler::instance()) {
        if (UserData* store = data->userData()) store->setIntFlag(tutorialSaveValue, true);
    }
}
