// A steady frame of 10,000 updating components allocates nothing.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "support/CountingAllocator.h"

using namespace engine;

namespace {

// Runs 5000 objects, each with a Mover and a Spinner, and counts heap allocations over several
// frames. The components do plain arithmetic and transform calls, so an allocation counted there
// comes from the frame loop or the transforms. An empty Render hook puts hook dispatch under the
// same check.
class Mover : public Behaviour {
public:
    float speed = 1.0f;
    void Update() override { transform()->Translate(0.0f, 0.0f, speed * Time::deltaTime()); }
    void LateUpdate() override { last = transform()->position().z; }
    float last = 0.0f;
};

class Spinner : public Behaviour {
public:
    void Update() override { angle += Time::deltaTime(); }
    float angle = 0.0f;
};

using SteadyFrameTest = tibbo::test::EngineTest;

TEST_F(SteadyFrameTest, TenThousandComponentsAllocateNothing) {
    GameObject* root = GameObject::Create("root");
    for (int i = 0; i < 5000; ++i) {
        GameObject* go = GameObject::Create("item");
        go->transform()->SetParent(root->transform(), false);
        go->AddComponent<Mover>();
        go->AddComponent<Spinner>();
    }
    PhaseHookId hook = Engine::AddPhaseHook(FramePhase::Render, [] {});
    Frames(3);  // starts and first-use growth happen here

    // Counting must begin after the warm-up frames, or their first-use growth would be included.
    tibbo::test::AllocationCounter counter;
    Frames(5);
    EXPECT_EQ(counter.count(), 0u);
    Engine::RemovePhaseHook(hook);
    // Proves that the Movers really ran.
    EXPECT_GT(root->transform()->GetChild(0)->position().z, 0.0f);
}

}  // namespace
