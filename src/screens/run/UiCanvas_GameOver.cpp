/*
 * Books the result of a finished run and shows it in one of three forms: free run, mission with
 * stars, or mission to try again. The init step credits score and bonus and fills the chosen form;
 * show then starts a coroutine that flashes the screen, swaps panels behind the flash and may wait
 * for a leaderboard. Button handlers either load the next state directly or play a forced ad
 * first, in which case ForcedAdClosed completes the action by its placement. Coin and energy
 * rewards come back through CallBack or AdWatched. The form is picked from playmode, which init
 * sets, so init has to run before the other methods.
 */
#include "screens/run/UiCanvas_GameOver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "assets/ResLoad.h"
#include "core/CompositeFormat.h"
#include "core/Debuger.h"
#include "core/LoadingScreen.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "data/DataHandler.h"
#include "data/FeatureOnOff.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Missions.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "screens/run/RunScreenLines.h"
#include "services/Analytics.h"
#include "services/GameTool.h"
#include "services/PlayerTools.h"
#include "services/SDKManager.h"
#include "ui/GUIPanels.h"
#include "ui/InputListener.h"
#include "ui/Loc.h"

using Brisko::Base::AdPlacement;
using Brisko::Base::GAMESTATE;
using Brisko::Base::GUIPANEL;
using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;
using Brisko::UserDataHandling::IntValues;
using FLAGS = GeneralConfigsAsset::BOOLEANFLAGS;
using SOURCE = Analytics::CURRENCY_SOURCE;

namespace {

// Null while no Main exists, so callers test the result before reading the run's values.
const RuntimeStatistics* Stats() {
    const Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}

int32_t Stat(RUNTIMESTAT stat) { return RuntimeStatisticsBase::Get(stat); }

// A missing tuning asset reads as false, which sends every caller down its flag-off path.
bool Flag(FLAGS flag) {
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    return tuning != nullptr && tuning->CheckFlag(flag);
}

// The fallback of 1 makes a multiplied payout add nothing for the collected coins: 50 * 1 - 50 is
// 0.
int32_t Multiplier() {
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    return tuning != nullptr ? tuning->gameEndAdMultiplier : 1;
}

bool AdsOn() {
    const FeatureOnOffAssetBase* features = DataHandler::Features();
    return features != nullptr && features->showAdsEnabled;
}

bool HasNoAds() {
    DataHandler* data = DataHandler::instance();
    return data != nullptr && data->HasNoAds();
}

// Zero while the missions asset is not loaded, so init then treats no missions as remaining and
// index checks against it fail.
int32_t MissionCount() {
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr && loader->missionsAsset ? static_cast<int32_t>(loader->missionsAsset->Missions.size()) : 0;
}

void SetText(const engine::Ptr<engine::Text>& text, const std::string& value) {
    if (text) text->text(value);
}

// Acts on the component's whole game object, not just the component; an unset widget is skipped,
// so a template may leave slots empty.
void SetShown(engine::Component* component, bool shown) {
    if (component != nullptr) component->gameObject()->SetActive(shown);
}

std::string Plus(int64_t n) { return "+" + std::to_string(n); }

std::string MissionText(int32_t n) { return CompositeFormat(Loc::getString(Loc::ID::txt_mission_arg), {n}); }

// Without a data handler the rank reads as 1.
std::string RankText() {
    DataHandler* data = DataHandler::instance();
    return Loc::getString(Loc::ID::txt_your_rank) + " " + std::to_string(data != nullptr ? data->GetLeaderboardRank() : 1);
}

std::string RunBonusText(int64_t n) { return Loc::getString(Loc::ID::txt_run_bonus) + " " + std::to_string(n); }

// A spent button: grey and no longer taking input.
void GreyOut(const engine::Ptr<engine::Image>& button, engine::Material* grey) {
    if (!button) return;
    button->material(grey);
    // The listener is looked up on the button's own object; a button without one only changes its
    // material.
    if (auto* listener = button->GetComponent<InputListener>()) listener->enabled(false);
}

void SetFlashAlpha(engine::Image* flash, float alpha) {
    if (flash != nullptr) flash->color({1.0f, 1.0f, 1.0f, alpha});
}

// A panel that is still loading counts as open, so a wait begun right after an asynchronous show
// request does not end before the panel appears.
bool PanelOpenOrLoading(GUIPANEL panel) {
    const GUIPanels* panels = GUIPanels::instance();
    return panels != nullptr && panels->isPanelActiveOrLoading(panel);
}

}  // namespace

// The stars are read from the live run statistics at each call, while playmode is the copy taken
// in init. A null statistics object gives false, so code behind a true result may use the
// statistics without another test.
bool UiCanvas_GameOver::MissionWithStars() const {
    const RuntimeStatistics* stats = Stats();
    return playmode == Enums::PLAYMODE::mission && stats != nullptr && stats->StarsGained;
}

