#pragma once
// The error logger through which every part of the game reports errors, warnings and debug lines.
//
// Errors are the game's failure channel: a component logs the failure with WriteError and carries on
// with a default. An error takes the process-wide re-entrant error lock (waiting at most 2000 ms; a
// message that cannot take it is dropped), is prefixed with the local time and the frame number, and,
// within the session's budget (ExceptionsToLog), goes to the error-report hook and to the crash reporter
// (or the console) together with the crash-report metadata. An error logged on another thread is handed
// to the main thread through the main object's call queue, prefixed "Thread ". An error logged from
// inside the error path (the same thread already holds the lock) is written to the console only.
//
// Console lines go to the engine's log channel: errors as LogType::Error, information lines as Log,
// warnings as Warning; an error for the crash reporter is handed to the engine's exception logger.
// Every operation may be called from any thread unless said otherwise.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {
class Object;
}

class Log {
public:
    // Channels of the detailed debug lines (bits).
    enum class DetailedDebugLevels : int32_t {
        DLevel1 = 1,
        DLevel2 = 2,
        DLevel3 = 4,
        DLevel4 = 8,
        DInputs = 16,
        DMultiplayer = 32,
        DNetwork = 64,
        DDatabase = 128,
        DAI = 256,
        DTransform = 512,
    };

    using DSetCustomMetadata = std::function<void()>;

    // Prefix switches (copied from the features asset when the settings object is created).
    static inline std::atomic<bool> ShowTimestamp{false};
    static inline std::atomic<bool> ShowFrameNumber{false};
    // Frames since start, advanced by the main object's timing step.
    static inline std::atomic<int32_t> FrameCount{0};
    // Errors still to report in this session (set to 10 at the boot and at every session open).
    static inline std::atomic<int32_t> ExceptionsToLog{0};
    // Refreshes the crash-report metadata; installed by the main object at start. Main thread only.
    static inline DSetCustomMetadata CallbackSetCustomMetadata;

    static constexpr int32_t kLockTimeoutMillis = 2000;

    // Reports an error; `stacktrace` may be empty.
    static void WriteError(std::string_view message, std::string_view stacktrace = {});
    // Reports an error about an engine object (its stack text is built by the hook).
    static void WriteError(const engine::Object* context, std::string_view message);
    static void WriteException(const std::exception& exception);
    // For worker threads: hands the message to the main thread under the lock.
    static void WriteErrorThreaded(std::string_view message);
    static void WriteErrorThreaded(const engine::Object* context, std::string_view message);

    // Console warnings: ModifyMessage of the type's full name, ": " and the message (or just the message).
    static void WriteWarning(const std::type_info& type, std::string_view message);
    static void WriteWarning(const engine::Object* context, std::string_view message);
    static void WriteWarningNonEditor(std::string_view message);
    static void WriteWarningNonEditor(const engine::Object* context, std::string_view message);

    // Console information lines.
    static void WriteDebug(std::string_view message);
    static void WriteDebug(const engine::Object* context, std::string_view message);
    // These write nothing.
    static void WriteDebug(const std::type_info&, std::string_view) {}
    static void DebugDev(std::string_view) {}
    static void DebugDev(const engine::Object*, std::string_view) {}
    static void DebugDev(const std::type_info&, std::string_view) {}
    static void WriteDebugDetailed(const std::type_info&, std::string_view) {}
    static void PingObject(const engine::Object*) {}

    // True while no settings object exists, or when every bit of `level` is on in the features asset's
    // detailedDebugLevels (so level 0 is always shown).
    static bool ShowDebugDetailed(int32_t level);
    static bool ShowDebugDetailed(DetailedDebugLevels level) { return ShowDebugDetailed(static_cast<int32_t>(level)); }
    static void WriteDebugDetailed(const std::type_info& type, std::string_view message, DetailedDebugLevels level);
    static void WriteDebugDetailed(const engine::Object* context, const std::type_info& type, std::string_view message,
                                   DetailedDebugLevels level);

    // The message with its prefix: "HH:mm:ss.fff f<frame>" and seven spaces while both switches are on or
    // no settings object exists yet; the time alone, or the frame number alone (no "f"), when only one
    // switch is on; the message unchanged when neither is.
    static std::string ModifyMessage(std::string_view message);
    // True while no settings object exists, or when the features asset's sendCustomErrorsToCrashReporter
    // switch is on.
    static bool SendToCrashReporter();
    // Main thread only (elsewhere nothing): runs CallbackSetCustomMetadata if installed.
    static void SetCustomMetaData();

    // The error lock. `count` receives the number of entries held afterwards: 1 for a first entry, 2 or
    // more for a nested one on the same thread.
    static bool GetLock(int32_t& count);
    // timeoutMillis < 0 waits without limit.
    static bool GetLockTimeout(int32_t& count, int32_t timeoutMillis);
    static void ReleaseLock();
    static bool IsLockHeld();
    static int32_t errorLockCount() { return errorLockCount_.load(); }

private:
    static void WriteErrorImpl(std::string_view message, std::string_view stacktrace, bool withContext);
    // Queues the report for the main thread ("Thread " + message); with no main object, console only.
    static void WriteErrorThreadedImpl(std::string_view message, std::string_view stacktrace);
    static void ReportOnMainThread(const std::string& message, const std::string& stacktrace);

    static inline std::atomic<int32_t> errorLockCount_{0};
};
