// Characters and the buttons of the other screens that carry a decision of their own; the plain
// forwarders are a table in EventHandler.cpp.
#include <cstdint>
#include <string>

#include "characters/MenuCharController.h"
#include "core/Debuger.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/StringExtensions.h"
#include "data/DataHandler.h"
#include "data/FeatureOnOff.h"
#include "characters/MainMenuCamera.h"
#include "screens/meta/UICanvas_SpecialOffer.h"
#include "screens/meta/UiCanvas_CharacterSelect.h"
#include "screens/meta/UiCanvas_CharacterUpgrade.h"
#include "screens/meta/UiCanvas_OfferView.h"
#include "screens/meta/UiCanvas_SingleRunUnlock.h"
#include "screens/run/UiCanvas_GameOver.h"
#include "screens/run/UiCanvas_Home.h"
#include "screens/run/UiCanvas_Settings.h"
#include "services/AgeGate.h"
#include "services/Analytics.h"
#include "services/EventManager.h"
#include "services/SDKManager.h"
#include "ui/EventHandlers.h"
#include "ui/UiCanvas_Popup.h"

using Brisko::Base::GUIPANEL;
using input_handlers::OpenScreen;

namespace {

// Turns button presses and UI events into calls on the screen or service that handles them. A
// handler parses its text where it needs a number, looks the screen up through OpenScreen and
// calls it only if the pointer is not null. Handlers shared by several screens try them in a fixed
// order and stop at the first one found. Nothing is kept here between presses: screens, the age
// gate and the services are fetched again each time. Where a press is counted in analytics, the
// event goes out before the screen's own call.
UiCanvas_CharacterSelect* CharacterSelect() { return OpenScreen<UiCanvas_CharacterSelect>(GUIPANEL::UiCanvas_CharacterSelect); }
UiCanvas_CharacterUpgrade* CharacterUpgrade() { return OpenScreen<UiCanvas_CharacterUpgrade>(GUIPANEL::UiCanvas_CharacterUpgrade); }
UiCanvas_SingleRunUnlock* SingleRunUnlock() { return OpenScreen<UiCanvas_SingleRunUnlock>(GUIPANEL::UiCanvas_SingleRunUnlock); }
UiCanvas_GameOver* GameOver() { return OpenScreen<UiCanvas_GameOver>(GUIPANEL::UiCanvas_GameOver); }
UiCanvas_Home* Home() { return OpenScreen<UiCanvas_Home>(GUIPANEL::UiCanvas_Home); }

// One number for a customization button: a text that is not one logs and gives nothing.
bool CustomizationNumber(const std::string& arg, int32_t& out) {
    // Callers must leave on false: out is only meant to be used after a successful parse, and the
    // error is already logged here, so they add no message of their own.
    if (input_handlers::ParseNumber(arg, out)) return true;
    Log::WriteError("int.TryParse failed");
    return false;
}

// The publisher's legal page (the features asset names it).
std::string LegalPageUrl() {
    // dynamic_cast gives null both for a missing asset and for one of another type, so the two
    // cases share the fallback: the address a default-built FeatureOnOff carries. The string is
    // returned by value, so it outlives that temporary.
    const auto* features = dynamic_cast<const FeatureOnOff*>(DataHandlerBase::Features());
    return features != nullptr ? features->legalPageUrl : FeatureOnOff().legalPageUrl;
}

}  // namespace

// ---- characters ----

void Button_UnlockCharacter(const std::string& arg, engine::Transform* /*source*/) {
    // Sent before any screen is looked up, so the click is counted even if none of the three is
    // found.
    SDKManager::Instance().UmCustomeEvent(AnalyticsEvents::SkinUI_Unlock_Vclick);
    // The first screen found takes the click and the rest are not asked. The upgrade screen's call
    // takes no argument, so arg matters only to the other two.
    if (UiCanvas_CharacterSelect* select = CharacterSelect()) {
        select->UnlockCharacterClicked(arg);
    } else if (UiCanvas_CharacterUpgrade* upgrade = CharacterUpgrade()) {
        upgrade->UnlockCharacterClicked();
    } else if (UiCanvas_SingleRunUnlock* single = SingleRunUnlock()) {
        single->UnlockCharacterClicked(arg);
    }
}

