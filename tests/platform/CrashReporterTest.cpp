// The crash reporter's report file: one JSON line per report with its metadata, the capture switch,
// the engine's exception logger as a source, and whole lines under concurrent reports.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "engine/log/Log.h"
#include "engine/serialize/JsonValue.h"
#include "platform/Application.h"
#include "platform/CrashReporter.h"

namespace {

using platform::CrashReporter;

// The reporter is one instance shared by the whole process, so its path, capture switch and
// metadata are put into a known state before each test and put back after it.
class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        reporter().SetReportFilePath(folder_.file("reports.jsonl"));
        reporter().SetExceptionCaptureEnabled(true);
        reporter().ClearUserMetadata();
        engine::LogChannel::SetConsoleEnabled(false);
    }
    void TearDown() override {
        // An empty path sends the reporter back to its default file. folder_ is destroyed after
        // TearDown, so the shared instance must not keep a path into it.
        reporter().SetReportFilePath({});
        reporter().SetExceptionCaptureEnabled(true);
        reporter().ClearUserMetadata();
        // The exception sink is global as well. One set during a test would otherwise go on
        // receiving the exceptions logged by later tests.
        engine::LogChannel::SetExceptionSink({});
        engine::LogChannel::SetConsoleEnabled(true);
    }

    static CrashReporter& reporter() { return CrashReporter::instance(); }

    // Parses the report file line by line. A file that does not exist fails the first getline and
    // gives an empty vector, which the default-file test relies on. A line that does not parse is
    // still added, so the count stays the number of lines.
    std::vector<engine::JsonDocument> Reports() const {
        std::vector<engine::JsonDocument> docs;
        std::ifstream in(folder_.file("reports.jsonl"));
        for (std::string line; std::getline(in, line);) {
            engine::JsonDocument doc;
            EXPECT_TRUE(doc.parse(line)) << line;
            docs.push_back(std::move(doc));
        }
        return docs;
    }

    static std::string Text(const engine::JsonDocument& doc, const char* key) {
        return std::string(doc.root().find(key).string());
    }

    platform_test::TempFolder folder_;
};

// The metadata changes between the two reports, so the first must keep mL0 while the second
// carries mL1.
TEST_F(CrashReporterTest, ReportsAreAppendedAsJsonLinesWithTheMetadataOfTheirTime) {
    reporter().SetUserMetadata("loading", "ad0 mL0 gs2 q0 cu-en-US");
    // The line break inside the message has to be escaped in the file. Written raw, it would split
    // this report into two lines for Reports().
    reporter().ReportException("InvalidOperationException", "panel missing\nsecond line", "Main.Update\n");
    reporter().SetUserMetadata("loading", "ad0 mL1 gs3 q0 cu-en-US");
    reporter().ReportMessage("menu load slow");

    auto docs = Reports();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(Text(docs[0], "kind"), "exception");
    EXPECT_EQ(Text(docs[0], "type"), "InvalidOperationException");
    EXPECT_EQ(Text(docs[0], "message"), "panel missing\nsecond line");
    EXPECT_EQ(Text(docs[0], "stackTrace"), "Main.Update\n");
    EXPECT_EQ(docs[0].root().find("metadata").find("loading").string(), "ad0 mL0 gs2 q0 cu-en-US");
    EXPECT_FALSE(Text(docs[0], "time").empty());
    EXPECT_EQ(Text(docs[1], "kind"), "message");
    // A message report has no "type" key at all, rather than an empty one.
    EXPECT_TRUE(docs[1].root().find("type").missing());
    EXPECT_EQ(docs[1].root().find("metadata").find("loading").string(), "ad0 mL1 gs3 q0 cu-en-US");
}

TEST_F(CrashReporterTest, WhileCaptureIsOffExceptionsAreDroppedButMessagesAreNot) {
    reporter().SetExceptionCaptureEnabled(false);
    reporter().ReportException("E", "dropped", "");
    // The exception_ptr overload must obey the switch just as the text overload does.
    reporter().ReportException(std::make_exception_ptr(std::runtime_error("dropped too")), "");
    reporter().ReportMessage("kept");
    reporter().SetExceptionCaptureEnabled(true);
    // Capture is on again here, so only the null pointer can be the reason that no line appears.
    reporter().ReportException(nullptr, "");  // nothing to report
    reporter().ReportException(std::make_exception_ptr(std::logic_error("kept too")), "trace");

    auto docs = Reports();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(Text(docs[0], "message"), "kept");
    EXPECT_EQ(Text(docs[1], "type"), "std::logic_error");
    EXPECT_EQ(Text(docs[1], "message"), "kept too");
}

TEST_F(CrashReporterTest, InstalledItReportsWhatTheEngineLogsAsExceptions) {
    reporter().Install();
    // Must add no line: the count of one below belongs to LogException alone.
    engine::Debug::LogError("an error is not an exception");
    engine::Debug::LogException(std::runtime_error("routine failed"));
    auto docs = Reports();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_NE(Text(docs[0], "message").find("routine failed"), std::string::npos);
    // The caller passed no trace, so it has to be filled in between the log call and the file.
    EXPECT_FALSE(Text(docs[0], "stackTrace").empty());
}

TEST_F(CrashReporterTest, ConcurrentReportsStayWholeLines) {
    constexpr int kThreads = 4;
    constexpr int kEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run.
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                // The threads overwrite the same key while others write reports. Which thread's
                // value a report carries is not checked.
                reporter().SetUserMetadata("thread", std::to_string(t));
                reporter().ReportException("E", "thread " + std::to_string(t) + " report " + std::to_string(i), "");
            }
        });
    }
    for (auto& thread : threads) thread.join();
    auto docs = Reports();
    // 4 threads with 50 reports each make 200 lines. Interleaved writes would change this count or
    // fail the parse in Reports().
    EXPECT_EQ(docs.size(), static_cast<size_t>(kThreads * kEach));
}

TEST_F(CrashReporterTest, TheDefaultFileLivesInThePersistentDataFolder) {
    // Undoes the path from SetUp, since the default file is used only while no path is set.
    reporter().SetReportFilePath({});
    platform::Application::SetPersistentDataPath(folder_.path());
    EXPECT_EQ(reporter().ReportFilePath(), folder_.path() + "/crash_reports.jsonl");
    reporter().ReportMessage("into the data folder");
    // TearDown does not touch this path, so the test clears it itself, once the report is written.
    platform::Application::SetPersistentDataPath({});
    EXPECT_EQ(Reports().size(), 0u);  // reports.jsonl untouched
    std::ifstream in(folder_.file("crash_reports.jsonl"));
    std::string line;
    EXPECT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find("into the data folder"), std::string::npos);
}

}  // namespace
