// The touch collector: the native ring and the touch table (flip, scale, times, ignored fingers, the
// resting finger), the density, and the UI test that drives the UI's pointer events itself (buttons and
// their flags, the drag threshold, repeated presses, ignored touches), the synthetic taps and the
// stuck-input guard. The action mapper here only records what reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "ui/GUIPanels.h"
#include "ui/TouchFixture.h"

namespace touch_test {
namespace {

using Brisko::Base::InputFlags;

constexpr int32_t kClickThrough = static_cast<int32_t>(InputFlags::AllowClickThroughGraphics);
constexpr int32_t kMovedAlways = static_cast<int32_t>(InputFlags::InputMovedAlwaysRaycasts);
constexpr int32_t kEndedAlways = static_cast<int32_t>(InputFlags::InputEndedIsCalledAlways);

class TouchTrackingTest : public TouchTest {
protected:
    // The phases the mapper saw of one finger.
    Phases PhasesOf(int32_t finger) const {
        Phases out;
        for (const RecordingMapper::Seen& s : mapper->seen)
            if (s.finger == finger) out.push_back(s.phase);
        return out;
    }
};

TEST_F(TouchTrackingTest, NativeEventsAreFlippedScaledAndTimedByTheirOwnTimestamps) {
    MakeCollector();
    // A host touch at (100, 300) from the bottom left reaches the ring from the top left and comes back.
    Down(0, {100.0f, 300.0f});
    Frames(1);
    TouchInfo* touch = input->FindTouch(0);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->currentPos, Vector3(100.0f, 300.0f, 0.0f));
    EXPECT_EQ(touch->startPos, touch->currentPos);
    Up(0, {100.0f, 300.0f});
    Frames(1);
    EXPECT_EQ(input->FindTouch(0), nullptr);

    // A native event at y = 0 is the top row; its time is its own timestamp's, not the frame's.
    const double stamp = engine::NativeTouch::GetNativeTimestamp() - 250.0;
    engine::NativeTouch::Record(5, TouchPhase::Began, 10.0f, 0.0f, stamp);
    Frames(1);
    touch = input->FindTouch(5);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->currentPos, Vector3(10.0f, static_cast<float>(kHeight), 0.0f));
    EXPECT_NEAR(touch->timeBegan, stamp / 1000.0 - input->NativeTouches->ReferenceTimestampSeconds, 1e-4);
    EXPECT_NEAR(touch->timeBegan, mapper->seen.back().time, 1e-6);
    engine::NativeTouch::Record(5, TouchPhase::Ended, 10.0f, 0.0f, engine::NativeTouch::GetNativeTimestamp());
    Frames(1);

    // Rendering at half the device size: a native (100, 100) is (50, (H - 100) / 2).
    input->SetScreenResolution(kWidth / 2, kHeight / 2);
    EXPECT_EQ(input->inputUsedForFrame, 1);
    EXPECT_FLOAT_EQ(input->screenWidthMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(input->screenHeightMultiplier, 0.5f);
    Frames(1);  // the mark is down again (no panel manager)
    EXPECT_EQ(input->inputUsedForFrame, 0);
    EXPECT_EQ(input->screenHeightFull, kHeight);
    engine::NativeTouch::Record(6, TouchPhase::Began, 100.0f, 100.0f, engine::NativeTouch::GetNativeTimestamp());
    Frames(1);
    touch = input->FindTouch(6);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->currentPos, Vector3(50.0f, (kHeight - 100.0f) / 2.0f, 0.0f));
    // Centimetres are of the device: 63 rendering pixels are 126 device pixels.
    EXPECT_NEAR(input->PixelsToCentimeters({kDotsPerCm, 0.0f}).x, 2.0f, 1e-4f);
}

