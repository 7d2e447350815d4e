// The tutorial system against a live panel manager, a level stand-in with the player's character (whose
// swipes and control state the tests set), the game-data facade's save store and a tutorial asset in the
// resources bundle. Frames are 1/60 s on the fixed clock.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameUtil.h"
#include "assets/ResLoadBase.h"
#include "core/Gval.h"
#include "data/DataHandler.h"
#include "data/SaveBlob.h"
#include "data/SaveValueLimitsAsset.h"
#include "data/Settings.h"
#include "data/TutorialSystem.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/Caching.h"
#include "engine/assets/TempBundles.h"
#include "engine/core/Screen.h"
#include "engine/serialize/Json.h"
#include "engine/time/Time.h"
#include "runner/RunnerTestFixture.h"
#include "engine/render/Camera.h"
#include "core/MainBase.h"
#include "runner/ViewMatrixSetter.h"
#include "screens/run/UICanvas_MenuTutorial.h"
#include "screens/run/UiCanvas_Home.h"
#include "screens/run/UiCanvas_Tutorial.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/InputID.h"
#include "support/AssetRegistryFixture.h"

namespace {

using Brisko::Base::GLOBALTYPE;
using Brisko::Base::GUIPANEL;
using Brisko::UserDataHandling::IntValueFlag;
using Enums::SWIPETYPE;

// Builds the JSON text of a one-object panel prefab. The name is used twice, as the object's name
// and as its panelType, so it has to be spelled like the GUIPANEL value the tests ask for. Nothing
// is escaped, so name and component must hold no quotes or backslashes; dialog becomes the bare
// JSON word true or false.
std::string Panel(const char* name, const char* component, bool dialog) {
    return std::string(R"({"name": ")") + name +
           R"(", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}}, {"type": "GraphicRaycaster"}, {"type": ")" +
           component + R"(", "fields": {"panelType": ")" + name + R"(", "dialogPanel": )" + (dialog ? "true" : "false") +
           "}}]}";
}

// The test's tutorial asset: tutorial 1 as the game authors it, and three menu tutorials over the home
// screen (one whose provider is the test's, one whose provider nobody registered, one for any count).
constexpr const char* kTutorialAsset = R"({
  "$type": "TutorialAsset",
  "tutorialStates": [
    {"tutorialId": 1, "stepId": 0, "triggerType": "TutorialStartTriggerStage0", "requiredCount": 1},
    {"tutorialId": 1, "stepId": 1, "triggerType": "WaitForSwipeUpTrigger", "requiredCount": 1},
    {"tutorialId": 1, "stepId": 3, "triggerType": "WaitForSwipeLeftTrigger", "requiredCount": 1},
    {"tutorialId": 1, "stepId": 4, "triggerType": "WaitForSwipeRightTrigger", "requiredCount": 1},
    {"tutorialId": 1, "stepId": 5, "triggerType": "TutorialDoneTriggerStage0", "tutorialEnd": true, "requiredCount": 2},
    {"tutorialId": 1, "stepId": 6, "triggerType": "WaitForHoldTrigger", "requiredCount": 1}
  ],
  "menuTutorials": [
    {"tutorialSaveValue": "MultiplayerTutorialSeen", "neededPanel": "UiCanvas_Home",
     "methodToFetchTargets": "TestTargets", "otherActivePanelsCount": 1},
    {"tutorialSaveValue": "CharacterUpgradeTutorialSeen", "neededPanel": "UiCanvas_Home",
     "methodToFetchTargets": "NotRegistered", "otherActivePanelsCount": -1},
    {"tutorialSaveValue": "MultiplayerIntroSeen", "neededPanel": "UiCanvas_Home",
     "methodToFetchTargets": "MultiplayerTutorialTargets", "otherActivePanelsCount": -1}
  ]
})";

// Each test gets a fresh fixture: SetUp writes the bundles, then builds the save store, the panel
// manager and the player on top of them. The tests act on the tutorial system through panels,
// swipes and frames, and read the result from the time scale, the save flags, the trigger counts
// and the log.
class TutorialSystemTest : public runner_test::RunnerTest {
protected:
    // The order matters: bundles are on disk before they are opened, and the log is cleared at the
    // very end. A failed ASSERT here makes gtest skip the test body, but TearDown still runs.
    void SetUp() override {
        RunnerTest::SetUp();
        Log::ExceptionsToLog = 1 << 30;
        engine::Screen::SetResolution(1080, 1920);
        // The cache folder is the fixture's own temporary directory, so the bundles of one test do
        // not mix with a shared cache.
        engine::Caching::folder(files.dir());
        WriteBundles();
        test_support::GiveMainAnErrorBox(*main_);
        test_support::CreateMainCamera();
        // The opener gets a way to run frames, since loading only moves on while frames pass.
        test_support::OpenBuiltinBundles([this] { Frames(1); });
        ASSERT_TRUE(test_support::BuiltinBundlesOpen());
        loader_->generalAssetsSettings = test_support::BundledGeneralAssetsSettings();
        // At 1/60 s a frame, 0.5 s is 30 frames; the test of the input disable time counts on this
        // value.
        tuning_->uiSettings.TutorialInputDisableTime = 0.5f;

        // The int and long limits span the whole range of their types with no action on overflow,
        // so no flag or count written by a test is changed by a limit. limits_ holds the shared
        // reference while Settings is given the bare pointer.
        limits_ = engine::ScriptableObject::CreateInstance<SaveValueLimitsAsset>();
        limits_->intLimits.assign(495, IntValueLimit{INT32_MIN, INT32_MAX, 0, ValueOverLimitAction::None});
        limits_->longLimits.assign(6, LongValueLimit{INT64_MIN, INT64_MAX, 0, ValueOverLimitAction::None});
        limits_->floatLimits.resize(1);
        limits_->doubleLimits.resize(1);
        Settings::instance()->saveValueLimitsAsset = limits_.get();
        data_ = engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();

        // The panel manager sits on the same object that it uses as the root of the runtime UI.
        engine::GameObject* runtimeUI = engine::GameObject::Create("RuntimeUI");
        panels_ = runtimeUI->AddComponent<GUIPanels>();
        panels_->RuntimeUI = engine::Ptr<engine::Transform>(runtimeUI->transform());

        // Registered under the screen and the name that the first menu tutorial of the test asset
        // uses. It answers two groups, the first with the screen's own transform and the second
        // empty, which the overlay test later reads back as sizes 2 and 1.
        MenuTutorialTargets::Register(GUIPANEL::UiCanvas_Home, "TestTargets", [](Brisko::Base::GUIPanelBase& screen) {
            return TutorialTargetGroups{{engine::Ptr<engine::Transform>(screen.transform())}, {}};
        });
        player_ = RunningCharacter();
        Gval::PlayerTransform = player_.object->transform();
        // Drops whatever the setup logged, so that Errors() counts only what the test itself
        // causes.
        log.clear();
    }

