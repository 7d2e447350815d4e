// Objects of a template or scene that are copies of another template ("template"), edited in place.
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
using scene_test::Recorder;
using testing_support::LogCapture;
using testing_support::TempBundles;

namespace {

const char* kLamp = R"({
  "name": "Lamp", "layer": 2,
  "components": [{"type": "Recorder", "fields": {"speed": 1, "target": "Shade/Bulb", "label": "lamp"}}],
  "children": [{"name": "Shade", "children": [{"name": "Bulb", "components": [{"type": "Recorder", "fields": {"label": "bulb"}}]}]}]
})";

const char* kRoom = R"({
  "name": "Room",
  "components": [{"type": "Recorder", "fields": {"target": "Desk/Shade/Bulb", "parts": ["Desk", "Desk/Shade", "Desk/Plug"]}}],
  "children": [
    {"template": "Prefabs/Lamp.prefab", "name": "Desk", "active": false,
     "transform": {"localPosition": {"x": 3}},
     "fields": {"Recorder": {"speed": 5}},
     "components": [{"type": "Recorder", "fields": {"label": "added", "buddy": "Desk"}}],
     "children": [{"name": "Plug"}],
     "objects": {"Shade/Bulb": {"active": false, "layer": 4, "fields": {"Recorder": {"label": "dim"}},
                                "children": [{"name": "Filament"}]},
                 "Shade/Nowhere": {"active": false}}},
    {"template": "Prefabs/Lamp.prefab"},
    {"template": "Prefabs/Missing.prefab", "name": "Ghost"},
    {"name": "Plain", "fields": {"Recorder": {}}}
  ]
})";

class NestedTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    scene_test::RegisterTestComponents();
    scene_test::Events().clear();
    bundle = engine::AssetBundle::LoadFromFile(files.write(
        "bundleresources", {{"Prefabs/Lamp.prefab", kLamp},
                            {"Prefabs/Room.prefab", kRoom},
                            {"Prefabs/Loop.prefab", R"({"children": [{"template": "Prefabs/Loop2.prefab"}]})"},
                            {"Prefabs/Loop2.prefab", R"({"children": [{"template": "Prefabs/Loop.prefab"}]})"}}));
    ASSERT_NE(bundle, nullptr);
  }
  void TearDown() override {
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::Engine::Reset();
  }

  LogCapture log;
  TempBundles files;
  engine::AssetBundle* bundle = nullptr;
};

}  // namespace

TEST_F(NestedTemplates, ACopyOfATemplateIsEditedInPlace) {
  auto* room = bundle->LoadAsset<GameObject>("Prefabs/Room.prefab");
  ASSERT_NE(room, nullptr);
  GameObject* copy = engine::Instantiate(room);
  Transform* desk = copy->transform()->Find("Desk");
  ASSERT_NE(desk, nullptr);
  // The copy keeps the template's tree, layer and fields; the node renames, moves and deactivates it.
  EXPECT_FALSE(desk->gameObject()->activeSelf());
  EXPECT_EQ(desk->gameObject()->layer(), 2);
  EXPECT_EQ(desk->localPosition().x, 3.0f);
  Transform* bulb = desk->Find("Shade/Bulb");
  ASSERT_NE(bulb, nullptr);
  auto* lamp = desk->GetComponent<Recorder>();
  EXPECT_EQ(lamp->label, "lamp");
  EXPECT_EQ(lamp->speed, 5.0f);  // "fields" edits the first Recorder
  EXPECT_EQ(lamp->target.get(), bulb);  // the template's own reference points into this copy
  // Added components and children, and edits of objects inside the copy.
  ASSERT_EQ(desk->gameObject()->GetComponents<Recorder>().size(), 2u);
  auto* added = desk->gameObject()->GetComponents<Recorder>()[1];
  EXPECT_EQ(added->label, "added");
  EXPECT_EQ(added->buddy.get(), lamp);
  EXPECT_NE(desk->Find("Plug"), nullptr);
  EXPECT_FALSE(bulb->gameObject()->activeSelf());
  EXPECT_EQ(bulb->gameObject()->layer(), 4);
  EXPECT_EQ(bulb->GetComponent<Recorder>()->label, "dim");
  EXPECT_NE(bulb->Find("Filament"), nullptr);
  // The outer template's references see the copied part.
  auto* outer = copy->GetComponent<Recorder>();
  EXPECT_EQ(outer->target.get(), bulb);
  ASSERT_EQ(outer->parts.size(), 3u);
  EXPECT_EQ(outer->parts[1].get(), desk->Find("Shade")->gameObject());
  EXPECT_EQ(outer->parts[2].get(), desk->Find("Plug")->gameObject());
  // Without a name the copy keeps the template's; a second copy is independent of the first.
  Transform* second = copy->transform()->Find("Lamp");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->Find("Shade/Bulb")->gameObject()->activeSelf());
  EXPECT_EQ(second->GetComponent<Recorder>()->speed, 1.0f);

  // What could not be done is told, with the template's path, and the rest is built.
  EXPECT_TRUE(log.has(LogType::Warning, {"Prefabs/Room.prefab", "'Prefabs/Missing.prefab' not found"}));
  EXPECT_NE(copy->transform()->Find("Ghost"), nullptr);
  EXPECT_TRUE(log.has(LogType::Warning, {"Prefabs/Room.prefab", "no object at 'Shade/Nowhere'"}));
  EXPECT_TRUE(log.has(LogType::Warning, {"Prefabs/Room.prefab", "Plain", "\"fields\" edits the copy of a \"template\""}));
}

TEST_F(NestedTemplates, ATemplateThatIncludesItselfEnds) {
  auto* loop = bundle->LoadAsset<GameObject>("Prefabs/Loop.prefab");
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(log.has(LogType::Warning, {"Prefabs/Loop2.prefab", "'Prefabs/Loop.prefab' includes itself"}));
  // Loop holds a copy of Loop2, whose own copy of Loop was left empty.
  ASSERT_EQ(loop->transform()->childCount(), 1);
  Transform* inner = loop->transform()->GetChild(0);
  EXPECT_EQ(inner->name(), "Loop2");
  ASSERT_EQ(inner->childCount(), 1);
  EXPECT_EQ(inner->GetChild(0)->childCount(), 0);
}
