/*
 * Drives the main menu's home panel: it chooses which buttons, badges and hints are visible, runs
 * a boot chain on the first opening, and turns clicks into game starts, character changes or other
 * panels. init settles button visibility from mission progress and tuning, show handles an
 * opening, and Update repeats the badge check on a timer. canCheckNotificationsAndHints gates that
 * check in both show and Update; init can set it, and show clears it when it picks a menu
 * tutorial. PanelActivatedOnce separates the first opening from later ones. Progress, energy and
 * the selected character live in DataHandler and its UserData, read through helpers that fall back
 * to zero, false or None when those objects are absent.
 */
#include "screens/run/UiCanvas_Home.h"

#include <algorithm>
#include <charconv>

#include "assets/ResLoad.h"
#include "assets/ResLoadBase.h"
#include "characters/CharacterInfoAsset.h"
#include "characters/MenuCharController.h"
#include "core/Debuger.h"
#include "core/Gval.h"
#include "core/LoadingBase.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/MainBase.h"
#include "core/RuntimeStatistics.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "data/FeatureOnOff.h"
#include "data/GeneralConfigsAsset.h"
#include "data/TutorialSystem.h"
#include "engine/object/GameObject.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/scene/Instantiate.h"
#include "characters/MainMenuCamera.h"
#include "services/Analytics.h"
#include "services/EditionFlags.h"
#include "services/GameTool.h"
#include "services/SDKManager.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/Loc.h"
#include "ui/UiCanvas_Popup.h"

using Brisko::Base::GUIPANEL;
using Brisko::Base::RUNTIMESTAT;
using Brisko::UserDataHandling::IntValueFlag;
using Brisko::UserDataHandling::IntValues;
using Brisko::UserDataHandling::LongValues;
using Flags = GeneralConfigsAsset::BOOLEANFLAGS;

namespace {

constexpr const char* kHandTemplate = "Prefabs/Menu/Tutorial/Tutorial_Hand_Click-Here";
// Seconds in one day; turns the time since the login calendar's cycle start into whole days.
constexpr int32_t kDayStartSeconds = 86400;

DataHandler* Data() { return DataHandler::instance(); }
// Null when there is no DataHandler, so callers must test the result before reading or writing a
// value.
UserData* Store() {
    DataHandler* data = Data();
    return data != nullptr ? data->userData() : nullptr;
}
int32_t IntValue(IntValues slot) {
    UserData* store = Store();
    return store != nullptr ? store->getInt(slot) : 0;
}
// Reads, adds and writes back in one step. Without a store the amount is dropped.
void AddInt(IntValues slot, int32_t amount) {
    if (UserData* store = Store()) store->setInt(slot, store->getInt(slot) + amount);
}
bool SaveFlag(IntValueFlag flag) {
    UserData* store = Store();
    return store != nullptr && store->getIntFlag(flag);
}
void SetSaveFlag(IntValueFlag flag, bool value) {
    if (UserData* store = Store()) store->setIntFlag(flag, value);
}
// A missing tuning asset counts as the flag being off.
bool TuningFlag(Flags flag) {
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    return tuning != nullptr && tuning->CheckFlag(flag);
}
// Never null: without a loaded asset the caller gets a default-constructed one that lives until
// the program ends, so the reference can be held and thresholds such as MPAvailableAfterMission
// fall back to the class's own defaults.
const GeneralConfigsAsset& TuningOrDefault() {
    static const GeneralConfigsAsset fallback;
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    return tuning != nullptr ? *tuning : fallback;
}
bool ShowTutorial() {
    const FeatureOnOffAssetBase* features = DataHandler::Features();
    return features != nullptr && features->showTutorial;
}
// 0 also stands for missing data, so without a DataHandler the player is treated like one who has
// finished no mission.
int32_t Completed() {
    DataHandler* data = Data();
    return data != nullptr ? data->GetCompletedMissionsCount() : 0;
}
int64_t LifetimeRuns() {
    UserData* store = Store();
    return store != nullptr ? store->getStat(RUNTIMESTAT::CountRuns) : 0;
}
GUIPanels* Panels() { return GUIPanels::instance(); }

// Switches the whole game object, not just the component, and ignores an unset reference, so
// callers need no check of their own.
template <class T>
void Show(const engine::Ptr<T>& c, bool visible) {
    if (c) c->gameObject()->SetActive(visible);
}

// Entries that are null or another kind of panel give a null cast and are skipped, so only popups
// of type UpdateAvailable count.
bool UpdatePopupOpen() {
    GUIPanels* panels = Panels();
    if (panels == nullptr) return false;
    for (const auto& p : panels->panelsList) {
        const auto* popup = dynamic_cast<const UiCanvas_Popup*>(p.get());
        if (popup != nullptr && popup->PopupTypeSet == Enums::PopupType::UpdateAvailable) return true;
    }
    return false;
}

// The play mode is "1" from the free-run button and "2" from the mission button. Without an event
// hub the request is dropped.
void StartGame(const char* playMode, engine::Transform* source) {
    if (EventHandlerBase* hub = EventHandlerBase::instance()) hub->DefaultBehaviour(Brisko::Input::ID::Button_StartGame, playMode, source);
}

// Accepts text only if all of it is a decimal integer that fits int32_t: "7" and "-1" pass, while
// "7x", " 7", "+7" and "" fail. from_chars stops at the first character it can't use, hence the
// comparison with end. After "7x" out already holds 7, so the result must be tested before out is
// used.
bool ParseInt(const std::string& text, int32_t& out) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && !text.empty();
}

}  // namespace

