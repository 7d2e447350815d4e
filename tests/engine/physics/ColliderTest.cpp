// Colliders on their own (bounds, closest points, single-collider rays, serialized fields) and the
// query details around them: layers, lines, and rays from a camera.
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Screen.h"
#include "engine/math/Plane.h"
#include "engine/object/LayerMask.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/serialize/Json.h"

using namespace engine;

namespace tibbo::test {
namespace {

// The checks read bounds() straight after each change to a field or transform, with no simulation
// step or query in between, so the result has to reflect the current values at once.
TEST_F(PhysicsTest, BoundsFollowTheTransform) {
    BoxCollider* box = Box({1, 2, 3}, {2, 4, 6});
    Bounds b = box->bounds();
    EXPECT_TRUE(Near(b.center, {1, 2, 3}, 1e-5f));
    EXPECT_TRUE(Near(b.extents, {1, 2, 3}, 1e-5f));

    box->size({2, 2, 2});
    box->center({0, 1, 0});
    box->transform()->localScale({2, 2, 2});
    box->transform()->rotation(Quaternion::Euler(0, 45, 0));
    b = box->bounds();
    // Scale 2 gives a half-size of 2 and stretches the local centre offset from 1 to 2, so the
    // centre is at y = 2 + 2 = 4; a turn about y leaves that offset alone. Turned by 45 degrees,
    // the square reaches 2·cos 45° + 2·sin 45° = 2√2, about 2.83, along x and z, while y keeps 2.
    const float r2 = std::sqrt(2.0f);
    EXPECT_TRUE(Near(b.center, {1, 4, 3}, 1e-5f));
    EXPECT_TRUE(Near(b.extents, {2 * r2, 2, 2 * r2}, 1e-5f));
    EXPECT_NEAR(b.max().y, 6.0f, 1e-5f);  // the top the runner steps onto

    SphereCollider* ball = Sphere({0, 0, 0}, 0.5f);
    // Uneven scale does not make an ellipsoid: the radius takes the largest axis, 0.5 × 3 = 1.5,
    // and the bounds grow by that on all three axes.
    ball->transform()->localScale({1, 3, 1});
    EXPECT_TRUE(Near(ball->bounds().extents, {1.5f, 1.5f, 1.5f}, 1e-5f));

    // The height includes the end caps, so 3 along x gives a half-length of 1.5, with the radius
    // of 0.5 on the other two axes.
    CapsuleCollider* pill = Capsule({0, 0, 0}, 0.5f, 3.0f, 0);
    EXPECT_TRUE(Near(pill->bounds().extents, {1.5f, 0.5f, 0.5f}, 1e-5f));
    pill->direction(2);
    pill->transform()->rotation(Quaternion::Euler(0, 90, 0));  // its z axis along world x
    EXPECT_TRUE(Near(pill->bounds().extents, {1.5f, 0.5f, 0.5f}, 1e-5f));

    // Disabling leaves the geometry as it is.
    box->enabled(false);
    EXPECT_TRUE(Near(box->bounds().center, {1, 4, 3}, 1e-5f));
}

TEST_F(PhysicsTest, ClosestPointOnEachShape) {
    BoxCollider* box = Box({0, 0, 0}, {2, 2, 2});
    // Outside the box each local coordinate is clamped to -1..1 on its own, which lands on a face
    // here and on a corner in the next check.
    EXPECT_TRUE(Near(box->ClosestPoint({5, 0.5f, 0}), {1, 0.5f, 0}, 1e-5f));
    EXPECT_TRUE(Near(box->ClosestPoint({5, 5, -5}), {1, 1, -1}, 1e-5f));
    // A point inside is its own closest point and must come back unchanged, hence the comparison
    // without a tolerance.
    EXPECT_TRUE(ExactlyEqual(box->ClosestPoint({0.5f, 0, 0}), Vector3(0.5f, 0, 0)));
    box->transform()->rotation(Quaternion::Euler(0, 45, 0));
    // The local x axis of the turned box. The centre of that face lies 1 unit along it, so a query
    // 5 units out on the same line comes back to this point.
    const Vector3 diagonal = Quaternion::Euler(0, 45, 0) * Vector3::right();
    EXPECT_TRUE(Near(box->ClosestPoint(diagonal * 5.0f), diagonal, 1e-5f));

    SphereCollider* ball = Sphere({0, 0, 10}, 1.0f);
    EXPECT_TRUE(Near(ball->ClosestPoint(Vector3::zero()), {0, 0, 9}, 1e-5f));
    EXPECT_TRUE(ExactlyEqual(ball->ClosestPoint({0, 0.5f, 10}), Vector3(0, 0.5f, 10)));

    CapsuleCollider* pill = Capsule({0, 0, -10}, 0.5f, 3.0f, 1);
    // Height 3 less two caps of radius 0.5 leaves a core segment from y = -1 to 1, so this is the
    // centre of the upper cap. Points beyond it are answered half a unit from that centre towards
    // the query; points beside the segment, such as y = 0.2 below, go straight out from the axis.
    const Vector3 top{0, 1, -10};
    const Vector3 toward = Vector3(2, 4, 0).normalized();
    EXPECT_TRUE(Near(pill->ClosestPoint(top + Vector3(2, 4, 0)), top + toward * 0.5f, 1e-5f));
    EXPECT_TRUE(Near(pill->ClosestPoint({3, 0.2f, -10}), {0.5f, 0.2f, -10}, 1e-5f));
}

TEST_F(PhysicsTest, ColliderRaycastTestsOneColliderOnly) {
    BoxCollider* front = Box({0, 0, 5});
    BoxCollider* back = Box({0, 0, 10});
    back->isTrigger(true);
    back->gameObject()->layer(2);  // not in the default query layers; no matter here

    RaycastHit hit;
    // The direction has length 2, yet the distance stays in world units: the near face of the unit
    // box at z = 10 is 9.5 away. The front box lies on the same ray and is ignored.
    ASSERT_TRUE(back->Raycast(Ray(Vector3::zero(), {0, 0, 2}), hit, 100));
    EXPECT_EQ(hit.collider(), back);
    EXPECT_NEAR(hit.distance(), 9.5f, 1e-4f);
    EXPECT_TRUE(Near(hit.normal(), {0, 0, -1}));
    EXPECT_FALSE(back->Raycast(Ray(Vector3::zero(), {0, 0, 1}), hit, 9.0f));
    ASSERT_TRUE(front->Raycast(Ray(Vector3::zero(), {0, 0, 1}), hit, Mathf::Infinity));
    EXPECT_NEAR(hit.distance(), 4.5f, 1e-4f);
    front->enabled(false);
    EXPECT_FALSE(front->Raycast(Ray(Vector3::zero(), {0, 0, 1}), hit, 100));
}

TEST_F(PhysicsTest, LayerMasksAndLines) {
    LayerMask::SetLayerName(8, "Obstacle");
    LayerMask::SetLayerName(9, "Trigger");
    const int32_t obstacle = LayerMask::NameToLayer("Obstacle");
    // Three unit boxes in a row with near faces at z = 2.5, 5.5 and 8.5, each on a different
    // layer, so the collider a ray reports tells which layers its mask let through.
    BoxCollider* onIgnore = Box({0, 0, 3}, {1, 1, 1}, 2);
    BoxCollider* plain = Box({0, 0, 6});
    BoxCollider* block = Box({0, 0, 9}, {1, 1, 1}, obstacle);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider(), plain) << "the default layers leave out Ignore Raycast";
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.collider(), onIgnore);
    // The mask joins the bits of both names, (1 << 8) | (1 << 9) = 768, so the two nearer boxes on
    // layers 2 and 0 are skipped.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100, LayerMask::GetMask("Obstacle", "Trigger")));
    EXPECT_EQ(hit.collider(), block);
    std::array<RaycastHit, 4> hits;
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3::zero(), Vector3::forward(), hits, 100, LayerMask(LayerMask::Bit(obstacle))), 1);

    // Lines end where they end; a line starting inside a collider does not report it.
    EXPECT_FALSE(Physics::Linecast(Vector3::zero(), {0, 0, 5}));
    // The near face is at 5.5: the line above ended at 5 and fell short, while this one ends 0.1
    // past it.
    ASSERT_TRUE(Physics::Linecast(Vector3::zero(), {0, 0, 5.6f}, hit));
    EXPECT_EQ(hit.collider(), plain);
    EXPECT_NEAR(hit.distance(), 5.5f, 1e-4f);
    ASSERT_TRUE(Physics::Linecast({0, 0, 6}, {0, 0, 20}, hit));
    EXPECT_EQ(hit.collider(), block);
    ASSERT_TRUE(Physics::Linecast({0, 5, 9}, {0, -5, 9}, hit));  // downwards onto the top
    EXPECT_TRUE(Near(hit.point(), {0, 0.5f, 9}));
    // A line of no length meets nothing, even though this point lies inside a collider.
    EXPECT_FALSE(Physics::Linecast({0, 0, 6}, {0, 0, 6}));
}

