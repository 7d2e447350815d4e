// The input handlers that decide something of their own: the start of a run and the way back, panels by
// number, the pause menu, the popup's answers and the rewarded videos, the settings toggles, and the
// argument forms the handlers read.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "runner/MainCharacterController.h"
#include "core/Gval.h"
#include "core/RuntimeStatisticsBase.h"
#include "engine/ui/Text.h"
#include "level/LevelController.h"
#include "screens/meta/UiCanvas_CharacterUpgrade.h"
#include "screens/meta/UiCanvas_WheelOfFortune.h"
#include "screens/run/UiCanvas_ContinueRun.h"
#include "screens/run/UiCanvas_GameOver.h"
#include "screens/run/UiCanvas_Home.h"
#include "screens/run/UiCanvas_MissionJournal.h"
#include "screens/run/UiCanvas_PauseMenu.h"
#include "screens/run/UiCanvas_Settings.h"
#include "screens/meta/UiCanvas_Leaderboards.h"
#include "services/AdTriggers.h"
#include "services/EventManager.h"
#include "ui/HandlerFixture.h"
#include "ui/LanguageSelect.h"
#include "ui/UiCanvas_Popup.h"

namespace handler_test {
namespace {

using Brisko::Base::GUIPanelBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;
using Brisko::UserDataHandling::IntValueFlag;
using Brisko::UserDataHandling::IntValues;

// A client-event listener that keeps what it was told.
class EventRecorder : public IClientEventListener {
public:
    // Each entry holds its own copy of the parameter list, so a test can read it after the call
    // that delivered it has returned.
    std::vector<std::pair<ClientEventType, std::vector<std::string>>> events;
    void OnClientEventHandler(ClientEventType type, const std::vector<std::string>& parameters) override {
        events.emplace_back(type, parameters);
    }
};

// The settings screen whose close button counts its presses.
class CountingSettings : public UiCanvas_Settings {
public:
    int closes = 0;
    // The override does not call the base class, so a press is counted and the screen stays open.
    // One instance can therefore take a series of presses whose numbers must not reach it and then
    // the one that must.
    void closeButton_Clicked() override { ++closes; }
};

// ---- the start of a run ----

TEST_F(HandlerTest, TheStartButtonNeedsTheMenuAndAnActivePlayerAndCountsItsPlayMode) {
    engine::GameObject* player = engine::GameObject::Create("Player");
    player->AddComponent<MainCharacterController>();
    // Adding the controller has to be enough to publish the player's transform. The rows below
    // switch this object on and off to decide whether a run may start, so the test stops here if
    // the transform is some other one or none.
    ASSERT_EQ(Gval::PlayerTransform.get(), player->transform());
    UserData& store = *data->userData();
    // The first four fields set the stage for a press and the rest are what it must lead to. The
    // three counters are increments, not totals, because the store keeps its values from one row
    // to the next.
    struct Case {
        const char* arg;
        GAMESTATE state;
        bool playerActive;
        uint8_t qualifier;
        bool starts;
        // Refused rows expect None, which is also what the loop writes before each press. A
        // refused press must therefore leave the play mode alone.
        Enums::PLAYMODE mode;
        int missionAttempts;  // added
        int racesStarted;
        int roundsStarted;
        const char* error;  // "" for none
    };
    // The argument is read as the number of the play mode: 2 is a mission, 3 a race, 0 a free run.
    // Text that is no number is reported, yet the run still starts as a free run. The two "3" rows
    // differ in the qualifier index alone: at 0 the press counts a new race and a round, at 2 it
    // counts only another round of the race under way.
    const Case cases[] = {
        {"2", GAMESTATE::MainMenu, true, 0, true, Enums::PLAYMODE::mission, 1, 0, 0, ""},
        {"abc", GAMESTATE::MainMenu, true, 0, true, Enums::PLAYMODE::free_run, 0, 0, 0, "int parse failed abc"},
        {"0", GAMESTATE::MainMenu, true, 0, true, Enums::PLAYMODE::free_run, 0, 0, 0, ""},
        {"3", GAMESTATE::MainMenu, true, 2, true, Enums::PLAYMODE::multiplayer, 0, 0, 1, ""},
        {"3", GAMESTATE::MainMenu, true, 0, true, Enums::PLAYMODE::multiplayer, 0, 1, 1, ""},
        {"1", GAMESTATE::Game, true, 0, false, Enums::PLAYMODE::None, 0, 0, 0, "Bad GameState to enter level 4 Game"},
        {"1", GAMESTATE::MainMenu, false, 0, false, Enums::PLAYMODE::None, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arg) + " in " + engine::EnumToString(c.state) + (c.playerActive ? "" : " without player"));
        main->SetGameState(c.state);
        player->SetActive(c.playerActive);
        main->RuntimeStatisticsValues->multiplayerQualifierIndex = c.qualifier;
        main->RuntimeStatisticsValues->PlayMode = Enums::PLAYMODE::None;
        // A row that started a run leaves the delay at infinity. It goes back to zero here so that
        // a refused row, such as the one in Game right after a started race, can show that it did
        // not touch the delay.
        hub->inputPressDelay = 0.0f;
        // The values before the press are read afresh in each row. By the row that starts in Game,
        // for example, the round counter has already gone up twice.
        const int attempts = store.getInt(IntValues::CurrentMissionAttempts);
        const int races = store.getInt(IntValues::TotalMultiplayerGamesStarted);
        const int rounds = store.getInt(IntValues::TotalMultiplayerRoundsStarted);
        const int32_t runs = RuntimeStatisticsBase::Get(RUNTIMESTAT::CountRuns);
        // Cleared last, after the state changes above, so that the error counts below see what the
        // press itself writes.
        log.clear();

        Raise(ID::Button_StartGame, c.arg);
        // The line is expected in refused rows too: it tells of the press, not of a run that
        // started.
        EXPECT_EQ(Lines("========开始游戏========="), 1);
        EXPECT_EQ(main->gameState(), c.starts ? GAMESTATE::LoadingScreen : c.state);
        EXPECT_EQ(main->RuntimeStatisticsValues->PlayMode, c.mode);
        EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::CountRuns), runs + (c.starts ? 1 : 0));
        EXPECT_EQ(store.getInt(IntValues::CurrentMissionAttempts), attempts + c.missionAttempts);
        EXPECT_EQ(store.getInt(IntValues::TotalMultiplayerGamesStarted), races + c.racesStarted);
        EXPECT_EQ(store.getInt(IntValues::TotalMultiplayerRoundsStarted), rounds + c.roundsStarted);
        // Starting a run sets the press delay to infinity, while a refused press leaves the zero
        // set above.
        EXPECT_EQ(hub->inputPressDelay, c.starts ? std::numeric_limits<float>::infinity() : 0.0f);
        // An empty string begins with its terminator, so this tells the rows with an error from
        // those without. The exact count also catches a second, unexpected error beside the
        // expected one.
        if (*c.error != '\0') {
            EXPECT_TRUE(Logged(c.error));
            EXPECT_EQ(ErrorCount(), 1) << All();
        } else {
            EXPECT_EQ(ErrorCount(), 0) << All();
        }
    }
}

