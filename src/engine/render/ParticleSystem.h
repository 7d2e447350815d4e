#pragma once
// ParticleSystem: a stand-in that keeps the timing of a particle effect without drawing particles. It
// runs a clock (time within its duration, looping or not), emits by rate over time into a pool of
// particle lifetimes capped at maxParticles, and ages them; it advances once per frame in the render
// step (scaled or unscaled time, times simulationSpeed) while playing, and by hand through Simulate.
// The withChildren forms act on the particle systems of the object's children as well.
// ParticleSystemRenderer carries the effect's material; it draws nothing.
//
// Serialized fields: "main" {"duration", "loop", "prewarm", "startDelay", "startLifetime", "startSpeed",
// "startSize", "startColor", "maxParticles", "simulationSpeed", "useUnscaledTime", "playOnAwake",
// "simulationSpace" (Local, World, Custom)} and "emission" {"enabled", "rateOverTime"}. The renderer has
// the renderer's fields (Renderer.h).
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/render/Renderer.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"

namespace engine {

enum class ParticleSystemStopBehavior : int32_t { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemSimulationSpace : int32_t { Local = 0, World = 1, Custom = 2 };

inline EnumTable<ParticleSystemSimulationSpace> EnumNames(ParticleSystemSimulationSpace) {
    static constexpr EnumEntry<ParticleSystemSimulationSpace> kNames[] = {
        {"Local", ParticleSystemSimulationSpace::Local},
        {"World", ParticleSystemSimulationSpace::World},
        {"Custom", ParticleSystemSimulationSpace::Custom}};
    return kNames;
}

class ParticleSystem final : public Component {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool prewarm = false;
        float startDelay = 0.0f;
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        Color startColor = Color::white();
        int32_t maxParticles = 1000;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;

        template <class F>
        static void Fields(F& f) {
            f("duration", &MainModule::duration)("loop", &MainModule::loop)("prewarm", &MainModule::prewarm)(
                "startDelay", &MainModule::startDelay)("startLifetime", &MainModule::startLifetime)(
                "startSpeed", &MainModule::startSpeed)("startSize", &MainModule::startSize)(
                "startColor", &MainModule::startColor)("maxParticles", &MainModule::maxParticles)(
                "simulationSpeed", &MainModule::simulationSpeed)("useUnscaledTime", &MainModule::useUnscaledTime)(
                "playOnAwake", &MainModule::playOnAwake)("simulationSpace", &MainModule::simulationSpace);
        }
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;

        template <class F>
        static void Fields(F& f) {
            f("enabled", &EmissionModule::enabled)("rateOverTime", &EmissionModule::rateOverTime);
        }
    };

    ~ParticleSystem() override;

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Advances by t seconds at once (restart: from time 0, with no particles). The system is paused
    // afterwards, as a hand-simulated system is.
    void Simulate(float t, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);
    void Emit(int32_t count);
    // Sizes the particle storage for maxParticles now (waking does it too): a pool that makes the system
    // ahead of its first play calls it, so that play allocates nothing.
    void ReserveParticles();

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    // Seconds into the current cycle.
    float time() const { return time_; }
    void time(float t) { time_ = t; }
    int32_t particleCount() const { return static_cast<int32_t>(lifetimes_.size()); }
    // Playing, or particles still alive.
    bool IsAlive(bool withChildren = true) const;

    // Frame step of the render step.
    void AdvanceFrame(float scaledDelta, float unscaledDelta);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    static void Fields(F& f) {
        f("main", &ParticleSystem::main_)("emission", &ParticleSystem::emission_);
    }

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForEach(bool withChildren, F&& f);
    void Step(float dt);

    MainModule main_;
    EmissionModule emission_;
    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float emitCarry_ = 0.0f;
    std::vector<float> lifetimes_;  // seconds left per particle
};

class ParticleSystemRenderer final : public Renderer {
public:
    ParticleSystemRenderer() : Renderer(RendererKind::Particles) {}
    const Mesh* drawMesh() const override { return nullptr; }

protected:
    Bounds contentBounds() const override { return Bounds(); }
};

}  // namespace engine
