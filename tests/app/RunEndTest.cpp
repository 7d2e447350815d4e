// A free run's end on the shipped content, in process: the player dies on an obstacle, the continue
// screen's offer runs out, the run is booked ("run ended death distance <n> coins <n>
// cause [<kind>,<x>,<z>]"), the game-over screen's home button goes back to the menu, and the save keeps the best
// distance, the day's fail count and (after the session closes) the lifetime distance; a second boot
// reads them back. The scripted first run (tests/fixtures/input/first-run.txt), played by the game's own
// process, ends on an obstacle of the road the same way for the same seeds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "assets/ResLoadBase.h"
#include "core/CoreTestFixture.h"
#include "core/Gval.h"
#include "core/Main.h"
#include "core/MainBase.h"
#include "core/ProjectLayers.h"
#include "core/RuntimeStatistics.h"
#include "data/DataHandler.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Caching.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TempBundles.h"
#include "engine/object/GameObject.h"
#include "engine/random/Random.h"
#include "engine/render/MediaHost.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/EnumNames.h"
#include "level/BlockPromise.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "platform/Application.h"
#include "runner/EnergyController.h"
#include "runner/MainCharacterController.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/InputID.h"
#include "support/FixtureRoad.h"
#include "support/GameWindow.h"
#include "support/ShippedGameTest.h"
#include "ui/Loc.h"

namespace {


using Brisko::Base::GAMESTATE;
using Brisko::Base::GUIPANEL;
using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::UserDataHandling::IntValues;

class RunEndTest : public testing_support::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(StepUntil([] { return MainBase::MainMenuReady(); })) << "the menu never came up";
        runEndToken_ = LevelController::runEndedLine().Add([this](const std::string& line) { lines_.push_back(line); });
        panelToken_ = Brisko::Base::GUIPanelsBase::panelChanged().Add([this](GUIPANEL panel, int32_t id, bool opened) {
            lines_.push_back(std::string("panel ") + (opened ? "open " : "closed ") + engine::EnumToString(panel) + " id " +
                             std::to_string(id));
        });
        stateToken_ = MainBase::gameStateChanged().Add(
            [this](GAMESTATE state) { lines_.push_back("game state " + std::string(engine::EnumName(state))); });
    }

    void TearDown() override {
        if (runEndToken_ != 0) LevelController::runEndedLine().Remove(runEndToken_);
        if (panelToken_ != 0) Brisko::Base::GUIPanelsBase::panelChanged().Remove(panelToken_);
        if (stateToken_ != 0) MainBase::gameStateChanged().Remove(stateToken_);
        ShippedGameTest::TearDown();
    }

    LevelController* StartFreeRun() {
        EventHandlerBase::instance()->DefaultBehaviour(Brisko::Input::ID::Button_StartGame, "1", nullptr);
        if (!StepUntil([] { return MainBase::instance()->gameState() == GAMESTATE::Game; })) return nullptr;
        LevelController* level = LevelController::instance();
        if (level == nullptr || !StepUntil([level] { return level->InitializeDone(); })) return nullptr;
        return level;
    }

    // Every line seen so far, one a line (for a failure's message).
    std::string Lines() const {
        std::string text;
        for (const std::string& line : lines_) text += line + "\n";
        return text;
    }

    // The index of the first line from `from` on that starts with `prefix`; npos when none.
    size_t Find(const std::string& prefix, size_t from = 0) const {
        for (size_t i = from; i < lines_.size(); ++i)
            if (lines_[i].rfind(prefix, 0) == 0) return i;
        return std::string::npos;
    }

    std::vector<std::string> lines_;
    int32_t runEndToken_ = 0;
    int32_t panelToken_ = 0;
    int32_t stateToken_ = 0;
};

