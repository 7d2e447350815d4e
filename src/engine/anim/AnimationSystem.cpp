/*
 * Keeps the enabled animators, clip players and directors in three lists and runs them in that
 * order once per animation phase. The first component to join installs the frame hook that calls
 * Step. Components may join or leave from inside a running step: the lists defer those changes
 * until their walk ends. Each kind picks its own time source before being advanced.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Members in the order they joined. While the list runs, a member that leaves is only nulled (the walk
// goes by index) and one that joins waits in `added` until the walk is over.
template <class T>
class PhaseList {
public:
    void Add(T* item) {
        // Joining twice has no effect, so a member runs once per phase. One that left and rejoined
        // during the walk is no longer found, since its slot is null, and waits in added_.
        if (Contains(item)) return;
        (running_ ? added_ : items_).push_back(item);
    }
    void Remove(T* item) {
        for (auto& p : items_)
            if (p == item) {
                p = nullptr;
                holes_ = true;
            }
        // Also covers a member that joined and left within the same walk. Removing an absent item
        // does nothing, so a component can leave on disable and again on destruction.
        std::erase(added_, item);
        if (!running_) Compact();
    }
    template <class F>
    void Run(F&& step) {
        running_ = true;
        // items_ neither grows nor shrinks while running_ is set, and each slot is read at its
        // turn, so a member removed earlier in the walk is skipped.
        for (size_t i = 0; i < items_.size(); ++i)
            if (T* item = items_[i]) step(*item);
        running_ = false;
        Compact();
    }
    int32_t count() const {
        // Counts members still waiting to join and leaves out nulled slots, so the number is right
        // even during a walk.
        int32_t n = static_cast<int32_t>(added_.size());
        for (T* p : items_)
            if (p) ++n;
        return n;
    }

private:
    bool Contains(T* item) const {
        return std::find(items_.begin(), items_.end(), item) != items_.end() ||
               std::find(added_.begin(), added_.end(), item) != added_.end();
    }
    // Must not run during a walk, because it shifts indices. With A, null, C in the list and D
    // waiting, the result is A, C, D.
    void Compact() {
        if (holes_) {
            std::erase(items_, nullptr);
            holes_ = false;
        }
        if (!added_.empty()) {
            items_.insert(items_.end(), added_.begin(), added_.end());
            added_.clear();
        }
    }
    std::vector<T*> items_;
    std::vector<T*> added_;
    bool running_ = false;
    bool holes_ = false;
};

struct State {
    PhaseList<Animator> animators;
    PhaseList<Animation> animations;
    PhaseList<PlayableDirector> directors;
    std::function<bool(const Animator&)> visible;
    bool hooked = false;
};

// Never destroyed: components may leave the lists while the process ends.
State& S() {
    static State* s = new State;
    return *s;
}

void EnsureHook() {
    State& s = S();
    if (s.hooked) return;
    // Set once for the whole process; a second hook would advance everything twice per frame.
    s.hooked = true;
    Engine::AddPhaseHook(FramePhase::Animators, [] { AnimationSystem::Step(); });
}

// Call once per animator and frame: the AnimatePhysics case changes the carry it keeps on the
// animator.
float AnimatorDelta(Animator& a) {
    switch (a.updateMode()) {
        case AnimatorUpdateMode::Normal: return Time::deltaTime();
        case AnimatorUpdateMode::UnscaledTime: return Time::unscaledDeltaTime();
        case AnimatorUpdateMode::AnimatePhysics: {
            // Whole fixed steps of the scaled time, as a physics step would see them.
            float step = Time::fixedDeltaTime();
            a.physicsTimeCarry += Time::deltaTime();
            // With a step of 0.02, a carry of 0.01 and a frame of 0.035, the sum 0.045 holds two
            // steps: 0.04 is returned and 0.005 carried over. A frame that completes no step
            // returns 0.
            float steps = std::floor(a.physicsTimeCarry / step);
            a.physicsTimeCarry -= steps * step;
            return steps * step;
        }
    }
    return Time::deltaTime();
}

}  // namespace

void AnimationSystem::SetVisibilityQuery(std::function<bool(const Animator&)> query) { S().visible = std::move(query); }

bool AnimationSystem::IsVisible(const Animator& animator) {
    const auto& q = S().visible;
    return !q || q(animator);
}

void AnimationSystem::Step() {
    State& s = S();
    s.animators.Run([](Animator& a) {
        // Returns before the delta is worked out, so an inactive animator gathers no physics
        // carry.
        if (!a.isActiveAndEnabled()) return;
        float dt = AnimatorDelta(a);
        // An unseen animator is still stepped, with false passed as the flag. The visibility query
        // is not asked for AlwaysAnimate.
        a.FrameStep(dt, a.cullingMode() == AnimatorCullingMode::AlwaysAnimate || IsVisible(a));
    });
    s.animations.Run([](Animation& a) {
        if (a.isActiveAndEnabled()) a.Step(Time::deltaTime());
    });
    s.directors.Run([](PlayableDirector& d) {
        if (!d.isActiveAndEnabled()) return;
        switch (d.timeUpdateMode()) {
            case DirectorUpdateMode::GameTime: d.Step(Time::deltaTime()); break;
            case DirectorUpdateMode::UnscaledGameTime: d.Step(Time::unscaledDeltaTime()); break;
            // Manual directors stay in the list and are counted, but time is not advanced for them
            // here.
            case DirectorUpdateMode::Manual: break;
        }
    });
}

int32_t AnimationSystem::animatorCount() { return S().animators.count(); }
int32_t AnimationSystem::animationCount() { return S().animations.count(); }
int32_t AnimationSystem::directorCount() { return S().directors.count(); }

void AnimationSystem::Add(Animator* animator) {
    EnsureHook();
    S().animators.Add(animator);
}
void AnimationSystem::Remove(Animator* animator) { S().animators.Remove(animator); }
void AnimationSystem::Add(Animation* animation) {
    EnsureHook();
    S().animations.Add(animation);
}
void AnimationSystem::Remove(Animation* animation) { S().animations.Remove(animation); }
void AnimationSystem::Add(PlayableDirector* director) {
    EnsureHook();
    S().directors.Add(director);
}
void AnimationSystem::Remove(PlayableDirector* director) { S().directors.Remove(director); }

}  // namespace engine
