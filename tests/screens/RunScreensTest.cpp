// The pause menu, the continue-run screen and the game-over screen on hand-built templates: the pause
// countdown on real seconds while time stands still, the continue offer's prices, timers and answers, and
// the game-over booking, coin doubling and buttons. Frames are 1/60 s of real time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "assets/ResLoad.h"
#include "core/GameUtil.h"
#include "core/RuntimeStatistics.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Missions.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/LevelController.h"
#include "screens/ScreensNotBuilt.h"
#include "screens/run/RunScreenLines.h"
#include "screens/run/UiCanvas_ContinueRun.h"
#include "screens/run/UiCanvas_GameOver.h"
#include "screens/run/UiCanvas_GamePlay.h"
#include "screens/run/UiCanvas_PauseMenu.h"
#include "services/EventManager.h"
#include "services/GameTool.h"
#include "services/PlayerTools.h"
#include "ui/HandlerFixture.h"
#include "ui/InputListener.h"
#include "ui/Loc.h"

namespace {

using Brisko::Base::GUIPANEL;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;
using Brisko::UserDataHandling::IntValues;
using FLAGS = GeneralConfigsAsset::BOOLEANFLAGS;
using Brisko::Base::GAMESTATE;
using handler_test::ID;

// Counts ResetSpeed events for the fixture below, which registers it for that one type. Tests read
// the count after a continue has gone through: 1 proves that the speed reset was sent, and that it
// was not sent a second time. gtest makes a new fixture object per test, so the count starts from
// zero without a reset.
class ResetSpeedCounter : public IClientEventListener {
public:
    int count = 0;
    void OnClientEventHandler(ClientEventType type, const std::vector<std::string>& /*parameters*/) override {
        if (type == ClientEventType::ResetSpeed) ++count;
    }
};

// Base of the tests here. SetUp puts tuning, missions and a level where the screens look them up,
// and the Open helpers build a screen object by hand and register it as open. What the screens
// report through RunScreenLine is gathered in `lines`, and Said counts it. Much of the state is
// static (the level instance, MenuActive, CanTimer, IsShowBackMission, screenNotBuilt) and would
// outlive the fixture, so TearDown puts it back.
class RunScreensTest : public handler_test::HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        GUIPanels::screenNotBuilt = &Screens::NotBuiltYet;
        loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        // Disabled as soon as it is added, because the tests need it as the holder of the two
        // assets assigned below and not as a running component.
        loader->enabled(false);
        tuning = engine::ScriptableObject::CreateInstance<GeneralConfigsAsset>();
        // One price per continue already used. A fresh run therefore pays 1, which is why the coin
        // test goes from 5 coins to 4.
        tuning->ContinueRunCostsWithoutAds = {1, 2, 4, 8};
        // The factor on a run's coins once the video is watched. A run of 120 coins ends at 120 *
        // 3 = 360, of which the video itself pays 240.
        tuning->gameEndAdMultiplier = 3;
        tuning->MissionEnergyMax = 5;
        // The loader is given the address from get(), so the fixture's shared pointers remain the
        // owners and have to stay set for as long as a screen may read the tuning. The same holds
        // for the missions below.
        loader->GeneralConfigs = tuning.get();
        missions = engine::ScriptableObject::CreateInstance<MissionsAsset>();
        // Three default entries make the indices 0 to 2 valid. The mission form test writes to
        // entry 1.
        missions->Missions.resize(3);
        loader->missionsAsset = missions.get();
        engine::GameObject* levelObject = engine::GameObject::Create("Level");
        // Switched off before the component is added, so that the controller does not start a
        // level of its own. It is made the instance by hand on the next lines, and the tests look
        // only at the result booked on it.
        levelObject->SetActive(false);
        level = levelObject->AddComponent<LevelController>();
        LevelController::instance(level);
        main->SetGameState(GAMESTATE::Game);
        stats().PlayMode = Enums::PLAYMODE::free_run;
        // The callback captures the fixture, so it must be removed by its token before the fixture
        // goes away. TearDown does that.
        lineToken = RunScreenLine().Add([this](const std::string& line) { lines.push_back(line); });
        EventManager::Instance().RegisterClientEventListener(ClientEventType::ResetSpeed, &resets);
        // These statics are set here as well as in TearDown, so a test does not depend on what ran
        // earlier in the same process.
        UiCanvas_PauseMenu::MenuActive = false;
        GameTool::CanTimer = true;
        GameTool::IsShowBackMission = false;
        PlayerTools::CoinsToAdd = 0;
    }
    // Undoes SetUp in reverse: the fixture's own listeners and statics go first and the base class
    // last, since the base was set up first and owns what the lines above still use.
    void TearDown() override {
        EventManager::Instance().UnRegisterClientEventListener(ClientEventType::ResetSpeed, &resets);
        RunScreenLine().Remove(lineToken);
        LevelController::instance(nullptr);
        UiCanvas_PauseMenu::MenuActive = false;
        GUIPanels::screenNotBuilt = nullptr;
        GameTool::CanTimer = true;
        GameTool::IsShowBackMission = false;
        HandlerTest::TearDown();
    }

    RuntimeStatistics& stats() { return *main->RuntimeStatisticsValues; }
    UserData& store() { return *data->userData(); }
    // Compares whole lines, so an amount is checked along with the event: "coins doubled +240"
    // does not match a payment of another size. The count covers the test so far, unless the test
    // clears `lines` in between.
    int Said(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }

    // Creates the object with a RectTransform in place of the plain transform, which is what makes
    // the static_cast valid. Passing false to SetParent keeps the local values instead of the
    // world position.
    engine::RectTransform* Rect(const char* name, engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::CreateWithTransform<engine::RectTransform>(name);
        go->transform()->SetParent(parent, false);
        return static_cast<engine::RectTransform*>(go->transform());
    }
    engine::Text* TextIn(const char* name, engine::Transform* parent) { return Rect(name, parent)->gameObject()->AddComponent<engine::Text>(); }
    engine::Image* ImageIn(const char* name, engine::Transform* parent) { return Rect(name, parent)->gameObject()->AddComponent<engine::Image>(); }
    // An image that also carries an InputListener. The game-over tests read that listener's
    // enabled flag to see that a button has been used up.
    engine::Image* ButtonIn(const char* name, engine::Transform* parent) {
        engine::Image* image = ImageIn(name, parent);
        image->gameObject()->AddComponent<InputListener>();
        return image;
    }

    // The screen's object under the panel root, its references set by `wire`, then registered open.
    template <class T, class W>
    T* OpenWired(GUIPANEL type, W wire) {
        // Named after the panel's enum value and placed under the runtime UI root.
        engine::GameObject* go = engine::GameObject::CreateWithTransform<engine::RectTransform>(engine::EnumToString(type));
        go->transform()->SetParent(panels->RuntimeUI.get(), false);
        T* screen = go->AddComponent<T>();
        // Wiring has to come between AddComponent and PanelInstantiated. The opening work reads
        // these references: the continue offer, for example, has its price text filled in by the
        // time OpenContinue returns.
        wire(*screen, go->transform());
        // The counter is raised before use, so a screen opened again within one test, as the loops
        // below do, gets an instance id of its own.
        panels->PanelInstantiated(type, screen, {}, {}, ++panels->panelInstanceIdCounter);
        return screen;
    }

    // The countdown text and the skip area start hidden, so a test that finds them active knows
    // the countdown switched them on. A clip length of zero is passed by the test for an animation
    // without length.
    UiCanvas_PauseMenu* OpenPause(float clipLength = 0.8f) {
        return OpenWired<UiCanvas_PauseMenu>(GUIPANEL::UiCanvas_PauseMenu, [this, clipLength](UiCanvas_PauseMenu& p, engine::Transform* t) {
            p.PauseLayout = engine::Ptr<engine::RectTransform>(Rect("PauseLayout", t));
            p.ContinueRunTimerText = engine::Ptr<engine::Text>(TextIn("Timer", t));
            p.ContinueRunTimerText->gameObject()->SetActive(false);
            p.SkipTimerRect = engine::Ptr<engine::RectTransform>(Rect("Skip", t));
            p.SkipTimerRect->gameObject()->SetActive(false);
            // Held by the fixture because the Animation is handed a plain pointer. A second
            // OpenPause in the same test replaces this clip, so the earlier menu has to be closed
            // before that.
            clip = std::make_shared<engine::AnimationClip>("appear_timer");
            clip->length(clipLength);
            auto* anim = p.ContinueRunTimerText->gameObject()->AddComponent<engine::Animation>();
            anim->AddClip(clip.get(), "appear_timer");
            anim->clip(clip.get());
            p.ContinueRunTimerAnim = engine::Ptr<engine::Animation>(anim);
        });
    }

    // The price, coin icon and buttons hang under the layout, while the countdown text and the
    // close area sit beside it and start hidden. They belong to the stage after the player has
    // accepted.
    UiCanvas_ContinueRun* OpenContinue() {
        return OpenWired<UiCanvas_ContinueRun>(GUIPANEL::UiCanvas_ContinueRun, [this](UiCanvas_ContinueRun& c, engine::Transform* t) {
            c.TimerFillImage = engine::Ptr<engine::Image>(ImageIn("Fill", t));
            c.ContinueLayout = engine::Ptr<engine::RectTransform>(Rect("Layout", t));
            c.ContinueWithCoinsButtonText = engine::Ptr<engine::Text>(TextIn("Price", c.ContinueLayout.get()));
            c.ContinueRunWithCoinsButtonImage = engine::Ptr<engine::Image>(ImageIn("CoinIcon", c.ContinueLayout.get()));
            c.ContinueRun_AdButton = engine::Ptr<engine::Image>(ButtonIn("Ad", c.ContinueLayout.get()));
            c.GiveupButton = engine::Ptr<engine::Image>(ButtonIn("GiveUp", c.ContinueLayout.get()));
            c.ContinueRunTimerText = engine::Ptr<engine::Text>(TextIn("Countdown", t));
            c.ContinueRunTimerText->gameObject()->SetActive(false);
            c.ClosePanelArea = engine::Ptr<engine::RectTransform>(Rect("CloseArea", t));
            c.ClosePanelArea->gameObject()->SetActive(false);
            // Five seconds are 300 frames. Tests use 150 frames for the halfway point and 600 to
            // show that a stopped offer would otherwise have run out twice over.
            c.TimerDuration = 5.0f;
        });
    }

    // Builds the forms for a free run, a completed mission and a failed one side by side. Exactly
    // one should be shown afterwards, so all of them have to start hidden.
    UiCanvas_GameOver* OpenGameOver() {
        return OpenWired<UiCanvas_GameOver>(GUIPANEL::UiCanvas_GameOver, [this](UiCanvas_GameOver& g, engine::Transform* t) {
            g.FlashPanel = engine::Ptr<engine::RectTransform>(Rect("Flash", t));
            g.FlashPanel->gameObject()->AddComponent<engine::Image>();
            g.FlashPanel->gameObject()->SetActive(false);
            g.PanelActivatedRect = engine::Ptr<engine::RectTransform>(Rect("Activated", t));
            g.FreeRunRect = engine::Ptr<engine::RectTransform>(Rect("FreeRun", t));
            engine::Transform* f = g.FreeRunRect.get();
            g.FreeRunRect_CoinsGainedText = engine::Ptr<engine::Text>(TextIn("Coins", f));
            g.FreeRunRect_EnergyGainedText = engine::Ptr<engine::Text>(TextIn("Energy", f));
            g.FreeRunRect_RunBonusCoinsText = engine::Ptr<engine::Text>(TextIn("BonusCoins", f));
            g.FreeRunRect_RunBonusCoinsRect = engine::Ptr<engine::RectTransform>(Rect("BonusCoinsRect", f));
            g.FreeRunRect_RunBonusCoinsRect->gameObject()->SetActive(false);
            g.FreeRunRect_DoubleCoinsButton = engine::Ptr<engine::Image>(ButtonIn("DoubleCoins", f));
            g.FreeRunRect_DoubleEnergyButton = engine::Ptr<engine::Image>(ButtonIn("DoubleEnergy", f));
            g.MissionCompletedRect = engine::Ptr<engine::RectTransform>(Rect("Mission", t));
            // Three pairs of stars. The filled ones start hidden, so counting the active ones
            // gives the number of stars the screen awarded.
            for (int i = 0; i < 3; ++i) {
                g.MissionCompleted_EmptyStars.emplace_back(Rect("Empty", g.MissionCompletedRect.get()));
                g.MissionCompleted_Stars.emplace_back(Rect("Star", g.MissionCompletedRect.get()));
                g.MissionCompleted_Stars.back()->gameObject()->SetActive(false);
            }
            g.MissionCompleted_CoinsGainedText = engine::Ptr<engine::Text>(TextIn("Coins", g.MissionCompletedRect.get()));
            g.TryAgainRect = engine::Ptr<engine::RectTransform>(Rect("TryAgain", t));
            g.TryAgainRect_CoinsGainedText = engine::Ptr<engine::Text>(TextIn("Coins", g.TryAgainRect.get()));
            // Hidden at the end, once the children are in place, so a form found active was chosen
            // by the screen and not by this setup.
            for (engine::RectTransform* form : {g.FreeRunRect.get(), g.MissionCompletedRect.get(), g.TryAgainRect.get()})
                form->gameObject()->SetActive(false);
        });
    }

    ResLoad* loader = nullptr;
    std::shared_ptr<GeneralConfigsAsset> tuning;
    std::shared_ptr<MissionsAsset> missions;
    std::shared_ptr<engine::AnimationClip> clip;
    LevelController* level = nullptr;
    std::vector<std::string> lines;
    engine::ListenerId lineToken = 0;
    ResetSpeedCounter resets;
};