TEST_F(TouchTrackingTest, AThirdFingerAndAFingerDownWhileInputIsUsedAreIgnoredForTheirWholeTouch) {
    MakeCollector();
    Down(0, {100.0f, 100.0f});
    Down(1, {300.0f, 100.0f});
    Down(2, {500.0f, 100.0f});
    Frames(1);
    EXPECT_EQ(input->dragList->NumTouchesTracked(), 2);
    EXPECT_EQ(probe->seen, 2);
    Move(2, {520.0f, 100.0f});
    Frames(1);
    Up(1, {300.0f, 100.0f});  // a slot is free now, but finger 2 never had one
    Frames(1);
    Move(2, {560.0f, 100.0f});
    Up(2, {560.0f, 100.0f});
    Frames(2);
    EXPECT_EQ(PhasesOf(2), Phases{});
    EXPECT_EQ(PhasesOf(1), (Phases{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Ended}));
    Up(0, {100.0f, 100.0f});
    Frames(1);
    EXPECT_EQ(input->dragList->NumTouchesTracked(), 0);

    // Input marked used: the finger that goes down now stays ignored after the mark is gone.
    input->inputUsedForFrame = 1;
    Down(3, {100.0f, 100.0f});
    Frames(1);
    EXPECT_EQ(input->inputUsedForFrame, 0);
    Move(3, {140.0f, 100.0f});
    Frames(1);
    Up(3, {140.0f, 100.0f});
    Frames(1);
    EXPECT_EQ(PhasesOf(3), Phases{});
    Down(4, {100.0f, 100.0f});
    Frames(1);
    EXPECT_EQ(PhasesOf(4), Phases{TouchPhase::Began});
}

TEST_F(TouchTrackingTest, ARestingFingerGivesOneStationaryEventPerFrame) {
    MakeCollector();
    const Vector2 at{400.0f, 700.0f};
    Down(0, at);
    Frames(4);
    EXPECT_EQ(PhasesOf(0), (Phases{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Stationary, TouchPhase::Stationary}));
    // The synthetic events carry the native clock of their frame.
    for (size_t i = 2; i < mapper->seen.size(); ++i)
        EXPECT_NEAR(mapper->seen[i].time - mapper->seen[i - 1].time, 1.0f / 60.0f, 1e-3f);

    // A move to the same position is Stationary; a frame with an event gets no synthetic one.
    mapper->seen.clear();
    Move(0, at);
    Frames(1);
    Move(0, {at.x + 5.0f, at.y});
    Frames(1);
    EXPECT_EQ(PhasesOf(0), (Phases{TouchPhase::Stationary, TouchPhase::Moved}));
    EXPECT_EQ(probe->seen, 1);
    // Late in the frame the count goes back to 0 (the next frame counts again).
    EXPECT_EQ(input->touchCount, 0);
    Up(0, at);
    Frames(2);
    EXPECT_EQ(probe->seen, 0);
}

TEST_F(TouchTrackingTest, DensityComesFromTheDotsPerInchWithAFloorOfTenDotsPerCentimetre) {
    struct Case {
        float dpi;
        float dotsPerCm;
    };
    const Case cases[] = {{0.0f, 150.0f}, {25.4f, 150.0f}, {26.0f, 26.0f / 2.54f}, {160.0f, 160.0f / 2.54f}};
    for (const Case& c : cases) {
        engine::Screen::dpi(c.dpi);
        engine::GameObject* go = engine::GameObject::Create("InputHandler");
        auto* collector = go->AddComponent<InputHandler>();
        Frames(1);
        EXPECT_NEAR(collector->ScreenDotsPerCentimeter, c.dotsPerCm, 1e-3f) << c.dpi;
        EXPECT_NEAR(collector->PixelsToCentimeters({c.dotsPerCm, -2.0f * c.dotsPerCm}).y, -2.0f, 1e-4f);
        engine::Object::DestroyImmediate(go);
    }
    MakeCollector();
    EXPECT_EQ(input->getCanvasPosition({kWidth * 0.75f, -50.0f}), Vector2(0.25f, -0.5f));
    EXPECT_EQ(input->getCanvasPosition({kWidth * 2.0f, kHeight * 0.5f}), Vector2(0.5f, 0.0f));
}

TEST_F(TouchTrackingTest, AButtonWithoutFlagsGetsDownAndClickAndTheMapperNothingUntilTheFingerLeavesIt) {
    MakeCollector();
    engine::GameObject* button = Element("Button", {540.0f, 960.0f}, {300.0f, 200.0f});
    Pressable(button);

    Down(0, {540.0f, 960.0f});
    Frames(1);
    EXPECT_EQ(events, (Strings{"Button enter", "Button down"}));
    EXPECT_EQ(input->FindTouch(0)->targetBegan.get(), button->transform());
    Move(0, {560.0f, 980.0f});
    Frames(2);
    Up(0, {560.0f, 980.0f});
    Frames(1);
    EXPECT_EQ(events, (Strings{"Button enter", "Button down", "Button up", "Button click", "Button exit"}));
    EXPECT_EQ(PhasesOf(0), Phases{});

    // Off the button the rest of the touch reaches the mapper (never its Began); lifted off it, no click.
    events.clear();
    Down(1, {540.0f, 960.0f});
    Frames(1);
    Move(1, {540.0f, 1400.0f});
    Frames(2);
    Up(1, {540.0f, 1400.0f});
    Frames(1);
    EXPECT_EQ(events, (Strings{"Button enter", "Button down", "Button exit", "Button up"}));
    EXPECT_EQ(PhasesOf(1), (Phases{TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended}));
}

