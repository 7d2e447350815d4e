/*
 * Offers the player a way to carry on after a failed run and turns the answer into a continued or
 * an ended run. init picks one form (coins, free revive, ad or special offer) and keeps it in
 * continueState, which SaveMeClicked later acts on. Update first runs the offer timer, whose end
 * leads to Decline; once a payment, revive, bought offer or watched ad is recorded, it runs a
 * countdown that ends in ContinueRunClicked. The flags adStarted, popupVisible, areYouSureShowed
 * and reviveOrCoinsUsed hold the offer timer, so each path must set or clear them correctly.
 */
#include "screens/run/UiCanvas_ContinueRun.h"

#include <any>
#include <cmath>
#include <string>

#include "assets/ResLoad.h"
#include "characters/CharacterInfoAsset.h"
#include "core/AudioSystem.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "level/LevelController.h"
#include "runner/MainCharacterController.h"
#include "screens/run/RunScreenLines.h"
#include "screens/run/UiCanvas_PauseMenu.h"
#include "services/Analytics.h"
#include "services/EventManager.h"
#include "services/GameTool.h"
#include "services/SDKManager.h"
#include "ui/GUIPanels.h"
#include "ui/Loc.h"
#include "ui/UIController.h"

using Brisko::Base::AdPlacement;
using Brisko::Base::GUIPANEL;
using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;
using IAPPlacement = GeneralConfigsAsset::IAPPlacement;

namespace {

// Null when there is no level or no character in it; callers test the result and then skip the run
// call but still close the panel.
MainCharacterController* Player() {
    LevelController* level = LevelController::instance();
    return level != nullptr ? level->MainCharacterController.get() : nullptr;
}

const RuntimeStatistics* Stats() {
    const Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}

// Missing statistics count as not racing, so Decline then ends the run the single-player way.
bool InRace() {
    const RuntimeStatistics* stats = Stats();
    return stats != nullptr && stats->PlayMode == Enums::PLAYMODE::multiplayer;
}

void SetShown(engine::Component* component, bool shown) {
    if (component != nullptr) component->gameObject()->SetActive(shown);
}

void SetGameplayItems(bool visible) {
    if (UIController* bar = UIController::instance()) bar->SetGameplayItemsVisibility(visible);
}

// The offer view's opening arguments: the offer, opened automatically, from this panel.
Brisko::Base::GUIPanelBase::PanelArgs OfferArgs(const GeneralConfigsAsset::ShopItem& item) {
    // std::any keeps the exact stored type, so the panel id is cast to int32_t and has to be read
    // back as int32_t, not as GUIPANEL.
    return {std::any(item), std::any(true), std::any(static_cast<int32_t>(GUIPANEL::UiCanvas_ContinueRun))};
}

}  // namespace

