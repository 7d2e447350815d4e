// The toolbox's operations on the object hierarchy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Tools.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

namespace {

using engine::GameObject;
using engine::Ptr;
using engine::Transform;

// Small object trees are built here, a Tools function is run on them, and the outcome is read from
// the tree, from weak handles or from the log. A Ptr reads as false once its object is destroyed,
// so a handle taken before the call tells deferred destruction from immediate. Deferred
// destruction completes in Frames(1), so checks before that call see objects that are detached but
// still alive. The two empty script classes serve as component types to find or strip.
class GameScript : public engine::Behaviour {};
class OtherScript : public engine::Behaviour {};

class ToolsHierarchyTest : public tibbo::test::EngineTest {
protected:
    static GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent != nullptr) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // A parent with children named c0 … c(n-1).
    static GameObject* WithChildren(int n, std::vector<Ptr<GameObject>>& children) {
        // The handles are appended, so children[i] matches child c(i) only when the caller passes
        // an empty vector.
        GameObject* parent = Make("P");
        for (int i = 0; i < n; ++i) children.emplace_back(Make("c" + std::to_string(i), parent));
        return parent;
    }
    // Reads the live child list in sibling order, so a child that is detached but not yet
    // destroyed no longer appears.
    static std::vector<std::string> ChildNames(const Transform* t) {
        std::vector<std::string> names;
        for (int32_t i = 0; i < t->childCount(); ++i) names.push_back(t->GetChild(i)->name());
        return names;
    }
};

TEST_F(ToolsHierarchyTest, FullPaths) {
    GameObject* a = Make("A");
    GameObject* b = Make("B", a);
    GameObject* c = Make("C", b);
    EXPECT_EQ(Tools::getFullPath(a->transform()), "/A");
    EXPECT_EQ(Tools::getFullPath(c->transform()), "/A/B/C");
    EXPECT_EQ(Tools::getFullPath(b), "/A/B");
    // The casts pick the overload: a bare nullptr would fit both the transform and the game object
    // form.
    EXPECT_EQ(Tools::getFullPath(static_cast<const Transform*>(nullptr)), "null");
    EXPECT_EQ(Tools::getFullPath(static_cast<const GameObject*>(nullptr)), "null");
}

// A transform passed to Destroy logs an error with its full path, and its whole game object is
// still gone after the frame. A script passed the same way goes alone and leaves its owner alive.
TEST_F(ToolsHierarchyTest, DestroyRefusesABareTransform) {
    GameObject* root = Make("Root");
    Ptr<GameObject> child = Make("Child", root);
    Tools::Destroy(child->transform());
    EXPECT_TRUE(log.contains(engine::LogType::Error, "Trying to destroy transform /Root/Child"));
    Frames(1);
    EXPECT_FALSE(child);

    Ptr<GameObject> other = Make("Other");
    Ptr<GameScript> script = other->AddComponent<GameScript>();
    Tools::Destroy(script.get());
    Frames(1);
    EXPECT_FALSE(script);
    EXPECT_TRUE(other);
}

TEST_F(ToolsHierarchyTest, DestroyChildrenDetachesAtOnce) {
    std::vector<Ptr<GameObject>> children;
    GameObject* parent = WithChildren(3, children);
    Tools::DestroyChildren(parent->transform());
    EXPECT_EQ(parent->transform()->childCount(), 0);
    EXPECT_TRUE(children[0]);  // destruction itself waits for the end of the frame
    Frames(1);
    for (const auto& c : children) EXPECT_FALSE(c);

    // The immediate form needs no frame: the handles are already false when the call returns.
    std::vector<Ptr<GameObject>> now;
    GameObject* p2 = WithChildren(2, now);
    Tools::DestroyChildrenImmediate(p2->transform());
    EXPECT_EQ(p2->transform()->childCount(), 0);
    EXPECT_FALSE(now[0]);
    EXPECT_FALSE(now[1]);

    // A null parent and a parent without children are both accepted; the test only needs these
    // calls to return.
    Tools::DestroyChildren(nullptr);
    Tools::DestroyChildren(Make("Empty")->transform());
}

