// The home panel on a hand-built template: which buttons its progress shows, the start-up chain once
// per process, the calendar rules, the character and offer taps and the mission button's gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assets/ResLoad.h"
#include "characters/CharacterInfoAsset.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Missions.h"
#include "screens/ScreensNotBuilt.h"
#include "screens/run/UiCanvas_Home.h"
#include "services/GameTool.h"
#include "ui/HandlerFixture.h"

namespace {

// The screens asked for, built or not (the game's list logs each one not built only once per process).
std::vector<Brisko::Base::GUIPANEL> g_asked;
// Stands in for the game's own check through GUIPanels::screenNotBuilt. It notes the request and
// then returns the game's answer, so the panel code behaves as it would without the recording.
bool RecordNotBuilt(Brisko::Base::GUIPANEL panel) {
    // Every request reaches the list here (these fixtures have no templates), built screens too.
    g_asked.push_back(panel);
    return Screens::NotBuiltYet(panel);
}
// Counts requests since g_asked was last cleared, which SetUp does for each test and the character
// taps do for each tap.
int Asked(Brisko::Base::GUIPANEL panel) { return static_cast<int>(std::count(g_asked.begin(), g_asked.end(), panel)); }

using Brisko::Base::GUIPANEL;
using Brisko::UserDataHandling::IntValues;
using Brisko::UserDataHandling::LongValues;
using Flags = GeneralConfigsAsset::BOOLEANFLAGS;
using ID = Brisko::Input::ID;

// Opens the home screen on a template built in code and reads the outcome from its buttons, the
// stored values, the log and the list of requested screens. The panel makes its decisions while it
// opens, so progress, flags and tuning have to be set before OpenHome. The once-per-process flags
// are static and outlive a test, hence their reset both before and after.
class HomeScreenTest : public handler_test::HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        GUIPanels::screenNotBuilt = &RecordNotBuilt;
        g_asked.clear();
        loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        // The loader serves only as the holder of the two assets set below, so its own updates are
        // kept off.
        loader->enabled(false);
        tuning = engine::ScriptableObject::CreateInstance<GeneralConfigsAsset>();
        // The race button needs three completed missions: the table below shows none at 2 and one
        // at 5.
        tuning->MPAvailableAfterMission = 3;
        // The loader gets a bare pointer, and the fixture's shared pointers keep both assets alive
        // for the length of the test.
        loader->GeneralConfigs = tuning.get();
        missions = engine::ScriptableObject::CreateInstance<MissionsAsset>();
        // Ten missions make 9 the highest index, the value to which the mission button's test
        // expects 40 to be clamped.
        missions->Missions.resize(10);
        loader->missionsAsset = missions.get();
        UiCanvas_Home::PanelActivatedOnce = false;
        UiCanvas_Home::LoginCalendarShowed = false;
        GameTool::IsShowBackMission = false;
    }
    void TearDown() override {
        // The hook is a static pointer to a function of this file and must not stay set for tests
        // of other screens.
        GUIPanels::screenNotBuilt = nullptr;
        UiCanvas_Home::PanelActivatedOnce = false;
        UiCanvas_Home::LoginCalendarShowed = false;
        HandlerTest::TearDown();
    }
    UserData& store() { return *data->userData(); }

    InputListener* Button(engine::Transform* parent, const char* name, ID id, const char* arg = "") {
        engine::GameObject* go = engine::GameObject::CreateWithTransform<engine::RectTransform>(name);
        go->transform()->SetParent(parent, false);
        InputListener* button = go->AddComponent<InputListener>();
        button->SetArgs(arg, id);
        return button;
    }

    // A home panel with every button, opened through the manager as a loaded template would be.
    UiCanvas_Home* OpenHome() {
        engine::GameObject* root = engine::GameObject::CreateWithTransform<engine::RectTransform>("UiCanvas_Home");
        // The root stays inactive while it is put together, so the panel does not wake before its
        // button fields are filled. It is activated below, just before the manager is told of the
        // new panel.
        root->SetActive(false);
        root->transform()->SetParent(panels->RuntimeUI.get(), false);
        auto* home = root->AddComponent<UiCanvas_Home>();
        engine::Transform* t = root->transform();
        home->MissionButton = Button(t, "Mission", ID::Button_Menu_Mission);
        home->FreeRunButton = Button(t, "FreeRun", ID::Button_Menu_FreeRun);
        home->MissionJournalButton = Button(t, "Journal", ID::Event_OpenPanel, "11");
        home->LeaderboardsButton = Button(t, "Leaderboards", ID::Event_OpenPanel, "26");
        home->LoginCalendarButton = Button(t, "Calendar", ID::Event_OpenPanel, "20");
        home->WheelOfFortuneButton = Button(t, "Wheel", ID::Event_OpenPanel, "25");
        home->ShopButton = Button(t, "Shop", ID::Event_OpenPanel, "27");
        home->TrophyRoadButton = Button(t, "TrophyRoad", ID::Event_OpenPanel, "30");
        home->MultiplayerButton = Button(t, "Race", ID::Button_Menu_Multiplayer);
        home->LeftOfferButton = Button(t, "LeftOffer", ID::Button_MenuOffer, "0");
        home->RightOfferButton = Button(t, "RightOffer", ID::Button_MenuOffer, "1");
        home->BGCharacterOfferButton = Button(t, "BGOffer", ID::Button_MenuOffer, "2");
        for (int i = 0; i < 3; ++i) {
            InputListener* character = Button(t, "Character", ID::Button_Character, "0");
            // The order of the lines matters, since they are found as children by index: child 0
            // is Single, which the character test looks up.
            for (const char* line : {"Single", "First", "Second"}) {
                engine::GameObject* go = engine::GameObject::CreateWithTransform<engine::RectTransform>(line);
                go->transform()->SetParent(character->transform(), false);
                go->AddComponent<engine::Text>();
            }
            home->characterButtons.emplace_back(character);
        }
        root->SetActive(true);
        // The counter is raised first, so a home opened again in the same test gets an instance
        // number of its own.
        panels->PanelInstantiated(GUIPANEL::UiCanvas_Home, home, {}, {}, ++panels->panelInstanceIdCounter);
        return home;
    }

    // Lists the active buttons in a fixed order, so that a whole layout can be compared as one
    // string. It reads each button's own switch and not its parents'. The left offer speaks for
    // the offers, and the shop button is left out.
    static std::string Visible(UiCanvas_Home* home) {
        std::string shown;
        for (const auto& [button, name] : std::vector<std::pair<InputListener*, const char*>>{
                 {home->MissionButton.get(), "Mission"}, {home->FreeRunButton.get(), "FreeRun"},
                 {home->MissionJournalButton.get(), "Journal"}, {home->LeaderboardsButton.get(), "Leaderboards"},
                 {home->LoginCalendarButton.get(), "Calendar"}, {home->WheelOfFortuneButton.get(), "Wheel"},
                 {home->TrophyRoadButton.get(), "TrophyRoad"}, {home->MultiplayerButton.get(), "Race"},
                 {home->LeftOfferButton.get(), "Offer"}}) {
            if (button->gameObject()->activeSelf()) shown += std::string(shown.empty() ? "" : " ") + name;
        }
        return shown;
    }

    ResLoad* loader = nullptr;
    std::shared_ptr<GeneralConfigsAsset> tuning;
    std::shared_ptr<MissionsAsset> missions;
};

