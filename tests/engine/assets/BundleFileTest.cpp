/*
 * Pins down the bundle format and the ways a bundle can be opened, by writing bundles with
 * BundleWriter and reading them back. The plain tests work on bytes in memory: they build an
 * archive, patch a copy and check which reason FromBytes gives. The BundleOpening tests go through
 * files on disk and the engine's list of loaded bundles, which is shared by the whole process, so
 * the fixture empties it after each test. Asynchronous loads finish inside Engine::Step, so a
 * request has to be stepped before its result is checked.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/Caching.h"
#include "engine/assets/Hash128.h"
#include "engine/core/Engine.h"
#include "engine/assets/TempBundles.h"
#include "engine/serialize/LogCapture.h"

using engine::BundleFile;
using engine::BundleWriter;
using engine::Hash128;
using engine::LogType;
using testing_support::LogCapture;
using testing_support::TempBundles;

TEST(Hash128, Md5AndHexForm) {
  // The MD5 of "abc" is a published test vector.
  Hash128 h = Hash128::Compute("abc");
  EXPECT_EQ(h.ToString(), "900150983cd24fb0d6963f7d28e17f72");
  // Parsing takes upper-case digits as well, while ToString writes lower-case ones. Text that is
  // no hash gives an invalid value instead of an error, so callers have to ask isValid().
  EXPECT_EQ(Hash128::Parse("900150983CD24FB0D6963F7D28E17F72"), h);
  EXPECT_FALSE(Hash128::Parse("not a hash").isValid());
  EXPECT_FALSE(Hash128().isValid());
}

TEST(BundleFile, EntriesReadBackAndLookUpsIgnoreCase) {
  BundleWriter writer;
  ASSERT_TRUE(writer.add("XFiles/Sites/Zodirozo_Zoredev.asset", "{\"a\":1}"));
  // The explicit length matters: the payload starts with a zero byte, and a plain C string would
  // end there and store nothing.
  ASSERT_TRUE(writer.add("Sprites/Icon_Coin.png", std::string("\0\1\2", 3)));
  ASSERT_TRUE(writer.add("empty.txt", ""));
  std::string error;
  // Lookups ignore case, so this path would share its key with the icon added above. The refused
  // add must leave no trace, which is why the file further down has three entries and not four.
  EXPECT_FALSE(writer.add("sprites/ICON_COIN.png", "x", &error));
  EXPECT_NE(error.find("differs only in case"), std::string::npos);

  auto file = BundleFile::FromBytes(writer.build(), "bundleresources", &error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->name(), "bundleresources");
  ASSERT_EQ(file->entryCount(), 3u);
  // An entry carries two spellings: the lower-cased key that lookups compare, and the path as it
  // was written.
  EXPECT_EQ(file->entry(0).key, "xfiles/sites/zodirozo_zoredev.asset");
  EXPECT_EQ(file->entry(0).path, "XFiles/Sites/Zodirozo_Zoredev.asset");
  EXPECT_EQ(file->find("XFILES/sites/ZODIROZO_zoredev.ASSET"), 0);
  EXPECT_EQ(file->find("Sprites/Icon_Coin.png"), 1);
  // A lookup needs the whole path with its extension, and a miss is -1, not an error.
  EXPECT_EQ(file->find("Sprites/Icon_Coin"), -1);
  EXPECT_EQ(file->payload(1), std::string("\0\1\2", 3));
  EXPECT_EQ(file->payload(2), "");
  // The stored hash is the MD5 of everything before it.
  std::string bytes = writer.build();
  // This hashes a second build() against the file made from the first, so build() must be
  // repeatable and give the same bytes each time. The last 16 bytes are the stored hash itself and
  // are left out.
  EXPECT_EQ(file->hash(), Hash128::Compute(bytes.data(), bytes.size() - 16));
}

TEST(BundleFile, DamagedFilesAreRefused) {
  BundleWriter writer;
  writer.add("a.txt", "hello world");
  writer.add("b.txt", "second entry");
  const std::string good = writer.build();

  auto withVersion = [&](uint32_t version) {
    std::string bytes = good;
    // The version is the four bytes at offset 8. The trailer hash is worked out again over the
    // patched bytes, so that the refusal comes from the version and not from the checksum.
    std::memcpy(bytes.data() + 8, &version, 4);
    Hash128 h = Hash128::Compute(bytes.data(), bytes.size() - 16);
    std::memcpy(bytes.data() + bytes.size() - 16, h.bytes, 16);
    return bytes;
  };
  // The header's entry count changed (the trailer hash made right again).
  auto withCount = [&](const std::string& base, uint32_t count) {
    std::string bytes = base;
    std::memcpy(bytes.data() + 16, &count, 4);
    Hash128 h = Hash128::Compute(bytes.data(), bytes.size() - 16);
    std::memcpy(bytes.data() + bytes.size() - 16, h.bytes, 16);
    return bytes;
  };
  const std::string empty = BundleWriter().build();
  auto flipped = [&](size_t offsetFromEnd) {
    std::string bytes = good;
    // Toggling one bit is sure to change the byte whatever its value was. The trailer is left
    // alone here, so the stored hash no longer matches.
    bytes[bytes.size() - offsetFromEnd] ^= 0x20;
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // Each reason is a part of the expected message. flipped(20) lands four bytes before the 16-byte
  // trailer and flipped(1) on its last byte. The index of `good` takes 46 bytes, two entries of 18
  // bytes plus a five-letter path each (2 x 23). Dividing 46 by the smallest entry, 18, gives the
  // "at most 2" of the message, so a count of 3 fails on that bound, while a count of 1 passes it
  // and fails on the size.
  const Case cases[] = {
      {"payload byte changed", flipped(20), "checksum"},
      {"checksum byte changed", flipped(1), "checksum"},
      {"cut short", good.substr(0, good.size() - 5), "checksum"},
      {"too short to be one", good.substr(0, 10), "not a bundle"},
      {"other file", std::string("PK\3\4 something else entirely, long enough"), "not a bundle"},
      {"newer version", withVersion(2), "version 2"},
      // Refused before anything is reserved for the entries: none is smaller than 18 bytes.
      {"count of an empty index", withCount(empty, 4294967295u), "entry count 4294967295 does not fit in an index of 0 bytes"},
      {"count past the index", withCount(good, 3), "entry count 3 does not fit in an index of 46 bytes (at most 2"},
      {"count below the index", withCount(good, 1), "index size does not match its entries"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(BundleFile::FromBytes(c.bytes, "x", &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  // Writing the true count back gives a good file again, which shows that the refusals above come
  // from the changed values and not from the patching. It also passes a null error pointer.
  EXPECT_TRUE(BundleFile::FromBytes(withCount(good, 2), "x", nullptr));
}

class BundleOpening : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  // Bundles are unloaded before the engine is reset, and `files` is destroyed only after TearDown,
  // so its files outlast the bundles opened from them.
  void TearDown() override {
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::Engine::Reset();
  }
  TempBundles files;
};

TEST_F(BundleOpening, MissingAndDamagedFilesGiveNoBundle) {
  const std::string good = files.write("goodbundle", {{"a.txt", "A"}});
  std::string damaged = files.read("goodbundle");
  // The trailer hash is not renewed after this change, so the checksum is what fails.
  damaged[20] ^= 1;
  files.writeRaw("damagedbundle", damaged);

  LogCapture log;
  EXPECT_EQ(engine::AssetBundle::LoadFromFile(files.path("missingbundle")), nullptr);
  EXPECT_TRUE(log.has(LogType::Error, {"missingbundle", "not found"}));
  EXPECT_EQ(engine::AssetBundle::LoadFromFile(files.path("damagedbundle")), nullptr);
  EXPECT_TRUE(log.has(LogType::Error, {"damagedbundle", "checksum"}));

  // A header whose entry count the file cannot hold: the ordinary error with its reason, on both paths.
  std::string huge = BundleWriter().build();
  const uint32_t count = 4294967295u;
  std::memcpy(huge.data() + 16, &count, 4);
  const Hash128 hugeHash = Hash128::Compute(huge.data(), huge.size() - 16);
  std::memcpy(huge.data() + huge.size() - 16, hugeHash.bytes, 16);
  files.writeRaw("hugebundle", huge);
  EXPECT_EQ(engine::AssetBundle::LoadFromFile(files.path("hugebundle")), nullptr);
  EXPECT_TRUE(log.has(LogType::Error, {"Unable to open asset bundle", "hugebundle", "entry count 4294967295"}));
  // An asynchronous load fails by finishing: after the step isDone() is true and assetBundle() is
  // null. The count of two further down is one message from each of the two ways of loading.
  auto hugeAsync = engine::AssetBundle::LoadFromFileAsync(files.path("hugebundle"));
  engine::Engine::Step();
  EXPECT_TRUE(hugeAsync->isDone());
  EXPECT_EQ(hugeAsync->assetBundle(), nullptr);
  EXPECT_EQ(log.count(LogType::Error, "entry count 4294967295"), 2);

  auto missing = engine::AssetBundle::LoadFromFileAsync(files.path("missingbundle"));
  auto corrupt = engine::AssetBundle::LoadFromFileAsync(files.path("damagedbundle"));
  auto fine = engine::AssetBundle::LoadFromFileAsync(good);
  // The optional second argument is the hash the caller expects. The file is sound, so only the
  // comparison with that hash can make this request fail.
  auto wrongHash = engine::AssetBundle::LoadFromFileAsync(good, Hash128::Compute("other"));
  EXPECT_FALSE(missing->isDone());
  EXPECT_FALSE(fine->isDone());
  engine::Engine::Step();
  // One step finishes all four requests, and the failed ones do not hold up the good one.
  for (auto* r : {missing.get(), corrupt.get(), fine.get(), wrongHash.get()}) EXPECT_TRUE(r->isDone()) << r->path();
  EXPECT_EQ(missing->assetBundle(), nullptr);
  EXPECT_EQ(corrupt->assetBundle(), nullptr);
  EXPECT_EQ(wrongHash->assetBundle(), nullptr);
  ASSERT_NE(fine->assetBundle(), nullptr);
  EXPECT_EQ(fine->assetBundle()->name(), "goodbundle");
  EXPECT_TRUE(log.has(LogType::Error, {"damagedbundle", "checksum"}));
  EXPECT_TRUE(log.has(LogType::Error, {"goodbundle", "differs from the expected"}));

  // The same bundle cannot be open twice.
  log.clear();
  EXPECT_EQ(engine::AssetBundle::LoadFromFile(good), nullptr);
  EXPECT_TRUE(log.has(LogType::Error, {"already loaded"}));
  // Only the one good request left a bundle in the list; no failed load did.
  EXPECT_EQ(engine::AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
}

TEST_F(BundleOpening, ManifestListsBundlesAndAnswersTheCacheQuestion) {
  const std::string resources = files.write("bundleresources", {{"a.txt", "A"}});
  // The last argument makes this a scene bundle, which isStreamedSceneAssetBundle() reports below.
  const std::string scenes = files.write("bundlescenes", {{"Assets/x.scene", "{}"}}, true);
  engine::AssetBundleManifest manifest;
  Hash128 resourcesHash, scenesHash;
  ASSERT_TRUE(BundleFile::ReadStoredHash(resources, resourcesHash));
  ASSERT_TRUE(BundleFile::ReadStoredHash(scenes, scenesHash));
  manifest.Add("bundleresources", resourcesHash);
  manifest.Add("bundlescenes", scenesHash);
  // The manifest is itself an asset inside a bundle. It is written here through the constants but
  // opened below by literal names, so changing either constant fails the test.
  files.write(engine::AssetBundleManifest::kFileName, {{engine::AssetBundleManifest::kAssetName, manifest.ToJsonText()}});

  engine::Caching::folder(files.dir());
  engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(files.path("StreamingAssets"));
  ASSERT_NE(bundle, nullptr);
  auto* loaded = bundle->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetAllAssetBundles(), (std::vector<std::string>{"bundleresources", "bundlescenes"}));
  EXPECT_EQ(loaded->GetAssetBundleHash("bundlescenes"), scenesHash);
  EXPECT_FALSE(loaded->GetAssetBundleHash("nothing").isValid());

  // Name and hash must both fit: the right name with another bundle's hash is not cached, and
  // neither is an unknown name with a real hash.
  EXPECT_TRUE(engine::Caching::IsVersionCached("bundleresources", resourcesHash));
  EXPECT_FALSE(engine::Caching::IsVersionCached("bundleresources", scenesHash));
  EXPECT_FALSE(engine::Caching::IsVersionCached("notabundle", resourcesHash));

  engine::AssetBundle* sceneBundle = engine::AssetBundle::LoadFromFile(scenes);
  ASSERT_NE(sceneBundle, nullptr);
  EXPECT_TRUE(sceneBundle->isStreamedSceneAssetBundle());
  // Scene paths come back in lower case, although this one was written as "Assets/x.scene".
  EXPECT_EQ(sceneBundle->GetAllScenePaths(), std::vector<std::string>{"assets/x.scene"});
  EXPECT_EQ(sceneBundle->hash(), scenesHash);
  engine::Caching::folder("");
}

TEST(AssetBundleManifest, NamesThatArePathsAreRefused) {
  const std::string hash = std::string(32, 'a');
  struct Case {
    std::string name;
    bool read;
  };
  // Dots inside a name are fine, as in "a..b". What is refused is a slash anywhere, or a name that
  // is nothing but "." or "..".
  const std::vector<Case> cases = {{"bundleresources", true}, {"a..b", true},   {"../db.sqlite", false},
                                   {"sub/bundle", false},    {"/etc/passwd", false}, {"..", false},
                                   {".", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::JsonDocument doc;
    ASSERT_TRUE(doc.parse("{\"bundles\": [{\"name\": \"" + c.name + "\", \"hash\": \"" + hash + "\"}]}"));
    engine::AssetBundleManifest manifest;
    std::string error;
    EXPECT_EQ(manifest.ReadJson(doc.root(), &error), c.read) << error;
    if (!c.read) {
      EXPECT_NE(error.find("names a path"), std::string::npos) << error;
      // A refused manifest must list nothing, so that a caller who overlooks the error gets no
      // bundle names from it.
      EXPECT_TRUE(manifest.GetAllAssetBundles().empty());
    }
  }
}
