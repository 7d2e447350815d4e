// The engine log's threaded callback is called on the reporting thread, synchronously.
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

}  // namespace
