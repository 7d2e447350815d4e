/*
 * Loads object templates from a bundle written for each test and checks what the copies made from
 * them look like. The fixture resets the engine, registers the component types the templates name
 * and loads the bundle. Each test then fetches a template, instantiates it and inspects the copy's
 * pose, references and wake-up events. The events go to a log shared by the tests, which has to be
 * cleared before counting. Templates stay dormant throughout, and a live object can be cloned the
 * same way.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/TempBundles.h"
#include "engine/core/Engine.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/serialize/LogCapture.h"

using engine::GameObject;
using engine::LogType;
using engine::Transform;
using scene_test::CountOf;
using scene_test::Events;
using scene_test::IndexOf;
using scene_test::Recorder;
using testing_support::LogCapture;
using testing_support::TempBundles;

namespace {

// Reference paths start at the template's root, not at the object holding the component: the "."
// in Body's Recorder means the root. A reference may be a plain path or an object with a "ref"
// key. Coordinates left out of localPosition are 0, so the root sits at (5, 0, 0). Body's Recorder
// is disabled and Light is inactive, which gives the wake-up checks their two exceptions.
const char* kCoinTemplate = R"({
  "name": "CoinTemplate",
  "layer": 3,
  "tag": "Coin",
  "transform": {"localPosition": {"x": 5}, "localScale": {"x": 2, "y": 2, "z": 2}},
  "components": [
    {"type": "Recorder", "fields": {"speed": 4, "target": "Body/Light", "buddy": {"ref": "Body"},
                                    "parts": [".", "Body", "Body/Light"]}}
  ],
  "children": [
    {"name": "Body", "transform": {"localPosition": {"y": 1}},
     "components": [{"type": "Recorder", "enabled": false, "fields": {"label": "body", "buddy": "."}}],
     "children": [{"name": "Light", "active": false, "components": [{"type": "Recorder"}]}]}
  ]
})";

class Templates : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // Has to come before any template is loaded, since templates name their components by
    // registered type.
    scene_test::RegisterTestComponents();
    Events().clear();
    bundle = engine::AssetBundle::LoadFromFile(files.write(
        "bundleresources", {{"Prefabs/Coin.prefab", kCoinTemplate},
                            {"Prefabs/Odd.prefab", R"({"components": [{"type": "NoSuchThing"}, {"type": "Recorder",
                               "fields": {"target": "Nowhere", "speed": "fast"}}], "colour": 1})"}}));
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can use bundle
    // without checking it.
    ASSERT_NE(bundle, nullptr);
  }
  void TearDown() override {
    // Unloads before the engine is reset, and before files is destroyed along with the fixture.
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::Engine::Reset();
  }

  TempBundles files;
  // Not owned: the bundle is released by the unload call in TearDown.
  engine::AssetBundle* bundle = nullptr;
};

}  // namespace

TEST_F(Templates, TemplatesLoadAsDormantObjectTrees) {
  auto* prototype = bundle->LoadAsset<GameObject>("Prefabs/Coin.prefab");
  ASSERT_NE(prototype, nullptr);
  // The "name" in the JSON, CoinTemplate, gives way to the file name.
  EXPECT_EQ(prototype->name(), "Coin");  // the asset's name is its file name
  EXPECT_TRUE(prototype->activeSelf());
  // Active by its own flag but not in the hierarchy. A copy takes over the flag and can wake,
  // while the template itself does not.
  EXPECT_FALSE(prototype->activeInHierarchy());
  EXPECT_TRUE(Events().empty());  // nothing of a template wakes
  // Its components can be read like any object's.
  auto* recorder = prototype->GetComponent<Recorder>();
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(recorder->speed, 4.0f);
  EXPECT_EQ(recorder->target.get(), prototype->transform()->Find("Body/Light"));
  EXPECT_EQ(prototype->layer(), 3);
  EXPECT_EQ(prototype->tag(), "Coin");
  // The path is matched without regard to case, and asking for a component type yields the one on
  // the template's root. Repeated loads return the same objects, not new copies.
  EXPECT_EQ(bundle->LoadAsset<Transform>("prefabs/coin.prefab"), prototype->transform());
  EXPECT_EQ(bundle->LoadAsset<Recorder>("Prefabs/Coin.prefab"), recorder);
  // Templates are not found as scene objects.
  EXPECT_EQ(engine::FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(Templates, InstantiateCopiesWithInternalReferencesAndCloneName) {
  auto* prototype = bundle->LoadAsset<GameObject>("Prefabs/Coin.prefab");
  ASSERT_NE(prototype, nullptr);
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->position({0, 10, 0});

  // The position is in world space even with a parent. The parent stands at y = 10, so the copy's
  // local position becomes (1, -8, 3). The template's own position is replaced, while its scale is
  // kept.
  GameObject* copy = engine::Instantiate(prototype, {1, 2, 3}, engine::Quaternion::identity(), parent->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Coin(Clone)");
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
  EXPECT_EQ(copy->transform()->position(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(copy->transform()->localScale(), engine::Vector3(2, 2, 2));
  EXPECT_EQ(copy->layer(), 3);
  Transform* body = copy->transform()->Find("Body");
  Transform* light = copy->transform()->Find("Body/Light");
  ASSERT_TRUE(body && light);
  EXPECT_EQ(body->gameObject()->name(), "Body");
  EXPECT_FALSE(light->gameObject()->activeSelf());

  auto* rootRecorder = copy->GetComponent<Recorder>();
  auto* bodyRecorder = body->GetComponent<Recorder>();
  // Stops the test here if either is missing, since both are dereferenced below.
  ASSERT_TRUE(rootRecorder && bodyRecorder);
  // References inside the template point at the copies.
  EXPECT_EQ(rootRecorder->target.get(), light);
  // The two recorders refer to each other, so neither order of building the objects would have
  // both targets ready. The links must still end up between the copies.
  EXPECT_EQ(rootRecorder->buddy.get(), bodyRecorder);
  EXPECT_EQ(bodyRecorder->buddy.get(), rootRecorder);
  ASSERT_EQ(rootRecorder->parts.size(), 3u);
  EXPECT_EQ(rootRecorder->parts[0].get(), copy);
  EXPECT_EQ(rootRecorder->parts[2].get(), light->gameObject());
  EXPECT_FALSE(bodyRecorder->enabled());
  EXPECT_EQ(bodyRecorder->label, "body");

  // Awake for every component of an active object; OnEnable only for enabled ones; Start waits for a frame.
  EXPECT_EQ(CountOf("Awake:Coin(Clone)"), 1);
  EXPECT_EQ(CountOf("OnEnable:Coin(Clone)"), 1);
  EXPECT_EQ(CountOf("Awake:Body"), 1);
  EXPECT_EQ(CountOf("OnEnable:Body"), 0);
  // Light is inactive in the template and stays so in the copy, so its component does not even get
  // Awake.
  EXPECT_EQ(CountOf("Awake:Light"), 0);
  EXPECT_EQ(CountOf("Start:Coin(Clone)"), 0);
  engine::Engine::Step();
  // Start and the first Update come in the same frame, in that order.
  EXPECT_LT(IndexOf("Start:Coin(Clone)"), IndexOf("Update:Coin(Clone)"));

  // The template itself is untouched.
  EXPECT_EQ(prototype->GetComponent<Recorder>()->target.get(), prototype->transform()->Find("Body/Light"));
}

TEST_F(Templates, PlacementVariants) {
  auto* prototype = bundle->LoadAsset<GameObject>("Prefabs/Coin.prefab");
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->position({0, 10, 0});

  // Under a parent keeping the template's local pose.
  GameObject* local = engine::Instantiate(prototype, parent->transform());
  // The template's local pose is kept as it is. The parent's offset of 10 in y then shows up in
  // the world position only.
  EXPECT_EQ(local->transform()->localPosition(), engine::Vector3(5, 0, 0));
  EXPECT_EQ(local->transform()->position(), engine::Vector3(5, 10, 0));
  // Given local placement.
  GameObject* placed = engine::InstantiateLocal(prototype, parent->transform(), {0, 0, 7},
                                                engine::Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(placed->transform()->localPosition(), engine::Vector3(0, 0, 7));
  EXPECT_EQ(placed->transform()->localRotation(), engine::Quaternion::Euler(0, 90, 0));
  // No parent: at the template's own pose, at the root.
  GameObject* loose = engine::Instantiate(prototype);
  EXPECT_EQ(loose->transform()->parent(), nullptr);
  EXPECT_EQ(loose->transform()->position(), engine::Vector3(5, 0, 0));
  // A component stands for its object; the matching component of the copy comes back.
  Recorder* viaComponent = engine::Instantiate(prototype->GetComponent<Recorder>());
  ASSERT_NE(viaComponent, nullptr);
  EXPECT_EQ(viaComponent->gameObject()->name(), "Coin(Clone)");
  EXPECT_EQ(viaComponent->speed, 4.0f);
}

TEST_F(Templates, CloningALiveObjectCopiesItsCurrentState) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* live = engine::Instantiate(bundle->LoadAsset<GameObject>("Prefabs/Coin.prefab"));
  auto* recorder = live->GetComponent<Recorder>();
  // Differs from the template's 4, so a copy with 9 must have been made from the live object's
  // state.
  recorder->speed = 9;
  recorder->parts.push_back(outside);
  live->AddComponent<scene_test::Unregistered>();
  // Removes the events of the first instantiation, so the count at the end covers the clone alone.
  Events().clear();

  // Has to exist before the clone is made, because the warning about the unregistered component is
  // logged during that call.
  LogCapture log;
  GameObject* copy = engine::Instantiate(live);
  // The suffix is added to the current name, even if that already ends in one.
  EXPECT_EQ(copy->name(), "Coin(Clone)(Clone)");
  auto* copied = copy->GetComponent<Recorder>();
  EXPECT_EQ(copied->speed, 9.0f);
  // Three parts from the template plus the one pushed above.
  ASSERT_EQ(copied->parts.size(), 4u);
  EXPECT_EQ(copied->parts[1].get(), copy->transform()->Find("Body")->gameObject());  // into the copy
  EXPECT_EQ(copied->parts[3].get(), outside);                                         // outside: kept
  EXPECT_EQ(copied->target.get(), copy->transform()->Find("Body/Light"));
  // A component whose type is not registered is left out of the copy with a warning, and the rest
  // is still cloned.
  EXPECT_EQ(copy->GetComponent<scene_test::Unregistered>(), nullptr);
  EXPECT_TRUE(log.has(LogType::Warning, {"unregistered type"}));
  EXPECT_EQ(CountOf("Awake:Coin(Clone)(Clone)"), 1);
}

TEST_F(Templates, FaultsInATemplateWarnAndTheRestIsBuilt) {
  // Created before the load, since the template's faults are reported while LoadAsset builds it,
  // not when the bundle is opened in SetUp.
  LogCapture log;
  auto* odd = bundle->LoadAsset<GameObject>("Prefabs/Odd.prefab");
  ASSERT_NE(odd, nullptr);
  auto* recorder = odd->GetComponent<Recorder>();
  ASSERT_NE(recorder, nullptr);
  // The text given for speed is refused, and the field reads 1. The unknown component listed ahead
  // of this Recorder did not stop it from being built.
  EXPECT_EQ(recorder->speed, 1.0f);
  EXPECT_FALSE(recorder->target);
  EXPECT_EQ(log.count(LogType::Error), 0);
  // Each fault gets its own warning with the asset's path, and field faults also name the
  // component and field.
  EXPECT_TRUE(log.has(LogType::Warning, {"Prefabs/Odd.prefab", "NoSuchThing"}));
  EXPECT_TRUE(log.has(LogType::Warning, {"Prefabs/Odd.prefab", "Recorder.speed", "expected number"}));
  EXPECT_TRUE(log.has(LogType::Warning, {"Prefabs/Odd.prefab", "Recorder.target", "'Nowhere'", "names no object"}));
  EXPECT_TRUE(log.has(LogType::Warning, {"Prefabs/Odd.prefab", "unknown field", "colour"}));
}