TEST_F(PhysicsTest, ScreenRaysFeedTheQueries) {
    Screen::SetResolution(800, 600);
    GameObject* eye = Place({0, 5, -10});
    auto* camera = eye->AddComponent<Camera>();
    eye->transform()->LookAt(Vector3::zero());
    BoxCollider* target = Box({0, 0, 0}, {2, 2, 2});

    // The middle of the 800 × 600 screen looks along the camera's forward axis, which LookAt aimed
    // at the centre of the box.
    Ray ray = camera->ScreenPointToRay({400, 300, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, 150));
    EXPECT_EQ(hit.collider(), target);
    // A point projected to the screen comes back as a hit at that point.
    const Vector3 onTop{0.3f, 1.0f, -0.2f};
    ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(onTop));
    ASSERT_TRUE(Physics::Raycast(ray, hit, 150));
    EXPECT_TRUE(Near(hit.point(), onTop, 2e-3f));
    EXPECT_TRUE(Near(hit.normal(), {0, 1, 0}));

    // Off the box, the ground plane through the origin takes the ray instead.
    ray = camera->ScreenPointToRay(camera->WorldToScreenPoint({4, 0, 2}));
    // On its way from (0, 5, -10) to (4, 0, 2) the ray comes down to the height of the box's top,
    // y = 1, at x = 3.2, well outside the half-width of 1.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 150));
    float enter = 0;
    ASSERT_TRUE(Plane(Vector3::up(), 0.0f).Raycast(ray, enter));
    EXPECT_TRUE(Near(ray.GetPoint(enter), {4, 0, 2}, 2e-3f));
}

