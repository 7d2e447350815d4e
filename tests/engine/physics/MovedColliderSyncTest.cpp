// The queries see colliders where their transforms are now, and the sync before a query looks at and
// updates only the colliders that moved: with 5 of 2,000 moved, 5, however many colliders there are.
#include <array>
#include <vector>

#include "engine/physics/CollisionWorldStats.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace tibbo::test {
namespace {

using engine::detail::CollisionStats;

class MovedColliderSyncTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // 2,000 small boxes, 100 a row 1 unit apart, in 20 rows 2 units apart.
        for (int i = 0; i < 2000; ++i)
            boxes.push_back(Box({static_cast<float>(i % 100) - 50.0f, 0.5f, static_cast<float>(i / 100) * 2.0f},
                                {0.5f, 0.5f, 0.5f}));
        Physics::Raycast({0, 100, 0}, Vector3::down(), 1.0f);  // settles the first sync
    }
    // The nearest collider a ray straight down at (x, z) hits, or nullptr.
    static Collider* Below(float x, float z) {
        RaycastHit hit;
        return Physics::Raycast({x, 10, z}, Vector3::down(), hit, 20) ? hit.collider() : nullptr;
    }
    std::vector<BoxCollider*> boxes;
};

TEST_F(MovedColliderSyncTest, OnlyTheMovedCollidersAreUpdatedAndTheQuerySeesThem) {
    ASSERT_EQ(CollisionStats().moved, 0);
    const int64_t before = CollisionStats().aabbUpdates;
    // Five colliders move to a free strip at z = 100 (one by a parent, the others directly).
    GameObject* carrier = GameObject::Create("carrier");
    boxes[10]->transform()->SetParent(carrier->transform(), true);
    Physics::Raycast({0, 100, 0}, Vector3::down(), 1.0f);
    const int64_t afterParenting = CollisionStats().aabbUpdates;
    EXPECT_EQ(afterParenting, before);  // re-parented in place: the same world box
    carrier->transform()->position({50, 0, 100});  // box 10, at (-40, 0.5, 0), goes to (10, 0.5, 100)
    const int moved[] = {20, 700, 1234, 1999};
    for (int k = 0; k < 4; ++k)
        boxes[static_cast<size_t>(moved[k])]->transform()->position({static_cast<float>(k * 3), 0.5f, 100.0f});
    EXPECT_EQ(CollisionStats().moved, 5);

    const int64_t visitsBefore = CollisionStats().syncVisits;
    EXPECT_EQ(Below(10.0f, 100.0f), boxes[10]);
    EXPECT_EQ(CollisionStats().aabbUpdates - afterParenting, 5);
    EXPECT_EQ(CollisionStats().syncVisits - visitsBefore, 5);
    EXPECT_EQ(CollisionStats().moved, 0);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Below(static_cast<float>(k * 3), 100.0f), boxes[static_cast<size_t>(moved[k])]) << k;
    // Where they were, nothing is left.
    EXPECT_EQ(Below(-30.0f, 0.0f), nullptr);
    EXPECT_EQ(Below(49.0f, 38.0f), nullptr);

    // Nothing moved: the next queries update nothing.
    Below(0, 0);
    Below(1, 2);
    EXPECT_EQ(CollisionStats().aabbUpdates - afterParenting, 5);
    EXPECT_EQ(CollisionStats().syncVisits - visitsBefore, 5);
    // A transform set to where it already is costs no update either.
    boxes[20]->transform()->position(boxes[20]->transform()->position());
    Below(0, 0);
    EXPECT_EQ(CollisionStats().aabbUpdates - afterParenting, 5);
}

TEST_F(MovedColliderSyncTest, ShapeChangesReplacedTransformsAndRemovalsAreFollowed) {
    const int64_t before = CollisionStats().aabbUpdates;
    // A field that shapes a collider.
    boxes[5]->size({3, 2, 0.5f});
    EXPECT_EQ(CollisionStats().moved, 1);
    EXPECT_EQ(Below(-44.0f, 0.0f), boxes[5]);  // box 5 sits at x = -45, now reaches x = -43.5 and stands higher
    EXPECT_EQ(CollisionStats().aabbUpdates - before, 1);

    // A collider disabled while on the moved list leaves it; enabled again it is where its transform is.
    boxes[6]->transform()->position({0, 0.5f, 200});
    boxes[6]->enabled(false);
    EXPECT_EQ(CollisionStats().moved, 0);
    EXPECT_EQ(Below(0, 200), nullptr);
    boxes[6]->enabled(true);
    EXPECT_EQ(Below(0, 200), boxes[6]);
    boxes[6]->transform()->position({0, 0.5f, 210});
    EXPECT_EQ(Below(0, 210), boxes[6]);

    // A collider whose transform is replaced by a specialised one follows the new transform.
    boxes[8]->gameObject()->AddComponent<RectTransform>();
    ASSERT_NE(dynamic_cast<RectTransform*>(boxes[8]->transform()), nullptr);
    boxes[8]->transform()->position({0, 0.5f, 230});
    EXPECT_EQ(Below(0, 230), boxes[8]);
    boxes[8]->transform()->position({0, 0.5f, 240});
    EXPECT_EQ(Below(0, 240), boxes[8]);
    EXPECT_EQ(Below(0, 230), nullptr);

    // A destroyed collider (and its transform) is no longer watched or found.
    boxes[7]->transform()->position({0, 0.5f, 220});
    Object::DestroyImmediate(boxes[7]->gameObject());
    EXPECT_EQ(Below(0, 220), nullptr);
    EXPECT_EQ(CollisionStats().colliders, 1999);
}

}  // namespace
}  // namespace tibbo::test
