// The runner senses every frame with fixed buffers: in steady state no query may allocate, even while
// colliders move between queries. Colliders switched off and on in play (pooled objects, flights) leave
// and rejoin the world without allocating.
#include <array>

#include "engine/physics/PhysicsFixture.h"
#include "support/CountingAllocator.h"

using namespace engine;

namespace tibbo::test {
namespace {

TEST_F(PhysicsTest, QueriesAllocateNothingInSteadyState) {
    std::vector<Collider*> road;
    for (int i = 0; i < 300; ++i) {
        const float x = static_cast<float>(i % 3 - 1) * 2.0f;
        const float z = static_cast<float>(i) * 1.5f;
        if (i % 3 == 0) road.push_back(Sphere({x, 0.5f, z}, 0.4f));
        else road.push_back(Box({x, 0.5f, z}, {1.5f, 1, 1}));
    }
    road[7]->isTrigger(true);
    CapsuleCollider* body = Capsule({0, 0.5f, -1}, 0.3f, 1.6f, 1);

    std::array<RaycastHit, 20> hits;
    std::array<Ptr<Collider>, 8> overlaps;
    RaycastHit hit;
    float sink = 0;
    auto frame = [&](int step) {
        const float z = static_cast<float>(step) * 0.37f;
        body->transform()->position({0, 0.5f, z});
        road[static_cast<size_t>(step % 300)]->transform()->position({0, 0.5f, z + 3});
        const Vector3 c{0, 0.5f, z};
        sink += static_cast<float>(Physics::SphereCastNonAlloc(c, 0.3f, Vector3::forward(), hits, 5));
        sink += static_cast<float>(Physics::BoxCastNonAlloc(c, {0.3f, 0.8f, 0.3f}, Vector3::forward(), hits,
                                                            Quaternion::identity(), 5));
        sink += static_cast<float>(Physics::CapsuleCastNonAlloc({0, 0, z}, {0, 1, z}, 0.3f, {0.2f, 0, 1}, hits, 5));
        sink += static_cast<float>(Physics::RaycastNonAlloc({-2, 0.5f, z}, Vector3::forward(), hits, 50));
        sink += static_cast<float>(Physics::OverlapSphereNonAlloc(c, 0.6f, overlaps));
        sink += static_cast<float>(Physics::OverlapBoxNonAlloc(c, {0.5f, 0.9f, 0.5f}, overlaps));
        sink += static_cast<float>(Physics::OverlapCapsuleNonAlloc({0, 0, z}, {0, 1, z}, 0.3f, overlaps));
        sink += Physics::Raycast({2, 0.5f, z}, Vector3::forward(), hit, 50) ? hit.distance() : 0.0f;
        sink += Physics::Linecast({0, 3, z}, {0, -1, z + 1}, hit) ? 1.0f : 0.0f;
        sink += road[3]->Raycast(Ray({2, 0.5f, z}, Vector3::forward()), hit, 50) ? 1.0f : 0.0f;
        sink += road[5]->ClosestPoint(c).z + road[5]->bounds().max().y;
    };
    for (int i = 0; i < 20; ++i) frame(i);

    AllocationCounter counter;
    for (int i = 20; i < 220; ++i) frame(i);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_GT(sink, 0.0f);
}

TEST_F(PhysicsTest, CollidersLeavingAndRejoiningTheWorldAllocateNothing) {
    std::vector<Collider*> coins;
    for (int i = 0; i < 200; ++i) {
        const float z = static_cast<float>(i) * 1.5f;
        coins.push_back(i % 2 == 0 ? static_cast<Collider*>(Sphere({0, 0.5f, z}, 0.4f)) : Box({2, 0.5f, z}, {1, 1, 1}));
    }
    RaycastHit hit;
    AllocationCounter counter;
    for (int round = 0; round < 6; ++round) {
        // The first round warms the world's activation lists and the ray stack up.
        if (round == 1) counter.reset();
        // A pool's worth switched off at once, then on again (a collider and its object).
        for (size_t i = 0; i < coins.size(); ++i) {
            if (i % 2 == 0) coins[i]->enabled(false);
            else coins[i]->gameObject()->SetActive(false);
        }
        EXPECT_FALSE(Physics::Raycast({0, 0.5f, -1}, Vector3::forward(), hit, 400)) << "switched-off colliders are not hit";
        for (size_t i = 0; i < coins.size(); ++i) {
            if (i % 2 == 0) coins[i]->enabled(true);
            else coins[i]->gameObject()->SetActive(true);
        }
        EXPECT_TRUE(Physics::Raycast({0, 0.5f, -1}, Vector3::forward(), hit, 400));
    }
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace tibbo::test