// ---- pause menu ----

TEST_F(RunScreensTest, ResumeCountsThreeRealSecondsWhileTimeStandsStillAndItsCloseEndsThere) {
    UiCanvas_PauseMenu* pause = OpenPause();
    EXPECT_TRUE(UiCanvas_PauseMenu::MenuActive);
    // Opening the menu already stops time. A countdown on scaled time would never move on from
    // here, so it has to run on real time.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    pause->closeButton_Clicked();
    EXPECT_EQ(Said("resume in 3"), 1);
    EXPECT_FALSE(pause->PauseLayout->gameObject()->activeSelf());
    EXPECT_TRUE(pause->SkipTimerRect->gameObject()->activeSelf());
    // 61 frames are just over one second. The odd frame puts the check past the change from 3 to 2
    // and not on its edge, and the next 60 frames do the same for 2 to 1.
    Frames(61);
    EXPECT_EQ(Said("resume in 2"), 1);
    EXPECT_EQ(pause->ContinueRunTimerText->text(), "2");
    Frames(60);
    EXPECT_EQ(Said("resume in 1"), 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "time stays stopped during the countdown";
    // The frames add up to 61 + 60 + 50 = 171, or 2.85 s, so the menu must still be open. With 15
    // more it is 186 frames, 3.1 s, and it must have closed itself.
    Frames(50);
    EXPECT_TRUE(panels->isPanelActive(GUIPANEL::UiCanvas_PauseMenu));
    Frames(15);
    EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_PauseMenu));
    // The panel has already left the active list. MenuActive and the time scale are checked two
    // frames later, which gives the closing time to finish.
    Frames(2);
    EXPECT_FALSE(UiCanvas_PauseMenu::MenuActive);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Two ways to interrupt a running countdown. A second press on close ends it at once and lets the
