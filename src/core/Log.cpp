/*
 * Routes errors, warnings and debug lines to the engine console and, for errors within the session
 * budget, to the error hook and crash reporter. WriteErrorImpl takes a lock entry, then picks one
 * route: console for a nested call, the main-thread queue for a worker, or the full report. Queued
 * errors come back through ReportOnMainThread, which takes its own entry because the poster's
 * ended with its scope. The entry count shared by both paths is how nesting is recognised.
 * Warnings and debug lines bypass the lock and the budget.
 */
#include "core/Log.h"

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "core/MainBase.h"
#include "core/Tools.h"
#include "core/TypeNames.h"
#include "data/Settings.h"
#include "engine/log/Log.h"
#include "engine/object/Object.h"

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TIBBO_HAS_THREAD_SANITIZER 1
#endif
#endif
#ifndef TIBBO_HAS_THREAD_SANITIZER
// GCC announces ThreadSanitizer through __SANITIZE_THREAD__ instead, so the wait loop below tests
// both macros.
#define TIBBO_HAS_THREAD_SANITIZER 0
#endif

namespace {

// Created on first use and never destroyed, so late errors at process exit still find it.
std::recursive_timed_mutex& ErrorLockMutex() {
    // Initialisation of a local static is thread-safe, so two threads failing at the same moment
    // still get the same mutex.
    static auto* mutex = new std::recursive_timed_mutex();
    return *mutex;
}

// One entry of the error lock for the length of a scope.
class LockEntry {
public:
    explicit LockEntry(int32_t timeoutMillis) { held_ = Log::GetLockTimeout(count_, timeoutMillis); }
    ~LockEntry() {
        if (held_) Log::ReleaseLock();
    }
    // A copy would release the same entry a second time.
    LockEntry(const LockEntry&) = delete;
    LockEntry& operator=(const LockEntry&) = delete;

    bool held() const { return held_; }
    // Meaningful only when held() is true: after a timeout the count is that of whichever thread
    // owns the lock.
    bool nested() const { return count_ != 1; }

private:
    bool held_ = false;
    int32_t count_ = 0;
};

// The stack text in single quotes, or null when there is none.
std::string Quoted(const std::string& text) { return text.empty() ? std::string("null") : "'" + text + "'"; }

// Null both before the settings object exists and when it has no features asset. Callers that
// treat the two cases differently test the settings object first.
FeatureOnOffAssetBase* Features() {
    SettingsBase* settings = SettingsBase::instance();
    return settings != nullptr ? settings->featuresAssetBase.get() : nullptr;
}

// The error for the crash reporter, through the engine's exception logger.
void ToExceptionLogger(const std::string& text) { engine::Debug::LogException(std::runtime_error(text)); }

}  // namespace

// ---- the lock ----

bool Log::GetLock(int32_t& count) {
    // Does not wait. If another thread owns the lock, the count returned is that thread's depth,
    // not the caller's.
    bool taken = ErrorLockMutex().try_lock();
    if (taken) errorLockCount_.fetch_add(1);
    count = errorLockCount_.load();
    return taken;
}

