// The popup's answers routed to the screens under it: the continue screen, the mission journal, the reward
// screens, the character upgrade, the home screen's event popup and the race start from the intro popup.
#include <string>
#include <vector>

#include "assets/ResLoad.h"
#include "characters/CharacterEnums.h"
#include "core/Debuger.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/random/Random.h"
#include "engine/serialize/EnumNames.h"
#include "ghosts/MultiplayerController.h"
#include "level/LevelController.h"
#include "screens/meta/UICanvas_SpecialOffer.h"
#include "screens/meta/UiCanvas_CharacterUpgrade.h"
#include "screens/meta/UiCanvas_Leaderboards.h"
#include "screens/meta/UiCanvas_LoginCalendar.h"
#include "screens/meta/UiCanvas_MultiplayerRewardScreen.h"
#include "screens/meta/UiCanvas_OfferView.h"
#include "screens/meta/UiCanvas_Shop.h"
#include "screens/meta/UiCanvas_SingleRunUnlock.h"
#include "screens/meta/UiCanvas_TrophyRoad.h"
#include "screens/meta/UiCanvas_WheelOfFortune.h"
#include "screens/run/UiCanvas_ContinueRun.h"
#include "screens/run/UiCanvas_GameOver.h"
#include "screens/run/UiCanvas_Home.h"
#include "screens/run/UiCanvas_MissionJournal.h"
#include "services/Analytics.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/Loc.h"
#include "ui/UIController.h"
#include "ui/UiCanvas_Popup.h"

using Brisko::Base::GAMESTATE;
using Brisko::Base::GUIPANEL;
using Enums::PopupType;

namespace {

// Null until the panel manager exists, so the callers here test the pointer before they use it.
GUIPanels* Panels() { return GUIPanels::instance(); }

// The screen of that type while it is open.
template <class T>
T* OpenScreen(GUIPANEL panel) {
    // Null stands for three cases alike: no panel manager, a panel that is not active, or an
    // instance of another class than T. One null check by the caller therefore covers them all.
    GUIPanels* panels = Panels();
    if (panels == nullptr || !panels->isPanelActive(panel)) return nullptr;
    return dynamic_cast<T*>(panels->GetInstance(panel));
}

// Without a main object this answers DatabaseLoad. That value is neither MainMenu nor Game, so the
// checks for those two states fail and no race start or in-run handling happens.
GAMESTATE State() {
    const Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance();
    return main != nullptr ? main->gameState() : GAMESTATE::DatabaseLoad;
}

// A missing config counts as not forced, so an update popup can then be closed as usual.
bool ForcedUpdate() {
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    return tuning != nullptr && tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::ForcedUpdate);
}

// Goes through the input hub as if the start button had been pressed, with the play mode passed on
// as text. Without a hub nothing starts and the caller is not told.
void StartGame(const char* playMode, engine::Transform* instance) {
    if (EventHandlerBase* hub = EventHandlerBase::instance())
        hub->DefaultBehaviour(Brisko::Input::ID::Button_StartGame, playMode, instance);
}

void LoadMenu(const std::string& arg, GAMESTATE state) {
    if (Main* main = Main::instance()) main->loadMenu(arg, state);
}

}  // namespace

// Work that must follow the popup's end whichever button closed it, so it sits here and not in the
// button handlers.
void UiCanvas_Popup::destroyed() {
    if (PopupTypeSet == PopupType::EventPopup) {
        if (auto* home = OpenScreen<UiCanvas_Home>(GUIPANEL::UiCanvas_Home)) home->EventPopupClosed();
    } else if (PopupTypeSet == PopupType::ClaimReward) {
        // A claimed reward may have changed the balances, so the bar's energy and coin texts are
        // refreshed once the popup goes. The bar can be absent, and then there is nothing to
        // refresh.
        if (UIController* bar = UIController::instance()) {
            bar->UpdateEnergyText();
            bar->UpdateCoinsText(true);
        }
        Debuger::Log("更新金币");
    }
}