TEST_F(HandlerTest, TheMenuButtonClosesTheEndingRunsPauseMenuOrReturnsToTheMenu) {
    engine::GameObject* levelObject = engine::GameObject::Create("Level");
    // The object is inactive before the controller is added and stays so. The test needs only the
    // controller's fields, and it sets the level instance itself on the next lines.
    levelObject->SetActive(false);
    LevelController* level = levelObject->AddComponent<LevelController>();
    LevelController::instance(level);
    main->SetGameState(GAMESTATE::Game);
    // Together with the open pause menu this selects the first outcome. It stays set for the
    // second press, so the pause menu is the only thing that differs between the two.
    level->RunEnding = true;
    Open<UiCanvas_PauseMenu>(GUIPANEL::UiCanvas_PauseMenu);

    // A run that has ended with its pause menu open: only the pause menu goes.
    Raise(ID::Button_Menu, "x");
    EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_PauseMenu));
    // Closing the pause menu uses up the whole press: no menu load begins, and the argument "x"
    // plays no part.
    EXPECT_FALSE(main->menuIsLoading);
    // The same press without the pause menu returns to the menu with the argument as its instruction.
    Raise(ID::Button_Menu, "17");
    EXPECT_TRUE(main->menuIsLoading);
    EXPECT_EQ(main->OverrideGameStateOnMenuLoadedArg, "17");
    // The instance is shared by the whole program, so it is taken back before the next test. The
    // checks above are EXPECTs, which let the test run on to this line even when one of them
    // fails.
    LevelController::instance(nullptr);
}

TEST_F(HandlerTest, TheMenuButtonInTheMenuDropsTheLoadingScreenObjects) {
    // The fixture leaves the main object in MainMenu, so this press comes from a player who is
    // there already. The list of carried objects is emptied and no new load of the menu begins.
    main->LoadingScreenObjects.emplace_back(engine::GameObject::Create("Carried")->transform());
    Raise(ID::Button_Menu, "");
    EXPECT_TRUE(main->LoadingScreenObjects.empty());
    EXPECT_FALSE(main->menuIsLoading);
}

// ---- panels by number and by button ----

