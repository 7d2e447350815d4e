// The run screens on the shipped content. In process: a free run is paused and resumed after its
// countdown, dies, continues by the video, dies again, lets the offer run out and ends on the game-over
// screen, whose double-coins button pays the video's coins and whose home button returns to the main
// menu; the save keeps the doubled coins and a second boot reads them. As its own process: the scripted
// run (tests/fixtures/input/run-screens.txt) prints the screens' lines in order.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/Main.h"
#include "core/MainBase.h"
#include "core/RuntimeStatistics.h"
#include "data/DataHandler.h"
#include "engine/assets/TempBundles.h"
#include "engine/serialize/EnumNames.h"
#include "engine/time/Time.h"
#include "level/LevelController.h"
#include "runner/MainCharacterController.h"
#include "screens/run/RunScreenLines.h"
#include "screens/run/UiCanvas_PauseMenu.h"
#include "support/FixtureRoad.h"
#include "support/GameWindow.h"
#include "support/ShippedGameTest.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/InputID.h"

namespace {

using Brisko::Base::GAMESTATE;
using Brisko::Base::GUIPANEL;
using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Input::ID;
using Brisko::UserDataHandling::IntValues;

// Boots the game to its main menu, then gathers run-screen lines, panel changes and state changes
// into one list, in the order they are raised. Tests press buttons by ID, step frames until a
// condition holds and look up the recorded text.
class RunScreensGameTest : public testing_support::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked before stepping the game.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(StepUntil([] { return MainBase::MainMenuReady(); })) << "the menu never came up";
        // The listeners join once the menu is up, so lines raised while waiting for it are not
        // recorded. A "game state MainMenu" found later therefore comes from the return after the
        // run.
        lineToken_ = RunScreenLine().Add([this](const std::string& line) { lines_.push_back(line); });
        panelToken_ = Brisko::Base::GUIPanelsBase::panelChanged().Add([this](GUIPANEL panel, int32_t, bool opened) {
            lines_.push_back(std::string("panel ") + (opened ? "open " : "closed ") + engine::EnumToString(panel));
        });
        stateToken_ = MainBase::gameStateChanged().Add(
            [this](GAMESTATE state) { lines_.push_back("game state " + std::string(engine::EnumName(state))); });
    }
    void TearDown() override {
        // A token still at 0 means SetUp returned before adding that listener. The handlers
        // capture this fixture, so they must be removed while it still exists.
        if (lineToken_ != 0) RunScreenLine().Remove(lineToken_);
        if (panelToken_ != 0) Brisko::Base::GUIPanelsBase::panelChanged().Remove(panelToken_);
        if (stateToken_ != 0) MainBase::gameStateChanged().Remove(stateToken_);
        ShippedGameTest::TearDown();
    }

    // Presses a button without any pointer input: the ID and its text argument go straight to the
    // event handler.
    void Raise(ID id, const std::string& arg = "") { EventHandlerBase::instance()->DefaultBehaviour(id, arg, nullptr); }
    // Answers false while there is no panel manager, so it can be polled on any frame.
    static bool Open(GUIPANEL panel) { return GUIPanels::instance() != nullptr && GUIPanels::instance()->isPanelActive(panel); }
    // Compares the whole line, not a prefix. Lines are not cleared during a test, so a match tells
    // that something happened, not when.
    bool Saw(const std::string& line) const { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); }
    std::string Lines() const {
        std::string text;
        for (const std::string& line : lines_) text += line + "\n";
        return text;
    }
    // Ends the run through the character controller itself, so the death does not depend on what
    // the road holds.
    void Die(LevelController* level) {
        level->MainCharacterController->ZeroEnergy(MainCharacterController::EndGameSituation::Drop);
    }

    std::vector<std::string> lines_;
    engine::ListenerId lineToken_ = 0;
    int32_t panelToken_ = 0;
    int32_t stateToken_ = 0;
};

