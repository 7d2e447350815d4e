#pragma once
// The settings screen (music, effects, notifications, language, legal texts, user data).
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself (its checkmarks, the legal links, the consent screen); the language
// button is here.
class UiCanvas_Settings : public ScreenStandIn {
public:
    // Opens the language popup.
    void LanguageButtonClicked();

    // TODO(stub): the terms-of-service link.
    void TosClicked() { StandInLine("UiCanvas_Settings.TosClicked"); }
    // TODO(stub): the age and consent screen.
    void UserDataClicked() { StandInLine("UiCanvas_Settings.UserDataClicked"); }
    // TODO(stub): the checkmark in that state and the music, the effects or the notification setting.
    void MusicToggled(bool enabled) { StandInLine("UiCanvas_Settings.MusicToggled", StandInFlag(enabled)); }
    void EffectsToggled(bool enabled) { StandInLine("UiCanvas_Settings.EffectsToggled", StandInFlag(enabled)); }
    void NotificationToggled(bool enabled) { StandInLine("UiCanvas_Settings.NotificationToggled", StandInFlag(enabled)); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