TEST_F(HandlerTest, OpenPanelByNumberSetsTheStartPointAndTheJournalSendsItsEvent) {
    // An argument that is no number ends the press before it has any effect: no load, no custom
    // event and no start point.
    Raise(ID::Event_OpenPanel, "x");
    EXPECT_EQ(panels->loadingPanelsCount(), 0);
    EXPECT_EQ(SdkCalls(20), 0);
    EXPECT_EQ(Analytics::Instance().gameStartedFrom, "");

    // Number 11 is the mission journal. Its log line, its event and the start point are all
    // expected although the load itself fails, so none of them waits for the panel to open.
    Raise(ID::Event_OpenPanel, "11");
    EXPECT_EQ(Lines("SelectLevel"), 1);
    EXPECT_EQ(LastSdkEvent(), "MainUI_GameSel_Click");
    EXPECT_EQ(Analytics::Instance().gameStartedFrom, "main_menu");
    EXPECT_TRUE(Logged("Panel load failed 11 UiCanvas_MissionJournal"));  // no templates in this fixture

    // A start point already set stays; another panel sends no event.
    Analytics::Instance().gameStartedFrom = "free_run";
    Raise(ID::Event_OpenPanel, "3");
    EXPECT_EQ(Analytics::Instance().gameStartedFrom, "free_run");
    // The SDK count runs on through the whole test, so the 1 is still the journal's event and the
    // settings panel has added none.
    EXPECT_EQ(SdkCalls(20), 1);
    EXPECT_TRUE(Logged("Panel load failed 3 UiCanvas_Settings"));
}

TEST_F(HandlerTest, ClosePanelByNumberAndTheScreensCloseButtonByNumber) {
    Open<UiCanvas_GameOver>(GUIPANEL::UiCanvas_GameOver);
    // Number 4 is the game over screen. An empty argument, tried next, is not taken for number 0
    // but reported as a failed parse.
    Raise(ID::Event_ClosePanel, "4");
    EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_GameOver));
    Raise(ID::Event_ClosePanel, "");
    EXPECT_TRUE(Logged("Event_ClosePanel int parse failed ''"));

    auto* settings = Open<CountingSettings>(GUIPANEL::UiCanvas_Settings);
    // None of these may reach the open settings screen, which is number 3. The last one, 4, is a
    // real panel number, but that screen was closed above, so a valid number alone is not enough.
    for (const char* arg : {"40", "0", "-3", "x", "4"}) Raise(ID::Button_Panel_CloseButton_Clicked, arg);
    EXPECT_EQ(settings->closes, 0);
    Raise(ID::Button_Panel_CloseButton_Clicked, "3");
    EXPECT_EQ(settings->closes, 1);

    // The pause menu's close button with no run going on: the menu goes at once and time runs again.
    Open<UiCanvas_PauseMenu>(GUIPANEL::UiCanvas_PauseMenu);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Raise(ID::Button_Panel_CloseButton_Clicked, "9");
    EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_PauseMenu));
    Frames(2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(HandlerTest, ThePanelOfTheButtonClosesAndTheLastOneLeavesAWayHome) {
    // Makes an object under the given panel and returns its transform. The presses below have an
    // empty argument, so the place of this source in the hierarchy is all that tells the handler
    // which panel to close.
    auto button = [](GUIPanelBase* panel) {
        engine::GameObject* go = engine::GameObject::Create("Close");
        go->transform()->SetParent(panel->transform(), false);
        return go->transform();
    };
    auto* gameOver = Open<UiCanvas_GameOver>(GUIPANEL::UiCanvas_GameOver);
    auto* settings = Open<UiCanvas_Settings>(GUIPANEL::UiCanvas_Settings);
    Raise(ID::Button_ClosePanel, "", button(settings));
    EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_Settings));
    // The game over screen is still open under the settings, so the way home is not needed yet.
    EXPECT_FALSE(Logged("All panels closed"));
    // A button outside any panel closes nothing.
    Raise(ID::Button_ClosePanel, "", engine::GameObject::Create("Loose")->transform());
    EXPECT_TRUE(panels->isPanelActive(GUIPANEL::UiCanvas_GameOver));
    // The last one: home is asked for (its template is no part of this fixture).
    Raise(ID::Button_ClosePanel, "", button(gameOver));
    EXPECT_EQ(panels->activePanelCount(), 0);
    EXPECT_TRUE(Logged("All panels closed. Showing home for safety"));
    EXPECT_EQ(Lines("打开主菜单面板"), 1);
    // Not after the pause menu.
    log.clear();
    // The arguments are worked out first: the pause menu opens, then its button is made under it,
    // then the press is raised. The pause menu is the only open panel here, so it is the type of
    // the closed panel, not the number left, that keeps home away.
    Raise(ID::Button_ClosePanel, "", button(Open<UiCanvas_PauseMenu>(GUIPANEL::UiCanvas_PauseMenu)));
    EXPECT_EQ(panels->activePanelCount(), 0);
    EXPECT_FALSE(Logged("All panels closed"));
}

