// Frame cost of the animation phase for a level's worth of animators: 500 animators (lane objects and
// characters) running a two-layer controller with curves on three bones, blends, events and triggers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Messages.h"
#include "engine/core/Engine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Receives the "Step" event of the Idle clip; Level registers the message and puts one counter
// beside each Animator.
class StepCounter : public Behaviour {
public:
    void Step() { ++steps; }
    int64_t steps = 0;
};

// Both keys carry the slope of the segment as their tangents, which makes the curve between them
// straight. From 0 to 30 over 0.6 s the slope is 50 per second, giving 15 at 0.3 s. The two times
// must differ, since the slope divides by their distance.
AnimationCurve Line(float t0, float v0, float t1, float v1) {
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)});
}

// The curve paths "Body", "Body/Head" and "Arm" are relative to the animator's object and must
// match the children Level creates. State names, clip names and parameter names are likewise
// matched as strings, so a rename has to be made at every use.
std::unique_ptr<AnimatorController> MakeController() {
    auto c = std::make_unique<AnimatorController>("Lane");
    c->AddParameter("Play", AnimatorControllerParameterType::Trigger);
    c->AddParameter("Moving", AnimatorControllerParameterType::Bool);
    AnimationClip& idle = c->AddClip("Idle", 1.0f, true);
    idle.SetCurve("Body", "Transform", "localPosition.y", Line(0.0f, 0.0f, 1.0f, 0.5f));
    idle.SetCurve("Body/Head", "Transform", "localEulerAngles.y", Line(0.0f, -20.0f, 1.0f, 20.0f));
    idle.AddEvent({0.5f, "Step", 0.0f, 0, {}});
    AnimationClip& react = c->AddClip("React", 0.6f, false);
    react.SetCurve("Body", "Transform", "localScale.y", Line(0.0f, 1.0f, 0.6f, 1.4f));
    react.SetCurve("Body/Head", "Transform", "localEulerAngles.x", Line(0.0f, 0.0f, 0.6f, 30.0f));
    AnimationClip& wave = c->AddClip("Wave", 0.8f, true);
    wave.SetCurve("Arm", "Transform", "localEulerAngles.z", Line(0.0f, 0.0f, 0.8f, 90.0f));

    AnimatorControllerLayer& base = c->AddLayer("Base Layer");
    AnimatorState& s0 = base.AddState("Idle", "Idle");
    AnimatorState& s1 = base.AddState("React", "React");
    AnimatorStateTransition toReact;
    toReact.destinationState = "React";
    toReact.conditions.push_back({AnimatorConditionMode::If, "Play", 0.0f});
    toReact.duration = 0.1f;
    // The push copies the transition, so its fields have to be set before this line.
    s0.transitions.push_back(toReact);
    AnimatorStateTransition back;
    back.destinationState = "Idle";
    back.hasExitTime = true;
    // Exit time is a fraction of the clip: 1.0 means the end of React's 0.6 s, with no parameter
    // involved.
    back.exitTime = 1.0f;
    back.duration = 0.15f;
    s1.transitions.push_back(back);

    AnimatorControllerLayer& upper = c->AddLayer("Upper", 0.6f);
    // Still has no clip, so this layer moves the arm only once Moving has started the wave. The
    // two transitions test the same bool in opposite senses, so their conditions never hold
    // together.
    AnimatorState& still = upper.AddState("Still");
    AnimatorState& waving = upper.AddState("Wave", "Wave");
    AnimatorStateTransition startWave;
    startWave.destinationState = "Wave";
    startWave.conditions.push_back({AnimatorConditionMode::If, "Moving", 0.0f});
    startWave.duration = 0.2f;
    still.transitions.push_back(startWave);
    AnimatorStateTransition stopWave;
    stopWave.destinationState = "Still";
    stopWave.conditions.push_back({AnimatorConditionMode::IfNot, "Moving", 0.0f});
    stopWave.duration = 0.2f;
    waving.transitions.push_back(stopWave);
    // The transitions were pushed straight into the states' vectors, past any method of the
    // controller, so it has to be told of the change.
    c->MarkChanged();
    return c;
}

// One controller is shared by all the animators, which get it as a raw pointer; the Level must
// therefore outlive their use of it.
struct Level {
    std::unique_ptr<AnimatorController> controller = MakeController();
    std::vector<Animator*> animators;

    explicit Level(int count) {
        RegisterMessage<StepCounter>("Step", &StepCounter::Step);
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create("LaneObject");
            GameObject* body = GameObject::Create("Body");
            body->transform()->SetParent(go->transform(), false);
            GameObject* head = GameObject::Create("Head");
            head->transform()->SetParent(body->transform(), false);
            GameObject* arm = GameObject::Create("Arm");
            arm->transform()->SetParent(go->transform(), false);
            go->AddComponent<StepCounter>();
            auto* a = go->AddComponent<Animator>();
            a->runtimeAnimatorController(controller.get());
            // Ten starting phases from 0.0 to 0.9 spread the loops and their events over different
            // frames; animator 37 starts at 0.7.
            a->Play(Animator::StringToHash("Idle"), 0, static_cast<float>(i % 10) / 10.0f);
            animators.push_back(a);
        }
    }
    // Every frame a few objects react and a few start or stop waving, as the runner passes them.
    void Poke(int64_t frame) {
        // The indices are taken modulo n, so there must be at least one animator. With 500
        // animators, frame 100 and k = 2 give (700 + 202) % 500 = 402: that one gets the trigger
        // and 415 gets Moving, false because 100 / 30 + 2 = 5 is odd. The value for a given k
        // flips every 30 frames. As 7 and 500 share no factor, each k visits all the animators in
        // 500 frames.
        size_t n = animators.size();
        for (size_t k = 0; k < 5; ++k) {
            size_t i = static_cast<size_t>(frame * 7 + static_cast<int64_t>(k) * 101) % n;
            animators[i]->SetTrigger(Animator::StringToHash("Play"));
            animators[(i + 13) % n]->SetBool(Animator::StringToHash("Moving"), ((frame / 30) + static_cast<int64_t>(k)) % 2 == 0);
        }
    }
};

void BM_AnimationPhase(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count, so
    // each call builds its own scene from a reset engine.
    Engine::Reset();
    Time::SetClock(std::make_unique<FixedStepClock>(1.0 / 60.0));
    Level level(static_cast<int>(state.range(0)));
    for (int i = 0; i < 60; ++i) Engine::Step();  // bound and warmed up
    int64_t frame = 0;
    for (auto _ : state) {
        level.Poke(frame++);
        AnimationSystem::Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Runs while level is still in scope, so the controller exists until the engine has been
    // reset.
    Engine::Reset();
}

// The same animators advanced by hand (a block's lane objects with their component disabled).
void BM_ManualUpdates(benchmark::State& state) {
    Engine::Reset();
    Time::SetClock(std::make_unique<FixedStepClock>(1.0 / 60.0));
    Level level(static_cast<int>(state.range(0)));
    for (Animator* a : level.animators) {
        // Set before the component is disabled, so that disabling keeps the state and phase chosen
        // by Play.
        a->keepAnimatorControllerStateOnDisable(true);
        a->enabled(false);
    }
    int64_t frame = 0;
    for (auto _ : state) {
        level.Poke(frame++);
        // Engine::Step is not called in this benchmark, so the 60 Hz step is passed by hand.
        for (Animator* a : level.animators) a->Update(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}

}  // namespace

// The argument arrives as state.range(0) and sets both the number of animators and the items
// counted per iteration.
BENCHMARK(BM_AnimationPhase)->Arg(500);
BENCHMARK(BM_ManualUpdates)->Arg(500);