void UiCanvas_ContinueRun::init(const PanelArgs& /*args*/, const LinkedLoads& /*linkedLoads*/) {
    if (TimerFillImage) TimerFillImage->fillAmount(0.0f);
    // ContinueRunClicked turns these items back on; Decline leaves them hidden.
    SetGameplayItems(false);
    // Runs before the form is chosen, so the ad and give-up buttons are already shown even on the
    // branches below that return early.
    CheckAdAvailability();
    DataHandler* data = DataHandler::instance();
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    const int32_t used = RuntimeStatisticsBase::Get(RUNTIMESTAT::KeepRunningUsed);
    // Without a data handler the coins form is used too, which also means the code after this
    // branch can rely on data being non-null.
    if (data == nullptr || data->HasNoAds()) {
        continueState = ContinueState::Coins;
        const std::vector<int32_t>* costs = tuning != nullptr ? &tuning->ContinueRunCostsWithoutAds : nullptr;
        if (costs == nullptr || costs->empty()) {
            Log::WriteError("ContinueRunCostsWithoutAds was null or length == 0");
            continueWithCoinsPrice = 0;
        } else if (used >= 0 && used < static_cast<int32_t>(costs->size())) {
            // The price rises with the continues already used and stays at the last entry once the
            // list runs out. With costs 100, 200, 400, a count of 1 gives 200 and a count of 5
            // gives 400.
            continueWithCoinsPrice = (*costs)[static_cast<size_t>(used)];
        } else {
            continueWithCoinsPrice = costs->back();
        }
        // A price of zero or less counts as free: the label shows the free text and the coin image
        // is hidden. A missing cost list sets the price to 0 and so ends up here as well.
        const bool free = continueWithCoinsPrice < 1;
        if (ContinueWithCoinsButtonText)
            ContinueWithCoinsButtonText->text(free ? Loc::getString(Loc::ID::txt_free) : std::to_string(continueWithCoinsPrice));
        SetShown(ContinueRunWithCoinsButtonImage.get(), !free);
        SetShown(ContinueRun_AdButton.get(), true);
        WriteRunScreenLine("continue offer " + (free ? std::string("free") : std::to_string(continueWithCoinsPrice)));
    } else {
        UserData* store = data->userData();
        // The tests run left to right, so tuning and store are checked for null before later terms
        // use them. The offer needs a player with no free revives, a flag not yet set and enough
        // failures today: with a threshold of 3, two failures are too few and the third qualifies.
        const bool offerAutom = tuning != nullptr && tuning->IsSpecialOfferAvailableWithPlacement(IAPPlacement::ContinueRun_Autom, true, true) &&
                                data->HasFreeRevievesCount() == 0 && store != nullptr &&
                                !store->getIntFlag(Brisko::UserDataHandling::IntValueFlag::ContinueWithAdOfferShowed) &&
                                data->AreOffersStillForced() &&
                                store->getInt(Brisko::UserDataHandling::IntValues::DailyFailCount) >= tuning->ShowKeepRunningOfferAfterFails;
        if (offerAutom) {
            const GeneralConfigsAsset::ShopItem item = tuning->GetSpecialOfferWithPlacement(IAPPlacement::ContinueRun_Autom, true, true);
            // The flag is set only once a real item is found, so an empty result does not use up
            // this offer; control then falls through to the ad form.
            if (item.nonConsumableSaveValue != Brisko::UserDataHandling::IntValueFlag::None) {
                continueState = ContinueState::ShowOffer;
                store->setIntFlag(Brisko::UserDataHandling::IntValueFlag::ContinueWithAdOfferShowed, true);
                EnablePanel(false);
                // Holds the offer timer until PopupClosed reports the offer view closed.
                // offerShowed keeps SaveMeClicked from opening a second offer during the same
                // opening of the panel.
                popupVisible = true;
                offerShowed = true;
                if (GUIPanels* panels = GUIPanels::instance()) panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_OfferView, OfferArgs(item));
                SDKManager::Instance().UmCustomeEvent(AnalyticsEvents::ReviveUI_Show);
                return;
            }
        } else if (used < data->HasFreeRevievesCount()) {
            // Free revives are compared with the continues used: with one revive, a count of 0
            // lands here and a count of 1 goes on to the ad form.
            continueState = ContinueState::Revive;
            SetShown(ReviveButton.get(), true);
            SDKManager::Instance().UmCustomeEvent(AnalyticsEvents::ReviveUI_Show);
            return;
        }
        // The ad form (also when the automatic offer had no item).
        continueState = ContinueState::ContinueWithAd;
        SetShown(ContinueRun_AdButton.get(), true);
    }
    SetShown(GiveupButton.get(), true);
    SDKManager::Instance().UmCustomeEvent(AnalyticsEvents::ReviveUI_Show);
}

void UiCanvas_ContinueRun::show() {
    SDKManager::Instance().ShowBigNative();
    SDKManager::Instance().ShowNativeLucency(0.25f, 0.7f);
}

void UiCanvas_ContinueRun::closing() {
    SDKManager::Instance().ShowBanner("0");
    // The looping sound is cleared only if a countdown on this panel started it.
    if (sfxON) {
        if (AudioSystem* audio = AudioSystem::instance()) audio->ClearLoopingEffectSound();
    }
}

// Resets the ad button to a tappable state and shows it along with the give-up button. Called on
// opening, about once a second while the offer timer runs, and after an ad or offer ends without a
// continue.
void UiCanvas_ContinueRun::CheckAdAvailability() {
    if (ContinueRun_AdButton) {
        ContinueRun_AdButton->material(nullptr);
        if (auto* button = ContinueRun_AdButton->GetComponent<InputListener>()) button->enabled(true);
    }
    SetShown(ContinueRun_AdButton.get(), true);
    SetShown(GiveupButton.get(), true);
}

