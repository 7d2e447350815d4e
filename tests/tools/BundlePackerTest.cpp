#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/TempBundles.h"

namespace fs = std::filesystem;
using testing_support::TempBundles;

namespace {

// The packer is built next to the tests: <build>/tools/bundle_packer.
std::string PackerPath() {
  return (fs::path(engine::AssetPath::ExecutableDirectory()).parent_path() / "tools" / "bundle_packer").string();
}

struct PackRun {
  int status = -1;
  std::string output;
};

PackRun Pack(const std::string& content, const std::string& out, const std::string& resourcesOut,
             const std::vector<std::string>& extras = {}) {
  std::string command = "'" + PackerPath() + "' --content '" + content + "'";
  for (const std::string& extra : extras) command += " --extra '" + extra + "'";
  command += " --out '" + out + "' --resources-out '" + resourcesOut + "' 2>&1";
  PackRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof(buf), pipe)) run.output.append(buf, n);
  int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

const std::string kFixtures = std::string(TIBBO_FIXTURES_DIR) + "/assets";

}  // namespace

TEST(BundlePacker, PacksEachTreeAndTheManifest) {
  ASSERT_TRUE(fs::exists(PackerPath())) << PackerPath();
  TempBundles out;
  PackRun run = Pack(kFixtures + "/packer_good", out.path("StreamingAssets"), out.path("Resources"));
  ASSERT_EQ(run.status, 0) << run.output;

  std::string error;
  auto resources = engine::BundleFile::Open(out.path("StreamingAssets/bundleresources"), &error);
  ASSERT_TRUE(resources) << error;
  ASSERT_EQ(resources->entryCount(), 2u);
  EXPECT_EQ(resources->entry(0).path, "Texts/About.txt");  // sorted, paths as authored
  EXPECT_EQ(resources->entry(1).path, "XFiles/Features.asset");
  EXPECT_EQ(resources->payload(0), "Fixture text\n");

  auto scenes = engine::BundleFile::Open(out.path("StreamingAssets/bundlescenes"), &error);
  ASSERT_TRUE(scenes) << error;
  EXPECT_TRUE(scenes->holdsScenes());
  EXPECT_GE(scenes->find("assets/project_assets/bundlescenes/init.scene"), 0);

  auto builtIn = engine::BundleFile::Open(out.path("Resources/resources"), &error);
  ASSERT_TRUE(builtIn) << error;
  EXPECT_GE(builtIn->find("translations.json"), 0);

  // The manifest lists both bundles with the hashes their files carry.
  auto manifestFile = engine::BundleFile::Open(out.path("StreamingAssets/StreamingAssets"), &error);
  ASSERT_TRUE(manifestFile) << error;
  int32_t index = manifestFile->find(engine::AssetBundleManifest::kAssetName);
  ASSERT_GE(index, 0);
  engine::JsonDocument doc;
  ASSERT_TRUE(doc.parse(manifestFile->payload(static_cast<size_t>(index))));
  engine::AssetBundleManifest manifest;
  ASSERT_TRUE(manifest.ReadJson(doc.root(), &error)) << error;
  EXPECT_EQ(manifest.GetAllAssetBundles(), (std::vector<std::string>{"bundleresources", "bundlescenes"}));
  EXPECT_EQ(manifest.GetAssetBundleHash("bundleresources"), resources->hash());
  EXPECT_EQ(manifest.GetAssetBundleHash("bundlescenes"), scenes->hash());

  // Packing the same content again gives the same bytes (the hashes stay).
  TempBundles again;
  ASSERT_EQ(Pack(kFixtures + "/packer_good", again.path("StreamingAssets"), again.path("Resources")).status, 0);
  EXPECT_EQ(again.read("StreamingAssets/bundleresources"), out.read("StreamingAssets/bundleresources"));
}

TEST(BundlePacker, MalformedDocumentsFailWithPathAndParserMessage) {
  TempBundles out;
  PackRun run = Pack(kFixtures + "/packer_bad", out.path("StreamingAssets"), out.path("Resources"));
  EXPECT_EQ(run.status, 1) << run.output;
  // Every malformed document is reported, each with its path and what the parser said.
  EXPECT_NE(run.output.find("bundleresources/XFiles/Broken.asset: [json.exception.parse_error"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Resources/translations.json: [json.exception.parse_error"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("line 1, column"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Fine.prefab"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("2 errors"), std::string::npos) << run.output;
  // Nothing is written.
  EXPECT_FALSE(fs::exists(out.path("StreamingAssets/bundleresources")));
  EXPECT_FALSE(fs::exists(out.path("StreamingAssets/StreamingAssets")));
}

TEST(BundlePacker, ShapeChecksAndUsage) {
  TempBundles content;
  fs::create_directories(content.path("bundleresources/XFiles"));
  content.writeRaw("bundleresources/XFiles/NoType.asset", R"({"speed": 1})");
  content.writeRaw("bundleresources/XFiles/List.prefab", "[1]");
  TempBundles out;
  PackRun run = Pack(content.dir(), out.path("sa"), out.path("res"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("NoType.asset: a configuration asset needs its class in \"$type\""), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("List.prefab: a .prefab document must be a JSON object"), std::string::npos) << run.output;

  PackRun usage = Pack("", "", "");
  EXPECT_EQ(usage.status, 2);
}

TEST(BundlePacker, ExtraRootsJoinTheBundlesAndMayNotRepeatAPath) {
  TempBundles generated;
  fs::create_directories(generated.path("bundleresources/Audio/Music"));
  generated.writeRaw("bundleresources/Audio/Music/Menu.wav", "RIFF");
  generated.writeRaw(".stamp", "1");
  TempBundles out;
  PackRun run = Pack(kFixtures + "/packer_good", out.path("StreamingAssets"), out.path("Resources"), {generated.dir()});
  ASSERT_EQ(run.status, 0) << run.output;
  std::string error;
  auto resources = engine::BundleFile::Open(out.path("StreamingAssets/bundleresources"), &error);
  ASSERT_TRUE(resources) << error;
  ASSERT_EQ(resources->entryCount(), 3u);
  EXPECT_EQ(resources->entry(0).path, "Audio/Music/Menu.wav");  // sorted across the roots
  EXPECT_EQ(resources->entry(1).path, "Texts/About.txt");
  auto scenes = engine::BundleFile::Open(out.path("StreamingAssets/bundlescenes"), &error);
  ASSERT_TRUE(scenes) << error;
  EXPECT_GE(scenes->find("assets/project_assets/bundlescenes/init.scene"), 0);

  // The same asset path in two roots fails the build and writes nothing.
  TempBundles clash;
  fs::create_directories(clash.path("bundleresources/Texts"));
  clash.writeRaw("bundleresources/Texts/About.txt", "again");
  TempBundles out2;
  PackRun twice = Pack(kFixtures + "/packer_good", out2.path("StreamingAssets"), out2.path("Resources"), {clash.dir()});
  EXPECT_EQ(twice.status, 1);
  EXPECT_NE(twice.output.find("Texts/About.txt: also in"), std::string::npos) << twice.output;
  EXPECT_FALSE(fs::exists(out2.path("StreamingAssets/bundleresources")));
}
