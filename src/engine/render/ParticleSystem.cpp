/*
 * Tracks particles as a list of remaining lifetimes, beside a play state and an emission clock.
 * AdvanceFrame scales the frame's time and passes it to Step, which ages particles, spends the
 * start delay, emits, and ends a run that does not loop. Play, Stop, Pause and Clear change only
 * the state and the list, while Simulate calls Step directly.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ParticleSystem::~ParticleSystem() { RenderRegistry::Remove(this); }

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    std::vector<ParticleSystem*> all;
    gameObject()->GetComponentsInChildren<ParticleSystem>(all, true);
    for (ParticleSystem* p : all) f(*p);
}

void ParticleSystem::Awake() {
    // The particle pool is sized when the system wakes, so that neither its first emission nor a
    // pooled effect played again allocates.
    ReserveParticles();
    if (main_.playOnAwake) {
        state_ = State::Playing;
        emitting_ = true;
        delayLeft_ = main_.startDelay;
    }
}

void ParticleSystem::ReserveParticles() {
    const auto most = static_cast<size_t>(std::max(main_.maxParticles, 0));
    if (lifetimes_.capacity() < most) lifetimes_.reserve(most);
}

void ParticleSystem::OnEnable() { RenderRegistry::Add(this); }
void ParticleSystem::OnDisable() { RenderRegistry::Remove(this); }

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // Resuming from a pause keeps the clock, the carry and the rest of the delay. A system
        // already playing restarts its delay but not its clock.
        if (p.state_ != State::Paused) {
            if (p.state_ == State::Stopped) {
                p.time_ = 0.0f;
                p.emitCarry_ = 0.0f;
            }
            p.delayLeft_ = p.main_.startDelay;
        }
        p.state_ = State::Playing;
        p.emitting_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& p) {
        // Particles still alive keep aging (IsAlive stays true until they are gone).
        p.emitting_ = false;
        p.state_ = State::Stopped;
        p.time_ = 0.0f;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.lifetimes_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.lifetimes_.clear(); });
}

void ParticleSystem::Emit(int32_t count) {
    // The pool is sized once for the most particles the system may hold, so emitting never allocates.
    if (count > 0 && lifetimes_.capacity() < static_cast<size_t>(std::max(main_.maxParticles, 0)))
        lifetimes_.reserve(static_cast<size_t>(std::max(main_.maxParticles, 0)));
    // Particles beyond the limit are dropped, not queued: with 98 alive of at most 100, Emit(5)
    // adds 2.
    for (int32_t i = 0; i < count && static_cast<int32_t>(lifetimes_.size()) < main_.maxParticles; ++i)
        lifetimes_.push_back(main_.startLifetime);
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0.0f) return;
    // Aging comes before emission, so new particles keep their full lifetime in the step that
    // creates them. It also comes before the state test, so particles left behind by Stop still
    // die.
    for (float& life : lifetimes_) life -= dt;
    std::erase_if(lifetimes_, [](float life) { return life <= 0.0f; });
    if (state_ != State::Playing) return;
    if (!emitting_) {
        // A finished one-shot system plays on until its last particle has died.
        if (lifetimes_.empty()) {
            state_ = State::Stopped;
            time_ = 0.0f;
        }
        return;
    }
    float run = dt;
    if (delayLeft_ > 0.0f) {
        // Only the time left after the delay drives the clock and emission: a delay of 0.3 and a
        // step of 0.5 leave 0.2.
        float used = std::min(delayLeft_, run);
        delayLeft_ -= used;
        run -= used;
        if (run <= 0.0f) return;
    }
    // The lower limit keeps fmod below from getting a zero divisor, which would turn the clock
    // into NaN.
    float duration = std::max(main_.duration, 0.0001f);
    float active = run;
    // A run that does not loop emits only up to its end: with duration 5, the clock at 4.9 and a
    // step of 0.5, 0.1 counts.
    if (!main_.loop) active = std::min(run, std::max(0.0f, duration - time_));
    if (emission_.enabled && emission_.rateOverTime > 0.0f) {
        // The fraction carries over so that short steps do not lose particles: a rate of 10 and
        // steps of 0.25 build up 2.5, emit 2 and keep 0.5, and the next step reaches 3 and emits
        // 3.
        emitCarry_ += emission_.rateOverTime * active;
        int32_t n = static_cast<int32_t>(std::floor(emitCarry_));
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
    }
    time_ += run;
    if (main_.loop) {
        time_ = std::fmod(time_, duration);
    } else if (time_ >= duration) {
        time_ = duration;
        emitting_ = false;
        if (lifetimes_.empty()) {
            state_ = State::Stopped;
            time_ = 0.0f;
        }
    }
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool /*fixedTimeStep*/) {
    ForEach(withChildren, [t, restart](ParticleSystem& p) {
        if (restart) {
            p.lifetimes_.clear();
            p.time_ = 0.0f;
            p.emitCarry_ = 0.0f;
            p.delayLeft_ = p.main_.startDelay;
            p.emitting_ = true;
        } else if (p.state_ == State::Stopped) {
            p.emitting_ = true;
        }
        // Step emits only while Playing, so the state is forced first and set to Paused
        // afterwards; a run that ended inside Step stays Stopped. The whole time is taken as one
        // step.
        p.state_ = State::Playing;
        p.Step(t * p.main_.simulationSpeed);
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!withChildren) return state_ != State::Stopped || !lifetimes_.empty();
    std::vector<ParticleSystem*> all;
    gameObject()->GetComponentsInChildren<ParticleSystem>(all, true);
    for (const ParticleSystem* p : all)
        if (p->state_ != State::Stopped || !p->lifetimes_.empty()) return true;
    return false;
}

void ParticleSystem::AdvanceFrame(float scaledDelta, float unscaledDelta) {
    // A stopped system is still stepped while particles remain, so they can age out; a paused one
    // keeps them frozen.
    if (state_ == State::Paused || (state_ == State::Stopped && lifetimes_.empty())) return;
    Step((main_.useUnscaledTime ? unscaledDelta : scaledDelta) * main_.simulationSpeed);
}

}  // namespace engine