    // A test may end in the middle of a tutorial, with time stopped and the system alive. The
    // system is ended first, while the assets it uses are still registered, and the time scale
    // goes back to 1 because it is global and would carry over into the next test.
    void TearDown() override {
        if (TutorialSystem* tutorials = TutorialSystem::instance()) tutorials->Done();
        test_support::ReleaseAssetRegistry();
        engine::Time::timeScale(1.0f);
        RunnerTest::TearDown();
    }

    // Writes the two built-in bundles and then the manifest that lists them. The asset paths must
    // match what the panel manager and the tutorial system load, and the panel prefabs carry the
    // same names as their GUIPANEL values.
    void WriteBundles() {
        files.write("bundleresources",
                    {{"XFiles/GeneralAssetsSettings.asset", R"({"$type": "GeneralAssetsSettings", "BundleResourcesPaths": ["", ""]})"},
                     {"XFiles/TutorialAsset.asset", kTutorialAsset},
                     {"Prefabs/Menu/Menu_Panels/UiCanvas_Tutorial.prefab", Panel("UiCanvas_Tutorial", "UiCanvas_Tutorial", true)},
                     {"Prefabs/Menu/Menu_Panels/UiCanvas_Home.prefab", Panel("UiCanvas_Home", "UiCanvas_Home", false)},
                     {"Prefabs/Menu/Menu_Panels/UICanvas_MenuTutorial.prefab",
                      Panel("UICanvas_MenuTutorial", "UICanvas_MenuTutorial", true)},
                     {"Prefabs/Menu/Menu_Panels/UiCanvas_PauseMenu.prefab", Panel("UiCanvas_PauseMenu", "UiCanvas_PauseMenu", true)}});
        files.write("bundlescenes", {{"Assets/Project_Assets/BundleScenes/init.scene", R"({"name": "init", "roots": []})"}}, true);
        // The manifest comes last because it takes its hashes from the finished bundle files; a
        // bundle rewritten after this point would no longer agree with its entry.
        engine::AssetBundleManifest manifest;
        for (const char* name : {"bundleresources", "bundlescenes"}) {
            engine::Hash128 hash;
            engine::BundleFile::ReadStoredHash(files.path(name), hash);
            manifest.Add(name, hash);
        }
        files.write(engine::AssetBundleManifest::kFileName, {{engine::AssetBundleManifest::kAssetName, manifest.ToJsonText()}});
    }

    // Runs frames until done() holds. The condition is tested before each frame and once more
    // after the last, so one that already holds costs no frame, and a limit of 10 means at most 10
    // frames and 11 tests. The default of 240 frames is 4 s of the fixed clock. Returns false when
    // the limit runs out, which callers turn into a failure.
    template <class F>
    bool StepUntil(F done, int limit = 240) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    UserData* store() { return data_->userData(); }
    // Creates the component when there is none. A check that the system is gone must therefore ask
    // TutorialSystem::instance(), as this call would bring it back.
    TutorialSystem* tutorials() { return TutorialSystem::GetOrCreate(); }
    // True only once the panel is active; a panel that is still loading answers false. Tests that
    // want to rule out both states use isPanelActiveOrLoading instead.
    bool TutorialPanelOpen() const { return panels_->isPanelActive(GUIPANEL::UiCanvas_Tutorial); }
    // Null when there is no instance or when it is of another type, so waits that start before the
    // panel exists must test it first.
    UiCanvas_Tutorial* TutorialPanel() const {
        return dynamic_cast<UiCanvas_Tutorial*>(panels_->GetInstance(GUIPANEL::UiCanvas_Tutorial));
    }
    // Reads the count of the first state with this trigger. The answer -1 means there is no
    // system, no asset or no such state, while 0 means the state exists and has not been counted
    // yet. It uses instance(), so asking never creates the component.
    int32_t Count(GLOBALTYPE trigger) const {
        const TutorialSystem* system = TutorialSystem::instance();
        if (system == nullptr || !system->tutorialAsset) return -1;
        for (const TutorialState& state : system->tutorialAsset->tutorialStates)
            if (state.triggerType == trigger) return state.triggerCount;
        return -1;
    }
    // Adds up exceptions and errors, so a test need not know which of the two a message is logged
    // as.
    int Errors(const std::string& part) const {
        return log.count(engine::LogType::Exception, part) + log.count(engine::LogType::Error, part);
    }
    // Waits for `trigger`'s panel and then through the input disable time, so that the next swipe counts.
    void WaitUntilInputAccepted() {
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(StepUntil([&] { return TutorialPanelOpen(); }));
        ASSERT_TRUE(StepUntil([&] { return TutorialSystem::instance()->minimumDisplayTimeLeft <= 0.0f; }));
        // Control is handed back in the frame after the time has run out, so a swipe set before
        // this frame could still be dropped.
        Frames(1);
    }