void UiCanvas_ContinueRun::Update() {
    const float step = MainBase::unscaledDeltaTime;
    // The offer timer advances only while nothing else holds the player's attention. Its branch
    // returns at the end, so the offer timer and the continue countdown never advance in the same
    // call.
    if (!timerWaited && !adStarted && !areYouSureShowed && !popupVisible && !reviveOrCoinsUsed) {
        if (!UiCanvas_PauseMenu::MenuActive) timerCalc += step;
        // The guard avoids dividing by zero and shows a full ring instead. For example, 2 seconds
        // of a 5 second duration fill 0.4. An open pause menu freezes timerCalc, and with it the
        // fill.
        if (TimerFillImage) TimerFillImage->fillAmount(TimerDuration > 0.0f ? timerCalc / TimerDuration : 1.0f);
        if (timerCalc >= TimerDuration) {
            TimerWaited();
            return;
        }
        adPollTimer -= step;
        if (adPollTimer < 0.0f) {
            CheckAdAvailability();
            adPollTimer = 1.0f;
        }
        return;
    }
    if ((adWatched || reviveOrCoinsUsed) && !UiCanvas_PauseMenu::MenuActive) {
        // While an ad is playing adWatched is still false, so the time set when the ad was started
        // does not run down behind it.
        continueRunTimer -= step;
        const int32_t ceiled = static_cast<int32_t>(std::ceil(continueRunTimer));
        // Text and animation are refreshed only when the rounded-up second changes. From 3.0, the
        // values 2.9 and 2.1 both round up to 3 and change nothing; 2.0 gives 2. Zero is not
        // written as text, since the run continues at that point.
        if (ceiled != ceiledContinueTimer) {
            ceiledContinueTimer = ceiled;
            if (ContinueRunTimerText && ceiled > 0) ContinueRunTimerText->text(std::to_string(ceiled));
            if (ContinueRunTimerAnim) ContinueRunTimerAnim->Play(DefaultID(), -1, 0.0f);
        }
        if (continueRunTimer <= 0.0f) CloseClicked();
    }
}

void UiCanvas_ContinueRun::TimerWaited() {
    // timerWaited also stops the offer branch of Update, so running out of time declines once even
    // if Decline only opens the save-bonus popup and the panel stays open.
    if (isClosing() || timerWaited) return;
    timerWaited = true;
    SDKManager::Instance().HidenNativeLucency();
    Decline();
}

void UiCanvas_ContinueRun::ShowCountdownNumber() {
    SetShown(ContinueLayout.get(), false);
    // Storing the starting number here keeps the next Update from replaying the animation for a
    // number already on screen.
    ceiledContinueTimer = static_cast<int32_t>(AutomaticContinueTime);
    if (ContinueRunTimerText) {
        ContinueRunTimerText->text(std::to_string(ceiledContinueTimer));
        SetShown(ContinueRunTimerText.get(), true);
    }
    if (ContinueRunTimerAnim) ContinueRunTimerAnim->Play(DefaultID(), -1, 0.0f);
}

// Shared by coins, revive and a bought offer. Setting reviveOrCoinsUsed stops the offer timer,
// lets Update count down and makes CloseClicked continue the run instead of declining it.
void UiCanvas_ContinueRun::StartContinueCountdown() {
    reviveOrCoinsUsed = true;
    continueRunTimer = AutomaticContinueTime;
    ShowCountdownNumber();
}

