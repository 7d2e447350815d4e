#pragma once
// Impulses: shakes sent from a point in the world to the virtual cameras that listen.
//
// An ImpulseSource component generates impulses by its definition: a signal (a noise profile, or a
// finite signal shape), an amplitude gain, a frequency gain, how a finite signal fills the envelope
// (stretched over it, or looped), and a time envelope (attack, sustain, decay) that fades the shake in and
// out; it dies out at the envelope's end. Strength falls off with the distance from the source beyond
// impactRadius, to nothing dissipationDistance further.
// The ImpulseManager keeps the impulses under way; its clock is the scaled game time, or real time while
// ignoreTimeScale is set. An ImpulseListener extension on a virtual camera adds the impulses at the
// camera's position to its state (after the Aim stage), scaled by its gain. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/ObjectRefs.h"
#include "engine/vcam/SignalSource.h"
#include "engine/vcam/VirtualCameraExtension.h"

namespace engine {

struct ImpulseEnvelope {
    float attackTime = 0.0f;
    float sustainTime = 0.2f;
    float decayTime = 0.7f;

    float Duration() const { return attackTime + sustainTime + decayTime; }
    // 0..1 at t seconds after the start (0 before it and after the end).
    float GetValueAt(float t) const;

    template <class F>
    static void Fields(F& f) {
        f("attackTime", &ImpulseEnvelope::attackTime)("sustainTime", &ImpulseEnvelope::sustainTime)(
            "decayTime", &ImpulseEnvelope::decayTime);
    }
};

enum class ImpulseRepeatMode : int32_t { Stretch = 0, Loop = 1 };
EnumTable<ImpulseRepeatMode> EnumNames(ImpulseRepeatMode);

struct ImpulseDefinition {
    Ptr<SignalSourceAsset> signal;
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    ImpulseRepeatMode repeatMode = ImpulseRepeatMode::Stretch;
    ImpulseEnvelope timeEnvelope;
    float impactRadius = 100.0f;
    float dissipationDistance = 1000.0f;

    template <class F>
    static void Fields(F& f) {
        f("signal", &ImpulseDefinition::signal)("amplitudeGain", &ImpulseDefinition::amplitudeGain)(
            "frequencyGain", &ImpulseDefinition::frequencyGain)("repeatMode", &ImpulseDefinition::repeatMode)(
            "timeEnvelope", &ImpulseDefinition::timeEnvelope)("impactRadius", &ImpulseDefinition::impactRadius)(
            "dissipationDistance", &ImpulseDefinition::dissipationDistance);
    }
};

class ImpulseManager {
public:
    static bool ignoreTimeScale();
    static void ignoreTimeScale(bool ignore);
    // The impulse clock (seconds).
    static float CurrentTime();

    // Starts an impulse; one without a signal does nothing.
    static void AddImpulse(const ImpulseDefinition& definition, const Vector3& position, const Vector3& velocity);
    // The sum of the impulses felt at a point (false when there are none).
    static bool GetImpulseAt(const Vector3& listener, bool distance2D, Vector3& position, Quaternion& rotation);
    static int32_t activeImpulseCount();
    // Drops the impulses that have died out (the virtual-camera phase does it every frame).
    static void Prune();
    static void Clear();
};

class ImpulseSource : public Behaviour {
public:
    ImpulseDefinition impulseDefinition;
    Vector3 defaultVelocity{0.0f, -1.0f, 0.0f};  // the strength is its length

    void GenerateImpulse() { GenerateImpulseAt(transform()->position(), defaultVelocity); }
    void GenerateImpulse(const Vector3& velocity) { GenerateImpulseAt(transform()->position(), velocity); }
    void GenerateImpulseAt(const Vector3& position, const Vector3& velocity) {
        ImpulseManager::AddImpulse(impulseDefinition, position, velocity);
    }

    template <class F>
    static void Fields(F& f) {
        f("impulseDefinition", &ImpulseSource::impulseDefinition)("defaultVelocity", &ImpulseSource::defaultVelocity);
    }
};

class ImpulseListener : public VirtualCameraExtension {
public:
    float gain = 1.0f;
    bool use2DDistance = false;

    void PostPipelineStageCallback(VirtualCamera* vcam, CameraStage stage, CameraState& state, float deltaTime) override;

    template <class F>
    static void Fields(F& f) {
        f("gain", &ImpulseListener::gain)("use2DDistance", &ImpulseListener::use2DDistance);
    }
};

}  // namespace engine