    // Owns the temporary directory that holds the bundles and serves as the cache folder.
    testing_support::TempBundles files;
    std::shared_ptr<SaveValueLimitsAsset> limits_;
    // data_ and panels_ point to components that belong to their game objects; the fixture does
    // not delete them.
    DataHandler* data_ = nullptr;
    GUIPanels* panels_ = nullptr;
    runner_test::Character player_;
};

// ---- waiting for a swipe ----

TEST_F(TutorialSystemTest, SwipeMadeJustBeforeTheTriggerPassesWithoutStoppingTime) {
    // The swipe is already in the hub when the wait is asked for. With skipping allowed it is
    // accepted at once, so the trigger counts 1 without a panel or a frame in between.
    player_.hub->lastSwipeType = SWIPETYPE::Right;
    tutorials()->StartWaitingForInput(GLOBALTYPE::WaitForSwipeRightTrigger, true);
    EXPECT_EQ(tutorials()->waitForSwipe, SWIPETYPE::None);
    EXPECT_EQ(Count(GLOBALTYPE::WaitForSwipeRightTrigger), 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // Also rules out a panel that is only on its way, which a check for an active panel would let
    // through.
    EXPECT_FALSE(panels_->isPanelActiveOrLoading(GUIPANEL::UiCanvas_Tutorial));

    // Without skipping (the glide and stunt tutorials) the same swipe does not count: time stops.
    tutorials()->StartWaitingForInput(GLOBALTYPE::WaitForSwipeRightTrigger, false);
    EXPECT_EQ(tutorials()->waitForSwipe, SWIPETYPE::Right);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(player_.animator->enabled());
    // No frame has run since the call, so the panel may still be loading and only the wider check
    // can be relied on.
    EXPECT_TRUE(panels_->isPanelActiveOrLoading(GUIPANEL::UiCanvas_Tutorial));
}

TEST_F(TutorialSystemTest, NoInputDuringTheDisableTimeThenTheRightSwipeReleases) {
    // No swipe is waiting this time, so even with skipping allowed the system has to stop and ask.
    tutorials()->StartWaitingForInput(GLOBALTYPE::WaitForSwipeRightTrigger, true);
    ASSERT_TRUE(StepUntil([&] { return TutorialPanelOpen(); }));
    EXPECT_EQ(TutorialPanel()->tutorialType, TutorialType::Movement);

    // 0.5 s of unscaled time: even the right swipe is dropped and the runner takes no input.
    int heldFrames = 0;
    // The cap of 100 frames ends the loop if the time left never goes down; the count below then
    // fails instead of the test hanging.
    while (tutorials()->minimumDisplayTimeLeft > 0.0f && heldFrames < 100) {
        // Set again in every round, because each frame clears the swipe while input is disabled.
        player_.hub->lastSwipeType = SWIPETYPE::Right;
        Frames(1);
        ++heldFrames;
        EXPECT_EQ(player_.runner->ControlState, Enums::CONTROLSTATE::MovementControl);
        EXPECT_EQ(player_.hub->lastSwipeType, SWIPETYPE::None);
    }
    // 0.5 s times 60 frames is 30; the one frame of tolerance covers rounding and the frame in
    // which the panel opened.
    EXPECT_NEAR(heldFrames, 30, 1);
    // One frame more, since control returns only after the time left has reached 0. The wait
    // itself goes on and time stays stopped.
    Frames(1);
    EXPECT_EQ(player_.runner->ControlState, Enums::CONTROLSTATE::FullControl);
    EXPECT_EQ(tutorials()->waitForSwipe, SWIPETYPE::Right);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);

    // A wrong swipe afterwards is dropped too; the right one releases the run.
    player_.hub->lastSwipeType = SWIPETYPE::Left;
    Frames(2);
    EXPECT_EQ(tutorials()->waitForSwipe, SWIPETYPE::Right);
    player_.hub->lastSwipeType = SWIPETYPE::Right;
    Frames(1);
    EXPECT_EQ(tutorials()->waitForSwipe, SWIPETYPE::None);
    // The count rises at the release, not when the wait begins.
    EXPECT_EQ(Count(GLOBALTYPE::WaitForSwipeRightTrigger), 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(player_.animator->enabled());
    // Closing the panel may take some frames, unlike the time scale and the animator, which are
    // back in the same frame as the swipe.
    EXPECT_TRUE(StepUntil([&] { return !panels_->isPanelActiveOrLoading(GUIPANEL::UiCanvas_Tutorial); }));
}

TEST_F(TutorialSystemTest, AnOpeningHomeScreenOrAVanishedPanelReleasesTheWait) {
    tutorials()->StartWaitingForInput(GLOBALTYPE::WaitForSwipeUpTrigger, true);
    ASSERT_TRUE(StepUntil([&] { return TutorialPanelOpen(); }));
    // The home screen only has to start opening: one frame later the wait is already released.
    panels_->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Home);
    Frames(1);
    EXPECT_EQ(tutorials()->waitForSwipe, SWIPETYPE::None);
    EXPECT_EQ(tutorials()->triggerType, GLOBALTYPE::None);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // The forced release does not count the trigger (it was cleared first).
    EXPECT_EQ(Count(GLOBALTYPE::WaitForSwipeUpTrigger), 0);

    // A tutorial panel that is closed by anyone else never leaves time at 0.
    ASSERT_TRUE(StepUntil([&] { return !panels_->isPanelActiveOrLoading(GUIPANEL::UiCanvas_Tutorial); }));
    // The home screen from the first half is still around. It is closed before any frame runs, so
    // that it does not release this new wait as it did the last one.
    tutorials()->StartWaitingForInput(GLOBALTYPE::WaitForSwipeLeftTrigger, true);
    panels_->CloseGUIPanel(GUIPANEL::UiCanvas_Home, true);
    ASSERT_TRUE(StepUntil([&] { return TutorialPanelOpen(); }));
    panels_->CloseGUIPanel(GUIPANEL::UiCanvas_Tutorial, true);
    // The limit of 10 frames, about 0.17 s, makes sure that the release follows the closing of the
    // panel and not some longer timeout.
    ASSERT_TRUE(StepUntil([&] { return tutorials()->waitForSwipe == SWIPETYPE::None; }, 10));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(TutorialSystemTest, TriggersOutsideTheTableAreLoggedAndAwaitNothing) {
    // The first of these has a state in the asset, yet it is an end marker and not an input to
    // wait for. Being in the asset is therefore not enough for a trigger to start a wait.
    for (GLOBALTYPE trigger : {GLOBALTYPE::TutorialDoneTriggerStage0, GLOBALTYPE::GloveTutorialTrigger, GLOBALTYPE::None}) {
        // Cleared in each round so that the expected count of 1 belongs to this trigger alone.
        log.clear();
        tutorials()->StartWaitingForInput(trigger, true);
        EXPECT_EQ(Errors("Unhandled tutorial trigger " + engine::EnumToString(trigger)), 1);
        EXPECT_EQ(tutorials()->waitForSwipe, SWIPETYPE::None);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

// ---- the end of the movement tutorial ----

TEST_F(TutorialSystemTest, EndTriggerReachedSetsTutorialDoneAndRemovesTheComponent) {
    // The asset asks for two end triggers before tutorial 1 is over, so the first one leaves the
    // system and the flag as they were and the second one finishes it.
    TutorialSystem* system = tutorials();
    system->TriggerTutorialDone(GLOBALTYPE::TutorialStartTriggerStage0);  // counted, not an end
    system->TriggerTutorialDone(GLOBALTYPE::TutorialDoneTriggerStage0);   // 1 of 2
    EXPECT_EQ(TutorialSystem::instance(), system);
    EXPECT_FALSE(store()->getIntFlag(IntValueFlag::TutorialDone));
    EXPECT_EQ(Count(GLOBALTYPE::TutorialStartTriggerStage0), 1);

    system->TriggerTutorialDone(GLOBALTYPE::TutorialDoneTriggerStage0);
    EXPECT_TRUE(store()->getIntFlag(IntValueFlag::TutorialDone));
    // The instance is given up within the call, while the component on the main object is looked
    // for only after a frame has passed.
    EXPECT_EQ(TutorialSystem::instance(), nullptr);
    Frames(1);
    EXPECT_EQ(main_->GetComponent<TutorialSystem>(), nullptr);

    // A new component starts with every count at 0, and the facade no longer creates one.
    EXPECT_EQ(tutorials()->tutorialAsset->TutorialDoneCount(1, GLOBALTYPE::TutorialDoneTriggerStage0), 0);
    // Removes the component that the line above created, so that the facade check starts without
    // one.
    tutorials()->Done();
    Frames(1);
    // With the flag set the facade answers true and leaves the instance null.
    EXPECT_TRUE(data_->CheckTutorial());
    EXPECT_EQ(TutorialSystem::instance(), nullptr);

    // A trigger with no state is counted for nothing and logged by the look-up.
    tutorials()->TriggerTutorialDone(GLOBALTYPE::WaitForSwipeDownTrigger);
    EXPECT_EQ(Errors("Tutorial not found WaitForSwipeDownTrigger"), 0);  // no state reached: no look-up
    // The look-up answers a state with stepId 0 when it finds nothing. The start state has stepId
    // 0 as well, so the log entry is what tells the two apart.
    EXPECT_EQ(tutorials()->tutorialAsset->FindTutorial(1, GLOBALTYPE::WaitForSwipeDownTrigger).stepId, 0);
    EXPECT_EQ(Errors("Tutorial not found WaitForSwipeDownTrigger"), 1);
}

TEST_F(TutorialSystemTest, FacadeCreatesTheComponentOnlyWhileTheTutorialIsPending) {
    // False means the tutorial is still pending, and the call has created the system on the main
    // object as a side effect.
    EXPECT_FALSE(data_->CheckTutorial());
    TutorialSystem* created = TutorialSystem::instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject(), main_->gameObject());
    // A second call finds the existing system and keeps it, so the facade can be asked repeatedly.
    EXPECT_FALSE(data_->CheckTutorial());
    EXPECT_EQ(TutorialSystem::instance(), created);

    // A second component on the same object is reported.
    main_->gameObject()->AddComponent<TutorialSystem>();
    EXPECT_EQ(Errors("Multiple instances of TutorialSystem"), 1);
}

// ---- collectable information ----

TEST_F(TutorialSystemTest, LetterSearchTakesTheFirstBlockWithLettersWithin500Units) {
    // With no letter on the road the search falls back to "I".
    EXPECT_EQ(TutorialSystem::FindLetterAhead(), "I");

    // Adds a road piece 60 units long and fills its block with the given letters, then a coin. It
    // takes the last entry of ActiveBlocks as the new block, so it depends on AddRoad appending
    // there.
    auto addLetters = [&](float z, std::initializer_list<char16_t> letters) {
        AddRoad(z, z + 60.0f);
        Block* block = level_->ActiveBlocks.back()->Block.get();
        for (char16_t letter : letters) {
            engine::GameObject* object = engine::GameObject::Create("Letter");
            auto* laneObject = object->AddComponent<LaneObject>();
            laneObject->ObjectType = Enums::LaneObjectType::Collectable_Letter;
            object->AddComponent<Collectable>()->letter = letter;
            block->MyLaneObjects.push_back(laneObject);
        }
        // A coin in the block is no letter.
        engine::GameObject* coin = engine::GameObject::Create("Coin");
        auto* coinObject = coin->AddComponent<LaneObject>();
        coinObject->ObjectType = Enums::LaneObjectType::Collectable_Coin;
        // The coin also carries a letter and is pushed last. As the last letter of a block wins, a
        // search that ignored ObjectType would answer "X".
        coin->AddComponent<Collectable>()->letter = 'X';
        block->MyLaneObjects.push_back(coinObject);
    };
    // The road of the fixture ends at 300; a block of letters beyond 500 is out of reach.
    addLetters(520.0f, {'Z'});
    EXPECT_EQ(TutorialSystem::FindLetterAhead(), "I");
    // The nearer block wins; within a block the last letter does.
    addLetters(400.0f, {'T', 'B'});
    EXPECT_EQ(TutorialSystem::FindLetterAhead(), "B");
}

TEST_F(TutorialSystemTest, LetterInfoOpensAfterItsDelayAndHoldsTimeUntilThePanelCloses) {
    tutorials()->ShowCollectableInfoDelay(3.0f, TutorialType::CollectLetter);
    // 3 s are 180 frames; 170 stop 10 frames short of the opening.
    Frames(170);  // under 3 s of game time
    EXPECT_FALSE(panels_->isPanelActiveOrLoading(GUIPANEL::UiCanvas_Tutorial));
    // A second call replaces the pending one and its delay starts again.
    tutorials()->ShowCollectableInfoDelay(3.0f, TutorialType::CollectLetter);
    // By now 340 frames have passed since the first call but only 170 since the second. Had the
    // first request stayed pending, its panel would have opened at about frame 180.
    Frames(170);
    EXPECT_FALSE(panels_->isPanelActiveOrLoading(GUIPANEL::UiCanvas_Tutorial));
    // The instance can exist before its letter is filled in, so the wait is for the text and not
    // just for the panel.
    ASSERT_TRUE(StepUntil([&] { return TutorialPanel() != nullptr && !TutorialPanel()->letterShown.empty(); }));
    EXPECT_EQ(TutorialPanel()->tutorialType, TutorialType::CollectLetter);
    EXPECT_EQ(TutorialPanel()->letterShown, "I");
    EXPECT_TRUE(tutorials()->waitForTutorialPanel);
    // Half a second of frames with the panel open shows that time is held at 0 and does not creep
    // back.
    Frames(30);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);

    // The player closes it: time runs again.
    panels_->CloseGUIPanel(GUIPANEL::UiCanvas_Tutorial, true);
    Frames(2);
    EXPECT_FALSE(tutorials()->waitForTutorialPanel);
    // Time eases back in over the tutorial's slow-motion ramp.
    ASSERT_TRUE(StepUntil([] { return !GameUtil::SlowMotionHandle.IsValid(); }));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // The routine waits for mission progress before it lets the component go.
    EXPECT_TRUE(tutorials()->CollectableInfoRunning());
}

// ---- glide and stunt ----

TEST_F(TutorialSystemTest, GlideTutorialAsksForASwipeUpThenAHoldAndSetsItsFlag) {
    // The movement tutorial is marked as finished, so that the glide tutorial is the one under
    // test.
    store()->setIntFlag(IntValueFlag::TutorialDone, true);
    level_->InitializeState = 100;
    data_->CheckGlideTutorial();
    // This pointer is good only until the tutorial finishes; after the hold the test goes through
    // instance() and Count() instead.
    TutorialSystem* system = TutorialSystem::instance();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(system->GlideTutorialRunning());
    Frames(60);
    EXPECT_EQ(system->waitForSwipe, SWIPETYPE::None);  // the level is still initializing
    // While the routine waits for the level, the runner is already held to movement control.
    EXPECT_EQ(player_.runner->ControlState, Enums::CONTROLSTATE::MovementControl);
    // Raising the state from 100 to 10000 is what lets the routine go on and ask for the swipe up.
    level_->InitializeState = 10000;
    ASSERT_TRUE(StepUntil([&] { return system->waitForSwipe == SWIPETYPE::Up; }, 60));

    WaitUntilInputAccepted();
    player_.hub->lastSwipeType = SWIPETYPE::Up;
    ASSERT_TRUE(StepUntil([&] { return system->waitForSwipe == SWIPETYPE::None; }, 5));
    Frames(1);
    // The accepted swipe starts the jump, and a frame later the angle is at the start of its arc.
    EXPECT_FLOAT_EQ(player_.runner->JumpAngle, 90.0f);
    // Switched off by hand to show that the routine sets it again in every frame of the rise.
    player_.runner->CanStartGlide = false;
    Frames(1);
    EXPECT_TRUE(player_.runner->CanStartGlide);  // kept on while the arc rises
    // Ends the rise by hand; the routine asks for the hold only after that.
    player_.runner->JumpAngle = 0.0f;

    ASSERT_TRUE(StepUntil([&] { return system->waitForSwipe == SWIPETYPE::Hold; }, 10));
    WaitUntilInputAccepted();
    // A hold reaches the system through the same field as the swipes, as one more SWIPETYPE value.
    player_.hub->lastSwipeType = SWIPETYPE::Hold;
    Frames(3);
    EXPECT_TRUE(store()->getIntFlag(IntValueFlag::GlideTutorialDone));
    // Count() answers -1 here because there is no instance left to read, not because the state is
    // absent from the asset.
    EXPECT_EQ(Count(GLOBALTYPE::WaitForSwipeUpTrigger), -1);  // the component is gone
    EXPECT_EQ(TutorialSystem::instance(), nullptr);

    // Done: the facade starts nothing any more.
    data_->CheckGlideTutorial();
    EXPECT_EQ(TutorialSystem::instance(), nullptr);
}

TEST_F(TutorialSystemTest, StuntTutorialShowsItsPanelThenAsksForTheSwipesToTheCoinsAndSetsItsFlag) {
    store()->setIntFlag(IntValueFlag::TutorialDone, true);
    // x = 1.4 lies between the lanes at 0 and 2.5. It is 1.1 away from 2.5 and 1.4 away from 0, so
    // the runner is expected to snap to 2.5.
    player_.runner->transform()->position(engine::Vector3(1.4f, 0.0f, 10.0f));
    tutorials()->StartStuntTutorial();
    Frames(1);
    EXPECT_FLOAT_EQ(player_.runner->transform()->position().x, 2.5f);  // snapped to lane 1
    EXPECT_EQ(player_.runner->CurrentLane, 1);
    EXPECT_FALSE(panels_->isPanelActiveOrLoading(GUIPANEL::UiCanvas_Tutorial));

    // The panel waits for the stunt itself; until this state is set the routine only lines the
    // runner up.
    player_.runner->StuntState = Enums::StuntState::PerformingStunt;
    ASSERT_TRUE(StepUntil([&] { return TutorialPanelOpen(); }));
    EXPECT_EQ(TutorialPanel()->tutorialType, TutorialType::Stunt);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // 3 s of unscaled time, then it closes by itself and time runs again.
    ASSERT_TRUE(StepUntil([&] { return !panels_->isPanelActiveOrLoading(GUIPANEL::UiCanvas_Tutorial); }, 260));
    Frames(2);
    // Time eases back in over the tutorial's slow-motion ramp.
    EXPECT_TRUE(GameUtil::SlowMotionHandle.IsValid());
    // Only a lower bound is checked, as the ramp is still under way at this point.
    EXPECT_GT(engine::Time::timeScale(), 0.1f);
    EXPECT_EQ(player_.runner->ControlState, Enums::CONTROLSTATE::FullControl);

    // A coin 4 units ahead on the lane to the left: the tutorial asks for a swipe left. One behind the
    // runner or farther than 6 units ahead, or inactive, does not count.
    auto coin = [&](const char* name, float x, float dz, bool active = true) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->position(engine::Vector3(x, 0.0f, player_.runner->transform()->position().z + dz));
        object->SetActive(active);
        player_.runner->stuntCoins.push_back({object->AddComponent<LaneObject>(), {}, {}});
    };
    coin("Behind", -2.5f, -1.0f);
    // Far and Inactive share the lane at x = 0 with the coin that counts later. Far fails on
    // distance alone (7 is more than 6) and Inactive on its active state alone, so a swipe left
    // asked for here would show that one of those checks is not applied.
    coin("Far", 0.0f, 7.0f);
    coin("Inactive", 0.0f, 2.0f, false);
    // Several frames without a request show that none of the three coins is picked late.
    Frames(6);
    EXPECT_EQ(TutorialSystem::instance()->waitForSwipe, SWIPETYPE::None);
    coin("Left", 0.0f, 4.0f);
    ASSERT_TRUE(StepUntil([&] { return TutorialSystem::instance()->waitForSwipe == SWIPETYPE::Left; }, 10));
    WaitUntilInputAccepted();
    player_.hub->lastSwipeType = SWIPETYPE::Left;
    ASSERT_TRUE(StepUntil([&] { return TutorialSystem::instance()->waitForSwipe == SWIPETYPE::None; }, 5));
    // The coin would otherwise stay in reach and could ask for another swipe while the stunt ends.
    player_.runner->stuntCoins.clear();

    // The end of the stunt finishes the tutorial: the flag is set, and the component is gone a
    // frame later.
    player_.runner->StuntState = Enums::StuntState::None;
    ASSERT_TRUE(StepUntil([&] { return store()->getIntFlag(IntValueFlag::StuntTutorialDone); }, 20));
    Frames(1);
    EXPECT_EQ(TutorialSystem::instance(), nullptr);
}

