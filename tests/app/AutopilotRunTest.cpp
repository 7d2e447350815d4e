// Free runs of the shipped game that drive themselves (`tibbo --autopilot`): headless on a fixed clock, a
// fresh save each, a tap every second for the first run's glove tip and no moves of the script's own. The
// autopilot names its skill level, starts the lane changes, jumps and slides the runner prints, gets
// farther than the same runs without it, and one set of seeds gives one outcome.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameWindow.h"

namespace {

std::string FreshDataFolder() {
    std::string pattern = testing::TempDir() + "tibbo-autopilot-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp " << pattern;
    return pattern;
}

struct Outcome {
    std::vector<std::string> lines;
    std::string runEnded;
    int distance = -1;
};

Outcome Play(uint32_t levelSeed, bool autopilot) {
    const std::string folder = FreshDataFolder();
    const testing_support::GameShot shot = testing_support::RunGameHeadless(
        "--fixed-dt 0.0166667 --seed 9 --level-seed " + std::to_string(levelSeed) + " --start-run 1 " +
            (autopilot ? "--autopilot " : "") + "--frames 12000 --input '" + std::string(TIBBO_FIXTURES_DIR) +
            "/input/autopilot-taps.txt'",
        folder);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(shot.status, 0) << shot.output;
    Outcome run;
    std::istringstream text(shot.output);
    for (std::string line; std::getline(text, line);) {
        if (line.empty() || line[0] == '[') continue;
        run.lines.push_back(line);
        if (line.starts_with("run ended ")) {
            run.runEnded = line;
            std::sscanf(line.c_str(), "run ended %*s distance %d", &run.distance);
        }
    }
    return run;
}

int Count(const Outcome& run, const std::string& start) {
    int n = 0;
    for (const std::string& line : run.lines) n += line.starts_with(start) ? 1 : 0;
    return n;
}

TEST(AutopilotRunTest, SelfDrivenFreeRunsGetFartherAndRepeat) {
    if (!std::filesystem::exists(testing_support::BuildFolder() / "tibbo")) GTEST_SKIP() << "the game is not built";
    int withPilot = 0, without = 0;
    for (const uint32_t levelSeed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("level seed " + std::to_string(levelSeed));
        const Outcome plain = Play(levelSeed, false);
        const Outcome driven = Play(levelSeed, true);
        ASSERT_GT(plain.distance, 0) << plain.runEnded;
        ASSERT_GT(driven.distance, 0) << driven.runEnded;
        EXPECT_EQ(Count(plain, "runner autopilot"), 0);
        EXPECT_EQ(Count(driven, "runner autopilot Medium"), 1);
        // The script makes no moves: every lane change and jump of the driven run is the autopilot's.
        EXPECT_EQ(Count(plain, "runner lane "), 0);
        EXPECT_GT(Count(driven, "runner lane ") + Count(driven, "runner Jumping "), 0);
        EXPECT_GE(driven.distance, plain.distance);
        withPilot += driven.distance;
        without += plain.distance;
    }
    EXPECT_GT(withPilot * 2, without * 3) << withPilot << " against " << without;

    // One seed, one outcome.
    const Outcome first = Play(9, true);
    const Outcome again = Play(9, true);
    EXPECT_FALSE(first.runEnded.empty());
    EXPECT_EQ(first.runEnded, again.runEnded);
    EXPECT_EQ(first.lines, again.lines);
}

}  // namespace
