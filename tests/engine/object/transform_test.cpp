// Transform hierarchy and world pose: world values under rotated and scaled parents, SetParent with and
// without keeping the world pose, local/world conversions, sibling order, Find by path.
#include <gtest/gtest.h>

#include "engine/core/EngineTestFixture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

using TransformTest = tibbo::test::EngineTest;

// Compares each axis by absolute difference, since sines and cosines leave small float errors. A
// failure is reported at these lines, not at the caller's, so loops need a trace to tell their
// rounds apart.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The check itself yields just true or false, so both quaternions are printed to make a failure
// readable.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    EXPECT_TRUE(SameRotation(actual, expected, 1e-5f))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ", " << expected.w << ")";
}

// Attaches without keeping the world pose, so a fresh child starts with its default local values
// under the parent. Children of one parent line up in the order they are made.
Transform* Make(const char* name, Transform* parent = nullptr) {
    Transform* t = GameObject::Create(name)->transform();
    if (parent) t->SetParent(parent, false);
    return t;
}

TEST_F(TransformTest, WorldValuesUnderARotatedScaledParent) {
    Transform* parent = Make("parent");
    parent->position({10, 0, 0});
    parent->rotation(Quaternion::Euler(0, 90, 0));  // local +z points along world +x
    parent->localScale({2, 2, 2});
    Transform* child = Make("child", parent);
    child->localPosition({0, 0, 1});
    child->localRotation(Quaternion::Euler(0, 90, 0));
    child->localScale({1, 3, 1});

    // Scale first, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), the 90 degree
    // turn makes it (2, 0, 0), and adding the parent's 10 gives 12.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectSameRotation(child->rotation(), Quaternion::Euler(0, 180, 0));
    // The parent's scale times the child's, axis by axis: 2 * 1, 2 * 3, 2 * 1.
    ExpectNear(child->lossyScale(), {2, 6, 2});
    ExpectNear(child->forward(), {0, 0, -1});
    ExpectNear(parent->TransformPoint({0, 1, 1}), {12, 2, 0});
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});  // rotation only
    ExpectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0});     // rotation and scale
    // Undoes the steps in reverse: subtracting the position leaves (2, 2, 0), turning back gives
    // (0, 2, 2), and halving gives (0, 1, 1).
    ExpectNear(parent->InverseTransformPoint({12, 2, 0}), {0, 1, 1});
    ExpectNear(parent->InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(parent->InverseTransformVector({2, 0, 0}), {0, 0, 1});
    ExpectNear(child->localToWorldMatrix().MultiplyPoint3x4({0, 0, 0}), {12, 0, 0});
    ExpectNear(child->worldToLocalMatrix().MultiplyPoint3x4({12, 0, 0}), {0, 0, 0});

    // Setting world values writes the local ones through the parent.
    child->position({10, 4, 0});
    // The world offset from the parent is (0, 4, 0). The turn about y leaves it alone, and the
    // parent's scale of 2 halves it.
    ExpectNear(child->localPosition(), {0, 2, 0});
    child->rotation(Quaternion::identity());
    // The parent turns by 90, so the child needs -90 locally to end up unturned in the world.
    ExpectSameRotation(child->localRotation(), Quaternion::Euler(0, -90, 0));
}

// Reads c before and after each change to an ancestor. A change at a must reach c two levels down,
// so a cache that is refreshed for direct children alone would fail here.
TEST_F(TransformTest, CachedWorldValuesFollowAncestorChanges) {
    Transform* a = Make("a");
    Transform* b = Make("b", a);
    Transform* c = Make("c", b);
    c->localPosition({0, 0, 1});
    ExpectNear(c->position(), {0, 0, 1});  // fills the caches
    a->position({5, 0, 0});
    ExpectNear(c->position(), {5, 0, 1});
    b->localRotation(Quaternion::Euler(0, 90, 0));
    // b's turn swings c's local (0, 0, 1) to (1, 0, 0), which is added to a's 5.
    ExpectNear(c->position(), {6, 0, 0});
    a->localScale({3, 3, 3});
    // a's scale stretches the offset from 1 to 3, so 5 + 3 = 8. b sits at a's origin with no
    // offset, so it stays at 5.
    ExpectNear(c->position(), {8, 0, 0});
    ExpectNear(b->position(), {5, 0, 0});
}

// One row for the test below. The child's values are set while it is still a root, so they are
// world values as well as local ones.
struct PoseCase {
    const char* name;
    Vector3 parentPos;
    Vector3 parentEuler;
    Vector3 parentScale;
    Vector3 childPos;
    Vector3 childEuler;
    Vector3 childScale;
};