TEST_F(HomeScreenTest, ProgressDecidesWhichButtonsShow) {
    struct Case {
        int32_t completed;
        bool tutorial;
        bool tightEnergy;
        const char* shown;
    };
    // Each row differs in one point from another. With no mission done the tutorial hides all but
    // the mission and the offer; without it the four general buttons show. Tight energy takes free
    // run away, the wheel appears at 2 missions, and the race at 5, past the limit of 3.
    const Case cases[] = {
        {0, true, false, "Mission Offer"},
        {0, false, false, "Mission FreeRun Journal Leaderboards Calendar"},
        {0, false, true, "Mission Journal Leaderboards Calendar"},
        {1, true, false, "Mission FreeRun Journal Leaderboards Calendar"},
        {2, true, false, "Mission FreeRun Journal Leaderboards Calendar Wheel"},
        {2, true, true, "Mission Journal Leaderboards Calendar Wheel"},
        {5, false, false, "Mission FreeRun Journal Leaderboards Calendar Wheel Race"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.completed) + (k.tutorial ? " tutorial" : "") + (k.tightEnergy ? " tight" : ""));
        // All three inputs are written before the panel opens, because the buttons are set at that
        // point.
        store().setInt(IntValues::MissionsCompletedCount, k.completed);
        features->showTutorial = k.tutorial;
        tuning->BooleanFlags = k.tightEnergy ? static_cast<int32_t>(Flags::TightEnergy) : 0;
        UiCanvas_Home* home = OpenHome();
        // A fresh profile with the tutorial leaves the offer buttons as the template has them.
        EXPECT_EQ(Visible(home), k.shown);
        // False in the first row alone, where a new profile is still in the tutorial. With one
        // mission done the tutorial flag no longer matters.
        EXPECT_EQ(home->canCheckNotificationsAndHints, !(k.completed == 0 && k.tutorial));
        panels->CloseGUIPanel(GUIPANEL::UiCanvas_Home, true);
        // One frame lets the closed panel go before the next row opens another under the same
        // name.
        Frames(1);
    }
    const std::string fresh = "home shows Mission FreeRun Journal Leaderboards LoginCalendar";
    // The first count also takes in lines that go on after LoginCalendar, and those have a space
    // there. Four rows begin this way and two of them, with 2 and 5 missions, go on, so 4 - 2
    // leaves the rows that end exactly here.
    EXPECT_EQ(Lines(fresh) - Lines(fresh + " "), 2);
}

