/*
 * Freezes the run while the menu is up and leads out of it by resuming or giving up. The first
 * closeButton_Clicked starts a countdown, Update advances it on unscaled time, and at zero Update
 * calls closeButton_Clicked again, which then closes the panel. Time and the pause button come
 * back in destroyed, not at the click, and only if nothing else holds them. GiveUp_Clicked books
 * the end of the run and raises the menu button event, at once or after an interstitial. Freezing
 * and restoring apply only where AsPauseMenu() holds.
 */
#include "screens/run/UiCanvas_PauseMenu.h"

#include <cmath>
#include <string>

#include "core/GameUtil.h"
#include "core/LoadingScreen.h"
#include "core/Log.h"
#include "core/Main.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/anim/Animator.h"
#include "engine/time/Time.h"
#include "level/LevelController.h"
#include "runner/BasicRunnerController.h"
#include "runner/MainCharacterController.h"
#include "screens/run/RunScreenLines.h"
#include "screens/run/UiCanvas_ContinueRun.h"
#include "services/SDKManager.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/InputID.h"
#include "ui/UIController.h"

using Brisko::Base::AdPlacement;
using Brisko::Base::GUIPANEL;
using Brisko::Base::MainBase;

namespace {

// Key of the animation state that the countdown samples. If the lookup gives null, Update skips
// the sampling and the countdown still runs.
constexpr const char* kAppearTimer = "appear_timer";

// Takes null, so callers can pass a widget that the template leaves unset.
void SetShown(engine::Component* component, bool shown) {
    if (component != nullptr) component->gameObject()->SetActive(shown);
}

void RaiseMenu() {
    if (EventHandlerBase* hub = EventHandlerBase::instance()) hub->DefaultBehaviour(Brisko::Input::ID::Button_Menu, "", nullptr);
}

}  // namespace

void UiCanvas_PauseMenu::init(const PanelArgs& /*args*/, const LinkedLoads& /*linkedLoads*/) {
    // Otherwise time, the pause button and MenuActive stay untouched; closing and destroyed test
    // the same condition, so what is taken here is what gets given back.
    if (AsPauseMenu()) {
        if (UIController* bar = UIController::instance(); bar != nullptr && bar->PauseButton) {
            bar->PauseButton->gameObject()->SetActive(false);
        }
        Main::SetTimescale(0.0f, true);
        MenuActive = true;
    }
    // The menu animates while time stands still.
    if (ResizableContent) {
        if (auto* animator = ResizableContent->GetComponent<engine::Animator>()) animator->updateMode(engine::AnimatorUpdateMode::UnscaledTime);
    }
}

void UiCanvas_PauseMenu::show() {
    SDKManager::Instance().ShowBigNative();
    SDKManager::Instance().ShowInters();
}