void UiCanvas_GameOver::init(const PanelArgs& /*args*/, const LinkedLoads& /*linkedLoads*/) {
    // The image is optional: without it the fade coroutine still runs all its steps, because
    // SetFlashAlpha skips a null image.
    if (FlashPanel) {
        FlashImage = engine::Ptr<engine::Image>(FlashPanel->GetComponent<engine::Image>());
        SetShown(FlashPanel.get(), true);
    }
    DataHandler* data = DataHandler::instance();
    const RuntimeStatistics* stats = Stats();
    const int32_t stunts = Stat(RUNTIMESTAT::StuntScoreGained);
    const int32_t coins = Stat(RUNTIMESTAT::CoinsCollected);
    const int32_t energy = Stat(RUNTIMESTAT::CountEnergyCollected);
    const int32_t m = Multiplier();
    // Booking: the leaderboard score and the run bonus.
    int32_t extraStunts = 0;
    coinBonusToAdd = 0;
    if (data != nullptr) data->Leaderboard_AddUserScore(stunts);
    if (stats != nullptr) {
        const float value = stats->CurrentRunBonus.RunBonusValue;
        switch (stats->CurrentRunBonus.RunBounusType) {
            case Enums::RunBonusType::StuntScore:
                // The base score is already booked above, so only the surplus is added here. With
                // a value of 1.5 and 101 stunts, 151.5 is cut to 151 and the surplus is 50.
                extraStunts = static_cast<int32_t>(std::trunc(static_cast<double>(value) * stunts)) - stunts;
                if (data != nullptr) data->Leaderboard_AddUserScore(extraStunts);
                break;
            case Enums::RunBonusType::Coins:
                // The run's own coins were credited during the run, so this too is only the
                // surplus: 1.5 * 25 is cut to 37, less 25 gives 12. The member keeps it for the
                // later multiplied payout and its text.
                coinBonusToAdd = static_cast<int32_t>(std::trunc(static_cast<double>(value) * coins)) - coins;
                if (data != nullptr) data->CoinsGiven(coinBonusToAdd, SOURCE::run_bonus, true);
                break;
            default: break;
        }
    }
    // Has to be set before the form is chosen, since MissionWithStars reads it. Without statistics
    // the screen falls back to the free-run form.
    playmode = stats != nullptr ? stats->PlayMode : Enums::PLAYMODE::free_run;
    const int32_t completed = data != nullptr ? data->GetCompletedMissionsCount() : 0;
    const bool missionsRemain = completed < MissionCount();
    // Reward buttons are greyed when ads are switched on, none is ready and the player does not
    // own the no-ads option. The rule is worked out once, while the form is being built.
    const bool greyRule = AdsOn() && !MainBase::IsAdAvailable() && !HasNoAds();
    auto runBonusLine = [&](const engine::Ptr<engine::RectTransform>& stuntRect, const engine::Ptr<engine::Text>& stuntText,
                            const engine::Ptr<engine::RectTransform>& coinsRect, const engine::Ptr<engine::Text>& coinsText) {
        // At most one bonus line appears, because the switch above books a single bonus type. With
        // no surplus both rows keep the state the template gave them.
        if (extraStunts > 0) {
            SetText(stuntText, RunBonusText(extraStunts));
            SetShown(stuntRect.get(), true);
        } else if (coinBonusToAdd > 0) {
            SetText(coinsText, RunBonusText(coinBonusToAdd));
            SetShown(coinsRect.get(), true);
        }
    };
    std::string form;
    if (playmode != Enums::PLAYMODE::mission) {
        form = "free_run";
        SetText(FreeRunHeaderText, Loc::getString(Loc::ID::txt_great_job));
        const bool energyOff = Flag(FLAGS::MissionEnergyDisabled);
        if (energyOff) {
            WriteFreeRunRank();
            SetText(FreeRunRect_DistanceTravelledText, std::to_string(Stat(RUNTIMESTAT::FreeRunDistanceRunned)));
        } else {
            SetText(FreeRunRect_EnergyGainedText, Plus(energy));
        }
        SetText(FreeRunRect_StuntScoreGainedText, Plus(stunts));
        SetText(FreeRunRect_StuntRankText, RankText());
        SetText(FreeRunRect_CoinsGainedText, Plus(coins));
        SetText(FreeRunRect_DoubleCoinsButtonMultiplyText, "x" + std::to_string(m));
        // Numbers shown to the player start at 1. With 4 of 10 missions completed this names
        // mission 5; with all 10 completed it stays at 10 instead of naming an eleventh.
        SetText(FreeRunRect_NextMissionButtonText, MissionText(missionsRemain ? completed + 1 : completed));
        runBonusLine(FreeRunRect_RunBonusStuntRect, FreeRunRect_RunBonusStuntText, FreeRunRect_RunBonusCoinsRect,
                     FreeRunRect_RunBonusCoinsText);
        if (greyRule) {
            GreyOut(FreeRunRect_DoubleCoinsButton, Grayscale.get());
            GreyOut(FreeRunRect_DoubleEnergyButton, Grayscale.get());
        } else if (HasNoAds()) {
            SetShown(FreeRunRect_DoubleEnergyButtonAdImage.get(), false);
            SetShown(FreeRunRect_DoubleCoinsButtonAdImage.get(), true);
        }
        // With mission energy disabled the form shows the free-run leaderboard and hides the
        // next-mission button; otherwise it shows the energy and stunt rows and gives the restart
        // button the orange sprite, if one is set.
        if (energyOff) {
            SetShown(FreeRunLeaderboardLayout.get(), true);
            SetShown(FreeRunRect_NextMissionButton.get(), false);
        } else {
            if (FreeRunRect_RestartButton && OrangeButtonSprite) FreeRunRect_RestartButton->sprite(OrangeButtonSprite.get());
            SetShown(FreeRunEnergyLayout.get(), true);
            SetShown(FreeRunEnergy_StuntScoreRect.get(), true);
        }
        SetShown(FreeRunRect.get(), true);
    } else if (MissionWithStars()) {
        form = "mission_completed";
        // Reading stats without a null test is fine here, as MissionWithStars has already returned
        // true.
        const int32_t index = stats->CurrentMissionIndex();
        SetText(MissionCompletedHeaderText, CompositeFormat(Loc::getString(Loc::ID::txt_mission_complete), {index + 1}));
        int32_t stars = 3;
        // In one-star mode a win fills all three stars. Otherwise the count comes from the
        // mission's completion count, and an index outside the mission list gives 0 stars instead
        // of reading past its end.
        if (!Flag(FLAGS::UseOneStarMissions)) {
            const ResLoad* loader = ResLoad::instance();
            const bool valid = loader != nullptr && loader->missionsAsset && index >= 0 && index < MissionCount();
            stars = valid ? loader->missionsAsset->Missions[static_cast<size_t>(index)].completionCount() : 0;
        }
        // With 2 stars, slots 0 and 1 show the full star and slot 2 the empty one. The loop
        // follows the empty-star list, so the size test protects against a shorter list of full
        // stars.
        for (size_t i = 0; i < MissionCompleted_EmptyStars.size(); ++i) {
            const bool full = static_cast<int32_t>(i) < stars;
            SetShown(MissionCompleted_EmptyStars[i].get(), !full);
            if (i < MissionCompleted_Stars.size()) SetShown(MissionCompleted_Stars[i].get(), full);
        }
        SetText(MissionCompleted_StuntScoreGainedText, Plus(stunts));
        SetText(MissionCompleted_StuntRankText, RankText());
        char distance[32];
        // Metres become kilometres with one decimal: 1540 is shown as 1.5KM. The buffer has room
        // for any 32-bit distance.
        std::snprintf(distance, sizeof distance, "%.1fKM", static_cast<double>(Stat(RUNTIMESTAT::MissionDistanceRan)) / 1000.0);
        SetText(MissionCompleted_TrophyRoadGainedText, distance);
        SetText(MissionCompleted_CoinsGainedText, Plus(coins));
        SetText(MissionCompleted_RestartissionButtonText, MissionText((data != nullptr ? data->SelectedMissionIndex() : 0) + 1));
        SetText(MissionCompleted_DoubleCoinsButtonMultiplyText, std::to_string(m));
        if (data != nullptr && data->IsTrophyRoadNextTargetReached()) SetShown(TrophyRoadNotificationIcon.get(), true);
        // Once every mission is completed there is no next number to name, so the label is
        // emptied.
        SetText(MissionCompleted_NextMissionButtonText, missionsRemain ? MissionText(completed + 1) : std::string());
        runBonusLine(MissionCompleted_RunBonusStuntRect, MissionCompleted_RunBonusStuntText, MissionCompleted_RunBonusCoinsRect,
                     MissionCompleted_RunBonusCoinsText);
        if (greyRule) GreyOut(MissionCompleted_DoubleCoinsButton, Grayscale.get());
        SDKManager::Instance().UmCustomeEvent(AnalyticsEvents::WinUI_Show);
        SetShown(MissionCompletedRect.get(), true);
        SDKManager::Instance().HidenNativeLucency();
    } else {
        form = "try_again";
        SetText(TryAgainHeaderText, Loc::getString(Loc::ID::txt_try_again));
        SetText(TryAgainRect_StuntScoreGainedText, Plus(stunts));
        SetText(TryAgainRect_StuntRankText, RankText());
        SetText(TryAgainRect_CoinsGainedText, Plus(coins));
        SetText(TryAgainRect_DoubleCoinsButtonMultiplyText, "x" + std::to_string(m));
        SetText(TryAgainRect_MissionButtonText, MissionText((data != nullptr ? data->SelectedMissionIndex() : 0) + 1));
        runBonusLine(TryAgainRect_RunBonusStuntRect, TryAgainRect_RunBonusStuntText, TryAgainRect_RunBonusCoinsRect,
                     TryAgainRect_RunBonusCoinsText);
        if (greyRule) GreyOut(TryAgainRect_DoubleCoinsButton, Grayscale.get());
        SDKManager::Instance().UmCustomeEvent(AnalyticsEvents::FailureUI_Show);
        SetShown(TryAgainRect.get(), true);
        GameTool::CanTimer = false;
    }
    WriteRunScreenLine("game over " + form + " coins " + Plus(coins) + " stunts " + Plus(stunts) + " energy " + Plus(energy));
}

