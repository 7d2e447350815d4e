#pragma once
// The settings screen: switches for music, sound effects and notifications, the language popup, the
// terms-of-service link, the publisher's legal pages and the in-game legal texts. The three settings are
// stored as save flags through DataHandler; a toggle's input handler writes the new value there and the
// screen only mirrors it in the checkmark and hands it to the audio system. Every show re-applies the
// stored values, so the audio always follows the save. Main thread only.
#include <cstdint>

#include "engine/object/Ptr.h"
#include "engine/ui/RectTransform.h"
#include "ui/GUIPanelBase.h"

class UiCanvas_Settings : public GUIPanel {
public:
    // ---- set in the template ----
    engine::Ptr<engine::RectTransform> MusicChecked;
    engine::Ptr<engine::RectTransform> EffectsChecked;
    engine::Ptr<engine::RectTransform> NotificationsChecked;
    // Rows of the template that never show.
    engine::Ptr<engine::RectTransform> TermsOfServiceRect;
    engine::Ptr<engine::RectTransform> PerzonalizedAdsRect;

    // ---- one visit ----
    // The notification switch was shown or toggled in this visit.
    bool notificationSettingsChanged = false;
    // The notification setting read when the screen showed.
    bool notificationSettingsState = false;

    // Hides the two rows that never show.
    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override;
    // Hides the transparent native ad, re-applies the three stored settings (and prints
    // "settings music <on|off> effects <on|off> notifications <on|off>"), then asks for the big native ad.
    void show() override;
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION /*updateAction*/) override {}
    // Closes a consent screen that the main object still waits for.
    void closing() override;
    // Asks for the banner again.
    void destroyed() override;
    void animatorEventFinished() override {}

    // The checkmark in that state, and the music switched with the menu track's default fade.
    void MusicToggled(bool enabled);
    void EffectsToggled(bool enabled);
    // The checkmark only: local notifications do nothing on this platform.
    void NotificationToggled(bool enabled);
    // Opens the language popup.
    void LanguageButtonClicked();
    // Loads and stores that language when it is not the loaded one.
    void ChangeLanguage(int32_t langID);
    // Opens the terms-of-service address of the asset settings.
    void TosClicked();
    // TODO(stub): the age and consent screen opened again from here; a debug line until then.
    void UserDataClicked();

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
        using S = UiCanvas_Settings;
        f("MusicChecked", &S::MusicChecked)("EffectsChecked", &S::EffectsChecked)("NotificationsChecked", &S::NotificationsChecked)(
            "TermsOfServiceRect", &S::TermsOfServiceRect)("PerzonalizedAdsRect", &S::PerzonalizedAdsRect);
    }
};
