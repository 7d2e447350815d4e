#pragma once
// Fixture for the application core: a fresh engine with a fixed-step clock (or a scripted one), the test
// thread recorded as the main thread, the crash reporter writing into a temporary folder, the error
// budget at 10, and the engine log captured (console off).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/ErrorBox.h"
#include "app/GameRegistration.h"
#include "core/GameUtil.h"
#include "engine/core/EngineTypes.h"
#include "core/Log.h"
#include "core/Main.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "platform/CrashReporter.h"
#include "platform/Locale.h"
#include "platform/PlayerPrefs.h"
#include "support/LogCapture.h"
#include "ui/GUIPanels.h"

namespace core_test {

using LogCapture = tibbo::test::LogCapture;

// A clock whose frames last what the test asks for (the last duration repeats).
class ScriptedClock final : public engine::Clock {
public:
    explicit ScriptedClock(double step) : step_(step) {}
    void Next(double seconds) { queued_.push_back(seconds); }
    void SetStep(double seconds) { step_ = seconds; }
    double BeginFrame() override {
        if (!queued_.empty()) {
            current_ = queued_.front();
            queued_.pop_front();
        } else {
            current_ = step_;
        }
        ticks_ += static_cast<int64_t>(current_ * engine::kTicksPerSecond);
        return current_;
    }
    int64_t NowTicks() override { return ticks_ += 10; }
    bool isRealTime() const override { return false; }

private:
    double step_;
    double current_ = 0.0;
    int64_t ticks_ = 0;
    std::deque<double> queued_;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::RoutineScheduler::Shared().KillAll();
        auto clock = std::make_unique<ScriptedClock>(0.1);
        clock_ = clock.get();
        engine::Time::SetClock(std::move(clock));
        platform::Locale::SetOverride(platform::LocaleInfo{"en", "US"});

        char pattern[] = "/tmp/tibbo-core-XXXXXX";
        folder_ = ::mkdtemp(pattern) != nullptr ? pattern : "";
        platform::CrashReporter& reporter = platform::CrashReporter::instance();
        reporter.SetReportFilePath(folder_ + "/reports.jsonl");
        reporter.SetExceptionCaptureEnabled(true);
        reporter.ClearUserMetadata();
        // Each test keeps its preferences in its own folder: test programs run side by side, and one
        // shared file would be written by several of them at once.
        platform::PlayerPrefs::Open(folder_ + "/" + platform::PlayerPrefs::kFileName);

        engine::RegisterEngineTypes();
        RegisterGameComponents();
        ResetCoreStatics();
        // A booted game of an earlier test left the panel manager answering the screens not built yet.
        GUIPanels::screenNotBuilt = nullptr;
    }

    void TearDown() override {
        engine::RoutineScheduler::Shared().KillAll();
        engine::Engine::Reset();
        ResetCoreStatics();
        // Back to the process's start-up state for the other tests of this executable: no main thread
        // recorded, no error budget, no crash reporter behind the engine's exception logger.
        Log::ExceptionsToLog = 0;
        Brisko::Base::MainBase::mainThread = std::thread::id();
        engine::LogChannel::SetExceptionSink({});
        platform::Locale::SetOverride(std::nullopt);
        platform::CrashReporter::instance().SetReportFilePath({});
        platform::PlayerPrefs::Open("");
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    static void ResetCoreStatics() {
        using Brisko::Base::MainBase;
        Log::ExceptionsToLog = 10;
        Log::FrameCount = 0;
        Log::ShowTimestamp = false;
        Log::ShowFrameNumber = false;
        MainBase::quitting = false;
        MainBase::maxDeltaTime = std::numeric_limits<float>::infinity();
        MainBase::minDeltaTime = 0.0f;
        MainBase::deltaTime = 0.0f;
        MainBase::deltaTimeMillis = 0;
        MainBase::deltaTimeMillisFraction = 0.0f;
        MainBase::unscaledDeltaTime = 0.0f;
        MainBase::unscaledDeltaTimeMillis = 0;
        MainBase::unscaledDeltaTimeFraction = 0.0f;
        MainBase::byteFrameCounter = 1;
        Brisko::Base::ErrorBox::onScreenOverride.reset();
        GameUtil::SlowMotionHandle.Clear();
    }

    // The main object on an object of its own (Awake runs at once), started by one frame.
    template <class T = Main>
    T* CreateMain() {
        engine::GameObject* go = engine::GameObject::Create("Main");
        T* main = go->AddComponent<T>();
        return main;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step();
    }

    // The crash reports written so far, one JSON text a line.
    std::vector<std::string> Reports() const {
        std::vector<std::string> lines;
        std::ifstream in(folder_ + "/reports.jsonl");
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }

    // Reports that contain `part`, and all of them as one text (for failure messages).
    int ReportsWith(const std::string& part) const {
        int n = 0;
        for (const std::string& line : Reports()) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    std::string ReportsText() const {
        std::string text;
        for (const std::string& line : Reports()) text += line + "\n";
        return text;
    }

    ScriptedClock* clock_ = nullptr;
    std::string folder_;
    LogCapture log;
};

}  // namespace core_test
