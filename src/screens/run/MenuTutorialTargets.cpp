// The screens' target providers of the menu tutorials, registered under the names the tutorial asset uses.
#include "data/TutorialSystem.h"
#include "screens/meta/UiCanvas_CharacterUpgrade.h"
#include "screens/run/UiCanvas_Home.h"

using Brisko::Base::GUIPANEL;

void MenuTutorialTargets::RegisterScreenProviders() {
    // The lambda initialises a function-local static, so its body runs on the first call only and
    // later calls register nothing again.
    static const bool registered = [] {
        Register(GUIPANEL::UiCanvas_Home, "MultiplayerTutorialTargets", [](Brisko::Base::GUIPanelBase& screen) {
            // A provider receives the screen as its base type. If the cast fails because another
            // class sits under that panel number, the tutorial gets an empty group list instead of
            // a null dereference.
            auto* home = dynamic_cast<UiCanvas_Home*>(&screen);
            return home != nullptr ? home->MultiplayerTutorialTargets() : TutorialTargetGroups{};
        });
        Register(GUIPANEL::UiCanvas_Home, "CharacterUpgradeTutorialTargets", [](Brisko::Base::GUIPanelBase& screen) {
            auto* home = dynamic_cast<UiCanvas_Home*>(&screen);
            return home != nullptr ? home->CharacterUpgradeTutorialTargets() : TutorialTargetGroups{};
        });
        Register(GUIPANEL::UiCanvas_CharacterUpgrade, "CustomizationTutorialTargets", [](Brisko::Base::GUIPanelBase& screen) {
            auto* upgrade = dynamic_cast<UiCanvas_CharacterUpgrade*>(&screen);
            return upgrade != nullptr ? upgrade->CustomizationTutorialTargets() : TutorialTargetGroups{};
        });
        // The value carries no information; it only gives the static something to be initialised
        // with.
        return true;
    }();
    (void)registered;
}