TEST_F(HandlerTest, ThePauseMenuStopsTimeOpensOnceAndAsksForAnInterstitial) {
    EventRecorder recorder;
    EventManager::Instance().RegisterClientEventListener(ClientEventType::ShowInters, &recorder);
    Raise(ID::Button_ShowPauseMenu);
    // Time stops although the panel fails to load, so the stop belongs to the press and does not
    // wait for the menu.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Logged("Panel load failed 9 UiCanvas_PauseMenu"));  // asked for; no templates in this fixture
    EXPECT_EQ(Lines("显示暂停面板"), 1);
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_TRUE(recorder.events[0].second.empty());
    // Open already: nothing more.
    Open<UiCanvas_PauseMenu>(GUIPANEL::UiCanvas_PauseMenu);
    engine::Time::timeScale(0.5f);
    log.clear();
    Raise(ID::Button_ShowPauseMenu);
    EXPECT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_EQ(Lines("显示暂停面板"), 0);
    EventManager::Instance().UnRegisterClientEventListener(ClientEventType::ShowInters, &recorder);
}

TEST_F(HandlerTest, TheTogglesWriteTheSettingAndTellTheOpenSettingsScreen) {
    struct Toggle {
        ID id;
        std::function<bool()> value;
        // A pointer to the screen's member lets one loop body hang its checkmark on whichever of
        // the three fields belongs to the setting under test.
        engine::Ptr<engine::RectTransform> UiCanvas_Settings::*check;
    };
    const Toggle toggles[] = {
        {ID::Button_ToggleMusic, [this] { return data->isMusicEnabled(); }, &UiCanvas_Settings::MusicChecked},
        {ID::Button_ToggleEffects, [this] { return data->isEffectSoundsEnabled(); }, &UiCanvas_Settings::EffectsChecked},
        {ID::Button_ToggleNotifications, [this] { return data->IsNotificationsEnabled(); }, &UiCanvas_Settings::NotificationsChecked},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(engine::EnumToString(t.id));
        // Each setting is pressed four times. If it starts as true it goes false, true, false and
        // true again, so the test leaves every setting as it found it.
        const bool before = t.value();
        Raise(t.id);
        EXPECT_EQ(t.value(), !before);
        auto* settings = Open<UiCanvas_Settings>(GUIPANEL::UiCanvas_Settings);
        // The screen's checkmark, shown the wrong way round: the toggle sets it to the new value.
        engine::GameObject* mark = engine::GameObject::CreateWithTransform<engine::RectTransform>("Check");
        mark->transform()->SetParent(settings->transform(), false);
        // The setting is at !before now and the mark shows the same, so the next press has to
        // change both. With before true, the hidden mark must appear.
        mark->SetActive(!before);
        settings->*t.check = static_cast<engine::RectTransform*>(mark->transform());
        Raise(t.id);
        EXPECT_EQ(t.value(), before);
        EXPECT_EQ(mark->activeSelf(), before);
        panels->CloseGUIPanel(settings->id, true, false);
        // Closed again: the setting changes, the gone screen's checkmark does not.
        Raise(t.id);
        EXPECT_EQ(t.value(), !before);
        EXPECT_EQ(mark->activeSelf(), before);
        Raise(t.id);
        Frames(1);
    }
}

// ---- the popup's answers and the rewarded videos ----

TEST_F(HandlerTest, PopupOkAnswersAtOnceOverTheWheelTheResultOrAClaimedLocation) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::string line;
    };
    engine::GameObject* location = nullptr;
    const Case cases[] = {
        {"wheel", [this] { Open<UiCanvas_WheelOfFortune>(GUIPANEL::UiCanvas_WheelOfFortune); }, "Button_Popup_OK"},
        {"game over", [this] { Open<UiCanvas_GameOver>(GUIPANEL::UiCanvas_GameOver); }, "关卡结算视频奖励"},
        {"location",
         [&location] {
             // This case opens no panel. What sets it apart is this pair of named objects, and the
             // expected line ends with the header's text. The loop does not destroy them, so a row
             // added after this one would still find them.
             location = engine::GameObject::Create("ClaimRewardLocation(Clone)");
             engine::GameObject::CreateWithTransform<engine::RectTransform>("PopupHeaderText")->AddComponent<engine::Text>()->text("Harbour");
         },
         "==========场景已解锁==============Harbour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves only the row's own screen open. Otherwise the wheel of the first row would still
        // be there when the game over row is tried.
        panels->CloseAllGUIPanels(GUIPANEL::None, true);
        c.setUp();
        // Without a popup nothing is answered.
        log.clear();
        Raise(ID::Button_Popup_OK);
        EXPECT_EQ(Lines("PopupOkClicked"), 0);
        auto* popup = Open<UiCanvas_Popup>(GUIPANEL::UiCanvas_Popup);
        Raise(ID::Button_Popup_OK);
        EXPECT_TRUE(popup->okHandled);
        EXPECT_EQ(Lines("PopupOkClicked:None"), 1);
        EXPECT_EQ(Lines(c.line), 1);
        // In all three places the popup is answered within the press, and no rewarded video is
        // asked for.
        EXPECT_EQ(SdkCalls(5), 0);
    }
    (void)location;
}