TEST_F(TransformTest, SetParentKeepsTheWorldPose) {
    // A non-uniform parent appears only with a child lined up with its axes. Any other angle would
    // shear the child, and no local scale could keep its world shape. In the third row the child
    // gets local position (0.5, 0.25, 2) and local scale (0.5, 0.25, 2). Keep to this when adding
    // rows.
    const PoseCase cases[] = {
        {"rotated parent", {1, 2, 3}, {30, 45, 60}, {1, 1, 1}, {-4, 5, 6}, {10, 20, 30}, {1, 1, 1}},
        {"uniformly scaled rotated parent", {0, 0, 5}, {0, 90, 0}, {2, 2, 2}, {3, 0, 0}, {0, 0, 45}, {1, 2, 3}},
        {"non-uniform parent, aligned child", {1, 1, 1}, {0, 0, 0}, {2, 4, 0.5f}, {2, 2, 2}, {0, 0, 0}, {1, 1, 1}},
        {"non-uniform rotated parent, child turned with it", {0, 1, 0}, {0, 90, 0}, {2, 1, 3}, {5, 0, 0}, {0, 90, 0}, {4, 4, 4}},
    };
    for (const PoseCase& pc : cases) {
        // Names the row in failure messages, as all rows share the same check lines.
        SCOPED_TRACE(pc.name);
        Transform* parent = Make("parent");
        parent->position(pc.parentPos);
        parent->eulerAngles(pc.parentEuler);
        parent->localScale(pc.parentScale);
        Transform* child = Make("child");
        child->position(pc.childPos);
        child->eulerAngles(pc.childEuler);
        child->localScale(pc.childScale);
        // The reference pose is read back from the transform while it has no parent, so the checks
        // compare like with like and do not depend on how Euler angles are converted.
        Vector3 worldPos = child->position();
        Quaternion worldRot = child->rotation();
        Vector3 worldScale = child->lossyScale();

        child->SetParent(parent, true);
        EXPECT_EQ(child->parent(), parent);
        ExpectNear(child->position(), worldPos);
        ExpectSameRotation(child->rotation(), worldRot);
        ExpectNear(child->lossyScale(), worldScale);

        // And back out to the root: still the same pose.
        child->SetParent(nullptr, true);
        ExpectNear(child->position(), worldPos);
        ExpectSameRotation(child->rotation(), worldRot);
        // A root has no parent scale, so after detaching, the local scale itself must equal the
        // world scale.
        ExpectNear(child->localScale(), worldScale);
        Object::DestroyImmediate(parent->gameObject());
        // The child was detached, so it does not go with the parent and has to be destroyed
        // separately.
        Object::DestroyImmediate(child->gameObject());
    }
}

TEST_F(TransformTest, SetParentWithoutKeepingTheWorldPoseKeepsLocalValues) {
    Transform* parent = Make("parent");
    parent->position({0, 10, 0});
    parent->eulerAngles({0, 180, 0});
    Transform* child = Make("child");
    child->localPosition({1, 0, 0});
    child->SetParent(parent, false);
    ExpectNear(child->localPosition(), {1, 0, 0});
    // The half turn makes (1, 0, 0) into (-1, 0, 0), and the parent lifts it by 10. The world
    // position jumps while the local one stays.
    ExpectNear(child->position(), {-1, 10, 0});
}

TEST_F(TransformTest, HierarchyRulesAndSiblingOrder) {
    Transform* root = Make("root");
    Transform* a = Make("a", root);
    Transform* b = Make("b", root);
    Transform* c = Make("c", root);
    EXPECT_EQ(root->childCount(), 3);
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(root->GetChild(1), a);
    // The order goes from c, a, b to c, b, a, so b moves up to index 1 without being touched.
    a->SetSiblingIndex(99);  // clamped to the last place
    EXPECT_EQ(root->GetChild(2), a);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    EXPECT_EQ(root->GetChild(3), nullptr);
    EXPECT_EQ(root->GetChild(-1), nullptr);
    // One error for each GetChild out of range. The index of 99 above was clamped without an
    // error.
    EXPECT_EQ(log.count(LogType::Error), 2);

    // No cycles: a parent cannot go under its own descendant, nor under itself.
    log.clear();
    root->SetParent(a);
    root->SetParent(root);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(log.count(LogType::Error), 2);
    EXPECT_TRUE(a->IsChildOf(root));
    EXPECT_FALSE(root->IsChildOf(a));
    EXPECT_EQ(a->root(), root);

    // Roots keep their order in the scene; a detached child goes last.
    Scene* scene = root->gameObject()->scene();
    b->SetParent(nullptr);
    std::vector<GameObject*> roots = scene->GetRootGameObjects();
    // Has to be an ASSERT, because the next lines index into the vector.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], root->gameObject());
    EXPECT_EQ(roots[1], b->gameObject());
    // For an object without a parent, the sibling index counts among the roots of its scene.
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    b->SetAsFirstSibling();
    // Asks the scene again, since roots is a copy taken before the move.
    EXPECT_EQ(scene->GetRootGameObjects()[0], b->gameObject());
    EXPECT_EQ(a->gameObject()->scene(), scene);
}

