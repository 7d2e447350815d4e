#pragma once
// The engine's log channel. Every message has a type, a text and a stack trace; it goes to the
// console (standard error), to the watchers (diagnostics: a tool or test that reads the log) and to the
// one threaded callback the game registers. Watchers and callback may be called on any thread,
// synchronously from the reporting call; the watchers first.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

// condition (the message text), stack trace, type.
using LogCallback = std::function<void(const std::string& condition, const std::string& stackTrace, LogType type)>;

namespace Debug {

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogAssertion(std::string_view message);
// Reports an exception as LogType::Exception ("<type name>: <what>") and hands it to the exception sink.
void LogException(const std::exception& e);
void LogException(std::exception_ptr e);
void LogMessage(LogType type, std::string_view message);

}  // namespace Debug

namespace LogChannel {

// Registers the single threaded callback (replaces any earlier one); an empty function removes it.
void SetThreadedCallback(LogCallback callback);
// A watcher sees every message beside the threaded callback, whoever sets that; the id removes it.
// A message logged from inside the callback (or a watcher) reaches the watchers too.
int32_t AddWatcher(LogCallback watcher);
void RemoveWatcher(int32_t id);
// Console output can be silenced (tests that provoke many messages).
void SetConsoleEnabled(bool enabled);
bool ConsoleEnabled();
// Messages below this type's severity are not printed to the console (the callback still sees them).
// Order of severity: Exception, Error, Assert, Warning, Log. Default: everything is printed.
void SetConsoleFilter(LogType leastSevere);
// Where exceptions go after being logged (the crash reporter installs itself here).
void SetExceptionSink(std::function<void(std::exception_ptr, const std::string& stackTrace)> sink);
// The current thread's call stack as text, one frame a line ("Type.Method", StackTrace.h), without
// its innermost skipFrames frames (this function is frame 0: 1 starts at its caller).
std::string CaptureStackTrace(int skipFrames = 1);

}  // namespace LogChannel

}  // namespace engine
