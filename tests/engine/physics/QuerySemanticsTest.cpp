// The behaviour the runner's sensing relies on, one group per rule.
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/object/Object.h"
#include "engine/physics/PhysicsFixture.h"

using namespace engine;

namespace tibbo::test {
namespace {

const Vector3 kForward{0, 0, 1};

using Hits = std::array<RaycastHit, 20>;
using Overlaps = std::array<Ptr<Collider>, 8>;

// 1. A moved transform (or a changed field) is seen by the very next query.
TEST_F(PhysicsTest, QueriesSeeTransformAndFieldChangesAtOnce) {
    BoxCollider* box = Box({0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit, 100));
    EXPECT_NEAR(hit.distance(), 9.5f, 1e-4f);

    box->transform()->position({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit, 100));
    EXPECT_NEAR(hit.distance(), 19.5f, 1e-4f);

    box->transform()->position({3, 0, 20});
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), kForward, hit, 100));

    // Rotation: a long box turned across the ray.
    box->size({1, 1, 8});
    box->transform()->position({3, 0, 20});
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), kForward, 100.0f));
    box->transform()->rotation(Quaternion::Euler(0, 90, 0));
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit, 100));
    EXPECT_NEAR(hit.distance(), 19.5f, 1e-4f);

    // Fields: size and centre.
    box->transform()->rotation(Quaternion::identity());
    box->transform()->position({0, 0, 20});
    box->center({0, 0, -5});
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit, 100));
    EXPECT_NEAR(hit.distance(), 11.0f, 1e-4f);

    // A parent's move carries its child's collider; sweeps and overlaps see it too.
    GameObject* parent = Place({0, 0, 0});
    SphereCollider* child = Sphere({0, 0, 0}, 0.5f);
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->localPosition({0, 5, 0});
    parent->transform()->position({0, 0, 6});
    Hits hits;
    int32_t n = Physics::SphereCastNonAlloc({0, 5, 0}, 0.5f, kForward, hits, 100);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(hits[0].collider(), child);
    EXPECT_NEAR(hits[0].distance(), 5.0f, 1e-3f);
    Overlaps found;
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 5, 6.8f}, 0.4f, found), 1);
    parent->transform()->position({0, 0, 30});
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 5, 6.8f}, 0.4f, found), 0);
}

// 2. Triggers are reported unless the query (or the global setting) says otherwise.
TEST_F(PhysicsTest, TriggersAreHitByDefault) {
    BoxCollider* trigger = Box({0, 0, 5});
    trigger->isTrigger(true);
    BoxCollider* solid = Box({0, 0, 10});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit, 100));
    EXPECT_EQ(hit.collider(), trigger);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider(), solid);

    struct Case {
        const char* name;
        bool global;
        QueryTriggerInteraction q;
        int32_t expected;
    };
    const Case cases[] = {
        {"default", true, QueryTriggerInteraction::UseGlobal, 2},
        {"ignore", true, QueryTriggerInteraction::Ignore, 1},
        {"collide", true, QueryTriggerInteraction::Collide, 2},
        {"global off", false, QueryTriggerInteraction::UseGlobal, 1},
        {"global off, collide", false, QueryTriggerInteraction::Collide, 2},
    };
    Hits hits;
    Overlaps found;
    const int32_t all = Physics::AllLayers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Physics::queriesHitTriggers(c.global);
        EXPECT_EQ(Physics::RaycastNonAlloc(Vector3::zero(), kForward, hits, 100, all, c.q), c.expected);
        EXPECT_EQ(Physics::SphereCastNonAlloc(Vector3::zero(), 0.3f, kForward, hits, 100, all, c.q), c.expected);
        EXPECT_EQ(Physics::BoxCastNonAlloc(Vector3::zero(), {0.3f, 0.3f, 0.3f}, kForward, hits, Quaternion::identity(),
                                           100, all, c.q),
                  c.expected);
        EXPECT_EQ(Physics::CapsuleCastNonAlloc({0, -0.2f, 0}, {0, 0.2f, 0}, 0.3f, kForward, hits, 100, all, c.q),
                  c.expected);
        EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 7.5f}, {0.5f, 0.5f, 3}, found, Quaternion::identity(), all, c.q),
                  c.expected);
    }
}