TEST_F(RunScreensGameTest, PauseContinueByVideoTimeOutGameOverAndHomeKeepTheDoubledCoins) {
    // The seeds are set before the start button, so they are in place when the run begins.
    FixSeeds();
    Raise(ID::Button_StartGame, "1");
    ASSERT_TRUE(StepUntil([] { return MainBase::instance()->gameState() == GAMESTATE::Game; }));
    LevelController* level = LevelController::instance();
    ASSERT_NE(level, nullptr);
    // The controller is part of the condition because the next line dereferences it.
    ASSERT_TRUE(StepUntil([level] { return level->InitializeDone() && level->MainCharacterController; }));
    // Keeps obstacles from ending the run before the pause has been checked.
    level->MainCharacterController->isInvulnerable = true;
    Frames(60);

    // Pause: time stands still through the 3-2-1 and runs again once the menu is gone.
    Raise(ID::Button_ShowPauseMenu);
    ASSERT_TRUE(StepUntil([] { return Open(GUIPANEL::UiCanvas_PauseMenu); }));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Raise(ID::Button_Panel_CloseButton_Clicked, "9");
    // The countdown must outlast these 150 frames and finish within the 120 allowed below, so the
    // resume falls between 150 and 270 frames after the close button.
    Frames(150);
    EXPECT_TRUE(Open(GUIPANEL::UiCanvas_PauseMenu));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Waits on the menu's own flag rather than the panel's, and reads the time scale as soon as
    // that flag clears.
    ASSERT_TRUE(StepUntil([] { return !UiCanvas_PauseMenu::MenuActive; }, 120)) << Lines();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Saw("resume in 1")) << Lines();
    level->MainCharacterController->isInvulnerable = false;

    // The first death: the video continues the run.
    Die(level);
    ASSERT_TRUE(StepUntil([] { return Open(GUIPANEL::UiCanvas_ContinueRun); }, 600)) << Lines();
    EXPECT_TRUE(Saw("continue offer 1"));
    Frames(30);
    Raise(ID::Button_ContinueRun_AdButton);
    ASSERT_TRUE(StepUntil([] { return !Open(GUIPANEL::UiCanvas_ContinueRun); }, 30)) << Lines();
    EXPECT_TRUE(Saw("continue video"));
    // A continue by video is counted in the run's statistics, and the runner must be alive again
    // by the time the panel has closed.
    EXPECT_EQ(Brisko::Base::RuntimeStatisticsBase::Get(RUNTIMESTAT::KeepRunningUsed), 1);
    EXPECT_EQ(level->MainCharacterController->State(), MainCharacterController::CharacterState::Alive);
    Frames(120);

    // The second death: the offer (2 coins now) runs out and the game-over screen shows.
    Die(level);
    ASSERT_TRUE(StepUntil([] { return Open(GUIPANEL::UiCanvas_ContinueRun); }, 600)) << Lines();
    EXPECT_TRUE(Saw("continue offer 2"));
    // No button is pressed here: the offer has to expire by itself, and the expiry is reported as
    // "continue declined".
    ASSERT_TRUE(StepUntil([] { return Open(GUIPANEL::UiCanvas_GameOver); }, 600)) << Lines();
    EXPECT_TRUE(Saw("continue declined"));
    const int32_t collected = Brisko::Base::RuntimeStatisticsBase::Get(RUNTIMESTAT::CoinsCollected);
    UserData* save = DataHandler::instance()->userData();
    const int32_t afterShow = save->getInt(IntValues::Coins);
    // Holds only if the save starts with no coins and the video continue costs none. With 10 coins
    // collected, the balance here is 20.
    EXPECT_EQ(afterShow, 2 * collected) << "collected in the run, then credited again";
    Frames(60);
    Raise(ID::Button_DoubleCoinsWithAd, "2");
    // The line carries the amount added, not the new balance: for 10 collected it reads "coins
    // doubled +10" and the balance goes from 20 to 30.
    ASSERT_TRUE(StepUntil([this, collected] { return Saw("coins doubled +" + std::to_string(collected)); }, 10)) << Lines();
    EXPECT_EQ(save->getInt(IntValues::Coins), 3 * collected);  // the shipped multiplier is 2
    Raise(ID::Button_RestartRunCloseClicked);
    ASSERT_TRUE(StepUntil([] { return MainBase::MainMenuReady(); }, 900)) << Lines();
    EXPECT_TRUE(Saw("game state MainMenu"));

    // The save keeps the coins over a second boot.
    const int32_t coins = save->getInt(IntValues::Coins);
    // The session is closed while the first boot's data handler is still running, before StopGame.
    DataHandler::instance()->OnApplicationQuit();
    StopGame();
    StartGame();
    ASSERT_TRUE(StepUntil([] { return MainBase::MainMenuReady(); })) << "the menu never came up again";
    EXPECT_EQ(DataHandler::instance()->userData()->getInt(IntValues::Coins), coins);
}

