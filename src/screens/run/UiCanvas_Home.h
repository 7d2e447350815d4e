#pragma once
// The home panel.
#include <any>
#include <cstdint>
#include <vector>

#include "screens/run/ScreenStandIn.h"
#include "screens/run/UICanvas_MenuTutorial.h"

// TODO(stub): the screen itself (buttons, character taps, offers, the login calendar, the event popup);
// the argument list, the character buttons and the remembered unlock are here.
class UiCanvas_Home : public ScreenStandIn {
public:
    // The character unlocked by the previous story mission's rewards (an Enums::Character), 0 when none.
    static inline int32_t characterUnlockedInPreviousMission = 0;

    // The argument list that makes the home panel open nextPanel next (empty for None).
    static std::vector<std::any> GetArgs(Brisko::Base::GUIPANEL nextPanel) {
        if (nextPanel == Brisko::Base::GUIPANEL::None) return {};
        return {std::any(nextPanel)};
    }
    static void EnableCharacterButtons(bool enable) { (void)enable; }

    // The menu tutorials' targets: [0] the multiplayer button, [1] its hand anchor.
    // TODO(stub): the screen has no multiplayer button yet; no targets.
    TutorialTargetGroups MultiplayerTutorialTargets() { return {{}, {}}; }
    // [0] the first character button, [1] its hand anchor; two empty groups without character buttons.
    // TODO(stub): the screen has no character buttons yet; no targets.
    TutorialTargetGroups CharacterUpgradeTutorialTargets() { return {{}, {}}; }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