// ---- line-up ----

Enums::Character UiCanvas_Home::LineUpCharacter(int32_t i) {
    // TODO(stub): the line-up's background characters (MenuCharController.charModels) come with the
    // line-up; until then position 0 is the selected character and the others show none.
    if (i != 0) return Enums::Character::None;
    // Follows the stored selection, so button arguments built from it go stale when the selection
    // changes; PerformCharacterSwap rebuilds them for that reason.
    DataHandler* data = Data();
    return data != nullptr ? data->SelectedCharacter() : Enums::Character::None;
}

// ---- panel hooks ----

void UiCanvas_Home::init(const PanelArgs& args, const LinkedLoads& linkedLoads) {
    (void)linkedLoads;
    Show(ShopButton, false);
    RuntimeStatistics* stats = Main::instance() != nullptr ? Main::instance()->RuntimeStatisticsValues : nullptr;
    // TODO(stub): the player's 24-hour leaderboard score comes with the leaderboard simulation; 0 until then.
    if (stats != nullptr) stats->PlayerLeaderboardScoreBeforeRun = 0;
    // TODO(stub): the trophy road's status comes with the trophy road; it stays Disabled until then.
    trophyRoadStatus = 0;

    const int32_t c = Completed();
    const GeneralConfigsAsset& tuning = TuningOrDefault();
    // With no mission completed and tutorials on, the menu is cut down to its basics, and this
    // branch leaves the notification checks as they were. With tutorials off, a new player takes
    // the other branch and only the progress limits there apply.
    if (c <= 0 && ShowTutorial()) {
        for (auto* b : {&MultiplayerButton, &LeaderboardsButton, &WheelOfFortuneButton, &FreeRunButton, &MissionJournalButton,
                        &LoginCalendarButton, &TrophyRoadButton}) {
            Show(*b, false);
        }
    } else {
        // These lines only hide and never turn a button back on. With one completed mission the
        // wheel is hidden; from two on it keeps the state it had.
        if (c < tuning.MPAvailableAfterMission) Show(MultiplayerButton, false);
        if (c <= 1) Show(WheelOfFortuneButton, false);
        if (trophyRoadStatus == 0) Show(TrophyRoadButton, false);
        CheckOfferButtons();
        canCheckNotificationsAndHints = true;
    }
    // Stands after both branches because it applies whatever the progress is.
    if (TuningFlag(Flags::TightEnergy)) Show(FreeRunButton, false);

    for (size_t i = 0; i < characterButtons.size(); ++i) {
        InputListener* button = characterButtons[i].get();
        if (button == nullptr) continue;
        const Enums::Character character = LineUpCharacter(static_cast<int32_t>(i));
        // The character's number travels as text in the button's first argument and
        // CharacterClicked parses it back. SetArgs takes both arguments, so the second is handed
        // back unchanged.
        button->SetArgs(std::to_string(static_cast<int32_t>(character)), button->arg2);
        if (i == 1 && character == Enums::Character::Tibbo_Cape && !SaveFlag(IntValueFlag::Offer_CapeCharacter_Bought)) {
            Show(BGCharacterOfferButton, true);
        }
    }
    if (!args.empty()) {
        // A GUIPANEL as first argument makes home open that panel as well. The pointer form of
        // any_cast gives null for another type instead of throwing, so a different argument is
        // ignored.
        if (const auto* next = std::any_cast<GUIPANEL>(&args[0]); next != nullptr && Panels() != nullptr) Panels()->ShowGuiPanelAsync(*next);
    }
    MainMenuCamera* menuCamera = MainMenuCamera::instance();
    MenuCharController* lineUp = menuCamera != nullptr ? menuCamera->MenuCharacterController.get() : nullptr;
    // Without a camera or line-up there is no input lock to respect, so the buttons are enabled at
    // once. A line-up that doesn't allow input yet leaves them as they are.
    if (lineUp == nullptr || lineUp->AllowInput()) EnableOwnCharacterButtons(true);
    SDKManager::Instance().UmCustomeEvent(AnalyticsEvents::MainUI_show);
}