void UiCanvas_ContinueRun::SaveMeClicked() {
    const GUIPanels* panels = GUIPanels::instance();
    // Ignores taps while an ad or countdown is under way or the offer view is open or loading;
    // without this a second tap could spend coins twice.
    if (adStarted || reviveOrCoinsUsed || (panels != nullptr && panels->isPanelActiveOrLoading(GUIPANEL::UiCanvas_OfferView))) return;
    DataHandler* data = DataHandler::instance();
    switch (continueState) {
        case ContinueState::Coins:
            if (data != nullptr && data->TrySpendCoins(continueWithCoinsPrice, Analytics::CURRENCY_SINK::continue_run)) {
                WriteRunScreenLine("continue coins");
                StartContinueCountdown();
                SetShown(ClosePanelArea.get(), true);
            } else {
                // The data layer has shown its out-of-coins popup; the offer time waits for its close.
                popupVisible = true;
            }
            break;
        case ContinueState::Revive:
            WriteRunScreenLine("continue revive");
            StartContinueCountdown();
            SetShown(ClosePanelArea.get(), true);
            if (AudioSystem* audio = AudioSystem::instance())
                sfxON = audio->CreateLoopingEffectSound(Brisko::Base::AudioEffectLoopingClips::SFX_Countdown, 1.0f, 1.0f, false, 0.0f);
            break;
        case ContinueState::ContinueWithAd: {
            const GeneralConfigsAsset* tuning = DataHandler::Tuning();
            UserData* store = data != nullptr ? data->userData() : nullptr;
            // A forced offer may come before the ad, at most once per opening because of
            // offerShowed. When it closes without a purchase, PopupClosed calls SaveMeClicked
            // again, and this test then fails and lets the ad start.
            if (tuning != nullptr && store != nullptr && data->AreOffersStillForced() && !data->HasNoAds() && !offerShowed) {
                const GeneralConfigsAsset::ShopItem item =
                    tuning->GetSpecialOfferWithPlacement(IAPPlacement::ContinueWithAd_Autom, true, true);
                const int64_t runs = store->getStat(RUNTIMESTAT::CountRuns);
                const int32_t lastShown = store->getInt(Brisko::UserDataHandling::IntValues::ForcedContinueRunWithAdsOfferShowedOnRun);
                // TODO(stub): the session's record of offer placements shown since the start; none is
                // recorded until the offers are built.
                if (item.nonConsumableSaveValue != Brisko::UserDataHandling::IntValueFlag::None &&
                    runs >= static_cast<int64_t>(lastShown) + tuning->ForcedContinueWithAdOfferInterval) {
                    // Records the run for the interval test above: shown on run 40 with an
                    // interval of 5, the offer can return from run 45. The sum is made in 64 bits
                    // so that it cannot overflow.
                    store->setInt(Brisko::UserDataHandling::IntValues::ForcedContinueRunWithAdsOfferShowedOnRun, static_cast<int32_t>(runs));
                    popupVisible = true;
                    offerShowed = true;
                    if (GUIPanels* open = GUIPanels::instance()) open->ShowGuiPanelAsync(GUIPANEL::UiCanvas_OfferView, OfferArgs(item));
                    return;
                }
            }
            // Set before WatchAd so that a result reported during that call finds the state ready,
            // and AdClosedButNotWatched can clear it without being overwritten afterwards.
            adStarted = true;
            continueRunTimer = AutomaticContinueTime;
            if (MainBase* main = MainBase::instance())
                main->WatchAd(AdPlacement::continue_run_multiplayer, Brisko::Base::AdType::video, "", InRace());
            break;
        }
        case ContinueState::Continue:
        case ContinueState::ShowOffer: break;
    }
}

// Starts the visible countdown after a completed ad. An unexpected placement is only logged; the
// player still gets the continue.
void UiCanvas_ContinueRun::AdWatched(AdPlacement placement) {
    adWatched = true;
    // Through the save-bonus popup no countdown time was set by SaveMeClicked: the full countdown runs.
    if (!adStarted) continueRunTimer = AutomaticContinueTime;
    ShowCountdownNumber();
    if (placement != AdPlacement::continue_run_multiplayer && placement != AdPlacement::continue_run)
        Log::WriteError("Uknown adPlacement on continue run ad watched");
    SetShown(ClosePanelArea.get(), true);
    if (AudioSystem* audio = AudioSystem::instance())
        sfxON = audio->CreateLoopingEffectSound(Brisko::Base::AudioEffectLoopingClips::SFX_Countdown, 1.0f, 1.0f, false, 0.0f);
    WriteRunScreenLine("continue video");
}

void UiCanvas_ContinueRun::AdClosedButNotWatched() {
    // Clearing the flag lets the offer timer go on from where it stopped, unless another flag
    // still holds it, and lets SaveMeClicked start another ad.
    adStarted = false;
    CheckAdAvailability();
}

void UiCanvas_ContinueRun::PopupClosed(Brisko::Base::GUIPanelBase* panel, Enums::PopupType popupType, bool offerBought) {
    // A null panel is treated as a plain popup, so the popup type alone decides what happens.
    PopupClosed(panel != nullptr ? panel->panelType : GUIPANEL::UiCanvas_Popup, popupType, offerBought);
}

