// The engine log's threaded callback is called on the reporting thread, synchronously; watchers see every
// message beside it, whatever callback is set, including what the callback itself logs.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"

using namespace engine;

namespace {

TEST(LogThreadTest, CallbackRunsOnTheWorkerThatLogs) {
    struct Seen {
        std::thread::id thread;
        std::string text;
        LogType type;
        bool hasTrace;
    };
    std::mutex mutex;
    std::vector<Seen> seen;
    LogChannel::SetConsoleEnabled(false);
    LogChannel::SetThreadedCallback([&](const std::string& text, const std::string& trace, LogType type) {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back({std::this_thread::get_id(), text, type, !trace.empty()});
    });

    std::thread::id workerId;
    size_t seenWhenReturned = 0;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        Debug::LogWarning("from the worker");
        Debug::LogError("worker failed");
        std::lock_guard<std::mutex> lock(mutex);
        seenWhenReturned = seen.size();  // the calls above returned only after the callback ran
    });
    worker.join();
    Debug::Log("from main");
    LogChannel::SetThreadedCallback({});
    LogChannel::SetConsoleEnabled(true);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seenWhenReturned, 2u);
    EXPECT_EQ(seen[0].thread, workerId);
    EXPECT_EQ(seen[0].text, "from the worker");
    EXPECT_EQ(seen[0].type, LogType::Warning);
    EXPECT_EQ(seen[1].type, LogType::Error);
    EXPECT_TRUE(seen[1].hasTrace);
    EXPECT_EQ(seen[2].thread, std::this_thread::get_id());
    EXPECT_EQ(seen[2].type, LogType::Log);
}

TEST(LogThreadTest, WatchersSeeEveryMessageBesideTheCallback) {
    std::vector<std::string> watched, other, hooked;
    LogChannel::SetConsoleEnabled(false);
    const int32_t first = LogChannel::AddWatcher([&](const std::string& text, const std::string&, LogType type) {
        watched.push_back(std::string(LogTypeName(type)) + ": " + text);
    });
    const int32_t second = LogChannel::AddWatcher([&](const std::string& text, const std::string&, LogType) { other.push_back(text); });
    Debug::Log("before any callback");
    // A callback set later (as a game's boot sets its hook) replaces no watcher; what it logs is watched too.
    LogChannel::SetThreadedCallback([&](const std::string& text, const std::string&, LogType type) {
        hooked.push_back(text);
        if (type == LogType::Error) Debug::LogWarning("hook saw: " + text);
    });
    Debug::LogError("disk full");
    LogChannel::RemoveWatcher(second);
    Debug::Log("after one watcher went");
    LogChannel::RemoveWatcher(first);
    LogChannel::RemoveWatcher(first);  // twice: nothing
    Debug::Log("unwatched");
    LogChannel::SetThreadedCallback({});
    LogChannel::SetConsoleEnabled(true);

    EXPECT_EQ(watched, (std::vector<std::string>{"Log: before any callback", "Error: disk full",
                                                 "Warning: hook saw: disk full", "Log: after one watcher went"}));
    EXPECT_EQ(other, (std::vector<std::string>{"before any callback", "disk full", "hook saw: disk full"}));
    EXPECT_EQ(hooked, (std::vector<std::string>{"disk full", "hook saw: disk full", "after one watcher went", "unwatched"}));
    EXPECT_EQ(LogChannel::AddWatcher({}), 0);  // an empty watcher is not added
}

}  // namespace