TEST_F(RunEndTest, ADeathWithoutContinueBooksTheRunGoesBackToTheMenuAndTheSaveKeepsItsResults) {
    // A fixed road, run through unharmed until the test's own obstacle.
    FixSeeds();
    LevelController* level = StartFreeRun();
    ASSERT_NE(level, nullptr);
    MainCharacterController* hub = level->MainCharacterController.get();
    ASSERT_NE(hub, nullptr);
    hub->isInvulnerable = true;
    Frames(240);
    hub->isInvulnerable = false;
    ASSERT_EQ(hub->State(), MainCharacterController::CharacterState::Alive) << Lines();
    EnergyController* energy = level->energyController.get();
    ASSERT_NE(energy, nullptr);
    EXPECT_FALSE(energy->paused) << "the meters run once the runner is alive";
    UserData* save = DataHandler::instance()->userData();
    const int32_t fails = save->getInt(IntValues::DailyFailCount);
    const int64_t lifetime = save->getStat(RUNTIMESTAT::FreeRunDistanceRunned);

    // An obstacle hit with the last charge gone (no glove tip: the hit kills).
    engine::GameObject* object = engine::GameObject::Create("Barrier");
    LaneObject* obstacle = object->AddComponent<LaneObject>();
    obstacle->ObjectType = Enums::LaneObjectType::Obstacle_H1;
    obstacle->destroyType = Enums::LaneObjectDestroyType::Indestructible;
    object->transform()->position(hub->transform()->position() + engine::Vector3(0.4f, 0.0f, 2.7f));
    // It belongs to no block: its offset is its position.
    const engine::Vector3 at = object->transform()->position();
    energy->SetEnergyValue(Enums::EnergyType::Power, 0);
    hub->BasicRunner->HeadOnCollision(obstacle);
    EXPECT_EQ(hub->State(), MainCharacterController::CharacterState::Dead);
    EXPECT_EQ(energy->GetRuntimeEnergy(Enums::EnergyType::Power).curValueInt, -1);
    EXPECT_EQ(save->getInt(IntValues::DailyFailCount), fails + 1);
    const int32_t distance = LevelController::CurrentRunScore();
    EXPECT_GT(distance, 50);
    EXPECT_EQ(save->getInt(IntValues::FreeRunLeaderboardScore), distance);

    Frames(170);
    EXPECT_EQ(Find("panel open UiCanvas_ContinueRun"), std::string::npos) << "the continue offer waits 3 s";
    ASSERT_TRUE(StepUntil([this] { return Find("panel open UiCanvas_GameOver") != std::string::npos; }, 1200)) << Lines();
    EventHandlerBase::instance()->DefaultBehaviour(Brisko::Input::ID::Button_RestartRunCloseClicked, "", nullptr);
    ASSERT_TRUE(StepUntil([this] { return Find("game state MainMenu") != std::string::npos; }, 600)) << Lines();
    const size_t cont = Find("panel open UiCanvas_ContinueRun");
    const size_t ended = Find("run ended ");
    const size_t over = Find("panel open UiCanvas_GameOver");
    const size_t menu = Find("game state MainMenu");
    ASSERT_NE(cont, std::string::npos);
    ASSERT_NE(ended, std::string::npos);
    ASSERT_NE(over, std::string::npos);
    EXPECT_LT(cont, ended);
    EXPECT_LT(ended, over);
    EXPECT_LT(over, menu);
    const std::string cause = "[H1," + std::to_string(static_cast<int>(std::floor(at.x))) + "," +
                              std::to_string(static_cast<int>(std::floor(at.z))) + "]";
    EXPECT_EQ(lines_[ended], "run ended death distance " + std::to_string(distance) + " coins " +
                                 std::to_string(Brisko::Base::RuntimeStatisticsBase::Get(RUNTIMESTAT::CoinsCollected)) +
                                 " cause " + cause);
    EXPECT_EQ(std::count_if(lines_.begin(), lines_.end(), [](const std::string& l) { return l.rfind("run ended", 0) == 0; }), 1);
    EXPECT_EQ(save->getInt(IntValues::BestScore_FreeRun), distance);
    EXPECT_EQ(Brisko::Base::RuntimeStatisticsBase::Get(RUNTIMESTAT::KeepRunningUsed), 0) << "not continued";

    // The session closes: the run's statistics reach the lifetime totals, and a second boot reads them.
    DataHandler::instance()->OnApplicationQuit();
    EXPECT_EQ(save->getStat(RUNTIMESTAT::FreeRunDistanceRunned), lifetime + distance);
    StopGame();
    StartGame();
    ASSERT_TRUE(StepUntil([] { return MainBase::MainMenuReady(); })) << "the menu never came up again";
    UserData* again = DataHandler::instance()->userData();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getInt(IntValues::BestScore_FreeRun), distance);
    EXPECT_EQ(again->getInt(IntValues::DailyFailCount), fails + 1);
    EXPECT_EQ(again->getStat(RUNTIMESTAT::FreeRunDistanceRunned), lifetime + distance);
}

