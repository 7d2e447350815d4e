/*
 * Puts each collider on a new object of its own and compares vectors within a tolerance. Box,
 * Sphere and Capsule go through Place for the position and layer, then add their component and set
 * its shape, so a test can query the returned collider right away and reach its object through it.
 * Near reports a mismatch with both vectors written out by Str.
 */
#pragma once
// Shared set-up for the physics tests: a fresh engine per test and helpers that place colliders.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/EngineTestFixture.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace tibbo::test {

class PhysicsTest : public EngineTest {
protected:
    // The trigger setting and the layer names are static and would carry over into the next test,
    // so they are put back even if a test never touched them.
    void TearDown() override {
        engine::Physics::queriesHitTriggers(true);
        engine::LayerMask::ResetLayerNames();
        EngineTest::TearDown();
    }

    static engine::GameObject* Place(const engine::Vector3& position, int32_t layer = 0, const char* name = "body") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->position(position);
        go->layer(layer);
        return go;
    }
    static engine::BoxCollider* Box(const engine::Vector3& position, const engine::Vector3& size = {1, 1, 1},
                                    int32_t layer = 0) {
        auto* c = Place(position, layer, "box")->AddComponent<engine::BoxCollider>();
        c->size(size);
        return c;
    }
    static engine::SphereCollider* Sphere(const engine::Vector3& position, float radius, int32_t layer = 0) {
        auto* c = Place(position, layer, "sphere")->AddComponent<engine::SphereCollider>();
        c->radius(radius);
        return c;
    }
    // The height is the full length including both caps, and direction picks the long axis: 0 for
    // x, 1 for y, 2 for z.
    static engine::CapsuleCollider* Capsule(const engine::Vector3& position, float radius, float height,
                                            int32_t direction = 1) {
        auto* c = Place(position, 0, "capsule")->AddComponent<engine::CapsuleCollider>();
        c->radius(radius);
        c->height(height);
        c->direction(direction);
        return c;
    }
};

inline std::string Str(const engine::Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// The tolerance bounds the straight-line distance between the points, not each component. A NaN in
// either vector fails the comparison and so counts as a mismatch.
inline ::testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                       float tolerance = 1e-3f) {
    if ((actual - expected).magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(actual) << " is not within " << tolerance << " of " << Str(expected);
}

}  // namespace tibbo::test