// game go on; ResetPanel throws it away, shows the menu layout again and leaves time stopped.
TEST_F(RunScreensTest, PauseCloseSkipsTheCountdownAndResetCancelsItWithTimeStopped) {
    struct Case {
        const char* name;
        bool reset;
        bool stillOpen;
    };
    for (const Case& c : {Case{"close during the countdown", false, false}, Case{"reset during the countdown", true, true}}) {
        SCOPED_TRACE(c.name);
        UiCanvas_PauseMenu* pause = OpenPause();
        pause->closeButton_Clicked();
        // Half a second, so the interruption falls well inside the three-second countdown.
        Frames(30);
        if (c.reset) {
            pause->ResetPanel();
            EXPECT_TRUE(pause->PauseLayout->gameObject()->activeSelf());
            EXPECT_FALSE(pause->ContinueRunTimerText->gameObject()->activeSelf());
        } else {
            pause->closeButton_Clicked();
        }
        // Five seconds are longer than the whole countdown. Had ResetPanel left it running, the
        // menu would have closed by now and the reset case would fail.
        Frames(300);
        EXPECT_EQ(panels->isPanelActive(GUIPANEL::UiCanvas_PauseMenu), c.stillOpen);
        EXPECT_EQ(engine::Time::timeScale(), c.stillOpen ? 0.0f : 1.0f);
        // The reset case ends with the menu open, so it is closed by hand to finish both cases in
        // the same state.
        if (c.stillOpen) panels->CloseGUIPanel(GUIPANEL::UiCanvas_PauseMenu, true, false);
        Frames(2);
    }
}