// Rank is counted from the bottom of the opponent list: with 20 opponents and 5 passed it is 20 -
// 5 + 1 = 16, and passing all 20 gives 1. It is written in init and again by the fade coroutine.
void UiCanvas_GameOver::WriteFreeRunRank() {
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    DataHandler* data = DataHandler::instance();
    UserData* store = data != nullptr ? data->userData() : nullptr;
    const int32_t opponents = tuning != nullptr ? static_cast<int32_t>(tuning->FreeRunOpponents.size()) : 0;
    const int32_t passed = store != nullptr ? store->getInt(IntValues::FreeRunLeaderboardOpponentsPassed) : 0;
    SetText(FreeRunRect_FreeRunRankText, Loc::getString(Loc::ID::txt_your_rank) + " " + std::to_string(opponents - passed + 1));
}

void UiCanvas_GameOver::show() {
    // The handle is kept so that a button which leaves the screen can pause the fade through
    // PauseFade.
    FadeOutHandle = engine::StartCoroutine(*this, FadeRoutine(engine::Ptr<UiCanvas_GameOver>(this)));
    if (!MissionWithStars()) {
        // The coins picked up in the run were credited as they were collected; this doubles them.
        if (DataHandler* data = DataHandler::instance()) data->CoinsGiven(Stat(RUNTIMESTAT::CoinsCollected), SOURCE::no_ads_double_coins, true);
        Debuger::Log("UiCanvas_GameOver coins credited again " + std::to_string(Stat(RUNTIMESTAT::CoinsCollected)));
    }
}

