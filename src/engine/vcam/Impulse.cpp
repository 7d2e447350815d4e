/*
 * Keeps the running impulses in one shared list and works out, on request, the shake they make at
 * a point. AddImpulse stores a copy of the definition with its start time, GetImpulseAt evaluates
 * the list without changing it, so several listeners can ask in one frame, and Prune removes what
 * has run out. The listener writes the result into the corrections of a camera state.
 */
#include "engine/vcam/Impulse.h"

#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

namespace engine {

EnumTable<ImpulseRepeatMode> EnumNames(ImpulseRepeatMode) {
    static constexpr EnumEntry<ImpulseRepeatMode> kNames[] = {{"Stretch", ImpulseRepeatMode::Stretch},
                                                              {"Loop", ImpulseRepeatMode::Loop}};
    return kNames;
}

// With the default times (0, 0.2, 0.7): 1 at 0.1 s, 0.5 at 0.55 s, halfway through the decay, and
// 0 from 0.9 s on. A zero attack starts at full strength.
float ImpulseEnvelope::GetValueAt(float t) const {
    if (t < 0.0f) return 0.0f;
    if (attackTime > 0.0f && t < attackTime) return Mathf::SmoothStep(0.0f, 1.0f, t / attackTime);
    t -= attackTime > 0.0f ? attackTime : 0.0f;
    if (t <= sustainTime) return 1.0f;
    t -= sustainTime;
    if (decayTime > 0.0f && t < decayTime) return 1.0f - Mathf::SmoothStep(0.0f, 1.0f, t / decayTime);
    return 0.0f;
}

namespace {

struct ActiveImpulse {
    ImpulseDefinition definition;
    float start = 0.0f;
    // Kept per impulse, so that switching the manager's clock does not shift the age of those
    // already running.
    bool unscaled = false;  // the clock it runs on
    Vector3 position;
    float strength = 1.0f;
};

struct Impulses {
    std::vector<ActiveImpulse> list;
    bool unscaled = false;
};

// Never destroyed (read while the process ends).
Impulses& I() {
    static auto* impulses = [] {
        auto* p = new Impulses();
        p->list.reserve(16);
        return p;
    }();
    return *impulses;
}

float ImpulseClock(bool unscaled) { return unscaled ? Time::unscaledTime() : Time::time(); }

}  // namespace

bool ImpulseManager::ignoreTimeScale() { return I().unscaled; }
void ImpulseManager::ignoreTimeScale(bool ignore) { I().unscaled = ignore; }
float ImpulseManager::CurrentTime() { return ImpulseClock(I().unscaled); }

void ImpulseManager::AddImpulse(const ImpulseDefinition& definition, const Vector3& position, const Vector3& velocity) {
    if (!definition.signal) return;
    ActiveImpulse a;
    a.definition = definition;
    a.unscaled = I().unscaled;
    a.start = ImpulseClock(a.unscaled);
    a.position = position;
    // Just the length of the velocity counts, not its direction: (0, -1, 0) gives strength 1, and
    // a zero velocity gives an impulse that is never felt.
    a.strength = velocity.magnitude();
    I().list.push_back(a);
}

// Displacements add up and rotations are multiplied in list order. The outputs are reset first, so
// on false they hold no shake.
bool ImpulseManager::GetImpulseAt(const Vector3& listener, bool distance2D, Vector3& outPosition, Quaternion& outRotation) {
    outPosition = Vector3::zero();
    outRotation = Quaternion::identity();
    bool any = false;
    for (const ActiveImpulse& a : I().list) {
        const ImpulseDefinition& d = a.definition;
        const SignalSourceAsset* signal = d.signal.get();
        if (signal == nullptr) continue;
        float t = ImpulseClock(a.unscaled) - a.start;
        float total = d.timeEnvelope.Duration();
        float envelope = d.timeEnvelope.GetValueAt(t);
        if (t > total || envelope <= 0.0f) continue;
        Vector3 offset = listener - a.position;
        if (distance2D) offset.y = 0.0f;
        float distance = offset.magnitude();
        float falloff = 1.0f;
        // With radius 100 and dissipation 1000, a listener at 600 feels 1 - 500 / 1000 = 0.5 and
        // one at 1100 nothing. A dissipation of 0 makes a sharp edge at the radius.
        if (distance > d.impactRadius)
            falloff = d.dissipationDistance > 0.0f
                          ? Mathf::Clamp01(1.0f - (distance - d.impactRadius) / d.dissipationDistance)
                          : 0.0f;
        float scale = d.amplitudeGain * envelope * a.strength * falloff;
        if (scale == 0.0f) continue;
        float length = signal->SignalDuration();
        float at;
        if (length <= 0.0f)
            at = t * d.frequencyGain;  // endless noise
        else if (d.repeatMode == ImpulseRepeatMode::Stretch)
            at = total > 0.0f ? t / total * length : 0.0f;
        else
            at = std::fmod(t * d.frequencyGain, length);
        Vector3 p;
        Quaternion r;
        signal->GetSignal(at, p, r);
        outPosition += p * scale;
        // Unclamped, so a scale above 1 turns further than the signal itself does.
        outRotation = outRotation * Quaternion::SlerpUnclamped(Quaternion::identity(), r, scale);
        any = true;
    }
    return any;
}

int32_t ImpulseManager::activeImpulseCount() { return static_cast<int32_t>(I().list.size()); }

void ImpulseManager::Prune() {
    std::erase_if(I().list, [](const ActiveImpulse& a) {
        // The same limit as in GetImpulseAt, on the impulse's own clock: while scaled time stands
        // still, a scaled impulse stays in the list.
        return !a.definition.signal || ImpulseClock(a.unscaled) - a.start > a.definition.timeEnvelope.Duration();
    });
}

void ImpulseManager::Clear() {
    I().list.clear();
    // Also puts new impulses back on the scaled clock.
    I().unscaled = false;
}

void ImpulseListener::PostPipelineStageCallback(VirtualCamera*, CameraStage stage, CameraState& state, float) {
    // The callback comes once per stage; without this test the shake would be added four times per
    // update.
    if (stage != CameraStage::Aim) return;
    Vector3 p;
    Quaternion r;
    if (!ImpulseManager::GetImpulseAt(state.finalPosition(), use2DDistance, p, r)) return;
    // Added along world axes, unlike the noise stage, which turns its displacement with the
    // camera.
    state.positionCorrection += p * gain;
    state.orientationCorrection = state.orientationCorrection * Quaternion::SlerpUnclamped(Quaternion::identity(), r, gain);
}

}  // namespace engine
