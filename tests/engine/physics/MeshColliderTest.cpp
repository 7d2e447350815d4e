// Mesh colliders: one-sided triangle surfaces for rays, bounds and closest points, placed by their
// transforms; shape casts and overlaps pass through them and say so once per collider.
#include <array>
#include <cmath>
#include <vector>

#include "engine/object/Object.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/scene/Instantiate.h"
#include "engine/serialize/Json.h"

using namespace engine;

namespace tibbo::test {
namespace {

class MeshColliderTest : public PhysicsTest {
protected:
    // Ground() creates its meshes through RuntimeAssets, so they are cleared here, ahead of the
    // base tear-down, and the tests do not delete them themselves.
    void TearDown() override {
        RuntimeAssets::Clear();
        PhysicsTest::TearDown();
    }

    // A 2 × 2 square in the x–z plane around the origin whose front faces up (two triangles).
    static Mesh* Ground() {
        Mesh* mesh = RuntimeAssets::Create<Mesh>("ground");
        mesh->SetVertices(std::vector<Vector3>{{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}});
        // The winding decides which side is the front: for 0, 1, 2 the edges (0, 0, 2) and (2, 0,
        // 2) have the cross product (0, 4, 0), which points up. Reversing the order would turn the
        // surface over. Both triangles share the diagonal from corner 0 to corner 2.
        mesh->SetTriangles(std::vector<int32_t>{0, 1, 2, 0, 2, 3}, 0);
        return mesh;
    }
    // Inside this fixture the function's name hides the engine's Collider type, so tests here have
    // to write engine::Collider when they mean the type.
    static MeshCollider* Collider(Mesh* mesh, const Vector3& position = Vector3::zero(), const char* name = "mesh") {
        auto* c = Place(position, 0, name)->AddComponent<MeshCollider>();
        c->sharedMesh(mesh);
        return c;
    }
};

TEST_F(MeshColliderTest, RaysHitTheFrontOfItsTrianglesOnly) {
    MeshCollider* ground = Collider(Ground(), {0, 1, 0});
    RaycastHit hit;
    // This point has x > z and so falls in the second triangle; the ray at (-0.9, 0.9) further
    // down covers the first.
    ASSERT_TRUE(Physics::Raycast({0.5f, 5, 0.25f}, Vector3::down(), hit, 10));
    EXPECT_EQ(hit.collider(), ground);
    EXPECT_EQ(hit.transform(), ground->transform());
    EXPECT_TRUE(Near(hit.point(), {0.5f, 1, 0.25f}, 1e-5f));
    EXPECT_TRUE(Near(hit.normal(), Vector3::up(), 1e-5f));
    EXPECT_NEAR(hit.distance(), 4.0f, 1e-5f);

    // From below the surface is seen from behind; beside it or out of reach nothing is met.
    EXPECT_FALSE(Physics::Raycast({0.5f, -5, 0.25f}, Vector3::up(), hit, 10));
    EXPECT_FALSE(Physics::Raycast({1.5f, 5, 0}, Vector3::down(), hit, 10));
    // The surface is 4 units below the start, so a reach of 3.9 stops just short of it.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 3.9f));

    EXPECT_TRUE(Physics::Linecast({0, 5, 0}, {0, 0, 0}, hit));
    EXPECT_NEAR(hit.distance(), 4.0f, 1e-5f);
    EXPECT_FALSE(Physics::Linecast({0, 5, 0}, {0, 2, 0}));

    // A direction of length 2 still gives the right point on the surface, and the collider's own
    // Raycast keeps the one-sided rule: the same line from below misses.
    ASSERT_TRUE(ground->Raycast(Ray({-0.9f, 3, 0.9f}, {0, -2, 0}), hit, 5));
    EXPECT_TRUE(Near(hit.point(), {-0.9f, 1, 0.9f}, 1e-5f));
    EXPECT_FALSE(ground->Raycast(Ray({-0.9f, -3, 0.9f}, {0, 2, 0}), hit, 5));
}

TEST_F(MeshColliderTest, AClosedMeshIsHitAtItsEntryAndNotFromInside) {
    MeshCollider* cube = Collider(Primitives::Get(PrimitiveType::Cube), {0, 0, 10});
    cube->transform()->localScale({2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), {0, 0, 1}, hit, 100));
    // The unit cube scaled by 2 has a half-size of 1, so its near face is at 10 - 1 = 9.
    EXPECT_NEAR(hit.distance(), 9.0f, 1e-4f);
    EXPECT_TRUE(Near(hit.normal(), {0, 0, -1}, 1e-5f));
    // Inside the cube every triangle is seen from behind.
    EXPECT_FALSE(Physics::Raycast({0, 0, 10}, {0, 0, 1}, hit, 100));
    EXPECT_FALSE(cube->Raycast(Ray({0, 0.5f, 10}, {1, 0, 0}), hit, 100));