// A free run on the shipped content that gets past its first checkpoint target (500): the first site's
// checkpoint block is inserted behind the block that reaches it, the runner takes the checkpoint's energy
// icon, and the next target is set up.
TEST_F(RunEndTest, AFreeRunReachesTheCheckpointBlockAndTakesItsEnergy) {
    FixSeeds();
    UserData* save = DataHandler::instance()->userData();
    save->setInt(IntValues::Mission_Energy, 0);
    save->setInt(IntValues::CurrentFreeRunCheckpointsReached, 0);
    int32_t checkpointsActivated = 0;
    const int32_t token = LevelController::blockActivated().Add([&checkpointsActivated](BlockPromise& promise) {
        if (promise.Template != nullptr && promise.Template->BlockType == Enums::BlockType::FreeRunCheckpoint) ++checkpointsActivated;
    });
    LevelController* level = StartFreeRun();
    ASSERT_NE(level, nullptr);
    MainCharacterController* hub = level->MainCharacterController.get();
    ASSERT_NE(hub, nullptr);
    hub->isInvulnerable = true;
    const bool reached = StepUntil([save] { return save->getInt(IntValues::Mission_Energy) > 0; }, 6000);
    LevelController::blockActivated().Remove(token);
    ASSERT_TRUE(reached) << "distance " << LevelController::CurrentRunScore() << "\n" << Lines();
    EXPECT_EQ(checkpointsActivated, 1);
    EXPECT_EQ(save->getInt(IntValues::CurrentFreeRunCheckpointsReached), 1);
    EXPECT_EQ(save->getInt(IntValues::Mission_Energy), 1);
    EXPECT_EQ(level->checkpointSpawned, 0) << "the next checkpoint may come";
    EXPECT_GE(LevelController::CurrentRunScore(), 480);
    EXPECT_EQ(Main::instance()->RuntimeStatisticsValues->FreeRunDistanceTargetsCompleted, 1);
}