TEST_F(ToolsHierarchyTest, DestroyChildrenKeepingSome) {
    std::vector<Ptr<GameObject>> a;
    GameObject* fromStart = WithChildren(5, a);
    // Of c0 to c4 the first two stay, and c2 to c4 are detached at once, since the names are read
    // before any frame has run.
    Tools::DestroyChildrenExceptAmountFromStart(fromStart->transform(), 2);
    EXPECT_EQ(ChildNames(fromStart->transform()), (std::vector<std::string>{"c0", "c1"}));

    std::vector<Ptr<GameObject>> b;
    GameObject* fromEnd = WithChildren(5, b);
    Tools::destroyChildrenExceptAmountFromEnd(fromEnd->transform(), 2);
    EXPECT_EQ(ChildNames(fromEnd->transform()), (std::vector<std::string>{"c3", "c4"}));
    Frames(1);
    // The handles on both sides of each cut are checked: a[1] is the last one kept and a[2] the
    // first dropped, while b[2] is the last dropped and b[3] the first kept.
    EXPECT_TRUE(a[1]);
    EXPECT_FALSE(a[2]);
    EXPECT_FALSE(b[2]);
    EXPECT_TRUE(b[3]);
}

TEST_F(ToolsHierarchyTest, DeactivateChildren) {
    std::vector<Ptr<GameObject>> children;
    GameObject* parent = WithChildren(3, children);
    Tools::DeactivateChildren(parent);
    // activeSelf is each child's own switch, so this proves the children themselves were turned
    // off and not just hidden through their parent.
    for (const auto& c : children) EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(parent->activeSelf());
    Tools::DeactivateChildren(static_cast<GameObject*>(nullptr));
}

TEST_F(ToolsHierarchyTest, FindChildWithTagIsDeepestFirst) {
    GameObject* root = Make("Root");
    GameObject* a = Make("A", root);
    GameObject* a1 = Make("A1", a);
    GameObject* b = Make("B", root);
    a->tag("Coin");
    a1->tag("Coin");
    b->tag("Coin");
    // A, A1 and B all carry the tag. A1 wins, so a child is tested before its parent and the first
    // branch before the second.
    EXPECT_EQ(Tools::FindChildWithTag(root->transform(), "Coin"), a1->transform());
    root->tag("Player");
    // The start transform belongs to the search too, and is found when nothing below it matches.
    EXPECT_EQ(Tools::FindChildWithTag(root->transform(), "Player"), root->transform());
    EXPECT_EQ(Tools::FindChildWithTag(root->transform(), "coin"), nullptr);  // ordinal comparison
    EXPECT_EQ(Tools::FindChildWithTag(nullptr, "Coin"), nullptr);
}

TEST_F(ToolsHierarchyTest, FindComponentInParentHierarchyHonoursTheDepth) {
    GameObject* top = Make("Top");
    GameObject* mid = Make("Mid", top);
    GameObject* low = Make("Low", mid);
    auto* script = top->AddComponent<GameScript>();
    // The depth counts steps upwards from the start: Low to Top is 2, so a depth of 1 ends at Mid
    // and finds nothing. A depth of 0 still looks at the start itself, and one larger than the
    // tree ends at the root with null.
    EXPECT_EQ(Tools::FindComponentInParentHierarchy<GameScript>(low->transform(), 2), script);
    EXPECT_EQ(Tools::FindComponentInParentHierarchy<GameScript>(low->transform(), 1), nullptr);
    EXPECT_EQ(Tools::FindComponentInParentHierarchy<GameScript>(top->transform(), 0), script);
    EXPECT_EQ(Tools::FindComponentInParentHierarchy<OtherScript>(low->transform(), 10), nullptr);
}

TEST_F(ToolsHierarchyTest, StripDownPrefabKeepsOnlyTheVisuals) {
    GameObject* go = Make("Prefab");
    Ptr<GameScript> script = go->AddComponent<GameScript>();
    Ptr<engine::BoxCollider> box = go->AddComponent<engine::BoxCollider>();
    Ptr<engine::MeshRenderer> renderer = go->AddComponent<engine::MeshRenderer>();
    Ptr<GameScript> childScript = Make("Child", go)->AddComponent<GameScript>();
    // Null comes back even though there were components to strip, so the result can't be used as
    // the stripped object.
    EXPECT_EQ(Tools::StripDownPrefab(go->transform()), nullptr);
    Frames(1);
    EXPECT_FALSE(script);
    EXPECT_FALSE(box);
    EXPECT_TRUE(renderer);
    EXPECT_TRUE(childScript);  // only the object itself is stripped
}

