// `tibbo --deck`: a free run deals only the named blocks after its starting block, and prints each
// obstacle kind once, as the first block that carries it goes live; a name that is no block stops the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/TempBundles.h"
#include "support/GameWindow.h"
#include "support/ShippedGameTest.h"

namespace {

struct RunLines {
    int status = -1;
    std::string output;
    std::vector<std::string> blocks;                // "Block_<identifier>_<n>[_mirror]"
    std::map<std::string, int> obstacles;           // kind -> times printed
};

RunLines PlayFreeRun(const std::string& options, const std::string& folder) {
    const testing_support::GameShot shot = testing_support::RunGameHeadless(options, folder);
    RunLines run;
    run.status = shot.status;
    run.output = shot.output;
    std::istringstream text(shot.output);
    for (std::string line; std::getline(text, line);) {
        if (line.rfind("level block ", 0) == 0) run.blocks.push_back(line.substr(12, line.find(' ', 12) - 12));
        if (line.rfind("level obstacle ", 0) == 0) ++run.obstacles[line.substr(15)];
    }
    return run;
}

TEST(FreeRunDeckTest, AFreeRunDealsOnlyTheNamedBlocksAndPrintsEachObstacleKindOnce) {
    if (!std::filesystem::exists(testing_support::ShippedGameTest::BuildFolder() / "tibbo")) GTEST_SKIP() << "the game is not built";
    testing_support::TempBundles folders;
    const RunLines run = PlayFreeRun("--fixed-dt 0.0166667 --seed 7 --level-seed 9 --start-run 1 --frames 1500 --deck STREET_025_A_Oth,STREET_033_A_Oth",
                             folders.path("deck"));
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_GE(run.blocks.size(), 4u) << run.output;
    EXPECT_EQ(run.blocks[0].rfind("Block_STREET_00", 0), 0u) << "the site's starting block comes first: " << run.blocks[0];
    std::set<std::string> dealt;
    for (size_t i = 1; i < run.blocks.size(); ++i) {
        const std::string& name = run.blocks[i];
        EXPECT_TRUE(name.rfind("Block_STREET_025_A_Oth_", 0) == 0 || name.rfind("Block_STREET_033_A_Oth_", 0) == 0) << name;
        dealt.insert(name.substr(0, 22));
    }
    EXPECT_EQ(dealt.size(), 2u) << "both named blocks are dealt";
    // The two blocks' kinds and the starting block's trigger, each once.
    for (const char* kind : {"Obstacle_Trigger", "Obstacle_RAH3", "Obstacle_H2", "Obstacle_H1g", "Obstacle_H2g"})
        EXPECT_EQ(run.obstacles.count(kind) != 0 ? run.obstacles.at(kind) : 0, 1) << kind << "\n" << run.output;
    EXPECT_EQ(run.obstacles.size(), 5u) << run.output;

    const RunLines wrong = PlayFreeRun("--fixed-dt 0.0166667 --start-run 1 --frames 60 --deck STREET_025_A_Oth,STREET_9999", folders.path("wrong"));
    EXPECT_EQ(wrong.status, 2) << wrong.output;
    EXPECT_NE(wrong.output.find("tibbo: --deck names no block 'STREET_9999'"), std::string::npos) << wrong.output;
    EXPECT_TRUE(wrong.blocks.empty());
}

// The shipped road: a free run that takes the continue at each death meets many obstacle kinds, each
// printed once however many blocks carry it.
TEST(FreeRunDeckTest, AContinuedFreeRunOnTheShippedRoadMeetsFifteenObstacleKinds) {
    if (!std::filesystem::exists(testing_support::ShippedGameTest::BuildFolder() / "tibbo")) GTEST_SKIP() << "the game is not built";
    testing_support::TempBundles folders;
    const RunLines run = PlayFreeRun("--fixed-dt 0.0166667 --seed 7 --level-seed 9 --start-run 1 --frames 20000 --input '" +
                                         std::string(TIBBO_FIXTURES_DIR) + "/input/continue-every-death.txt'",
                                     folders.path("long"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("continue video"), std::string::npos) << run.output;
    EXPECT_GE(run.obstacles.size(), 15u) << run.output;
    for (const auto& [kind, times] : run.obstacles) EXPECT_EQ(times, 1) << kind;
}

}  // namespace