void Button_Character(const std::string& arg, engine::Transform* /*source*/) {
    // The line-up refuses taps while an entrance animation or a swap runs.
    if (const MainMenuCamera* camera = MainMenuCamera::instance()) {
        const MenuCharController* lineUp = camera->MenuCharacterController.get();
        // Only a line-up that exists and says no blocks the tap. With no camera or no controller
        // the tap goes on to the screens below, since there is no animation to protect.
        if (lineUp != nullptr && !lineUp->AllowInput()) return;
    }
    if (UiCanvas_CharacterSelect* select = CharacterSelect()) {
        select->CharacterClicked(arg);
    } else if (UiCanvas_Home* home = Home()) {
        home->CharacterClicked(arg);
    }
}

// Two steps on the same screen, in this order: the first call hands over arg, the second takes no
// argument and so relies on what the screen already holds.
void Button_GetForOneRun(const std::string& arg, engine::Transform* /*source*/) {
    UiCanvas_SingleRunUnlock* single = SingleRunUnlock();
    if (single == nullptr) return;
    single->UnlockCharacterClicked(arg);
    single->GetForOneRunClicked();
}

void Event_MainMenuCharacterClicked(const std::string& arg, engine::Transform* /*source*/) {
    // Only the form is checked: one number or two.
    if (stringExtensions::CountMatch(arg, ',') >= 2) Log::WriteError("Invalid arguments " + stringExtensions::ToStringQuoted(arg));
}

void Button_CharacterCustomizationChoiceButton(const std::string& arg, engine::Transform* source) {
    int32_t choice = -1;
    int32_t color = -1;
    // The parse result is not tested, so the screen is called either way. A number the parser
    // leaves unwritten arrives as -1, which the screen's handler has to cope with.
    input_handlers::ParseTwoNumbers(arg, choice, color);
    if (UiCanvas_CharacterUpgrade* upgrade = CharacterUpgrade()) upgrade->CustomizationChoiceGUIButtonClicked(choice, color, source);
}

void Button_CharacterCustomizationUnlockButton(const std::string& arg, engine::Transform* source) {
    int32_t choice = -1;
    int32_t color = -1;
    input_handlers::ParseTwoNumbers(arg, choice, color);
    UiCanvas_CharacterUpgrade* upgrade = CharacterUpgrade();
    if (upgrade == nullptr) return;
    upgrade->CustomizationUnlockButtonClicked(choice, color, source);
    Debuger::Log("CustomizationUnlockButtonClicked");
}

void Button_CharacterCustomizationSlotButton(const std::string& arg, engine::Transform* /*source*/) {
    int32_t slot = 0;
    // Unlike the choice and unlock buttons, a slot button stops on bad text, so the starting 0 is
    // never passed on as if slot 0 had been pressed.
    if (!CustomizationNumber(arg, slot)) return;
    if (UiCanvas_CharacterUpgrade* upgrade = CharacterUpgrade()) upgrade->CustomizationSlotGUIButtonClicked(slot);
}

void Button_CharacterCustomizationNextSlotButton(const std::string& arg, engine::Transform* /*source*/) {
    int32_t slot = 0;
    if (!CustomizationNumber(arg, slot)) return;
    if (UiCanvas_CharacterUpgrade* upgrade = CharacterUpgrade()) upgrade->CustomizationNextSlotButtonClicked(slot);
}

void Button_ShowNicknameSelection(const std::string& arg, engine::Transform* /*source*/) {
    // Only the exact word "show" shows the editor.
    if (UiCanvas_CharacterUpgrade* upgrade = CharacterUpgrade()) upgrade->CustomizationGUI_ShowNicknameCustomization(arg == "show");
}

// ---- the age gate ----

namespace {
AgeGate* HeldAgeGate() {
    Main* main = Main::instance();
    // The pointer is borrowed from the main object, so use it within the call and do not store it.
    // Null covers both no main object and a main object without a gate, and the three buttons
    // below then do nothing.
    return main != nullptr ? main->ageGate.get() : nullptr;
}
}  // namespace

void Button_AgeGate_Play(const std::string& /*arg*/, engine::Transform* /*source*/) {
    if (AgeGate* gate = HeldAgeGate()) gate->PlayClicked();
}
void Button_AgeGate_Accept(const std::string& /*arg*/, engine::Transform* /*source*/) {
    if (AgeGate* gate = HeldAgeGate()) gate->AcceptClicked();
}
void Button_AgeGate_Deny(const std::string& /*arg*/, engine::Transform* /*source*/) {
    if (AgeGate* gate = HeldAgeGate()) gate->DenyClicked();
}

// ---- the publisher's pages and events ----

