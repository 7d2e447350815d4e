// Extension operations on transforms, scene objects, texts, lists, dictionaries and vectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/CollectionExtensions.h"
#include "core/EnumExtensions.h"
#include "core/SceneObjectExtensions.h"
#include "core/StringExtensions.h"
#include "core/TransformExtensions.h"
#include "core/VectorExtensions.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/random/Random.h"

namespace {

using engine::GameObject;
using engine::Ptr;
using engine::Transform;
using engine::Vector3;

TEST(StringExtensions, Clipping) {
    EXPECT_EQ(stringExtensions::CountMatch("10.0.0.1", '.'), 3);
    EXPECT_TRUE(stringExtensions::ContainsChar("a:b", ':'));
    EXPECT_FALSE(stringExtensions::ContainsChar("ab", ':'));

    // A text equal to the prefix is left whole; something must remain after the prefix for it to
    // be removed.
    EXPECT_EQ(stringExtensions::RemovePrefix("ab", "ab"), "ab");
    EXPECT_EQ(stringExtensions::RemovePrefix("abc", "ab"), "c");
    EXPECT_EQ(stringExtensions::RemovePrefix("abc", "x"), "abc");

    EXPECT_EQ(stringExtensions::ClipFromEnd("ab.c", '.'), "ab");
    EXPECT_EQ(stringExtensions::ClipFromEnd("a.bc", '.'), "");  // the separator sits at position 1
    // The cut is made at the last separator, here position 5, whereas ClipFromStart cuts after the
    // first one.
    EXPECT_EQ(stringExtensions::ClipFromEnd("a.b.c.d", '.'), "a.b.c");
    EXPECT_EQ(stringExtensions::ClipFromStart("a.b.c", '.'), "b.c");
    EXPECT_EQ(stringExtensions::ClipFromStart("abc.", '.'), "");  // the last position is not searched
    EXPECT_EQ(stringExtensions::ReadFromEndUntil("dir/sub/file", '/'), "file");
    // A separator at position 1 is not found here either, but the result differs from ClipFromEnd:
    // the whole text comes back instead of an empty one.
    EXPECT_EQ(stringExtensions::ReadFromEndUntil("a/bc", '/'), "a/bc");
}

TEST(StringExtensions, Quoting) {
    const std::string* missing = nullptr;
    // A null pointer gives the bare word without quotes, which keeps it distinct from a text that
    // reads null.
    EXPECT_EQ(stringExtensions::ToStringQuoted(missing), "null");
    EXPECT_EQ(stringExtensions::ToStringQuoted(static_cast<const char*>(nullptr)), "null");
    EXPECT_EQ(stringExtensions::ToStringQuoted("key"), "'key'");
    std::string builder = "path ";
    // The overload with a builder appends to it and returns the same builder by reference, so the
    // chained append lands in the same text.
    stringExtensions::ToStringQuoted(std::string_view("a/b"), builder).append(" and ");
    stringExtensions::AppendQuoted(builder, missing);
    EXPECT_EQ(builder, "path 'a/b' and null");
    EXPECT_EQ(StringBuilderExtensions::ToStringAndClear(builder), "path 'a/b' and null");
    EXPECT_TRUE(builder.empty());
}

TEST(StringExtensions, ForEachSplit) {
    const auto pieces = [](const std::string& text) {
        std::vector<std::string> out;
        // Each piece is copied into an owned string, so the collected result does not depend on
        // the piece handed to the callback.
        stringExtensions::ForEachSplit(text, ',', [&](StringRef piece) { out.push_back(piece.GetString()); });
        return out;
    };
    // Empty pieces at the start or in the middle are reported, but a trailing separator does not
    // open another one. So "a,,b," gives three pieces, "," gives one empty piece and an empty text
    // gives none.
    EXPECT_EQ(pieces("a,,b,"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(pieces(","), (std::vector<std::string>{""}));
    EXPECT_EQ(pieces("abc"), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(pieces(",x"), (std::vector<std::string>{"", "x"}));
    EXPECT_TRUE(pieces("").empty());
}

TEST(CollectionExtensions, ListsAndInts) {
    // A fixed seed makes the shuffles below repeat from run to run.
    engine::Random::InitState(7);
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<int>& same = ListExtensions::Shuffle(list);
    // The shuffle works in place and returns the list it was given. Sorting a copy afterwards
    // shows that no item was lost or doubled.
    EXPECT_EQ(&same, &list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Every arrangement of three items comes up.
    std::map<std::vector<int>, int> seen;
    for (int k = 0; k < 600; ++k) {
        std::vector<int> three{1, 2, 3};
        ++seen[ListExtensions::Shuffle(three)];
    }
    // Three items have 3 x 2 x 1 = 6 arrangements, so 600 rounds give each about 100 chances to
    // appear.
    EXPECT_EQ(seen.size(), 6u);

    std::vector<int> one{42};
    // With a single item the random choice can have only one outcome.
    EXPECT_EQ(ListExtensions::GetRandom(one), 42);
    // The element type is spelled out because a bare nullptr gives the compiler nothing to deduce
    // it from.
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty<int>(nullptr));
    std::vector<int> empty;
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(ListExtensions::IsNullOrEmpty(&one));

    int32_t v = 5;
    // SetMax keeps the larger of the two values, so it can only raise the variable: 3 leaves 5
    // alone, 9 replaces it. SetMin is the mirror image and can only lower it.
    Int32Extensions::SetMax(v, 3);
    EXPECT_EQ(v, 5);
    Int32Extensions::SetMax(v, 9);
    EXPECT_EQ(v, 9);
    Int32Extensions::SetMin(v, -2);
    EXPECT_EQ(v, -2);
}

TEST(CollectionExtensions, DictionaryTuplesRestartEachWalk) {
    std::map<std::string, int> dict{{"a", 1}, {"b", 2}};
    // The result refers to the dictionary instead of copying it, so the dictionary must outlive
    // it. Each loop starts a fresh walk, which is why the entry added between the loops appears in
    // the second one.
    auto tuples = Brisko::Base::IDictionaryExtensions::Tuples(dict);
    std::string first;
    for (const auto& [k, value] : tuples) first += k + std::to_string(value);
    dict["c"] = 3;
    std::string second;
    for (const auto& [k, value] : tuples) second += k + std::to_string(value);
    EXPECT_EQ(first, "a1b2");
    EXPECT_EQ(second, "a1b2c3");
}

TEST(VectorExtensions, ComponentsAndText) {
    Vector3 v{1.0f, 5.0f, -2.0f};
    // The index picks the component, 0 for x up to 2 for z. Component 0 rises from 1 to 3,
    // component 1 keeps its 5 against 3, and component 2 drops from -2 to -4.
    Vector3Extensions::SetMax(v, 0, 3.0f);
    Vector3Extensions::SetMax(v, 1, 3.0f);
    Vector3Extensions::SetMin(v, 2, -4.0f);
    EXPECT_EQ(v, Vector3(3.0f, 5.0f, -4.0f));
    engine::Vector2 w{1.0f, 1.0f};
    Vector2Extensions::SetMin(w, 1, 0.5f);
    EXPECT_FLOAT_EQ(w.y, 0.5f);
    engine::Vector4 q{0, 0, 0, 0};
    Vector4Extensions::SetMax(q, 3, 2.0f);
    EXPECT_FLOAT_EQ(q.w, 2.0f);

    std::string builder;
    // The builder is working space: the text is returned and the builder is left empty for the
    // next use. Large numbers come out in exponent form, 1e10 as 1E+10.
    EXPECT_EQ(Vector3Extensions::ToStringFull(Vector3(0.1f, -2.0f, 1e10f), builder), "(0.1, -2, 1E+10)");
    EXPECT_TRUE(builder.empty());
}

// Deliberately left without an IsFlagsEnum specialization, so that the check has an enum to
// refuse.
enum class Plain { A };
enum class Bits { A = 1, B = 2 };

}  // namespace

// A specialization has to stand in a namespace that encloses its template, so the unnamed
// namespace is closed before it and opened again afterwards. It must also come before the first
// use of the trait with this enum.
template <>
struct IsFlagsEnum<Bits> : std::true_type {};

namespace {

TEST(EnumExtensions, FlagsCheck) {
    EXPECT_NO_THROW(EnumExtensions::CheckEnumWithFlags<Bits>());
    EXPECT_THROW(EnumExtensions::CheckEnumWithFlags<Plain>(), std::invalid_argument);
    // A type that is not an enum compiles as well and is refused at run time with the same
    // exception.
    EXPECT_THROW(EnumExtensions::CheckEnumWithFlags<int>(), std::invalid_argument);
}

// An empty component that serves only as something to search for.
class Marker : public engine::Behaviour {};

class HierarchyExtensionsTest : public tibbo::test::EngineTest {
protected:
    static GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent != nullptr) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
};

TEST_F(HierarchyExtensionsTest, CoordinateSettersAndReset) {
    GameObject* parent = Make("P");
    // The parent is moved away from the origin so that world and local x differ, and a setter that
    // mixed them up would be noticed.
    parent->transform()->position({10, 0, 0});
    GameObject* child = Make("C", parent);
    Transform* t = child->transform();
    TransformExtensions::SetLocalPosition(t, {1, 2, 3});
    TransformExtensions::SetX(t, 5);
    EXPECT_EQ(t->position(), Vector3(5, 2, 3));
    // World x 5 under a parent at x 10 means local x -5; y and z are unchanged because the parent
    // is at 0 there.
    EXPECT_EQ(t->localPosition(), Vector3(-5, 2, 3));
    TransformExtensions::SetLocalY(t, 7);
    TransformExtensions::SetZ(t, -1);
    EXPECT_EQ(t->localPosition(), Vector3(-5, 7, -1));
    TransformExtensions::SetLocalX(t, 0);
    TransformExtensions::SetY(t, 1);
    TransformExtensions::SetLocalZ(t, 2);
    // Local x 0 gives world x 10 under this parent; y was set in world space and z in local space,
    // which agree here.
    EXPECT_EQ(t->position(), Vector3(10, 1, 2));

    t->localScale({2, 2, 2});
    t->localRotation(engine::Quaternion::Euler({0, 90, 0}));
    // Only the local values are reset, so the child ends up at its parent's place and not at the
    // world origin.
    TransformExtensions::ResetTransform(t);
    EXPECT_EQ(t->localPosition(), Vector3::zero());
    EXPECT_EQ(t->localScale(), Vector3::one());
    EXPECT_EQ(t->localRotation(), engine::Quaternion::identity());
}

TEST_F(HierarchyExtensionsTest, SearchesAreBreadthFirst) {
    GameObject* root = Make("Root");
    GameObject* a = Make("A", root);
    GameObject* b = Make("B", root);
    GameObject* mid = Make("Mid", a);
    Make("Target", mid);
    GameObject* shallow = Make("Target", b);
    // Going depth first through A would reach the Target below Mid first. Level by level, the one
    // directly under B comes earlier.
    EXPECT_EQ(TransformExtensions::FindDeep(root->transform(), "Target"), shallow->transform());
    // The starting transform takes part in the search itself.
    EXPECT_EQ(TransformExtensions::FindDeep(root->transform(), "Root"), root->transform());
    EXPECT_EQ(TransformExtensions::FindDeep(root->transform(), "None"), nullptr);

    std::vector<std::string> order;
    // The callback's result decides whether the walk goes on: false continues, true stops it. The
    // index counts visits across all levels, so Target4 is the one under B and Target5 the one
    // under Mid.
    TransformExtensions::ForEachTransform(root->transform(), [&](Transform* t, int32_t index) {
        order.push_back(t->name() + std::to_string(index));
        return false;
    });
    EXPECT_EQ(order, (std::vector<std::string>{"Root0", "A1", "B2", "Mid3", "Target4", "Target5"}));
    int visits = 0;
    TransformExtensions::ForEachTransform(root->transform(), [&](Transform*, int32_t) {
        ++visits;
        return true;
    });
    EXPECT_EQ(visits, 1);

    // Only direct children are listed, in sibling order; Mid and both Targets are left out.
    EXPECT_EQ(TransformExtensions::GetAllChildren(root->transform()),
              (std::vector<Transform*>{a->transform(), b->transform()}));
}

TEST_F(HierarchyExtensionsTest, ComponentTests) {
    GameObject* root = Make("Root");
    GameObject* child = Make("Child", root);
    EXPECT_FALSE(TransformExtensions::HasComponent<Marker>(root->transform()));
    Marker* m = nullptr;
    EXPECT_FALSE(TransformExtensions::HasComponentInChildren(root->transform(), m, false));
    Marker* added = child->AddComponent<Marker>();
    EXPECT_TRUE(TransformExtensions::HasComponentInChildren(root, m, false));
    EXPECT_EQ(m, added);
    child->SetActive(false);
    // The last argument says whether inactive objects count. The marker still exists, but its
    // object was just switched off, so only the call with true finds it.
    EXPECT_FALSE(TransformExtensions::HasComponentInChildren(root->transform(), m, false));
    EXPECT_TRUE(TransformExtensions::HasComponentInChildren(root->transform(), m, true));
    // The test on the object itself finds the marker even though the object is still inactive.
    EXPECT_TRUE(TransformExtensions::HasComponent(child->transform(), m));

    Marker* got = SceneObjectExtensions::GetOrAddComponent<Marker>(root);
    EXPECT_NE(got, nullptr);
    // The second call finds the component added by the first and does not add another.
    EXPECT_EQ(SceneObjectExtensions::GetOrAddComponent<Marker>(root), got);
    EXPECT_FALSE(SceneObjectExtensions::GetStatic(root));
}

TEST_F(HierarchyExtensionsTest, DestroyingChildren) {
    GameObject* root = Make("Root");
    // Held through Ptr and not as raw pointers, because a Ptr can still be tested after its object
    // is destroyed and then reads as false.
    std::vector<Ptr<GameObject>> kids;
    for (int i = 0; i < 4; ++i) kids.emplace_back(Make("k" + std::to_string(i), root));
    // The number is how many children stay: k0 and k1 are kept, k2 and k3 go.
    SceneObjectExtensions::DestroyChildrenAfter(root->transform(), 2);
    EXPECT_EQ(root->transform()->childCount(), 4);  // not detached: gone at the end of the frame
    Frames(1);
    EXPECT_EQ(root->transform()->childCount(), 2);
    EXPECT_FALSE(kids[2]);
    SceneObjectExtensions::DestroyChildren(root->transform());
    // DestroyChildren is also deferred, so a frame has to pass before the count drops;
    // DestroyAllChildren below needs none.
    Frames(1);
    EXPECT_EQ(root->transform()->childCount(), 0);

    GameObject* other = Make("Other");
    Ptr<GameObject> gone = Make("x", other);
    TransformExtensions::DestroyAllChildren(other->transform());
    EXPECT_FALSE(gone);  // at once
}

TEST_F(HierarchyExtensionsTest, SetLayerRecursively) {
    GameObject* root = Make("Root");
    GameObject* child = Make("C", root);
    // A second level below the root shows that the layer is passed on beyond the direct children.
    GameObject* grandchild = Make("G", child);
    SceneObjectExtensions::SetLayerRecursively(root, 9);
    EXPECT_EQ(root->layer(), 9);
    EXPECT_EQ(child->layer(), 9);
    EXPECT_EQ(grandchild->layer(), 9);
}

}  // namespace
