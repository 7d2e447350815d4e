// The animator: a controller loaded from JSON, transitions on triggers, bools and exit times, events,
// Play at a normalized time and stepping by hand, override controllers, state behaviours, layers and
// poses, update and culling modes, the frame order, and no allocation per frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/serialize/Json.h"
#include "engine/time/Time.h"
#include "engine/anim/AnimTestSupport.h"
#include "support/CountingAllocator.h"

using namespace engine;
using animtest::Receiver;

namespace {

// Idle <-> Run on the bool Running (0.1 s blends); any state -> Jump on the trigger Jump (a cut); Jump
// -> Idle at its end (0.2 s blend). A second layer moves the body's x at half weight.
constexpr const char* kRunnerJson = R"({
  "name": "Runner",
  "parameters": [{"name": "Jump", "type": "Trigger"}, {"name": "Running", "type": "Bool"},
                 {"name": "Speed", "type": "Float", "defaultFloat": 1}, {"name": "Lane", "type": "Int"}],
  "clips": [
    {"name": "Idle", "length": 1, "loop": true,
     "events": [{"time": 0.5, "functionName": "Footstep", "intParameter": 3}]},
    {"name": "Run", "length": 0.5, "loop": true,
     "curves": [{"path": "Body", "property": "localPosition.y",
                 "curve": {"keys": [{"time": 0, "value": 0, "inTangent": 2, "outTangent": 2},
                                    {"time": 0.5, "value": 1, "inTangent": 2, "outTangent": 2}]}}]},
    {"name": "Jump", "length": 0.5},
    {"name": "Arms", "length": 1, "loop": true,
     "curves": [{"path": "Body", "property": "localPosition.x",
                 "curve": {"keys": [{"time": 0, "value": 0, "inTangent": 2, "outTangent": 2},
                                    {"time": 1, "value": 2, "inTangent": 2, "outTangent": 2}]}}]}
  ],
  "layers": [
    {"name": "Base Layer", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "clip": "Idle", "tag": "Ground",
        "transitions": [{"destinationState": "Run", "conditions": [{"mode": "If", "parameter": "Running"}], "duration": 0.1}]},
       {"name": "Run", "clip": "Run", "speedParameter": "Speed", "tag": "Ground",
        "transitions": [{"destinationState": "Idle", "conditions": [{"mode": "IfNot", "parameter": "Running"}], "duration": 0.1}]},
       {"name": "Jump", "clip": "Jump",
        "transitions": [{"destinationState": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.2}]}],
     "anyStateTransitions": [{"destinationState": "Jump", "conditions": [{"mode": "If", "parameter": "Jump"}],
                              "canTransitionToSelf": false}]},
    {"name": "Upper Body", "defaultWeight": 0.5, "states": [{"name": "Arms", "clip": "Arms"}]}
  ]
})";

const std::vector<std::string> kStates = {"Idle", "Run", "Jump"};

class AnimatorTest : public animtest::AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        controller = std::make_unique<AnimatorController>();
        ASSERT_TRUE(JsonOverwrite(*controller, kRunnerJson, "Runner.asset"));
        EXPECT_EQ(log.count(LogType::Warning), 0);
    }
    std::string State(const Animator& a) { return StateName(a, 0, kStates); }
    std::unique_ptr<AnimatorController> controller;
};

TEST_F(AnimatorTest, ControllerLoadsFromJson) {
    ASSERT_EQ(controller->parameters.size(), 4u);
    EXPECT_EQ(controller->parameters[0].type, AnimatorControllerParameterType::Trigger);
    EXPECT_FLOAT_EQ(controller->parameters[2].defaultFloat, 1.0f);
    ASSERT_EQ(controller->layers.size(), 2u);
    EXPECT_EQ(controller->layers[0].anyStateTransitions.size(), 1u);
    EXPECT_EQ(controller->layers[0].states[2].transitions[0].hasExitTime, true);
    ASSERT_NE(controller->FindClip("Idle"), nullptr);
    EXPECT_EQ(controller->FindClip("Idle")->events().size(), 1u);
    EXPECT_FLOAT_EQ(controller->FindClip("Run")->length(), 0.5f);

    Animator* a = MakeAnimated("runner", controller.get());
    EXPECT_EQ(a->parameterCount(), 4);
    EXPECT_EQ(a->layerCount(), 2);
    EXPECT_EQ(a->GetLayerIndex("Upper Body"), 1);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f);
    EXPECT_EQ(a->runtimeAnimatorController()->animationClips().size(), 4u);

    // A broken transition is reported when the controller is prepared, and never fires.
    controller->layers[0].states[0].transitions.push_back({});
    controller->layers[0].states[0].transitions.back().destinationState = "Nowhere";
    controller->MarkChanged();
    a->Update(0.0f);
    EXPECT_TRUE(log.contains(LogType::Warning, "unknown state 'Nowhere'"));
}