TEST_F(RunScreensTest, BackgroundPauseResetsTheCountdownOverTheHudAndTimeFoundRunningIsStopped) {
    Open<UiCanvas_GamePlay>(GUIPANEL::UiCanvas_GamePlay);
    UiCanvas_PauseMenu* pause = OpenPause();
    pause->closeButton_Clicked();
    Frames(10);
    // Going to the background during the countdown puts the menu back to its first state. The
    // player who returns has to press continue again and does not land in a running game.
    data->OnApplicationPause(true);
    EXPECT_FALSE(pause->continueClicked);
    EXPECT_TRUE(pause->PauseLayout->gameObject()->activeSelf());
    // Something sets time running while the menu is open: logged and stopped again.
    engine::Time::timeScale(1.0f);
    Frames(1);
    EXPECT_TRUE(Logged("Timescale was >0f while pause menu active 1"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

// A slow-motion ramp writes the time scale over several frames, so one left running would start
// time again under the open menu. The menu has to cancel the ramp itself.
TEST_F(RunScreensTest, ASlowMotionRampRunningWhenTheMenuOpensIsStopped) {
    GameUtil::PlaySlowMotion(2.0f, 0.3f, 1.0f);
    // Checked first, since the test would otherwise pass without any ramp having run.
    ASSERT_TRUE(GameUtil::SlowMotionHandle.IsValid());
    OpenPause();
    EXPECT_FALSE(GameUtil::SlowMotionHandle.IsValid());
    Frames(30);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The menu also corrects a running time scale when it finds one, and logs it. No such log over
    // 30 frames proves that the ramp was stopped and not merely corrected over and over.
    EXPECT_FALSE(Logged("Timescale was >0f"));
}

TEST_F(RunScreensTest, AnAppearTimerOfNoLengthShowsItsEnd) {
    // With a clip of zero length, a position worked out as time divided by length would be 0/0,
    // which is not a number. The countdown must still leave a finite time on the animation state.
    UiCanvas_PauseMenu* pause = OpenPause(0.0f);
    pause->closeButton_Clicked();
    Frames(3);
    ASSERT_NE(pause->animationState, nullptr);
    EXPECT_TRUE(std::isfinite(pause->animationState->time())) << "sampled at 0/0";
}

// Giving up from the pause menu skips both the continue offer and the game-over screen. The run is
// booked with the give_up result and the menu starts loading at once.
TEST_F(RunScreensTest, GivingUpBooksTheRunAndReturnsToTheMenu) {
    OpenPause();
    Raise(ID::Button_GiveUp);
    EXPECT_TRUE(level->runEndedCalled);
    EXPECT_EQ(level->runEndedResult, Analytics::GAME_RESULT::give_up);
    EXPECT_TRUE(main->menuIsLoading);
    EXPECT_FALSE(panels->isPanelActiveOrLoading(GUIPANEL::UiCanvas_GameOver));
    EXPECT_FALSE(panels->isPanelActiveOrLoading(GUIPANEL::UiCanvas_ContinueRun));
}

// ---- continue screen ----

TEST_F(RunScreensTest, TheContinuePriceRisesWithEachContinueAndBelowOneIsFree) {
    // The number of continues used picks the entry and stops at the last one: 1 used gives 100,
    // while 5 used still gives 300. A price of 0 shows the word for free and hides the coin icon.
    tuning->ContinueRunCostsWithoutAds = {0, 100, 300};
    struct Case {
        int used;
        std::string text;
        bool coinIcon;
    };
    const std::string free = Loc::getString(Loc::ID::txt_free);
    for (const Case& c : {Case{0, free, false}, Case{1, "100", true}, Case{2, "300", true}, Case{5, "300", true}}) {
        SCOPED_TRACE(c.used);
        // Set before the screen opens, because the price is worked out on opening.
        RuntimeStatisticsBase::Set(RUNTIMESTAT::KeepRunningUsed, c.used);
        UiCanvas_ContinueRun* offer = OpenContinue();
        EXPECT_EQ(offer->continueState, UiCanvas_ContinueRun::ContinueState::Coins);
        EXPECT_EQ(offer->ContinueWithCoinsButtonText->text(), c.text);
        EXPECT_EQ(offer->ContinueRunWithCoinsButtonImage->gameObject()->activeSelf(), c.coinIcon);
        panels->CloseGUIPanel(offer->id, true, false);
        Frames(1);
    }
    // An empty price list is logged and treated as price 0, so the player gets a free continue and
    // the screen does not read past the list.
    tuning->ContinueRunCostsWithoutAds.clear();
    RuntimeStatisticsBase::Set(RUNTIMESTAT::KeepRunningUsed, 0);
    // The loop has already opened a free offer, so the count below must start afresh.
    lines.clear();
    UiCanvas_ContinueRun* offer = OpenContinue();
    EXPECT_TRUE(Logged("ContinueRunCostsWithoutAds was null or length == 0"));
    EXPECT_EQ(offer->continueWithCoinsPrice, 0);
    EXPECT_EQ(Said("continue offer free"), 1);
}

// The MenuActive flag alone holds the offer's timer, with no menu panel needed. Ten seconds pass
// without moving it, and after that it counts from zero.
TEST_F(RunScreensTest, TheOfferStandsStillUnderThePauseMenuAndEndsTheRunWhenItRunsOut) {
    UiCanvas_ContinueRun* offer = OpenContinue();
    UiCanvas_PauseMenu::MenuActive = true;
    Frames(600);
    EXPECT_FLOAT_EQ(offer->timerCalc, 0.0f);
    UiCanvas_PauseMenu::MenuActive = false;
    // 150 frames are 2.5 of the 5 seconds, which is half the fill. The tolerance covers the frame
    // at the edge. The next 160 bring it to 310 frames, past the end, and the run counts as
    // declined.
    Frames(150);
    EXPECT_NEAR(offer->TimerFillImage->fillAmount(), 0.5f, 0.02f);
    Frames(160);
    EXPECT_EQ(Said("continue declined"), 1);
    EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_ContinueRun));
}

// Here the offer ends two frames after the pause menu has gone, long before its own five seconds
// are over. It must not start counting again from where it stood.
TEST_F(RunScreensTest, ThePauseMenuGoingAwayOverTheOfferEndsItAsTimedOut) {
    OpenContinue();
    OpenPause();
    panels->CloseGUIPanel(GUIPANEL::UiCanvas_PauseMenu, true, false);
    Frames(2);
    EXPECT_EQ(Said("continue declined"), 1);
    EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_ContinueRun));
}