// The first free run of a fresh save as a player starts it (`tibbo --start-run 1 --input first-run.txt`):
// the game's own process, headless on a fixed clock, from fixed seeds. Its event lines (every lane change,
// movement state with lane and z, panel and state) are the run's trace.
TEST(RunEndProcessTest, TheScriptedFirstRunDiesOnAnObstacleTheSameWayForTheSameSeeds) {
    if (!std::filesystem::exists(testing_support::BuildFolder() / "tibbo")) GTEST_SKIP() << "the game is not built";
    testing_support::TempBundles folders;
    struct Outcome {
        std::vector<std::string> events;
        std::string runEnd;
    };
    std::vector<Outcome> outcomes;
    for (const uint32_t levelSeed : {42u, 42u, 43u}) {
        SCOPED_TRACE(levelSeed);
        // A fresh save for each run.
        const std::string folder = folders.path("run" + std::to_string(outcomes.size()));
        const testing_support::GameShot run = testing_support::RunGameHeadless(
            "--fixed-dt 0.0166667 --frames 4000 --seed 7 --deck " + std::string(testing_support::kFixtureDeck) + " --level-seed " + std::to_string(levelSeed) + " --start-run 1 --input '" +
                std::string(TIBBO_FIXTURES_DIR) + "/input/first-run.txt'",
            folder);
        ASSERT_EQ(run.status, 0) << run.output;
        Outcome outcome;
        std::istringstream text(run.output);
        for (std::string line; std::getline(text, line);) {
            if (line.empty() || line[0] == '[') continue;  // the log's timed lines
            outcome.events.push_back(line);
        }
        const auto find = [&outcome](const std::string& prefix) {
            const auto it = std::find_if(outcome.events.begin(), outcome.events.end(),
                                         [&prefix](const std::string& l) { return l.rfind(prefix, 0) == 0; });
            return static_cast<size_t>(it - outcome.events.begin());
        };
        const size_t size = outcome.events.size();
        const size_t dead = find("runner Dead lane ");
        const size_t offer = find("panel open UiCanvas_ContinueRun");
        const size_t ended = find("run ended death distance ");
        const size_t over = find("panel open UiCanvas_GameOver");
        ASSERT_LT(ended, size) << run.output;
        EXPECT_LT(dead, offer);
        EXPECT_LT(offer, ended);
        EXPECT_LT(ended, over);
        EXPECT_LT(over, size);
        EXPECT_LT(find("runner Jumping lane "), dead) << "the script's jump";
        EXPECT_LT(find("runner Sliding lane "), dead) << "the script's slide";
        EXPECT_NE(std::find_if(outcome.events.begin() + static_cast<std::ptrdiff_t>(over), outcome.events.end(),
                               [](const std::string& l) { return l.rfind("game over free_run coins +", 0) == 0; }),
                  outcome.events.end())
            << "the game-over screen's free-run form";
        EXPECT_NE(outcome.events[ended].find(" cause ["), std::string::npos) << outcome.events[ended];
        outcome.runEnd = outcome.events[ended];
        outcomes.push_back(std::move(outcome));
    }
    EXPECT_EQ(outcomes[0].events, outcomes[1].events);
    EXPECT_EQ(outcomes[0].runEnd, outcomes[1].runEnd);
    EXPECT_NE(outcomes[0].events, outcomes[2].events) << "another level seed, another road";
}

}  // namespace

// The best free-run distance outlives the process: a second run on the same save reports the first run's
// best as the best it had to beat ("run best <best> was <before>").
TEST(RunEndProcessTest, TheNextProcessBeatsTheBestScoreTheFirstRunSaved) {
    if (!std::filesystem::exists(testing_support::BuildFolder() / "tibbo")) GTEST_SKIP() << "the game is not built";
    testing_support::TempBundles folders;
    const std::string folder = folders.path("save");
    std::vector<std::string> bests;
    std::vector<std::string> ends;
    for (int round = 0; round < 2; ++round) {
        const testing_support::GameShot run = testing_support::RunGameHeadless(
            "--fixed-dt 0.0166667 --frames 4000 --seed 7 --deck " + std::string(testing_support::kFixtureDeck) + " --level-seed 42 --start-run 1 --input '" +
                std::string(TIBBO_FIXTURES_DIR) + "/input/first-run.txt'",
            folder);
        ASSERT_EQ(run.status, 0) << run.output;
        std::istringstream text(run.output);
        std::string best;
        std::string end;
        for (std::string line; std::getline(text, line);) {
            if (line.rfind("run best ", 0) == 0) best = line;
            if (line.rfind("run ended ", 0) == 0) end = line;
        }
        ASSERT_FALSE(best.empty()) << run.output;
        bests.push_back(best);
        ends.push_back(end);
    }
    // "run ended death distance <d> …": the first run's distance is its best, over a fresh save's 0.
    const std::string prefix = "run ended death distance ";
    ASSERT_EQ(ends[0].rfind(prefix, 0), 0u) << ends[0];
    const std::string distance = ends[0].substr(prefix.size(), ends[0].find(' ', prefix.size()) - prefix.size());
    EXPECT_EQ(bests[0], "run best " + distance + " was 0");
    EXPECT_EQ(bests[1], "run best " + distance + " was " + distance) << "the same road, the same distance";
}
