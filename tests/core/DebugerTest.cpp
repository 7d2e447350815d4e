// The debug logger: console prefixes, file lines, the file name and writers on two threads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/Debuger.h"
#include "engine/core/EngineTestFixture.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/TempFolder.h"

namespace {

// The logger's switches, folder and file are static, as is the clock, so whatever a test changes
// would carry over into the next one unless it is put back here.
class DebugerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With a zero offset the local time equals the fixed UTC time, so the expected texts hold
        // in any time zone.
        platform::Clock::SetLocalUtcOffset(platform::TimeSpan(0));
        platform::Clock::SetFixedUtcNow(
            platform::DateTime(2026, 12, 17, 16, 52, 37, 5, platform::DateTimeKind::Utc).Ticks());
        Debuger::CloseLogFile();
        Debuger::SetLogFileDir(folder.path() + "/DebugerLog/");
    }
    void TearDown() override {
        // This runs before the fixture's members are destroyed, so the log file is closed while
        // the temporary folder still exists.
        Debuger::CloseLogFile();
        Debuger::EnableLog = true;
        Debuger::EnableTime = true;
        Debuger::EnableSave = false;
        Debuger::SetLogFileDir(platform::Application::dataPath() + "/DebugerLog/");
        platform::Clock::Reset();
    }

    // Reads the file through a second stream while the logger may still have it open, so a line
    // counts only once it has reached the file. A missing file gives an empty list.
    std::vector<std::string> FileLines() {
        std::vector<std::string> lines;
        std::ifstream in(folder.path() + "/DebugerLog/" + Debuger::LogFileName());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    platform_test::TempFolder folder;
    tibbo::test::LogCapture log;
};

TEST_F(DebugerTest, ConsoleLinesWithTheDefaults) {
    Debuger::Log("x");
    EXPECT_TRUE(log.contains(engine::LogType::Log, "-> 16:52:37.005 x"));
    EXPECT_EQ(Debuger::LogFileName(), "");  // no file without EnableSave
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/DebugerLog"));

    // A tag with a plain message shows neither time nor tag on the console, whereas the form with
    // arguments below shows both.
    Debuger::Log("Tag", "message");
    EXPECT_TRUE(log.contains(engine::LogType::Log, "-> message"));
    Debuger::Log("Tag", "{0} of {1}", {3, "four"});
    EXPECT_TRUE(log.contains(engine::LogType::Log, "-> 16:52:37.005 Tag::3 of four"));
    Debuger::LogWarning("W", "careful");
    EXPECT_TRUE(log.contains(engine::LogType::Warning, "-> 16:52:37.005 W::careful"));
    Debuger::LogError("broken");
    EXPECT_TRUE(log.contains(engine::LogType::Error, "-> 16:52:37.005 broken"));

    Debuger::EnableTime = false;
    Debuger::LogWarning("no time");
    EXPECT_TRUE(log.contains(engine::LogType::Warning, "-> no time"));
    EXPECT_EQ(Debuger::GetLogTime(), "");
}

TEST_F(DebugerTest, SwitchedOffInformationStillLetsErrorsThrough) {
    // This switch silences information lines only; warnings and errors ignore it.
    Debuger::EnableLog = false;
    Debuger::Log("hidden");
    Debuger::Log("T", "hidden too");
    Debuger::LogError("shown");
    Debuger::LogWarning("also shown");
    EXPECT_EQ(log.count(engine::LogType::Log), 0);
    EXPECT_EQ(log.count(engine::LogType::Error), 1);
    EXPECT_EQ(log.count(engine::LogType::Warning), 1);
}