// Handles both answer buttons: ok tells which one was pressed, and close is the caller's wish to
// close the popup. The popup type picks the screen that gets the answer, then the popup closes if
// still wanted, and last comes the check for a race start.
void UiCanvas_Popup::Answer(bool ok, bool close) {
    Debuger::Log((ok ? "PopupOkClicked:" : "PopupNormalClicked:") + engine::EnumToString(PopupTypeSet));
    // Read by ClosePopupClicked, which logs the closing of a reward popup only when no answer came
    // before it.
    okHandled = true;
    // Starts as the caller's wish and can only be turned off below. A caller that passes false
    // never gets the popup closed here.
    bool closeHere = close;
    switch (PopupTypeSet) {
        case PopupType::OutOfEnergy:
            // False means a menu load was asked for instead of a direct start, and the popup is
            // then not closed from here.
            if (!OutOfEnergyFreeRun(ok)) closeHere = false;
            break;
        case PopupType::OutOfCoins:
            // Both buttons report the same to the continue screen, since ok is not passed on.
            if (auto* screen = OpenScreen<UiCanvas_ContinueRun>(GUIPANEL::UiCanvas_ContinueRun))
                screen->PopupClosed(this, PopupType::OutOfCoins, false);
            break;
        case PopupType::ClaimReward: RewardScreenAnswer(ok, false); break;
        case PopupType::UpdateAvailable:
            // A forced update keeps its popup open after either answer, so the player cannot get
            // past it.
            if (ForcedUpdate()) closeHere = false;
            break;
        case PopupType::ClaimRewardLocation:
            if (auto* journal = OpenScreen<UiCanvas_MissionJournal>(GUIPANEL::UiCanvas_MissionJournal)) {
                if (ok)
                    journal->ClaimRewardPopupClosed();
                else
                    journal->ClaimRewardPopupNormal();
            }
            break;
        case PopupType::ClaimRewardAd: RewardScreenAnswer(ok, true); break;
        // Types without a case have no screen to tell; they only close and go through the race
        // check.
        default: break;
    }
    // The close comes before TryRaceStart because that method goes on only when the home screen is
    // the single active panel.
    if (closeHere) CloseTopPopup();
    TryRaceStart();
}

// Gives the answer to one screen, the first open one in the order of this chain, so the order
// decides when several are open at once. Only some screens tell ok from the normal answer; the
// others get the same call for both. The result is false when no screen took the answer.
bool UiCanvas_Popup::RewardScreenAnswer(bool ok, bool claimRewardAd) {
    // Tests only that the panel is active, without asking for its class as OpenScreen does.
    auto open = [](GUIPANEL panel) {
        const GUIPanels* panels = Panels();
        return panels != nullptr && panels->isPanelActive(panel);
    };
    auto named = [](const char* screen) { Debuger::Log(screen); };
    if (auto* s = OpenScreen<UiCanvas_MissionJournal>(GUIPANEL::UiCanvas_MissionJournal)) {
        named("UiCanvas_MissionJournal");
        ok ? s->ClaimRewardPopupClosed() : s->ClaimRewardPopupNormal();
    } else if (auto* s2 = OpenScreen<UiCanvas_Leaderboards>(GUIPANEL::UiCanvas_Leaderboards)) {
        named("UiCanvas_Leaderboards");
        s2->ClaimRewardClosed();
    } else if (auto* s3 = OpenScreen<UiCanvas_TrophyRoad>(GUIPANEL::UiCanvas_TrophyRoad)) {
        named("UiCanvas_TrophyRoad");
        // The normal claim needs both a refusal and the ad variant. For example, ok false with
        // claimRewardAd true gives the normal claim, while ok false on a plain reward popup still
        // ends in ClaimRewardsPopupClosed.
        if (!ok && claimRewardAd)
            s3->ClaimRewardNormalClosed();
        else
            s3->ClaimRewardsPopupClosed();
    } else if (auto* s4 = OpenScreen<UiCanvas_GameOver>(GUIPANEL::UiCanvas_GameOver)) {
        named("UiCanvas_GameOver");
        ok ? s4->RewardClaimedPopupClosed() : s4->RewardClaimedNormalPopupClosed();
    } else if (auto* s5 = OpenScreen<UiCanvas_LoginCalendar>(GUIPANEL::UiCanvas_LoginCalendar)) {
        named("UiCanvas_LoginCalendar");
        ok ? s5->RewardPopupClosed() : s5->NormalReward();
    } else if (auto* s6 = OpenScreen<UiCanvas_Shop>(GUIPANEL::UiCanvas_Shop)) {
        named("UiCanvas_Shop");
        s6->RewardPopupClosed();
    } else if (auto* s7 = OpenScreen<UiCanvas_SingleRunUnlock>(GUIPANEL::UiCanvas_SingleRunUnlock)) {
        named("UiCanvas_SingleRunUnlock");
        s7->RewardPopupClosed();
    } else if (auto* s8 = OpenScreen<UiCanvas_WheelOfFortune>(GUIPANEL::UiCanvas_WheelOfFortune)) {
        named("UiCanvas_WheelOfFortune");
        s8->RewardPopupClosed();
    } else if (auto* s9 = OpenScreen<UICanvas_SpecialOffer>(GUIPANEL::UICanvas_SpecialOffer)) {
        named("UICanvas_SpecialOffer");
        s9->RewardPopupClosed();
    } else if (auto* s10 = OpenScreen<UiCanvas_OfferView>(GUIPANEL::UiCanvas_OfferView)) {
        named("UiCanvas_OfferView");
        s10->RewardPopupClosed();
    } else if (auto* s11 = OpenScreen<UiCanvas_CharacterUpgrade>(GUIPANEL::UiCanvas_CharacterUpgrade)) {
        named("UiCanvas_CharacterUpgrade");
        ok ? s11->AdWatched() : s11->Normal();
    } else if (!claimRewardAd && open(GUIPANEL::UiCanvas_MultiplayerRewardScreen)) {
        named("UiCanvas_MultiplayerRewardScreen");
        // The branch was entered on the active test alone, so the cast can still give null. The
        // answer counts as taken even then.
        if (auto* s12 = OpenScreen<UiCanvas_MultiplayerRewardScreen>(GUIPANEL::UiCanvas_MultiplayerRewardScreen))
            s12->RewardPopupClosed();
    } else {
        return false;
    }
    return true;
}

