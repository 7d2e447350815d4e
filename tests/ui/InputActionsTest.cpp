// The action mapper in a run: swipes measured in centimetres (speed, reversals, ties), cooldowns by type,
// the three combinations of the hold switches, holds and cancels, when the run ignores touches, the same
// gestures as script lines, and a resting finger's frame without allocations. Touches go in as the host
// makes them; the runner hub records the commands it is given.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "support/CountingAllocator.h"
#include "ui/TouchFixture.h"

namespace touch_test {
namespace {

class InputActionsTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        MakeCollector(true);
        MakeRun();
    }
};

// One event of the swipe finger: it moves by (dx, dy) pixels after a frame of `seconds`.
struct Step {
    double seconds;
    float dx;
    float dy;
};

TEST_F(InputActionsTest, SwipesAreMeasuredInCentimetresWithDecayReversalAndHorizontalTies) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Strings commands;
    };
    std::vector<Step> slow;
    for (int i = 0; i < 60; ++i) slow.push_back({1.0 / 60.0, 13.0f / 60.0f, 0.0f});
    const float cm015 = Cm(0.15f), cm2 = Cm(2.0f);
    const std::vector<Case> cases = {
        {"13 px in one event", {{1.0 / 60.0, 13.0f, 0.0f}}, {"HandleTapStart", "HandleSwipeInput Right 0.21 0.00"}},
        {"13 px over 1 s", slow, {"HandleTapStart"}},
        {"0.15 cm right, 2 cm left 0.01 s later",
         {{1.0 / 60.0, cm015, 0.0f}, {0.01, -cm2, 0.0f}},
         {"HandleTapStart", "HandleSwipeInput Left -2.00 0.00"}},
        {"tie, right", {{1.0 / 60.0, Cm(0.3f), Cm(0.3f)}}, {"HandleTapStart", "HandleSwipeInput Right 0.30 0.30"}},
        {"tie, left", {{1.0 / 60.0, -Cm(0.3f), Cm(0.3f)}}, {"HandleTapStart", "HandleSwipeInput Left -0.30 0.30"}},
        {"up", {{1.0 / 60.0, Cm(0.1f), Cm(0.5f)}}, {"HandleTapStart", "HandleSwipeInput Up 0.10 0.50"}},
        {"down", {{1.0 / 60.0, 0.0f, -Cm(0.25f)}}, {"HandleTapStart", "HandleSwipeInput Down 0.00 -0.25"}},
        // Below the threshold, a release only completes what is there.
        {"0.1 cm and lift", {{1.0 / 60.0, Cm(0.1f), 0.0f}}, {"HandleTapStart"}},
    };
    int32_t finger = 0;
    for (const Case& c : cases) {
        commands.clear();
        Vector2 at = Centre();
        Down(finger, at);
        // Each event comes `seconds` after the one before it.
        for (const Step& s : c.steps) {
            FrameOf(s.seconds);
            at = at + Vector2(s.dx, s.dy);
            Move(finger, at);
        }
        Frames(1);
        Up(finger, at);
        Frames(1);
        EXPECT_EQ(CommandTexts(), c.commands) << c.name;
        RestFor(1.0);
        ++finger;
    }
}

TEST_F(InputActionsTest, ASecondSwipeWaitsForTheCooldownOfTheFirstOnesType) {
    struct Case {
        Vector2 move;
        const char* type;
        double cooldown;
    };
    const Case cases[] = {
        {{-Cm(0.5f), 0.0f}, "HandleSwipeInput Left", 0.35},
        {{Cm(0.5f), 0.0f}, "HandleSwipeInput Right", 0.35},
        {{0.0f, Cm(0.5f)}, "HandleSwipeInput Up", 0.5},
        {{0.0f, -Cm(0.5f)}, "HandleSwipeInput Down", 0.4},
    };
    int32_t finger = 0;
    for (const Case& c : cases) {
        commands.clear();
        Vector2 at = Centre();
        Down(finger, at);
        Frames(1);
        at = at + c.move;
        Move(finger, at);
        Frames(1);
        ASSERT_EQ(CountOf(c.type), 1);
        // Just before the cooldown ends the same swipe again is ignored; just after, it counts.
        RestFor(c.cooldown - 0.05);
        at = at + c.move;
        Move(finger, at);
        Frames(1);
        EXPECT_EQ(CountOf(c.type), 1) << c.type;
        RestFor(0.1);
        at = at + c.move;
        Move(finger, at);
        Frames(1);
        EXPECT_EQ(CountOf(c.type), 2) << c.type;
        // A release within the cooldown is ignored too.
        Up(finger, at);
        Frames(1);
        EXPECT_EQ(commands.size(), 3u);
        RestFor(1.0);
        ++finger;
    }
}