// 3. One hit per collider, ordered by distance then instance id; a short buffer keeps the nearest.
TEST_F(PhysicsTest, MultiHitOrderAndShortBuffer) {
    // Made out of distance order on purpose.
    const float zs[] = {12, 3, 15, 6, 9};
    for (float z : zs) Box({0, 0, z});

    Hits hits;
    int32_t n = Physics::RaycastNonAlloc(Vector3::zero(), kForward, hits, 100);
    ASSERT_EQ(n, 5);
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(hits[i].distance(), 2.5f + 3.0f * static_cast<float>(i), 1e-4f);

    std::array<RaycastHit, 3> few;
    n = Physics::SphereCastNonAlloc(Vector3::zero(), 0.25f, kForward, few, 100);
    ASSERT_EQ(n, 3);
    EXPECT_NEAR(few[0].distance(), 2.25f, 1e-3f);
    EXPECT_NEAR(few[1].distance(), 5.25f, 1e-3f);
    EXPECT_NEAR(few[2].distance(), 8.25f, 1e-3f);

    // Equal distances go by instance id: coincident colliders, and colliders overlapping the start.
    std::vector<Collider*> same;
    for (int i = 0; i < 4; ++i) same.push_back(Box({0, 0, 20}));
    for (int i = 0; i < 3; ++i) same.push_back(Box({0, 0, 0}));
    n = Physics::BoxCastNonAlloc({0, 0, 0}, {0.2f, 0.2f, 0.2f}, kForward, hits, Quaternion::identity(), 100);
    ASSERT_EQ(n, 12);
    for (int32_t i = 1; i < n; ++i) {
        bool ordered = hits[i - 1].distance() < hits[i].distance() ||
                       (hits[i - 1].distance() == hits[i].distance() &&
                        hits[i - 1].collider()->GetInstanceID() < hits[i].collider()->GetInstanceID());
        EXPECT_TRUE(ordered) << "at " << i;
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hits[i].collider(), same[4 + i]) << i;          // overlapping, distance 0
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hits[8 + i].collider(), same[i]) << i;          // coincident at z = 20

    // Overlaps: instance id order, the lowest ids kept.
    Overlaps two;
    n = Physics::OverlapSphereNonAlloc({0, 0, 20}, 0.1f, std::span<Ptr<Collider>>(two.data(), 2));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(two[0].get(), same[0]);
    EXPECT_EQ(two[1].get(), same[1]);
}