// Starts a run from wherever the player is and returns whether the popup may be closed by the
// caller. Only the main menu gives true; the other states go through loadMenu and give false.
bool UiCanvas_Popup::OutOfEnergyFreeRun(bool ok) {
    // Must come before the panels are closed, because OpenScreen finds a screen only while its
    // panel is active.
    if (auto* upgrade = OpenScreen<UiCanvas_CharacterUpgrade>(GUIPANEL::UiCanvas_CharacterUpgrade))
        upgrade->OutOfEnergy_StartFreeRunClicked();
    if (GUIPanels* panels = Panels()) panels->CloseAllGUIPanels(GUIPANEL::None, false);
    switch (State()) {
        case GAMESTATE::MainMenu:
            StartGame("0", transform());
            // The start is the same for both answers; ok changes only the log.
            if (ok) {
                Debuger::Log("开始游戏");
            } else {
                Debuger::Log("PopupNormalClicked");
                Debuger::Log("====开始游戏======");
            }
            return true;
        case GAMESTATE::MissionArea: LoadMenu("17", GAMESTATE::MainMenu); return false;
        // Covers a running game and every other state, including the DatabaseLoad that State gives
        // without a main object.
        default: {
            const Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance();
            // Null when there is no main object or the statistics are of another class. The start
            // source then keeps its earlier value, as it does for mission type 0.
            const auto* stats =
                main != nullptr ? dynamic_cast<const RuntimeStatistics*>(main->RuntimeStatisticsBaseValues.get()) : nullptr;
            if (stats != nullptr && static_cast<int32_t>(stats->MissionType()) != 0)
                Analytics::Instance().gameStartedFrom = "free_run";
            LoadMenu("0", GAMESTATE::Game);
            return false;
        }
    }
}

// Called after each answer, so it has to turn away everything but the multiplayer intro answered
// in the main menu. The steps below run only when home is the one active panel; any further panel
// stops the start without a message.
void UiCanvas_Popup::TryRaceStart() {
    if (PopupTypeSet != PopupType::MultiplayerIntro || State() != GAMESTATE::MainMenu) return;
    GUIPanels* panels = Panels();
    if (panels == nullptr || panels->activePanelCount() != 1 || !panels->isPanelActive(GUIPANEL::UiCanvas_Home)) return;
    // 1. The race starts from the main menu, which closes.
    Analytics::Instance().gameStartedFrom = "main_menu";
    panels->CloseGUIPanel(GUIPANEL::UiCanvas_Home, false, false);
    // 2. A character that may not race is swapped for one that may.
    if (DataHandler* data = DataHandler::instance()) {
        // Settled before the start, so that the race does not begin with a character the rules
        // turn down. An allowed selection skips the whole block and keeps the player object as it
        // is.
        const Enums::Character selected = data->SelectedCharacter();
        if (!MultiplayerController::CanUseCharacterForMultiplayer(selected, false, false)) {
            // The candidates: the character asset's entries that are unlocked and allowed by the race rules.
            std::vector<Enums::Character> candidates;
            const ResLoad* loader = ResLoad::instance();
            if (const CharacterInfoAsset* characters = loader != nullptr ? loader->characterInfoAsset.get() : nullptr) {
                for (size_t i = 0; i < characters->Characters.size(); ++i) {
                    // Entry 0 of the asset is character value 1, so the index is raised by one.
                    // Reordering the asset's entries would pair them with other characters.
                    const auto c = static_cast<Enums::Character>(static_cast<int32_t>(i) + 1);
                    if (MultiplayerController::CanUseCharacterForMultiplayer(c, true, true)) candidates.push_back(c);
                }
            }
            // Kept when the list is empty, which also happens when the loader or the character
            // asset is missing.
            Enums::Character character = Enums::Character::Tibbo;
            if (candidates.empty()) {
                Log::WriteError("No available characters for multiplayer. Defaulting to Tibbo.");
            } else {
                // Needs an upper bound that is never drawn: with three candidates the call is
                // Range(0, 3), and a 3 would read past the end.
                character = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(candidates.size())))];
            }
            // Replaces the player's own selection, and nothing in this method puts the old one
            // back. The selection and the new player object are changed together so that they name
            // the same character.
            data->SelectedCharacter(character);
            LevelController::InstantiatePlayer(character, Enums::AccessoryType::None, true, Enums::CharacterType::Player,
                                               false, false);
        }
    }
    // 3. Clear the race statistics of before.
    if (Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance()) {
        // Has to happen before the start below, or the new race would begin with the last one's
        // numbers.
        if (auto* stats = dynamic_cast<RuntimeStatistics*>(main->RuntimeStatisticsBaseValues.get()))
            stats->ClearCurrentMultiplayerStatistics(true);
    }
    // 4. Start the race.
    StartGame("3", nullptr);
    Debuger::Log("开始游戏");
}

