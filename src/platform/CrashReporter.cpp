/*
 * Turns exceptions and messages into JSON lines appended to a local file. Both kinds of report
 * meet in Append, which builds the whole line first and then opens, writes, flushes and closes the
 * file for that one report. mutex_ guards the settings, metadata and counter, and fileMutex_ keeps
 * writes from interleaving. Append takes mutex_ while holding fileMutex_, so code holding mutex_
 * must never wait for fileMutex_.
 */
#include "platform/CrashReporter.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/log/Log.h"
#include "engine/serialize/JsonValue.h"
#include "platform/Application.h"
#include "platform/DateTime.h"

namespace platform {

namespace {

constexpr const char* kDefaultFileName = "crash_reports.jsonl";

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc buffer, hence std::free as the deleter. "St13runtime_error"
    // becomes "std::runtime_error"; if demangling fails, the raw name is used.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && out != nullptr ? std::string(out.get()) : std::string(type.name());
}

}  // namespace

CrashReporter& CrashReporter::instance() {
    static CrashReporter reporter;
    return reporter;
}

void CrashReporter::Install() {
    engine::LogChannel::SetExceptionSink([](std::exception_ptr exception, const std::string& stackTrace) {
        // The lambda captures nothing and looks the instance up on each call, so installing it
        // again just sets an equivalent sink.
        CrashReporter::instance().ReportException(exception, stackTrace);
    });
}

void CrashReporter::SetUserMetadata(std::string_view key, std::string_view value) {
    std::lock_guard<std::mutex> lock(mutex_);
    metadata_.insert_or_assign(std::string(key), std::string(value));
}

std::optional<std::string> CrashReporter::GetUserMetadata(std::string_view key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The map's transparent comparator (std::less<>) lets the string_view be looked up without
    // building a std::string key.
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
    // The switch is read under its own short lock, which is released before Append; holding it
    // across that call would deadlock, as Append locks mutex_ again.
    if (!ExceptionCaptureEnabled()) return;
    Append("exception", typeName, message, stackTrace);
}

void CrashReporter::ReportException(std::exception_ptr exception, std::string_view stackTrace) {
    if (!ExceptionCaptureEnabled() || !exception) return;
    try {
        // Rethrowing is the portable way to look inside an exception_ptr. Catching by reference
        // keeps the dynamic type, so typeid names the derived class; objects not derived from
        // std::exception end in the second handler.
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        Append("exception", ReadableTypeName(typeid(e)), e.what(), stackTrace);
    } catch (...) {
        Append("exception", "unknown", "unknown exception", stackTrace);
    }
}

void CrashReporter::ReportMessage(std::string_view message) { Append("message", {}, message, {}); }

std::string CrashReporter::ReportFilePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!reportFilePath_.empty()) return reportFilePath_;
    // The default folder is created by persistentDataPath() if needed. A path set by the caller
    // gets no such help: its folder must already exist, or the fopen in Append fails.
    return Application::persistentDataPath() + "/" + kDefaultFileName;
}

void CrashReporter::SetReportFilePath(std::string path) {
    std::lock_guard<std::mutex> lock(mutex_);
    reportFilePath_ = std::move(path);
}

int CrashReporter::ReportCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reportCount_;
}

void CrashReporter::Append(std::string_view kind, std::string_view typeName, std::string_view message,
                           std::string_view stackTrace) {
    engine::JsonDocument doc;
    engine::JsonWriter root = doc.writer();
    root.makeObject();
    root.member("time").setString(DateTime::UtcNow().ToString("o"));
    root.member("kind").setString(kind);
    if (!typeName.empty()) root.member("type").setString(typeName);
    root.member("message").setString(message);
    if (!stackTrace.empty()) root.member("stackTrace").setString(stackTrace);
    engine::JsonWriter metadata = root.member("metadata");
    metadata.makeObject();
    // UserMetadata() returns a copy that lives until the loop ends, so mutex_ is not held while
    // the JSON is built and other threads may change the metadata meanwhile.
    for (const auto& [key, value] : UserMetadata()) metadata.member(key).setString(value);
    std::string line = doc.dump(-1);
    line += '\n';

    // Resolved before fileMutex_ is taken, so a path change made after this point applies from the
    // next report on.
    std::string path = ReportFilePath();
    std::lock_guard<std::mutex> lock(fileMutex_);
    // Append mode keeps the reports already in the file, including those of earlier runs; binary
    // mode writes the line unaltered.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        engine::Debug::LogWarning("crash reporter: cannot append to '" + path + "'");
        return;
    }
    bool ok = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // The flush stands first in the condition so that it runs even after a short write; either
    // failure leaves the report uncounted.
    ok = std::fflush(file) == 0 && ok;
    std::fclose(file);
    if (!ok) {
        engine::Debug::LogWarning("crash reporter: writing '" + path + "' failed");
        return;
    }
    std::lock_guard<std::mutex> count(mutex_);
    ++reportCount_;
}

}  // namespace platform
