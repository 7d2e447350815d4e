/*
 * Carries messages from the Debug functions to the console, the watchers and the threaded
 * callback, in that order, and exceptions to the sink after that. LogMessage first asks Wanted
 * whether anybody would get the message, while LogException goes on regardless. All settings sit
 * in one static Channel behind a mutex. Senders copy what they need under the lock and make the
 * calls after releasing it, so a listener may itself log or change the channel.
 */
#include "engine/log/Log.h"
#include "engine/log/LogRouting.h"

#include "engine/log/StackTrace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Channel {
    std::mutex mutex;  // guards the callbacks, not the calls into them
    // Shared ownership keeps the function alive for a dispatch that has copied the pointer, even
    // if another thread replaces it meanwhile.
    std::shared_ptr<LogCallback> callback;
    // Replaced, never changed in place: a dispatch holds the list it read while it calls it.
    std::shared_ptr<const std::vector<std::pair<int32_t, std::shared_ptr<LogCallback>>>> watchers;
    int32_t lastWatcherId = 0;
    std::shared_ptr<std::function<void(std::exception_ptr, const std::string&)>> exceptionSink;
    bool console = true;
    // The three filters hold ranks from severityRank; 4 is the rank of Log and lets everything
    // through.
    int consoleFilter = 4;
    int callbackFilter = 4;
    int watcherFilter = 4;
};

Channel& channel() {
    static Channel c;
    return c;
}

// The enum's own values are not in order of severity (Error is 0, Exception is 4), so filters
// compare these ranks. Smaller is more severe and a message passes when its rank is at most the
// filter: with the filter at Warning (3), Assert (2) passes and Log (4) does not.
int severityRank(LogType type) {
    switch (type) {
        case LogType::Exception: return 0;
        case LogType::Error: return 1;
        case LogType::Assert: return 2;
        case LogType::Warning: return 3;
        case LogType::Log: return 4;
    }
    return 4;
}

bool wantsStackTrace(LogType type) {
    return type == LogType::Error || type == LogType::Exception || type == LogType::Assert;
}

bool hasListeners() {
    Channel& c = channel();
    std::lock_guard<std::mutex> lock(c.mutex);
    return (c.callback && *c.callback) || (c.watchers && !c.watchers->empty());
}

// Works on a snapshot of the channel. A change made during the calls counts from the next message
// on, so a watcher removed just now may still get this one.
void dispatch(LogType type, const std::string& text, const std::string& trace) {
    Channel& c = channel();
    std::shared_ptr<LogCallback> callback;
    std::shared_ptr<const std::vector<std::pair<int32_t, std::shared_ptr<LogCallback>>>> watchers;
    bool console;
    int filter;
    int callbackFilter;
    int watcherFilter;
    {
        // This mutex is not recursive: a listener that logs while it is held would lock it again
        // on the same thread, so the lock ends with this block.
        std::lock_guard<std::mutex> lock(c.mutex);
        callback = c.callback;
        watchers = c.watchers;
        console = c.console;
        filter = c.consoleFilter;
        callbackFilter = c.callbackFilter;
        watcherFilter = c.watcherFilter;
    }
    if (console && severityRank(type) <= filter) {
        std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), text.c_str());
    }
    if (watchers && severityRank(type) <= watcherFilter) {
        for (const auto& [id, watcher] : *watchers) (*watcher)(text, trace, type);
    }
    if (callback && *callback && severityRank(type) <= callbackFilter) {
        (*callback)(text, trace, type);
    }
}

