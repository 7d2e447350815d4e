#pragma once
// Test helper: a fresh temporary folder to write bundle files (and any other files) into, removed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/BundleFile.h"

namespace testing_support {

class TempBundles {
 public:
  // A folder of its own under the test temp folder: test runs at the same time never share one.
  TempBundles() {
    std::string pattern = ::testing::TempDir() + "tibbo-bundles-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    dir_ = made != nullptr ? std::filesystem::path(made) : std::filesystem::temp_directory_path() / "tibbo-bundles-unmade";
    if (made == nullptr) std::filesystem::create_directories(dir_);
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
