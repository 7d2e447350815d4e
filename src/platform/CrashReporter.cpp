#include "platform/CrashReporter.h"

namespace platform {

CrashReporter& CrashReporter::instance() {
    static CrashReporter reporter;
    return reporter;
}

void CrashReporter::SetUserMetadata(std::string_view key, std::string_view value) {
    std::lock_guard<std::mutex> lock(mutex_);
    metadata_.insert_or_assign(std::string(key), std::string(value));
}

std::optional<std::string> CrashReporter::GetUserMetadata(std::string_view key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = metadata_.find(key);
    if (it == metadata_.end()) return std::nullopt;
    return it->second;
}

std::map<std::string, std::string, std::less<>> CrashReporter::UserMetadata() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return metadata_;
}

void CrashReporter::ClearUserMetadata() {
    std::lock_guard<std::mutex> lock(mutex_);
    metadata_.clear();
}

void CrashReporter::SetExceptionCaptureEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(mutex_);
    captureEnabled_ = enabled;
}

bool CrashReporter::ExceptionCaptureEnabled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return captureEnabled_;
}

void CrashReporter::ReportException(std::string_view typeName, std::string_view message, std::string_view stackTrace) {
    if (!ExceptionCaptureEnabled()) return;
    // TODO(stub): file reports come with the main-object issue
    (void)typeName;
    (void)message;
    (void)stackTrace;
}

void CrashReporter::ReportException(std::exception_ptr exception, std::string_view stackTrace) {
    if (!ExceptionCaptureEnabled() || !exception) return;
    // TODO(stub): file reports come with the main-object issue
    (void)stackTrace;
}

void CrashReporter::ReportMessage(std::string_view message) {
    // TODO(stub): file reports come with the main-object issue
    (void)message;
}

}  // namespace platform
