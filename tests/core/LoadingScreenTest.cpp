// The loading screen, built from the scene objects the game ships with it: the darken fades and the
// skip count, the busy overlay's pulse and its long-wait report.
#include <cmath>
#include <string>

#include "core/CoreTestFixture.h"
#include "core/LoadingScreen.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TempBundles.h"
#include "engine/scene/SceneManager.h"
#include "level/LevelController.h"
#include "runner/BasicRunnerController.h"
#include "runner/MainCharacterController.h"

namespace core_test {
namespace {

using Brisko::Base::LoadingScreenReason;
using engine::Color;
using engine::LogType;

// The loading screen's root objects as the game's scene carries them.
const char* kLoadingScreenObjects = R"json([
  {
    "name": "LoadingScreen",
    "components": [
      {"type": "LoadingScreen",
       "fields": {"LoadingCanvas": "LoadingScreen/LoadingCanvas",
                  "darkenLerpImage": "LoadingScreen/LoadingCanvas/DarkenImage",
                  "transparentLoadingScreen": "LoadingScreen/BusyCanvas/TransparentLoadingScreen"}}
    ],
    "children": [
      {"name": "LoadingCanvas", "active": false,
       "transform": {"type": "RectTransform"},
       "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 1000}}],
       "children": [
         {"name": "DarkenImage",
          "transform": {"type": "RectTransform",
                        "fields": {"anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1},
                                   "sizeDelta": {"x": 0, "y": 0}, "anchoredPosition": {"x": 0, "y": 0}}},
          "components": [{"type": "Image", "fields": {"color": {"r": 0, "g": 0, "b": 0, "a": 1}, "raycastTarget": false}}]}
       ]},
      {"name": "BusyCanvas",
       "transform": {"type": "RectTransform"},
       "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 1001}}],
       "children": [
         {"name": "TransparentLoadingScreen", "active": false,
          "transform": {"type": "RectTransform",
                        "fields": {"anchorMin": {"x": 1, "y": 0}, "anchorMax": {"x": 1, "y": 0}, "pivot": {"x": 0.5, "y": 0.5},
                                   "sizeDelta": {"x": 96, "y": 96}, "anchoredPosition": {"x": -80, "y": 80}}},
          "children": [
            {"name": "Icon",
             "transform": {"type": "RectTransform",
                           "fields": {"anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1},
                                      "sizeDelta": {"x": 0, "y": 0}}},
             "components": [{"type": "Image", "fields": {"color": {"r": 1, "g": 1, "b": 1, "a": 0.85}, "raycastTarget": false,
                                                         "type": "Filled", "fillMethod": "Radial360", "fillAmount": 0.75}}]}
          ]}
       ]}
    ]
  }
])json";

// Loads the JSON above as a real scene, so the tests also cover how the field paths in it are
// turned into pointers. One frame runs in SetUp, so a test body starts at 0.1 s; the pulse and
// once-per-second tests count on that offset.
class LoadingScreenTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        CreateMain();
        // The JSON above is just the array of root objects; it becomes the "roots" entry of a
        // complete scene document. The name has to match the one passed to LoadScene below.
        files.write("resources", {{"Scenes/LoadingScreenTest.scene",
                                   std::string(R"({"name": "LoadingScreenTest", "roots": )") + kLoadingScreenObjects + "}"}});
        // Has to come before LoadScene, because the scene file exists only in this temporary
        // folder.
        engine::Resources::folder(files.dir());
        engine::SceneManager::LoadScene("LoadingScreenTest", engine::LoadSceneMode::Additive);
        screen = LoadingScreen::instance();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests may
        // use screen without a null check.
        ASSERT_NE(screen, nullptr);
        Frames(1);
    }
    void TearDown() override {
        CoreTest::TearDown();
        // The resource folder is a global setting that outlives the fixture. Put back here, it no
        // longer points at this test's temporary files when the next test starts.
        engine::Resources::folder("");
    }

    Color ImageColor() const { return screen->darkenLerpImage->color(); }
    float Alpha() const { return ImageColor().a; }
    bool OverlayActive() const { return screen->transparentLoadingScreen->gameObject()->activeSelf(); }
    // Matches on part of the message, so it counts reports for any reason and any level state.
    // Tests that care about the details count the full text as well.
    int LongWaitReports() const { return log.count(LogType::Exception, "Long loading screen"); }

    testing_support::TempBundles files;
    LoadingScreen* screen = nullptr;
};