void Button_PrivacyPolicy(const std::string& /*arg*/, engine::Transform* /*source*/) {
    // The settings screen is only a condition here: its pointer is dropped, and without it the
    // press neither logs nor opens a page.
    if (OpenScreen<UiCanvas_Settings>(GUIPANEL::UiCanvas_Settings) == nullptr) return;
    Debuger::Log("点击隐私政策的按钮");
    Main::OpenURL(LegalPageUrl(), true);
}

void Button_UserAgreement(const std::string& /*arg*/, engine::Transform* /*source*/) {
    if (OpenScreen<UiCanvas_Settings>(GUIPANEL::UiCanvas_Settings) == nullptr) return;
    Debuger::Log("弹出用户协议面板");
    // Opens the same address as the privacy button, so a change to LegalPageUrl affects both.
    Main::OpenURL(LegalPageUrl(), true);
}

void Button_MoreGame(const std::string& /*arg*/, engine::Transform* /*source*/) {
    // Home serves as a guard only; the call itself goes to the SDK manager.
    if (Home() == nullptr) return;
    Debuger::Log("更多游戏");
    SDKManager::Instance().OpenMoreGame();
}

void Button_AgeTip(const std::string& /*arg*/, engine::Transform* /*source*/) {
    if (Home() == nullptr) return;
    Debuger::Log("弹出适龄提示");
    // The panel is not opened from here. The request is dispatched as a client event, so what
    // appears depends on who listens for it.
    EventManager::Instance().DispatchClientEvent(ClientEventType::OpenAgeTipPanel);
}

// ---- the result screen and home ----

void Button_RestartRunClicked(const std::string& arg, engine::Transform* /*source*/) {
    UiCanvas_GameOver* gameOver = GameOver();
    if (gameOver == nullptr) return;
    // Set before the restart call so that the new origin is already in place for whatever that
    // call reports, and only once the result screen is known to be there.
    Analytics::Instance().gameStartedFrom = "free_run";
    gameOver->RestartRunClicked(arg);
}

void Button_DoubleCoinsWithAd(const std::string& arg, engine::Transform* /*source*/) {
    int32_t number = 0;
    // The number only chooses the analytics event: 2 counts a lost run and 1 a won one. Any other
    // number, or text that does not parse, sends no event, yet the coin doubling below still goes
    // ahead.
    if (input_handlers::ParseNumber(arg, number)) {
        if (number == 2) {
            Debuger::Log("LOSE");
            SDKManager::Instance().UmCustomeEvent(AnalyticsEvents::FailureUI_MoreCoin_Vclick);
        } else if (number == 1) {
            Debuger::Log("WIN");
            SDKManager::Instance().UmCustomeEvent(AnalyticsEvents::WinUI_MoreCoin_Vclick);
        }
    }
    if (UiCanvas_GameOver* gameOver = GameOver()) gameOver->DoubleCoinsWithAd_Clicked();
}

void Button_Menu_Mission(const std::string& /*arg*/, engine::Transform* /*source*/) {
    UiCanvas_Home* home = Home();
    // Checked before the event, so a start click is counted only when the home screen is there to
    // act on it, unlike the unlock click above.
    if (home == nullptr) return;
    SDKManager::Instance().UmCustomeEvent(AnalyticsEvents::MainUI_Start_Click);
    Debuger::Log("点击GO按钮");
    home->ButtonStartMissionClicked();
}

// ---- the forwarders that try several screens ----

void Button_RunClicked(const std::string& /*arg*/, engine::Transform* /*source*/) {
    // The order decides who starts the run when more than one of these screens is found: select,
    // single-run unlock, result, then upgrade. Moving a branch changes that choice.
    if (UiCanvas_CharacterSelect* select = CharacterSelect()) {
        select->RunButton_Clicked();
    } else if (UiCanvas_SingleRunUnlock* single = SingleRunUnlock()) {
        single->RunButton_Clicked();
    } else if (UiCanvas_GameOver* gameOver = GameOver()) {
        gameOver->RunClicked();
    } else if (UiCanvas_CharacterUpgrade* upgrade = CharacterUpgrade()) {
        upgrade->RunButton_Clicked();
    }
}

void Button_OfferBuyClicked(const std::string& /*arg*/, engine::Transform* /*source*/) {
    // The special offer comes first, so if both offer screens are found one press buys from that
    // one alone.
    if (auto* special = OpenScreen<UICanvas_SpecialOffer>(GUIPANEL::UICanvas_SpecialOffer)) {
        special->BuyOfferClicked();
    } else if (auto* offer = OpenScreen<UiCanvas_OfferView>(GUIPANEL::UiCanvas_OfferView)) {
        offer->BuyOfferClicked();
    }
}
