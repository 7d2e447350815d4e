/*
 * Runs the built bundle packer as a separate process on content folders and judges it by its exit
 * status, its printed messages and the bundle files it leaves. Content comes either from the
 * fixture trees or from temporary folders filled by the test, and the results are read back
 * through the engine's own bundle reader. Failing packs are checked for what they leave behind as
 * well: no bundle in a new output folder, or the earlier bundles unchanged in a used one.
 */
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
#include "engine/assets/GltfBuilder.h"
#include "engine/assets/TempBundles.h"
#include "engine/serialize/JsonValue.h"

namespace fs = std::filesystem;
using testing_support::TempBundles;

namespace {

// The packer is built next to the tests: <build>/tools/bundle_packer.
std::string PackerPath() {
  return (fs::path(engine::AssetPath::ExecutableDirectory()).parent_path() / "tools" / "bundle_packer").string();
}

// status stays -1 when the packer could not be started or did not exit normally, so a crash fails
// both the tests that expect 0 and those that expect 1 or 2.
struct PackRun {
  int status = -1;
  std::string output;
};

// Builds one shell command and collects all it prints. Each extra root becomes its own --extra,
// --check is added only when a check is given, and the single quotes keep a path with spaces as
// one argument.
PackRun Pack(const std::string& content, const std::string& out, const std::string& resourcesOut,
             const std::vector<std::string>& extras = {}, const std::string& check = "") {
  std::string command = "'" + PackerPath() + "' --content '" + content + "'";
  for (const std::string& extra : extras) command += " --extra '" + extra + "'";
  command += " --out '" + out + "' --resources-out '" + resourcesOut + "'";
  if (!check.empty()) command += " --check '" + check + "'";
  // The tests search one string for errors and warnings, so the error stream is joined to the one
  // the pipe reads.
  command += " 2>&1";
  PackRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof(buf), pipe)) run.output.append(buf, n);
  // pclose waits for the packer to end and gives a wait status, not the exit code, so it has to be
  // decoded. The output is read to its end first; closing the pipe earlier could stop a packer
  // that is still printing.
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
  // Fatal on purpose: the entries below are read by index, which needs both of them to be there.
  ASSERT_EQ(resources->entryCount(), 2u);
  EXPECT_EQ(resources->entry(0).path, "Texts/About.txt");  // sorted, paths as authored
  EXPECT_EQ(resources->entry(1).path, "XFiles/Features.asset");
  EXPECT_EQ(resources->payload(0), "Fixture text\n");

  auto scenes = engine::BundleFile::Open(out.path("StreamingAssets/bundlescenes"), &error);
  ASSERT_TRUE(scenes) << error;
  EXPECT_TRUE(scenes->holdsScenes());
  // find gives the entry's index, negative when the path is absent, so 0 is a hit as well.
  EXPECT_GE(scenes->find("assets/project_assets/bundlescenes/init.scene"), 0);

  auto builtIn = engine::BundleFile::Open(out.path("Resources/resources"), &error);
  ASSERT_TRUE(builtIn) << error;
  EXPECT_GE(builtIn->find("translations.json"), 0);

  // The manifest lists both bundles with the hashes their files carry.
  auto manifestFile = engine::BundleFile::Open(out.path("StreamingAssets/StreamingAssets"), &error);
  ASSERT_TRUE(manifestFile) << error;
  int32_t index = manifestFile->find(engine::AssetBundleManifest::kAssetName);
  // Checked before the cast to size_t below, where a negative index would turn into a huge one.
  ASSERT_GE(index, 0);
  engine::JsonDocument doc;
  ASSERT_TRUE(doc.parse(manifestFile->payload(static_cast<size_t>(index))));
  engine::AssetBundleManifest manifest;
  ASSERT_TRUE(manifest.ReadJson(doc.root(), &error)) << error;
  EXPECT_EQ(manifest.GetAllAssetBundles(), (std::vector<std::string>{"bundleresources", "bundlescenes"}));
  // Compares the hash the manifest lists with the one read from the bundle itself, so a manifest
  // written for other bytes would be noticed.
  EXPECT_EQ(manifest.GetAssetBundleHash("bundleresources"), resources->hash());
  EXPECT_EQ(manifest.GetAssetBundleHash("bundlescenes"), scenes->hash());

  // Packing the same content again gives the same bytes (the hashes stay).
  TempBundles again;
  // Packed into a second folder, so the files compared come from two separate runs and not from
  // one file left in place.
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
  // The fixture's faults must be given with their position, so that an author can find them in the
  // file.
  EXPECT_NE(run.output.find("line 1, column"), std::string::npos) << run.output;
  // A well-formed document in the same tree must not be named among the errors.
  EXPECT_EQ(run.output.find("Fine.prefab"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("2 errors"), std::string::npos) << run.output;
  // Nothing is written.
  EXPECT_FALSE(fs::exists(out.path("StreamingAssets/bundleresources")));
  EXPECT_FALSE(fs::exists(out.path("StreamingAssets/StreamingAssets")));
}

