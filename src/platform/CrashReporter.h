#pragma once
// The crash reporter: user metadata (text pairs sent along with every report), exception and message
// reports, and the exception-capture switch (while off, reported exceptions are dropped). One
// process-wide instance; thread-safe.
//
// This stand-in keeps its reports on the device: each report is appended as one JSON line to the report
// file (by default "crash_reports.jsonl" in the persistent data folder), flushed at once:
//   {"time":"2024-05-01T12:03:04.0050000Z","kind":"exception","type":"std::runtime_error",
//    "message":"…","stackTrace":"…","metadata":{"loading":"…", …}}
// ("kind" is "exception" or "message"; a message report has no "type"). Install() makes it the engine's
// exception sink, so every exception the engine's log reports (Debug::LogException) becomes a report.
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class CrashReporter {
public:
    static CrashReporter& instance();

    // Hands the engine's logged exceptions to this reporter (idempotent).
    void Install();

    // Replaces an earlier value of the key.
    void SetUserMetadata(std::string_view key, std::string_view value);
    std::optional<std::string> GetUserMetadata(std::string_view key) const;
    std::map<std::string, std::string, std::less<>> UserMetadata() const;
    void ClearUserMetadata();

    void SetExceptionCaptureEnabled(bool enabled);
    bool ExceptionCaptureEnabled() const;

    // An exception with its type name, message and stack trace (dropped while capture is off).
    void ReportException(std::string_view typeName, std::string_view message, std::string_view stackTrace);
    void ReportException(std::exception_ptr exception, std::string_view stackTrace);
    // A plain message report (not subject to the capture switch).
    void ReportMessage(std::string_view message);

    // The file reports are appended to; an empty path returns to the default.
    std::string ReportFilePath() const;
    void SetReportFilePath(std::string path);
    // Reports written to the file since start-up.
    int ReportCount() const;

private:
    CrashReporter() = default;

    void Append(std::string_view kind, std::string_view typeName, std::string_view message,
                std::string_view stackTrace);

    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> metadata_;
    bool captureEnabled_ = true;
    std::string reportFilePath_;
    int reportCount_ = 0;
    std::mutex fileMutex_;
};

}  // namespace platform