TEST_F(TouchTrackingTest, EachFlagOfThePressedButtonLetsItsPhaseThroughToTheMapper) {
    struct Case {
        int32_t flags;
        Phases mapper;
    };
    const Case cases[] = {
        {0, {}},
        {kClickThrough, {TouchPhase::Began}},
        {kMovedAlways, {TouchPhase::Moved, TouchPhase::Stationary}},
        {kEndedAlways, {TouchPhase::Ended}},
        {kClickThrough | kMovedAlways | kEndedAlways,
         {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended}},
    };
    MakeCollector();
    engine::GameObject* button = Element("Button", {540.0f, 960.0f}, {300.0f, 200.0f});
    Pressable(button);
    InputListener* listener = Listener(button, 0);
    int32_t finger = 0;
    for (const Case& c : cases) {
        listener->inputFlags = c.flags;
        events.clear();
        mapper->seen.clear();
        Down(finger, {540.0f, 960.0f});
        Frames(1);
        Move(finger, {550.0f, 960.0f});
        Frames(2);
        Up(finger, {550.0f, 960.0f});
        Frames(1);
        EXPECT_EQ(PhasesOf(finger), c.mapper) << c.flags;
        EXPECT_EQ(std::count(events.begin(), events.end(), "Button click"), 1) << c.flags;
        ++finger;
    }
}

TEST_F(TouchTrackingTest, ADragStartsOnlyStrictlyPastTheDragThreshold) {
    MakeCollector();
    // A button inside a draggable panel, as in a scroll view.
    engine::GameObject* panel = Element("Panel", {540.0f, 960.0f}, {800.0f, 800.0f});
    Draggable(panel);
    engine::GameObject* button = Element("Button", {540.0f, 960.0f}, {400.0f, 400.0f}, panel->transform());
    Pressable(button);
    struct Case {
        float pixels;
        Strings events;
    };
    const Case cases[] = {
        {30.0f, {"Panel initializeDrag", "Button up", "Button click"}},
        {31.0f, {"Panel initializeDrag", "Panel beginDrag", "Button up", "Panel drag", "Panel drop", "Panel endDrag"}},
    };
    int32_t finger = 0;
    for (const Case& c : cases) {
        events.clear();
        Down(finger, {540.0f, 960.0f});
        Frames(1);
        Move(finger, {540.0f + c.pixels, 960.0f});
        Frames(1);
        Up(finger, {540.0f + c.pixels, 960.0f});
        Frames(1);
        Strings seen;
        for (const std::string& e : events)
            if (e.find("enter") == std::string::npos && e.find("exit") == std::string::npos && e != "Button down")
                seen.push_back(e);
        EXPECT_EQ(seen, c.events) << c.pixels;
        ++finger;
    }
}

TEST_F(TouchTrackingTest, RepeatedPressesOfOneElementCountOneOneTwo) {
    MakeCollector();
    Pressable(Element("Button", {540.0f, 960.0f}, {300.0f, 200.0f}));
    for (int32_t press = 0; press < 3; ++press) {
        Down(press, {540.0f, 960.0f});
        FrameOf(0.1);
        Up(press, {540.0f, 960.0f});
        FrameOf(0.1);
    }
    EXPECT_EQ(clickCounts, (std::vector<int32_t>{1, 1, 2}));
}