TEST_F(RunScreensTest, TooFewCoinsStopTheOfferUntilTheirPopupClosesAndPaidCoinsCountDownThenResume) {
    UiCanvas_ContinueRun* offer = OpenContinue();
    // There are too few coins for the price of 1, so nothing is paid. The popup comes from the
    // data layer, and the offer remembers it in popupVisible to hold its timer.
    offer->SaveMeClicked();
    EXPECT_TRUE(offer->popupVisible);
    EXPECT_TRUE(panels->lastPopup.has_value()) << "the data layer's not-enough-coins popup";
    Frames(600);
    EXPECT_TRUE(panels->isPanelActive(GUIPANEL::UiCanvas_ContinueRun)) << "the offer time stood still";
    // The test reports the closing by hand, which is what releases the hold.
    offer->PopupClosed(GUIPANEL::UiCanvas_Popup, Enums::PopupType::OutOfCoins, false);
    EXPECT_FALSE(offer->popupVisible);

    // With the coins the continue is paid once and resumes after 3 s of real time at time scale 0.
    store().setInt(IntValues::Coins, 5);
    engine::Time::timeScale(0.0f);
    // Two presses in a row on purpose. The first takes the price of 1 from the 5 coins; the second
    // must find the continue already accepted and take nothing.
    offer->SaveMeClicked();
    offer->SaveMeClicked();
    EXPECT_EQ(store().getInt(IntValues::Coins), 4);
    EXPECT_EQ(Said("continue coins"), 1);
    EXPECT_TRUE(offer->ClosePanelArea->gameObject()->activeSelf());
    // 170 frames are 2.83 s, so the countdown is still going; the next 15 bring it to 3.08 s. Time
    // scale 0 was set above to prove that it runs on real time.
    Frames(170);
    EXPECT_TRUE(panels->isPanelActive(GUIPANEL::UiCanvas_ContinueRun));
    Frames(15);
    EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_ContinueRun));
    // The continue is booked once in spite of the two presses. This number also selects the price
    // of the next offer.
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::KeepRunningUsed), 1);
    EXPECT_EQ(resets.count, 1);
}