TEST_F(AnimatorTest, TransitionsOnTriggerBoolAndExitTime) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> before;
        int frames;  // of 0.1 s
        const char* state;
        bool inTransition;
        float normalizedTime;  // of the current state; < 0: not checked
    };
    const Case cases[] = {
        {"stays in the default state", [](Animator&) {}, 10, "Idle", false, 1.0f},
        {"trigger cuts to Jump at once", [](Animator& a) { a.SetTrigger("Jump"); }, 1, "Jump", false, 0.0f},
        {"Jump plays until its exit time", [](Animator& a) { a.SetTrigger("Jump"); }, 5, "Jump", false, 0.8f},
        {"exit time starts the blend back", [](Animator& a) { a.SetTrigger("Jump"); }, 6, "Jump", true, 1.0f},
        {"the blend back ends after 0.2 s", [](Animator& a) { a.SetTrigger("Jump"); }, 8, "Idle", false, 0.2f},
        {"bool starts a 0.1 s blend", [](Animator& a) { a.SetBool("Running", true); }, 1, "Idle", true, 0.1f},
        {"and the blend ends", [](Animator& a) { a.SetBool("Running", true); }, 2, "Run", false, 0.2f},
        {"the speed parameter scales the run",
         [](Animator& a) {
             a.SetBool("Running", true);
             a.SetFloat("Speed", 2.0f);
         },
         3, "Run", false, 0.8f},
        {"by hash as by name",
         [](Animator& a) { a.SetBool(Animator::StringToHash("Running"), true); }, 2, "Run", false, 0.2f},
        {"a trigger reset before the step does nothing",
         [](Animator& a) {
             a.SetTrigger("Jump");
             a.ResetTrigger("Jump");
         },
         3, "Idle", false, 0.3f},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Animator* a = MakeAnimated("runner", controller.get());
        c.before(*a);
        Frames(c.frames);
        EXPECT_EQ(State(*a), c.state) << c.name;
        EXPECT_EQ(a->IsInTransition(0), c.inTransition) << c.name;
        if (c.normalizedTime >= 0.0f) {
            EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, c.normalizedTime, 1e-4f) << c.name;
        }
        EXPECT_FALSE(a->GetBool("Jump")) << c.name << ": the trigger is used up";
    }
}

TEST_F(AnimatorTest, TransitionDetailsAndStateInfo) {
    Animator* a = MakeAnimated("runner", controller.get());
    a->SetBool("Running", true);
    Frames(1);
    ASSERT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Run"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Base Layer.Run"));
    EXPECT_NEAR(a->GetAnimatorTransitionInfo(0).duration, 0.1f, 1e-6f);
    Frames(1);
    AnimatorStateInfo run = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(run.IsTag("Ground"));
    EXPECT_TRUE(run.loop);
    EXPECT_FLOAT_EQ(run.length, 0.5f);
    a->SetFloat("Speed", 2.0f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 0.25f);
    EXPECT_EQ(run.shortNameHash, Animator::StringToHash("Run"));

    // A trigger no transition can use stays set (the any-state transition may not restart Jump).
    a->SetTrigger("Jump");
    Frames(1);
    a->SetTrigger("Jump");
    Frames(2);
    EXPECT_EQ(State(*a), "Jump");
    EXPECT_TRUE(a->GetBool("Jump"));

    // Wrong names and kinds warn and change nothing.
    log.clear();
    a->SetFloat("Running", 1.0f);
    a->SetInteger("Nope", 2);
    EXPECT_EQ(log.count(LogType::Warning), 2);
    EXPECT_TRUE(a->GetBool("Running"));
}