void UiCanvas_GameOver::closing() {
    // The items coroutine starts only at the end of the fade for a mission with stars, so the
    // handle is often still empty and has to be tested before the kill.
    if (ShowPanelItemsHandle.IsValid()) engine::RoutineScheduler::Shared().Kill(ShowPanelItemsHandle);
    ShowPanelItemsHandle.Clear();
}

// Runs in three stages: flash up to full, swap panels and wait for a leaderboard, then flash down.
// The screen pointer is passed by value, so the coroutine keeps its own copy across frames.
engine::Routine UiCanvas_GameOver::FadeRoutine(engine::Ptr<UiCanvas_GameOver> self) {
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    const float onDuration = tuning != nullptr ? tuning->uiSettings.MissionWinFlashOnDuration : 0.0f;
    const float offDuration = tuning != nullptr ? tuning->uiSettings.MissionWinFlashOffDuration : 0.0f;
    float alpha = 0.0f;
    SetFlashAlpha(self->FlashImage.get(), alpha);
    while (alpha < 1.0f) {
        // The step is the frame's share of the duration: 0.02 s of 0.4 s adds 0.05, about 20
        // frames in all. A duration of zero jumps straight to 1, which avoids the division and the
        // wait.
        alpha = onDuration > 0.0f ? std::min(1.0f, alpha + engine::Time::deltaTime() / onDuration) : 1.0f;
        SetFlashAlpha(self->FlashImage.get(), alpha);
        if (alpha < 1.0f) co_await engine::NextFrame{};
    }
    GUIPanels* panels = GUIPanels::instance();
    // The gameplay panels are closed only once the flash is fully opaque, so the swap happens
    // behind it.
    if (panels != nullptr) {
        panels->CloseGUIPanel(GUIPANEL::UiCanvas_MissionTargetReched, false, false);
        panels->CloseGUIPanel(GUIPANEL::UiCanvas_GamePlay, false, false);
    }
    DataHandler* data = DataHandler::instance();
    UserData* store = data != nullptr ? data->userData() : nullptr;
    const bool mission = self->playmode == Enums::PLAYMODE::mission;
    Enums::GUIBACKGROUND background = Enums::GUIBACKGROUND::UIBackground_Default;
    // A smaller rank number is better, so 12 against a last seen 15 opens the leaderboard, while
    // an equal or worse rank does not. Only missions take this branch; free runs get their own
    // leaderboard below.
    if (data != nullptr && store != nullptr && data->IsStuntsAvailable() &&
        data->GetLeaderboardRank() < store->getInt(IntValues::Leaderboard_Previous_Seen_Rank) &&
        Flag(FLAGS::ShowLeaderboardAfterMission) && mission) {
        if (panels != nullptr) panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Leaderboards);
    } else if (!mission && Flag(FLAGS::MissionEnergyDisabled)) {
        if (panels != nullptr) panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_FreeRunLeaderboard);
        background = Enums::GUIBACKGROUND::UIBackground_GreenTint;
    }
    if (panels != nullptr) panels->SetupBackground(background, nullptr);
    // The form's content is activated under the flash, before the waits, so it is already in place
    // when the leaderboard closes and the flash fades.
    SetShown(self->PanelActivatedRect.get(), true);
    while (PanelOpenOrLoading(GUIPANEL::UiCanvas_Leaderboards)) co_await engine::NextFrame{};
    while (PanelOpenOrLoading(GUIPANEL::UiCanvas_FreeRunLeaderboard)) co_await engine::NextFrame{};
    // Written again after the wait, so a passed-opponent count changed while the leaderboard was
    // open shows up in the rank.
    if (!mission) self->WriteFreeRunRank();
    while (alpha > 0.0f) {
        // Mirrors the rise: clamped at 0, and a zero duration ends the flash within the same
        // frame.
        alpha = offDuration > 0.0f ? std::max(0.0f, alpha - engine::Time::deltaTime() / offDuration) : 0.0f;
        SetFlashAlpha(self->FlashImage.get(), alpha);
        if (alpha > 0.0f) co_await engine::NextFrame{};
    }
    if (self->MissionWithStars()) self->ShowPanelItemsHandle = engine::StartCoroutine(*self, PanelItemsRoutine(self));
}