void UiCanvas_PauseMenu::Update() {
    if (!AsPauseMenu()) return;
    const float scale = engine::Time::timeScale();
    // Other code may have restarted time under the open menu. It is logged and set back to zero,
    // except during slow motion or once the panel is closing, when a running clock is accepted.
    // The return makes the countdown skip this frame.
    if (scale > 0.0f && !GameUtil::SlowMotionHandle.IsValid() && !isClosing()) {
        const GUIPanels* panels = GUIPanels::instance();
        Log::WriteError("Timescale was >0f while pause menu active " + std::to_string(scale) + " activePanels " +
                        (panels != nullptr ? panels->ActivePanelsDebug() : std::string()));
        Main::SetTimescale(0.0f, false);
        return;
    }
    if (!continueClicked || isClosing()) return;
    // Scaled time is zero here, so a countdown fed by it would never end.
    const float step = MainBase::unscaledDeltaTime;
    elapsedAnimTime += step;
    continueRunTimer -= step;
    if (animationState != nullptr && ContinueRunTimerAnim) {
        // Time stands still, so the clip is sampled by hand; a clip of no length shows its end.
        animationState->normalizedTime(animationClipLength > 0.0f ? elapsedAnimTime / animationClipLength : 1.0f);
        ContinueRunTimerAnim->Sample();
    }
    // Rounding up keeps a number on screen for its whole second: from a start of 3, 2.4 left still
    // reads 3, and the text turns to 2 when exactly 2.0 or less is left. At zero or below no text
    // is written, so "0" never appears.
    const int32_t ceiled = static_cast<int32_t>(std::ceil(continueRunTimer));
    if (ceiled != ceiledContinueTimer) {
        ceiledContinueTimer = ceiled;
        if (ceiled > 0) {
            if (ContinueRunTimerText) ContinueRunTimerText->text(std::to_string(ceiled));
            WriteRunScreenLine("resume in " + std::to_string(ceiled));
        }
        // Each new number plays the clip from its start, so the hand-kept clip time is reset along
        // with it.
        if (ContinueRunTimerAnim) {
            ContinueRunTimerAnim->Stop();
            ContinueRunTimerAnim->Rewind();
            ContinueRunTimerAnim->Play();
        }
        elapsedAnimTime = 0.0f;
    }
    // continueClicked is already set, so this call takes the closing branch and starts no second
    // countdown.
    if (continueRunTimer <= 0.0f) closeButton_Clicked();
}

// The first call starts the countdown, and another one while it runs closes the panel at once.
// Without a level, or with the run already ending, there is nothing to count down to and the first
// call closes too.
void UiCanvas_PauseMenu::closeButton_Clicked() {
    if (isClosing()) return;
    LevelController* level = LevelController::instance();
    if (continueClicked || level == nullptr || level->RunEnding) {
        if (GUIPanels* panels = GUIPanels::instance()) panels->CloseGUIPanel(GUIPANEL::UiCanvas_PauseMenu, false, false);
        return;
    }
    continueClicked = true;
    continueRunTimer = AutomaticContinueTime;
    ceiledContinueTimer = static_cast<int32_t>(AutomaticContinueTime);
    SetShown(PauseLayout.get(), false);
    if (ContinueRunTimerText) {
        ContinueRunTimerText->text(std::to_string(ceiledContinueTimer));
        SetShown(ContinueRunTimerText.get(), true);
    }
    WriteRunScreenLine("resume in " + std::to_string(ceiledContinueTimer));
    SetShown(SkipTimerRect.get(), true);
    elapsedAnimTime = 0.0f;
    // Cleared before the lookup, so that a missing clip leaves no state from an earlier countdown
    // to be sampled.
    animationState = nullptr;
    animationClipLength = 0.0f;
    if (ContinueRunTimerAnim) {
        ContinueRunTimerAnim->Play();
        animationState = ContinueRunTimerAnim->GetState(kAppearTimer);
        if (animationState != nullptr) animationClipLength = animationState->length();
    }
}

// Puts back the look from before the countdown. The timer values can stay, since the next
// closeButton_Clicked sets them afresh.
void UiCanvas_PauseMenu::ResetPanel() {
    continueClicked = false;
    SetShown(PauseLayout.get(), true);
    SetShown(ContinueRunTimerText.get(), false);
    SetShown(SkipTimerRect.get(), false);
}

void UiCanvas_PauseMenu::closing() {
    if (AsPauseMenu()) {
        const GeneralConfigsAsset* tuning = DataHandler::Tuning();
        // Missing tuning counts as the flag being off, so the stunt area is expired in that case
        // as well.
        if (tuning == nullptr || !tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::CanPauseDuringStunt)) {
            LevelController* level = LevelController::instance();
            MainCharacterController* hub = level != nullptr ? level->MainCharacterController.get() : nullptr;
            if (BasicRunnerController* runner = hub != nullptr ? hub->BasicRunner.get() : nullptr) runner->StuntAreaExpired(true, true, false);
        }
    }
    SDKManager::Instance().ShowBanner("0");
}