// 4. A collider overlapping the cast's start: distance 0, point zero, normal against the cast direction.
TEST_F(PhysicsTest, InitialOverlapIsReportedAtDistanceZero) {
    BoxCollider* inside = Box({0, 0, 0}, {2, 2, 2});
    BoxCollider* ahead = Box({0, 0, 10});
    const Vector3 diagonal = Vector3(1, 0, 1).normalized();

    struct Case {
        const char* name;
        std::function<int32_t(const Vector3& dir, std::span<RaycastHit>)> cast;
    };
    const Case cases[] = {
        {"sphere", [](const Vector3& d, std::span<RaycastHit> h) { return Physics::SphereCastNonAlloc({0, 0, 0.5f}, 0.5f, d, h, 20); }},
        {"sphere partly in", [](const Vector3& d, std::span<RaycastHit> h) { return Physics::SphereCastNonAlloc({0, 0, 1.3f}, 0.5f, d, h, 20); }},
        {"box", [](const Vector3& d, std::span<RaycastHit> h) { return Physics::BoxCastNonAlloc({0, 0, 0.5f}, {0.3f, 0.3f, 0.3f}, d, h, Quaternion::identity(), 20); }},
        {"box turned", [](const Vector3& d, std::span<RaycastHit> h) { return Physics::BoxCastNonAlloc({0, 0, 1.2f}, {0.3f, 0.3f, 0.3f}, d, h, Quaternion::Euler(0, 45, 0), 20); }},
        {"capsule", [](const Vector3& d, std::span<RaycastHit> h) { return Physics::CapsuleCastNonAlloc({0, -0.5f, 0.5f}, {0, 0.5f, 0.5f}, 0.3f, d, h, 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hits hits;
        int32_t n = c.cast(kForward, hits);
        ASSERT_EQ(n, 2);
        EXPECT_EQ(hits[0].collider(), inside);
        EXPECT_EQ(hits[0].distance(), 0.0f);
        EXPECT_TRUE(ExactlyEqual(hits[0].point(), Vector3::zero()));
        EXPECT_TRUE(ExactlyEqual(hits[0].normal(), -kForward));
        EXPECT_EQ(hits[1].collider(), ahead);
        EXPECT_GT(hits[1].distance(), 7.0f);

        n = c.cast(Vector3(3, 0, 3), hits);  // not unit length: the normal is still a unit vector
        ASSERT_GE(n, 1);
        EXPECT_EQ(hits[0].collider(), inside);
        EXPECT_TRUE(Near(hits[0].normal(), -diagonal, 1e-5f));
    }

    // What the hit-point code does with such a hit: ClosestPoint of a point inside is that point.
    EXPECT_TRUE(ExactlyEqual(inside->ClosestPoint({0.2f, -0.3f, 0.5f}), Vector3(0.2f, -0.3f, 0.5f)));

    // A cast with nowhere to go still reports what overlaps its start.
    Hits hits;
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0.5f}, 0.5f, kForward, hits, 0), 1);
}