TEST_F(HandlerTest, PopupOkOnAnOrdinaryPopupWaitsForTheVideoAndAnswersThePopupItWasAskedFor) {
    auto* asked = Open<UiCanvas_Popup>(GUIPANEL::UiCanvas_Popup);

    // The SDK grants the video in the next frame; the reward goes to the popup that was asked even when
    // another popup has opened over it since.
    Raise(ID::Button_Popup_OK);
    // The press only sends the request. No frame has passed yet, so the popup has no answer and
    // the log must not show one.
    EXPECT_EQ(SdkCalls(5), 1);
    EXPECT_EQ(Lines("=========播放视频场景：Popup_ok============="), 1);
    EXPECT_EQ(Lines("PopupOkClicked"), 0);
    // The answer closes the topmost popup, which may be gone by the time it is read.
    engine::Ptr<UiCanvas_Popup> later(Open<UiCanvas_Popup>(GUIPANEL::UiCanvas_Popup));
    Frames(1);
    EXPECT_TRUE(asked->okHandled);
    EXPECT_TRUE(!later || !later->okHandled);
    EXPECT_EQ(Lines("PopupOkClicked:None"), 1);
    EXPECT_EQ(Lines("点击免费获取金币"), 1);
    EXPECT_EQ(SdkCalls(43), 1);
    // Two more frames show that one granted video gives one answer, not one for each frame or each
    // open popup.
    Frames(2);
    EXPECT_EQ(Lines("PopupOkClicked"), 1);

    // The popup asked for is gone when the reward comes: nothing is answered.
    log.clear();
    UiCanvas_Popup* top = panels->GetInstance<UiCanvas_Popup>();
    ASSERT_NE(top, nullptr);
    Raise(ID::Button_Popup_OK);
    // Closed after the request went out but before a frame has passed, so the reward arrives for a
    // popup that is no longer open.
    panels->CloseGUIPanel(top->id, true, false);
    Frames(2);
    EXPECT_EQ(Lines("PopupOkClicked"), 0);

    // No video ready at the SDK: a toast says so and nothing else happens.
    sdk.flags["getVideoFlag"] = false;
    log.clear();
    Raise(ID::Button_Popup_OK);
    Frames(2);
    EXPECT_EQ(Lines("PopupOkClicked"), 0);
    EXPECT_EQ(Lines("ShowReward: 暂时没有广告"), 1);
    // With no video to wait for, time must not be left stopped.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(HandlerTest, PopupOkOnTheNoAdTransportAnswersThePopupWithinThePress) {
    UseNoAdTransport();
    auto* popup = Open<UiCanvas_Popup>(GUIPANEL::UiCanvas_Popup);
    Raise(ID::Button_Popup_OK);
    // No frame passes between the press and this check, unlike with the scripted transport, where
    // the reward comes a frame later. The two frames further down make sure that no second answer
    // follows.
    EXPECT_TRUE(popup->okHandled);
    EXPECT_EQ(Lines("PopupOkClicked:None"), 1);
    EXPECT_EQ(Lines("点击免费获取金币"), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Frames(2);
    EXPECT_EQ(Lines("PopupOkClicked:None"), 1);
}

TEST_F(HandlerTest, TheBottomAreaShowsTheBannerWhenItGoesOnlyWhileTheFreeRunLeaderboardIsOpen) {
    engine::GameObject* area = engine::GameObject::Create("BottomArea");
    area->AddComponent<BottomArea>();
    // Switching the area off is what triggers the banner. The first time the leaderboard is not
    // open, so the request count stays at zero.
    area->SetActive(false);
    EXPECT_EQ(SdkCalls(4), 0);
    area->SetActive(true);
    const int32_t board = Open<UiCanvas_Leaderboards>(GUIPANEL::UiCanvas_FreeRunLeaderboard)->id;
    area->SetActive(false);
    EXPECT_EQ(SdkCalls(4), 1);
    area->SetActive(true);
    // The board closes before the area is switched off, so the count stays at 1: what matters is
    // whether the board is open at that moment, not whether it has been earlier.
    panels->CloseGUIPanel(board, true, false);
    area->SetActive(false);
    EXPECT_EQ(SdkCalls(4), 1);
}

TEST_F(HandlerTest, PopupOkOnTheFreeFirstRaceAnswersAtOnceAndMarksTheRacePlayed) {
    auto* popup = Open<UiCanvas_Popup>(GUIPANEL::UiCanvas_Popup);
    // This flag is what spares the player the video. The press uses it up and marks the first race
    // as played, and so the same press further down sends a video request.
    GameTool::CanFreeMulityGame = true;
    Raise(ID::Button_Popup_OK);
    EXPECT_TRUE(popup->okHandled);
    EXPECT_EQ(SdkCalls(5), 0);
    EXPECT_FALSE(GameTool::CanFreeMulityGame);
    EXPECT_TRUE(GameTool::GetFirstMulityGame());
    // The next one needs a video again.
    Raise(ID::Button_Popup_OK);
    EXPECT_EQ(SdkCalls(5), 1);
}

TEST_F(HandlerTest, TheOtherPopupAnswersGoToTheTopmostPopup) {
    Raise(ID::Button_Popup_Normal);
    Raise(ID::Button_ClosePopupClicked);
    Raise(ID::Button_PopupWatchAd);
    EXPECT_EQ(Lines("UICanvas_Popup 未打开"), 3);  // Normal once, Close twice
    EXPECT_EQ(Lines("PopupNormalClicked:"), 0);
    EXPECT_EQ(Lines("ClosePopupClicked"), 0);

    // Each answer goes to the topmost popup (Normal and Close close it, so the next answer goes to the
    // one below).
    auto* bottom = Open<UiCanvas_Popup>(GUIPANEL::UiCanvas_Popup);
    auto* middle = Open<UiCanvas_Popup>(GUIPANEL::UiCanvas_Popup);
    auto* top = Open<UiCanvas_Popup>(GUIPANEL::UiCanvas_Popup);
    top->PopupTypeSet = Enums::PopupType::OutOfCoins;  // a player without ads: the watch-ad answer is its OK
    log.clear();
    Raise(ID::Button_PopupWatchAd);
    EXPECT_EQ(Lines("WatchAdClicked"), 1);
    EXPECT_TRUE(top->isClosing());
    EXPECT_FALSE(middle->isClosing());
    // No frame passes between the three answers. The top popup is closing but has not had time to
    // go, so the search for the topmost one has to pass it over and reach the middle one.
    Raise(ID::Button_Popup_Normal);
    EXPECT_TRUE(middle->okHandled);
    EXPECT_TRUE(middle->isClosing());
    EXPECT_FALSE(bottom->okHandled);
    Raise(ID::Button_ClosePopupClicked);
    EXPECT_EQ(Lines("点击按钮：Button_ClosePopupClicked"), 2);  // Normal's handler writes it too
    EXPECT_TRUE(bottom->isClosing());
    EXPECT_EQ(Lines("领取普通奖励"), 1);
    EXPECT_EQ(Lines("UICanvas_Popup 未打开"), 1);  // Close writes it first in any case
    EXPECT_EQ(SdkCalls(43), 1);  // Normal hides the native ad, Close does not
}

TEST_F(HandlerTest, TheLanguageButtonOfThePopupNeedsItsLanguageList) {
    EventRecorder recorder;
    EventManager::Instance().RegisterClientEventListener(ClientEventType::ChangeLanguage, &recorder);
    auto* popup = Open<UiCanvas_Popup>(GUIPANEL::UiCanvas_Popup);
    engine::GameObject* holder = engine::GameObject::CreateWithTransform<engine::RectTransform>("AddonHolder");
    holder->transform()->SetParent(popup->transform(), false);
    // The popup has its holder now but nothing in it. That is enough to show that an open popup
    // alone does not make the language button work.
    popup->AddonHolder = static_cast<engine::RectTransform*>(holder->transform());
    Raise(ID::Button_SelectLanguage, "x");
    EXPECT_TRUE(recorder.events.empty());  // no addon yet

    engine::GameObject* addon = engine::GameObject::Create("LanguageSelect(Clone)");
    addon->transform()->SetParent(holder->transform(), false);
    addon->AddComponent<LanguageSelect>();
    Raise(ID::Button_SelectLanguage, "x");
    EXPECT_TRUE(Logged("int.TryParse failed. Arg: x"));  // the list read it
    // The list could not read "x" as a number, yet the event is still sent once, with the argument
    // passed on unchanged.
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].second, std::vector<std::string>{"x"});
    EventManager::Instance().UnRegisterClientEventListener(ClientEventType::ChangeLanguage, &recorder);
}