TEST_F(LoadingScreenTest, TheSceneObjectsWireTheScreenAndAFadeRuns) {
    // A scene field that fails to load would show up as a warning. The first log entry is printed
    // on failure, and the empty check keeps entries()[0] from being read on an empty log.
    EXPECT_EQ(log.count(LogType::Warning), 0) << (log.entries().empty() ? "" : log.entries()[0].text);
    // ASSERT rather than EXPECT: the helpers and the lines below go through these three pointers.
    ASSERT_TRUE(screen->LoadingCanvas);
    ASSERT_TRUE(screen->darkenLerpImage);
    ASSERT_TRUE(screen->transparentLoadingScreen);
    EXPECT_EQ(Brisko::Base::LoadingScreenBase::instance(), screen);
    EXPECT_GE(screen->LoadingCanvas->sortingOrder(), 1000);
    // Hidden until something asks for it; the object survives scene loads.
    EXPECT_FALSE(screen->LoadingScreenVisible());
    EXPECT_FALSE(OverlayActive());
    EXPECT_EQ(screen->gameObject()->scene(), engine::SceneManager::persistentScene());

    // From a hidden canvas the fade starts at its first colour (the image is authored opaque).
    screen->LerpScreenDarkenTransparentToBlack(0.5f, false);
    EXPECT_TRUE(screen->LoadingScreenVisible());
    EXPECT_TRUE(screen->darkenFadeRunning());
    // Checked before a frame has run: the call itself sets the start colour, so the opaque image
    // is not seen for a frame when the canvas appears.
    EXPECT_EQ(ImageColor(), Color::clear());
    Frames(1);  // 0.1 s of 0.5 s
    EXPECT_NEAR(Alpha(), 0.2f, 1e-5f);
    Frames(3);
    EXPECT_NEAR(Alpha(), 0.8f, 1e-5f);
    EXPECT_TRUE(screen->darkenFadeRunning());
    // The fifth frame reaches 0.5 s and ends the fade. The colour is then compared exactly, so the
    // fade has to land on its target and not on the sum of five rounded steps.
    Frames(1);
    EXPECT_FALSE(screen->darkenFadeRunning());
    EXPECT_EQ(ImageColor(), Color::black());
    EXPECT_TRUE(screen->LoadingScreenVisible());
}

TEST_F(LoadingScreenTest, AFadeToTransparentHidesTheCanvasOnlyWhenAsked) {
    for (bool hideWhenDone : {true, false}) {
        // Both passes need this reset: the first one ends with a hidden canvas and a clear image,
        // and the second must again start visible and black.
        screen->ShowScreenDarkenImmediate(true);
        screen->LerpScreenDarkenBlackToTransparent(0.3f, hideWhenDone);
        EXPECT_EQ(ImageColor(), Color::black());
        Frames(2);
        EXPECT_TRUE(screen->darkenFadeRunning());
        EXPECT_TRUE(screen->LoadingScreenVisible());
        // The third frame of 0.1 s completes the 0.3 s. The colour ends clear in both passes; the
        // flag decides just whether the canvas goes away.
        Frames(1);
        EXPECT_FALSE(screen->darkenFadeRunning()) << hideWhenDone;
        EXPECT_EQ(ImageColor(), Color::clear()) << hideWhenDone;
        EXPECT_EQ(screen->LoadingScreenVisible(), !hideWhenDone);
    }
}

TEST_F(LoadingScreenTest, TheFadeRunsOnUnscaledTime) {
    // With the time scale at 0, scaled frame time is 0 as well, and a fade driven by it would
    // never move. Two frames of 0.1 s real time must still finish the 0.2 s fade.
    engine::Time::timeScale(0.0f);
    screen->LerpScreenDarkenTransparentToBlack(0.2f, false);
    Frames(2);
    EXPECT_FALSE(screen->darkenFadeRunning());
    EXPECT_EQ(ImageColor(), Color::black());
}