// 5. Point on the collider, surface normal and distance along the cast.
TEST_F(PhysicsTest, HitCarriesPointNormalAndDistance) {
    BoxCollider* box = Box({0, 0, 10});
    {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit, 100));
        EXPECT_EQ(hit.collider(), box);
        EXPECT_EQ(hit.transform(), box->transform());
        EXPECT_TRUE(Near(hit.point(), {0, 0, 9.5f}));
        EXPECT_TRUE(Near(hit.normal(), {0, 0, -1}));
        EXPECT_NEAR(hit.distance(), 9.5f, 1e-4f);
        ASSERT_TRUE(Physics::Raycast(Vector3(0.2f, 5, 10), Vector3::down(), hit, 100));
        EXPECT_TRUE(Near(hit.point(), {0.2f, 0.5f, 10}));
        EXPECT_TRUE(Near(hit.normal(), {0, 1, 0}));
        EXPECT_NEAR(hit.distance(), 4.5f, 1e-4f);
    }

    struct Case {
        const char* name;
        std::function<int32_t(std::span<RaycastHit>)> cast;
        float distance;
    };
    const Case casts[] = {
        {"sphere", [](std::span<RaycastHit> h) { return Physics::SphereCastNonAlloc({0, 0.1f, 0}, 0.5f, kForward, h, 100); }, 9.0f},
        {"box", [](std::span<RaycastHit> h) { return Physics::BoxCastNonAlloc({0, 0.1f, 0}, {0.4f, 0.4f, 0.4f}, kForward, h, Quaternion::identity(), 100); }, 9.1f},
        {"capsule", [](std::span<RaycastHit> h) { return Physics::CapsuleCastNonAlloc({0, -0.2f, 0}, {0, 0.4f, 0}, 0.25f, kForward, h, 100); }, 9.25f},
    };
    for (const Case& c : casts) {
        SCOPED_TRACE(c.name);
        Hits hits;
        ASSERT_EQ(c.cast(hits), 1);
        EXPECT_EQ(hits[0].collider(), box);
        EXPECT_NEAR(hits[0].distance(), c.distance, 1e-3f);
        EXPECT_TRUE(Near(hits[0].normal(), {0, 0, -1}));
        // On the front face (where on it is up to the solver for a face contact).
        EXPECT_NEAR(hits[0].point().z, 9.5f, 1e-3f);
        EXPECT_LE(std::fabs(hits[0].point().x), 0.5f + 1e-3f);
        EXPECT_LE(std::fabs(hits[0].point().y), 0.5f + 1e-3f);
    }

    // Curved surfaces: the normal points out of the surface at the point.
    Sphere({0, 0, 30}, 1.0f);
    Capsule({0, 0, 50}, 0.5f, 2.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.6f, 0, 20}, kForward, hit, 20));
    EXPECT_TRUE(Near(hit.point(), {0.6f, 0, 29.2f}));
    EXPECT_TRUE(Near(hit.normal(), {0.6f, 0, -0.8f}));
    EXPECT_NEAR(hit.distance(), 9.2f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0.8f, 40}, kForward, hit, 20));
    EXPECT_TRUE(Near(hit.point(), {0, 0.8f, 49.6f}));
    EXPECT_TRUE(Near(hit.normal(), {0, 0.6f, -0.8f}));

    // A turned box: the face normal follows the engine's rotation.
    BoxCollider* turned = Box({0, 0, 70});
    const Quaternion q = Quaternion::Euler(0, 30, 0);
    turned->transform()->rotation(q);
    const Vector3 n = q * Vector3::back();
    const Vector3 faceCenter = Vector3(0, 0, 70) + n * 0.5f;
    const float expected = Vector3::Dot(n, faceCenter - Vector3(0, 0, 60)) / Vector3::Dot(n, kForward);
    ASSERT_TRUE(Physics::Raycast({0, 0, 60}, kForward, hit, 20));
    EXPECT_EQ(hit.collider(), turned);
    EXPECT_TRUE(Near(hit.normal(), n));
    EXPECT_NEAR(hit.distance(), expected, 1e-3f);

    // A sphere swept past a sphere collider, off centre: contact where the centres are r1 + r2 apart.
    SphereCollider* round = Sphere({0, 0, 90}, 1.0f);
    Hits hits;
    ASSERT_EQ(Physics::SphereCastNonAlloc({0.9f, 0, 80}, 0.5f, kForward, hits, 20), 1);
    EXPECT_EQ(hits[0].collider(), round);
    EXPECT_NEAR(hits[0].distance(), 8.8f, 2e-3f);
    EXPECT_TRUE(Near(hits[0].normal(), {0.6f, 0, -0.8f}, 2e-3f));
    EXPECT_TRUE(Near(hits[0].point(), {0.6f, 0, 89.2f}, 2e-3f));
}

// 6. Rays report a collider where they enter it, and not at all when they start inside it.
TEST_F(PhysicsTest, RaysStartingInsideSkipThatCollider) {
    BoxCollider* around = Box({0, 0, 0}, {2, 2, 2});
    SphereCollider* ball = Sphere({0, 0, 0.2f}, 0.5f);
    CapsuleCollider* pill = Capsule({0, 0, -0.2f}, 0.3f, 1.5f);
    BoxCollider* ahead = Box({0, 0, 10});

    Hits hits;
    int32_t n = Physics::RaycastNonAlloc(Vector3::zero(), kForward, hits, 100);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(hits[0].collider(), ahead);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit, 100));
    EXPECT_EQ(hit.collider(), ahead);
    EXPECT_FALSE(around->Raycast(Ray(Vector3::zero(), kForward), hit, 100));
    EXPECT_FALSE(ball->Raycast(Ray(Vector3::zero(), kForward), hit, 100));
    EXPECT_FALSE(pill->Raycast(Ray(Vector3::zero(), kForward), hit, 100));

    // From outside: each collider once, at its entry surface.
    n = Physics::RaycastNonAlloc({0, 0, -5}, kForward, hits, 100);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(hits[0].collider(), around);
    EXPECT_NEAR(hits[0].distance(), 4.0f, 1e-4f);
    EXPECT_TRUE(Near(hits[0].normal(), {0, 0, -1}));
    EXPECT_EQ(hits[1].collider(), pill);
    EXPECT_NEAR(hits[1].distance(), 4.5f, 1e-3f);
    EXPECT_EQ(hits[2].collider(), ball);
    EXPECT_NEAR(hits[2].distance(), 4.7f, 1e-3f);
    EXPECT_EQ(hits[3].collider(), ahead);
    ASSERT_TRUE(around->Raycast(Ray({0, 0, -5}, kForward), hit, 100));
    EXPECT_NEAR(hit.distance(), 4.0f, 1e-4f);
}

