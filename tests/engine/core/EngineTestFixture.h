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

namespace tibbo::test {

class LogCapture {
public:
    struct Entry {
        engine::LogType type;
        std::string text;
    };

    LogCapture() {
        engine::LogChannel::SetConsoleEnabled(false);
        engine::LogChannel::SetThreadedCallback([this](const std::string& text, const std::string&, engine::LogType type) {
            std::lock_guard<std::mutex> lock(mutex_);
            entries_.push_back({type, text});
        });
    }
    ~LogCapture() {
        engine::LogChannel::SetThreadedCallback({});
        engine::LogChannel::SetConsoleEnabled(true);
    }

    std::vector<Entry> entries() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_;
    }
    int count(engine::LogType type) const {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (const auto& e : entries_)
            if (e.type == type) ++n;
        return n;
    }
    bool contains(engine::LogType type, const std::string& part) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& e : entries_)
            if (e.type == type && e.text.find(part) != std::string::npos) return true;
        return false;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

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