TEST_F(HandlerTest, TheHubOpensItsOwnPopupsAndTheRaceIntroSetsItsFlags) {
    Raise(ID::Button_Menu_Multiplayer);
    // The fixture has no popup template, so the test reads the manager's record of the last popup
    // asked for. The ASSERT guards the dereferences that follow, since the record is empty until
    // the first request.
    ASSERT_TRUE(panels->lastPopup.has_value());
    EXPECT_EQ(panels->lastPopup->type, Enums::PopupType::MultiplayerIntro);
    EXPECT_TRUE(data->userData()->getIntFlag(IntValueFlag::MultiplayerTutorialSeen));
    // Both flags are set by asking for the intro; the popup need not be shown or answered.
    EXPECT_TRUE(data->userData()->getIntFlag(IntValueFlag::MultiplayerIntroSeen));

    Raise(ID::Button_ShowFreeMysteryChestPopup);
    EXPECT_EQ(panels->lastPopup->type, Enums::PopupType::ChestTeaseInfo);
    EXPECT_EQ(panels->lastPopup->headerText, "What do we have here?");
    EXPECT_EQ(panels->lastPopup->secondHeaderText, "Check again later to find out!");

    Raise(ID::Button_Unlock_Cape);
    EXPECT_EQ(panels->lastPopup->type, Enums::PopupType::GeneralUnlockInfo);
    EXPECT_EQ(panels->lastPopup->headerText, "Heroic Cape");
    EXPECT_EQ(panels->lastPopup->secondHeaderText, "Unlocked!\n\nWhen in the air, tap and hold to glide a long distance.");

    // The settings screen's language button asks for the language popup.
    Open<UiCanvas_Settings>(GUIPANEL::UiCanvas_Settings);
    Raise(ID::Button_ChangeLanguage);
    EXPECT_EQ(panels->lastPopup->type, Enums::PopupType::LanguageSelect);
}

