// Under the fixed clock a game is a function of its seeds and its input: games started side by side on
// a busy machine print the same lines, and a slow database thread does not move the frame at which the
// menu comes up.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AddressSanitizer.h"
#include "support/FixtureRoad.h"
#include "support/GameWindow.h"

namespace {

// A fresh data folder of its own for each game, under the test's temporary folder.
std::string FreshDataFolder() {
    std::string pattern = testing::TempDir() + "tibbo-repeat-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp " << pattern;
    return pattern;
}

// Starts `count` headless games at once and waits for all of them.
std::vector<testing_support::GameShot> RunSideBySide(int count, const std::string& options,
                                                     const std::string& environment = {}) {
    std::vector<std::string> folders;
    for (int i = 0; i < count; ++i) folders.push_back(FreshDataFolder());
    std::vector<testing_support::GameShot> runs(static_cast<size_t>(count));
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] { runs[i] = testing_support::RunGameHeadless(options, folders[i], environment); });
    for (std::thread& t : threads) t.join();
    for (const std::string& folder : folders) std::filesystem::remove_all(folder);
    return runs;
}

// The game's own lines: the log's messages (in brackets) left out.
std::vector<std::string> GameLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '[') lines.push_back(line);
    return lines;
}

// Empty when both list the same lines, else where they part.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return "line " + std::to_string(i + 1) + ": '" + a[i] + "' against '" + b[i] + "'";
    if (a.size() != b.size()) return std::to_string(a.size()) + " lines against " + std::to_string(b.size());
    return {};
}

std::string LineStartingWith(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines)
        if (line.starts_with(start)) return line;
    return {};
}

#if TIBBO_ASAN
// Memory checking makes every frame several times slower: a shorter run still takes the boot, the
// menu's hand-over and the first lane changes of the run.
constexpr int kRunFrames = 700;
#else
constexpr int kRunFrames = 1300;
#endif

const std::string kRepeatRun = "--fixed-dt 0.0166667 --start-run 1 --deck " + std::string(testing_support::kFixtureDeck) + " --level-seed 42 --seed 7 --frames " +
                               std::to_string(kRunFrames) + " --input '" + std::string(TIBBO_FIXTURES_DIR) +
                               "/input/repeat-run.txt'";

TEST(RepeatableRun, EightGamesStartedAtOncePrintTheSameLines) {
    const std::vector<testing_support::GameShot> runs = RunSideBySide(8, kRepeatRun);
    for (const auto& run : runs) ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> first = GameLines(runs[0].output);
    // The games got into the run and played the script's moves.
    EXPECT_FALSE(LineStartingWith(first, "level initialized site").empty()) << runs[0].output;
    EXPECT_FALSE(LineStartingWith(first, "runner HandleSwipeInput").empty()) << runs[0].output;
    for (size_t i = 1; i < runs.size(); ++i) {
        const std::string difference = FirstDifference(first, GameLines(runs[i].output));
        EXPECT_TRUE(difference.empty()) << "game " << i + 1 << " against game 1, " << difference;
    }
}

TEST(RepeatableRun, ASlowDatabaseThreadDoesNotMoveTheMenusFrame) {
    // Two games side by side, then two whose database thread takes 40 ms over each job.
    const std::string options = "--fixed-dt 0.0166667 --seed 7 --frames 400";
    const std::vector<testing_support::GameShot> quick = RunSideBySide(2, options);
    const std::vector<testing_support::GameShot> slow = RunSideBySide(2, options, "TIBBO_DATABASE_JOB_DELAY_MS=40");
    for (const auto& run : quick) ASSERT_EQ(run.status, 0) << run.output;
    for (const auto& run : slow) {
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("database thread slowed by 40 ms a job"), std::string::npos) << run.output;
    }
    const std::vector<std::string> lines = GameLines(quick[0].output);
    const std::string menu = LineStartingWith(lines, "game state MainMenu frame ");
    ASSERT_FALSE(menu.empty()) << quick[0].output;
    for (const auto* runs : {&quick, &slow})
        for (const auto& run : *runs) {
            const std::vector<std::string> other = GameLines(run.output);
            EXPECT_EQ(LineStartingWith(other, "game state MainMenu frame "), menu);
            EXPECT_EQ(FirstDifference(lines, other), "");
        }
}

}  // namespace
