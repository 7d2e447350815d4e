/*
 * Mirrors the stored music, effects and notification settings in checkmarks and passes the two
 * sound settings to the audio system. show() reads them from DataHandler and runs them through the
 * public toggle methods, so a visit starts from the saved values. The toggles themselves write
 * nothing back to DataHandler. Language, terms and consent requests are handed on to the panels,
 * the settings component and Main. Singletons are looked up on each call, and where one is tested
 * for null its step is skipped or a default is used.
 */
#include "screens/run/UiCanvas_Settings.h"

#include <string>

#include "assets/ResLoadBase.h"
#include "core/AudioSystem.h"
#include "core/Main.h"
#include "data/DataHandler.h"
#include "data/Settings.h"
#include "engine/object/GameObject.h"
#include "screens/run/RunScreenLines.h"
#include "screens/run/ScreenStandIn.h"
#include "services/SDKManager.h"
#include "ui/GUIPanels.h"
#include "ui/Loc.h"

namespace {

void SetShown(const engine::Ptr<engine::RectTransform>& rect, bool shown) {
    if (rect) rect->gameObject()->SetActive(shown);
}

const char* OnOff(bool value) { return value ? "on" : "off"; }

// The asset settings of the loader, else of the settings component; none in a bare scene.
const GeneralAssetsSettings* AssetSettings() {
    // The result is a raw pointer without ownership. It can be null even when a settings component
    // exists, because that component may hold no asset, so callers test it.
    if (const ResLoadBase* loader = ResLoadBase::instance(); loader != nullptr && loader->generalAssetsSettings) {
        return loader->generalAssetsSettings.get();
    }
    if (const SettingsBase* settings = SettingsBase::instance()) return settings->generalAssetsSettings.get();
    return nullptr;
}

}  // namespace

void UiCanvas_Settings::init(const PanelArgs& /*args*/, const LinkedLoads& /*linkedLoads*/) {
    SetShown(TermsOfServiceRect, false);
    SetShown(PerzonalizedAdsRect, false);
}

void UiCanvas_Settings::show() {
    SDKManager::Instance().HidenNativeLucency();
    // With no DataHandler all three switches count as on.
    DataHandler* data = DataHandler::instance();
    const bool music = data != nullptr ? data->isMusicEnabled() : true;
    const bool effects = data != nullptr ? data->isEffectSoundsEnabled() : true;
    notificationSettingsState = data != nullptr ? data->IsNotificationsEnabled() : true;
    MusicToggled(music);
    EffectsToggled(effects);
    // This call also sets notificationSettingsChanged, so the flag is true after each show, even
    // when nobody touched the switch.
    NotificationToggled(notificationSettingsState);
    WriteRunScreenLine(std::string("settings music ") + OnOff(music) + " effects " + OnOff(effects) + " notifications " +
                       OnOff(notificationSettingsState));
    SDKManager::Instance().ShowBigNative();
}

void UiCanvas_Settings::closing() {
    Main* main = Main::instance();
    if (main != nullptr && main->waitingAgeGate) main->CloseConsentScreen();
}

void UiCanvas_Settings::destroyed() { SDKManager::Instance().ShowBanner("0"); }

void UiCanvas_Settings::MusicToggled(bool enabled) {
    SetShown(MusicChecked, enabled);
    if (AudioSystem* audio = AudioSystem::instance()) audio->enableMusic(enabled, -1.0f, ".wav");
}

void UiCanvas_Settings::EffectsToggled(bool enabled) {
    SetShown(EffectsChecked, enabled);
    if (AudioSystem* audio = AudioSystem::instance()) audio->enabledSounds(enabled);
}

void UiCanvas_Settings::NotificationToggled(bool enabled) {
    SetShown(NotificationsChecked, enabled);
    notificationSettingsChanged = true;
}

void UiCanvas_Settings::LanguageButtonClicked() {
    if (GUIPanels* panels = GUIPanels::instance()) panels->ShowGUIPopupAsync(Enums::PopupType::LanguageSelect, "", "", "");
}

void UiCanvas_Settings::ChangeLanguage(int32_t langID) {
    const Loc* loc = Loc::instance();
    // Choosing the loaded language again does nothing. With no Loc there is nothing to compare,
    // and the request goes through.
    if (loc != nullptr && loc->loadedLang == langID) return;
    if (SettingsBase* settings = SettingsBase::instance()) settings->langIndexChanged(langID);
}

void UiCanvas_Settings::TosClicked() {
    const GeneralAssetsSettings* settings = AssetSettings();
    Main::OpenURL(settings != nullptr ? settings->ToSLink : std::string(), false);
}

void UiCanvas_Settings::UserDataClicked() { StandInLine("UiCanvas_Settings.UserDataClicked"); }
