#pragma once
// Collects the engine's log messages while it lives and keeps them off the console (restored after).
// It watches the log beside the game's own hook (which a boot installs), so it sees every message either
// way; it starts and ends with no game hook installed, so one test's hook does not outlive it.
// Thread-safe: messages may arrive from any thread.
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace tibbo::test {

class LogCapture {
public:
    struct Entry {
        engine::LogType type;
        std::string text;
    };

    LogCapture() {
        wasConsole_ = engine::LogChannel::ConsoleEnabled();
        engine::LogChannel::SetConsoleEnabled(false);
        engine::LogChannel::SetThreadedCallback({});
        watcher_ = engine::LogChannel::AddWatcher([this](const std::string& text, const std::string&, engine::LogType type) {
            std::lock_guard<std::mutex> lock(mutex_);
            entries_.push_back({type, text});
        });
    }
    ~LogCapture() {
        engine::LogChannel::RemoveWatcher(watcher_);
        engine::LogChannel::SetThreadedCallback({});
        engine::LogChannel::SetConsoleEnabled(wasConsole_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> entries() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_;
    }
    std::vector<Entry> of(engine::LogType type) const {
        std::vector<Entry> out;
        for (const Entry& e : entries())
            if (e.type == type) out.push_back(e);
        return out;
    }
    int count(engine::LogType type) const { return static_cast<int>(of(type).size()); }
    // Messages of any type that contain `part`.
    int count(const std::string& part) const {
        int n = 0;
        for (const Entry& e : entries()) n += e.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // Messages of `type` that contain `part`.
    int count(engine::LogType type, const std::string& part) const {
        int n = 0;
        for (const Entry& e : of(type)) n += e.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    bool contains(engine::LogType type, const std::string& part) const { return count(type, part) > 0; }
    // True when one message of `type` contains every one of the given parts.
    bool has(engine::LogType type, std::initializer_list<std::string> parts) const {
        for (const Entry& e : of(type)) {
            bool all = true;
            for (const auto& p : parts) all = all && e.text.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    bool wasConsole_ = true;
    int32_t watcher_ = 0;
};

}  // namespace tibbo::test