void UiCanvas_PauseMenu::destroyed() {
    // Done before the early return below, or MenuActive would stay true when the panel goes away
    // during a menu load.
    if (AsPauseMenu()) MenuActive = false;
    const Main* main = Main::instance();
    if ((main != nullptr && main->menuIsLoading) || !AsPauseMenu()) return;
    GUIPanels* panels = GUIPanels::instance();
    LevelController* level = LevelController::instance();
    const MainCharacterController* hub = level != nullptr ? level->MainCharacterController.get() : nullptr;
    // Another pause menu, open or still loading, keeps time frozen, and so does a running continue
    // timer.
    const bool pauseStillUp = panels != nullptr && panels->isPanelActiveOrLoading(GUIPANEL::UiCanvas_PauseMenu);
    const bool continueTimerRuns = hub != nullptr && hub->continueTimerRunning;
    if (!pauseStillUp && !continueTimerRuns) {
        UiCanvas_ContinueRun* offer = panels != nullptr ? dynamic_cast<UiCanvas_ContinueRun*>(panels->GetInstance(GUIPANEL::UiCanvas_ContinueRun)) : nullptr;
        // An open continue offer is told through TimerWaited, and the time scale is not touched
        // here.
        if (offer != nullptr && panels->isPanelActive(GUIPANEL::UiCanvas_ContinueRun)) {
            offer->TimerWaited();
        } else {
            Main::SetTimescale(1.0f, true);
        }
    }
    // Decided apart from the time scale: the button returns only over the gameplay panel of a run
    // that is not ending.
    if (panels != nullptr && panels->isPanelActive(GUIPANEL::UiCanvas_GamePlay) && level != nullptr && !level->RunEnding) {
        if (UIController* bar = UIController::instance(); bar != nullptr && bar->PauseButton) bar->PauseButton->gameObject()->SetActive(true);
    }
}

void UiCanvas_PauseMenu::GiveUp_Clicked() {
    LevelController* level = LevelController::instance();
    // Read before RunEnded, because afterwards the flag could no longer tell a run that had ended
    // by itself from one given up here.
    const bool endingBefore = level != nullptr && level->RunEnding;
    if (level != nullptr) level->RunEnded(Analytics::GAME_RESULT::give_up);
    // Booking the run marks it as ending, and Button_Menu only closes a pause menu found open over an
    // ending run (one that ended by itself underneath). The give-up closes this menu first, so that
    // Button_Menu returns to the main menu.
    if (!endingBefore) {
        if (GUIPanels* panels = GUIPanels::instance()) panels->CloseGUIPanel(GUIPANEL::UiCanvas_PauseMenu, false, false);
    }
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    DataHandler* data = DataHandler::instance();
    // Every condition must hold; without tuning or game data the result is false and the menu is
    // raised directly.
    const bool forced = tuning != nullptr && tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::ForcedAdsOnGiveUp) &&
                        tuning->IsForcedAdsEnabled() && MainBase::IsInterstitialAdAvailable() && data != nullptr &&
                        data->ShouldInterstitialBeShown();
    if (forced) {
        if (Brisko::Base::LoadingScreenBase* loading = Brisko::Base::LoadingScreenBase::instance()) loading->ShowScreenDarkenImmediate(true);
        if (MainBase* main = MainBase::instance())
            main->WatchInterstitialAd(AdPlacement::forcedAd_giveUp_interstitial, Brisko::Base::AdType::interstitial, "", "", true);
        // Raising the menu is left to ForcedAdClosed on this path; going on would raise it while
        // the ad is being requested and again afterwards.
        return;
    }
    RaiseMenu();
}

// A wrong placement is only logged. The menu is raised regardless, so the player is not left on
// the screen darkened for the ad.
void UiCanvas_PauseMenu::ForcedAdClosed(AdPlacement adPlacement) {
    if (adPlacement != AdPlacement::forcedAd_giveUp_interstitial)
        Log::WriteError("Invalid adPlacement for UiCanvas_PauseMenu.ForcedAdClosed");
    RaiseMenu();
}