TEST_F(HandlerTest, TheContinueVideoPutsTheNativeAdByTheGameCountsParityAndStopsTimeUntilTheResult) {
    struct Case {
        int32_t games;
        float x;
        float y;
    };
    // An odd game count puts the ad at (0.5, 0.5), an even one at (0.1, 0.4). The counts 3 and 4
    // are neighbours, so parity and not size decides.
    for (const Case& c : {Case{3, 0.5f, 0.5f}, Case{4, 0.1f, 0.4f}}) {
        SCOPED_TRACE(c.games);
        platform::PlayerPrefs::SetInt(GameTool::kGameCountKey, c.games);
        // The reward's continue closes the screen (and lets it go): only its id is kept.
        const int32_t screenId = Open<UiCanvas_ContinueRun>(GUIPANEL::UiCanvas_ContinueRun)->id;
        const int shown = SdkCalls(42);
        log.clear();
        Raise(ID::Button_ContinueRun_AdButton);
        // Time stops within the press, while the screen is still open. The frame below brings the
        // granted video, and with it the ad, the closing of the screen and the return of time.
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(Lines("播放视频场景：ContinueRun"), 1);
        EXPECT_TRUE(panels->isPanelActive(screenId));
        Frames(1);
        EXPECT_EQ(SdkCalls(42), shown + 1);
        EXPECT_FLOAT_EQ(LastNativePosition().first, c.x);
        EXPECT_FLOAT_EQ(LastNativePosition().second, c.y);
        EXPECT_FALSE(panels->isPanelActive(screenId)) << "the reward's continue closes the screen";
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);  // the result sets the game going again
        // These two lines matter only when a check above has failed: the next row would otherwise
        // begin with the old screen still open or with time stopped.
        panels->CloseGUIPanel(screenId, true, false);
        engine::Time::timeScale(1.0f);
    }
    // The screen gone before the reward: nothing.
    auto* screen = Open<UiCanvas_ContinueRun>(GUIPANEL::UiCanvas_ContinueRun);
    const int shown = SdkCalls(42);
    Raise(ID::Button_ContinueRun_AdButton);
    // The screen goes between the request and the reward. The log is cleared after that, so any
    // line counted below could only come from the late reward.
    panels->CloseGUIPanel(screen->id, true, false);
    log.clear();
    Frames(2);
    EXPECT_EQ(SdkCalls(42), shown);
    EXPECT_EQ(Lines("ContinueRunClicked"), 0);
}

// ---- the home screen's run button ----

TEST_F(HandlerTest, TheHomeRunButtonClosesHomeAndStartsAFreeRun) {
    engine::GameObject* player = engine::GameObject::Create("Player");
    // A run starts only with an active player, so one is made before either press. The first press
    // then does nothing for the one reason under test, that home is not open.
    player->AddComponent<MainCharacterController>();
    Raise(ID::Button_Menu_FreeRun);  // home is not open
    EXPECT_EQ(main->gameState(), GAMESTATE::MainMenu);

    Open<UiCanvas_Home>(GUIPANEL::UiCanvas_Home);
    Raise(ID::Button_Menu_FreeRun);
    EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_Home));
    EXPECT_EQ(Analytics::Instance().gameStartedFrom, "main_menu");
    EXPECT_EQ(main->gameState(), GAMESTATE::LoadingScreen);
    EXPECT_EQ(main->RuntimeStatisticsValues->PlayMode, Enums::PLAYMODE::free_run);
}

// ---- argument forms ----