// The close button, as opposed to an answer. Some types hand work to another screen first, and two
// paths return without closing the popup: a forced update, and most popup types during a run.
void UiCanvas_Popup::ClosePopupClicked() {
    Debuger::Log("ClosePopupClicked");
    if (PopupTypeSet == PopupType::UpdateAvailable) {
        if (ForcedUpdate()) return;
        // The calendar is opened from here only while the flag says it has not been shown, and
        // only with home open.
        if (!UiCanvas_Home::LoginCalendarShowed) {
            if (auto* home = OpenScreen<UiCanvas_Home>(GUIPANEL::UiCanvas_Home)) home->ShowLoginCalendarAutomatically(true);
        }
    }
    // For these two types closing counts as an answer.
    if (PopupTypeSet == PopupType::OutOfCoins || PopupTypeSet == PopupType::OutOfTokens) okHandled = true;
    if (PopupTypeSet == PopupType::ClaimReward && !okHandled) Debuger::Log("点击关闭按钮的相关处理");
    // During a run the popup stands between the player and the continue decision, so that decision
    // has to be passed on.
    if (State() == GAMESTATE::Game) {
        if (PopupTypeSet == PopupType::OutOfCoins) {
            if (auto* screen = OpenScreen<UiCanvas_ContinueRun>(GUIPANEL::UiCanvas_ContinueRun))
                screen->PopupClosed(this, PopupType::OutOfCoins, false);
        } else if (PopupTypeSet == PopupType::SaveBonus) {
            if (auto* screen = OpenScreen<UiCanvas_ContinueRun>(GUIPANEL::UiCanvas_ContinueRun)) screen->CloseClicked();
        } else {
            // Any other type closed during a run ends it and goes to the main menu. The return
            // skips the close below, leaving the popup to the menu load.
            LoadMenu("", GAMESTATE::MainMenu);
            return;
        }
    }
    CloseTopPopup();
}

// Pays out what the ad was watched for. Types without a payout of their own just close.
void UiCanvas_Popup::AdWatched() {
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    switch (PopupTypeSet) {
        case PopupType::OutOfCoins:
        case PopupType::OutOfTokens: {
            // Coins and tokens share this path, and the flag picks the amount, the currency and
            // the picture, so the three must stay in step.
            const bool coins = PopupTypeSet == PopupType::OutOfCoins;
            // Without a config the amount is 0, and the reward popup still appears, reading "x0".
            const int32_t amount = tuning == nullptr ? 0 : (coins ? tuning->CoinsFromAd : tuning->TokensFromAd);
            if (DataHandler* data = DataHandler::instance())
                data->GiveCurrency(coins ? Brisko::Base::GLOBALTYPE::Currency_Coins : Brisko::Base::GLOBALTYPE::Currency_Customize,
                                   amount, Analytics::CURRENCY_SOURCE::ad_watched, false);
            Debuger::Log("===发放金币===");
            // Closed before the reward popup is asked for, because the close acts on the top popup
            // and could otherwise hit the new one.
            CloseTopPopup();
            if (GUIPanels* panels = Panels()) {
                const ResLoad::Images picture = coins ? ResLoad::Images::Icon_Coins : ResLoad::Images::Token_Customize;
                panels->ShowGUIPopupAsync(PopupType::ClaimReward, Loc::getString(Loc::ID::txt_collect_reward), "",
                                          "x" + std::to_string(amount), {ResLoad::GetImageAsync(picture)}, false, nullptr);
            }
            break;
        }
        case PopupType::SaveBonus:
            // The continue screen gets the ad result before the popup goes; if it is not open, the
            // popup only closes.
            if (auto* screen = OpenScreen<UiCanvas_ContinueRun>(GUIPANEL::UiCanvas_ContinueRun))
                screen->AdWatched(Brisko::Base::AdPlacement::continue_run);
            CloseTopPopup();
            break;
        default: CloseTopPopup(); break;
    }
}