TEST_F(LoadingScreenTest, ANewFadeContinuesFromTheCurrentColour) {
    screen->LerpScreenDarkenTransparentToBlack(1.0f, false);
    Frames(4);
    ASSERT_NEAR(Alpha(), 0.4f, 1e-5f);
    // The opposite fade starts while the first is at alpha 0.4. It takes over that value, unlike a
    // fade from a hidden canvas, which starts at its first colour.
    screen->LerpScreenDarkenBlackToTransparent(1.0f, true);
    EXPECT_NEAR(Alpha(), 0.4f, 1e-5f);  // no jump to black
    Frames(1);
    // The duration is the time for the full range, so a 1 s fade moves alpha by 0.1 per frame
    // wherever it starts. From 0.4 it is done after 4 frames, not 10.
    EXPECT_NEAR(Alpha(), 0.3f, 1e-5f);
    Frames(3);
    EXPECT_FALSE(screen->darkenFadeRunning());
    EXPECT_EQ(ImageColor(), Color::clear());
    EXPECT_FALSE(screen->LoadingScreenVisible());

    // Showing the image at once stops a running fade where it is.
    screen->LerpScreenDarkenTransparentToBlack(1.0f, true);
    Frames(2);
    screen->ShowScreenDarkenImmediate(true, Color(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_FALSE(screen->darkenFadeRunning());
    // Had the old fade survived, these frames would have changed the colour that was just set.
    Frames(3);
    EXPECT_EQ(ImageColor(), Color(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_TRUE(screen->LoadingScreenVisible());
    // A fade from there ends on its target too, although the fade does not move the red channel.
    screen->LerpScreenDarkenBlackToTransparent(0.5f, true);
    Frames(5);
    EXPECT_FALSE(screen->darkenFadeRunning());
    // All four channels are compared. Red was 1 at the start, so reaching alpha 0 is not enough:
    // the end of the fade has to write the whole target colour.
    EXPECT_EQ(ImageColor(), Color::clear());
    EXPECT_FALSE(screen->LoadingScreenVisible());
}

TEST_F(LoadingScreenTest, AFadeOfNoDurationCompletesAtOnce) {
    struct Case {
        bool toBlack;
        float seconds;
        bool hideWhenDone;
        bool startVisible;
    };
    // Zero and negative durations in both directions, with differing hide flags and start
    // visibility. Neither kind may divide by the duration or wait for a frame.
    const Case cases[] = {
        {true, 0.0f, false, false},  {true, 0.0f, true, false},  {false, 0.0f, true, true},
        {false, 0.0f, false, true},  {true, -1.0f, false, true}, {false, -0.5f, true, false},
    };
    for (const Case& c : cases) {
        // Starts from the opposite of the target colour, so a call that did nothing would fail the
        // colour check.
        screen->ShowScreenDarkenImmediate(c.startVisible, c.toBlack ? Color::clear() : Color::black());
        if (c.toBlack)
            screen->LerpScreenDarkenTransparentToBlack(c.seconds, c.hideWhenDone);
        else
            screen->LerpScreenDarkenBlackToTransparent(c.seconds, c.hideWhenDone);
        const Color target = c.toBlack ? Color::black() : Color::clear();
        EXPECT_FALSE(screen->darkenFadeRunning()) << c.toBlack << " " << c.seconds;
        EXPECT_EQ(ImageColor(), target) << c.toBlack << " " << c.seconds;
        // The final visibility follows hideWhenDone alone, not the start state: the first case
        // starts hidden and ends visible, the third starts visible and ends hidden.
        EXPECT_EQ(screen->LoadingScreenVisible(), !c.hideWhenDone) << c.toBlack << " " << c.seconds;
        // One more frame shows that no leftover fade step changes the colour afterwards.
        Frames(1);
        EXPECT_EQ(ImageColor(), target);
    }
}

TEST_F(LoadingScreenTest, SkipsUseUpFadesBackToTransparent) {
    // Zero and negative amounts leave the count alone. A count of -3 would otherwise swallow later
    // additions.
    for (int32_t ignored : {0, -3}) {
        screen->AddLerpScreenDarkenToTransparentSkips(ignored);
        EXPECT_EQ(screen->skipLerpScreenDarkenToTransparentCount, 0);
    }
    screen->AddLerpScreenDarkenToTransparentSkips(2);
    EXPECT_EQ(screen->skipLerpScreenDarkenToTransparentCount, 2);

    // A fade to black is never skipped.
    screen->LerpScreenDarkenTransparentToBlack(0.1f, false);
    Frames(1);
    EXPECT_EQ(ImageColor(), Color::black());
    EXPECT_EQ(screen->skipLerpScreenDarkenToTransparentCount, 2);

    // left is the count expected after the call: the two skips go 2, 1, 0. A skipped call starts
    // no fade and also ignores its request to hide the canvas, so the screen stays black and
    // visible.
    for (int32_t left : {1, 0}) {
        screen->LerpScreenDarkenBlackToTransparent(0.1f, true);
        EXPECT_FALSE(screen->darkenFadeRunning());
        EXPECT_EQ(screen->skipLerpScreenDarkenToTransparentCount, left);
        // Twice the requested 0.1 s, so a fade that had started after all would be finished and
        // noticed here.
        Frames(2);
        EXPECT_EQ(ImageColor(), Color::black());
        EXPECT_TRUE(screen->LoadingScreenVisible());
    }
    // The count is now 0, so the same call as in the loop runs normally.
    screen->LerpScreenDarkenBlackToTransparent(0.1f, true);
    EXPECT_TRUE(screen->darkenFadeRunning());
    Frames(1);
    EXPECT_EQ(ImageColor(), Color::clear());
    EXPECT_FALSE(screen->LoadingScreenVisible());
}

TEST_F(LoadingScreenTest, TheBusyOverlayPulsesWithRealTime) {
    // Frames land on real times 0.125, 0.25 ... (the set-up's frame ended at 0.1 s).
    clock_->Next(0.025);
    clock_->SetStep(0.125);
    screen->SetTransparentLoadingScreenVisible(true, LoadingScreenReason::SuperHeroWaitBlocksToActivate);
    EXPECT_TRUE(OverlayActive());
    EXPECT_TRUE(screen->transparentLoadingScreenVisible);
    // The expected values fit 1 + 0.15 * |sin(2 * pi * t)|, with t in seconds: 0.125 s gives
    // 1.106, 0.25 s gives 1.15, 0.5 s gives 1. At 0.625 s the sine is negative and the scale is
    // still 1.106, so the icon never shrinks below its normal size.
    const float s45 = 1.0f + 0.15f * std::sin(0.25f * 3.14159265f);
    const float expected[] = {s45, 1.15f, s45, 1.0f, s45, 1.15f};
    for (float s : expected) {
        Frames(1);
        const engine::Vector3 scale = screen->transparentLoadingScreen->localScale();
        EXPECT_NEAR(scale.x, s, 2e-3f);
        EXPECT_EQ(scale.y, scale.x);
        EXPECT_EQ(scale.z, 1.0f);
    }

    screen->SetTransparentLoadingScreenVisible(false, LoadingScreenReason::None);
    EXPECT_FALSE(OverlayActive());
    EXPECT_FALSE(screen->transparentLoadingScreenVisible);
    // The stored reason is whatever the last call passed, also when that call hides the overlay.
    EXPECT_EQ(screen->loadingScreenReason, LoadingScreenReason::None);
}

TEST_F(LoadingScreenTest, AWaitIsLongOnlyPast200FramesAnd5Seconds) {
    struct Case {
        double frameSeconds;
        int frames;
    };
    // Each row fails at least one of the two limits. The last has enough time but stops on the
    // limit of 200 frames, which shows that the frame count must be exceeded, not just reached.
    const Case cases[] = {
        {0.04, 150},         // 6 s but only 150 frames
        {0.019, 260},        // 260 frames but only 4.94 s
        {5.1 / 201.0, 200},  // 5.07 s and exactly 200 frames
    };
    for (const Case& c : cases) {
        clock_->SetStep(c.frameSeconds);
        screen->SetTransparentLoadingScreenVisible(true, LoadingScreenReason::SuperHeroWaitJob);
        Frames(c.frames);
        EXPECT_EQ(LongWaitReports(), 0) << c.frameSeconds;
        // Hiding makes the next case count from zero. Without it, the first two cases would add up
        // to 410 frames and 10.94 s, and a report would be due.
        screen->SetTransparentLoadingScreenVisible(false, LoadingScreenReason::SuperHeroWaitJob);
    }
}

TEST_F(LoadingScreenTest, TheLongWaitReportNamesTheReasonAndTheLevel) {
    // 201 steps add up to 5.1 s, so frame 201 is the first one past both limits.
    clock_->SetStep(5.1 / 201.0);
    screen->SetTransparentLoadingScreenVisible(true, LoadingScreenReason::SuperHeroWaitJob);
    Frames(200);
    EXPECT_EQ(LongWaitReports(), 0);
    Frames(1);  // 201 frames, 5.1 s
    EXPECT_EQ(log.count(LogType::Exception, "Long loading screen SuperHeroWaitJob ChangeSite 0 heightChange 0"), 1);
    // The report text is built in a builder shared through MainBase. It has to be left empty, or
    // the next user would find this text in front of its own.
    EXPECT_TRUE(Brisko::Base::MainBase::StringBuilder.empty());
    // Both limits stay exceeded on all of these frames, yet the report is made once per showing.
    // Otherwise a stuck overlay would log on every frame.
    Frames(300);
    EXPECT_EQ(LongWaitReports(), 1);

    // Shown again (after being hidden) it can be reported again, with the level's state.
    auto* level = engine::GameObject::Create("Level")->AddComponent<LevelController>();
    level->ChangeSiteOngoingCount = 2;
    // The height change is the running character's own.
    engine::GameObject* runnerObject = engine::GameObject::Create("Runner");
    // The runner stays inactive throughout, and its height change is still reported.
    runnerObject->SetActive(false);
    auto* hub = runnerObject->AddComponent<MainCharacterController>();
    auto* runner = runnerObject->AddComponent<BasicRunnerController>();
    hub->BasicRunner = runner;
    runner->LaneHeightChangeInProgress = true;
    // Completes the path the report follows: level, MainCharacterController, BasicRunner,
    // LaneHeightChangeInProgress. The flag appears as "heightChange 1", the ongoing count as
    // "ChangeSite 2".
    level->MainCharacterController = hub;
    screen->SetTransparentLoadingScreenVisible(true, LoadingScreenReason::HeightChangePreChangeSite);
    Frames(300);
    EXPECT_EQ(LongWaitReports(), 1);  // showing twice without hiding does not re-arm it
    screen->SetTransparentLoadingScreenVisible(false, LoadingScreenReason::HeightChangePreChangeSite);
    screen->SetTransparentLoadingScreenVisible(true, LoadingScreenReason::HeightChangePreChangeSite);
    Frames(201);
    EXPECT_EQ(log.count(LogType::Exception,
                        "Long loading screen HeightChangePreChangeSite ChangeSite 2 heightChange 1"), 1);
    EXPECT_EQ(LongWaitReports(), 2);
}

TEST_F(LoadingScreenTest, DebugLoadingScreenAnswersOncePerSecond) {
    clock_->Next(0.15);  // shown at 0.25 s, so every time below is exact
    Frames(1);
    // A quarter second per frame is exact in binary, so no rounding can push an answer into a
    // neighbouring frame. Twelve frames make 3 s, and one frame in four may answer true.
    clock_->SetStep(0.25);
    screen->SetTransparentLoadingScreenVisible(true, LoadingScreenReason::TeleportWaitBlocksToActivateBegin);
    int answers = 0;
    for (int i = 0; i < 12; ++i) {  // 3 s
        Frames(1);
        answers += screen->DebugLoadingScreen() ? 1 : 0;
    }
    EXPECT_EQ(answers, 3);
}

}  // namespace
}  // namespace core_test