// Resumes the panel after something shown over it has closed. A bought offer leads to the continue
// countdown; the other outcomes release the offer timer by clearing popupVisible.
void UiCanvas_ContinueRun::PopupClosed(GUIPANEL panel, Enums::PopupType popupType, bool offerBought) {
    if (panel == GUIPANEL::UiCanvas_Popup && popupType == Enums::PopupType::OutOfCoins) {
        popupVisible = false;
    } else if (panel == GUIPANEL::UiCanvas_OfferView && offerBought) {
        WriteRunScreenLine("continue offer");
        StartContinueCountdown();
        SetShown(ClosePanelArea.get(), true);
    } else if (panel == GUIPANEL::UiCanvas_OfferView) {
        popupVisible = false;
        if (continueState == ContinueState::ContinueWithAd) {
            // The player had already asked for the ad when the offer came in between, so it starts
            // now without another tap if one is available.
            if (MainBase::IsAdAvailable()) {
                SaveMeClicked();
            } else {
                CheckAdAvailability();
            }
        } else {
            // The automatic offer from init was turned down, so the panel changes to the ad form
            // and its buttons replace the offer button.
            continueState = ContinueState::ContinueWithAd;
            SetShown(ShowOfferButton.get(), false);
            SetShown(ContinueRun_AdButton.get(), true);
            SetShown(GiveupButton.get(), true);
        }
    } else {
        Log::WriteError("Unhandled popup close on ContinueRunPanel");
        popupVisible = false;
    }
}

void UiCanvas_ContinueRun::EnablePanel(bool enable) { gameObject()->SetActive(enable); }

void UiCanvas_ContinueRun::CloseClicked() {
    if (isClosing()) return;
    // Once the continue has been earned, closing early skips the rest of the countdown rather than
    // losing the run.
    if (adWatched || reviveOrCoinsUsed) {
        ContinueRunClicked();
        return;
    }
    Decline();
}

// Gives up in up to two steps. With a run bonus at stake, the first call opens the save-bonus
// popup and the second ends the run; without a bonus, the first call ends it.
void UiCanvas_ContinueRun::Decline() {
    const RuntimeStatistics* stats = Stats();
    const bool noBonus = stats == nullptr || stats->CurrentRunBonus.RunBounusType == Enums::RunBonusType::None;
    if (areYouSureShowed || noBonus) {
        WriteRunScreenLine("continue declined");
        if (MainCharacterController* hub = Player()) {
            if (InRace()) {
                hub->EndMultiplayerRun();
            } else {
                hub->EndRun();
            }
        }
        Close(false, false);
        return;
    }
    // Marks the question as asked and holds the offer timer, so the next Decline goes straight to
    // ending the run.
    areYouSureShowed = true;
    GUIPanels* panels = GUIPanels::instance();
    if (panels == nullptr) return;
    DataHandler* data = DataHandler::instance();
    const Enums::Character character = data != nullptr ? data->SelectedCharacter() : Enums::Character::Tibbo;
    const Main* main = Main::instance();
    // stats is non-null here, because missing statistics count as having no bonus and have already
    // returned above.
    const std::string lowest = main != nullptr ? main->GetBonusText(stats->MissionType(), character) : std::string();
    LinkedLoads loads;
    const ResLoad* loader = ResLoad::instance();
    // The icon is optional: without a loader or asset the popup still opens, with an empty list of
    // loads.
    if (loader != nullptr && loader->characterInfoAsset) loads.push_back(loader->characterInfoAsset->GetCharacterIconAsync(character));
    panels->ShowGUIPopupAsync(Enums::PopupType::SaveBonus, "", "", lowest, std::move(loads));
}

void UiCanvas_ContinueRun::ContinueRunClicked() {
    // Both the countdown and a tap can lead here; the guard keeps a closing panel from continuing
    // the run and counting it twice.
    if (isClosing()) return;
    if (MainCharacterController* hub = Player()) hub->ContinueRun();
    SetGameplayItems(true);
    Close(false, false);
    // The next opening reads this count in init, where it moves the coin price one entry on or
    // uses up one free revive.
    RuntimeStatisticsBase::Add(RUNTIMESTAT::KeepRunningUsed, 1);
    GameTool::timer = 0.0f;
    EventManager::Instance().DispatchClientEvent(ClientEventType::ResetSpeed);
}