// 7. Disabled colliders and colliders of inactive (or destroyed) objects are never hit.
TEST_F(PhysicsTest, InactiveAndDisabledCollidersAreNeverHit) {
    using Query = std::function<int32_t()>;
    const Query queries[] = {
        [] { return Physics::Raycast(Vector3::zero(), kForward, 100.0f) ? 1 : 0; },
        [] { return Physics::Linecast(Vector3::zero(), {0, 0, 50}) ? 1 : 0; },
        [] { Hits h; return Physics::RaycastNonAlloc(Vector3::zero(), kForward, h, 100); },
        [] { Hits h; return Physics::SphereCastNonAlloc(Vector3::zero(), 0.3f, kForward, h, 100); },
        [] { Hits h; return Physics::BoxCastNonAlloc(Vector3::zero(), {0.3f, 0.3f, 0.3f}, kForward, h); },
        [] { Hits h; return Physics::CapsuleCastNonAlloc({0, -0.3f, 0}, {0, 0.3f, 0}, 0.3f, kForward, h, 100); },
        [] { Hits h; return Physics::SphereCastNonAlloc({0, 0, 5}, 0.3f, kForward, h, 100); },  // starts inside
        [] { Overlaps o; return Physics::OverlapSphereNonAlloc({0, 0, 5}, 0.3f, o); },
        [] { Overlaps o; return Physics::OverlapBoxNonAlloc({0, 0, 5}, {0.3f, 0.3f, 0.3f}, o); },
        [] { Overlaps o; return Physics::OverlapCapsuleNonAlloc({0, 0, 4.8f}, {0, 0, 5.2f}, 0.3f, o); },
    };
    auto countAll = [&] {
        int32_t total = 0;
        for (const Query& q : queries) total += q();
        return total;
    };
    const int32_t expectedAll = static_cast<int32_t>(std::size(queries));

    GameObject* parent = Place(Vector3::zero());
    BoxCollider* box = Box({0, 0, 5});
    box->transform()->SetParent(parent->transform(), true);
    ASSERT_EQ(countAll(), expectedAll);

    box->enabled(false);
    EXPECT_EQ(countAll(), 0) << "disabled";
    box->enabled(true);
    EXPECT_EQ(countAll(), expectedAll);

    box->gameObject()->SetActive(false);
    EXPECT_EQ(countAll(), 0) << "inactive";
    box->transform()->position({0, 0, 6});  // moved while inactive: seen where it is once back
    box->gameObject()->SetActive(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit, 100));
    EXPECT_NEAR(hit.distance(), 5.5f, 1e-4f);
    box->transform()->position({0, 0, 5});

    parent->SetActive(false);
    EXPECT_EQ(countAll(), 0) << "parent inactive";
    EXPECT_FALSE(box->Raycast(Ray(Vector3::zero(), kForward), hit, 100));
    parent->SetActive(true);
    EXPECT_EQ(countAll(), expectedAll);

    // A collider added to an inactive object stays out until the object is active.
    GameObject* later = Place({0, 0, 3});
    later->SetActive(false);
    later->AddComponent<BoxCollider>();
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit, 100));
    EXPECT_EQ(hit.collider(), box);

    // Destroyed: at the end of the frame (Destroy) or at once (DestroyImmediate).
    Object::Destroy(box);
    EXPECT_EQ(countAll(), expectedAll) << "still there until the end of the frame";
    Frames(1);
    EXPECT_EQ(countAll(), 0);
    BoxCollider* again = Box({0, 0, 5});
    ASSERT_EQ(countAll(), expectedAll);
    Object::DestroyImmediate(again->gameObject());
    EXPECT_EQ(countAll(), 0);
}

