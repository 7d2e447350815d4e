/*
 * Checks asset loading against real bundle files written for each test: lookup by path and type,
 * references between configuration assets, asynchronous requests, unloading and built-in
 * resources. The fixture resets the engine, registers the two configuration types, writes a bundle
 * and opens it, and the tests then compare the pointers they get back to see that repeated loads
 * share one object. Asynchronous requests move forward only when the engine is stepped, so those
 * tests drive the frames themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Resources.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/TempBundles.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/serialize/LogCapture.h"
#include "engine/serialize/Serialize.h"
#include "engine/time/Time.h"

using engine::AssetBundle;
using engine::LogType;
using testing_support::LogCapture;
using testing_support::TempBundles;

namespace {

// A configuration asset with references to other assets.
struct TuningAsset : engine::ScriptableObject {
  // The member initialisers serve as defaults: a key absent from the document leaves its member as
  // constructed, which the tests check through label.
  int32_t Changed = 1;
  std::string label = "default";
  engine::Ptr<engine::Sprite> icon;
  // Unlike the Ptr members, this one keeps the path as the document spells it and hands out the
  // object through get().
  engine::AssetRef<engine::TextAsset> notes;
  engine::Ptr<engine::ScriptableObject> next;  // another configuration asset (may refer back)
  template <class F>
  static void Fields(F& f) {
    // The strings are the keys looked up in the JSON document, so they must match the keys in the
    // fixture's assets; a warning about a reference also quotes them.
    f("Changed", &TuningAsset::Changed)("label", &TuningAsset::label)("icon", &TuningAsset::icon);
    f("notes", &TuningAsset::notes)("next", &TuningAsset::next);
  }
};

struct OtherAsset : engine::ScriptableObject {
  float speed = 2;
  template <class F>
  static void Fields(F& f) {
    f("speed", &OtherAsset::speed);
  }
};

// 1 x 2 PNG: the top pixel opaque red, the bottom one half-transparent blue.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x02\x08\x06\x00\x00"
    "\x00\x99\x81\xb6\x27\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x44\x0c\xff\x1b\x00\x11\x79\x03"
    "\x7e\xda\x0f\x18\xc8\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    73);

// The eight values are interleaved by channel, so 8 / 2 gives 4 frames. Index 3 is the second
// channel of frame 1 (1.0) and index 5 the second channel of frame 2 (-1.0), the two extremes
// checked after loading.
std::string Wav() {
  // Two channels, 8 kHz, 4 frames.
  return engine::AudioClip::EncodeWav16(2, 8000, {0.0f, 0.5f, -0.5f, 1.0f, 0.25f, -1.0f, 0.0f, 0.0f});
}

// Owns the temporary files and borrows the bundle. The raw bundle pointer is not cleared by an
// unload, so a test that unloads it must not use it again.
class AssetLoads : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // The registered name is what "$type" in the asset documents refers to, so both types are
    // registered before anything is loaded.
    engine::ScriptableObject::Register<TuningAsset>("TuningAsset");
    engine::ScriptableObject::Register<OtherAsset>("OtherAsset");
    const std::string path = files.write(
        "bundleresources",
        {
            {"Texts/Readme.txt", "hello"},
            {"Sprites/Icon_Coin.png", kPng},
            {"Audio/Effect/Coin.wav", Wav()},
            {"XFiles/Tuning.asset",
             R"({"$type": "TuningAsset", "Changed": 7, "icon": "Sprites/Icon_Coin.png",
                 "notes": "texts/README.txt", "next": "XFiles/Other.asset"})"},
            {"XFiles/Other.asset", R"({"$type": "OtherAsset", "speed": 4.5})"},
            {"XFiles/Untyped.asset", R"({"Changed": 3})"},
            {"XFiles/Broken.asset", R"({"$type": "TuningAsset", "Changed": )"},
            {"XFiles/Dangling.asset", R"({"$type": "TuningAsset", "icon": "Sprites/Nothing.png", "label": "kept"})"},
        });
    bundle = AssetBundle::LoadFromFile(path);
    // A fatal failure in SetUp keeps the test body from running, so the tests use bundle without
    // checking it.
    ASSERT_NE(bundle, nullptr);
  }
  void TearDown() override {
    // Passing true also destroys the objects loaded from the bundles, so none is carried into the
    // next test.
    AssetBundle::UnloadAllAssetBundles(true);
    engine::Engine::Reset();
  }

  TempBundles files;
  AssetBundle* bundle = nullptr;
};

}  // namespace

TEST_F(AssetLoads, TypedAndDefaultLoads) {
  // The path differs from the stored one in case on purpose: lookup ignores case, while the
  // object's name comes from the stored spelling, without folder and extension.
  auto* text = bundle->LoadAsset<engine::TextAsset>("texts/readme.TXT");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "hello");
  EXPECT_EQ(text->name(), "Readme");

  // A PNG's default object is its texture; rows run upwards from the bottom.
  auto* texture = dynamic_cast<engine::Texture2D*>(bundle->LoadAsset("Sprites/Icon_Coin.png"));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 1);
  EXPECT_EQ(texture->height(), 2);
  EXPECT_EQ(texture->GetPixel32(0, 1), engine::Color32(255, 0, 0, 255));
  EXPECT_EQ(texture->GetPixel32(0, 0), engine::Color32(0, 0, 255, 128));
  auto* sprite = bundle->LoadAsset<engine::Sprite>("Sprites/Icon_Coin.png");
  ASSERT_NE(sprite, nullptr);
  // The sprite is built on the texture already loaded from the same path, not on a second copy.
  EXPECT_EQ(sprite->texture(), texture);
  EXPECT_EQ(sprite->rect().height, 2.0f);
  EXPECT_EQ(sprite->name(), "Icon_Coin");

  auto* clip = bundle->LoadAsset<engine::AudioClip>("Audio/Effect/Coin.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 8000);
  EXPECT_EQ(clip->samples(), 4);
  EXPECT_FLOAT_EQ(clip->length(), 4.0f / 8000.0f);
  // Samples pass through 16 bits, so full scale may be off by about 1/32768 (0.00003), which the
  // tolerance of 0.0001 covers.
  EXPECT_NEAR(clip->data()[3], 1.0f, 1e-4);
  EXPECT_NEAR(clip->data()[5], -1.0f, 1e-4);

  // Wrong type or missing path: nothing.
  EXPECT_EQ(bundle->LoadAsset<engine::AudioClip>("Sprites/Icon_Coin.png"), nullptr);
  EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("Texts/Missing.txt"), nullptr);
  // Loaded once: the same object again.
  EXPECT_EQ(bundle->LoadAsset("Texts/Readme.txt"), text);
  EXPECT_EQ(bundle->LoadAllAssets<engine::Texture2D>(), std::vector<engine::Texture2D*>{texture});
}

TEST_F(AssetLoads, ConfigurationAssetsResolveTheirReferences) {
  LogCapture log;
  auto* tuning = bundle->LoadAsset<TuningAsset>("XFiles/Tuning.asset");
  ASSERT_NE(tuning, nullptr);
  EXPECT_EQ(tuning->Changed, 7);
  EXPECT_EQ(tuning->label, "default");  // the constructor's default stays
  EXPECT_EQ(tuning->name(), "Tuning");
  // The same path gives a texture by default; here the field's declared type selects the sprite.
  EXPECT_EQ(tuning->icon.get(), bundle->LoadAsset<engine::Sprite>("Sprites/Icon_Coin.png"));
  EXPECT_EQ(tuning->notes.path(), "texts/README.txt");
  EXPECT_EQ(tuning->notes.get(), bundle->LoadAsset("Texts/Readme.txt"));
  // The field is declared with the base class, so the concrete type comes from the "$type" of the
  // referenced document.
  auto* other = dynamic_cast<OtherAsset*>(tuning->next.get());
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->speed, 4.5f);
  // This has to stay ahead of the dangling and broken assets below, which do write to the log.
  EXPECT_EQ(log.entries().size(), 0u);

  // Typed by a class the document does not hold: nothing; untyped document: the requested class.
  EXPECT_EQ(bundle->LoadAsset<OtherAsset>("XFiles/Tuning.asset"), nullptr);
  // Asking by base class finds the object already loaded as TuningAsset instead of building
  // another.
  EXPECT_EQ(bundle->LoadAsset<engine::ScriptableObject>("XFiles/Tuning.asset"), tuning);
  auto* untyped = bundle->LoadAsset<TuningAsset>("XFiles/Untyped.asset");
  ASSERT_NE(untyped, nullptr);
  EXPECT_EQ(untyped->Changed, 3);

  // A reference that finds nothing warns and the rest loads; a document that does not parse is an error.
  auto* dangling = bundle->LoadAsset<TuningAsset>("XFiles/Dangling.asset");
  ASSERT_NE(dangling, nullptr);
  EXPECT_EQ(dangling->label, "kept");
  EXPECT_FALSE(dangling->icon);
  EXPECT_TRUE(log.has(LogType::Warning, {"XFiles/Dangling.asset", "'icon'", "Sprites/Nothing.png"}));
  EXPECT_EQ(bundle->LoadAsset("XFiles/Broken.asset"), nullptr);
  EXPECT_TRUE(log.has(LogType::Error, {"XFiles/Broken.asset", "parse error"}));
}

TEST_F(AssetLoads, AsyncRequestsAreDoneInTheNextFrame) {
  auto sprite = bundle->LoadAssetAsync<engine::Sprite>("Sprites/Icon_Coin.png");
  auto clip = bundle->LoadAssetAsync("audio/effect/coin.wav");
  auto config = bundle->LoadAssetAsync<TuningAsset>("XFiles/Tuning.asset");
  // A path that finds nothing still yields a request, which finishes like the others but with a
  // null asset.
  auto missing = bundle->LoadAssetAsync("Nowhere/Nothing.prefab");
  for (auto* r : {sprite.get(), clip.get(), config.get(), missing.get()}) {
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(r->asset(), nullptr);
  }
  engine::Engine::Step();
  for (auto* r : {sprite.get(), clip.get(), config.get(), missing.get()}) EXPECT_TRUE(r->isDone()) << r->path();
  // Synchronous and asynchronous loads share the loaded object.
  EXPECT_EQ(sprite->asset(), bundle->LoadAsset<engine::Sprite>("Sprites/Icon_Coin.png"));
  EXPECT_NE(clip->assetAs<engine::AudioClip>(), nullptr);
  ASSERT_NE(config->assetAs<TuningAsset>(), nullptr);
  EXPECT_EQ(config->assetAs<TuningAsset>()->Changed, 7);
  EXPECT_EQ(missing->asset(), nullptr);
  EXPECT_EQ(engine::AssetLoader::pending(), 0u);
}

namespace {

// Asks for an asset in its first Update and notes the frame in which the request is done.
class Requester : public engine::Behaviour {
 public:
  AssetBundle* bundle = nullptr;
  std::shared_ptr<engine::AssetBundleRequest> request;
  // -1 means not yet happened; Update relies on it to record only the first frame in which the
  // request is seen done.
  int32_t askedIn = -1;
  int32_t doneIn = -1;
  void Update() override {
    // The two branches exclude each other, so completion is first looked at in an Update after the
    // asking one. The bundle must be set before the first Update runs.
    if (!request) {
      request = bundle->LoadAssetAsync<engine::TextAsset>("Texts/Readme.txt");
      askedIn = engine::Time::frameCount();
    } else if (doneIn < 0 && request->isDone()) {
      doneIn = engine::Time::frameCount();
    }
  }
};

}  // namespace

TEST_F(AssetLoads, RequestsMadeDuringAFrameCompleteInTheNextOne) {
  auto* requester = engine::GameObject::Create("requester")->AddComponent<Requester>();
  requester->bundle = bundle;
  for (int i = 0; i < 4; ++i) engine::Engine::Step();
  // Stops here if Update never ran, since request would then be null and is dereferenced below.
  ASSERT_GE(requester->askedIn, 0);
  // If the request is made in frame n, Update already sees it done in frame n + 1, so requests
  // complete before that frame's Update.
  EXPECT_EQ(requester->doneIn, requester->askedIn + 1);
  ASSERT_NE(requester->request->assetAs<engine::TextAsset>(), nullptr);
}

TEST_F(AssetLoads, UnloadingDestroysOrKeepsTheLoadedObjects) {
  engine::Ptr<engine::Object> text = bundle->LoadAsset("Texts/Readme.txt");
  // A Ptr tests false once its object is destroyed, which the raw pointer cannot show.
  engine::Ptr<AssetBundle> handle = bundle;
  bundle->Unload(false);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(text);  // still usable
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());

  // The file can be opened again once the first bundle is unloaded. The text still belongs to that
  // first load, so unloading this bundle with true leaves it alone.
  AssetBundle* again = AssetBundle::LoadFromFile(files.path("bundleresources"));
  ASSERT_NE(again, nullptr);
  engine::Ptr<engine::Object> sprite = again->LoadAsset<engine::Sprite>("Sprites/Icon_Coin.png");
  engine::Ptr<engine::Object> texture = again->LoadAsset("Sprites/Icon_Coin.png");
  // Without this, the checks after the unload would also pass if nothing had been loaded.
  ASSERT_TRUE(sprite && texture);
  again->Unload(true);
  EXPECT_FALSE(sprite);
  EXPECT_FALSE(texture);
  EXPECT_TRUE(text);
}

TEST_F(AssetLoads, BuiltInResourcesLoadWithoutExtension) {
  files.write("resources", {{"translations.json", "{\"en\": {}}"}, {"Sprites/Logo.png", kPng}});
  // The folder must be set before the first load, as it tells Resources where to find the file
  // just written.
  engine::Resources::folder(files.dir());
  auto* translations = engine::Resources::Load<engine::TextAsset>("translations");
  ASSERT_NE(translations, nullptr);
  EXPECT_EQ(translations->text(), "{\"en\": {}}");
  // Case is ignored here too, and the requested type picks the sprite from the PNG.
  EXPECT_NE(engine::Resources::Load<engine::Sprite>("sprites/logo"), nullptr);
  EXPECT_EQ(engine::Resources::Load("Sprites/Nothing"), nullptr);
  EXPECT_EQ(engine::Resources::LoadAll<engine::Texture2D>("Sprites").size(), 1u);
  // Built-in resources are not among the loaded bundles.
  EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles(), std::vector<AssetBundle*>{bundle});

  auto request = engine::Resources::LoadAsync<engine::TextAsset>("translations");
  EXPECT_FALSE(request->isDone());
  engine::Engine::Step();
  EXPECT_EQ(request->asset(), translations);
  engine::Resources::folder("");
}
