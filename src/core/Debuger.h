#pragma once
// Debuger: the simple debug logger beside the error log. Console lines start with Prefix ("-> ") and,
// when EnableTime is set, the local time "HH:mm:ss.fff" and one space. With EnableSave set every line is
// also written to a log file under LogFileDir ("<data path>/DebugerLog/"), prefixed "[I]", "[W]" or
// "[E]"; the file is named after the local date and time of its first line and stays open until the
// process ends (or CloseLogFile).
//
// Any thread may log: file lines are written under one lock, so lines from several threads never mix.
// The switches are plain flags meant to be set at start-up.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/CompositeFormat.h"

namespace engine {
class Object;
}

class Debuger {
public:
    Debuger() = delete;

    static inline std::atomic<bool> EnableLog{true};
    static inline std::atomic<bool> EnableTime{true};
    static inline std::atomic<bool> EnableSave{false};
    static inline std::atomic<bool> EnableStack{true};  // declared; has no effect
    static inline const std::string Prefix = "-> ";

    // The folder of the log file ("" makes the next opened file go under the persistent data path).
    static std::string LogFileDir();
    static void SetLogFileDir(std::string dir);
    // The log file's name, fixed by the first written line ("" before).
    static std::string LogFileName();

    static void Log(std::string_view message);
    static void Log(std::string_view message, const engine::Object* context);
    static void Log(std::string_view tag, std::string_view message);
    static void Log(std::string_view tag, std::string_view format, const std::vector<FormatArg>& args);
    static void LogWarning(std::string_view message);
    static void LogWarning(std::string_view message, const engine::Object* context);
    static void LogWarning(std::string_view tag, std::string_view message);
    static void LogWarning(std::string_view tag, std::string_view format, const std::vector<FormatArg>& args);
    static void LogError(std::string_view message);
    static void LogError(std::string_view message, const engine::Object* context);
    static void LogError(std::string_view tag, std::string_view message);
    static void LogError(std::string_view tag, std::string_view format, const std::vector<FormatArg>& args);

    // The local time "HH:mm:ss.fff" and one space when EnableTime is set, else "".
    static std::string GetLogTime();
    // GetLogTime() + tag + "::" + message.
    static std::string GetLogTime(std::string_view tag, std::string_view message);

    // Writes one file line when EnableSave is set, opening the file first when needed.
    static void LogToFile(std::string_view message, bool stack);
    // Closes the open log file; the next file line opens a new one (tests, shutdown).
    static void CloseLogFile();
    // The file name a first line at the current local time would get ("2026_12_17T16_52_37.log").
    static std::string MakeLogFileName();
};
