#pragma once
// Collects the engine's log messages while it lives (and keeps them off the console).
#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace testing_support {

class LogCapture {
 public:
  struct Entry {
    engine::LogType type;
    std::string text;
  };

  LogCapture() {
    engine::LogChannel::SetConsoleEnabled(false);
    engine::LogChannel::SetThreadedCallback([this](const std::string& text, const std::string&, engine::LogType type) {
      std::lock_guard<std::mutex> lock(mutex_);
      entries_.push_back({type, text});
    });
  }
  ~LogCapture() {
    engine::LogChannel::SetThreadedCallback({});
    engine::LogChannel::SetConsoleEnabled(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Entry> entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
  }
  int count(engine::LogType type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& e : entries_) n += e.type == type;
    return n;
  }
  // True when a message of `type` contains every one of the given parts.
  bool has(engine::LogType type, std::initializer_list<std::string> parts) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& e : entries_) {
      if (e.type != type) continue;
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
};

}  // namespace testing_support