bool Log::GetLockTimeout(int32_t& count, int32_t timeoutMillis) {
    bool taken;
    if (timeoutMillis < 0) {
        ErrorLockMutex().lock();
        taken = true;
    } else {
#if defined(__SANITIZE_THREAD__) || TIBBO_HAS_THREAD_SANITIZER
        // ThreadSanitizer does not see the timed lock's system call (it would take the lock as never
        // held): the wait polls the plain try instead.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
        // The try comes before the clock test, so a timeout of 0 still makes one attempt.
        while (!(taken = ErrorLockMutex().try_lock()) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
#else
        taken = ErrorLockMutex().try_lock_for(std::chrono::milliseconds(timeoutMillis));
#endif
    }
    // Only a successful entry is counted, and only the owner can succeed, so the owner reads its
    // own depth: 1 on the outer call, 2 for an error logged inside it.
    if (taken) errorLockCount_.fetch_add(1);
    count = errorLockCount_.load();
    return taken;
}

void Log::ReleaseLock() {
    // The count drops while the mutex is still held. Unlocked first, another thread could enter,
    // read 2 instead of 1 and take its first error for a nested one.
    errorLockCount_.fetch_sub(1);
    ErrorLockMutex().unlock();
}

// True when any thread holds the lock, not just the caller; the answer may be out of date as soon
// as it returns.
bool Log::IsLockHeld() { return errorLockCount_.load() != 0; }

// ---- texts and switches ----

std::string Log::ModifyMessage(std::string_view message) {
    static constexpr std::string_view kGap = "       ";
    bool noSettings = SettingsBase::instance() == nullptr;
    bool time = ShowTimestamp.load();
    bool frame = ShowFrameNumber.load();
    std::string out;
    // At frame 42, both switches give the time followed by " f42", while the frame switch alone
    // gives "42". The gap is added only after a prefix.
    if ((time && frame) || noSettings) {
        out = Tools::timeString();
        out += " f";
        out += std::to_string(FrameCount.load());
    } else if (time) {
        out = Tools::timeString();
    } else if (frame) {
        out = std::to_string(FrameCount.load());
    } else {
        return std::string(message);
    }
    out += kGap;
    out += message;
    return out;
}

bool Log::SendToCrashReporter() {
    if (SettingsBase::instance() == nullptr) return true;
    FeatureOnOffAssetBase* features = Features();
    // With settings but no features asset the answer is false, the opposite of the case without
    // settings.
    return features != nullptr && features->sendCustomErrorsToCrashReporter;
}

bool Log::ShowDebugDetailed(int32_t level) {
    if (SettingsBase::instance() == nullptr) return true;
    FeatureOnOffAssetBase* features = Features();
    int32_t mask = features != nullptr ? features->detailedDebugLevels : 0;
    // Each requested bit must be on. With mask 5, level 4 passes, but level 6 fails because 5 & 6
    // is 4. Without a features asset the mask is 0 and only level 0 passes.
    return (mask & level) == level;
}

void Log::SetCustomMetaData() {
    // The thread test comes before the callback is touched, as the std::function has no
    // synchronisation of its own.
    if (!Brisko::Base::MainBase::IsMainThread()) return;
    if (!CallbackSetCustomMetadata) return;
    try {
        CallbackSetCustomMetadata();
    } catch (const std::exception& e) {
        // A failing callback does not stop the report in progress, which goes on to read the
        // metadata as it stands.
        engine::Debug::LogError(std::string("Set custom metadata failed ") + e.what() +
                                "\nStackTrace: " + Brisko::Base::MainBase::GetStackTraceString(0));
    }
}

// ---- errors ----

void Log::WriteError(std::string_view message, std::string_view stacktrace) {
    WriteErrorImpl(message, stacktrace, false);
}

void Log::WriteError(const engine::Object* /*context*/, std::string_view message) {
    // The console has nowhere to attach the object; the texts stay as they are.
    WriteErrorImpl(message, {}, true);
}

void Log::WriteException(const std::exception& exception) { WriteError(exception.what(), {}); }

void Log::WriteErrorImpl(std::string_view message, std::string_view stacktrace, bool withContext) {
    using Brisko::Base::MainBase;
    LockEntry lock(kLockTimeoutMillis);
    if (!lock.held()) return;  // another thread has been inside the error path for too long
    // Hooks called below may log errors themselves. Stopping at the console here keeps such an
    // error from starting another report and recursing.
    if (lock.nested()) {
        engine::Debug::LogError(ModifyMessage(message));
        return;
    }
    if (!MainBase::IsMainThread()) {
        WriteErrorThreadedImpl(message, withContext ? std::string_view() : stacktrace);
        return;
    }
    SetCustomMetaData();
    std::string metadata = MainBase::GetErrorReportingMetaDatasString();
    std::string text = ModifyMessage(message);
    // The budget test and the subtraction below are separate steps; the held lock keeps another
    // report from slipping between them. With a budget of 10, the eleventh error reaches only the
    // console.
    if (ExceptionsToLog.load() <= 0) {
        if (withContext) {
            engine::Debug::LogError(text + "\n" + metadata);
        } else {
            engine::Debug::Log(text + "\n" + metadata);
        }
        return;
    }
    ExceptionsToLog.fetch_sub(1);
    // The hook receives the bare message; the time and frame prefix is only in the text for the
    // crash reporter or console.
    MainBase::SendErrorMessageToServer(message, withContext ? std::string_view() : stacktrace, 2);
    if (SendToCrashReporter()) {
        ToExceptionLogger(text);
    } else {
        engine::Debug::LogError(text);
    }
    engine::Debug::Log("metadatas: " + metadata);
}

void Log::WriteErrorThreaded(std::string_view message) {
    // Neither the thread nor the nesting is tested, so a call from the main thread or from inside
    // the error path is queued too.
    LockEntry lock(kLockTimeoutMillis);
    if (!lock.held()) return;
    WriteErrorThreadedImpl(message, {});
}

void Log::WriteErrorThreaded(const engine::Object* /*context*/, std::string_view message) { WriteErrorThreaded(message); }

void Log::WriteErrorThreadedImpl(std::string_view message, std::string_view stacktrace) {
    using Brisko::Base::MainBase;
    std::string text = "Thread " + std::string(message);
    if (MainBase::instance() == nullptr) {
        engine::Debug::LogError(ModifyMessage(text));
        return;
    }
    // The stack has to be taken here, on the failing thread; by the time the queued call runs,
    // this call chain is gone.
    std::string stack = stacktrace.empty() ? MainBase::GetStackTraceString(3) : std::string(stacktrace);
    MainBase::CallOnMainThread(
        [](const std::any& data) {
            // The cast needs exactly the pair of two std::string that make_pair builds below; any
            // other type would throw bad_any_cast.
            const auto& pair = std::any_cast<const std::pair<std::string, std::string>&>(data);
            ReportOnMainThread(pair.first, pair.second);
        },
        std::make_pair(std::move(text), std::move(stack)));
}

void Log::ReportOnMainThread(const std::string& message, const std::string& stacktrace) {
    using Brisko::Base::MainBase;
    LockEntry lock(kLockTimeoutMillis);
    if (!lock.held()) return;
    // The prefix is added now, so time and frame are those of the report, not of the failure on
    // the worker. It goes in front of "Thread ".
    std::string text = ModifyMessage(message);
    if (lock.nested()) {
        engine::Debug::LogError(text + "\nstack " + Quoted(stacktrace));
        return;
    }
    SetCustomMetaData();
    std::string metadata = MainBase::GetErrorReportingMetaDatasString();
    if (ExceptionsToLog.load() <= 0) {
        engine::Debug::LogError(text + "\nstack " + Quoted(stacktrace) + "\n" + metadata);
        return;
    }
    ExceptionsToLog.fetch_sub(1);
    MainBase::SendErrorMessageToServer(message, stacktrace, 2);
    if (SendToCrashReporter()) {
        // The crash reporter gets the text without the worker's stack, which went to the hook
        // above; the console line includes it.
        ToExceptionLogger(text);
    } else {
        engine::Debug::LogError(text + "\nstack " + Quoted(stacktrace));
    }
    engine::Debug::Log("metadatas: " + metadata);
}

// ---- warnings and debug lines ----

void Log::WriteWarning(const std::type_info& type, std::string_view message) {
    engine::Debug::LogWarning(ModifyMessage(Brisko::Base::TypeFullName(type) + ": " + std::string(message)));
}

void Log::WriteWarning(const engine::Object* /*context*/, std::string_view message) {
    engine::Debug::LogWarning(ModifyMessage(message));
}

void Log::WriteWarningNonEditor(std::string_view message) { engine::Debug::LogWarning(ModifyMessage(message)); }

void Log::WriteWarningNonEditor(const engine::Object* context, std::string_view message) { WriteWarning(context, message); }

void Log::WriteDebug(std::string_view message) { engine::Debug::Log(ModifyMessage(message)); }

void Log::WriteDebug(const engine::Object* context, std::string_view message) {
    // Null is tested before the dereference in typeid; a null context gives the prefix "null: ".
    std::string type = context != nullptr ? Brisko::Base::TypeName(typeid(*context)) : std::string("null");
    engine::Debug::Log(ModifyMessage(type + ": " + std::string(message)));
}

void Log::WriteDebugDetailed(const std::type_info& type, std::string_view message, DetailedDebugLevels level) {
    // Tested before the text is built, so a channel that is off costs no type lookup or string
    // work.
    if (!ShowDebugDetailed(level)) return;
    engine::Debug::Log(ModifyMessage(Brisko::Base::TypeFullName(type) + ": " + std::string(message)));
}

void Log::WriteDebugDetailed(const engine::Object* /*context*/, const std::type_info& type, std::string_view message,
                             DetailedDebugLevels level) {
    WriteDebugDetailed(type, message, level);
}
