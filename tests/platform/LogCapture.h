#pragma once
// Collects what the engine log channel receives while in scope, and keeps the console quiet.
#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace platform_test {

class LogCapture {
public:
    LogCapture() {
        wasConsole_ = engine::LogChannel::ConsoleEnabled();
        engine::LogChannel::SetConsoleEnabled(false);
        engine::LogChannel::SetThreadedCallback([this](const std::string& text, const std::string&, engine::LogType type) {
            std::lock_guard<std::mutex> lock(mutex_);
            entries_.push_back({type, text});
        });
    }
    ~LogCapture() {
        engine::LogChannel::SetThreadedCallback({});
        engine::LogChannel::SetConsoleEnabled(wasConsole_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int count(engine::LogType type) const {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (const Entry& e : entries_) n += e.type == type ? 1 : 0;
        return n;
    }
    bool contains(engine::LogType type, const std::string& part) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Entry& e : entries_) {
            if (e.type == type && e.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

private:
    struct Entry {
        engine::LogType type;
        std::string text;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    bool wasConsole_ = true;
};

}  // namespace platform_test