// 8. Scaled transforms answer in world space; the typed fields stay local.
TEST_F(PhysicsTest, ScaledTransformsAnswerInWorldSpace) {
    RaycastHit hit;
    BoxCollider* box = Box({0, 0, 10});
    box->transform()->localScale({1, 1, 4});
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit, 100));
    EXPECT_NEAR(hit.distance(), 8.0f, 1e-4f);
    EXPECT_TRUE(ExactlyEqual(box->size(), Vector3(1, 1, 1)));
    Overlaps found;
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 8.2f}, 0.1f, found), 1);
    Object::DestroyImmediate(box->gameObject());

    // Through a turned, scaled parent: the parent's z axis lies along world x.
    GameObject* parent = Place({0, 0, 10});
    parent->transform()->rotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->localScale({1, 1, 3});
    BoxCollider* child = Box({0, 0, 0});
    child->transform()->SetParent(parent->transform(), false);
    ASSERT_TRUE(Physics::Raycast({-10, 0, 10}, Vector3::right(), hit, 100));
    EXPECT_EQ(hit.collider(), child);
    EXPECT_NEAR(hit.distance(), 8.5f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit, 100));
    EXPECT_NEAR(hit.distance(), 9.5f, 1e-4f);
    Object::DestroyImmediate(parent);

    // Spheres take the largest absolute axis scale.
    SphereCollider* ball = Sphere({0, 0, 10}, 0.5f);
    ball->transform()->localScale({1, -3, 0.5f});
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit, 100));
    EXPECT_NEAR(hit.distance(), 8.5f, 1e-3f);
    EXPECT_TRUE(Physics::Raycast({1.2f, 0, 0}, kForward, 100.0f));
    EXPECT_EQ(ball->radius(), 0.5f);
    Object::DestroyImmediate(ball->gameObject());

    // Capsules: height by their own axis's scale, radius by the larger of the two axes across it.
    CapsuleCollider* pill = Capsule({0, 0, 10}, 0.5f, 2.0f, 1);
    pill->transform()->localScale({1, 3, 1});
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit, 100));
    EXPECT_NEAR(hit.distance(), 9.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 10, 10}, Vector3::down(), hit, 100));
    EXPECT_NEAR(hit.distance(), 7.0f, 1e-3f);
    pill->transform()->localScale({2, 1, 0.5f});
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit, 100));
    EXPECT_NEAR(hit.distance(), 9.0f, 1e-3f);
    Hits hits;
    ASSERT_EQ(Physics::SphereCastNonAlloc({0, 5, 10}, 0.5f, Vector3::down(), hits, 100), 1);
    EXPECT_NEAR(hits[0].distance(), 3.5f, 1e-3f);  // a sphere of radius 1 now
}

// 9. The engine sends no contact events and moves nothing: overlapping colliders stay put frame after
// frame, and the game sees the overlap only by asking.
TEST_F(PhysicsTest, NothingIsSimulated) {
    BoxCollider* a = Box({0, 0, 0}, {2, 2, 2});
    SphereCollider* b = Sphere({0.5f, 0, 0}, 1.0f);
    b->isTrigger(true);
    Frames(5);
    EXPECT_TRUE(ExactlyEqual(a->transform()->position(), Vector3::zero()));
    EXPECT_TRUE(ExactlyEqual(b->transform()->position(), Vector3(0.5f, 0, 0)));
    Overlaps found;
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.5f, 0, 0}, 0.1f, found), 2);
    // Colliders have no per-frame work of their own.
    EXPECT_FALSE(a->type().hasUpdate);
    EXPECT_FALSE(a->type().hasLateUpdate);
}

}  // namespace
}  // namespace tibbo::test
