/*
 * Sends log lines to the engine's console log and, while EnableSave is set, appends them to a file
 * opened on first use. All but one of the overloads end in Write or WriteTagged, which build the
 * text, pass it to Console and hand the marked form to LogToFile. Info lines must first pass
 * InfoWanted; warnings and errors skip that check, so EnableLog does not silence them. The file
 * handle, name and folder live in one LogFile object, and its mutex guards every access to them.
 */
#include "core/Debuger.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>

#include "engine/log/Log.h"
#include "engine/log/LogRouting.h"
#include "platform/Application.h"
#include "platform/DateTime.h"
#include "platform/Files.h"

namespace {

enum class Level { Info, Warning, Error };

// The log file and its settings, under one lock: lines from several threads are written whole, one
// after the other.
struct LogFile {
    std::mutex mutex;
    std::string dir;
    // Tells a folder set to "" apart from one never set; only the latter is replaced by the data
    // path default.
    bool dirSet = false;
    std::string name;
    std::FILE* file = nullptr;
};

LogFile& File() {
    static LogFile* f = new LogFile();  // never destroyed: threads may log while the process ends
    return *f;
}

void Console(Level level, std::string_view line) {
    switch (level) {
        case Level::Info:
            engine::Debug::Log(line);
            break;
        case Level::Warning:
            engine::Debug::LogWarning(line);
            break;
        case Level::Error:
            engine::Debug::LogError(line);
            break;
    }
}

std::string Join(std::string_view a, std::string_view b, std::string_view c = {}, std::string_view d = {}) {
    std::string s;
    // Reserving the total length up front means the appends never have to grow the string.
    s.reserve(a.size() + b.size() + c.size() + d.size());
    s.append(a).append(b).append(c).append(d);
    return s;
}

// A format that cannot be applied must not throw out of a logging call, so the raw format is
// logged with the error text behind it, as in "x {0 (format error: ...)".
std::string FormatOrText(std::string_view format, const std::vector<FormatArg>& args) {
    try {
        return CompositeFormat(format, args);
    } catch (const std::exception& e) {
        return Join(format, " (format error: ", e.what(), ")");
    }
}

// Console: Prefix + time + message; file: marker + time + message.
void Write(Level level, std::string_view marker, std::string_view message) {
    // The time is read once, so the console line and the file line carry the same stamp.
    const std::string time = Debuger::GetLogTime();
    Console(level, Join(Debuger::Prefix, time, message));
    Debuger::LogToFile(Join(marker, time, message), level == Level::Error);
}

// Console: Prefix + time + tag + "::" + message; file: marker + the same without the prefix.
void WriteTagged(Level level, std::string_view marker, std::string_view tag, std::string_view message) {
    const std::string tagged = Debuger::GetLogTime(tag, message);
    Console(level, Join(Debuger::Prefix, tagged));
    Debuger::LogToFile(Join(marker, tagged), level == Level::Error);
}

}  // namespace

std::string Debuger::LogFileDir() {
    LogFile& f = File();
    std::lock_guard lock(f.mutex);
    if (!f.dirSet) {
        f.dir = platform::Application::dataPath() + "/DebugerLog/";
        f.dirSet = true;
    }
    return f.dir;
}

void Debuger::SetLogFileDir(std::string dir) {
    LogFile& f = File();
    std::lock_guard lock(f.mutex);
    // A file that is already open stays where it is; the new folder counts from the next opening.
    f.dir = std::move(dir);
    f.dirSet = true;
}

std::string Debuger::LogFileName() {
    LogFile& f = File();
    std::lock_guard lock(f.mutex);
    return f.name;
}

// A plain line is made only when someone reads it: the console prints plain lines (--verbose), a log
// watcher or callback takes them, or the log file is on.
static bool InfoWanted() {
    return Debuger::EnableLog && (Debuger::EnableSave || engine::LogChannel::Wanted(engine::LogType::Log));
}

void Debuger::Log(std::string_view message) {
    if (!InfoWanted()) return;
    Write(Level::Info, "[I]", message);
}

void Debuger::Log(std::string_view message, const engine::Object* /*context*/) { Log(message); }

void Debuger::Log(std::string_view tag, std::string_view message) {
    if (!InfoWanted()) return;
    Console(Level::Info, Join(Prefix, message));
    LogToFile(Join("[I]", GetLogTime(tag, message)), false);
}