void UiCanvas_Home::show() {
    // The store edition decides: the shop button only in the test build, more games only in one store.
    if (m_objShopBtn) m_objShopBtn->SetActive(EditionFlags::IsTest);
    if (m_objMoreGameBtn) m_objMoreGameBtn->SetActive(EditionFlags::IsOppo);
    DataHandler* data = Data();
    // Must be set before the tutorial choice below, which compares it with CustomPib.
    CharacterToUpgrade = data != nullptr ? data->SelectedCharacter() : Enums::Character::None;

    // TODO(stub): the trophy road's event popup (TrophyRoadEventEnabled, its road id, Birthday_Tibbo)
    // comes with the trophy road, which is off in this edition.
    const int32_t c = Completed();
    GUIPanels* panels = Panels();
    if (!PanelActivatedOnce) {
        // First opening only. PanelActivatedOnce is set here and tested by EventPopupClosed, which
        // may call show only while it is still false.
        AddInt(IntValues::DailyLaunchCount, 1);
        CheckFirstShowingAfterBoot();
        ShowRefusedSaveNotice();
        PanelActivatedOnce = true;
        SetSaveFlag(IntValueFlag::DailyFirstBootDone, true);
    } else if (panels != nullptr && panels->activePanelCount() == 1 && panels->loadingPanelsCount() == 1) {
        // Reached on later openings, and only when exactly one panel is active and one is loading.
        // At most one tutorial is picked per opening, with multiplayer first: if its threshold
        // were 3 and the player had completed 3 missions without seeing it, the upgrade tutorial
        // would have to wait for another opening.
        const GeneralConfigsAsset& tuning = TuningOrDefault();
        if (ShowTutorial() && !SaveFlag(IntValueFlag::MultiplayerTutorialSeen) && c >= tuning.MPAvailableAfterMission) {
            if (TutorialSystem* tutorials = TutorialSystem::GetOrCreate()) tutorials->TryShowMenuTutorial(IntValueFlag::MultiplayerTutorialSeen);
            // Takes effect at once: the badge check further down is skipped for this opening, and
            // so are the timed ones in Update.
            canCheckNotificationsAndHints = false;
        } else if (ShowTutorial() && !SaveFlag(IntValueFlag::CharacterUpgradeTutorialSeen) && c > 0 &&
                   CharacterToUpgrade == Enums::Character::CustomPib) {
            if (TutorialSystem* tutorials = TutorialSystem::GetOrCreate()) tutorials->TryShowMenuTutorial(IntValueFlag::CharacterUpgradeTutorialSeen);
            canCheckNotificationsAndHints = false;
        }
        // TODO(stub): the forced return offer (ReturnToMainMenu_Autom) comes with the offers; this edition
        // has none.
    }
    PanelOpenedFromDailyMissionLocalNotification = false;
    if (TuningFlag(Flags::SimplifiedUIFlow)) Show(MissionJournalButton, false);
    AddInt(IntValues::DailyHomeOpenedCount, 1);
    // Has to come after the tutorial choice, which may just have cleared the flag. The true
    // argument adds the stunt price scan that the timed checks leave out.
    if (canCheckNotificationsAndHints) CheckNotificationsAndHints(true);
    if (GameTool::IsShowBackMission) {
        // A one-time request, cleared before the journal opens so that the next opening of home
        // doesn't jump there again.
        GameTool::IsShowBackMission = false;
        if (panels != nullptr) panels->ShowGUIPanel(GUIPANEL::UiCanvas_MissionJournal);
    }

    std::string line = "home shows";
    // Holds pointers to the members, so nothing is copied; unset buttons are skipped in the loop.
    // The order here is the order of names in the log line.
    const std::pair<const engine::Ptr<InputListener>*, const char*> named[] = {
        {&MissionButton, "Mission"},         {&FreeRunButton, "FreeRun"},  {&MissionJournalButton, "Journal"},
        {&LeaderboardsButton, "Leaderboards"}, {&LoginCalendarButton, "LoginCalendar"}, {&WheelOfFortuneButton, "Wheel"},
        {&ShopButton, "Shop"},               {&TrophyRoadButton, "TrophyRoad"}, {&MultiplayerButton, "Multiplayer"},
    };
    for (const auto& [button, name] : named) {
        // activeSelf looks at the button's own switch only, so a button under an inactive parent
        // is still listed.
        if (*button && (*button)->gameObject()->activeSelf()) {
            line += ' ';
            line += name;
        }
    }
    Debuger::Log(line);
}