// Both files here are valid JSON, so it is their shape that is refused: an asset object without
// "$type", and a prefab whose root is an array. Both are reported by the same run.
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

  // Empty paths are a fault of the command line, which has its own status 2; faults in the content
  // give 1.
  PackRun usage = Pack("", "", "");
  EXPECT_EQ(usage.status, 2);
}

TEST(BundlePacker, ExtraRootsJoinTheBundlesAndMayNotRepeatAPath) {
  TempBundles generated;
  fs::create_directories(generated.path("bundleresources/Audio/Music"));
  generated.writeRaw("bundleresources/Audio/Music/Menu.wav", "RIFF");
  // A file at the top of the root, outside the bundle trees. The count of 3 below (two fixture
  // files and the wav) shows that it is not packed.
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
  // The extra root has no scenes of its own; the fixture's scenes must still be packed.
  EXPECT_GE(scenes->find("assets/project_assets/bundlescenes/init.scene"), 0);

  // The same asset path in two roots fails the build and writes nothing.
  TempBundles clash;
  fs::create_directories(clash.path("bundleresources/Texts"));
  clash.writeRaw("bundleresources/Texts/About.txt", "again");
  // A new output folder, because the bundles of the first pack would make the check for absence
  // below fail.
  TempBundles out2;
  PackRun twice = Pack(kFixtures + "/packer_good", out2.path("StreamingAssets"), out2.path("Resources"), {clash.dir()});
  EXPECT_EQ(twice.status, 1);
  EXPECT_NE(twice.output.find("Texts/About.txt: also in"), std::string::npos) << twice.output;
  EXPECT_FALSE(fs::exists(out2.path("StreamingAssets/bundleresources")));
}