TEST_F(TutorialSystemTest, CancellingStopsTheGlideWaitAndClearsTheLastSwipe) {
    // Set before the start, so that the routine does not stop to wait for the level.
    level_->InitializeState = 10000;
    tutorials()->StartGlideTutorial();
    ASSERT_TRUE(StepUntil([&] { return tutorials()->waitForSwipe == SWIPETYPE::Up; }, 60));
    // The awaited swipe is in the hub when the tutorials are cancelled, with no frame in between.
    // It is therefore the cancelling that clears both the swipe and the wait, and not a normal
    // release.
    player_.hub->lastSwipeType = SWIPETYPE::Up;
    tutorials()->CancelAllTutorials();
    EXPECT_FALSE(tutorials()->GlideTutorialRunning());
    EXPECT_EQ(tutorials()->waitForSwipe, SWIPETYPE::None);
    EXPECT_EQ(tutorials()->triggerType, GLOBALTYPE::None);
    EXPECT_EQ(player_.hub->lastSwipeType, SWIPETYPE::None);
}

TEST_F(TutorialSystemTest, MissionEventsOfTheInputHubStartTheHintsAndTheStuntTutorial) {
    EventHandler* hub = main_->gameObject()->AddComponent<EventHandler>();
    Frames(1);  // the hub registers its handlers when it starts
    using Brisko::Input::ID;

    hub->DefaultBehaviour(ID::Event_Mission_Collectable_Tutorial, "", nullptr);
    // No system existed before this event; handling it creates one.
    ASSERT_NE(TutorialSystem::instance(), nullptr);
    EXPECT_TRUE(TutorialSystem::instance()->CollectableInfoRunning());
    // The collectable hint comes after a delay too, so the wait gets the full 4 s.
    ASSERT_TRUE(StepUntil([&] { return TutorialPanelOpen(); }, 240));
    EXPECT_EQ(TutorialPanel()->tutorialType, TutorialType::CollectHammer);
    EXPECT_TRUE(TutorialSystem::instance()->waitForTutorialPanel);
    // The panel has to be closed before the next event, or the following wait would be met by the
    // hammer panel that is still open.
    panels_->CloseGUIPanel(GUIPANEL::UiCanvas_Tutorial, true);
    Frames(1);

    hub->DefaultBehaviour(ID::Event_Mission_Letter_Tutorial, "", nullptr);
    ASSERT_TRUE(StepUntil([&] { return TutorialPanelOpen(); }, 240));
    EXPECT_EQ(TutorialPanel()->tutorialType, TutorialType::CollectLetter);
    panels_->CloseGUIPanel(GUIPANEL::UiCanvas_Tutorial, true);
    Frames(1);

    hub->DefaultBehaviour(ID::Event_Mission_StuntTutorial, "", nullptr);
    EXPECT_TRUE(TutorialSystem::instance()->StuntTutorialRunning());
    // Ends the running tutorial so that the last check starts with no system and shows that the
    // event creates none.
    TutorialSystem::instance()->Done();
    Frames(1);
    // A stunt tutorial already done is not started, and no component is made for it.
    store()->setIntFlag(IntValueFlag::StuntTutorialDone, true);
    hub->DefaultBehaviour(ID::Event_Mission_StuntTutorial, "", nullptr);
    EXPECT_EQ(TutorialSystem::instance(), nullptr);
}