TEST(RunScreensProcessTest, TheScriptedRunPrintsTheScreensLinesInOrder) {
    if (!std::filesystem::exists(testing_support::BuildFolder() / "tibbo")) GTEST_SKIP() << "the game is not built";
    testing_support::TempBundles folders;
    const std::string folder = folders.path("save");
    const testing_support::GameShot run = testing_support::RunGameHeadless(
        "--fixed-dt 0.0166667 --seed 7 --deck " + std::string(testing_support::kFixtureDeck) + " --level-seed 7 --start-run 1 --frames 9000 --input '" + std::string(TIBBO_FIXTURES_DIR) +
            "/input/run-screens.txt'",
        folder);
    ASSERT_EQ(run.status, 0) << run.output;
    // These are prefixes to be met in this order, with other lines allowed in between. "coins
    // doubled +" leaves the amount open, as it depends on the run.
    const std::vector<std::string> expected = {
        "panel open UiCanvas_PauseMenu", "resume in 3", "resume in 2", "resume in 1", "panel closed UiCanvas_PauseMenu",
        "continue offer 1", "sdk event ReviveUI_Show", "sdk reward 1", "continue video", "continue declined", "game over free_run coins +", "coins doubled +",
        "game state MainMenu"};
    std::istringstream text(run.output);
    size_t next = 0;
    bool sawGameOver = false;
    for (std::string line; std::getline(text, line) && next < expected.size();) {
        // Noted before the matching below, because this panel line is not itself among the
        // expected ones.
        if (line.rfind("panel open UiCanvas_GameOver", 0) == 0) sawGameOver = true;
        // The menu's state is looked for only once the run has ended on the game-over screen.
        if (expected[next] == "game state MainMenu" && !sawGameOver) continue;
        // One output line satisfies at most one entry, so next is also the index of the first
        // entry not yet found.
        if (line.rfind(expected[next], 0) == 0) ++next;
    }
    EXPECT_EQ(next, expected.size()) << "missing: " << (next < expected.size() ? expected[next] : "") << "\n" << run.output;
}

// The device's ad requests are counted across launches: a second run on the same data goes on from the
// first one's count.
TEST(RunScreensProcessTest, TheAdRequestCountGoesOnInTheNextLaunch) {
    if (!std::filesystem::exists(testing_support::BuildFolder() / "tibbo")) GTEST_SKIP() << "the game is not built";
    testing_support::TempBundles folders;
    const std::string folder = folders.path("save");
    // Each call is a full launch on the same data folder, which is what carries the count from one
    // to the next.
    const auto counts = [&] {
        const testing_support::GameShot run = testing_support::RunGameHeadless(
            "--fixed-dt 0.0166667 --seed 7 --level-seed 7 --start-run 1 --frames 9000 --input '" + std::string(TIBBO_FIXTURES_DIR) +
                "/input/run-screens.txt'",
            folder);
        // An ASSERT would not compile here, since it returns without a value and this lambda
        // returns a vector.
        EXPECT_EQ(run.status, 0) << run.output;
        std::vector<int> seen;
        std::istringstream text(run.output);
        const std::string prefix = "sdk ad requests ";
        for (std::string line; std::getline(text, line);) {
            if (line.rfind(prefix, 0) == 0) seen.push_back(std::stoi(line.substr(prefix.size())));
        }
        return seen;
    };
    const std::vector<int> first = counts();
    // Fatal, because first.back() below needs at least one entry.
    ASSERT_GE(first.size(), 3u) << "the splash, the continue video and the double coins at least";
    // On a fresh folder the count starts at 1 and rises without gaps: entries 0, 1 and 2 hold 1, 2
    // and 3.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], static_cast<int>(i) + 1);
    const std::vector<int> second = counts();
    ASSERT_FALSE(second.empty());
    // If the first launch ended at 3, the second must open with 4; a count held only in the
    // process would start at 1 again.
    EXPECT_EQ(second.front(), first.back() + 1);
}

}  // namespace
