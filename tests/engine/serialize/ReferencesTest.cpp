/*
 * Writes a struct of object, transform, list and asset references to JSON and reads it back, with
 * a log capture watching for warnings. One test takes live objects through the whole round trip by
 * instance id. The other feeds in references that cannot be resolved and expects empty fields, a
 * warning for each and a successful read. The engine is reset before and after each test, so
 * objects made by one do not reach the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/serialize/LogCapture.h"
#include "engine/serialize/Serialize.h"

using engine::LogType;
using testing_support::LogCapture;

namespace {

struct Links {
  engine::Ptr<engine::GameObject> object;
  engine::Ptr<engine::Transform> transform;
  std::vector<engine::Ptr<engine::GameObject>> list;
  engine::AssetRef<engine::Object> asset;
  template <class F>
  static void Fields(F& f) {
    // These names are the JSON keys, and the warnings quote them too, with an index for a list
    // element, as in 'list[0]'.
    f("object", &Links::object)("transform", &Links::transform)("list", &Links::list)("asset", &Links::asset);
  }
};

class References : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
};

}  // namespace

TEST_F(References, LiveObjectsByInstanceIdRoundTrip) {
  engine::GameObject* a = engine::GameObject::Create("A");
  engine::GameObject* b = engine::GameObject::Create("B");
  Links links;
  links.object = a;
  links.transform = b->transform();
  // The null element checks that an empty reference keeps its place: the list must come back with
  // two elements, the second one empty, and without a warning.
  links.list = {b, nullptr};
  const std::string text = engine::ToJson(links);
  EXPECT_NE(text.find("{\"id\":" + std::to_string(a->GetInstanceID()) + "}"), std::string::npos) << text;

  Links copy;
  LogCapture log;
  ASSERT_TRUE(engine::JsonOverwrite(copy, text, "links.json"));
  EXPECT_EQ(log.entries().size(), 0u);
  EXPECT_EQ(copy.object.get(), a);
  EXPECT_EQ(copy.transform.get(), b->transform());
  ASSERT_EQ(copy.list.size(), 2u);
  EXPECT_EQ(copy.list[0].get(), b);
  EXPECT_FALSE(copy.list[1]);

  // A transform reference given a game object's id takes that object's transform.
  ASSERT_TRUE(engine::JsonOverwrite(copy, "{\"transform\": {\"id\": " + std::to_string(a->GetInstanceID()) + "}}"));
  EXPECT_EQ(copy.transform.get(), a->transform());
}

TEST_F(References, UnresolvableReferencesWarnAndStayEmpty) {
  engine::GameObject* a = engine::GameObject::Create("A");
  // The id is taken while the object still exists. After the destroy it names nothing, which is
  // the case the transform field needs.
  const int32_t gone = a->GetInstanceID();
  engine::Object::DestroyImmediate(a);
  Links links;
  LogCapture log;
  // The read returns true although none of the four references resolves, because a bad reference
  // is a warning and not a parse failure. The last argument is the source name that the warnings
  // repeat.
  ASSERT_TRUE(engine::JsonOverwrite(links, R"({"object": "Some/Path", "transform": {"id": )" + std::to_string(gone) +
                                               R"(}, "asset": "Sprites/Missing.png", "list": [3]})",
                                    "refs.asset"));
  EXPECT_FALSE(links.object);
  EXPECT_FALSE(links.transform);
  EXPECT_FALSE(links.asset);
  EXPECT_EQ(links.asset.path(), "Sprites/Missing.png");  // kept, and written back as it was
  EXPECT_NE(engine::ToJson(links).find("\"asset\":\"Sprites/Missing.png\""), std::string::npos);
  EXPECT_TRUE(log.has(LogType::Warning, {"refs.asset", "'object'", "inside a scene or template"}));
  EXPECT_TRUE(log.has(LogType::Warning, {"refs.asset", "'transform'", "instance id"}));
  EXPECT_TRUE(log.has(LogType::Warning, {"refs.asset", "'asset'", "not found"}));
  // The bare number 3 is not a form of reference, so the message is about the kind of value and
  // not about a failed lookup.
  EXPECT_TRUE(log.has(LogType::Warning, {"refs.asset", "'list[0]'", "expected reference"}));
}
