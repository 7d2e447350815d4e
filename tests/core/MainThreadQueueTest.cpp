// The main-thread call queue: any thread adds, the main object's frame step drains.
#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/CoreTestFixture.h"

namespace core_test {
namespace {

using Brisko::Base::MainBase;

class MainThreadQueueTest : public CoreTest {};

TEST_F(MainThreadQueueTest, DrainsOnTheMainThreadWhileAWorkerKeepsAdding) {
    CreateMain();
    Frames(1);
    constexpr int kCalls = 20000;
    std::atomic<int> ran{0};
    std::atomic<int> offMain{0};
    std::atomic<bool> started{false};
    std::thread worker([&] {
        started = true;
        for (int i = 0; i < kCalls; ++i) {
            MainBase::CallOnMainThread([&](const std::any&) {
                if (!MainBase::IsMainThread()) offMain.fetch_add(1);
                ran.fetch_add(1);
            });
            if (i % 500 == 0) std::this_thread::yield();
        }
    });
    while (!started) std::this_thread::yield();
    // Frames keep running while the worker adds; every frame drains what is there.
    int frames = 0;
    while (ran.load() < kCalls && frames < 100000) {
        Frames(1);
        ++frames;
        if (frames % 16 == 0) std::this_thread::yield();
    }
    worker.join();
    Frames(1);
    EXPECT_EQ(ran.load(), kCalls);
    EXPECT_EQ(offMain.load(), 0);
    EXPECT_EQ(MainBase::PendingMainThreadCalls(), 0u);
}

TEST_F(MainThreadQueueTest, TheLockIsNotHeldWhileACallbackRunsAndLateEntriesRunInTheSamePass) {
    CreateMain();
    Frames(1);
    bool late = false;
    bool workerFinished = false;
    std::vector<int> order;
    MainBase::CallOnMainThread([&](const std::any&) {
        order.push_back(1);
        // Another thread appends while this callback runs; it would block if the queue's lock were held.
        auto added = std::async(std::launch::async, [&] {
            MainBase::CallOnMainThread([&](const std::any&) { late = true; });
        });
        workerFinished = added.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        // A callback may queue more work for the main thread too.
        MainBase::CallOnMainThread([&](const std::any&) { order.push_back(3); });
    });
    MainBase::CallOnMainThread([&](const std::any& data) { order.push_back(std::any_cast<int>(data)); }, 2);
    Frames(1);
    EXPECT_TRUE(workerFinished);
    EXPECT_TRUE(late);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(MainBase::PendingMainThreadCalls(), 0u);
}

TEST_F(MainThreadQueueTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    CreateMain();
    Frames(1);
    std::vector<int> ran;
    MainBase::CallOnMainThread([&](const std::any&) { ran.push_back(1); });
    MainBase::CallOnMainThread([&](const std::any&) { throw std::runtime_error("table is gone"); });
    MainBase::CallOnMainThread(nullptr);  // a missing callback is skipped
    MainBase::CallOnMainThread([&](const std::any&) { ran.push_back(2); });
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(log.count(engine::LogType::Exception, "Call on main thread exception table is gone"), 1);
}

}  // namespace
}  // namespace core_test