TEST_F(InputActionsTest, TheHoldSwitchesDecideHowHoldsAndSwipesMix) {
    const Vector2 left{-Cm(0.5f), 0.0f};
    struct Gesture {
        const char* name;
        double restBefore;  // before the swipe (none when the swipe is zero)
        Vector2 swipe;
        double restAfter;
        bool cancel;
    };
    const Gesture hold{"hold and lift", 0.3, {}, 0.0, false};
    const Gesture swipeThenHold{"swipe, then rest", 0.0, left, 0.5, false};
    const Gesture holdThenSwipe{"rest, then swipe", 0.3, left, 0.2, false};
    const Gesture holdCancelled{"hold, cancelled", 0.3, {}, 0.0, true};
    struct Case {
        bool processHolds;
        bool holdAfterSwipe;
        Gesture gesture;
        Strings commands;  // consecutive holds folded into "HandleHold*"
    };
    const char* swipe = "HandleSwipeInput Left -0.50 0.00";
    const Case cases[] = {
        {false, false, hold, {"HandleTapStart"}},
        {false, false, swipeThenHold, {"HandleTapStart", swipe}},
        {false, false, holdThenSwipe, {"HandleTapStart", swipe}},
        {false, false, holdCancelled, {"HandleTapStart"}},
        // Holds first: the first event after the hold delay decides, a swipe in the delay is lost, a
        // later one cannot interrupt the hold.
        {true, false, hold, {"HandleTapStart", "HandleHold*", "HandleTapEnd"}},
        {true, false, swipeThenHold, {"HandleTapStart", "HandleHold*", "HandleTapEnd"}},
        {true, false, holdThenSwipe, {"HandleTapStart", "HandleHold*", "HandleTapEnd"}},
        {true, false, holdCancelled, {"HandleTapStart", "HandleHold*"}},
        // Holds after swipes: every event may swipe, holds come again after the delay.
        {true, true, hold, {"HandleTapStart", "HandleHold*", "HandleTapEnd"}},
        {true, true, swipeThenHold, {"HandleTapStart", swipe, "HandleHold*", "HandleTapEnd"}},
        {true, true, holdThenSwipe, {"HandleTapStart", "HandleHold*", swipe, "HandleHold*", "HandleTapEnd"}},
        {true, true, holdCancelled, {"HandleTapStart", "HandleHold*"}},
    };
    int32_t finger = 0;
    for (const Case& c : cases) {
        actions->ProcessHolds = c.processHolds;
        actions->ProcessHoldAfterSwipe = c.holdAfterSwipe;
        hub->IsHolding = false;  // a cancelled hold is never released
        commands.clear();
        Vector2 at = Centre();
        Down(finger, at);
        Frames(1);
        RestFor(c.gesture.restBefore);
        if (c.gesture.swipe.x != 0.0f || c.gesture.swipe.y != 0.0f) {
            at = at + c.gesture.swipe;
            Move(finger, at);
            Frames(1);
        }
        RestFor(c.gesture.restAfter);
        Touch(finger, c.gesture.cancel ? TouchPhase::Canceled : TouchPhase::Ended, at);
        Frames(1);
        EXPECT_EQ(CommandTexts(true), c.commands)
            << c.gesture.name << " holds " << c.processHolds << " after swipe " << c.holdAfterSwipe;
        RestFor(1.0);
        ++finger;
    }
}

TEST_F(InputActionsTest, AHoldStartsAtTheFirstEventAfterTheHoldDelayAndOnlyOnce) {
    actions->ProcessHolds = true;
    Down(0, Centre());
    Frames(1);
    const float began = input->FindTouch(0)->timeBegan;
    int frames = 0;
    while (CountOf("HandleHold") == 0 && frames < 30) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(CountOf("HandleHold"), 1);
    const float heldAt = input->FindTouch(0)->timeCurrent;
    EXPECT_GE(heldAt - began, 0.1f);
    EXPECT_LT(heldAt - began, 0.1f + 1.0f / 60.0f);
    EXPECT_TRUE(input->FindTouch(0)->CheckFlag(TouchInfo::Flag_InputHolding));
    EXPECT_TRUE(hub->IsHolding);
    RestFor(0.5);
    EXPECT_EQ(CountOf("HandleHold"), 1);
    Up(0, Centre());
    Frames(1);
    EXPECT_EQ(CountOf("HandleTapEnd"), 1);
    EXPECT_FALSE(hub->IsHolding);
}