TEST_F(TutorialSystemTest, InformationOverlaysHoldTheRunAndTheGloveOneCreatesTheSystem) {
    struct Case {
        TutorialType type;
        bool holds;
    };
    // holds says whether a panel of this type, shown directly, has to bring up a system that stops
    // time. The last two types belong to waits that the system starts itself, so opening their
    // panel alone must do neither.
    const Case cases[] = {{TutorialType::Glove, true},     {TutorialType::CollectHammer, true}, {TutorialType::Stunt, true},
                          {TutorialType::CollectLetter, true}, {TutorialType::Movement, false},    {TutorialType::Glide, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.type));
        panels_->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Tutorial, UiCanvas_Tutorial::GetArgs(c.type));
        ASSERT_TRUE(StepUntil([&] { return TutorialPanelOpen(); }));
        TutorialSystem* system = TutorialSystem::instance();
        // Relies on every round starting without a system, which the clean-up at the end of the
        // loop provides.
        ASSERT_EQ(system != nullptr, c.holds);
        if (c.holds) {
            EXPECT_TRUE(system->waitForTutorialPanel);
            // Only the glove overlay is stored in tutorialCanvas; the other holding types leave it
            // different from the open panel.
            EXPECT_EQ(system->tutorialCanvas.get() == TutorialPanel(), c.type == TutorialType::Glove);
            Frames(1);
            EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
        }
        panels_->CloseGUIPanel(GUIPANEL::UiCanvas_Tutorial, true);
        Frames(2);
        // Time eases back in over the tutorial's slow-motion ramp.
        ASSERT_TRUE(StepUntil([] { return !GameUtil::SlowMotionHandle.IsValid(); }));
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        // Asks instance() and not tutorials(), which would create a system in the rounds that have
        // none.
        if (TutorialSystem* left = TutorialSystem::instance()) {
            EXPECT_FALSE(left->waitForTutorialPanel);
            left->Done();
        }
        Frames(1);
    }
}