engine::Routine UiCanvas_GameOver::PanelItemsRoutine(engine::Ptr<UiCanvas_GameOver> self) {
    SetShown(self->ClickToContinueRect.get(), true);
    co_await engine::NextFrame{};
}

// Releases the reward buttons about a second after a press. The timer is set back to 1 instead of
// being left negative, so it keeps cycling, and a press restarts it at 1 to get the full second.
void UiCanvas_GameOver::Update() {
    if (adClickTimer >= 0.0f) {
        adClickTimer -= engine::Time::deltaTime();
        if (adClickTimer < 0.0f) {
            adClickTimer = 1.0f;
            itemClicked = false;
        }
    }
}

// The tests stop at the first failure, so the data handler is asked whether an interstitial is due
// only when forced ads are enabled and one is ready.
bool UiCanvas_GameOver::ForcedAdEligible() const {
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    DataHandler* data = DataHandler::instance();
    return tuning != nullptr && tuning->IsForcedAdsEnabled() && MainBase::IsInterstitialAdAvailable() && data != nullptr &&
           data->ShouldInterstitialBeShown();
}

// Only starts the ad. The action the player asked for is carried out by ForcedAdClosed, which
// recognises it by this placement, so each placement passed here needs a case there.
void UiCanvas_GameOver::ShowForcedAd(AdPlacement placement) {
    if (Brisko::Base::LoadingScreenBase* loading = Brisko::Base::LoadingScreenBase::instance()) loading->ShowScreenDarkenImmediate(true);
    if (MainBase* main = MainBase::instance()) main->WatchInterstitialAd(placement, Brisko::Base::AdType::interstitial, "", "", false);
}

void UiCanvas_GameOver::PauseFade() {
    if (FadeOutHandle.IsValid()) engine::RoutineScheduler::Shared().Pause(FadeOutHandle);
}

void UiCanvas_GameOver::LoadMenu(const std::string& arg, GAMESTATE state) {
    if (Main* main = Main::instance()) main->loadMenu(arg, state);
}

// This is more than a test: with mission energy enabled, a true result comes from TryUseEvergy,
// the attempt to spend energy. Call it once, right before the restart; on false the callers stay
// on this screen.
bool UiCanvas_GameOver::TryRestartMission() {
    if (Flag(FLAGS::MissionEnergyDisabled)) return true;
    DataHandler* data = DataHandler::instance();
    return data != nullptr && data->TryUseEvergy();
}