TEST_F(ToolsHierarchyTest, SetCollidersEnabledCountsThem) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    auto* boxA = a->AddComponent<engine::BoxCollider>();
    auto* sphereA = a->AddComponent<engine::SphereCollider>();
    auto* boxB = b->AddComponent<engine::BoxCollider>();
    boxA->enabled(false);
    boxB->enabled(false);
    const std::vector<Transform*> list{a->transform(), nullptr, b->transform(), Make("None")->transform()};
    // The 3 are two colliders on A and one on B. The sphere was enabled beforehand and still
    // counts, so the number is of colliders found, not of those switched. The null entry and the
    // object without colliders add nothing.
    EXPECT_EQ(Tools::SetCollidersEnabled(&list), 3);
    EXPECT_TRUE(boxA->enabled());
    EXPECT_TRUE(sphereA->enabled());
    EXPECT_TRUE(boxB->enabled());
    EXPECT_EQ(Tools::SetCollidersEnabled(nullptr), 0);
}

TEST_F(ToolsHierarchyTest, RendererObjectsChangeLayer) {
    const int32_t layer = engine::LayerMask::NameToLayer("UI");
    // Stops the test if the project has no such layer, because a negative index would make the
    // comparisons below meaningless.
    ASSERT_GE(layer, 0);
    GameObject* root = Make("Root");
    GameObject* drawn = Make("Drawn", root);
    GameObject* plain = Make("Plain", root);
    GameObject* hidden = Make("Hidden", root);
    drawn->AddComponent<engine::MeshRenderer>();
    hidden->AddComponent<engine::MeshRenderer>();
    // An inactive object must be reached as well; its layer is checked below together with the
    // active one's.
    hidden->SetActive(false);
    Tools::ChangeAllObjectLayernamesBasedOnRenderComponent(root->transform(), "UI");
    EXPECT_EQ(drawn->layer(), layer);
    EXPECT_EQ(hidden->layer(), layer);
    EXPECT_EQ(plain->layer(), 0);
    EXPECT_EQ(root->layer(), 0);

    Tools::ChangeAllObjectLayernamesBasedOnRenderComponent(root->transform(), "NoSuchLayer");
    EXPECT_TRUE(log.contains(engine::LogType::Error, "Layer not found 'NoSuchLayer'"));
}

TEST_F(ToolsHierarchyTest, AllInstancesDestroyed) {
    // No list and an empty list both count as all destroyed, as nothing in them is left alive.
    EXPECT_TRUE(Tools::AllInstancesDestroyed(nullptr));
    std::vector<Ptr<Transform>> list;
    EXPECT_TRUE(Tools::AllInstancesDestroyed(&list));
    GameObject* a = Make("A");
    list.emplace_back(a->transform());
    EXPECT_FALSE(Tools::AllInstancesDestroyed(&list));
    // Destroying the game object takes its transform along. The entry stays in the list, but its
    // handle now reads as gone.
    engine::Object::DestroyImmediate(a);
    EXPECT_TRUE(Tools::AllInstancesDestroyed(&list));
}

TEST_F(ToolsHierarchyTest, RemoveElementFromArrayIndex) {
    std::vector<int> v{1, 2, 3, 4};
    Tools::RemoveElementFromArrayIndex(1, v);
    EXPECT_EQ(v, (std::vector<int>{1, 3, 4}));
    // Index 2 is now the last element of {1, 3, 4}. The later index 5 is out of range and leaves
    // the vector unchanged.
    Tools::RemoveElementFromArrayIndex(2, v);
    EXPECT_EQ(v, (std::vector<int>{1, 3}));
    Tools::RemoveElementFromArrayIndex(5, v);
    EXPECT_EQ(v.size(), 2u);
}

TEST_F(ToolsHierarchyTest, AnimationClipLength) {
    auto controller = std::make_unique<engine::AnimatorController>("Runner");
    controller->AddClip("Run", 0.8f, true);
    controller->AddClip("Jump", 0.5f);
    controller->MarkChanged();
    auto* animator = Make("Animated")->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController(controller.get());
    EXPECT_FLOAT_EQ(Tools::GetAnimationClipLength(animator, "Jump"), 0.5f);
    // An unknown clip name gives a length of 0 and an error in the log, so a caller can't tell it
    // from an empty clip by the number alone.
    EXPECT_FLOAT_EQ(Tools::GetAnimationClipLength(animator, "Fly"), 0.0f);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "Animation clip was not found Fly"));
    // The animator was handed a bare pointer to a controller that the local unique_ptr frees at
    // the end of the test, so the animator has to go first.
    engine::Object::DestroyImmediate(animator->gameObject());
}

}  // namespace