// ---- menu tutorials ----

TEST_F(TutorialSystemTest, MenuTutorialOpensOnceOverItsScreen) {
    // Its screen is not open: nothing, and nothing logged.
    tutorials()->TryShowMenuTutorial(IntValueFlag::MultiplayerTutorialSeen);
    EXPECT_FALSE(panels_->isPanelActiveOrLoading(GUIPANEL::UICanvas_MenuTutorial));
    panels_->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Home);
    ASSERT_TRUE(StepUntil([&] { return panels_->isPanelActive(GUIPANEL::UiCanvas_Home); }));
    // Cleared after the home screen has loaded, so that the check for an empty log covers only the
    // menu tutorial.
    log.clear();

    tutorials()->TryShowMenuTutorial(IntValueFlag::MultiplayerTutorialSeen);
    ASSERT_TRUE(StepUntil([&] { return panels_->isPanelActive(GUIPANEL::UICanvas_MenuTutorial); }));
    auto* overlay = dynamic_cast<UICanvas_MenuTutorial*>(panels_->GetInstance(GUIPANEL::UICanvas_MenuTutorial));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->tutorialSaveValue, IntValueFlag::MultiplayerTutorialSeen);
    // The two groups and the single transform are those of the provider registered in SetUp, which
    // shows that the overlay got its targets by the name in the asset.
    ASSERT_EQ(overlay->targetTransforms.size(), 2u);
    ASSERT_EQ(overlay->targetTransforms[0].size(), 1u);
    EXPECT_EQ(overlay->targetTransforms[0][0].get(), panels_->GetInstance(GUIPANEL::UiCanvas_Home)->transform());
    // The asset allows 1 other panel, and the overlay itself makes 2.
    EXPECT_EQ(overlay->allowedPanelsOpen, 2);
    // The flag is set when the overlay opens, not when it is closed, so the tutorial counts as
    // seen even if the player leaves it early.
    EXPECT_TRUE(store()->getIntFlag(IntValueFlag::MultiplayerTutorialSeen));
    EXPECT_EQ(log.count(engine::LogType::Error) + log.count(engine::LogType::Exception), 0);

    // Seen: nothing more, and nothing logged, whatever else is open.
    panels_->CloseGUIPanel(GUIPANEL::UICanvas_MenuTutorial, true);
    Frames(1);
    tutorials()->TryShowMenuTutorial(IntValueFlag::MultiplayerTutorialSeen);
    Frames(1);
    EXPECT_FALSE(panels_->isPanelActiveOrLoading(GUIPANEL::UICanvas_MenuTutorial));
    EXPECT_EQ(log.count(engine::LogType::Error) + log.count(engine::LogType::Exception), 0);
}