// The simplified flow loads the plain menu; otherwise the menu is loaded through its
// mission-completed entry.
void UiCanvas_GameOver::NextMissionClicked() {
    PauseFade();
    if (Flag(FLAGS::SimplifiedUIFlow)) {
        if (Main* main = Main::instance()) main->loadMenu();
    } else if (Main* main = Main::instance()) {
        main->loadMenuMissionCompleted();
    }
}

// Unlike a mission restart, this asks for no energy, and it passes "0" where mission starts pass
// "2".
void UiCanvas_GameOver::RestartFreeRun() {
    LoadMenu("0", GAMESTATE::Game);
    PauseFade();
}

// After a win this moves on, after a failed mission it retries, and from a free run it starts a
// mission. The first two may be preceded by a forced ad; the free-run branch goes straight to the
// energy check.
void UiCanvas_GameOver::RunClicked() {
    if (playmode == Enums::PLAYMODE::mission) {
        if (MissionWithStars()) {
            if (ForcedAdEligible()) {
                ShowForcedAd(AdPlacement::forcedAd_missionComplete_interstitial);
            } else {
                NextMissionClicked();
            }
        } else if (ForcedAdEligible()) {
            // No energy is taken before the ad; ForcedAdClosed makes that attempt when the ad is
            // over.
            ShowForcedAd(AdPlacement::forcedAd_restartMission_interstitial);
        } else if (TryRestartMission()) {
            PauseFade();
            LoadMenu("2", GAMESTATE::Game);
        }
    } else if (playmode == Enums::PLAYMODE::free_run) {
        if (!TryRestartMission()) return;
        DataHandler* data = DataHandler::instance();
        // Selects the first uncompleted mission, held inside the list: with 10 of 10 completed,
        // index 10 becomes 9. The outer max matters when the list is empty, where the upper limit
        // would be -1.
        if (data != nullptr) data->SelectedMissionIndex(std::max(0, std::min(data->GetCompletedMissionsCount(), MissionCount() - 1)));
        LoadMenu("2", GAMESTATE::Game);
    }
}

void UiCanvas_GameOver::RestartRunClicked(const std::string& /*arg*/) {
    // A press during the closing animation is dropped, so the run is not loaded twice.
    if (isClosing()) return;
    if (playmode == Enums::PLAYMODE::mission) {
        // Replaying a mission won with stars skips the forced ad; a failed one may show it first.
        if (!MissionWithStars() && ForcedAdEligible()) {
            ShowForcedAd(AdPlacement::forcedAd_restartMission_interstitial);
        } else if (TryRestartMission()) {
            PauseFade();
            LoadMenu("2", GAMESTATE::Game);
        }
    } else if (playmode == Enums::PLAYMODE::free_run) {
        if (ForcedAdEligible()) {
            ShowForcedAd(AdPlacement::forcedAd_restartFreeRun_interstitial);
        } else {
            RestartFreeRun();
        }
    }
}

void UiCanvas_GameOver::CloseClicked() {
    // Presses are also ignored while the leaderboard is open or loading, because the fade
    // coroutine is then still waiting for it.
    if (isClosing() || PanelOpenOrLoading(GUIPANEL::UiCanvas_Leaderboards)) return;
    if (MissionWithStars()) {
        RunClicked();
    } else if (ForcedAdEligible()) {
        ShowForcedAd(AdPlacement::forcedAd_closeGameOver);
    } else {
        PauseFade();
        LoadMenu("", GAMESTATE::MainMenu);
    }
}

void UiCanvas_GameOver::BackToMisssonPanel() {
    if (isClosing() || PanelOpenOrLoading(GUIPANEL::UiCanvas_Leaderboards)) return;
    if (MissionWithStars()) {
        RunClicked();
    } else if (ForcedAdEligible()) {
        ShowForcedAd(AdPlacement::forcedAd_closeGameOver);
    } else {
        PauseFade();
        // Set before the load begins, so the flag is already in place for whatever reads it in the
        // menu. This is the one difference from CloseClicked.
        GameTool::IsShowBackMission = true;
        LoadMenu("", GAMESTATE::MainMenu);
    }
}

void UiCanvas_GameOver::TrophyRoadButton_Clicked() {
    SetShown(TrophyRoadNotificationIcon.get(), false);
    SetShown(ClickToContinueRect.get(), true);
    if (MissionCompleteDirector) {
        // Jumps the timeline to its end and evaluates it once, so the final pose is applied before
        // the director is disabled. Disabling it alone would leave the widgets halfway.
        MissionCompleteDirector->time(MissionCompleteDirector->duration());
        MissionCompleteDirector->Evaluate();
        MissionCompleteDirector->enabled(false);
    }
    if (GUIPanels* panels = GUIPanels::instance()) panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_TrophyRoad);
}

