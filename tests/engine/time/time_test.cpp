// Frame times, the fixed-step clock and its virtual real-time clock, the stopwatch.
#include <gtest/gtest.h>

#include <thread>

#include <memory>
#include <vector>

#include "engine/core/EngineTestFixture.h"
#include "engine/time/Clock.h"
#include "engine/time/Stopwatch.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

class TimeTest : public tibbo::test::EngineTest {
protected:
    void UseFixedClock(double step) { Time::SetClock(std::make_unique<FixedStepClock>(step)); }
};

TEST_F(TimeTest, FrameValuesUnderTheFixedClock) {
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.0f);
    Frames(1);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::time(), 0.1f);

    Time::timeScale(0.5f);
    Frames(2);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::time(), 0.2, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.3, 1e-6);

    // The frame time is capped before scaling; the unscaled time is not.
    Time::maximumDeltaTime(0.04f);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);

    Time::timeScale(0.0f);
    Frames(1);
    EXPECT_EQ(Time::deltaTime(), 0.0f);

    // Out-of-range scales are refused.
    Time::timeScale(-1.0f);
    Time::timeScale(101.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(log.count(LogType::Error), 2);

    Time::fixedDeltaTime(0.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.0001f);
    Time::Reset();
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 1.0f / 3.0f);
    EXPECT_EQ(Time::frameCount(), 0);
}

TEST_F(TimeTest, SmoothDeltaTimeFollowsDeltaTime) {
    Frames(1);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.1f);
    Time::timeScale(2.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.1f + (0.2f - 0.1f) * 0.2f);
}

// A loop that works in slices of a time budget, as the job queue and the loaders do.
int StepsWithinBudget(int64_t budgetMs) {
    Stopwatch watch = Stopwatch::StartNew();
    int steps = 0;
    while (watch.ElapsedMilliseconds() < budgetMs) ++steps;
    return steps;
}

TEST_F(TimeTest, VirtualClockReadingsAdvanceByTheReadStep) {
    UseFixedClock(1.0 / 60.0);
    EXPECT_EQ(Time::NowTicks(), 1000);  // each read moves 100 µs on, then reports
    EXPECT_EQ(Time::NowTicks(), 2000);
    Frames(1);
    // A frame starts at its own time: frame 1 at 1/60 s.
    EXPECT_EQ(Time::NowTicks(), 166667 + 1000);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), (166667 + 2000) / 1e7, 1e-12);
    // A frame that read the clock past the next frame's start pushes that start along.
    for (int i = 0; i < 200; ++i) Time::NowTicks();
    int64_t before = Time::NowTicks();
    Frames(1);
    EXPECT_EQ(Time::NowTicks(), before + 1000);
}

TEST_F(TimeTest, OtherThreadsNeverMoveTheMainThreadsVirtualClock) {
    UseFixedClock(1.0 / 60.0);
    EXPECT_EQ(Time::NowTicks(), 1000);
    int64_t first = 0, last = 0;
    int steps = 0;
    std::thread worker([&] {
        first = Time::NowTicks();
        for (int i = 0; i < 500; ++i) last = Time::NowTicks();
        // A budgeted loop on the worker still ends.
        steps = StepsWithinBudget(2);
    });
    worker.join();
    // The main thread's current time, then on by the worker's own read steps.
    EXPECT_EQ(first, 1000);
    EXPECT_EQ(last, 1000 + 500 * 1000);
    EXPECT_GT(steps, 0);
    // The main thread's next reading is where it would be without the worker.
    EXPECT_EQ(Time::NowTicks(), 2000);
    Frames(1);
    EXPECT_EQ(Time::NowTicks(), 166667 + 1000);
}

TEST_F(TimeTest, BudgetedLoopEndsAfterTheSameStepsEveryRun) {
    auto run = [this] {
        Time::SetClock(std::make_unique<FixedStepClock>(1.0 / 30.0));
        Time::Reset();
        std::vector<int> steps;
        std::vector<float> realtime;
        for (int frame = 0; frame < 5; ++frame) {
            Frames(1);
            realtime.push_back(Time::realtimeSinceStartup());
            steps.push_back(StepsWithinBudget(5));
        }
        return std::make_pair(steps, realtime);
    };
    auto first = run();
    auto second = run();
    EXPECT_EQ(first, second);
    // 5 ms of 100 µs readings: the start reading, then 49 readings below 5 ms and one at 5 ms.
    for (int s : first.first) EXPECT_EQ(s, 49);
}

TEST_F(TimeTest, StopwatchStartStopResetRestart) {
    UseFixedClock(0.1);
    Stopwatch w;
    EXPECT_FALSE(w.IsRunning());
    EXPECT_EQ(w.ElapsedTicks(), 0);
    w.Start();  // reads at 1000
    EXPECT_EQ(w.ElapsedTicks(), 1000);  // reads at 2000
    w.Stop();   // reads at 3000
    EXPECT_FALSE(w.IsRunning());
    EXPECT_EQ(w.ElapsedTicks(), 2000);
    EXPECT_EQ(w.ElapsedTicks(), 2000);  // stopped: no more readings
    Frames(1);                          // the clock jumps to 0.1 s
    w.Start();
    EXPECT_EQ(w.ElapsedTicks(), 3000);
    w.Restart();
    EXPECT_EQ(w.ElapsedTicks(), 1000);
    w.Reset();
    EXPECT_FALSE(w.IsRunning());
    EXPECT_EQ(w.ElapsedMilliseconds(), 0);
    EXPECT_EQ(Stopwatch::Frequency, 10'000'000);
}

TEST_F(TimeTest, RealClockMovesForward) {
    Time::SetClock(std::make_unique<RealClock>());
    EXPECT_TRUE(Time::clock().isRealTime());
    int64_t a = Time::NowTicks();
    int64_t b = Time::NowTicks();
    EXPECT_GE(b, a);
    Frames(1);
    EXPECT_GE(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 1);
}

}  // namespace