void UiCanvas_Home::Update() {
    // Time adds up even while checks are off, so once they are allowed again the next frame may
    // run one straight away. The timer is then reset to zero, not reduced by the interval: with an
    // interval of 1.0 and a timer of 1.3, the extra 0.3 is dropped.
    updateTimer += Brisko::Base::MainBase::deltaTime;
    if (updateTimer >= updateInterval && canCheckNotificationsAndHints) {
        CheckNotificationsAndHints(false);
        updateTimer = 0.0f;
    }
}

// ---- start-up chain ----

void UiCanvas_Home::CheckFirstShowingAfterBoot() {
    DataHandler* data = Data();
    const int32_t c = Completed();
    if (data != nullptr) {
        const ResLoad* loader = ResLoad::instance();
        const int32_t missions = loader != nullptr && loader->missionsAsset ? static_cast<int32_t>(loader->missionsAsset->Missions.size()) : 0;
        // The completed count doubles as the zero-based index of the next mission. Out of 10
        // missions, 4 completed selects index 4, the fifth; all 10 completed is held at index 9.
        // With an empty or absent list the index is 0, which keeps missions - 1 from giving -1.
        data->SelectedMissionIndex(missions > 0 ? std::min(c, missions - 1) : 0);
    }
    // TODO(stub): the forced game-start subscription offer (GameStart_Autom) comes with the offers; this
    // edition has none, so the chain goes on at once.
    CheckStartUpRewards();
}

void UiCanvas_Home::ShowRefusedSaveNotice() {
    DataHandler* data = Data();
    // Needs a kept copy of the refused save and a flag not yet set, so the player is told once and
    // not at every boot.
    if (data == nullptr || !data->refusedSaveCopyKept() || SaveFlag(IntValueFlag::RefusedSaveNoticeSeen)) return;
    // The copy's path is in the log (where it was written); the player only learns that it exists.
    SetSaveFlag(IntValueFlag::RefusedSaveNoticeSeen, true);
    if (GUIPanels* panels = Panels())
        panels->ShowGUIPopupAsync(Enums::PopupType::SaveRefused, "", Loc::getString(Loc::ID::txt_saved_progress_not_read), "");
}

void UiCanvas_Home::CheckStartUpRewards() {
    startUpRewardsShouldBeChecked = false;
    // TODO(stub): the leaderboard's start-up check (LeaderboardStartUpCheck) comes with the leaderboard
    // simulation.
    if (IntValue(IntValues::LoginCalendarCycleStart) == 0) {
        // A start value of 0 means no cycle has begun. It must be started before the calendar is
        // considered below, because ShowLoginCalendarAutomatically counts days from it.
        if (DataHandler* data = Data()) data->StartNewLoginCalendarCycle();
    }
    // A fast startup still gets its calendar cycle but skips the automatic calendar.
    if (Brisko::Base::LoadingBase::fastStartup) return;
    // A player without a single counted run isn't shown the calendar; the flag is set as if it had
    // been.
    if (LifetimeRuns() == 0) {
        LoginCalendarShowed = true;
        return;
    }
    // TODO(stub): the leaderboards on application start (ShowLeaderboardOnApplicationStart) come with the
    // leaderboard screen.
    if (!UpdatePopupOpen()) ShowLoginCalendarAutomatically(false);
}

