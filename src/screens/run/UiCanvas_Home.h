#pragma once
// The home panel.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/run/ScreenStandIn.h"
#include "screens/run/UICanvas_MenuTutorial.h"

// TODO(stub): the screen itself (character taps, offers, the login calendar, the event popup, the
// free-run leaderboard); the argument list, the character buttons, the remembered unlock and the run
// button are here.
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

    // The free-run button: sets the analytics start point "main_menu", closes home and starts a free run
    // through the hub's immediate dispatch (Button_StartGame "1").
    void ButtonStartFreeRunClicked();

    // TODO(stub): the mission button (energy, the mission timer, Button_StartGame "2").
    void ButtonStartMissionClicked() { StandInLine("UiCanvas_Home.ButtonStartMissionClicked"); }
    // TODO(stub): the offer view of that placement.
    void Button_Offer_Clicked(const std::string& arg) { StandInLine("UiCanvas_Home.Button_Offer_Clicked", arg); }
    // TODO(stub): the character screen, the swap into the selected place, the single-run unlock.
    void CharacterClicked(const std::string& arg) { StandInLine("UiCanvas_Home.CharacterClicked", arg); }

    // Set once the login calendar has been shown this session.
    static inline bool LoginCalendarShowed = false;
    // TODO(stub): the login calendar shown by itself when a reward is waiting.
    void ShowLoginCalendarAutomatically(bool fromPopup) { StandInLine("UiCanvas_Home.ShowLoginCalendarAutomatically", StandInFlag(fromPopup)); }
    // TODO(stub): the next step after the event popup has gone.
    void EventPopupClosed() { StandInLine("UiCanvas_Home.EventPopupClosed"); }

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