    // Several hits, nearest first: the cube, then a box behind it.
    BoxCollider* behind = Box({0, 0, 20});
    std::array<RaycastHit, 4> hits;
    ASSERT_EQ(Physics::RaycastNonAlloc(Vector3::zero(), {0, 0, 1}, hits, 100), 2);
    EXPECT_EQ(hits[0].collider(), cube);
    EXPECT_EQ(hits[1].collider(), behind);
    // With room for one hit the buffer must hold the nearest, the cube at 9 and not the box at
    // 19.5, and the count is what was written rather than what lies on the ray.
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3::zero(), {0, 0, 1}, std::span(hits).first(1), 100), 1);
    EXPECT_EQ(hits[0].collider(), cube);
}

TEST_F(MeshColliderTest, InactiveDisabledOrMeshlessCollidersAreNeverHit) {
    MeshCollider* ground = Collider(Ground());
    RaycastHit hit;
    const Vector3 above{0, 2, 0};
    ASSERT_TRUE(Physics::Raycast(above, Vector3::down(), hit, 5));

    ground->enabled(false);
    EXPECT_FALSE(Physics::Raycast(above, Vector3::down(), hit, 5));
    EXPECT_FALSE(ground->Raycast(Ray(above, Vector3::down()), hit, 5));
    // Each condition is undone before the next is tried, so a miss can only come from the one
    // under test.
    ground->enabled(true);
    ground->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(above, Vector3::down(), hit, 5));
    ground->gameObject()->SetActive(true);
    ground->gameObject()->layer(2);  // "Ignore Raycast"
    EXPECT_FALSE(Physics::Raycast(above, Vector3::down(), hit, 5));
    EXPECT_TRUE(Physics::Raycast(above, Vector3::down(), hit, 5, Physics::AllLayers));
    // Back on a layer that default queries include; otherwise the miss without a mesh would prove
    // nothing.
    ground->gameObject()->layer(0);

    ground->sharedMesh(nullptr);
    EXPECT_FALSE(Physics::Raycast(above, Vector3::down(), hit, 5));
    ground->transform()->position({3, 4, 5});
    // Without a mesh the bounds shrink to a point at the transform's position, so they still
    // follow it.
    EXPECT_TRUE(Near(ground->bounds().center, {3, 4, 5}, 1e-6f));
    EXPECT_TRUE(Near(ground->bounds().extents, Vector3::zero(), 1e-6f));
    // A destroyed mesh reads as none.
    Mesh* mesh = Ground();
    ground->sharedMesh(mesh);
    ASSERT_TRUE(Physics::Raycast({3, 6, 5}, Vector3::down(), hit, 5));
    // The collider still refers to the mesh when it is destroyed, and the getter must then answer
    // null rather than a dangling pointer. The hit just before shows that the mesh was in use.
    Object::DestroyImmediate(mesh);
    EXPECT_EQ(ground->sharedMesh(), nullptr);
}

TEST_F(MeshColliderTest, ItFollowsItsTransformWithScaleRotationAndMirroring) {
    MeshCollider* ground = Collider(Ground());
    ground->transform()->position({10, 0, 0});
    ground->transform()->localScale({3, 1, 2});
    const Bounds b = ground->bounds();
    EXPECT_TRUE(Near(b.center, {10, 0, 0}, 1e-5f));
    // The flat square scales to half-sizes 3 and 2 and keeps no height, so x runs from 7 to 13:
    // the ray at 12.5 hits and the one at 13.5 misses.
    EXPECT_TRUE(Near(b.extents, {3, 0, 2}, 1e-5f));
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({12.5f, 1, 1.5f}, Vector3::down(), hit, 2));
    EXPECT_FALSE(Physics::Raycast({13.5f, 1, 0}, Vector3::down(), hit, 2));

    // Turned on its side about z: the front now faces -x.
    ground->transform()->rotation(Quaternion::Euler(0, 0, 90));
    // The turn by 90 degrees takes the up normal to -x and the square's x axis to world y, so the
    // surface stands at x = 10, 5 units from this start. The ray coming from x = 15 meets its
    // back.
    ASSERT_TRUE(Physics::Raycast({5, 0.5f, 0}, {1, 0, 0}, hit, 10));
    EXPECT_NEAR(hit.distance(), 5.0f, 1e-4f);
    EXPECT_TRUE(Near(hit.normal(), {-1, 0, 0}, 1e-5f));
    EXPECT_FALSE(Physics::Raycast({15, 0.5f, 0}, {-1, 0, 0}, hit, 10));

    // A mirroring scale keeps the fronts where the mesh's fronts are.
    ground->transform()->rotation(Quaternion::identity());
    // Negating one axis reverses the winding of the triangles in world space, so a facing test on
    // that winding alone would swap front and back. The hit from above and the miss from below
    // show that the front stays up.
    ground->transform()->localScale({-1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({10.5f, 1, 0.5f}, Vector3::down(), hit, 2));
    EXPECT_TRUE(Near(hit.normal(), Vector3::up(), 1e-5f));
    EXPECT_FALSE(Physics::Raycast({10.5f, -1, 0.5f}, Vector3::up(), hit, 2));
}