TEST_F(HandlerTest, ArgumentFormsOfTheCharacterScreenButtons) {
    Open<UiCanvas_CharacterUpgrade>(GUIPANEL::UiCanvas_CharacterUpgrade);
    struct Case {
        ID id;
        const char* arg;
        std::string line;  // "" when the screen is not called
        // Counts the parts that could not be read. A part that is simply absent is no error.
        int parseErrors;
    };
    const std::string choice = "UiCanvas_CharacterUpgrade.CustomizationChoiceGUIButtonClicked(";
    const std::string unlock = "UiCanvas_CharacterUpgrade.CustomizationUnlockButtonClicked(";
    // The pair buttons read "a,b". A part that is missing or unreadable becomes -1, and parts
    // after the second are dropped: "4" and "4,x" both call the screen with 4 and -1, but only the
    // second logs an error. The slot button takes a single number and does not call the screen
    // without one. The nickname button compares exactly, so "Show" counts as false.
    const Case cases[] = {
        {ID::Button_CharacterCustomizationChoiceButton, "4", choice + "4,-1,null)", 0},
        {ID::Button_CharacterCustomizationChoiceButton, "4,x", choice + "4,-1,null)", 1},
        {ID::Button_CharacterCustomizationChoiceButton, "x,5", choice + "-1,5,null)", 1},
        {ID::Button_CharacterCustomizationChoiceButton, "1,2,3", choice + "1,2,null)", 0},
        {ID::Button_CharacterCustomizationUnlockButton, "+2,7", unlock + "2,7,null)", 0},
        {ID::Button_CharacterCustomizationSlotButton, "x", "", 1},
        {ID::Button_CharacterCustomizationNextSlotButton, "-2", "UiCanvas_CharacterUpgrade.CustomizationNextSlotButtonClicked(-2)", 0},
        {ID::Button_ShowNicknameSelection, "show", "UiCanvas_CharacterUpgrade.CustomizationGUI_ShowNicknameCustomization(true)", 0},
        {ID::Button_ShowNicknameSelection, "Show", "UiCanvas_CharacterUpgrade.CustomizationGUI_ShowNicknameCustomization(false)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.id) + " " + c.arg);
        // Cleared for each row, because several rows expect the same line and would otherwise
        // count each other's.
        log.clear();
        Raise(c.id, c.arg);
        EXPECT_EQ(ErrorCount("int.TryParse failed"), c.parseErrors);
        if (c.line.empty()) {
            EXPECT_EQ(Lines("UiCanvas_CharacterUpgrade."), 0);
        } else {
            EXPECT_EQ(Lines(c.line), 1);
        }
    }
    EXPECT_EQ(Lines("CustomizationUnlockButtonClicked"), 0);  // the last case was another button
    Raise(ID::Button_CharacterCustomizationUnlockButton, "1,1");
    EXPECT_EQ(Lines("CustomizationUnlockButtonClicked"), 2);  // the screen's line and the handler's own
}

TEST_F(HandlerTest, TheMenuCharacterTapOnlyChecksTheForm) {
    // Up to two parts, and no argument at all, pass without an error. A third part is what makes
    // the form invalid.
    for (const char* arg : {"5", "5,6", ""}) Raise(ID::Event_MainMenuCharacterClicked, arg);
    EXPECT_EQ(ErrorCount(), 0);
    Raise(ID::Event_MainMenuCharacterClicked, "1,2,3");
    EXPECT_TRUE(Logged("Invalid arguments '1,2,3'"));
    EXPECT_EQ(ErrorCount(), 1) << All();
}

TEST_F(HandlerTest, TheResultScreensCoinButtonSendsItsEventByTheOutcome) {
    Open<UiCanvas_GameOver>(GUIPANEL::UiCanvas_GameOver);
    const int32_t videos = SdkCalls(5);
    struct Case {
        const char* arg;
        const char* line;
        const char* event;
    };
    // The argument is the outcome: 2 is a loss and 1 a win, each with its own event. Another
    // number, or text that is none, sends no event.
    for (const Case& c : {Case{"2", "LOSE", "FailureUI_MoreCoin_Vclick"}, Case{"1", "WIN", "WinUI_MoreCoin_Vclick"}, Case{"3", "", ""},
                          Case{"x", "", ""}}) {
        SCOPED_TRACE(c.arg);
        const size_t events = sdk.Texts(20).size();
        log.clear();
        Raise(ID::Button_DoubleCoinsWithAd, c.arg);
        const std::vector<std::string> sent = sdk.Texts(20);
        // The list of events grows through the whole test, so the entry at the old size is the
        // first one this press sent. If the list has not grown, an empty string stands for no
        // event, which is what the last two rows expect.
        EXPECT_EQ(sent.size() > events ? sent[events] : std::string(), c.event);
        if (*c.line != '\0') {
            EXPECT_EQ(Lines(c.line), 1);
        }
    }
    // The screen asks for one video: the later presses come within its click guard.
    EXPECT_EQ(SdkCalls(5), videos + 1);
}

}  // namespace
}  // namespace handler_test
