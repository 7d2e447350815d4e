/*
 * Runs the wav_tones program as a separate process and checks the files it leaves in a temporary
 * folder. The clip names come from the game's audio enums, so each named clip must have its file,
 * which is then decoded with the engine's own WAV reader and measured. The raw bytes are collected
 * as well, to show that no two clips are alike, and a second run into a fresh folder shows that
 * the result can be repeated.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/AudioEffectClips.h"
#include "core/AudioEnums.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/TempBundles.h"
#include "engine/audio/AudioClip.h"
#include "engine/serialize/EnumNames.h"

namespace fs = std::filesystem;

namespace {

std::string ToolPath() {
  return (fs::path(engine::AssetPath::ExecutableDirectory()).parent_path() / "tools" / "wav_tones").string();
}

// The arguments go to the shell as they are, so callers quote their paths. The result is the exit
// code, or -1 when the tool did not exit normally.
int RunTool(const std::string& args) {
  const std::string command = "'" + ToolPath() + "' " + args + " >/dev/null 2>&1";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

struct Decoded {
  bool ok = false;
  engine::AudioClip::WavData wav;
};

Decoded Decode(const testing_support::TempBundles& dir, const std::string& path) {
  Decoded d;
  std::string error;
  // The reader's error text is dropped; the caller reports the path instead.
  d.ok = engine::AudioClip::DecodeWav(dir.read(path), d.wav, &error);
  return d;
}

}  // namespace

// Every named clip is written as a distinct 16-bit mono 22050 Hz tone of the expected length.
TEST(WavTones, WritesEveryClipAsADistinctTone) {
  ASSERT_TRUE(fs::exists(ToolPath())) << ToolPath();
  testing_support::TempBundles out;
  ASSERT_EQ(RunTool("--out '" + out.dir() + "'"), 0);
  EXPECT_TRUE(fs::exists(out.path(".wav_tones.stamp")));

  struct Group {
    std::string folder;
    std::vector<std::string> names;
    float minSeconds, maxSeconds;
  };
  // The order matters: the loops below fill the groups by index, and each folder name is part of
  // the path.
  Group groups[3] = {{"Effect", {}, 0.1f, 0.5f}, {"EffectLooping", {}, 1.0f, 2.0f}, {"Music", {}, 3.0f, 5.0f}};
  for (const auto& e : EnumNames(AudioEffectClips{}))
    if (static_cast<int>(e.value) != 0) groups[0].names.emplace_back(e.name);
  for (const auto& e : EnumNames(Brisko::Base::AudioEffectLoopingClips{}))
    if (static_cast<int>(e.value) != 0) groups[1].names.emplace_back(e.name);
  for (const auto& e : EnumNames(Brisko::Base::BackgroundMusic{}))
    if (static_cast<int>(e.value) != 0) groups[2].names.emplace_back(e.name);
  // The fixed counts also guard the loops below, which would pass without a single check if the
  // enums gave no names.
  ASSERT_EQ(groups[0].names.size(), 60u);
  ASSERT_EQ(groups[1].names.size(), 4u);
  ASSERT_EQ(groups[2].names.size(), 3u);

  std::set<std::string> distinct;
  size_t total = 0;
  for (const Group& g : groups) {
    for (const std::string& name : g.names) {
      const std::string path = "bundleresources/Audio/" + g.folder + "/" + name + ".wav";
      Decoded d = Decode(out, path);
      ASSERT_TRUE(d.ok) << path;
      EXPECT_EQ(d.wav.channels, 1) << path;
      EXPECT_EQ(d.wav.frequency, 22050) << path;
      // With one channel the sample count is the length: 2205 samples are 0.1 s, the shortest
      // effect allowed.
      const float seconds = static_cast<float>(d.wav.samples.size()) / 22050.0f;
      EXPECT_GE(seconds, g.minSeconds - 0.01f) << path;
      EXPECT_LE(seconds, g.maxSeconds + 0.01f) << path;
      float peak = 0.0f;
      for (float s : d.wav.samples) peak = std::max(peak, std::fabs(s));
      EXPECT_GT(peak, 0.05f) << path;
      EXPECT_LE(peak, 1.0f) << path;
      // The set keeps equal files once, so one repeated tone makes it smaller than total.
      distinct.insert(out.read(path));
      ++total;
    }
  }
  EXPECT_EQ(distinct.size(), total);

  // The same run writes the same bytes.
  testing_support::TempBundles again;
  ASSERT_EQ(RunTool("--out '" + again.dir() + "'"), 0);
  EXPECT_EQ(again.read("bundleresources/Audio/Music/Menu.wav"), out.read("bundleresources/Audio/Music/Menu.wav"));
  // Without an output folder the tool must refuse with exit code 2.
  EXPECT_EQ(RunTool(""), 2);
}