TEST_F(MeshColliderTest, ClosestPointIsTheNearestPointOfItsTriangles) {
    // The square lies flat at y = 1, so each expected point is the query with x and z clamped to
    // -1..1 and y set to 1.
    MeshCollider* ground = Collider(Ground(), {0, 1, 0});
    struct Case {
        Vector3 from;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0.5f, 4, -0.5f}, {0.5f, 1, -0.5f}},  // above the face
        {{0.5f, -4, 0.5f}, {0.5f, 1, 0.5f}},   // below it: a surface has no inside
        {{3, 1, 0}, {1, 1, 0}},                // beside an edge
        {{5, 5, 5}, {1, 1, 1}},                // off a corner
        {{0.2f, 1, 0.3f}, {0.2f, 1, 0.3f}},    // on the surface
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(ground->ClosestPoint(c.from), c.expected, 1e-5f)) << Str(c.from);
}

TEST_F(MeshColliderTest, CastsAndOverlapsPassThroughItAndSaySoOncePerCollider) {
    MeshCollider* wall = Collider(Primitives::Get(PrimitiveType::Cube), {0, 0, 5}, "wall");
    MeshCollider* other = Collider(Primitives::Get(PrimitiveType::Cube), {0, 0, 7}, "other wall");
    BoxCollider* behind = Box({0, 0, 10});
    std::array<RaycastHit, 4> hits;
    std::array<Ptr<engine::Collider>, 4> overlaps;

    // The two walls stand in the way at z = 4.5 and 6.5, yet the one result is the box behind
    // them: a mesh collider neither stops a cast nor takes a slot in the buffer.
    ASSERT_EQ(Physics::SphereCastNonAlloc(Vector3::zero(), 0.25f, {0, 0, 1}, hits, 100), 1);
    EXPECT_EQ(hits[0].collider(), behind);
    EXPECT_EQ(Physics::BoxCastNonAlloc(Vector3::zero(), {0.2f, 0.2f, 0.2f}, {0, 0, 1}, hits), 1);
    EXPECT_EQ(Physics::CapsuleCastNonAlloc({0, -0.3f, 0}, {0, 0.3f, 0}, 0.2f, {0, 0, 1}, hits), 1);
    // This sphere reaches from z = 4 to 6 and touches only the first wall; the box query below
    // covers 6 to 8 and only the second.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 5}, 1.0f, overlaps), 0);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 7}, {1, 1, 1}, overlaps), 0);
    // The three casts pass both walls and each overlap meets one, but the count stays at two, one
    // warning for each collider and not for each query.
    EXPECT_EQ(log.count(LogType::Warning, "Mesh colliders are not swept yet"), 2);
    // The quotes matter: 'wall' with its opening quote does not match inside 'other wall', so each
    // check finds its own collider's warning.
    EXPECT_TRUE(log.contains(LogType::Warning, "'wall'"));
    EXPECT_TRUE(log.contains(LogType::Warning, "'other wall'"));

    // Rays still see them.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider(), wall);
    (void)other;
}

TEST_F(MeshColliderTest, ItsMeshIsASerializedFieldAndCopiesKeepIt) {
    RegisterPhysicsTypes();
    GameObject* source = Place({0, 0, 0});
    Mesh* ground = Ground();
    source->AddComponent<MeshCollider>()->sharedMesh(ground);
    // The copy floats 2 units above its source, so the downward ray reaches it first and the y of
    // the hit tells the two apart.
    GameObject* copy = Instantiate(source, Vector3(0, 2, 0), Quaternion::identity());
    auto* copied = copy->GetComponent<MeshCollider>();
    ASSERT_NE(copied, nullptr);
    // The copy refers to the same mesh object; the mesh itself is not duplicated.
    EXPECT_EQ(copied->sharedMesh(), ground);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 5, 0.5f}, Vector3::down(), hit, 10));
    EXPECT_EQ(hit.collider(), copied);
    EXPECT_NEAR(hit.point().y, 2.0f, 1e-5f);

    // Read from a document, the mesh shapes the collider at once.
    auto* floor = Place({0, -3, 0})->AddComponent<MeshCollider>();
    // The mesh is given by name in the document and resolves to the same shared object that
    // Primitives::Get returns.
    ASSERT_TRUE(JsonOverwrite(*floor, R"({"sharedMesh": "builtin:Cube", "isTrigger": true})"));
    EXPECT_EQ(floor->sharedMesh(), Primitives::Get(PrimitiveType::Cube));
    EXPECT_TRUE(floor->isTrigger());
    EXPECT_TRUE(Near(floor->bounds().extents, {0.5f, 0.5f, 0.5f}, 1e-5f));
    EXPECT_NE(ToJson(*floor).find("\"sharedMesh\""), std::string::npos);
}

}  // namespace
}  // namespace tibbo::test
