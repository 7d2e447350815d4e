// Routines stepped by hand, without a scheduler: the contract a job queue relies on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RoutineTestSupport.h"
#include "engine/routine/Routine.h"
#include "support/CountingAllocator.h"

using namespace engine;
using routine_test::RoutineTest;

namespace {

Routine Values(std::vector<float> values) {
    for (float v : values) co_yield v;
}

// Counts its live instances, to see frames destroyed.
struct Guard {
    int* live;
    explicit Guard(int* l) : live(l) { ++*live; }
    ~Guard() { --*live; }
};

Routine Inner(std::vector<std::string>* trace, int* live) {
    Guard g(live);
    trace->push_back("inner start");
    co_yield 10.0f;
    co_await Seconds{100.0f};
    co_yield 20.0f;
    trace->push_back("inner end");
}

Routine Outer(std::vector<std::string>* trace, int* live) {
    Guard g(live);
    co_yield 1.0f;
    co_await Inner(trace, live);
    trace->push_back("outer after inner");
    co_yield 2.0f;
}

Routine Empty() { co_return; }

Routine Throws(int after) {
    for (int i = 0; i < after; ++i) co_yield static_cast<float>(i);
    throw std::runtime_error("routine failed");
}

}  // namespace

using ManualStepping = RoutineTest;

TEST_F(ManualStepping, HandsOutYieldedFloatsAndSaysWhenItEnds) {
    Routine r = Values({0.5f, 1.5f, -3.0f});
    EXPECT_FALSE(r.isDone());
    EXPECT_EQ(r.Current(), 0.0f);  // nothing yielded yet
    std::vector<float> seen;
    while (r.MoveNext()) seen.push_back(r.Current());
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.5f, -3.0f}));
    EXPECT_TRUE(r.isDone());
    EXPECT_EQ(r.Current(), -3.0f);  // the last value stays readable
    EXPECT_FALSE(r.MoveNext());     // and stepping a finished routine does nothing

    Routine none;
    EXPECT_TRUE(none.isDone());
    EXPECT_FALSE(none.MoveNext());
    Routine empty = Empty();
    EXPECT_FALSE(empty.MoveNext());  // ends in its first step
}

TEST_F(ManualStepping, EveryWaitIsOneStepAndIsNotHonoured) {
    bool never = false;
    auto r = [](bool* flag) -> Routine {
        co_await NextFrame{};
        co_await Seconds{1000.0f};
        co_await RealSeconds{1000.0f};
        co_await Until{[flag] { return *flag; }};
        co_await While{[] { return true; }};
        co_await EndOfFrame{};
        co_yield 7.0f;
    }(&never);
    int steps = 0;
    while (r.MoveNext()) ++steps;
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(r.Current(), 7.0f);
}

TEST_F(ManualStepping, NestedRoutineRunsInlineAndItsStepsAreTheOuterSteps) {
    std::vector<std::string> trace;
    int live = 0;
    Routine r = Outer(&trace, &live);
    std::vector<float> values;
    std::vector<int> liveFrames;  // frames alive after each step
    int steps = 0;
    while (r.MoveNext()) {
        ++steps;
        values.push_back(r.Current());
        liveFrames.push_back(live);
    }
    // 1 (outer), 10 and the wait and 20 (inner), 2 (outer): the inner end and "outer after inner" happen
    // in the same step as the yield of 2.
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(values, (std::vector<float>{1.0f, 10.0f, 10.0f, 20.0f, 2.0f}));
    EXPECT_EQ(trace, (std::vector<std::string>{"inner start", "inner end", "outer after inner"}));
    EXPECT_EQ(liveFrames, (std::vector<int>{1, 2, 2, 2, 1}));  // the inner routine's locals go when it ends
    EXPECT_EQ(live, 0);
}

TEST_F(ManualStepping, DestroyingAStoppedRoutineDestroysTheNestToo) {
    std::vector<std::string> trace;
    int live = 0;
    {
        Routine r = Outer(&trace, &live);
        r.MoveNext();  // 1
        r.MoveNext();  // inside Inner, at 10
        EXPECT_EQ(live, 2);
    }
    EXPECT_EQ(live, 0);
}

TEST_F(ManualStepping, AwaitingAHandSteppedOrFinishedRoutineContinuesIt) {
    Routine inner = Values({1.0f, 2.0f, 3.0f});
    ASSERT_TRUE(inner.MoveNext());  // at 1
    auto outer = [](Routine* in) -> Routine {
        co_await *in;  // an lvalue: continues where it stands
        co_yield 100.0f;
        co_await *in;  // finished now: goes on at once
        co_yield 200.0f;
    }(&inner);
    std::vector<float> values;
    while (outer.MoveNext()) values.push_back(outer.Current());
    EXPECT_EQ(values, (std::vector<float>{2.0f, 3.0f, 100.0f, 200.0f}));
    EXPECT_TRUE(inner.isDone());
}

TEST_F(ManualStepping, ExceptionEndsTheRoutineAndIsLoggedOnce) {
    Routine r = Throws(2);
    EXPECT_TRUE(r.MoveNext());
    EXPECT_TRUE(r.MoveNext());
    EXPECT_FALSE(r.MoveNext());
    EXPECT_TRUE(r.isDone());
    EXPECT_FALSE(r.MoveNext());
    ASSERT_EQ(Count(LogType::Exception), 1);
    EXPECT_NE(log.back().text.find("routine failed"), std::string::npos);
}

TEST_F(ManualStepping, ExceptionOfANestedRoutineReachesTheAwaitingRoutine) {
    auto outer = []() -> Routine {
        bool caught = false;
        try {
            co_await Throws(1);
        } catch (const std::runtime_error&) {
            caught = true;
        }
        if (caught) co_yield -1.0f;  // caught: goes on
        co_await Throws(0);  // not caught: ends the outer routine
        co_yield 99.0f;
    }();
    std::vector<float> values;
    while (outer.MoveNext()) values.push_back(outer.Current());
    EXPECT_EQ(values, (std::vector<float>{0.0f, -1.0f}));
    EXPECT_EQ(Count(LogType::Exception), 1);
}

TEST_F(ManualStepping, SteppingAllocatesNothing) {
    auto r = []() -> Routine {
        for (int i = 0;; ++i) {
            co_yield static_cast<float>(i);
            co_await NextFrame{};
            co_await Until{[i] { return i >= 0; }};
        }
    }();
    r.MoveNext();
    tibbo::test::AllocationCounter counter;
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(r.MoveNext());
    EXPECT_EQ(counter.count(), 0u);
}