TEST_F(HomeScreenTest, TheStartUpChainRunsOncePerProcessAndNoCalendarBeforeTheFirstRun) {
    OpenHome();
    // The flag is set by the first opening. It makes the second one below skip the start-up chain,
    // so the launch count stays at 1 while the count of home openings goes to 2.
    EXPECT_TRUE(UiCanvas_Home::PanelActivatedOnce);
    EXPECT_EQ(store().getInt(IntValues::DailyLaunchCount), 1);
    EXPECT_TRUE(store().getIntFlag(Brisko::UserDataHandling::IntValueFlag::DailyFirstBootDone));
    EXPECT_NE(store().getInt(IntValues::LoginCalendarCycleStart), 0) << "a cycle starts";
    // The calendar counts as shown although it was never asked for, so a later opening in this
    // process will not bring it up either.
    EXPECT_TRUE(UiCanvas_Home::LoginCalendarShowed) << "but no calendar before the first run";
    EXPECT_EQ(Asked(GUIPANEL::UiCanvas_LoginCalendar), 0);
    panels->CloseGUIPanel(GUIPANEL::UiCanvas_Home, true);
    Frames(1);
    OpenHome();
    EXPECT_EQ(store().getInt(IntValues::DailyLaunchCount), 1) << "the chain ran once";
    EXPECT_EQ(store().getInt(IntValues::DailyHomeOpenedCount), 2);
}

TEST_F(HomeScreenTest, AfterARunTheCalendarOpensOnceUnlessTodaysRewardWasTaken) {
    // One counted run is what lifts the ban on the calendar, and it has to be stored before the
    // panel opens.
    store().setStat(static_cast<int32_t>(Brisko::Base::RUNTIMESTAT::CountRuns), 1);
    OpenHome();
    EXPECT_EQ(Asked(GUIPANEL::UiCanvas_LoginCalendar), 1) << "the calendar is asked for";
    // The same process shows it no more; a claimed reward of today keeps it closed when forced.
    UiCanvas_Home* home = panels->GetInstance<UiCanvas_Home>();
    store().setInt(IntValues::LoginCalendarClaimCount, 1);
    // Forcing gets past the rule of once per process but not past a reward already claimed, so the
    // number of requests stays at 1.
    home->ShowLoginCalendarAutomatically(true);
    EXPECT_EQ(Asked(GUIPANEL::UiCanvas_LoginCalendar), 1);
    store().setInt(IntValues::LoginCalendarClaimCount, 0);
    home->ShowLoginCalendarAutomatically(true);
    EXPECT_EQ(Asked(GUIPANEL::UiCanvas_LoginCalendar), 2) << "forced, with today's reward waiting";
}

TEST_F(HomeScreenTest, BackToTheMissionJournal) {
    GameTool::IsShowBackMission = true;
    OpenHome();
    // The request to go back is used up by the opening, so the next visit to home will not lead to
    // the journal again.
    EXPECT_FALSE(GameTool::IsShowBackMission);
    EXPECT_EQ(Asked(GUIPANEL::UiCanvas_MissionJournal), 1);
}