TEST_F(AnimatorTest, EventCallsGameCodeOncePerLoop) {
    Animator* a = MakeAnimated("runner", controller.get());
    auto* receiver = a->gameObject()->AddComponent<Receiver>();
    Frames(30);  // Idle loops three times; its event sits at half a run
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Footstep(3)", "Footstep(3)", "Footstep(3)"}));

    // An event nothing is registered for logs an error when it fires.
    controller->FindClip("Idle")->AddEvent({0.25f, "NoSuchMember", 0.0f, 0, {}});
    Frames(10);
    EXPECT_TRUE(log.contains(LogType::Error, "NoSuchMember"));
    EXPECT_EQ(receiver->calls.size(), 4u);

    // A large step calls each run's events.
    receiver->calls.clear();
    a->Update(3.0f);
    EXPECT_EQ(receiver->calls.size(), 3u);
}

TEST_F(AnimatorTest, PlayAtNormalizedTimeAndUpdateByHand) {
    Animator* a = MakeAnimated("runner", controller.get());
    Transform* body = a->transform()->Find("Body");
    a->enabled(false);  // advanced by hand only
    a->keepAnimatorControllerStateOnDisable(true);
    Frames(3);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

    a->SetBool("Running", true);  // so that Run does not blend back to Idle
    a->Play("Run", 0, 0.5f);
    EXPECT_EQ(State(*a), "Idle");  // applied at the next step
    a->Update(0.0f);
    EXPECT_EQ(State(*a), "Run");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-5f);  // the Run curve at 0.25 s
    a->Update(0.125f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
    EXPECT_NEAR(body->localPosition().y, 0.75f, 1e-5f);

    // Play without a time leaves the playing state alone; with one it jumps.
    a->Play("Run");
    a->Update(0.0f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
    a->Play(Animator::StringToHash("Run"), 0, 0.0f);
    a->Update(0.0f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);

    // The animator's speed multiplies a step by hand; three steps of the state's length fast-forward.
    a->speed(2.0f);
    a->Update(0.125f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    a->speed(1.0f);
    a->Play("Jump", 0, 0.0f);
    a->Update(0.0f);
    float len = a->GetCurrentAnimatorStateInfo(0).length;
    for (int i = 0; i < 3; ++i) a->Update(len);
    EXPECT_EQ(State(*a), "Idle");

    // A fixed-time play and a cross-fade.
    a->PlayInFixedTime("Run", 0, 0.25f);
    a->Update(0.0f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    a->CrossFadeInFixedTime("Jump", 0.2f, 0);
    a->Update(0.1f);
    EXPECT_TRUE(a->IsInTransition(0));
    a->Update(0.1f);
    EXPECT_EQ(State(*a), "Jump");

    // An unknown state warns and changes nothing.
    a->Play("Flying");
    EXPECT_TRUE(log.contains(LogType::Warning, "no state with hash"));
}

TEST_F(AnimatorTest, LayersAndCurvesPoseTheObjects) {
    Animator* a = MakeAnimated("runner", controller.get());
    a->enabled(false);
    Transform* body = a->transform()->Find("Body");
    a->SetBool("Running", true);
    a->Update(0.1f);  // the blend Idle -> Run starts; the upper layer's x (0.2 at 0.1 s) lies at half weight
    EXPECT_NEAR(body->localPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(body->localPosition().x, 0.1f, 1e-5f);
    a->Update(0.05f);  // half-way through the blend: Run's y at 0.05 s (0.1) at half
    EXPECT_NEAR(body->localPosition().y, 0.05f, 1e-5f);
    EXPECT_NEAR(body->localPosition().x, 0.15f, 1e-5f);
    a->Update(0.05f);  // the blend is over
    EXPECT_NEAR(body->localPosition().y, 0.2f, 1e-5f);
    a->SetLayerWeight(1, 1.0f);
    a->Update(0.1f);
    EXPECT_NEAR(body->localPosition().x, 0.6f, 1e-5f);
    EXPECT_NEAR(body->localPosition().y, 0.4f, 1e-5f);
    // Back to Idle, which animates no y: the body returns to its default pose.
    a->SetBool("Running", false);
    a->Update(0.1f);
    a->Update(0.1f);
    EXPECT_EQ(State(*a), "Idle");
    EXPECT_NEAR(body->localPosition().y, 0.0f, 1e-5f);
}

TEST_F(AnimatorTest, OverrideControllerSwapsAClip) {
    AnimationClip custom("Custom_Hit");
    custom.length(2.0f);
    custom.AddEvent({1.5f, "Shout", 0.0f, 0, "ouch"});
    AnimatorOverrideController overrides(controller.get());
    EXPECT_EQ(overrides.overridesCount(), 4);
    ASSERT_TRUE(overrides.SetOverride("Jump", &custom));
    EXPECT_FALSE(overrides.SetOverride("NoSuchClip", &custom));

    // Read back and written again as a list of pairs, the way the character rig does it.
    std::vector<AnimatorOverrideController::ClipPair> pairs;
    overrides.GetOverrides(pairs);
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[2].first, controller->FindClip("Jump"));
    EXPECT_EQ(pairs[2].second, &custom);
    EXPECT_EQ(pairs[0].second, nullptr);
    std::vector<AnimationClip*> clips = overrides.animationClips();
    EXPECT_NE(std::find(clips.begin(), clips.end(), &custom), clips.end());
    EXPECT_EQ(std::find(clips.begin(), clips.end(), controller->FindClip("Jump")), clips.end());

    Animator* plain = MakeAnimated("plain", controller.get());
    Animator* hero = MakeAnimated("hero", &overrides);
    auto* receiver = hero->gameObject()->AddComponent<Receiver>();
    plain->SetTrigger("Jump");
    hero->SetTrigger("Jump");
    Frames(1);
    EXPECT_FLOAT_EQ(plain->GetCurrentAnimatorStateInfo(0).length, 0.5f);
    EXPECT_FLOAT_EQ(hero->GetCurrentAnimatorStateInfo(0).length, 2.0f);
    Frames(16);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Shout(ouch)"}));

    // Changing an override reaches the animators that run the override controller.
    overrides.ApplyOverrides({{controller->FindClip("Jump"), nullptr}});
    hero->Play("Jump", 0, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(hero->GetCurrentAnimatorStateInfo(0).length, 0.5f);
}

// Records enter, update and exit of the states it is attached to.
std::vector<std::string> g_calls;
class StateLog : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator* a, const AnimatorStateInfo& info, int32_t layer) override { Record("enter", a, info, layer); }
    void OnStateExit(Animator* a, const AnimatorStateInfo& info, int32_t layer) override { Record("exit", a, info, layer); }
    void OnStateUpdate(Animator*, const AnimatorStateInfo&, int32_t) override { ++updates; }
    int updates = 0;

private:
    void Record(const char* what, Animator* a, const AnimatorStateInfo& info, int32_t layer) {
        for (const auto& n : kStates)
            if (info.IsName(n)) g_calls.push_back(std::string(what) + " " + n);
        EXPECT_EQ(layer, 0);
        EXPECT_NE(a, nullptr);
    }
};

TEST_F(AnimatorTest, StateBehavioursAreCalledInOrder) {
    for (auto& s : controller->layers[0].states) s.AddStateMachineBehaviour<StateLog>("StateLog");
    controller->MarkChanged();
    g_calls.clear();
    Animator* a = MakeAnimated("runner", controller.get());
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"enter Idle"}));

    a->SetBool("Running", true);  // a 0.1 s blend: Run enters now, Idle exits when the blend is over
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"enter Idle", "enter Run"}));
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"enter Idle", "enter Run", "exit Idle"}));

    a->SetTrigger("Jump");  // a cut: the new state enters, then the old one exits
    Frames(1);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"enter Idle", "enter Run", "exit Idle", "enter Jump", "exit Run"}));
    std::vector<StateLog*> logs;
    a->GetBehaviours(logs);
    ASSERT_EQ(logs.size(), 3u);  // one per state, this animator's own
    EXPECT_GT(logs[0]->updates, 0);

    // A second animator on the same controller has its own instances.
    Animator* b = MakeAnimated("other", controller.get());
    b->Update(0.0f);
    EXPECT_NE(b->GetBehaviour<StateLog>(), a->GetBehaviour<StateLog>());

    // Unknown behaviour names are reported when the controller is prepared.
    controller->layers[0].states[0].behaviours.push_back("Nonexistent");
    controller->MarkChanged();
    b->Update(0.0f);
    EXPECT_TRUE(log.contains(LogType::Error, "Nonexistent"));
}