void UiCanvas_Home::ShowLoginCalendarAutomatically(bool force) {
    // force overrides only this popup test. The day count below still decides whether the calendar
    // opens.
    if (!force && UpdatePopupOpen()) return;
    LoginCalendarShowed = true;
    const int32_t start = IntValue(IntValues::LoginCalendarCycleStart);
    // Opens only if the whole days since the cycle start have caught up with the claims. If 180000
    // seconds have passed, the division gives 2: with 3 claims the method returns, with 2 the
    // calendar opens. On the first day the result is 0, so it opens until the first claim. A start
    // of 0 skips the test.
    if (start != 0 && (Tools::getSecondsSinceEpochNow() - start) / kDayStartSeconds < IntValue(IntValues::LoginCalendarClaimCount)) return;
    if (GUIPanels* panels = Panels()) panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_LoginCalendar);
}

// ---- badges and hints ----

void UiCanvas_Home::LoadHand(engine::Transform* anchor, bool leaderboard) {
    if (anchor == nullptr) return;
    // Set before the load begins, not when the hand appears, so that CheckHints can't start a
    // second hand in the frames between.
    hintActive = true;
    std::shared_ptr<AsyncLoad> load = ResLoadBase::LoadBundleAssetAsync(kHandTemplate, ".prefab", 0, 1);
    // The lambda captures nothing and gets everything as parameters: those are copied into the
    // coroutine's frame, whereas captures would vanish with the temporary lambda at the first
    // suspension.
    engine::StartCoroutine(*this, [](engine::Ptr<UiCanvas_Home> self, std::shared_ptr<AsyncLoad> load, engine::Ptr<engine::Transform> anchor,
                                     bool leaderboard) -> engine::Routine {
        while (load && !load->isDone()) co_await engine::NextFrame{};
        auto* original = load ? dynamic_cast<engine::GameObject*>(load->asset.get()) : nullptr;
        // Several frames may have passed, so the panel and the anchor are tested again; either may
        // have been destroyed meanwhile. A failed load or an asset that isn't a GameObject also
        // ends here.
        if (!self || !anchor || original == nullptr) co_return;
        engine::GameObject* hand = engine::Instantiate(original, anchor.get());
        // Only the leaderboard's hand is remembered, which lets LeaderboardShown remove it later.
        if (leaderboard) self->LeaderboardHintSet(hand->transform());
    }(engine::Ptr<UiCanvas_Home>(this), load, engine::Ptr<engine::Transform>(anchor), leaderboard));
}

void UiCanvas_Home::CheckNotificationsAndHints(bool panelStartCheck) {
    DataHandler* data = Data();
    const int32_t c = Completed();
    const GeneralConfigsAsset& tuning = TuningOrDefault();
    const bool stunts = data != nullptr && data->IsStuntsAvailable();
    // TODO(stub): the leaderboard's end of period (Leaderboard_HaveChallengeEnded) and the wheel's spins
    // (CheckFreeSpinTimer) come with their screens: no leaderboard badge, no spins left.
    const bool spinsLeft = false;
    if (c > 1) {
        Show(WheelOfFortuneNotificationImage, spinsLeft);
    }
    // Looks for a stunt of the selected character that the player can afford to upgrade. It runs
    // when the panel opens but not on timed checks, and it only ever turns the badge on.
    if (panelStartCheck && stunts && data != nullptr) {
        const ResLoad* loader = ResLoad::instance();
        const CharacterInfoAsset* characters = loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
        if (characters != nullptr) {
            const Enums::Character selected = data->SelectedCharacter();
            for (const auto& stunt : characters->GetCharacterStunts(selected)) {
                const int32_t level = data->GetCharacterStuntLevel(selected, stunt.StuntType);
                const int32_t last = stunt.StuntLevels.Length() - 1;
                const int32_t price = characters->GetCharacterStuntNextLevelUpgradePrice(selected, stunt.StuntType, level);
                // The last level has no upgrade: with 5 levels last is 4, so level 3 can qualify
                // and level 4 can't. A negative price is ruled out because any coin amount would
                // cover it. One match is enough to light the badge, hence the break.
                if (level < last && price >= 0 && data->CurrentCoinAmount() >= price) {
                    Show(CharacterNotificationImage, true);
                    break;
                }
            }
        }
    }
    if (c >= tuning.MPAvailableAfterMission && trophyRoadStatus != 0) {
        // TODO(stub): the trophy road's next target comes with the trophy road.
        Show(TrophyRoadNotificationIcon, false);
    }
    // Points to free run when no energy is left for missions. With MissionEnergyDisabled missions
    // cost none, so the badge stays off; it is also off without data.
    const bool energyEmpty = data != nullptr && data->GetEnergyAmount() <= 0;
    Show(FreeRunNotificationImage, energyEmpty && !TuningFlag(Flags::MissionEnergyDisabled));
}