// With a run bonus at stake the first close asks a question instead of ending the run.
// areYouSureShowed records that it was asked, so the second close goes straight through.
TEST_F(RunScreensTest, DecliningWithARunBonusAsksTheSaveBonusQuestionOnceThenEndsTheRun) {
    stats().CurrentRunBonus.RunBounusType = Enums::RunBonusType::Coins;
    stats().CurrentRunBonus.RunBonusValue = 1.5f;
    UiCanvas_ContinueRun* offer = OpenContinue();
    offer->CloseClicked();
    ASSERT_TRUE(panels->lastPopup.has_value());
    EXPECT_EQ(panels->lastPopup->type, Enums::PopupType::SaveBonus);
    EXPECT_TRUE(offer->areYouSureShowed);
    Frames(600);
    EXPECT_TRUE(panels->isPanelActive(GUIPANEL::UiCanvas_ContinueRun)) << "the question stops the offer time";
    offer->CloseClicked();
    EXPECT_EQ(Said("continue declined"), 1);
    EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_ContinueRun));
}

TEST_F(RunScreensTest, AnAdWatchedThroughTheSaveBonusPopupRunsTheFullCountdown) {
    stats().CurrentRunBonus.RunBounusType = Enums::RunBonusType::Coins;
    UiCanvas_ContinueRun* offer = OpenContinue();
    offer->CloseClicked();
    // Called directly, because the video belongs to the popup and not to the offer's own button.
    // The absent log shows that the placement was recognised.
    offer->AdWatched(Brisko::Base::AdPlacement::continue_run);
    EXPECT_FALSE(Logged("Uknown adPlacement"));
    // This way of continuing gets the whole three seconds, unlike the offer's own video button,
    // which closes the screen within a few frames.
    Frames(170);
    EXPECT_TRUE(panels->isPanelActive(GUIPANEL::UiCanvas_ContinueRun));
    Frames(15);
    EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_ContinueRun));
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::KeepRunningUsed), 1);
}

// Time may be stopped only when an answer is sure to come, since the answer is what starts it
// again. The first half has no video, the second has one, and both use the same open screen.
TEST_F(RunScreensTest, TheVideoButtonContinuesOnTheGrantedVideoAndLeavesTimeGoingWithoutOne) {
    // No video ready at the SDK: a toast, time goes on, the screen stays.
    sdk.flags["getVideoFlag"] = false;
    OpenContinue();
    Raise(ID::Button_ContinueRun_AdButton);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "no video answer ever comes here: time must not stop";
    // Three frames are more than the single frame a granted video needs, so an answer would have
    // shown by now.
    Frames(3);
    EXPECT_TRUE(panels->isPanelActive(GUIPANEL::UiCanvas_ContinueRun));
    EXPECT_EQ(Said("continue video"), 0);

    // The SDK grants it a frame later: time stands still until then.
    sdk.flags["getVideoFlag"] = true;
    // The refused press must leave nothing behind that blocks this second one.
    Raise(ID::Button_ContinueRun_AdButton);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Frames(3);
    EXPECT_EQ(Said("continue video"), 1);
    EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_ContinueRun));
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::KeepRunningUsed), 1);
    EXPECT_EQ(resets.count, 1);
}