TEST(BundlePacker, ModelsBecomeTemplatesMeshesAndClipsAndBadOnesFailTheBuild) {
  // A ".gltf" with its buffer in a file beside it, and one material of two with a ".mat" file.
  gltf_test::Builder b;
  b.Triangle();
  b.doc["materials"] = gltf_test::json::array({{{"name", "Paint"}}, {{"name", "Chrome"}}});
  b.doc["meshes"][0]["primitives"][0]["material"] = 0;
  // Copies the first primitive after its material is set, then only the copy is pointed at
  // material 1, so the mesh has two parts that differ in nothing but their material.
  b.doc["meshes"][0]["primitives"].push_back(b.doc["meshes"][0]["primitives"][0]);
  b.doc["meshes"][0]["primitives"][1]["material"] = 1;
  // One rotation clip with keys at 0 and 1 second: the quaternion goes from no turn (0,0,0,1) to
  // half a turn about y (0,1,0,0).
  b.doc["animations"] = gltf_test::json::array(
      {{{"name", "Spin"},
        {"samplers", {{{"input", b.Floats({0, 1}, "SCALAR")}, {"output", b.Floats({0, 0, 0, 1, 0, 1, 0, 0}, "VEC4")}}}},
        {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "rotation"}}}}}}}});
  gltf_test::json doc = b.doc;
  // Set after the clip's numbers have been added to the buffer, since byteLength must cover them
  // too. Only the copy names Tri.bin; b.doc stays as it was for the Lines model further down.
  doc["buffers"] = gltf_test::json::array({{{"byteLength", b.bin.size()}, {"uri", "Tri.bin"}}});
  TempBundles content;
  fs::create_directories(content.path("bundleresources/Models"));
  content.writeRaw("bundleresources/Models/Tri.gltf", doc.dump());
  content.writeRaw("bundleresources/Models/Tri.bin", b.bin);
  content.writeRaw("bundleresources/Models/Paint.mat", R"({"colors": {"_Color": "#ff0000"}})");
  TempBundles out;
  PackRun run = Pack(content.dir(), out.path("sa"), out.path("res"));
  ASSERT_EQ(run.status, 0) << run.output;
  // A missing material file is only a warning: the pack has succeeded with status 0, and the
  // message names both the model and the material.
  EXPECT_NE(run.output.find("warning: " + content.path("bundleresources/Models/Tri.gltf") +
                            ": material 'Chrome' has no .mat file beside the model; the default material is used"),
            std::string::npos)
      << run.output;
  std::string error;
  auto bundle = engine::BundleFile::Open(out.path("sa/bundleresources"), &error);
  ASSERT_TRUE(bundle) << error;
  std::vector<std::string> paths;
  for (size_t i = 0; i < bundle->entryCount(); ++i) paths.push_back(bundle->entry(i).path);
  // The buffer file is read by the import and not packed itself.
  EXPECT_EQ(paths, (std::vector<std::string>{"Models/Paint.mat", "Models/Tri.gltf", "Models/Tri.gltf/Tri.mesh",
                                             "Models/Tri.gltf/Spin.asset"}));
  engine::JsonDocument templ;
  // Entry 1 is Models/Tri.gltf in the order checked above.
  ASSERT_TRUE(templ.parse(bundle->payload(1)));
  // The order matters, as it follows the primitives: Paint has its file and comes first, Chrome
  // falls back to the built-in material in second place.
  EXPECT_NE(templ.root().dump().find(R"("sharedMaterials":["Models/Paint.mat","builtin:Default-Material"])"),
            std::string::npos)
      << templ.root().dump();

  // A model that cannot be imported fails the pack with its path and the reason; nothing is written.
  content.writeRaw("bundleresources/Models/Bad.glb", "glTF\x02\0\0\0 not really");
  // In glTF, mode 1 draws lines. Only primitive 0 is changed, which is the one the message must
  // name.
  b.doc["meshes"][0]["primitives"][0]["mode"] = 1;
  content.writeRaw("bundleresources/Models/Lines.gltf", b.Text());
  TempBundles out2;
  PackRun bad = Pack(content.dir(), out2.path("sa"), out2.path("res"));
  EXPECT_EQ(bad.status, 1);
  // Both bad models are looked for in the output of one run, so the packer may not stop at the
  // first.
  EXPECT_NE(bad.output.find(content.path("bundleresources/Models/Bad.glb") + ": "), std::string::npos) << bad.output;
  EXPECT_NE(bad.output.find(content.path("bundleresources/Models/Lines.gltf") +
                            ": mesh 'Tri' primitive 0 is drawn as lines; only triangles can be imported"),
            std::string::npos)
      << bad.output;
  EXPECT_FALSE(fs::exists(out2.path("sa/bundleresources")));

  // A material file that is not of the material shape fails too.
  fs::remove(content.path("bundleresources/Models/Bad.glb"));
  // Both bad models are taken away so that the material file is the only thing left to fail the
  // pack.
  fs::remove(content.path("bundleresources/Models/Lines.gltf"));
  content.writeRaw("bundleresources/Models/Paint.mat", R"({"colors": ["_Color"]})");
  PackRun mat = Pack(content.dir(), out2.path("sa"), out2.path("res"));
  EXPECT_EQ(mat.status, 1);
  EXPECT_NE(mat.output.find("Paint.mat: \"colors\" must be an object of properties by name"), std::string::npos)
      << mat.output;
}

