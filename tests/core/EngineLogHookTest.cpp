// The engine log hook: the engine's errors, assertions and exceptions reach the error report under the
// error lock and the session's budget; worker-thread reports are queued for the main thread.
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/CoreTestFixture.h"
#include "core/LoadingBase.h"
#include "data/Settings.h"
#include "engine/assets/ScriptableObject.h"

namespace core_test {
namespace {

using Brisko::Base::LoadingBase;
using Brisko::Base::MainBase;
using engine::LogType;

class HookMain : public Main {
public:
    struct Hook {
        std::string message;
        std::string stack;
    };
    std::vector<Hook> hooks;

    void SendErrorMessageToServerImpl(int32_t, std::string_view message, std::string_view stackTrace,
                                      const std::vector<std::string>&, const std::vector<std::string>&) override {
        hooks.push_back({std::string(message), std::string(stackTrace)});
    }
};

class EngineLogHookTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        main_ = CreateMain<HookMain>();
        Frames(1);
        InstallEngineLogHook();
    }

    HookMain* main_ = nullptr;
};

TEST_F(EngineLogHookTest, TenthErrorSwitchesCaptureOffAndEleventhIsNotSent) {
    platform::CrashReporter& reporter = platform::CrashReporter::instance();
    for (int i = 1; i <= 11; ++i) {
        engine::Debug::LogError("engine error " + std::to_string(i));
        if (i == 9) {
            EXPECT_TRUE(reporter.ExceptionCaptureEnabled());
        }
        if (i == 10) {
            EXPECT_FALSE(reporter.ExceptionCaptureEnabled());
        }
    }
    ASSERT_EQ(main_->hooks.size(), 10u);
    EXPECT_EQ(main_->hooks.front().message, "Error: engine error 1");
    EXPECT_EQ(main_->hooks.back().message, "Error: engine error 10");
    EXPECT_EQ(Log::ExceptionsToLog.load(), 0);
    // The exception handed on to the crash reporter came back to the hook under the lock and was dropped:
    // only the ten errors were reported, and the lock is free again.
    EXPECT_EQ(Log::errorLockCount(), 0);
}

TEST_F(EngineLogHookTest, ErrorWhileTheGameHoldsTheErrorLockIsANestedEntry) {
    int32_t count = 0;
    ASSERT_TRUE(Log::GetLockTimeout(count, -1));
    ASSERT_EQ(count, 1);
    engine::Debug::LogError("inside the error path");
    EXPECT_EQ(Log::errorLockCount(), 1);  // taken and released again by the hook
    engine::Debug::LogAssertion("assert inside the error path");
    engine::Debug::LogException(std::runtime_error("exception inside the error path"));
    Log::ReleaseLock();
    EXPECT_TRUE(main_->hooks.empty());
    EXPECT_EQ(Log::ExceptionsToLog.load(), 10);
    EXPECT_EQ(Log::errorLockCount(), 0);
}

TEST_F(EngineLogHookTest, WorkerThreadExceptionArrivesOnALaterFrame) {
    std::thread worker([] { engine::Debug::LogException(std::runtime_error("boom")); });
    worker.join();
    EXPECT_TRUE(main_->hooks.empty());
    EXPECT_EQ(Log::ExceptionsToLog.load(), 10);  // the worker never touches the budget
    EXPECT_EQ(MainBase::PendingMainThreadCalls(), 1u);
    Frames(1);
    ASSERT_EQ(main_->hooks.size(), 1u);
    EXPECT_EQ(main_->hooks[0].message.rfind("Thread Exception: ", 0), 0u) << main_->hooks[0].message;
    EXPECT_NE(main_->hooks[0].message.find("boom"), std::string::npos);
    EXPECT_EQ(Log::ExceptionsToLog.load(), 9);
}

TEST_F(EngineLogHookTest, WorkerThreadErrorIsHandledWhollyOnTheMainThread) {
    // On the worker the hook only queues: the settings and features it consults are read on the main
    // thread, where the error goes on to the crash reporter and comes back to the hook under the lock.
    std::thread worker([] { engine::Debug::LogError("worker failed"); });
    worker.join();
    EXPECT_TRUE(main_->hooks.empty());
    EXPECT_EQ(Log::errorLockCount(), 0);
    EXPECT_EQ(MainBase::PendingMainThreadCalls(), 1u);
    Frames(1);
    ASSERT_EQ(main_->hooks.size(), 1u);
    EXPECT_EQ(main_->hooks[0].message, "Thread Error: worker failed");
    EXPECT_EQ(Log::ExceptionsToLog.load(), 9);
    EXPECT_EQ(Log::errorLockCount(), 0);
}

TEST_F(EngineLogHookTest, WorkerReportIsDroppedWhenTheBudgetIsSpentBeforeItRuns) {
    std::thread worker([] { engine::Debug::LogError("late"); });
    worker.join();
    Log::ExceptionsToLog = 0;
    Frames(1);
    EXPECT_TRUE(main_->hooks.empty());
    EXPECT_FALSE(platform::CrashReporter::instance().ExceptionCaptureEnabled());
}

TEST_F(EngineLogHookTest, StackTraceIsFilledWhenEmptyAndKeptOtherwise) {
    LoadingBase::HandleLog("no stack", "", LogType::Error);
    LoadingBase::HandleLog("own stack", "Block.Build\n", LogType::Assert);
    ASSERT_EQ(main_->hooks.size(), 2u);
    EXPECT_EQ(main_->hooks[0].message, "Error: no stack");
    EXPECT_EQ(main_->hooks[0].stack.rfind("null ", 0), 0u) << main_->hooks[0].stack;
    EXPECT_EQ(main_->hooks[1].message, "Assert: own stack");
    EXPECT_EQ(main_->hooks[1].stack, "Block.Build\n");
}

TEST_F(EngineLogHookTest, WarningsAndLogLinesAreIgnored) {
    engine::Debug::LogWarning("a warning");
    engine::Debug::Log("a line");
    EXPECT_TRUE(main_->hooks.empty());
    EXPECT_EQ(Log::ExceptionsToLog.load(), 10);
}

TEST_F(EngineLogHookTest, BuiltInErrorsReachTheCrashReporterOnlyWhenTheSwitchIsOn) {
    auto features = engine::ScriptableObject::CreateInstance<FeatureOnOff>();
    engine::GameObject* go = engine::GameObject::Create("Settings");
    go->SetActive(false);
    auto* settings = go->AddComponent<Settings>();
    settings->featuresAssetBase = features.get();
    go->SetActive(true);

    for (bool on : {true, false}) {
        features->sendBuiltInErrorsToCrashReporter = on;
        size_t before = Reports().size();
        engine::Debug::LogError(on ? "forwarded" : "kept");
        EXPECT_EQ(Reports().size(), before + (on ? 1u : 0u)) << on;
    }
    EXPECT_EQ(main_->hooks.size(), 2u);
}

}  // namespace
}  // namespace core_test
