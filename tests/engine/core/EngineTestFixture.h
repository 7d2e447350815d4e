#pragma once
// Test fixture for engine tests: a fresh engine with a fixed-step clock (0.1 s frames), and the engine
// log captured (console off) so tests can check what was reported.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "support/LogCapture.h"

namespace tibbo::test {

class EngineTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.1;

    void SetUp() override {
        engine::Engine::Reset();
        engine::Time::SetClock(std::make_unique<engine::FixedStepClock>(kFrame));
    }
    void TearDown() override { engine::Engine::Reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step();
    }

    LogCapture log;
};

}  // namespace tibbo::test