// "std::runtime_error" rather than the mangled "St13runtime_error".
std::string typeName(const std::type_info& type) {
    int status = 0;
    // The demangled text is allocated with malloc and must be freed here; on failure the pointer
    // is null, which free accepts, and the mangled name is used.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

// Rethrowing is the way to look inside an exception_ptr. The pointer must not be null, which
// LogException checks before it calls this.
std::string describe(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        // typeid on the reference gives the dynamic type, so a derived exception is logged under
        // its own name.
        return typeName(typeid(ex)) + ": " + ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Logs an exception as LogType::Exception, then hands it to the exception sink.
void reportException(const std::string& text, const std::string& trace, std::exception_ptr exception) {
    dispatch(LogType::Exception, text, trace);
    std::shared_ptr<std::function<void(std::exception_ptr, const std::string&)>> sink;
    {
        // The sink is fetched only after the dispatch, so one that a listener installs while
        // handling this message already gets the exception.
        std::lock_guard<std::mutex> lock(channel().mutex);
        sink = channel().exceptionSink;
    }
    if (sink && *sink) (*sink)(exception, trace);
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

namespace Debug {

void LogMessage(LogType type, std::string_view message) {
    // Drops an unwanted message before its text is copied or the stack is walked.
    if (!LogChannel::Wanted(type)) return;
    // Only the watchers and the callback read the trace (the console shows the text): without them the
    // stack is not walked.
    std::string trace = wantsStackTrace(type) && hasListeners() ? LogChannel::CaptureStackTrace(2) : std::string();
    dispatch(type, std::string(message), trace);
}

void Log(std::string_view message) { LogMessage(LogType::Log, message); }
void LogWarning(std::string_view message) { LogMessage(LogType::Warning, message); }
void LogError(std::string_view message) { LogMessage(LogType::Error, message); }
void LogAssertion(std::string_view message) { LogMessage(LogType::Assert, message); }

void LogException(std::exception_ptr e) {
    if (!e) return;
    // Skips two frames, CaptureStackTrace and this function, so that the trace starts at the
    // caller.
    reportException(describe(e), LogChannel::CaptureStackTrace(2), e);
}

void LogException(const std::exception& e) {
    // The sink gets an exception_ptr that keeps the message and the dynamic type's name.
    std::string text = typeName(typeid(e)) + ": " + e.what();
    // Making the pointer from e itself would copy only the std::exception part and lose the
    // derived type and its message. The sink therefore gets a runtime_error whose what() is the
    // full "type: message" text.
    reportException(text, LogChannel::CaptureStackTrace(2), std::make_exception_ptr(std::runtime_error(text)));
}

}  // namespace Debug

namespace LogChannel {

void SetThreadedCallback(LogCallback callback) {
    std::lock_guard<std::mutex> lock(channel().mutex);
    channel().callback = callback ? std::make_shared<LogCallback>(std::move(callback)) : nullptr;
    // Setting or removing the callback resets its filter, so SetThreadedCallbackFilter must come
    // after this call.
    channel().callbackFilter = severityRank(LogType::Log);
}

void SetThreadedCallbackFilter(LogType leastSevere) {
    std::lock_guard<std::mutex> lock(channel().mutex);
    channel().callbackFilter = severityRank(leastSevere);
}

void SetWatcherFilter(LogType leastSevere) {
    std::lock_guard<std::mutex> lock(channel().mutex);
    channel().watcherFilter = severityRank(leastSevere);
}

// Applies the same tests as dispatch, but under a lock of its own: the answer can be outdated by
// the time the message is sent, and dispatch tests again.
bool Wanted(LogType type) {
    std::lock_guard<std::mutex> lock(channel().mutex);
    const Channel& c = channel();
    const int rank = severityRank(type);
    return (c.console && rank <= c.consoleFilter) || (c.watchers != nullptr && rank <= c.watcherFilter) ||
           (c.callback != nullptr && *c.callback && rank <= c.callbackFilter);
}

// Adds to a copy of the list and then swaps the pointer, so a dispatch running over the old list
// is not disturbed. Ids start at 1; 0 means that an empty function was refused.
int32_t AddWatcher(LogCallback watcher) {
    if (!watcher) return 0;
    std::lock_guard<std::mutex> lock(channel().mutex);
    Channel& c = channel();
    auto list = c.watchers ? std::make_shared<std::vector<std::pair<int32_t, std::shared_ptr<LogCallback>>>>(*c.watchers)
                           : std::make_shared<std::vector<std::pair<int32_t, std::shared_ptr<LogCallback>>>>();
    const int32_t id = ++c.lastWatcherId;
    list->emplace_back(id, std::make_shared<LogCallback>(std::move(watcher)));
    c.watchers = std::move(list);
    return id;
}

void RemoveWatcher(int32_t id) {
    std::lock_guard<std::mutex> lock(channel().mutex);
    Channel& c = channel();
    if (!c.watchers) return;
    auto list = std::make_shared<std::vector<std::pair<int32_t, std::shared_ptr<LogCallback>>>>(*c.watchers);
    std::erase_if(*list, [id](const auto& entry) { return entry.first == id; });
    // Wanted tests only whether the pointer is null, so an empty list must become null; otherwise
    // messages would count as wanted with no watcher left.
    c.watchers = list->empty() ? nullptr : std::move(list);
}

void SetConsoleEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(channel().mutex);
    channel().console = enabled;
}

bool ConsoleEnabled() {
    std::lock_guard<std::mutex> lock(channel().mutex);
    return channel().console;
}

void SetConsoleFilter(LogType leastSevere) {
    std::lock_guard<std::mutex> lock(channel().mutex);
    channel().consoleFilter = severityRank(leastSevere);
}

void SetExceptionSink(std::function<void(std::exception_ptr, const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(channel().mutex);
    channel().exceptionSink =
        sink ? std::make_shared<std::function<void(std::exception_ptr, const std::string&)>>(std::move(sink)) : nullptr;
}

std::string CaptureStackTrace(int skipFrames) {
    // At most the 48 innermost frames are kept; on a deeper stack the outermost callers are
    // missing from the text.
    void* frames[48];
    const int n = backtrace(frames, 48);
    return StackTrace::Lines(frames, skipFrames, n);
}

}  // namespace LogChannel

}  // namespace engine