TEST_F(TransformTest, FindByPath) {
    Transform* root = Make("root");
    Transform* ui = Make("UI", root);
    Make("Panel", ui);  // a "Panel" without the button
    Transform* panel2 = Make("Panel", ui);
    Transform* button = Make("Button", panel2);
    button->gameObject()->SetActive(false);  // inactive objects are found too

    EXPECT_EQ(root->Find("UI"), ui);
    // Of two siblings with the same name, the first in sibling order wins.
    EXPECT_EQ(root->Find("UI/Panel"), ui->GetChild(0));
    EXPECT_EQ(root->Find("UI/Panel/Button"), button);  // tries the second "Panel" as well
    EXPECT_EQ(root->Find("Button"), nullptr);          // only direct children per step
    EXPECT_EQ(root->Find("UI/Nothing"), nullptr);
    // An empty path finds nothing, not the transform itself.
    EXPECT_EQ(root->Find(""), nullptr);

    // GameObject::Find searches active objects by name or path.
    EXPECT_EQ(GameObject::Find("UI"), ui->gameObject());
    EXPECT_EQ(GameObject::Find("UI/Panel"), ui->GetChild(0)->gameObject());
    EXPECT_EQ(GameObject::Find("/root/UI"), ui->gameObject());
    EXPECT_EQ(GameObject::Find("/UI"), nullptr);  // anchored at a root
    // The button exists but is inactive, and this search skips it although Transform::Find
    // returned it above.
    EXPECT_EQ(GameObject::Find("Button"), nullptr);
    button->gameObject()->SetActive(true);
    // Without a leading slash the path may start at any depth, and here too the first Panel, which
    // has no button, does not end the search.
    EXPECT_EQ(GameObject::Find("Panel/Button"), button->gameObject());
}

TEST_F(TransformTest, MovingAndTurning) {
    Transform* t = Make("t");
    t->eulerAngles({0, 90, 0});
    t->Translate({0, 0, 2});  // along its own forward: world +x
    ExpectNear(t->position(), {2, 0, 0});
    t->Translate({0, 0, 1}, Space::World);
    ExpectNear(t->position(), {2, 0, 1});
    t->Rotate(0, 90, 0);
    // The yaw is now 90 + 90 = 180, which points forward along -z.
    ExpectNear(t->forward(), {0, 0, -1});
    t->Rotate(Vector3::right(), 90, Space::World);
    // A positive turn about x takes +z to -y, so a forward of -z ends up at +y.
    ExpectNear(t->forward(), {0, 1, 0});
    // LookAt aims from the current position. From (2, 0, 1) the direction to the target would be
    // slanted and not straight along +z.
    t->position({0, 0, 0});
    t->LookAt(Vector3{0, 0, 5});
    ExpectNear(t->forward(), {0, 0, 1});
    ExpectNear(t->up(), {0, 1, 0});
    t->up({1, 0, 0});
    // Checks the up axis alone, as the setter's direction leaves the turn around that axis open.
    ExpectNear(t->up(), {1, 0, 0});
}

TEST_F(TransformTest, DontDestroyOnLoadTakesRootsOnly) {
    Transform* root = Make("keep");
    Transform* child = Make("child", root);
    Object::DontDestroyOnLoad(child->gameObject());
    EXPECT_TRUE(log.contains(LogType::Warning, "DontDestroyOnLoad"));
    EXPECT_EQ(child->parent(), root);
    EXPECT_EQ(root->gameObject()->scene(), Scenes::active());

    Object::DontDestroyOnLoad(root);  // a component stands for its object
    EXPECT_EQ(root->gameObject()->scene(), Scenes::persistent());
    // The child follows its root into the persistent scene, though it could not be moved on its
    // own.
    EXPECT_EQ(child->gameObject()->scene(), Scenes::persistent());

    // Unloading the active scene leaves the persistent objects alone.
    Ptr<Transform> gone = Make("gone");
    // Keep the pointer before unloading, because active() gives a different scene afterwards. The
    // Scene object must stay readable after Unload for the isLoaded check.
    Scene* old = Scenes::active();
    Scenes::Unload(old);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(root->isAlive());
    EXPECT_FALSE(old->isLoaded());
    EXPECT_NE(Scenes::active(), old);  // a fresh scene takes its place on demand
}

}  // namespace
