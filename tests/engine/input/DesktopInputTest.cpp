/*
 * Posts mouse, key and text events to DesktopInput, steps the engine with Frames and checks what
 * Input then reports as touches, buttons, keys and typed text. An event becomes visible in Input
 * only once a frame has run, so the tests post first, then step, then assert. The input classes
 * are used through static calls, so the fixture resets them around a test to keep a finger or
 * queued swipe from leaking into the next one. Two tests go lower: one reads the NativeTouch ring,
 * which is filled when an event is posted, and one posts raw touches to InputEvents.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EngineTestFixture.h"
#include "engine/core/Screen.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/Input.h"
#include "engine/input/NativeTouch.h"

using namespace engine;

namespace {

class DesktopInputTest : public tibbo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        DesktopInput::Reset();
        NativeTouch::Reset();
        Input::EnsureInstalled();
        // The expected numbers below rest on this size: the centre is (500, 1000), the shorter
        // side is 1000, and native y values are flipped against the height of 2000.
        Screen::SetResolution(1000, 2000);
    }
    void TearDown() override {
        Input::Reset();
        DesktopInput::Reset();
        NativeTouch::Reset();
        EngineTest::TearDown();
    }
    // Phases of one finger over the next n frames ("-" when it has no touch).
    std::vector<std::string> Phases(int32_t finger, int n) {
        // Returns one entry per frame and advances the engine by n frames as it goes. An entry is
        // the TouchPhase number as text: "0" is Began, "1" Moved and "3" Ended.
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            // The frame runs before the touches are read, so events posted before the call show in
            // the first entry.
            Frames(1);
            std::string p = "-";
            for (const Touch& t : Input::touches())
                if (t.fingerId == finger) p = std::to_string(static_cast<int>(t.phase));
            out.push_back(p);
        }
        return out;
    }
};

TEST_F(DesktopInputTest, TheMouseIsTouchZero) {
    DesktopInput::MouseButton(0, true, {100, 200});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(100, 200));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));

    Frames(1);  // held still
    // No event came in since the press, so the touch stays listed but turns Stationary, and the
    // "down" edge is gone after its single frame.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    DesktopInput::MouseMove({110, 190});
    DesktopInput::MouseMove({130, 180});  // moves within one frame add up
    Frames(1);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // The delta is taken from the position of the last frame, not of the last event: (130, 180) -
    // (100, 200) = (30, -20). Counting only the second move would give (20, -10).
    EXPECT_EQ(t.deltaPosition, Vector2(30, -20));
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 180, 0));

    DesktopInput::MouseButton(0, false, {130, 180});
    Frames(1);
    // A lifted touch stays listed for one more frame so that its Ended phase can be seen; the
    // count drops to 0 in the frame after.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);

    // Moving without a press moves only the mouse; the right button is no touch.
    DesktopInput::MouseMove({5, 5});
    DesktopInput::MouseButton(1, true, {5, 5});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(DesktopInputTest, AClickWithinOneFrameStillShowsBeganThenEnded) {
    DesktopInput::MouseButton(0, true, {10, 10});
    DesktopInput::MouseButton(0, false, {10, 10});
    // Press and release arrive before the same frame, yet must not cancel out: Began shows in the
    // first frame, Ended is held back to the second, and the third has no touch.
    EXPECT_EQ(Phases(0, 3), (std::vector<std::string>{"0", "3", "-"}));
}

TEST_F(DesktopInputTest, ArrowsAndWasdAreSwipesFromTheCentre) {
    struct Case {
        KeyCode key;
        Vector2 direction;
    };
    const float d = DesktopInput::swipeDistance();
    EXPECT_FLOAT_EQ(d, 120.0f);  // 12 % of the shorter side
    for (const Case& c : {Case{KeyCode::LeftArrow, {-1, 0}}, Case{KeyCode::D, {1, 0}}, Case{KeyCode::W, {0, 1}},
                          Case{KeyCode::DownArrow, {0, -1}}}) {
        DesktopInput::Key(c.key, true);
        // If a repeat queued a second swipe, the touch count after the fourth frame would be 1
        // instead of 0.
        DesktopInput::Key(c.key, true, true);  // auto-repeat: nothing more
        // Letting go of the key before the first frame does not cut the swipe short; it still
        // plays its three frames.
        DesktopInput::Key(c.key, false);
        Frames(1);
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).fingerId, DesktopInput::kSwipeFinger);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        EXPECT_EQ(Input::GetTouch(0).position, Vector2(500, 1000));
        Frames(1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
        // The whole distance is covered in one frame: for LeftArrow (-1, 0) * 120 = (-120, 0).
        EXPECT_EQ(Input::GetTouch(0).deltaPosition, c.direction * d);
        Frames(1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
        Frames(1);
        EXPECT_EQ(Input::touchCount(), 0);
        // The queue must be empty here, or the next case would wait behind this swipe and miss its
        // Began frame.
        EXPECT_FALSE(DesktopInput::busy());
    }
    // Two swipes in a row queue up one after the other.
    DesktopInput::Key(KeyCode::LeftArrow, true);
    DesktopInput::Key(KeyCode::LeftArrow, false);
    DesktopInput::Key(KeyCode::RightArrow, true);
    // Both swipes use the same finger, so the second Began has to wait for the first Ended: three
    // frames each, with no idle frame between them.
    EXPECT_EQ(Phases(DesktopInput::kSwipeFinger, 6), (std::vector<std::string>{"0", "1", "3", "0", "1", "3"}));
}

TEST_F(DesktopInputTest, SpaceTapsAndEscapeIsTheBackKey) {
    DesktopInput::Key(KeyCode::Space, true);
    DesktopInput::Key(KeyCode::Escape, true);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, DesktopInput::kTapFinger);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Only Escape is released. Space stays held, which shows below that the tap ends by itself in
    // its second frame and does not wait for the key.
    DesktopInput::Key(KeyCode::Escape, false);
    Frames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(DesktopInputTest, TouchesAlsoReachTheNativeRingBufferWithTopLeftOriginAndTimestamps) {
    NativeTouchData d;
    DesktopInput::MouseButton(0, true, {100, 300});
    EXPECT_FALSE(NativeTouch::TryGetAndMoveNext(d));  // not started: nothing recorded
    // The press was posted before Start, so its Began is missing from the ring and the first event
    // read below is the move.
    Frames(2);
    NativeTouch::Start();
    DesktopInput::MouseMove({150, 300});
    Frames(1);
    double t0 = NativeTouch::GetNativeTimestamp();
    Frames(1);
    // No frame runs between this release and the reads, so the ring takes the event at the moment
    // it is posted.
    DesktopInput::MouseButton(0, false, {150, 350});
    ASSERT_TRUE(NativeTouch::TryGetAndMoveNext(d));
    EXPECT_EQ(d.pointerId, 0);
    EXPECT_EQ(d.phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(d.x, 150);
    // Input counts y from the bottom and the native ring from the top, hence 2000 - 300 = 1700.
    EXPECT_FLOAT_EQ(d.y, 2000 - 300);
    ASSERT_TRUE(NativeTouch::TryGetAndMoveNext(d));
    EXPECT_EQ(d.phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(d.y, 2000 - 350);
    EXPECT_GT(d.timestamp, t0);  // a later frame, a later time
    EXPECT_FALSE(NativeTouch::TryGetAndMoveNext(d));

    // A reader that falls behind by more than the ring keeps the newest events.
    for (int i = 0; i < NativeTouch::kRingCapacity + 10; ++i)
        NativeTouch::Record(5, TouchPhase::Moved, static_cast<float>(i), 0, 1.0 * i);
    EXPECT_EQ(NativeTouch::unreadCount(), NativeTouch::kRingCapacity);
    ASSERT_TRUE(NativeTouch::TryGetAndMoveNext(d));
    // Ten events more than the ring holds were written, so those with x from 0 to 9 are
    // overwritten and the oldest one left has x = 10.
    EXPECT_FLOAT_EQ(d.x, 10);
    NativeTouch::Stop();
    NativeTouch::Record(5, TouchPhase::Moved, 0, 0, 0);
    // One event was read, which leaves capacity - 1; a Record after Stop must not add to that.
    EXPECT_EQ(NativeTouch::unreadCount(), NativeTouch::kRingCapacity - 1);
}

TEST_F(DesktopInputTest, TypedTextLastsOneFrame) {
    DesktopInput::Text("h\xc3\xa9");
    DesktopInput::Key(KeyCode::Backspace, true);
    // Unlike the swipe keys, Backspace counts its repeats: press and repeat each append one '\b'
    // after the text typed before them.
    DesktopInput::Key(KeyCode::Backspace, true, true);  // a held backspace keeps deleting
    Frames(1);
    EXPECT_EQ(Input::inputString(), "h\xc3\xa9\b\b");
    Frames(1);
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(DesktopInputTest, EventsForFingersThatAreNotDownAreDropped) {
    InputEvents::TouchEvent(7, TouchPhase::Moved, {1, 1});
    InputEvents::TouchEvent(8, TouchPhase::Ended, {1, 1});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    // The dropped events must also leave the queue; otherwise they would come up again in later
    // frames.
    EXPECT_EQ(InputEvents::pending(), 0u);
    InputEvents::TouchEvent(3, TouchPhase::Began, {1, 1});
    InputEvents::TouchEvent(4, TouchPhase::Began, {2, 2});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 2);
    // Switching multi-touch off refuses the new finger 5 but does not lift fingers 3 and 4, so the
    // count stays at 2.
    Input::multiTouchEnabled(false);
    InputEvents::TouchEvent(5, TouchPhase::Began, {3, 3});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 2);
    Input::multiTouchEnabled(true);
    // With two touches, index 9 is out of range: the call logs an error and still returns a touch,
    // whose finger id is 0.
    EXPECT_EQ(Input::GetTouch(9).fingerId, 0);
    EXPECT_TRUE(log.contains(LogType::Error, "Index out of bounds"));
}

}  // namespace