TEST(BundlePacker, ImageFilesAModelNamesArePackedLikeAnyOtherFile) {
  // A ".gltf" beside its buffer and the texture its material's ".mat" uses.
  gltf_test::Builder b;
  b.Triangle();
  b.doc["materials"] = gltf_test::json::array({{{"name", "Wood"}, {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}});
  b.doc["meshes"][0]["primitives"][0]["material"] = 0;
  // One name is percent-encoded and the other starts with ./, while the files on disk are plain
  // "Wood Grain.png" and "Bark.png". Each must be packed once, under its plain path.
  b.doc["images"] = gltf_test::json::array({{{"uri", "Wood%20Grain.png"}}, {{"uri", "./Bark.png"}}});
  b.doc["textures"] = gltf_test::json::array({{{"source", 0}}, {{"source", 1}}});
  gltf_test::json doc = b.doc;
  doc["buffers"] = gltf_test::json::array({{{"byteLength", b.bin.size()}, {"uri", "Tri.bin"}}});
  TempBundles content;
  fs::create_directories(content.path("bundleresources/Models"));
  content.writeRaw("bundleresources/Models/Tri.gltf", doc.dump());
  content.writeRaw("bundleresources/Models/Tri.bin", b.bin);
  // Not real images: a successful pack and the payload check at the end show that the bytes are
  // stored as they are, without being decoded.
  content.writeRaw("bundleresources/Models/Wood Grain.png", "\x89PNG grain");
  content.writeRaw("bundleresources/Models/Bark.png", "\x89PNG bark");
  content.writeRaw("bundleresources/Models/Wood.mat", R"({"textures": {"_MainTex": "Models/Wood Grain.png"}})");
  TempBundles out;
  PackRun run = Pack(content.dir(), out.path("sa"), out.path("res"));
  ASSERT_EQ(run.status, 0) << run.output;
  std::string error;
  auto bundle = engine::BundleFile::Open(out.path("sa/bundleresources"), &error);
  ASSERT_TRUE(bundle) << error;
  std::vector<std::string> paths;
  for (size_t i = 0; i < bundle->entryCount(); ++i) paths.push_back(bundle->entry(i).path);
  // The images are packed; the buffer, read by the import, is not.
  EXPECT_EQ(paths, (std::vector<std::string>{"Models/Bark.png", "Models/Tri.gltf", "Models/Tri.gltf/Tri.mesh",
                                             "Models/Wood Grain.png", "Models/Wood.mat"}));
  EXPECT_EQ(bundle->payload(static_cast<size_t>(bundle->find("Models/Wood Grain.png"))), "\x89PNG grain");
}

TEST(BundlePacker, AModelOrABundleBeyondItsBudgetFailsThePackAndKeepsTheLastBundles) {
  TempBundles content;
  fs::create_directories(content.path("bundleresources/Models"));
  fs::create_directories(content.path("bundleresources/Texts"));
  content.writeRaw("bundleresources/Texts/About.txt", "About");
  TempBundles out;
  ASSERT_EQ(Pack(content.dir(), out.path("sa"), out.path("res")).status, 0);
  // The bytes of a good pack, kept to compare with after each failing pack into the same folder.
  const std::string good = out.read("sa/bundleresources");
  const std::string goodManifest = out.read("sa/StreamingAssets");

  // A few hundred bytes of text declaring 16 million vertices of zeros (once a 400 MB bundle).
  gltf_test::Builder b;
  b.Triangle();
  // Without a buffer view, glTF reads an accessor as zeros, so the file stays tiny while
  // 16,000,000 positions of three floats would take 192 MB. The primitive below is replaced whole,
  // so that it uses this accessor alone.
  b.doc["accessors"][0] = {{"componentType", gltf_test::kFloat}, {"count", 16000000}, {"type", "VEC3"}};
  b.doc["meshes"][0]["primitives"][0] = {{"attributes", {{"POSITION", 0}}}};
  const std::string model = b.Text();
  content.writeRaw("bundleresources/Models/Cloud.gltf", model);
  PackRun amplified = Pack(content.dir(), out.path("sa"), out.path("res"));
  EXPECT_EQ(amplified.status, 1);
  // The allowance grows with the size of the file, 64 elements for each byte: a model of 500 bytes
  // could declare 32,000.
  EXPECT_NE(amplified.output.find(content.path("bundleresources/Models/Cloud.gltf") +
                                  ": mesh 'Tri' primitive 0 positions: accessor 0 declares 16000000 elements without a "
                                  "buffer view, more than the " + std::to_string(64 * model.size())),
            std::string::npos)
      << amplified.output;
  EXPECT_EQ(out.read("sa/bundleresources"), good);
  // Removed so that the next pack fails for the size of its bundle and not again for this model.
  fs::remove(content.path("bundleresources/Models/Cloud.gltf"));

  // A bundle over the packer's limit (16 MiB) fails with its path; nothing of it is left.
  content.writeRaw("bundleresources/Texts/Huge.txt", std::string((17u << 20), 'x'));
  PackRun huge = Pack(content.dir(), out.path("sa"), out.path("res"));
  EXPECT_EQ(huge.status, 1);
  EXPECT_NE(huge.output.find(out.path("sa/bundleresources") + ": "), std::string::npos) << huge.output;
  EXPECT_NE(huge.output.find("bytes, more than the 16777216 a bundle may hold"), std::string::npos) << huge.output;
  EXPECT_EQ(out.read("sa/bundleresources"), good);
  EXPECT_EQ(out.read("sa/StreamingAssets"), goodManifest);
  // The folder where bundles are staged must go away after a failure too.
  EXPECT_FALSE(fs::exists(out.path("sa/.packing")));
}

TEST(BundlePacker, BundlesMoveIntoPlaceOnlyWhenTheirCheckPasses) {
  TempBundles content;
  fs::create_directories(content.path("bundleresources/Texts"));
  content.writeRaw("bundleresources/Texts/About.txt", "first");
  TempBundles out;
  ASSERT_EQ(Pack(content.dir(), out.path("sa"), out.path("res")).status, 0);
  const std::string first = out.read("sa/bundleresources");
  const std::string firstResources = out.read("res/resources");

  // The check is run on the staged bundles: it logs its arguments and passes when it is told to.
  TempBundles tools;
  const std::string log = tools.path("args.log"), verdict = tools.path("verdict");
  // $1 is --bundles and $2 the staging folder. The script ends with 3 when a bundle is missing
  // there; otherwise its last test decides, which passes only once the verdict file exists. The
  // content has no scenes, yet a bundlescenes file is expected.
  tools.writeRaw("check.sh", "#!/bin/sh\necho \"$@\" > '" + log + "'\ntest -f \"$2/bundleresources\" || exit 3\n"
                             "test -f \"$2/bundlescenes\" || exit 3\ntest -f '" + verdict + "'\n");
  // The script is run as a program, so its owner needs the right to execute it.
  fs::permissions(tools.path("check.sh"), fs::perms::owner_all);
  content.writeRaw("bundleresources/Texts/About.txt", "second");
  PackRun failed = Pack(content.dir(), out.path("sa"), out.path("res"), {}, tools.path("check.sh"));
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.output.find("the check of the packed bundles"), std::string::npos) << failed.output;
  // The log proves that the check did run, and on the staging folder, not on the bundles in place.
  EXPECT_EQ(tools.read("args.log"), "--bundles " + out.path("sa/.packing") + "\n");
  EXPECT_EQ(out.read("sa/bundleresources"), first);
  // The resources go to another folder than the bundles, but a failed check must hold them back as
  // well.
  EXPECT_EQ(out.read("res/resources"), firstResources);
  EXPECT_FALSE(fs::exists(out.path("sa/.packing")));

  // Only the verdict changes between the two runs, so the second can succeed for no other reason
  // than the check.
  tools.writeRaw("verdict", "pass");
  PackRun passed = Pack(content.dir(), out.path("sa"), out.path("res"), {}, tools.path("check.sh"));
  ASSERT_EQ(passed.status, 0) << passed.output;
  std::string error;
  auto bundle = engine::BundleFile::Open(out.path("sa/bundleresources"), &error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->payload(0), "second");
  EXPECT_FALSE(fs::exists(out.path("sa/.packing")));

  // A check that cannot be run fails the pack too.
  content.writeRaw("bundleresources/Texts/About.txt", "third");
  PackRun missing = Pack(content.dir(), out.path("sa"), out.path("res"), {}, tools.path("no-such-check"));
  EXPECT_EQ(missing.status, 1);
  // The text is still the one from the last pack that passed, so "third" never reached the output
  // folder.
  EXPECT_EQ(engine::BundleFile::Open(out.path("sa/bundleresources"), &error)->payload(0), "second");
}
