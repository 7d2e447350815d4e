// Component look-ups, finding objects, tags, the exact-type test, transform subtypes and the layer table.
#include <gtest/gtest.h>

#include "engine/core/EngineTestFixture.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Box and Ball share the base Shape and add nothing to it, so a look-up by Shape has to match two
// different derived types while a look-up by Box must pass over a Ball. The tests tell the
// instances apart by pointer alone.
class Shape : public Behaviour {};
class Box : public Shape {};
class Ball : public Shape {};
// Counts its own Awake calls, so a test can tell that a transform subtype woke exactly once,
// whether the object was created with it or got it later in place of a plain one.
class BoxTransform : public Transform {
public:
    int awakes = 0;
    void Awake() override { ++awakes; }
};

using LookupTest = tibbo::test::EngineTest;

// A new child goes after its siblings, so the order of the Make calls under one parent is the
// hierarchy order that the expected lists below rely on.
GameObject* Make(const char* name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

// The tree is a single chain: root holds a Ball, mid a Box and then a Ball, leaf a Box. Each
// search direction therefore has a nearer and a farther candidate to choose between.
TEST_F(LookupTest, ComponentsOnOneObjectAndThroughTheHierarchy) {
    GameObject* root = Make("root");
    GameObject* mid = Make("mid", root);
    GameObject* leaf = Make("leaf", mid);
    Ball* rootBall = root->AddComponent<Ball>();
    Box* midBox = mid->AddComponent<Box>();
    Ball* midBall = mid->AddComponent<Ball>();
    Box* leafBox = leaf->AddComponent<Box>();

    EXPECT_EQ(mid->GetComponent<Shape>(), midBox);  // first in component order
    EXPECT_EQ(mid->GetComponents<Shape>(), (std::vector<Shape*>{midBox, midBall}));
    EXPECT_EQ(midBox->GetComponent<Ball>(), midBall);
    EXPECT_EQ(mid->GetComponent<Transform>(), mid->transform());
    // The transform (always the first component) is found by every type it can be, and only by those.
    EXPECT_EQ(mid->GetComponent<Component>(), mid->transform());
    EXPECT_EQ(mid->GetComponent<Object>(), mid->transform());
    EXPECT_EQ(mid->GetComponents<Component>(), (std::vector<Component*>{mid->transform(), midBox, midBall}));
    EXPECT_EQ(mid->GetComponent<BoxTransform>(), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Transform>(),
              (std::vector<Transform*>{root->transform(), mid->transform(), leaf->transform()}));
    // Three transforms plus rootBall, midBox, midBall and leafBox make 7.
    EXPECT_EQ(root->GetComponentsInChildren<Component>().size(), 7u);
    EXPECT_EQ(leaf->GetComponentInChildren<Shape>(), leafBox);
    EXPECT_EQ(root->GetComponentInChildren<Box>(), midBox);  // depth first, the object itself first
    EXPECT_EQ(root->GetComponentInChildren<Ball>(), rootBall);
    EXPECT_EQ(root->GetComponentsInChildren<Box>(), (std::vector<Box*>{midBox, leafBox}));
    // leaf has no Ball, so the search climbs. It stops at mid, the nearest match, and does not go
    // on to rootBall.
    EXPECT_EQ(leaf->GetComponentInParent<Ball>(), midBall);
    EXPECT_EQ(leafBox->GetComponentInParent<Box>(), leafBox);

    // Inactive objects are skipped unless asked for.
    mid->SetActive(false);
    // Switching mid off takes leaf out as well, although leaf's own flag was not touched, so
    // neither of the two boxes is left to find.
    EXPECT_EQ(root->GetComponentInChildren<Box>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Box>(true), midBox);
    EXPECT_EQ(root->GetComponentsInChildren<Box>(true).size(), 2u);
    // An inactive start does not end the climb: leafBox and both shapes on mid are passed over,
    // and the active root still answers.
    EXPECT_EQ(leaf->GetComponentInParent<Shape>(), rootBall);
    EXPECT_EQ(leaf->GetComponentInParent<Shape>(true), leafBox);
    EXPECT_EQ(FindObjectOfType<Box>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Box>(true), midBox);
    // Depth first over objects, then component order within each one: root, mid's Box and Ball,
    // leaf.
    EXPECT_EQ(FindObjectsOfType<Shape>(true), (std::vector<Shape*>{rootBall, midBox, midBall, leafBox}));
    mid->SetActive(true);
    EXPECT_EQ(FindObjectsOfType<Box>(), (std::vector<Box*>{midBox, leafBox}));

    // The persistent scene comes last.
    GameObject* kept = Make("kept");
    Box* keptBox = kept->AddComponent<Box>();
    Object::DontDestroyOnLoad(kept);
    GameObject* later = Make("later");
    Box* laterBox = later->AddComponent<Box>();
    // keptBox was made before laterBox yet comes after it, because the scene an object lives in
    // counts before its age.
    EXPECT_EQ(FindObjectsOfType<Box>(), (std::vector<Box*>{midBox, leafBox, laterBox, keptBox}));
}

TEST_F(LookupTest, TagsAndNames) {
    GameObject* player = Make("Player");
    player->tag("Player");
    GameObject* enemy1 = Make("Enemy");
    enemy1->tag("Enemy");
    GameObject* enemy2 = Make("Enemy", player);
    enemy2->tag("Enemy");
    EXPECT_EQ(Make("plain")->tag(), "Untagged");
    EXPECT_TRUE(player->CompareTag("Player"));
    EXPECT_TRUE(player->transform()->CompareTag("Player"));
    EXPECT_EQ(GameObject::FindWithTag("Player"), player);
    // enemy2 was created after enemy1 but hangs under player, the earlier root, so the list
    // follows the hierarchy and not the order of creation.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{enemy2, enemy1}));
    EXPECT_EQ(GameObject::Find("Enemy"), enemy2);  // hierarchy order: Player's child before the next root
    enemy2->SetActive(false);
    EXPECT_EQ(GameObject::Find("Enemy"), enemy1);
    // Tag searches skip inactive objects just as the search by name does.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{enemy1}));
    EXPECT_EQ(GameObject::FindWithTag("Nobody"), nullptr);
    // A component's name is its object's name.
    Box* box = player->AddComponent<Box>();
    box->name("Hero");
    EXPECT_EQ(player->name(), "Hero");
}

TEST_F(LookupTest, TransformSubtypes) {
    GameObject* special = GameObject::CreateWithTransform<BoxTransform>("special");
    // IsExactly compares the object's own type and does not accept a base, unlike GetComponent,
    // which finds a subtype through its base.
    EXPECT_TRUE(IsExactly<BoxTransform>(special->transform()));
    EXPECT_FALSE(IsExactly<Transform>(special->transform()));
    EXPECT_EQ(static_cast<BoxTransform*>(special->transform())->awakes, 1);
    EXPECT_EQ(special->GetComponent<BoxTransform>(), special->transform());
    EXPECT_EQ(special->GetComponentInChildren<BoxTransform>(), special->transform());

    // Adding a subtype replaces a plain transform in place: pose, parent, children and sibling place stay.
    GameObject* parent = Make("parent");
    GameObject* first = Make("first", parent);
    GameObject* go = Make("go", parent);
    GameObject* child = Make("child", go);
    go->transform()->localPosition({1, 2, 3});
    // A weak handle is needed here: the replacement destroys the old transform, and a raw pointer
    // could not show that.
    Ptr<Transform> old = go->transform();
    // Moves go from place 1 to place 0. Left in last place, it could not show whether the
    // replacement kept its position or was simply appended again.
    go->transform()->SetAsFirstSibling();
    BoxTransform* replaced = go->AddComponent<BoxTransform>();
    ASSERT_NE(replaced, nullptr);
    EXPECT_FALSE(old);
    EXPECT_EQ(go->transform(), replaced);
    EXPECT_EQ(go->GetComponentAtIndex(0), replaced);
    EXPECT_EQ(replaced->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(replaced->parent(), parent->transform());
    EXPECT_EQ(parent->transform()->GetChild(0), replaced);
    EXPECT_EQ(parent->transform()->GetChild(1), first->transform());
    EXPECT_EQ(child->transform()->parent(), replaced);
    EXPECT_EQ(replaced->awakes, 1);
    EXPECT_EQ(go->AddComponent<BoxTransform>(), replaced);  // already there
    // Still 1 after two adds: the old transform left the component list, and the repeated add
    // returned the existing one without a second entry.
    EXPECT_EQ(go->componentCount(), 1);
}

TEST_F(LookupTest, AddingToADyingObjectIsRefused) {
    class Adder : public Behaviour {
    public:
        Box* added = nullptr;
        // Runs inside DestroyImmediate, while the object is already on its way out, which is the
        // moment when adding must be refused.
        void OnDestroy() override { added = gameObject()->AddComponent<Box>(); }
    };
    GameObject* go = Make("go");
    Adder* adder = go->AddComponent<Adder>();
    Object::DestroyImmediate(go);
    // Reads the component after its destruction, which works because storage is reclaimed at the
    // end of a frame. Do not put a Frames call before this line.
    EXPECT_EQ(adder->added, nullptr);
    // added starts as null, so the check above would also pass if OnDestroy had not run. The
    // logged error proves that the add was tried and refused.
    EXPECT_TRUE(log.contains(LogType::Error, "being destroyed"));
}

TEST_F(LookupTest, LayerTable) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Obstacle"), -1);
    // The name table is static and outlives the test, which is why ResetLayerNames has to run
    // further down. Otherwise these two names would still be there for later tests.
    LayerMask::SetLayerName(16, "Obstacle");
    LayerMask::SetLayerName(17, "Ramp");
    EXPECT_EQ(LayerMask::NameToLayer("Obstacle"), 16);
    EXPECT_EQ(LayerMask::LayerToName(17), "Ramp");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    // An index outside 0 to 31 reads like a layer without a name: an empty string, not a failure.
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    // An unknown name adds no bit, so the mask is 65536 + 131072 = 196608. Shifting by the -1 that
    // NameToLayer gives would be wrong here.
    EXPECT_EQ(LayerMask::GetMask("Obstacle", "Ramp", "NoSuchLayer"), (1 << 16) | (1 << 17));
    EXPECT_EQ(LayerMask::GetMask({"Default"}), 1);
    // Bit 31 is the sign bit of the int32_t mask, so the expected value is written as unsigned and
    // then cast.
    EXPECT_EQ(LayerMask::Bit(31), static_cast<int32_t>(0x80000000u));
    EXPECT_EQ(LayerMask::Bit(33), 2);  // modulo 32
    EXPECT_FALSE(LayerMask::SetLayerName(32, "x"));
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Obstacle"), -1);

    GameObject* go = Make("go");
    go->layer(31);
    go->layer(32);
    go->layer(-1);
    EXPECT_EQ(go->layer(), 31);
    // One error each for 32 and -1, and the layer keeps its last valid value, 31. The log is not
    // cleared in this test, so an error from the table calls above would break this count.
    EXPECT_EQ(log.count(LogType::Error), 2);
}

}  // namespace
