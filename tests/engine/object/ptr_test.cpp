// Ptr<T> weak handles and instance ids.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/EngineTestFixture.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

using namespace engine;

namespace {

class Thing : public Behaviour {};
class Other : public Behaviour {};

using PtrTest = tibbo::test::EngineTest;

TEST_F(PtrTest, DestroyKeepsHandlesTrueUntilTheEndOfTheFrame) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    Ptr<GameObject> p = parent;
    Ptr<Thing> childThing = child->AddComponent<Thing>();
    Ptr<Transform> childTransform = child->transform();

    Object::Destroy(p);
    EXPECT_TRUE(p);
    EXPECT_TRUE(childThing);
    EXPECT_EQ(p.get(), parent);
    Frames(1);
    EXPECT_FALSE(p);
    EXPECT_FALSE(childThing);  // children and their components go with the parent
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(p.get(), nullptr);
    EXPECT_EQ(childThing.operator->(), nullptr);
    EXPECT_TRUE(p == nullptr);
    EXPECT_NE(p.instanceId(), 0);  // the id it was made from stays readable
}

TEST_F(PtrTest, DestroyImmediateClearsHandlesAtOnce) {
    GameObject* go = GameObject::Create("go");
    Ptr<GameObject> p = go;
    Ptr<Thing> thing = go->AddComponent<Thing>();
    Ptr<Other> other = go->AddComponent<Other>();

    Object::DestroyImmediate(other.get());
    EXPECT_FALSE(other);
    EXPECT_TRUE(thing);
    EXPECT_TRUE(p);
    EXPECT_EQ(go->GetComponent<Other>(), nullptr);

    Object::DestroyImmediate(p);
    EXPECT_FALSE(p);
    EXPECT_FALSE(thing);
    Frames(1);  // storage is reclaimed here; the handles stay false
    EXPECT_FALSE(p);
}

TEST_F(PtrTest, ConversionsAndComparisons) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    Thing* thing = a->AddComponent<Thing>();
    Ptr<Thing> t = thing;
    Ptr<Component> asComponent = t;  // to a base type
    Ptr<Object> asObject = t;
    EXPECT_TRUE(asComponent == t);
    EXPECT_TRUE(asObject == t);
    EXPECT_EQ(PtrCast<Thing>(asComponent).get(), thing);
    EXPECT_FALSE(PtrCast<Other>(asComponent));
    EXPECT_FALSE(Ptr<GameObject>(a) == Ptr<GameObject>(b));
    Ptr<GameObject> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == nullptr);

    Object::DestroyImmediate(a);
    Object::DestroyImmediate(b);
    // Two handles to destroyed objects compare like two missing objects.
    EXPECT_TRUE(Ptr<GameObject>(nullptr) == asComponent);
    EXPECT_TRUE(asComponent == asObject);
}

TEST_F(PtrTest, InstanceIdsAreUniqueAndSlotReuseDoesNotRevive) {
    std::set<int32_t> ids;
    Ptr<GameObject> first = GameObject::Create("first");
    int32_t firstId = first.instanceId();
    Object::DestroyImmediate(first);
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("x");
        EXPECT_TRUE(ids.insert(go->GetInstanceID()).second);
        EXPECT_TRUE(ids.insert(go->transform()->GetInstanceID()).second);
        EXPECT_GT(go->GetInstanceID(), firstId);
        if (i % 2 == 0) Object::DestroyImmediate(go);
    }
    // The freed slot of "first" now holds another object; the old handle still tests false.
    EXPECT_FALSE(first);
    EXPECT_EQ(first.get(), nullptr);
}

}  // namespace