TEST_F(TouchTrackingTest, IgnoredTouchesNoLongerReachTheMapperButStillClickTheUi) {
    MakeCollector();
    Pressable(Element("Button", {540.0f, 960.0f}, {300.0f, 200.0f}));

    // Begun off the UI: after the game state changes, nothing more of it reaches the mapper.
    Down(0, {540.0f, 300.0f});
    Frames(1);
    input->IgnoreAllCurrentTouches();
    Move(0, {600.0f, 300.0f});
    Frames(1);
    Up(0, {600.0f, 300.0f});
    Frames(1);
    EXPECT_EQ(PhasesOf(0), Phases{TouchPhase::Began});

    // Begun on the button: it still gets its click, the mapper nothing of the part off the UI.
    Down(1, {540.0f, 960.0f});
    Frames(1);
    input->IgnoreAllCurrentTouches();
    Move(1, {540.0f, 1400.0f});
    Frames(1);
    Move(1, {540.0f, 960.0f});
    Frames(1);
    Up(1, {540.0f, 960.0f});
    Frames(1);
    EXPECT_EQ(PhasesOf(1), Phases{});
    EXPECT_EQ(std::count(events.begin(), events.end(), "Button click"), 1);
}

TEST_F(TouchTrackingTest, ASyntheticTapOnAButtonAnswersWhyItDidOrDidNotClick) {
    using Brisko::Input::ID;
    MakeCollector();
    const ID wanted = ID::Button_Settings;
    auto button = [&](const char* name, Vector2 at, ID id, const char* arg) {
        engine::GameObject* go = Element(name, at, {150.0f, 150.0f});
        Pressable(go);
        Listener(go, 0, id, arg);
        return go;
    };
    button("Match", {200.0f, 1700.0f}, wanted, "go");
    button("MatchEmpty", {400.0f, 1700.0f}, wanted, "");
    button("OtherId", {600.0f, 1700.0f}, ID::Button_Menu, "go");
    button("OtherArg", {800.0f, 1700.0f}, wanted, "stay");
    Pressable(Element("NoListener", {200.0f, 1400.0f}, {150.0f, 150.0f}));
    Element("Plain", {400.0f, 1400.0f}, {150.0f, 150.0f});
    engine::GameObject* vanish = button("Vanish", {600.0f, 1400.0f}, wanted, "go");
    vanish->GetComponent<PressRecorder>()->onDown = [vanish] { vanish->SetActive(false); };
    engine::GameObject* covered = button("Covered", {800.0f, 1400.0f}, wanted, "go");
    engine::GameObject* cover = Element("Cover", {800.0f, 1400.0f}, {150.0f, 150.0f});
    Pressable(cover);
    cover->SetActive(false);
    covered->GetComponent<PressRecorder>()->onDown = [cover] { cover->SetActive(true); };
    engine::GameObject* changing = button("Changing", {200.0f, 1100.0f}, wanted, "go");
    changing->GetComponent<PressRecorder>()->onUp = [changing] { changing->GetComponent<InputListener>()->arg1 = "new"; };

    struct Case {
        Vector2 at;
        const char* arg;
        int32_t result;
        const char* clicked;  // the element that got a click, or nullptr
    };
    const Case cases[] = {
        {{200.0f, 1700.0f}, "go", 0, "Match"},
        {{400.0f, 1700.0f}, "", 0, "MatchEmpty"},
        {{540.0f, 400.0f}, "go", 1, nullptr},
        {{400.0f, 1400.0f}, "go", 4, nullptr},
        {{600.0f, 1700.0f}, "go", 5, nullptr},
        {{800.0f, 1700.0f}, "go", 5, nullptr},
        {{200.0f, 1400.0f}, "go", 5, nullptr},
        {{600.0f, 1400.0f}, "go", 6, nullptr},
        {{800.0f, 1400.0f}, "go", 7, nullptr},
        {{200.0f, 1100.0f}, "go", 3, "Changing"},
    };
    for (const Case& c : cases) {
        events.clear();
        input->inputUsedForFrame = 0;
        EXPECT_EQ(input->TryClickInputListener(c.at, wanted, c.arg), c.result) << c.at.x << "," << c.at.y;
        // The tap marks the frame's input; a button that raised its input on the click marks it too.
        EXPECT_EQ(input->inputUsedForFrame, c.clicked != nullptr ? 2 : 1) << c.result;
        EXPECT_EQ(input->dragList->NumTouchesTracked(), 0);
        Strings clicks;
        for (const std::string& e : events)
            if (e.ends_with(" click")) clicks.push_back(e);
        EXPECT_EQ(clicks, c.clicked != nullptr ? Strings{std::string(c.clicked) + " click"} : Strings{}) << c.result;
    }

    // With both slots taken: 2, logged, and the table and the mark as they were.
    input->inputUsedForFrame = 0;
    Down(0, {100.0f, 100.0f});
    Down(1, {300.0f, 100.0f});
    Frames(1);
    log.clear();
    EXPECT_EQ(input->TryClickInputListener({200.0f, 1700.0f}, wanted, "go"), 2);
    EXPECT_EQ(input->TryClickScreenPosition({200.0f, 1700.0f}), nullptr);
    EXPECT_EQ(ErrorCount("No room for touch"), 2);
    EXPECT_EQ(input->inputUsedForFrame, 0);
    EXPECT_EQ(input->dragList->NumTouchesTracked(), 2);
}

