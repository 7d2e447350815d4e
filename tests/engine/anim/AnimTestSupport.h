#pragma once
// Shared pieces of the animation tests: a fixture with the fixed clock and the animation types
// registered, a component that records the calls it gets by name, and a small controller.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Messages.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"

namespace animtest {

// Collects "<member>(<argument>)" for every call made on it by name.
class Receiver : public engine::Behaviour {
public:
    std::vector<std::string> calls;
    void Footstep(int32_t n) { calls.push_back("Footstep(" + std::to_string(n) + ")"); }
    void Shout(std::string_view text) { calls.push_back("Shout(" + std::string(text) + ")"); }
    void Ping() { calls.push_back("Ping()"); }

    static void Register() {
        engine::RegisterMessage<Receiver>("Footstep", &Receiver::Footstep);
        engine::RegisterMessage<Receiver>("Shout", &Receiver::Shout);
        engine::RegisterMessage<Receiver>("Ping", &Receiver::Ping);
        engine::ComponentRegistry::Register<Receiver>("Receiver");
    }
};

class AnimTest : public tibbo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterAnimationTypes();
        Receiver::Register();
    }

    // An object with an animator (and a child "Body") running the controller.
    engine::Animator* MakeAnimated(const std::string& name, engine::RuntimeAnimatorController* controller) {
        engine::GameObject* go = engine::GameObject::Create(name);
        engine::GameObject* body = engine::GameObject::Create("Body");
        body->transform()->SetParent(go->transform(), false);
        auto* animator = go->AddComponent<engine::Animator>();
        animator->runtimeAnimatorController(controller);
        return animator;
    }

    static std::string StateName(const engine::Animator& a, int32_t layer, const std::vector<std::string>& names) {
        engine::AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(layer);
        for (const auto& n : names)
            if (info.IsName(n)) return n;
        return "?";
    }
};

}  // namespace animtest