// This transport answers inside the press itself. Stopping time after that answer would leave it
// stopped, as no second answer follows, so the time scale is checked before any frame has run.
TEST_F(RunScreensTest, OnTheNoAdTransportTheVideoContinuesWithinThePressAndTimeGoesOn) {
    UseNoAdTransport();
    OpenContinue();
    Raise(ID::Button_ContinueRun_AdButton);
    EXPECT_EQ(Said("continue video"), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Frames(3);
    EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_ContinueRun));
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::KeepRunningUsed), 1);
    EXPECT_EQ(resets.count, 1);
}

// ---- game over ----

TEST_F(RunScreensTest, AFreeRunsCoinsAreCreditedAgainAndTheVideoPaysTheMultipliedRestOnce) {
    // The amounts in order: 120 are in the store from the run, opening the screen adds the same
    // 120 for 240, and the video adds 120 * (3 - 1) = 240 for 480. The text shows the run's total
    // of 360 and not the last payment.
    RuntimeStatisticsBase::Set(RUNTIMESTAT::CoinsCollected, 120);
    store().setInt(IntValues::Coins, 120);  // credited as they were collected
    UiCanvas_GameOver* over = OpenGameOver();
    EXPECT_EQ(store().getInt(IntValues::Coins), 240);
    EXPECT_TRUE(over->FreeRunRect->gameObject()->activeSelf());
    EXPECT_EQ(Said("game over free_run coins +120 stunts +0 energy +0"), 1);
    Raise(ID::Button_DoubleCoinsWithAd, "2");
    // Pressed again while the first video is still unanswered. Together with the extra CallBack
    // below, this gives three chances to pay and only one may count.
    Raise(ID::Button_DoubleCoinsWithAd, "2");
    Frames(3);
    over->CallBack(Analytics::CURRENCY_SOURCE::no_ads_double_coins);  // a second answer of the same video
    EXPECT_EQ(store().getInt(IntValues::Coins), 480);
    EXPECT_EQ(Said("coins doubled +240"), 1);
    EXPECT_EQ(over->FreeRunRect_CoinsGainedText->text(), "+360");
    EXPECT_EQ(PlayerTools::CoinsToAdd, 240);
    EXPECT_FALSE(over->FreeRunRect_DoubleCoinsButton->GetComponent<InputListener>()->enabled());
}

// The same sums as in the test before, but the payment is complete when the first press returns.
// The second press therefore arrives after the payment instead of during the wait.
TEST_F(RunScreensTest, OnTheNoAdTransportTheDoubleCoinsVideoPaysWithinThePressAndOnce) {
    UseNoAdTransport();
    RuntimeStatisticsBase::Set(RUNTIMESTAT::CoinsCollected, 120);
    store().setInt(IntValues::Coins, 120);
    UiCanvas_GameOver* over = OpenGameOver();
    Raise(ID::Button_DoubleCoinsWithAd, "2");
    EXPECT_EQ(store().getInt(IntValues::Coins), 480);
    EXPECT_EQ(Said("coins doubled +240"), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Raise(ID::Button_DoubleCoinsWithAd, "2");
    Frames(3);
    EXPECT_EQ(store().getInt(IntValues::Coins), 480);
    EXPECT_EQ(Said("coins doubled +240"), 1);
    EXPECT_EQ(over->FreeRunRect_CoinsGainedText->text(), "+360");
}

TEST_F(RunScreensTest, ACoinsRunBonusIsCreditedAtOnceAndShownOnItsLine) {
    // An odd amount on purpose: a bonus factor of 1.5 adds half of 101, which is 50.5 and is
    // rounded down to 50.
    RuntimeStatisticsBase::Set(RUNTIMESTAT::CoinsCollected, 101);
    stats().CurrentRunBonus.RunBounusType = Enums::RunBonusType::Coins;
    stats().CurrentRunBonus.RunBonusValue = 1.5f;
    UiCanvas_GameOver* over = OpenGameOver();
    EXPECT_EQ(over->coinBonusToAdd, 50);
    // The store was not filled beforehand, so it holds just what opening the screen booked: the
    // bonus of 50 and the run's own 101.
    EXPECT_EQ(store().getInt(IntValues::Coins), 50 + 101);
    EXPECT_TRUE(over->FreeRunRect_RunBonusCoinsRect->gameObject()->activeSelf());
    EXPECT_EQ(over->FreeRunRect_RunBonusCoinsText->text(), Loc::getString(Loc::ID::txt_run_bonus) + " 50");
}

// Stars decide the form: with stars the completed form, without them the try-again form. The shown
// stars follow the mission's completion, except under the one-star flag, where completion 1 fills
// all three.
TEST_F(RunScreensTest, TheMissionFormsShowStarsWithoutDoublingOrStopTheSpeedUpTimer) {
    struct Case {
        bool stars;
        bool oneStarFlag;
        int completion;
        int shownStars;
    };
    for (const Case& c : {Case{true, false, 2, 2}, Case{true, true, 1, 3}, Case{false, false, 0, 0}}) {
        SCOPED_TRACE(c.completion);
        tuning->BooleanFlags = c.oneStarFlag ? static_cast<int32_t>(FLAGS::UseOneStarMissions) : 0;
        stats().PlayMode = Enums::PLAYMODE::mission;
        stats().StarsGained = c.stars;
        // Points the screen at entry 1, whose completion is set on the next line. Both have to be
        // in place before it opens.
        stats().CurrentMissionIndex(1);
        missions->Missions[1].completion = c.completion;
        RuntimeStatisticsBase::Set(RUNTIMESTAT::CoinsCollected, 40);
        store().setInt(IntValues::Coins, 0);
        // Set again before each opening, so the check below tells what this opening did: a failed
        // mission turns it off, one with stars leaves it alone.
        GameTool::CanTimer = true;
        UiCanvas_GameOver* over = OpenGameOver();
        int shown = 0;
        for (const auto& star : over->MissionCompleted_Stars) shown += star->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.shownStars);
        EXPECT_EQ(over->MissionCompletedRect->gameObject()->activeSelf(), c.stars);
        EXPECT_EQ(over->TryAgainRect->gameObject()->activeSelf(), !c.stars);
        // The 40 coins are booked again only on the try-again form.
        EXPECT_EQ(store().getInt(IntValues::Coins), c.stars ? 0 : 40) << "no automatic doubling after a mission with stars";
        EXPECT_EQ(GameTool::CanTimer, c.stars);
        panels->CloseGUIPanel(over->id, true, false);
        Frames(1);
    }
}