TEST_F(InputActionsTest, TouchesOutsideALiveRunGiveNoCommands) {
    // Still starting: silently ignored.
    level->InitializeState = 100;
    Down(0, Centre());
    Frames(1);
    Move(0, Centre() + Vector2(Cm(0.5f), 0.0f));
    Frames(1);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(ErrorCount("touch"), 0);
    Up(0, Centre());
    Frames(1);

    // No hub: reported at most once per 10 s.
    level->InitializeState = 10000;
    level->MainCharacterController.reset();
    Down(1, Centre());
    Frames(1);
    Up(1, Centre());
    Frames(1);
    Down(2, Centre());
    Frames(1);
    EXPECT_EQ(ErrorCount("Main character null. Cannot handle touch Began"), 1);
    Up(2, Centre());
    Frames(1);
    level->MainCharacterController = hub;

    // A touch begun in the run is dropped for good when the state changes, and does not come back.
    Down(3, Centre());
    Frames(1);
    EXPECT_EQ(CommandTexts(), Strings{"HandleTapStart"});
    main->SetGameState(GAMESTATE::MainMenu);
    main->SetGameState(GAMESTATE::Game);
    Move(3, Centre() + Vector2(Cm(0.5f), 0.0f));
    Frames(1);
    Up(3, Centre());
    Frames(1);
    EXPECT_EQ(CommandTexts(), Strings{"HandleTapStart"});

    // Only the player's character swipes.
    hub->characterType = Enums::CharacterType::Bot;
    Down(4, Centre());
    Frames(1);
    Move(4, Centre() + Vector2(Cm(0.5f), 0.0f));
    Frames(1);
    EXPECT_EQ(CommandTexts().back(), "HandleSwipeInput None 0.50 0.00");
}

// The script of the one-path tests: a swipe, a key swipe and a drag with the mouse (finger 0).
constexpr const char* kScript =
    "2 swipe left\n"
    "12 key up\n"
    "40 mouse down 200 300\n"
    "41 mouse move 260 300\n"
    "42 mouse move 300 305\n"
    "43 mouse up 300 305\n"
    "60 key space\n";

TEST_F(InputActionsTest, TheSameScriptGivesTheSameCommandsEveryTime) {
    std::vector<engine::ScriptedInput::Command> script;
    std::string error;
    ASSERT_TRUE(engine::ScriptedInput::Parse(kScript, script, error)) << error;
    const float swipe = engine::DesktopInput::swipeDistance() / kDotsPerCm;
    char left[64], up[64];
    std::snprintf(left, sizeof left, "HandleSwipeInput Left %.2f 0.00", -static_cast<double>(swipe));
    std::snprintf(up, sizeof up, "HandleSwipeInput Up 0.00 %.2f", static_cast<double>(swipe));
    const Strings expected = {"HandleTapStart", left, "HandleTapStart", up, "HandleTapStart",
                              "HandleSwipeInput Right 0.95 0.00", "HandleTapStart"};
    std::vector<Strings> runs;
    for (int run = 0; run < 2; ++run) {
        commands.clear();
        const int64_t start = engine::Time::frameCount();
        std::vector<engine::ScriptedInput::Command> shifted = script;
        for (auto& c : shifted) c.frame += start;
        engine::ScriptedInput::Play(shifted);
        while (engine::Time::frameCount() < start + 80) engine::Engine::Step();
        runs.push_back(CommandTexts());
    }
    EXPECT_EQ(runs[0], expected);
    EXPECT_EQ(runs[1], runs[0]);
}

TEST_F(InputActionsTest, ARunFrameWithARestingFingerAllocatesNothingAfterItsBegan) {
    // A canvas with a button elsewhere on the screen, and holds on, so each frame asks the hub.
    Pressable(Element("Button", {540.0f, 1700.0f}, {300.0f, 150.0f}));
    actions->ProcessHolds = true;
    actions->ProcessHoldAfterSwipe = true;
    Down(0, Centre());
    Frames(20);
    ASSERT_GT(CountOf("HandleHold"), 5);
    // The collector's steps of the following frames, counted on their own (the frame around them has
    // costs of its own, such as the canvas pass).
    input->enabled(false);
    uint64_t allocations = 0;
    const size_t before = commands.size();
    for (int i = 0; i < 60; ++i) {
        engine::Engine::Step();
        tibbo::test::AllocationCounter counter;
        input->Update();
        input->LateUpdate();
        allocations += counter.count();
    }
    EXPECT_EQ(commands.size(), before + 60);
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace touch_test
