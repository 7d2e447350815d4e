#pragma once
// Test helper: a temporary folder to write bundle files into, removed afterwards.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/BundleFile.h"

namespace testing_support {

class TempBundles {
 public:
  TempBundles() {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("tibbo-bundles-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
  }
  ~TempBundles() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempBundles(const TempBundles&) = delete;
  TempBundles& operator=(const TempBundles&) = delete;

  std::string dir() const { return dir_.string(); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Writes a bundle file of (path, bytes) entries; returns its file path.
  std::string write(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries,
                    bool scenes = false) const {
    engine::BundleWriter writer(scenes);
    for (const auto& [p, bytes] : entries) writer.add(p, bytes);
    std::string file = path(name);
    writer.write(file);
    return file;
  }

  void writeRaw(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace testing_support