void UiCanvas_Home::CheckHints() {
    const GeneralConfigsAsset& tuning = TuningOrDefault();
    // TODO(stub): the wheel's spins come with the wheel; none are left until then.
    const int32_t freeItem = IntValue(IntValues::Shop_FreeItemTimer) - Tools::getSecondsSinceEpoch();
    if (freeItem <= 0) {
        Show(ShopNotificationIcon, true);
        // The hand has stricter terms than the badge: no other hint may be active, and the seen
        // count must still be below ShowHintsCount.
        if (!hintActive && IntValue(IntValues::Hint_Shop_Seen_Count) < tuning.ShowHintsCount) LoadHand(ShopHintPositioner.get(), false);
    }
}

void UiCanvas_Home::CheckOfferButtons() {
    // TODO(stub): the special offers of the menu's placements come with the offers; this edition has none.
    if (Completed() == 0) {
        // With no completed mission the three placement buttons are hidden and
        // BGCharacterOfferButton is left alone; later on all four are hidden.
        Show(LeftOfferButton, false);
        Show(RightOfferButton, false);
        Show(BottomRightOfferButton, false);
        return;
    }
    Show(LeftOfferButton, false);
    Show(RightOfferButton, false);
    Show(BottomRightOfferButton, false);
    Show(BGCharacterOfferButton, false);
}

void UiCanvas_Home::LeaderboardHintSet(engine::Transform* hint) {
    if (hint == nullptr) return;
    // The previous hand is destroyed before the new one is stored, since the stored reference is
    // the way LeaderboardShown finds it. A null hint returns earlier and keeps the current hand.
    if (LeaderboardHint) engine::Object::Destroy(LeaderboardHint->gameObject());
    LeaderboardHint = hint;
}

void UiCanvas_Home::LeaderboardShown() {
    Show(LeaderboardsNotificationIcon, false);
    // hintActive is released only if a leaderboard hand was really there. Clearing it regardless
    // would let a second hint start while the shop's hand is still in use.
    if (LeaderboardHint) {
        engine::Object::Destroy(LeaderboardHint->gameObject());
        LeaderboardHint = nullptr;
        hintActive = false;
    }
}

void UiCanvas_Home::EventPopupClosed() {
    if (PanelActivatedOnce) {
        Debuger::Log("EventPopupClosed(), Event popup was activated again?");
        return;
    }
    // Runs the postponed first opening. show sets PanelActivatedOnce, so a repeated call ends in
    // the log message above.
    show();
}

void UiCanvas_Home::ShowCharTuto() {
    if (TutorialSystem* tutorials = TutorialSystem::GetOrCreate()) tutorials->TryShowMenuTutorial(IntValueFlag::CharacterUpgradeTutorialSeen);
}

void UiCanvas_Home::UpdateEnergyText() {
    DataHandler* data = Data();
    if (data == nullptr) return;
    const int32_t energy = data->GetEnergyAmount();
    // Reads as current over maximum, for example "3/5".
    if (energyText) energyText->text(std::to_string(energy) + "/" + std::to_string(data->MaxEnergy()));
    // At zero energy the mission button stops working but remains visible.
    if (MissionButton) MissionButton->enabled(energy > 0);
}

void UiCanvas_Home::UpdateEnergyTimerText() {
    DataHandler* data = Data();
    // The countdown matters only below the maximum: at 4 of 5 it is shown, at 5 of 5 hidden.
    if (data != nullptr) Show(energyTimerText, data->GetEnergyAmount() < data->MaxEnergy());
}

// ---- character buttons ----

void UiCanvas_Home::EnableCharacterButtons(bool enable) {
    // Finds the home panel through GUIPanels, so a caller needs no pointer to it. If there is no
    // home panel the call does nothing.
    GUIPanels* panels = Panels();
    if (auto* home = panels != nullptr ? panels->GetInstance<UiCanvas_Home>() : nullptr) home->EnableOwnCharacterButtons(enable);
}