TEST_F(DebugerTest, FileLinesAndName) {
    Debuger::EnableSave = true;
    Debuger::Log("first");
    // The name is the clock's time at the first saved line, down to the second, with underscores
    // in place of the colons.
    EXPECT_EQ(Debuger::LogFileName(), "2026_12_17T16_52_37.log");
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/DebugerLog/2026_12_17T16_52_37.log"));

    // Later lines go to the same file even when the clock has moved on.
    platform::Clock::SetFixedUtcNow(platform::DateTime(2026, 12, 17, 17, 0, 0, platform::DateTimeKind::Utc).Ticks());
    Debuger::Log("Tag", "message");
    Debuger::LogWarning("warn");
    // 2.25 is exact in binary, so one decimal meets a true tie. The expected 2.3 rounds it away
    // from zero; rounding to even would give 2.2.
    Debuger::LogError("E", "{0:F1}", {2.25});
    EXPECT_EQ(Debuger::LogFileName(), "2026_12_17T16_52_37.log");
    EXPECT_EQ(FileLines(), (std::vector<std::string>{"[I]16:52:37.005 first", "[I]17:00:00.000 Tag::message",
                                                     "[W]17:00:00.000 warn", "[E]17:00:00.000 E::2.3"}));
}

TEST_F(DebugerTest, EmptyFolderFallsBackToThePersistentDataPath) {
    platform::Application::SetPersistentDataPath(folder.path() + "/persistent");
    Debuger::SetLogFileDir("");
    Debuger::EnableSave = true;
    Debuger::LogWarning("here");
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/persistent/DebugerLog/" + Debuger::LogFileName()));
    // The file is closed before the path override is cleared. The fixture does not reset that
    // override, so the test does it itself.
    Debuger::CloseLogFile();
    platform::Application::SetPersistentDataPath("");
}

TEST_F(DebugerTest, UnopenableFileCostsAConsoleErrorPerLine) {
    // A file where the folder should be.
    std::ofstream(folder.path() + "/blocked").put('x');
    Debuger::SetLogFileDir(folder.path() + "/blocked/");
    Debuger::EnableSave = true;
    Debuger::Log("one");
    Debuger::Log("two");
    // Two lines give two errors: a failed open does not turn saving off, and the next line reports
    // again. The file name is set regardless, and the console lines still appear.
    EXPECT_EQ(log.count(engine::LogType::Error), 2);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "LogToCache()"));
    EXPECT_EQ(Debuger::LogFileName().empty(), false);
    EXPECT_TRUE(log.contains(engine::LogType::Log, "-> 16:52:37.005 two"));
}

TEST_F(DebugerTest, TwoWriterThreadsNeverMixLines) {
    Debuger::EnableSave = true;
    constexpr int kLines = 300;
    const auto writer = [](const std::string& who) {
        // The 40 repeated letters make a torn line visible, since a piece from the other thread
        // would put the wrong letter into the run.
        for (int k = 0; k < kLines; ++k) Debuger::Log(who, "line " + std::to_string(k) + " " + std::string(40, who[0]));
    };
    std::thread a(writer, "A");
    std::thread b(writer, "B");
    a.join();
    b.join();

    const std::vector<std::string> lines = FileLines();
    // Stops here if a line was lost or split, before the checks that rely on the layout.
    ASSERT_EQ(lines.size(), static_cast<size_t>(2 * kLines));
    std::set<std::string> seen;
    for (const std::string& line : lines) {
        // "[I]" + "HH:mm:ss.fff " + who + "::line " + number + " " + 40 × who
        ASSERT_GT(line.size(), 16u) << line;
        EXPECT_EQ(line.substr(0, 3), "[I]") << line;
        // The 3-character mark and the 13-character time, including its trailing space, put the
        // writer's letter at index 16.
        const std::string time = line.substr(3, 13);
        EXPECT_TRUE(time[2] == ':' && time[5] == ':' && time[8] == '.' && time[12] == ' ') << line;
        const std::string rest = line.substr(16);
        const char who = rest[0];
        ASSERT_TRUE(who == 'A' || who == 'B') << line;
        ASSERT_EQ(rest.substr(1, 7), "::line ") << line;
        // The letter and "::line " take indices 0 to 7, so the search for the space after the
        // number starts at 8.
        const size_t space = rest.find(' ', 8);
        ASSERT_NE(space, std::string::npos) << line;
        EXPECT_EQ(rest.substr(space + 1), std::string(40, who)) << line;
        seen.insert(rest.substr(0, space));
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(2 * kLines));
}

}  // namespace