TEST_F(RunScreensTest, EachButtonLoadsTheMenuWithItsArgumentAndState) {
    struct Case {
        const char* name;
        ID input;
        std::string arg;
        GAMESTATE state;
        bool backToMissions;
    };
    const std::vector<Case> cases = {
        {"again", ID::Button_RestartRunClicked, "0", GAMESTATE::Game, false},
        {"next mission", ID::Button_RunClicked, "2", GAMESTATE::Game, false},
        {"home", ID::Button_RestartRunCloseClicked, "", GAMESTATE::MainMenu, false},
        {"back to missions", ID::Button_BackToMission, "", GAMESTATE::MainMenu, true},
    };
    // Takes mission energy out of the question for the mission button, as this test puts none in
    // the store.
    tuning->BooleanFlags = static_cast<int32_t>(FLAGS::MissionEnergyDisabled);
    // With one mission completed, the first open one has index 1, which the last check of this
    // test expects to be selected.
    store().setInt(IntValues::MissionsCompletedCount, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->OverrideGameStateOnMenuLoaded = GAMESTATE::MainMenu;
        // A marker no button writes. Without it the two cases that expect an empty argument could
        // pass although the button did nothing.
        main->OverrideGameStateOnMenuLoadedArg = "unset";
        GameTool::IsShowBackMission = false;
        UiCanvas_GameOver* over = OpenGameOver();
        Raise(c.input);
        EXPECT_EQ(main->OverrideGameStateOnMenuLoadedArg, c.arg);
        EXPECT_EQ(main->OverrideGameStateOnMenuLoaded, c.state);
        EXPECT_EQ(GameTool::IsShowBackMission, c.backToMissions);
        panels->CloseGUIPanel(over->id, true, false);
        Frames(1);
    }
    EXPECT_EQ(data->SelectedMissionIndex(), 1) << "the free run's next mission is the first not completed";
}

TEST_F(RunScreensTest, CloseIsIgnoredUnderTheStuntLeaderboardAndDoubleEnergyPaysAtOnce) {
    // Two energy were collected and the store holds 1. The double button pays the 2 again, giving
    // 3, and the text shows the doubled gain of 4. The tuned maximum of 5 leaves room for it.
    RuntimeStatisticsBase::Set(RUNTIMESTAT::CountEnergyCollected, 2);
    store().setInt(IntValues::Mission_Energy, 1);
    UiCanvas_GameOver* over = OpenGameOver();
    // Any screen class will do here, because what counts is the panel type it is registered under.
    Open<UiCanvas_GamePlay>(GUIPANEL::UiCanvas_Leaderboards);
    main->OverrideGameStateOnMenuLoadedArg = "unset";
    over->CloseClicked();
    // The marker is still there, so the close press did not choose a state for the menu.
    EXPECT_EQ(main->OverrideGameStateOnMenuLoadedArg, "unset");
    Raise(ID::Button_DoubleEnergyWithAd);
    // No frame has run since the press, so the energy was paid within it.
    EXPECT_EQ(data->GetEnergyAmount(), 3);
    EXPECT_EQ(over->FreeRunRect_EnergyGainedText->text(), "+4");
    EXPECT_FALSE(over->FreeRunRect_DoubleEnergyButton->GetComponent<InputListener>()->enabled());
}

}  // namespace
