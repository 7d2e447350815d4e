// Every input kept under tests/fixtures/fuzz/<target>/ (inputs that once made a reader crash, throw,
// hang or answer wrongly) runs through its fuzz target again; a fault that comes back fails here, in the
// ordinary build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "support/CountingAllocator.h"

namespace tibbo::fuzz {

namespace {

std::map<std::string, TargetFunction>& Targets() {
  static std::map<std::string, TargetFunction> targets;
  return targets;
}

const std::filesystem::path kKept = std::filesystem::path(TIBBO_FIXTURES_DIR) / "fuzz";
// The largest single allocation an input may cause, as scripts/fuzz runs the targets (-malloc_limit_mb):
// a reader sizes what it allocates by the bytes it holds.
constexpr size_t kMallocLimit = size_t{512} << 20;

std::vector<std::filesystem::path> KeptInputs(const std::string& target) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(kKept / target, ec))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const auto& [name, function] : Targets()) names.push_back(name);
  return names;
}

}  // namespace

Registration::Registration(const char* name, TargetFunction function) { Targets()[name] = function; }

namespace {

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzReplay, KeptInputsRunClean) {
  const TargetFunction target = Targets().at(GetParam());
  // The empty input, then every kept one (a failure aborts the executable, naming the check).
  target(nullptr, 0);
  for (const std::filesystem::path& file : KeptInputs(GetParam())) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(in.good() || in.eof());
    tibbo::test::LargestAllocation largest;
    target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_LE(largest.bytes(), kMallocLimit);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(TargetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(FuzzReplayFolders, EveryKeptFolderNamesATarget) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(kKept, ec)) {
    if (entry.is_directory()) {
      EXPECT_TRUE(Targets().count(entry.path().filename().string())) << entry.path();
    }
  }
  EXPECT_FALSE(ec) << kKept;
}

}  // namespace
}  // namespace tibbo::fuzz