TEST_F(HomeScreenTest, CharacterTaps) {
    // Selected before the panel opens, since opening puts the selected character on the first
    // button and writes its number into arg1.
    data->SelectedCharacter(Enums::Character::Tibbo);
    UiCanvas_Home* home = OpenHome();
    EXPECT_EQ(home->characterButtons[0]->arg1, std::to_string(static_cast<int32_t>(Enums::Character::Tibbo)));
    EXPECT_EQ(home->characterButtons[0]->transform()->GetChild(0)->GetComponent<engine::Text>()->enabled(), true);
    struct Case {
        const char* arg;
        GUIPANEL opens;  // the screen asked for, None for nothing
    };
    // A text that is no number and the numbers 25 and 7 open nothing. Character 1 leads to the
    // upgrade screen and 3 to the unlock screen.
    for (const Case& k : {Case{"x", GUIPANEL::None}, Case{"25", GUIPANEL::None}, Case{"7", GUIPANEL::None},
                          Case{"1", GUIPANEL::UiCanvas_CharacterUpgrade}, Case{"3", GUIPANEL::UiCanvas_SingleRunUnlock}}) {
        SCOPED_TRACE(k.arg);
        // Emptied for each tap, so the size checked below counts that tap's requests alone and
        // would show a second, unwanted screen.
        g_asked.clear();
        Raise(ID::Button_Character, k.arg);
        EXPECT_EQ(g_asked.size(), k.opens != GUIPANEL::None ? 1u : 0u) << All();
        if (k.opens != GUIPANEL::None) {
            EXPECT_EQ(Asked(k.opens), 1);
        }
    }
    // Checked after all the taps: the one on the locked character opened its unlock screen and
    // left the selection as it was.
    EXPECT_EQ(data->SelectedCharacter(), Enums::Character::Tibbo) << "no swap to a locked character";
}

TEST_F(HomeScreenTest, OfferTapsCheckTheirArgument) {
    OpenHome();
    struct Case {
        const char* arg;
        const char* error;
    };
    // The text that is no number and the 5 each log their own error. The valid 1 must log none.
    for (const Case& k : {Case{"x", "Int.TryParse failed."}, Case{"5", "Invalid argument"}, Case{"1", nullptr}}) {
        log.clear();
        Raise(ID::Button_MenuOffer, k.arg);
        // The total is compared as well as the text, so a tap that logs a second error of another
        // kind fails too.
        EXPECT_EQ(ErrorCount(), k.error != nullptr ? 1 : 0) << k.arg;
        if (k.error != nullptr) {
            EXPECT_EQ(ErrorCount(k.error), 1);
        }
    }
}

TEST_F(HomeScreenTest, TheMissionButtonSpendsNothingWhileTheGateRefuses) {
    store().setInt(IntValues::Mission_Energy, 3);
    OpenHome();
    // Written after the panel is open, so that only the button can change it. 40 lies far outside
    // the ten missions.
    store().setInt(IntValues::SelectedMissionIndex, 40);
    // Outside the main menu: nothing is spent and home stays.
    main->SetGameState(Brisko::Base::GAMESTATE::Game);
    // The game state is checked first: the index remains 40, so the tap was turned away before the
    // clamping.
    Raise(ID::Button_Menu_Mission);
    EXPECT_TRUE(panels->isPanelActive(GUIPANEL::UiCanvas_Home));
    EXPECT_EQ(store().getInt(IntValues::Mission_Energy), 3);
    EXPECT_EQ(store().getInt(IntValues::SelectedMissionIndex), 40);
    // In the main menu the selected mission is clamped; without energy the gate refuses and home stays.
    main->SetGameState(Brisko::Base::GAMESTATE::MainMenu);
    // Now energy is the only thing that stands in the way, which tells the refusal by energy from
    // the one by game state.
    store().setInt(IntValues::Mission_Energy, 0);
    Raise(ID::Button_Menu_Mission);
    // The clamped index is stored even though the run does not start, because the clamping comes
    // before the energy check.
    EXPECT_EQ(store().getInt(IntValues::SelectedMissionIndex), 9);
    EXPECT_TRUE(panels->isPanelActive(GUIPANEL::UiCanvas_Home));
    EXPECT_EQ(store().getInt(IntValues::Mission_Energy), 0);
}

TEST_F(HomeScreenTest, TutorialTargetsAreTheRaceAndTheFrontCharacterButtons) {
    UiCanvas_Home* home = OpenHome();
    const TutorialTargetGroups race = home->MultiplayerTutorialTargets();
    // Asserted, because the lines below index into the groups and would read past the end of a
    // shorter list.
    ASSERT_EQ(race.size(), 2u);
    ASSERT_EQ(race[0].size(), 1u);
    EXPECT_EQ(race[0][0].get(), home->MultiplayerButton->transform());
    const TutorialTargetGroups character = home->CharacterUpgradeTutorialTargets();
    ASSERT_EQ(character.size(), 2u);
    EXPECT_EQ(character[0][0].get(), home->characterButtons[0]->transform());
    // With no character buttons there must still be two groups, both empty, so a caller can index
    // them without asking for the number of buttons first.
    home->characterButtons.clear();
    const TutorialTargetGroups none = home->CharacterUpgradeTutorialTargets();
    EXPECT_EQ(none.size(), 2u);
    EXPECT_TRUE(none[0].empty() && none[1].empty());
}

}  // namespace