TEST_F(PhysicsTest, SerializedFieldsShapeTheCollider) {
    BoxCollider* box = Box({0, 0, 10});
    ASSERT_TRUE(JsonOverwrite(*box, R"({"center": {"z": -2}, "size": {"x": 1, "y": 1, "z": 3}, "isTrigger": true})"));
    EXPECT_TRUE(box->isTrigger());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100));
    EXPECT_NEAR(hit.distance(), 6.5f, 1e-4f);
    // This also clears the way for the capsule, since an enabled box at 6.5 would be the first
    // thing the later ray meets.
    ASSERT_TRUE(JsonOverwrite(*box, R"({"enabled": false})"));
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 100.0f));

    CapsuleCollider* pill = Capsule({0, 0, 20}, 0.5f, 2.0f);
    ASSERT_TRUE(JsonOverwrite(*pill, R"({"radius": 0.25, "height": 4, "direction": 2, "center": {"x": 0.1}})"));
    EXPECT_EQ(pill->radius(), 0.25f);
    EXPECT_EQ(pill->height(), 4.0f);
    EXPECT_EQ(pill->direction(), 2);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100));
    // The near end is at 20 - 2 = 18 and the centre of its cap at 18.25. The ray passes 0.1 beside
    // the axis, so it meets the cap √(0.25² - 0.1²), about 0.229, before that centre, at about
    // 18.021.
    EXPECT_NEAR(hit.distance(), 18.25f - std::sqrt(0.25f * 0.25f - 0.1f * 0.1f), 1e-4f);  // off-axis, on the end cap

    SphereCollider* ball = Sphere({0, 0, 0}, 0.5f);
    ASSERT_TRUE(JsonOverwrite(*ball, R"({"radius": 2})"));
    EXPECT_EQ(ball->radius(), 2.0f);

    const std::string text = ToJson(*pill);
    for (const char* field : {"\"center\"", "\"radius\"", "\"height\"", "\"direction\"", "\"isTrigger\"", "\"enabled\""})
        EXPECT_NE(text.find(field), std::string::npos) << field << " in " << text;
    EXPECT_NE(ToJson(*box).find("\"size\""), std::string::npos);
}

TEST_F(PhysicsTest, CopiesOfObjectsCarryTheirColliders) {
    RegisterPhysicsTypes();
    // This object stays behind the start of the ray below, so only the copy, placed at z = 10, can
    // be hit.
    GameObject* original = Place({0, 0, -50}, 8, "Obstacle");
    auto* box = original->AddComponent<BoxCollider>();
    box->size({2, 1, 1});
    box->center({0, 0.5f, 0});
    auto* trigger = original->AddComponent<SphereCollider>();
    trigger->isTrigger(true);
    trigger->radius(3);
    // If the copy lost this state, its sphere of radius 3 would be met at about 7.04, ahead of the
    // box face at 9.5.
    trigger->enabled(false);

    GameObject* copy = Instantiate(original, Vector3(0, 0, 10), Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    auto* copiedBox = copy->GetComponent<BoxCollider>();
    auto* copiedTrigger = copy->GetComponent<SphereCollider>();
    ASSERT_NE(copiedBox, nullptr);
    ASSERT_NE(copiedTrigger, nullptr);
    EXPECT_TRUE(ExactlyEqual(copiedBox->size(), Vector3(2, 1, 1)));
    EXPECT_TRUE(copiedTrigger->isTrigger());
    EXPECT_FALSE(copiedTrigger->enabled());
    EXPECT_EQ(copy->layer(), 8);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, Vector3::forward(), hit, 100));
    EXPECT_EQ(hit.collider(), copiedBox);
    EXPECT_NEAR(hit.distance(), 9.5f, 1e-4f);
}

}  // namespace
}  // namespace tibbo::test
