#pragma once
// The crash reporter: user metadata (text pairs sent along with every report), exception and message
// reports, and the exception-capture switch (while off, reported exceptions are dropped). One
// process-wide instance; thread-safe.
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

private:
    CrashReporter() = default;

    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> metadata_;
    bool captureEnabled_ = true;
};

}  // namespace platform