TEST_F(TutorialSystemTest, MenuTutorialFailuresAreLoggedAndOpenNothing) {
    panels_->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Home);
    panels_->ShowGuiPanelAsync(GUIPANEL::UiCanvas_PauseMenu);
    // Waits until both panels are active, so that the first case fails on the count of 2 against
    // the allowed 1 and not because a panel is still loading.
    ASSERT_TRUE(StepUntil([&] { return panels_->activePanelCount() == 2; }));
    log.clear();
    struct Case {
        IntValueFlag flag;
        const char* logged;
    };
    // Each case stops at a different check. The first fails on the panel count; the next two allow
    // any count (-1) and so get as far as the provider look-up and its answer; the last flag has
    // no menu tutorial at all.
    const Case cases[] = {
        {IntValueFlag::MultiplayerTutorialSeen, "Unallowed count of panels open or another panel was loading for tutorial: MultiplayerTutorialSeen"},
        {IntValueFlag::CharacterUpgradeTutorialSeen, "Needed method for tutorial not found: NotRegistered"},
        // The home screen's own provider answers no targets while the screen has no multiplayer button.
        {IntValueFlag::MultiplayerIntroSeen, "ShowMenuTutorial: Missing targets."},
        {IntValueFlag::TutorialDone, "Tutorial not found with saveValue: TutorialDone"},
    };
    for (const Case& c : cases) {
        log.clear();
        tutorials()->TryShowMenuTutorial(c.flag);
        EXPECT_EQ(Errors(c.logged), 1) << c.logged;
        EXPECT_FALSE(panels_->isPanelActiveOrLoading(GUIPANEL::UICanvas_MenuTutorial)) << c.logged;
        // A failed attempt must leave the flag unset, or the tutorial would count as seen without
        // having been shown.
        EXPECT_FALSE(store()->getIntFlag(c.flag)) << c.logged;
    }
}

