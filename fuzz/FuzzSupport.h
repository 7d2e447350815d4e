#pragma once
// Helpers the fuzz targets share: quiet logs, the engine's registered types, splitting an input into
// parts, and a scratch file for readers that only read files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameRegistration.h"
#include "engine/core/EngineTypes.h"
#include "engine/log/Log.h"

namespace tibbo::fuzz {

// Readers log every refusal, which a fuzz run would print millions of times: the console stays quiet.
// An exception that reaches the engine's exception logger is a finding (nothing may throw out of a
// reader), so it stops the run.
inline void InstallExceptionStop() {
  engine::LogChannel::SetExceptionSink([](std::exception_ptr exception, const std::string& stackTrace) {
    std::string what = "unknown exception";
    try {
      std::rethrow_exception(exception);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    std::fprintf(stderr, "fuzz: exception reached the log: %s\n%s\n", what.c_str(), stackTrace.c_str());
    std::abort();
  });
}

inline void QuietLogs() {
  static const bool done = [] {
    engine::LogChannel::SetConsoleEnabled(false);
    InstallExceptionStop();
    return true;
  }();
  (void)done;
}

// Engine and game types registered by name, as at start-up (templates and configuration assets name them).
inline void RegisterTypesOnce() {
  static const bool done = [] {
    QuietLogs();
    engine::RegisterEngineTypes();
    RegisterGameComponents();
    InstallExceptionStop();  // the registration hands exceptions to the crash reporter
    return true;
  }();
  (void)done;
}

// The input cut at each `separator` byte into at most `maxParts` parts (the last part keeps the rest).
inline std::vector<std::string_view> Split(std::string_view input, char separator, size_t maxParts) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < maxParts) {
    size_t at = input.find(separator);
    if (at == std::string_view::npos) break;
    parts.push_back(input.substr(0, at));
    input.remove_prefix(at + 1);
  }
  parts.push_back(input);
  return parts;
}

// A file of this process's own, for readers that take a path; removed with its folder at exit.
class ScratchFile {
 public:
  explicit ScratchFile(std::string_view name) {
    folder_ = std::filesystem::temp_directory_path() / ("tibbo-fuzz-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    path_ = (folder_ / std::string(name)).string();
  }
  ~ScratchFile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }
  void write(std::string_view bytes) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path folder_;
  std::string path_;
};

}  // namespace tibbo::fuzz