TEST_F(AnimatorTest, UpdateModesCullingAndDisable) {
    Animator* normal = MakeAnimated("normal", controller.get());
    Animator* unscaled = MakeAnimated("unscaled", controller.get());
    unscaled->updateMode(AnimatorUpdateMode::UnscaledTime);
    Animator* physics = MakeAnimated("physics", controller.get());
    physics->updateMode(AnimatorUpdateMode::AnimatePhysics);
    Time::fixedDeltaTime(0.0625f);
    Frames(1);  // 0.1 s: one whole fixed step, 0.0375 s carried
    EXPECT_NEAR(physics->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0625f, 1e-5f);
    Frames(1);  // 0.1375 s: two steps
    EXPECT_NEAR(physics->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1875f, 1e-5f);

    Time::timeScale(0.0f);
    Frames(3);
    EXPECT_NEAR(normal->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
    EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    Time::timeScale(1.0f);

    // Culling: not seen, CullCompletely stands still; CullUpdateTransforms runs without posing.
    Animator* culled = MakeAnimated("culled", controller.get());
    culled->cullingMode(AnimatorCullingMode::CullCompletely);
    Animator* skipPose = MakeAnimated("skipPose", controller.get());
    skipPose->cullingMode(AnimatorCullingMode::CullUpdateTransforms);
    skipPose->SetBool("Running", true);
    skipPose->Play("Run", 0, 0.5f);
    AnimationSystem::SetVisibilityQuery([](const Animator&) { return false; });
    Frames(2);
    AnimationSystem::SetVisibilityQuery(nullptr);
    EXPECT_FLOAT_EQ(culled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_NEAR(skipPose->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.9f, 1e-5f);
    EXPECT_FLOAT_EQ(skipPose->transform()->Find("Body")->localPosition().y, 0.0f);

    // Disabling returns to the defaults unless the animator keeps its state.
    normal->SetBool("Running", true);
    Frames(2);
    normal->enabled(false);
    normal->enabled(true);
    EXPECT_EQ(State(*normal), "Idle");
    EXPECT_FALSE(normal->GetBool("Running"));
    unscaled->keepAnimatorControllerStateOnDisable(true);
    unscaled->SetBool("Running", true);
    Frames(2);
    unscaled->gameObject()->SetActive(false);
    unscaled->gameObject()->SetActive(true);
    EXPECT_EQ(State(*unscaled), "Run");
}

// Sets a trigger in Update and reads the state in LateUpdate: the animators ran in between.
class FrameProbe : public Behaviour {
public:
    Animator* animator = nullptr;
    std::string seenInLate;
    void Update() override {
        if (Time::frameCount() == 2) animator->SetTrigger("Jump");
    }
    void LateUpdate() override {
        if (Time::frameCount() == 2)
            seenInLate = animator->GetCurrentAnimatorStateInfo(0).IsName("Jump") ? "Jump" : "other";
    }
};

TEST_F(AnimatorTest, AnimatorsRunBetweenUpdateAndLateUpdate) {
    Animator* a = MakeAnimated("runner", controller.get());
    auto* probe = a->gameObject()->AddComponent<FrameProbe>();
    probe->animator = a;
    Frames(3);
    EXPECT_EQ(probe->seenInLate, "Jump");
}

// A parameter written before the animator first runs holds the parameters alone; the clips are bound
// at the first step or state read, which keeps what was written. What resets the parameters after a
// bind resets them before one too.
TEST_F(AnimatorTest, ParametersWrittenBeforeTheFirstBind) {
    struct Case {
        const char* name;
        std::function<void(Animator&, AnimatorController&)> between;  // after the writes, before the step
        bool running;
        float speed;
    };
    AnimatorController other;
    ASSERT_TRUE(JsonOverwrite(other, kRunnerJson, "Other.asset"));
    const Case cases[] = {
        {"kept through the lazy bind", [](Animator&, AnimatorController&) {}, true, 2.0f},
        {"a state read binds and keeps them",
         [](Animator& a, AnimatorController&) { (void)a.GetCurrentAnimatorStateInfo(0); }, true, 2.0f},
        {"a new controller starts at its defaults",
         [](Animator& a, AnimatorController& c) { a.runtimeAnimatorController(&c); }, false, 1.0f},
        {"Rebind resets them", [](Animator& a, AnimatorController&) { a.Rebind(); }, false, 1.0f},
        {"disabling resets them",
         [](Animator& a, AnimatorController&) {
             a.enabled(false);
             a.enabled(true);
         },
         false, 1.0f},
        {"a changed controller starts over",
         [](Animator&, AnimatorController&) {}, false, 1.0f},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        const bool changeSource = std::string(c.name) == "a changed controller starts over";
        Animator* a = MakeAnimated("runner", controller.get());
        a->SetBool("Running", true);
        a->SetFloat("Speed", 2.0f);
        EXPECT_TRUE(a->GetBool("Running")) << c.name << ": read back before any bind";
        c.between(*a, other);
        if (changeSource) controller->MarkChanged();
        Frames(2);
        EXPECT_EQ(a->GetBool("Running"), c.running) << c.name;
        EXPECT_FLOAT_EQ(a->GetFloat("Speed"), c.speed) << c.name;
        EXPECT_EQ(State(*a), c.running ? "Run" : "Idle") << c.name;
    }
    EXPECT_EQ(log.count(LogType::Warning), 0);
}

TEST_F(AnimatorTest, SteadyStateFramesDoNotAllocate) {
    std::vector<Animator*> animators;
    for (int i = 0; i < 20; ++i) {
        Animator* a = MakeAnimated("a", controller.get());
        a->gameObject()->AddComponent<Receiver>()->calls.reserve(100);
        animators.push_back(a);
    }
    for (int i = 0; i < 20; i += 2) animators[static_cast<size_t>(i)]->SetBool("Running", true);
    Frames(5);
    tibbo::test::AllocationCounter counter;
    for (int f = 0; f < 40; ++f) {
        if (f % 10 == 0)
            for (Animator* a : animators) a->SetTrigger(Animator::StringToHash("Jump"));
        AnimationSystem::Step();
    }
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace

namespace {

// Two layers over a root, "Body", "Body/Arm" and "Ghost": the base layer waves the arm (euler z) and
// sways the body, the second lifts the arm at half weight, both scale the root.
constexpr const char* kWaverJson = R"({
  "name": "Waver",
  "parameters": [{"name": "Lift", "type": "Bool"}],
  "clips": [
    {"name": "Wave", "length": 1, "loop": true,
     "curves": [{"path": "Body", "property": "localPosition.x", "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]}},
                {"path": "Body/Arm", "property": "localEulerAngles.z", "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}},
                {"path": "", "property": "localScale.y", "curve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 3}]}},
                {"path": "Ghost", "property": "localPosition.y", "curve": {"keys": [{"time": 0, "value": 4}, {"time": 1, "value": 8}]}}]},
    {"name": "Rest", "length": 1, "loop": true,
     "curves": [{"path": "Body/Arm", "property": "localPosition.y", "curve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 1}]}}]},
    {"name": "Lift", "length": 1, "loop": true,
     "curves": [{"path": "Body/Arm", "property": "localPosition.y", "curve": {"keys": [{"time": 0, "value": 2}, {"time": 1, "value": 6}]}},
                {"path": ".", "property": "localScale.y", "curve": {"keys": [{"time": 0, "value": 2}, {"time": 1, "value": 2}]}}]}
  ],
  "layers": [
    {"name": "Base Layer", "defaultState": "Wave",
     "states": [{"name": "Wave", "clip": "Wave",
                 "transitions": [{"destinationState": "Rest", "conditions": [{"mode": "If", "parameter": "Lift"}], "duration": 0.2}]},
                {"name": "Rest", "clip": "Rest"}]},
    {"name": "Arms", "defaultWeight": 0.5, "states": [{"name": "Lift", "clip": "Lift"}]}
  ]
})";

// A float that clips can drive.
class Dial : public Behaviour {
public:
    float value = -1.0f;
};

struct Shape {
    bool arm = true;
    bool ghost = true;
    bool dial = false;     // a Dial on "Body"
    float bodyX = 0.0f;    // the default pose differs from object to object
    float armAngle = 0.0f;
};

struct RebindCase {
    const char* name;
    Shape first, second;
    bool changeCurves = false;  // the Wave clip gets another curve between the two binds
    bool dialCurve = false;     // the Wave clip animates the Dial (set before either bind)
    friend void PrintTo(const RebindCase& c, std::ostream* os) { *os << c.name; }
};

class AnimatorRebindTest : public animtest::AnimTest, public ::testing::WithParamInterface<RebindCase> {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        RegisterAnimatedProperty<Dial>("Dial", "value", [](Dial& d, float v) { d.value = v; });
    }

    Animator* Make(const Shape& shape, RuntimeAnimatorController* controller) {
        GameObject* root = GameObject::Create("waver");
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(root->transform(), false);
        body->transform()->localPosition(Vector3(shape.bodyX, 0.0f, 0.0f));
        if (shape.dial) body->AddComponent<Dial>();
        if (shape.arm) {
            GameObject* arm = GameObject::Create("Arm");
            arm->transform()->SetParent(body->transform(), false);
            arm->transform()->localEulerAngles(Vector3(0.0f, 0.0f, shape.armAngle));
        }
        if (shape.ghost) GameObject::Create("Ghost")->transform()->SetParent(root->transform(), false);
        auto* animator = root->AddComponent<Animator>();
        animator->enabled(false);
        animator->runtimeAnimatorController(controller);
        return animator;
    }

    static std::unique_ptr<AnimatorController> Load(const RebindCase& c) {
        auto controller = std::make_unique<AnimatorController>();
        EXPECT_TRUE(JsonOverwrite(*controller, kWaverJson, "Waver.asset"));
        if (c.dialCurve) controller->FindClip("Wave")->SetCurve("Body", "Dial", "value", AnimationCurve::Linear(0, 10, 1, 20));
        return controller;
    }

    static void ChangeCurves(AnimatorController& controller) {
        controller.FindClip("Wave")->SetCurve("Body/Arm", "Transform", "localScale.x", AnimationCurve::Linear(0, 1, 1, 5));
    }

    // Every local value of every object under the animator, after a few steps through a blend.
    static std::vector<float> Run(Animator* a) {
        std::vector<float> out;
        auto record = [&] {
            std::vector<Transform*> all;
            a->gameObject()->GetComponentsInChildren(all, true);
            for (Transform* t : all) {
                for (int i = 0; i < 3; ++i) out.push_back(t->localPosition()[i]);
                for (int i = 0; i < 4; ++i) out.push_back(t->localRotation()[i]);
                for (int i = 0; i < 3; ++i) out.push_back(t->localScale()[i]);
                if (auto* dial = t->GetComponent<Dial>()) out.push_back(dial->value);
            }
        };
        a->Update(0.25f);
        record();
        a->SetBool("Lift", true);
        a->Update(0.1f);
        record();
        a->Update(0.3f);
        record();
        return out;
    }
};

// An animator binds the clips its controller's last animator bound from a record of that bind: what it
// poses must be what a bind from scratch poses, whatever differs between the two objects.
TEST_P(AnimatorRebindTest, ASecondObjectPosesAsABindFromScratchWould) {
    const RebindCase& c = GetParam();
    std::unique_ptr<AnimatorController> shared = Load(c);
    Run(Make(c.first, shared.get()));
    if (c.changeCurves) ChangeCurves(*shared);
    Animator* second = Make(c.second, shared.get());

    std::unique_ptr<AnimatorController> fresh = Load(c);
    if (c.changeCurves) ChangeCurves(*fresh);
    Animator* reference = Make(c.second, fresh.get());

    std::vector<float> got = Run(second);
    std::vector<float> want = Run(reference);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << "value " << i;
    EXPECT_EQ(log.count(LogType::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, AnimatorRebindTest,
    ::testing::Values(RebindCase{"SameShapeOtherDefaultPose", {}, {true, true, false, 5.0f, 30.0f}},
                      RebindCase{"ArmMissingNow", {}, {false, true}},
                      RebindCase{"GhostMissingBefore", {true, false}, {}},
                      RebindCase{"CurvesChangedBetween", {}, {}, true},
                      RebindCase{"PropertyFoundOnlyNow", {}, {true, true, true}, false, true},
                      RebindCase{"PropertyGoneNow", {true, true, true}, {}, false, true}),
    [](const ::testing::TestParamInfo<RebindCase>& info) { return std::string(info.param.name); });

}  // namespace
