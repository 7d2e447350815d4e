#include "core/LoadingBase.h"

#include <any>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/Log.h"
#include "core/MainBase.h"
#include "engine/log/LogRouting.h"
#include "data/Settings.h"
#include "platform/CrashReporter.h"

namespace Brisko::Base {

namespace {

constexpr int32_t kSkipFrames = 2;

bool ForwardBuiltInErrorsToCrashReporter() {
    SettingsBase* settings = SettingsBase::instance();
    if (settings == nullptr) return true;
    FeatureOnOffAssetBase* features = settings->featuresAssetBase.get();
    return features == nullptr || features->sendBuiltInErrorsToCrashReporter;
}

void CaptureOff() {
    platform::CrashReporter& reporter = platform::CrashReporter::instance();
    if (reporter.ExceptionCaptureEnabled()) reporter.SetExceptionCaptureEnabled(false);
}

// Spends one unit of the budget (main thread); false when it was already spent.
bool SpendBudget() {
    if (Log::ExceptionsToLog.load() <= 0) {
        CaptureOff();
        return false;
    }
    if (Log::ExceptionsToLog.fetch_sub(1) - 1 <= 0) CaptureOff();
    return true;
}

std::string FilledStackTrace(const std::string& stackTrace) {
    if (!stackTrace.empty()) return stackTrace;
    return "null " + MainBase::GetStackTraceString(kSkipFrames);
}

// Runs `body` holding the error lock: dropped when the lock cannot be taken in time. The lock is always
// released; a failure inside is written as a plain console line afterwards (it must not escape into the
// engine's reporting call that brought us here).
template <class Body>
void UnderErrorLock(Body&& body) {
    int32_t count = 0;
    if (!Log::GetLockTimeout(count, Log::kLockTimeoutMillis)) return;
    std::exception_ptr failure;
    try {
        body(count);
    } catch (...) {
        failure = std::current_exception();
    }
    Log::ReleaseLock();
    if (failure) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        // A Log line comes back to the hook and is ignored there.
        engine::Debug::Log("engine log hook failed: " + what);
    }
}

// A report from another thread: everything that reads game objects waits for the main thread.
struct QueuedReport {
    std::string message;
    std::string stackTrace;
    // An error whose text goes on to the crash reporter once sent, as on the main thread.
    std::string forwardText;
};

// The queued half of a report from another thread, run on the main thread.
void ReportQueued(const std::any& data) {
    const auto* report = std::any_cast<QueuedReport>(&data);
    if (report == nullptr) return;
    int32_t count = 0;
    if (!Log::GetLockTimeout(count, Log::kLockTimeoutMillis)) return;
    std::exception_ptr failure;
    try {
        if (SpendBudget()) {
            Log::SetCustomMetaData();
            MainBase::SendErrorMessageToServer(report->message, report->stackTrace, kSkipFrames);
            if (!report->forwardText.empty() && ForwardBuiltInErrorsToCrashReporter())
                engine::Debug::LogException(std::runtime_error(Log::ModifyMessage(report->forwardText)));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    Log::ReleaseLock();
    // The main-thread queue catches and logs it.
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

void LoadingBase::HandleLog(const std::string& text, const std::string& stackTrace, engine::LogType type) {
    switch (type) {
        case engine::LogType::Error:
            if (!MainBase::IsMainThread()) {
                // The settings and features this path reads are main-thread objects: the whole report
                // goes to the main thread (ReportQueued).
                if (Log::ExceptionsToLog.load() <= 0) return;
                MainBase::CallOnMainThread(ReportQueued, QueuedReport{"Thread Error: " + text, FilledStackTrace(stackTrace), text});
                return;
            }
            UnderErrorLock([&](int32_t count) {
                if (count != 1) return;  // nested: the game's own error path is already reporting
                if (!HandleLog_SendToServer(text, stackTrace, type)) return;
                if (!ForwardBuiltInErrorsToCrashReporter()) return;
                // Comes back to this hook as an Exception while the lock is held, and is dropped there.
                engine::Debug::LogException(std::runtime_error(Log::ModifyMessage(text)));
            });
            return;
        case engine::LogType::Assert:
        case engine::LogType::Exception:
            if (Log::IsLockHeld()) return;
            UnderErrorLock([&](int32_t count) {
                if (count == 1) HandleLog_SendToServer(text, stackTrace, type);
            });
            return;
        case engine::LogType::Warning:
        case engine::LogType::Log:
            return;
    }
}

bool LoadingBase::HandleLog_SendToServer(const std::string& text, const std::string& stackTrace, engine::LogType type) {
    std::string typeName = engine::LogTypeName(type);
    if (MainBase::IsMainThread()) {
        if (!SpendBudget()) return false;
        Log::SetCustomMetaData();
        MainBase::SendErrorMessageToServer(typeName + ": " + text, FilledStackTrace(stackTrace), kSkipFrames);
        return true;
    }
    if (Log::ExceptionsToLog.load() <= 0) return false;
    MainBase::CallOnMainThread(ReportQueued, QueuedReport{"Thread " + typeName + ": " + text, FilledStackTrace(stackTrace), {}});
    return true;
}

}  // namespace Brisko::Base

void InstallEngineLogHook() {
    engine::LogChannel::SetThreadedCallback(nullptr);
    // The hook reports errors, assertions and exceptions; warnings and plain lines pass it by.
    engine::LogChannel::SetThreadedCallback(&Brisko::Base::LoadingBase::HandleLog);
    engine::LogChannel::SetThreadedCallbackFilter(engine::LogType::Assert);
}