void UiCanvas_Home::EnableOwnCharacterButtons(bool enable) {
    for (auto& button : characterButtons) Show(button, enable);
    // Hidden buttons keep their old labels; these are rewritten the next time the buttons are
    // enabled.
    if (!enable) return;
    // TODO(stub): the line-up's single-run bonus character comes with the line-up; there is none yet.
    const Enums::Character bonus = Enums::Character::None;
    const GeneralConfigsAsset& tuning = TuningOrDefault();
    for (size_t i = 0; i < characterButtons.size(); ++i) {
        const auto id = static_cast<int32_t>(i);
        if (i == 0) {
            SetCharacterButtonText(true, true, Loc::getString(Loc::ID::txt_selected), "", id);
        } else if (bonus != Enums::Character::None && LineUpCharacter(id) == bonus) {
            SetCharacterButtonText(true, false, Loc::getString(Loc::ID::txt_run_and_get), "+" + std::to_string(tuning.singleRunBonusCoins), id);
        } else {
            // The two-line layout with enable false switches off all three texts, which leaves the
            // button without a label.
            SetCharacterButtonText(false, false, "", "", id);
        }
    }
    // TODO(stub): the background character's offer (MenuBackgroundCharacter) comes with the offers.
    Show(BGCharacterOfferButton, false);
}

void UiCanvas_Home::SetCharacterButtonsArgs() {
    for (size_t i = 0; i < characterButtons.size(); ++i) {
        if (InputListener* button = characterButtons[i].get()) {
            button->SetArgs(std::to_string(static_cast<int32_t>(LineUpCharacter(static_cast<int32_t>(i)))), button->arg2);
        }
    }
}

void UiCanvas_Home::SetCharacterButtonText(bool enable, bool singleLine, const std::string& firstLine, const std::string& secondLine,
                                           int32_t buttonID) {
    // The range is tested before the cast to size_t, where a negative ID would turn into a huge
    // index.
    if (buttonID < 0 || buttonID >= static_cast<int32_t>(characterButtons.size()) || !characterButtons[static_cast<size_t>(buttonID)]) return;
    engine::Transform* button = characterButtons[static_cast<size_t>(buttonID)]->transform();
    engine::Text* texts[3] = {};
    for (int32_t i = 0; i < 3; ++i) {
        // Child 0 is the single-line label, children 1 and 2 the two lines of the other layout.
        // All three are looked up before any is changed, so a button built differently is left
        // untouched, not half updated.
        texts[i] = i < button->childCount() ? button->GetChild(i)->GetComponent<engine::Text>() : nullptr;
        if (texts[i] == nullptr) return;
    }
    if (singleLine) {
        texts[0]->enabled(true);
        // In this layout enable decides only whether the text is replaced; the label is switched
        // on either way.
        if (enable) texts[0]->text(firstLine);
        texts[1]->enabled(false);
        texts[2]->enabled(false);
    } else {
        if (enable) {
            texts[1]->text(firstLine);
            texts[2]->text(secondLine);
        }
        texts[1]->enabled(enable);
        texts[2]->enabled(enable);
        texts[0]->enabled(false);
    }
}

// ---- button actions ----

void UiCanvas_Home::CharacterClicked(const std::string& arg) {
    SDKManager::Instance().UmCustomeEvent(AnalyticsEvents::SkinUI_show);
    int32_t number = 0;
    GUIPanels* panels = Panels();
    // The range is checked before the number becomes an enum value, so a value outside 1 to 24
    // never reaches the data calls. A panel that is still loading blocks the click, which keeps
    // quick repeated clicks from opening several screens.
    if (!ParseInt(arg, number) || number < 1 || number > 24 || panels == nullptr || panels->loadingPanelsCount() > 0) return;
    DataHandler* data = Data();
    if (data == nullptr) return;
    const auto character = static_cast<Enums::Character>(number);
    const Enums::Character selected = data->SelectedCharacter();
    if (character == selected) {
        // The upgrade screen's arguments: the character, the panel to return to and the mission type.
        panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_CharacterUpgrade,
                                  {std::any(character), std::any(GUIPANEL::UiCanvas_Home), std::any(Enums::MissionType::None)});
        return;
    }
    // This character is neither swapped in nor sent to the unlock screen from here.
    if (character == Enums::Character::Tibbo_Cape) return;
    const ResLoad* loader = ResLoad::instance();
    const CharacterInfoAsset* characters = loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
    // True if the character's record takes its values from another character. Such a character
    // goes to the single-run screen even if it is unlocked; without the character asset this
    // counts as false.
    const bool copies = characters != nullptr && characters->Record(character).CopyValuesFrom != Enums::Character::None;
    // TODO(stub): the line-up's single-run bonus character comes with the line-up; there is none yet.
    const bool bonus = false;
    if (!copies && !bonus && data->IsCharacterUnlocked(character)) {
        // Only a direct swap ends here. Locked characters and those that copy their values fall
        // through to the unlock screen.
        PerformCharacterSwap(character, selected, false);
        return;
    }
    // The single-run unlock screen's arguments: the panel to return to, the mission type, the character.
    panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_SingleRunUnlock,
                              {std::any(GUIPANEL::UiCanvas_Home), std::any(Enums::MissionType::None), std::any(character)});
}

