// The world keeps its broadphase tree in shape as colliders arrive in road order and pooled ones jump
// ahead; whatever it does to the tree, queries must still find exactly what a collider-by-collider test
// finds.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsFixture.h"

using namespace engine;

namespace tibbo::test {
namespace {

class Lcg {
public:
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t state_ = 7;
};

TEST_F(PhysicsTest, QueriesMatchCollidersOneByOneWhileTheRoadGrows) {
    Lcg rnd;
    std::vector<Collider*> all;
    auto addRoadPiece = [&](float z) {
        const float x = rnd.Range(-3, 3);
        const float y = rnd.Range(0, 2);
        switch (all.size() % 3) {
            case 0: all.push_back(Box({x, y, z}, {rnd.Range(0.2f, 2), rnd.Range(0.2f, 2), rnd.Range(0.2f, 2)})); break;
            case 1: all.push_back(Sphere({x, y, z}, rnd.Range(0.1f, 1))); break;
            default: all.push_back(Capsule({x, y, z}, rnd.Range(0.1f, 0.6f), rnd.Range(0.5f, 3), static_cast<int32_t>(all.size() % 3))); break;
        }
    };

    std::array<RaycastHit, 64> hits;
    std::array<Ptr<Collider>, 64> found;
    auto check = [&](float zFrom, float zTo) {
        for (int q = 0; q < 60; ++q) {
            const Vector3 origin{rnd.Range(-3, 3), rnd.Range(0, 2), rnd.Range(zFrom, zTo)};
            const Vector3 dir = Vector3(rnd.Range(-0.3f, 0.3f), rnd.Range(-0.2f, 0.2f), 1).normalized();
            int32_t expected = 0;
            RaycastHit one;
            for (Collider* c : all) expected += c->Raycast(Ray(origin, dir), one, 40) ? 1 : 0;
            ASSERT_EQ(Physics::RaycastNonAlloc(origin, dir, hits, 40, Physics::AllLayers), expected) << "ray " << q;

            const float r = rnd.Range(0.2f, 2);
            expected = 0;
            for (Collider* c : all) expected += (c->ClosestPoint(origin) - origin).magnitude() < r - 1e-3f ? 1 : 0;
            const int32_t got = Physics::OverlapSphereNonAlloc(origin, r, found);
            // Shapes this close to touching may go either way; allow none of that here.
            int32_t borderline = 0;
            for (Collider* c : all) {
                float d = (c->ClosestPoint(origin) - origin).magnitude();
                borderline += std::fabs(d - r) <= 1e-3f ? 1 : 0;
            }
            ASSERT_GE(got, expected) << "overlap " << q;
            ASSERT_LE(got, expected + borderline) << "overlap " << q;
        }
    };

    // Built in road order, block by block, checked as it grows.
    float z = 0;
    for (int block = 0; block < 8; ++block) {
        for (int i = 0; i < 80; ++i) addRoadPiece(z += 0.25f);
        check(0, z);
    }
    // Pooled pieces jump from behind the runner to the front of the road.
    for (int i = 0; i < 200; ++i) all[static_cast<size_t>(i)]->transform()->position({rnd.Range(-3, 3), rnd.Range(0, 2), z += 0.25f});
    check(0, z);
    // Some go away and come back.
    for (int i = 200; i < 300; ++i) all[static_cast<size_t>(i)]->gameObject()->SetActive(false);
    for (int i = 200; i < 300; i += 2) all[static_cast<size_t>(i)]->gameObject()->SetActive(true);
    std::vector<Collider*> active;
    for (Collider* c : all)
        if (c->gameObject()->activeInHierarchy()) active.push_back(c);
    all.swap(active);
    check(0, z);
}

}  // namespace
}  // namespace tibbo::test
