#pragma once
// Shared by the routine tests: a fixed 1/8 s clock, a fresh engine per test, and a capture of the
// engine log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace routine_test {

// 1/8 s is exact in binary, so sums of frame times compare exactly.
inline constexpr double kStep = 0.125;

struct LoggedMessage {
    engine::LogType type;
    std::string text;
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::LogChannel::SetConsoleEnabled(false);
        engine::LogChannel::SetThreadedCallback(
            [this](const std::string& text, const std::string&, engine::LogType type) { log.push_back({type, text}); });
        engine::Time::SetClock(std::make_unique<engine::FixedStepClock>(kStep));
        engine::Engine::Reset();
        engine::RoutineScheduler::Shared().KillAll();
    }
    void TearDown() override {
        engine::RoutineScheduler::Shared().KillAll();
        engine::Engine::Reset();
        engine::RoutineScheduler::StepAll(engine::Segment::Update);  // lets bound routines of gone objects go
        engine::LogChannel::SetThreadedCallback({});
        engine::LogChannel::SetConsoleEnabled(true);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step();
    }

    int Count(engine::LogType type) const {
        int n = 0;
        for (const auto& m : log)
            if (m.type == type) ++n;
        return n;
    }

    std::vector<LoggedMessage> log;
};

}  // namespace routine_test