void UiCanvas_Home::PerformCharacterSwap(Enums::Character newCharacter, Enums::Character oldCharacter, bool startRunAfterSwap) {
    (void)oldCharacter;
    (void)startRunAfterSwap;
    // TODO(stub): the line-up's position swap and its teleport slots come with the line-up; the player
    // transform stays where the line-up put it.
    if (DataHandler* data = Data()) data->SelectedCharacter(newCharacter);
    SetCharacterButtonsArgs();
}

void UiCanvas_Home::ButtonStartFreeRunClicked() {
    GUIPanels* panels = Panels();
    // With mission energy off, a click first opens the leaderboard panel. The run starts from this
    // method only once that panel is active or loading.
    if (TuningFlag(Flags::MissionEnergyDisabled) && panels != nullptr &&
        !panels->isPanelActiveOrLoading(GUIPANEL::UiCanvas_FreeRunLeaderboard)) {
        panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_FreeRunLeaderboard);
        return;
    }
    Analytics::Instance().gameStartedFrom = "main_menu";
    Close(false, false);
    StartGame("1", transform());
}

void UiCanvas_Home::ButtonStartMissionClicked() {
    Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance();
    const bool inMainMenu = main != nullptr && main->gameState() == Brisko::Base::GAMESTATE::MainMenu;
    // Outside the main menu no mission can start, so nothing is spent and home stays.
    if (!inMainMenu) return;
    if (!TuningFlag(Flags::MissionEnergyDisabled)) {
        DataHandler* data = Data();
        if (data == nullptr) return;
        const ResLoad* loader = ResLoad::instance();
        const int32_t missions = loader != nullptr && loader->missionsAsset ? static_cast<int32_t>(loader->missionsAsset->Missions.size()) : 0;
        // Brings a stored index beyond the list back to the last mission: with 10 missions, 12
        // becomes 9. An empty list leaves the index alone.
        if (missions > 0 && data->SelectedMissionIndex() > missions - 1) data->SelectedMissionIndex(missions - 1);
        // Energy is taken after the state and data checks, so a start they refuse costs nothing. A
        // false result ends the start with home still open.
        if (!data->TryUseEvergy()) return;
        // 0 means the timer isn't set, so only the first start writes the time and later ones keep
        // it.
        if (UserData* store = Store(); store != nullptr && store->getLong(LongValues::Mission_Timer) == 0) {
            store->setLong(LongValues::Mission_Timer, Tools::getTicks());
        }
    }
    Analytics::Instance().gameStartedFrom = "main_menu";
    StartGame("2", transform());
    Close(false, false);
}

void UiCanvas_Home::Button_Offer_Clicked(const std::string& arg) {
    int32_t placement = 0;
    // Text that isn't a number and a number outside 0 to 3 are logged as different errors.
    if (!ParseInt(arg, placement)) {
        Log::WriteError("Int.TryParse failed.");
        return;
    }
    if (placement < 0 || placement > 3) {
        Log::WriteError("Invalid argument");
        return;
    }
    // TODO(stub): the special offer of that placement comes with the offers; this edition has none, so
    // nothing opens.
}

// ---- tutorial targets ----

TutorialTargetGroups UiCanvas_Home::MultiplayerTutorialTargets() {
    // The result has two groups even if a reference is unset: the button at index 0, the hint's
    // anchor at index 1. A missing one leaves its group empty instead of shifting the other.
    TutorialTargetGroups groups(2);
    if (MultiplayerButton) groups[0].emplace_back(MultiplayerButton->transform());
    if (MPHintPositioner) groups[1].emplace_back(MPHintPositioner.get());
    return groups;
}

TutorialTargetGroups UiCanvas_Home::CharacterUpgradeTutorialTargets() {
    TutorialTargetGroups groups(2);
    // Without the first character button both groups stay empty, even if the hint's anchor exists,
    // because the hint would have nothing to refer to.
    if (characterButtons.empty() || !characterButtons[0]) return groups;
    groups[0].emplace_back(characterButtons[0]->transform());
    if (CharacterHintPositioner) groups[1].emplace_back(CharacterHintPositioner.get());
    return groups;
}