TEST_F(TutorialSystemTest, MenuOverlayRefusesArgumentsItCannotRead) {
    // A single int stands where the overlay expects its own arguments. The panel has to log this
    // and close itself instead of staying open with nothing to point at.
    panels_->ShowGuiPanelAsync(GUIPANEL::UICanvas_MenuTutorial, {std::any(1)});
    ASSERT_TRUE(StepUntil([&] { return !panels_->isPanelActiveOrLoading(GUIPANEL::UICanvas_MenuTutorial); }));
    EXPECT_EQ(Errors("Invalid arguments for MenuTutorial canvas"), 1);
}

// ---- the save flags and the shipped asset ----

TEST_F(TutorialSystemTest, TutorialFlagsTravelThroughTheSave) {
    const IntValueFlag flags[] = {IntValueFlag::TutorialDone, IntValueFlag::GlideTutorialDone, IntValueFlag::StuntTutorialDone,
                                  IntValueFlag::MultiplayerTutorialSeen, IntValueFlag::CharacterUpgradeTutorialSeen};
    for (IntValueFlag flag : flags) store()->setIntFlag(flag, true);
    const std::vector<uint8_t> blob = Brisko::UserDataHandling::SaveBlob::GenerateSaveData_v1(*store());
    // A fresh store, so that a flag found set below can only come from the blob.
    UserData loaded;
    ASSERT_TRUE(Brisko::UserDataHandling::SaveBlob::LoadSave(loaded, 1, 0, 1, blob));
    for (IntValueFlag flag : flags) EXPECT_TRUE(loaded.getIntFlag(flag)) << engine::EnumToString(flag);
    // This flag was never set before saving, which shows that loading restores each flag and does
    // not simply turn them all on.
    EXPECT_FALSE(loaded.getIntFlag(IntValueFlag::MultiplayerIntroSeen));
}

TEST_F(TutorialSystemTest, ShippedAssetNamesOnlyRegisteredProvidersAndHandledTriggers) {
    // Reads the asset from the content tree, relative to the fixtures directory, and not the copy
    // that WriteBundles makes up.
    std::ifstream in(std::string(TIBBO_FIXTURES_DIR) + "/../../content/bundleresources/XFiles/TutorialAsset.asset");
    std::stringstream text;
    text << in.rdbuf();
    auto asset = engine::ScriptableObject::CreateInstance<TutorialAsset>();
    engine::ReadContext ctx("XFiles/TutorialAsset.asset");
    ASSERT_TRUE(engine::JsonOverwrite(*asset, text.str(), ctx));
    EXPECT_EQ(ctx.warnings(), 0);
    // Without an entry the loop below would check nothing and still pass.
    ASSERT_FALSE(asset->menuTutorials.empty());
    for (const MenuTutorial& entry : asset->menuTutorials) {
        // Find answers null for a name nobody registered. A renamed provider, or a misspelled one
        // in the asset, shows up here and not only when a player reaches that screen.
        EXPECT_NE(MenuTutorialTargets::Find(entry.neededPanel, entry.methodToFetchTargets), nullptr)
            << entry.methodToFetchTargets;
    }
    // Every swipe trigger and the hold count for tutorial 1; the end trigger ends it.
    for (GLOBALTYPE trigger : {GLOBALTYPE::WaitForSwipeUpTrigger, GLOBALTYPE::WaitForSwipeDownTrigger,
                               GLOBALTYPE::WaitForSwipeLeftTrigger, GLOBALTYPE::WaitForSwipeRightTrigger,
                               GLOBALTYPE::WaitForHoldTrigger, GLOBALTYPE::TutorialStartTriggerStage0}) {
        // The asset is freshly loaded, so one increase has to take the count from 0 to 1. A
        // trigger without a state would have nothing to count on.
        asset->IncreaseTutorialCount(1, trigger);
        EXPECT_EQ(asset->TutorialDoneCount(1, trigger), 1) << engine::EnumToString(trigger);
        EXPECT_FALSE(asset->FindTutorial(1, trigger).tutorialEnd);
    }
    asset->IncreaseTutorialCount(1, GLOBALTYPE::TutorialDoneTriggerStage0);
    // Checks that the state is marked as the end of the tutorial, the mark that lets this trigger
    // finish it once its required count is reached.
    EXPECT_TRUE(asset->FindTutorial(1, GLOBALTYPE::TutorialDoneTriggerStage0).tutorialEnd);
    EXPECT_EQ(asset->TutorialDoneCount(1, GLOBALTYPE::TutorialDoneTriggerStage0), 1);
}

}  // namespace
