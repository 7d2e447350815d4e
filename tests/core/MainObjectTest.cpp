// The main object: creation, game state, the watchdog, out-of-order jobs, low memory, time scale, quit,
// the culture text and the consent screen.
#include <string>
#include <vector>

#include "core/CoreTestFixture.h"
#include "core/GameUtil.h"
#include "core/LoadingScreen.h"
#include "engine/core/Application.h"
#include "engine/core/Memory.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/scene/Scene.h"
#include "level/CurveController.h"
#include "engine/render/Shader.h"
#include "ui/InputHandler.h"

namespace core_test {
namespace {

using Brisko::Base::GAMESTATE;
using Brisko::Base::IgnoreApplicationPauseReason;
using Brisko::Base::MainBase;
using engine::LogType;
using Status = JobQueue::JobBase::UPDATE_STATUS;

// Has no SetUp of its own: the tests call CreateMain themselves, so they can check creation and
// place other objects in the scene first.
class MainObjectTest : public CoreTest {};

TEST_F(MainObjectTest, CreationSetsUpTheOneMainObject) {
    Main* main = CreateMain();
    EXPECT_EQ(Main::instance(), main);
    EXPECT_EQ(MainBase::instance(), main);
    EXPECT_EQ(main->gameState(), GAMESTATE::Init);
    // RuntimeStatisticsValues is a plain pointer to the object that RuntimeStatisticsBaseValues
    // holds.
    EXPECT_EQ(main->RuntimeStatisticsValues, main->RuntimeStatisticsBaseValues.get());
    EXPECT_NE(main->notificationLog, nullptr);
    EXPECT_EQ(main->currentCulture, "en-US");
    EXPECT_NE(main->gameObject()->scene(), nullptr);
    EXPECT_TRUE(main->gameObject()->scene()->isPersistent());  // survives scene loads

    // A fresh GUID per main object: the seeds and session numbers differ.
    uint32_t session = main->randomSessionNumber;
    // Both values are read before the object is destroyed, since main must not be used after that.
    uint32_t firstDraw = main->RandomGenerator.genrand_int32();
    engine::Object::DestroyImmediate(main->gameObject());
    EXPECT_EQ(MainBase::instance(), nullptr);
    Main* second = CreateMain();
    // One differing value is enough, so a chance match of a single number does not fail the test.
    // The second generator is drawn from only if the session numbers are equal.
    EXPECT_TRUE(second->randomSessionNumber != session || second->RandomGenerator.genrand_int32() != firstDraw);
}

TEST_F(MainObjectTest, TheCultureTextNamesLanguageAndCountry) {
    Main* main = CreateMain();
    struct Case {
        platform::LocaleInfo locale;
        const char* text;
    };
    const Case cases[] = {{{"fi", "FI"}, "fi-FI"}, {{"de", ""}, "de"}, {{"", "BR"}, "?\?-BR"}, {{"", ""}, "??"}};
    for (const Case& c : cases) {
        platform::Locale::SetOverride(c.locale);
        // The result is not returned but stored in currentCulture.
        main->GetCurrentCultureString();
        EXPECT_EQ(main->currentCulture, c.text);
    }
}

TEST_F(MainObjectTest, AGameStateChangeDropsTheTouchesInProgress) {
    auto* input = engine::GameObject::Create("Input")->AddComponent<InputHandler>();
    Main* main = CreateMain();
    ASSERT_EQ(main->gameState(), GAMESTATE::Init);
    Brisko::Input::TouchInfo* touch = input->dragList->SetNewTouch(nullptr, 3, {}, {}, 0.0f);
    ASSERT_NE(touch, nullptr);
    main->SetGameState(GAMESTATE::Init);  // no change: the touch keeps going
    // A null handler means the touch has not been redirected. Setting the state it already has
    // must leave it so, or a repeated call would cut off the player's touch.
    EXPECT_EQ(touch->clickHandlerDel, nullptr);
    main->SetGameState(GAMESTATE::MainMenu);
    EXPECT_EQ(main->gameState(), GAMESTATE::MainMenu);
    EXPECT_EQ(main->RuntimeStatisticsValues->GameState, GAMESTATE::MainMenu);
    // The touch stays in the list but gets the ignoring handler, so a press begun in the old state
    // cannot act as a click in the new one.
    EXPECT_EQ(touch->clickHandlerDel, Brisko::Input::InputHandlerBase::IgnoreTouchHandler());
}

TEST_F(MainObjectTest, TheWatchdogEndsAnIgnoredPausePeriod) {
    Main* main = CreateMain();
    auto* screen = engine::GameObject::Create("LoadingScreen")->AddComponent<LoadingScreen>();
    Frames(1);
    // With 2 s frames, the cap decides the result: 30 frames count as 30 s. Uncapped, the first
    // period would already end at frame 15.
    clock_->SetStep(2.0);  // at most 1 s is counted per frame

    main->ignoreApplicationPause(true, IgnoreApplicationPauseReason::FacebookLogin);
    EXPECT_TRUE(main->_ignoreApplicationPause);
    Frames(29);
    EXPECT_TRUE(main->_ignoreApplicationPause);
    Frames(1);
    EXPECT_FALSE(main->_ignoreApplicationPause);
    EXPECT_EQ(main->_ignoreApplicationPauseReason, IgnoreApplicationPauseReason::None);
    EXPECT_EQ(log.count(LogType::Exception, "Ignore application pause stuck FacebookLogin"), 1);

    screen->SetTransparentLoadingScreenVisible(true, Brisko::Base::LoadingScreenReason::SuperHeroWaitJob);
    main->ignoreApplicationPause(true, IgnoreApplicationPauseReason::ShowAd);
    // ShowAd is allowed 120 counted seconds, against 30 for FacebookLogin, so the limit depends on
    // the reason.
    Frames(119);
    EXPECT_TRUE(screen->transparentLoadingScreenVisible);
    Frames(1);
    EXPECT_FALSE(screen->transparentLoadingScreenVisible);
    // For an ad, the watchdog also hides the busy overlay, but passes on the reason already stored
    // there, so what the game was waiting for can still be read.
    EXPECT_EQ(screen->loadingScreenReason, Brisko::Base::LoadingScreenReason::SuperHeroWaitJob);
    EXPECT_EQ(log.count(LogType::Exception, "Ignore application pause stuck ShowAd"), 1);

    // Ended in time, nothing fires.
    main->ignoreApplicationPause(true, IgnoreApplicationPauseReason::InAppBilling);
    Frames(59);
    main->ignoreApplicationPause(false, IgnoreApplicationPauseReason::InAppBilling);
    Frames(5);
    EXPECT_EQ(log.count(LogType::Exception, "Ignore application pause stuck InAppBilling"), 0);
    // A normal end keeps the reason it was given; None is what the watchdog leaves behind.
    EXPECT_EQ(main->_ignoreApplicationPauseReason, IgnoreApplicationPauseReason::InAppBilling);
}

TEST_F(MainObjectTest, OutOfOrderJobsAdvanceOneStepPerFrameRoundRobin) {
    Main* main = CreateMain();
    Frames(1);
    std::vector<std::string> steps;
    main->AddSlowOutOfOrderLambdaJob([&](JobQueue* queue) {
        // These jobs belong to no queue, so they are called with a null queue and must not use it.
        EXPECT_EQ(queue, nullptr);
        steps.push_back("A");
        return Status::Done;
    });
    main->AddSlowOutOfOrderLambdaJob([&](JobQueue*) {
        steps.push_back("B");
        // The size includes the B just added: 2 on the first call, so it asks to be called again,
        // and 4 on the second, after A, B, C, B.
        return steps.size() < 4 ? Status::CallAgain : Status::Done;
    });
    main->AddSlowOutOfOrderLambdaJob([&](JobQueue*) {
        steps.push_back("C");
        return Status::Done;
    });
    // Four steps need four frames. The two extra ones show that a finished job is not called
    // again. B goes behind C after its first step, which gives the order below.
    Frames(6);
    EXPECT_EQ(steps, (std::vector<std::string>{"A", "B", "C", "B"}));
    EXPECT_TRUE(main->slowOutOfOrderJobs.empty());
}

TEST_F(MainObjectTest, LowMemoryCleansUpAtMostOnceIn10Seconds) {
    Main* main = CreateMain();
    engine::GarbageCollector::isIncremental(false);
    Frames(200);  // 20 s
    // Taken after the warm-up, so collections made during those 20 s do not count.
    int32_t collections = engine::GarbageCollector::collectionCount();
    engine::Engine::SendLowMemory();
    Frames(30);  // 3 s later
    engine::Engine::SendLowMemory();
    Frames(1);
    EXPECT_EQ(main->onLowMemoryCount, 2);
    EXPECT_EQ(engine::GarbageCollector::collectionCount(), collections + 1);
    // The stored time is that of the clean-up at 20 s, not of the refused signal at 23 s. Refused
    // signals are counted but do not extend the 10 s wait.
    EXPECT_NEAR(main->onLowMemoryTime, 20.0f, 0.5f);
    Frames(80);  // 11 s after the clean-up
    engine::Engine::SendLowMemory();
    EXPECT_EQ(main->onLowMemoryCount, 3);
    EXPECT_EQ(engine::GarbageCollector::collectionCount(), collections + 2);
}

// Never ends by itself, so when it stops running in the test below, SetTimescale must have stopped
// it.
engine::Routine Ramp() {
    for (;;) co_await engine::NextFrame{};
}

TEST_F(MainObjectTest, SetTimescaleYieldsToTheSlowMotionRampUnlessToldToEndIt) {
    CreateMain();
    // With no ramp running, the value is applied even though the flag is false.
    Main::SetTimescale(0.5f, false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);

    GameUtil::SlowMotionHandle = engine::RoutineScheduler::Shared().Run(Ramp());
    Main::SetTimescale(1.0f, false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_TRUE(GameUtil::SlowMotionHandle.IsRunning());

    // SetTimescale clears the shared handle, so a copy is kept to check that the routine itself
    // was stopped and not merely forgotten.
    engine::RoutineHandle ramp = GameUtil::SlowMotionHandle;
    Main::SetTimescale(0.8f, true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.8f);
    EXPECT_FALSE(ramp.IsRunning());
    EXPECT_FALSE(GameUtil::SlowMotionHandle.IsValid());
}

TEST_F(MainObjectTest, QuitStopsMenuLoadsAndEndsTheApplication) {
    Main* main = CreateMain();
    MainBase::quit();
    EXPECT_TRUE(MainBase::quitting);
    // quit() raises the flag that marks a menu load as under way, although no load was started
    // here.
    EXPECT_TRUE(main->menuIsLoading);
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MainObjectTest, OutsideALevelTheCurvedWorldIsFlattenedEveryFrame) {
    CreateMain();
    engine::Shader::SetGlobalFloat("_Curve1Strength", 3.0f);
    engine::Shader::SetGlobalFloat("_FogDensity", 0.5f);
    Frames(1);
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_Curve1Strength"), 0.0f);
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_Curve2Length"), 420000.0f);
    // This comparison is relative to the size of the number, so it can tell 1e-11 from 0; a fixed
    // tolerance such as 1e-5 could not.
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_FogDensity"), 1e-11f);

    // With a controller in the scene the main object leaves the values to it.
    engine::GameObject::Create("Curves")->AddComponent<CurveController>();
    // The same write that was overwritten above now has to survive a frame.
    engine::Shader::SetGlobalFloat("_Curve1Strength", 3.0f);
    Frames(1);
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_Curve1Strength"), 3.0f);
}

TEST_F(MainObjectTest, TheConsentScreenRoutineRejectsABadViewAndGoesOnWithoutTheScreen) {
    Main* main = CreateMain();
    Frames(1);
    engine::RoutineHandle bad = engine::StartCoroutine(*main, main->InitLoad_ConsentScreen(2));
    // The view type is rejected before the routine first waits, so it has ended without a frame
    // being run.
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_EQ(log.count(LogType::Exception, "Invalid viewType for AgeGate"), 1);
    EXPECT_FALSE(main->waitingAgeGate);

    // No built-in resources in this test: the screen cannot be loaded and the start-up goes on.
    engine::RoutineHandle gate = engine::StartCoroutine(*main, main->InitLoad_ConsentScreen(1));
    // The frame limit turns a routine that never ends into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 20 && gate.IsRunning(); ++i) Frames(1);
    EXPECT_FALSE(gate.IsRunning());
    EXPECT_FALSE(main->waitingAgeGate);
    EXPECT_EQ(log.count(LogType::Exception, "Failed to load AgeGate"), 1);

    main->waitingPreATTPopup = true;
    main->NativePopupClosed(0);
    EXPECT_FALSE(main->waitingPreATTPopup);
    // The first call used up the wait, so this one finds nobody waiting and is logged. The count
    // of 1 also shows that the first call logged nothing.
    main->NativePopupClosed(0);
    EXPECT_EQ(log.count(LogType::Exception, "NativePopup closed unexpected"), 1);
}

}  // namespace
}  // namespace core_test