void Debuger::Log(std::string_view tag, std::string_view format, const std::vector<FormatArg>& args) {
    // Checked before FormatOrText, so an unwanted line costs no formatting.
    if (!InfoWanted()) return;
    WriteTagged(Level::Info, "[I]", tag, FormatOrText(format, args));
}

void Debuger::LogWarning(std::string_view message) { Write(Level::Warning, "[W]", message); }

void Debuger::LogWarning(std::string_view message, const engine::Object* /*context*/) { LogWarning(message); }

void Debuger::LogWarning(std::string_view tag, std::string_view message) {
    WriteTagged(Level::Warning, "[W]", tag, message);
}

void Debuger::LogWarning(std::string_view tag, std::string_view format, const std::vector<FormatArg>& args) {
    WriteTagged(Level::Warning, "[W]", tag, FormatOrText(format, args));
}

void Debuger::LogError(std::string_view message) { Write(Level::Error, "[E]", message); }

void Debuger::LogError(std::string_view message, const engine::Object* /*context*/) { LogError(message); }

void Debuger::LogError(std::string_view tag, std::string_view message) {
    WriteTagged(Level::Error, "[E]", tag, message);
}

void Debuger::LogError(std::string_view tag, std::string_view format, const std::vector<FormatArg>& args) {
    WriteTagged(Level::Error, "[E]", tag, FormatOrText(format, args));
}

std::string Debuger::GetLogTime() {
    // The empty text also leaves out the separating space, so lines without a time have no gap
    // after the prefix or marker.
    if (!EnableTime) return {};
    return platform::DateTime::Now().ToString("HH:mm:ss.fff") + " ";
}

std::string Debuger::GetLogTime(std::string_view tag, std::string_view message) {
    return Join(GetLogTime(), tag, "::", message);
}

std::string Debuger::MakeLogFileName() {
    // The "s" pattern gives 2026-12-17T16:52:37. Dashes and colons become underscores, since a
    // colon is not allowed in Windows file names, which makes 2026_12_17T16_52_37.log.
    std::string name = platform::DateTime::Now().ToString("s");
    std::string out;
    out.reserve(name.size() + 4);
    for (char c : name) {
        if (c == ' ') continue;
        out.push_back(c == '-' || c == ':' ? '_' : c);
    }
    return out + ".log";
}

void Debuger::LogToFile(std::string_view message, bool /*stack*/) {
    if (!EnableSave) return;
    LogFile& f = File();
    std::lock_guard lock(f.mutex);
    if (f.file == nullptr) {
        f.name = MakeLogFileName();
        // The default is repeated here because LogFileDir() would lock the mutex this thread
        // already holds, and std::mutex is not recursive.
        if (!f.dirSet) {
            f.dir = platform::Application::dataPath() + "/DebugerLog/";
            f.dirSet = true;
        }
        // The fallback for an empty folder stays local, so f.dir remains "" and LogFileDir() keeps
        // returning what was set.
        const std::string dir = f.dir.empty() ? platform::Application::persistentDataPath() + "/DebugerLog/" : f.dir;
        const std::string path = dir + (dir.ends_with('/') ? "" : "/") + f.name;
        // Append mode keeps earlier lines when a file is closed and another opened within the same
        // second, as both then get the same name.
        std::FILE* file = platform::CreateDirectories(dir) ? std::fopen(path.c_str(), "a") : nullptr;
        if (file == nullptr) {
            const int error = errno;
            // Goes straight to the engine log: Debuger::LogError would come back into LogToFile
            // and lock the held mutex again. f.file stays null, so the next line tries to open a
            // file once more.
            engine::Debug::LogError("LogToCache() cannot open the log file " + path + ": " + std::strerror(error) +
                                    "\n" + engine::LogChannel::CaptureStackTrace());
            return;
        }
        f.file = file;
    }
    // A failed write is ignored; every line is flushed at once.
    std::fwrite(message.data(), 1, message.size(), f.file);
    std::fputc('\n', f.file);
    std::fflush(f.file);
}

void Debuger::CloseLogFile() {
    LogFile& f = File();
    std::lock_guard lock(f.mutex);
    if (f.file != nullptr) std::fclose(f.file);
    // The null handle is what makes LogToFile open a new file, under a new name; the folder
    // setting is kept.
    f.file = nullptr;
    f.name.clear();
}