TEST_F(TouchTrackingTest, ASyntheticTapPressesAndReleasesAndStaysInTheTable) {
    MakeCollector();
    Pressable(Element("Button", {540.0f, 960.0f}, {300.0f, 200.0f}));
    TouchInfo* tap = input->TryClickScreenPosition({540.0f, 960.0f});
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->touchId, TouchInfoBase::fingerIdMouse);
    EXPECT_EQ(events, (Strings{"Button enter", "Button down", "Button up", "Button click", "Button exit"}));
    EXPECT_EQ(input->inputUsedForFrame, 1);
    EXPECT_EQ(input->dragList->NumTouchesTracked(), 1);
    EXPECT_TRUE(input->dragList->RemoveTouch(*tap));
}

TEST_F(TouchTrackingTest, TheStuckGuardHoldsWhilePanelsLoadLogsOnceAndTheErrorBoxClearsIt) {
    using Brisko::Base::GUIPANEL;
    MakeCollector();
    main = CreateMain();
    Frames(1);
    main->SetGameState(GAMESTATE::MainMenu);

    // Without a panel manager, or with nothing loading, the mark comes down one a frame.
    input->inputUsedForFrame = 2;
    Frames(2);
    EXPECT_EQ(input->inputUsedForFrame, 0);
    auto* panels = engine::GameObject::Create("GUIPanels")->AddComponent<GUIPanels>();
    input->inputUsedForFrame = 2;
    Frames(2);
    EXPECT_EQ(input->inputUsedForFrame, 0);

    // A panel loads: the mark stays; after 5 s one report, and none for the next ten minutes.
    panels->ongoingPanelLoad = GUIPANEL::UiCanvas_Settings;
    input->inputUsedForFrame = 1;
    log.clear();
    RestFor(4.9);
    EXPECT_EQ(ErrorCount("inputUsedForFrame stuck"), 0);
    EXPECT_GT(input->inputUsedForFrameStuck, 4800);
    RestFor(0.2);
    EXPECT_EQ(ErrorCount("inputUsedForFrame stuck. loadingPanelsCount 1 " + panels->ActivePanelsDebug() +
                         " menuIsLoading False gameState MainMenu"),
              1);
    RestFor(20.0);
    EXPECT_EQ(ErrorCount("inputUsedForFrame stuck"), 1);
    EXPECT_EQ(input->inputUsedForFrame, 1);

    // The error box clears the mark at once.
    main->errorMessageActive = true;
    Frames(1);
    EXPECT_EQ(input->inputUsedForFrame, 0);
    EXPECT_EQ(input->inputUsedForFrameStuck, 0);
}

TEST_F(TouchTrackingTest, TheNativeCollectionStartsStopsAndReportsWhenItWasNeverStopped) {
    using Brisko::Input::NativeTouchesCollection;
    {
        NativeTouchesCollection collection(100);
        EXPECT_EQ(NativeTouchesCollection::Instance, &collection);
        EXPECT_EQ(collection.touches1.size(), 100u);
        collection.Start();
        EXPECT_TRUE(engine::NativeTouch::isRunning());
        EXPECT_NEAR(collection.GetTimeFromTimestamp(collection.ReferenceTimestampSeconds * 1000.0 + 1500.0), 1.5f, 1e-4f);
        collection.Stop();
        EXPECT_FALSE(engine::NativeTouch::isRunning());
        EXPECT_EQ(NativeTouchesCollection::Instance, nullptr);
    }
    EXPECT_EQ(ErrorCount("NativeTouchesCollection Stop() not called"), 0);
    {
        NativeTouchesCollection collection(100);
        collection.Start();
    }
    EXPECT_EQ(ErrorCount("NativeTouchesCollection Stop() not called"), 1);
    EXPECT_FALSE(engine::NativeTouch::isRunning());
    EXPECT_EQ(NativeTouchesCollection::Instance, nullptr);
}

}  // namespace
}  // namespace touch_test
