/*
 * Checks input scripts, in which a line names a frame, a command and its arguments. Parse turns
 * the text into commands, Play queues them, and as frames run the due ones are fed in, so that
 * their effect shows up in Input or Application. A frame written as run+N is held back until
 * RunStarted supplies the frame to count from. Load combines reading a file, parsing it and
 * queueing the result. The queue is cleared before and after a test, since leftover commands would
 * fire in the next one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/assets/TempBundles.h"
#include "engine/core/Application.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/core/Screen.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

class ScriptedInputTest : public tibbo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        DesktopInput::Reset();
        ScriptedInput::Clear();
        ScriptedInput::EnsureInstalled();
        // Percent positions are worked out against this size: 25% 50% becomes (200, 300).
        Screen::SetResolution(800, 600);
    }
    void TearDown() override {
        ScriptedInput::Clear();
        Input::Reset();
        DesktopInput::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(ScriptedInputTest, ParsesEveryCommandAndReportsTheBadLine) {
    std::vector<ScriptedInput::Command> cmds;
    std::string error;
    ASSERT_TRUE(ScriptedInput::Parse("# a comment\n\n"
                                     "3 tap\n"
                                     "4 tap 10 20   # trailing comment\n"
                                     "5 tap 50% 25%\n"
                                     "6 swipe left\n"
                                     "7 key escape\n"
                                     "8 keydown space\n"
                                     "9 keyup space\n"
                                     "10 down 1 5 6\n"
                                     "11 move 1 7 8\n"
                                     "12 up 1 7 8\n"
                                     "13 cancel 2 0 0\n"
                                     "14 mouse down 1 2\n"
                                     "15 wheel 0 -1\n"
                                     "16 quit\n",
                                     cmds, error))
        << error;
    // Comment and blank lines yield no command. Here a command's index is its frame minus 3, so
    // cmds[4] is the "7 key escape" line.
    ASSERT_EQ(cmds.size(), 14u);
    // A tap without coordinates is only marked as centred.
    EXPECT_TRUE(cmds[0].centre);
    EXPECT_EQ(cmds[1].x, 10.0f);
    EXPECT_TRUE(cmds[2].xRelative);
    // Percent values are kept as a fraction plus a flag: 25% is stored as 0.25.
    EXPECT_FLOAT_EQ(cmds[2].y, 0.25f);
    EXPECT_EQ(cmds[4].key, KeyCode::Escape);
    EXPECT_EQ(cmds[8].phase, TouchPhase::Moved);
    EXPECT_EQ(cmds[10].phase, TouchPhase::Canceled);
    EXPECT_EQ(cmds[13].op, ScriptedInput::Op::Quit);

    struct Bad {
        const char* text;
        const char* message;
    };
    // Words such as nan and inf, and a number like 1e999 that is too large for a float, could pass
    // a plain float conversion, so they have their own cases and must be refused by name.
    for (const Bad& b : {Bad{"x tap", "line 1: expected a frame number"}, Bad{"1 jump", "unknown command 'jump'"},
                         Bad{"1 swipe sideways", "unknown swipe direction"}, Bad{"1 key nokey", "unknown key"},
                         Bad{"2 tap 1", "tap takes"}, Bad{"1 tap\n2 down 1 a b", "line 2"},
                         Bad{"1 down 12 0 0", "finger id"}, Bad{"1 tap nan 10", "line 1: 'nan' is not a finite number"},
                         Bad{"1 mouse down 10 inf%", "'inf%' is not a finite number"},
                         Bad{"1 tap\n2 move 0 1e999 5", "line 2: '1e999' is not a finite number"},
                         Bad{"3 wheel -infinity 0", "'-infinity' is not a finite number"}}) {
        // The list is emptied first so that the last check proves something: a failed Parse hands
        // out no commands, not even the good "1 tap" that stands before a bad second line.
        cmds.clear();
        EXPECT_FALSE(ScriptedInput::Parse(b.text, cmds, error)) << b.text;
        // The expected text is only a fragment, so the cases can leave out the line prefix where
        // it does not matter.
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
        EXPECT_TRUE(cmds.empty());
    }
}

TEST_F(ScriptedInputTest, CommandsAreFedAtTheirFrames) {
    std::vector<ScriptedInput::Command> cmds;
    std::string error;
    ASSERT_TRUE(ScriptedInput::Parse("2 tap 25% 50%\n2 key escape\n4 swipe up\n9 quit\n", cmds, error));
    ScriptedInput::Play(cmds);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    Frames(1);  // frame 2
    ASSERT_EQ(Input::touchCount(), 1);
    // 25% of 800 is 200 and 50% of 600 is 300.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 300));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Frames(1);  // frame 3: the tap ends, the key is released
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // A plain "key" command presses in its frame and releases in the next one; keydown and keyup
    // exist for longer holds.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    Frames(1);  // frame 4
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, DesktopInput::kSwipeFinger);
    Frames(1);
    // The swipe begins in frame 4 and moves in frame 5. Up is positive y.
    EXPECT_GT(Input::GetTouch(0).deltaPosition.y, 0.0f);
    EXPECT_EQ(ScriptedInput::remaining(), 1u);
    EXPECT_FALSE(Application::quitRequested());
    // Five frames have run, so these four end exactly at frame 9, where quit is due.
    Frames(4);
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(ScriptedInputTest, RunFramesWaitForTheRunAndCountFromItsStart) {
    std::vector<ScriptedInput::Command> cmds;
    std::string error;
    EXPECT_FALSE(ScriptedInput::Parse("run+x tap\n", cmds, error));
    EXPECT_EQ(error, "line 1: expected a frame number or run+N, found 'run+x'");
    // Absolute and run-relative lines may be mixed and need not be in order: run+2 stands before
    // run+0 here but is fed after it.
    ASSERT_TRUE(ScriptedInput::Parse("run+2 key escape\n3 tap\nrun+0 swipe up\n", cmds, error));
    ScriptedInput::Play(cmds);
    Frames(5);
    EXPECT_EQ(ScriptedInput::remaining(), 2u);  // the tap went at frame 3; the run's commands wait
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    // Frame 5 is already over, so run+0 goes out at the next chance, frame 6, while run+2 is due
    // at 5 + 2 = 7.
    ScriptedInput::RunStarted(Time::frameCount());  // the run went live in frame 5
    // If this second call moved the start, run+0 would wait until frame 55 and the checks below
    // would fail.
    ScriptedInput::RunStarted(Time::frameCount() + 50);  // a later run changes nothing
    Frames(1);                                        // frame 6: run+0
    EXPECT_EQ(ScriptedInput::remaining(), 1u);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Frames(1);  // frame 7: run+2
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(ScriptedInput::remaining(), 0u);
}

TEST_F(ScriptedInputTest, LoadReadsAFileAndRefusesAMissingOrBadOne) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::Load("/nonexistent/script.txt", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    // A folder opens as a stream on Linux but holds no script.
    const std::string folder = ::testing::TempDir();
    EXPECT_FALSE(ScriptedInput::Load(folder, error));
    EXPECT_EQ(error, folder + ": a folder, not an input script");
    // An endless source is refused at the size limit, never read whole.
    EXPECT_FALSE(ScriptedInput::Load("/dev/zero", error));
    EXPECT_EQ(error, "/dev/zero: an input script is at most 16 MiB");
    testing_support::TempBundles files;
    const std::string path = files.path("script.txt");
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(path) << "1 tap\n2 nonsense\n";
    }
    EXPECT_FALSE(ScriptedInput::Load(path, error));
    // Load puts the path in front of the message from Parse, so the line number survives.
    EXPECT_EQ(error, path + ": line 2: unknown command 'nonsense'");
    {
        // Opening an ofstream this way truncates the file, so the bad script is replaced and not
        // appended to.
        std::ofstream(path) << "1 tap\n";
    }
    ASSERT_TRUE(ScriptedInput::Load(path, error)) << error;
    // Load has queued the commands itself; without a call to Play the tap goes out in frame 1.
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    std::remove(path.c_str());
}

}  // namespace