// The collected coins are already credited, so one share of them is subtracted. With 40 coins, a
// bonus of 10 and a multiplier of 2 this is 10 + 80 - 40 = 50. The sum is made in 64 bits and
// clamped to 0..INT32_MAX, so it cannot wrap.
int32_t UiCanvas_GameOver::MultipliedCoinsAmount() const {
    const int64_t coins = Stat(RUNTIMESTAT::CoinsCollected);
    const int64_t amount = coinBonusToAdd + coins * Multiplier() - coins;
    return static_cast<int32_t>(std::clamp<int64_t>(amount, 0, INT32_MAX));
}

// Shows totals, not the amount paid: 40 coins at a multiplier of 2 read +80. The branches match
// the three forms of init, so only widgets of the visible form change.
void UiCanvas_GameOver::ShowCoinsMultiplied(int32_t m) {
    const int64_t coins = Stat(RUNTIMESTAT::CoinsCollected);
    if (playmode != Enums::PLAYMODE::mission) {
        GreyOut(FreeRunRect_DoubleCoinsButton, Grayscale.get());
        SetText(FreeRunRect_CoinsGainedText, Plus(coins * m));
        SetText(FreeRunRect_RunBonusCoinsText, RunBonusText(static_cast<int64_t>(coinBonusToAdd) * m));
    } else if (MissionWithStars()) {
        GreyOut(MissionCompleted_DoubleCoinsButton, Grayscale.get());
        SetText(MissionCompleted_CoinsGainedText, Plus(coins * m));
        SetText(MissionCompleted_RunBonusCoinsText, RunBonusText(static_cast<int64_t>(coinBonusToAdd) * m));
    } else {
        GreyOut(TryAgainRect_DoubleCoinsButton, Grayscale.get());
        SetText(TryAgainRect_CoinsGainedText, Plus(coins * m));
        SetText(TryAgainRect_RunBonusCoinsText, RunBonusText(static_cast<int64_t>(coinBonusToAdd) * m));
    }
}

// Has no guard of its own against a second payment; CallBack brings one, and the button handler
// limits presses.
void UiCanvas_GameOver::PayMultipliedCoins(SOURCE source) {
    const int32_t amount = MultipliedCoinsAmount();
    if (DataHandler* data = DataHandler::instance()) data->CoinsGiven(amount, source, true);
    Debuger::Log("UiCanvas_GameOver coins multiplied " + std::to_string(amount));
    WriteRunScreenLine("coins doubled " + Plus(amount));
}

void UiCanvas_GameOver::DoubleCoinsWithAd_Clicked() {
    if (isClosing() || itemClicked) return;
    // One press is paid once: the guard holds for about a second in every form.
    adClickTimer = 1.0f;
    itemClicked = true;
    if (HasNoAds()) {
        // The callback captures nothing and reads the source from this shared value when the
        // reward arrives, so it has to be set before the video is requested.
        PlayerTools::CurrencySource_temp = SOURCE::no_ads_double_coins;
        SDKManager::Instance().ShowReward([] {
            // The screen is looked up afresh because it may have closed during the video. If it is
            // missing, of another type or not active, the reward callback does nothing.
            GUIPanels* panels = GUIPanels::instance();
            auto* screen = panels != nullptr ? dynamic_cast<UiCanvas_GameOver*>(panels->GetInstance(GUIPANEL::UiCanvas_GameOver)) : nullptr;
            if (screen != nullptr && panels->isPanelActive(GUIPANEL::UiCanvas_GameOver)) screen->CallBack(PlayerTools::CurrencySource_temp);
        });
        return;
    }
    WatchVideoFor(AdPlacement::double_coins);
}

void UiCanvas_GameOver::CallBack(SOURCE currencySource) {
    // The video's coins are paid once per screen, however often its success arrives.
    if (videoCoinsPaid) return;
    // Set before the payment, so a second success arriving during it returns at once.
    videoCoinsPaid = true;
    PlayerTools::CurrencySource = currencySource;
    PlayerTools::CoinsToAdd = MultipliedCoinsAmount();
    PayMultipliedCoins(currencySource);
    ShowCoinsMultiplied(Multiplier());
}

// Adds the collected energy once more on top of what the run gave, so 5 collected gives 5 extra
// and the text reads +10.
void UiCanvas_GameOver::ShowEnergyDoubled(Analytics::ENERGY_GAIN_REASON reason) {
    const int32_t energy = Stat(RUNTIMESTAT::CountEnergyCollected);
    if (DataHandler* data = DataHandler::instance()) data->EnergyGiven(energy, reason, true);
    GreyOut(FreeRunRect_DoubleEnergyButton, Grayscale.get());
    SetText(FreeRunRect_EnergyGainedText, Plus(static_cast<int64_t>(energy) * 2));
}

void UiCanvas_GameOver::DoubleEnergyWithAd_Clicked() {
    if (isClosing() || itemClicked) return;
    if (HasNoAds()) {
        ShowEnergyDoubled(Analytics::ENERGY_GAIN_REASON::no_ads_double_energy);
        return;
    }
    adClickTimer = 1.0f;
    itemClicked = true;
    WatchVideoFor(AdPlacement::double_energy);
}

// With ads switched off the reward is granted at once, as if the video had been watched. With ads
// on but none ready nothing is paid, and the press guard runs out by itself in Update.
void UiCanvas_GameOver::WatchVideoFor(AdPlacement placement) {
    if (AdsOn()) {
        if (MainBase::IsAdAvailable()) {
            if (MainBase* main = MainBase::instance()) main->WatchAd(placement, Brisko::Base::AdType::video, "", false);
        }
    } else {
        AdWatched(placement);
    }
}

// Handles the two reward placements of this screen; any other placement passes through without
// effect.
void UiCanvas_GameOver::AdWatched(AdPlacement placement) {
    if (placement == AdPlacement::double_energy) {
        ShowEnergyDoubled(Analytics::ENERGY_GAIN_REASON::double_energy_ad);
    } else if (placement == AdPlacement::double_coins) {
        PayMultipliedCoins(SOURCE::coins_doubled_with_ad);
        ShowCoinsMultiplied(Multiplier());
        if (playmode == Enums::PLAYMODE::mission) {
            if (GUIPanels* panels = GUIPanels::instance()) {
                const int64_t coins = Stat(RUNTIMESTAT::CoinsCollected);
                // Missions also get a popup with the multiplied total, such as x80 for 40 coins at
                // 2; a free run only updates its texts.
                panels->ShowGUIPopupAsync(Enums::PopupType::ClaimReward, Loc::getString(Loc::ID::txt_collect_reward), "",
                                          "x" + std::to_string(coins * Multiplier()), {ResLoad::GetImageAsync(ResLoad::Images::Icon_Coins)});
            }
        }
    }
}

// Outside a mission with stars this only logs. Otherwise CloseClicked leads on through RunClicked,
// and the amount TakePending returns for the Ok answer is credited under the stored source.
void UiCanvas_GameOver::RewardClaimedPopupClosed() {
    if (!MissionWithStars()) {
        Debuger::Log("UiCanvas_GameOver.RewardClaimedPopupClosed");
        return;
    }
    CloseClicked();
    const int32_t paid = PlayerTools::TakePending(PlayerTools::CoinsToAdd, PlayerTools::RewardAnswer::Ok,
                                                  PlayerTools::PendingHold::Pending);
    if (DataHandler* data = DataHandler::instance()) data->CoinsGiven(paid, PlayerTools::CurrencySource, true);
}

// Same path as RewardClaimedPopupClosed, but the pending coins are settled with the Normal answer,
// so a change to one handler usually belongs in both.
void UiCanvas_GameOver::RewardClaimedNormalPopupClosed() {
    if (!MissionWithStars()) {
        Debuger::Log("UiCanvas_GameOver.RewardClaimedNormalPopupClosed");
        return;
    }
    CloseClicked();
    const int32_t paid = PlayerTools::TakePending(PlayerTools::CoinsToAdd, PlayerTools::RewardAnswer::Normal,
                                                  PlayerTools::PendingHold::Pending);
    if (DataHandler* data = DataHandler::instance()) data->CoinsGiven(paid, PlayerTools::CurrencySource, true);
}

// Carries out the action that was put off for the ad. It does not ask ForcedAdEligible again,
// since that could start another ad in place of the action.
void UiCanvas_GameOver::ForcedAdClosed(AdPlacement placement) {
    switch (placement) {
        case AdPlacement::forcedAd_missionComplete_interstitial: NextMissionClicked(); break;
        case AdPlacement::forcedAd_restartMission_interstitial:
            // Energy is tried only now, after the ad; if it fails, no load starts.
            if (TryRestartMission()) {
                PauseFade();
                LoadMenu("2", GAMESTATE::Game);
            }
            break;
        case AdPlacement::forcedAd_restartFreeRun_interstitial: RestartFreeRun(); break;
        case AdPlacement::forcedAd_closeGameOver:
            PauseFade();
            LoadMenu("", GAMESTATE::MainMenu);
            break;
        default:
            // A placement without a case still leads to the main menu, so the player is not left
            // here with no action following the ad.
            Log::WriteError("Unhandled forced ad type. Returning main menu for safety");
            PauseFade();
            LoadMenu("", GAMESTATE::MainMenu);
            break;
    }
}
