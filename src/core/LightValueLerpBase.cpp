/*
 * Blends the main light's color, intensity and rotation, plus the ambient light, from stored start
 * values to stored targets. The first instance to wake becomes the shared one; a later one passes
 * its light's values to it and disables itself. Setters and hand-over both change targets and
 * restart the elapsed clock, which LateUpdate advances until SetLerpDone. The current values hold
 * the start of a blend, not what is on screen, so progress must be folded into them before a
 * target or the duration changes.
 */
#include "core/LightValueLerpBase.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderSettings.h"
#include "engine/time/Time.h"

namespace {

// A blend shorter than this is no blend: the new values apply at once.
constexpr float kInstantDuration = 0.001f;

}  // namespace

void LightValueLerpBase::Awake() {
    myTransform = transform();
    if (engine::Light* light = mainLight.get()) lightTransform = light->transform();

    // The shared pointer decides the role: if another instance holds it, this one must not
    // register itself or read the ambient values as its own.
    LightValueLerpBase* persistent = _instance;
    if (persistent != nullptr && persistent != this) {
        HandOverTo(*persistent);
        return;
    }

    _instance = this;
    if (engine::Light* light = mainLight.get()) {
        targetColor = currentColor = light->color();
        targetIntensity = currentIntensity = light->intensity();
        targetRotation = currentRotation = transform()->rotation();
    }
    ambientTargetColor = ambientCurrentColor = engine::RenderSettings::ambientLight();
    ambientTargetIntensity = ambientCurrentIntensity = engine::RenderSettings::ambientIntensity();
    if (engine::Application::isPlaying()) engine::Object::DontDestroyOnLoad(transform()->root()->gameObject());
}

void LightValueLerpBase::FoldRunningBlend() {
    // Skipping a finished blend also keeps a transitionDuration of 0 out of the division below.
    // With 0.2 s elapsed of 0.5, t is 0.4, so an intensity going from 1 to 3 is stored as 1.8.
    if (Blending()) {
        const float t = std::min(1.0f, elapsed / transitionDuration);
        if (mainLight) {
            currentColor = engine::Color::LerpUnclamped(currentColor, targetColor, t);
            currentIntensity += (targetIntensity - currentIntensity) * t;
            currentRotation = engine::Quaternion::LerpUnclamped(currentRotation, targetRotation, t);
        }
        ambientCurrentColor = engine::Color::LerpUnclamped(ambientCurrentColor, ambientTargetColor, t);
        ambientCurrentIntensity += (ambientTargetIntensity - ambientCurrentIntensity) * t;
    }
    elapsed = 0.0f;
}

void LightValueLerpBase::HandOverTo(LightValueLerpBase& persistent) {
    // The first scene's ambient stays: this scene's own ambient values are not used.
    engine::RenderSettings::ambientLight(persistent.ambientTargetColor);
    engine::RenderSettings::ambientIntensity(persistent.ambientTargetIntensity);
    // With noLightChanges set, the persistent blender's targets and clock stay untouched, and this
    // scene's own light is left on.
    if (!noLightChanges) {
        // A blend still running goes on from where it is.
        persistent.FoldRunningBlend();
        // Replaced only after the fold, which divides by the old duration: 0.3 s of 0.5 is 0.6
        // done, but measured against 2 s it would count as 0.15.
        persistent.transitionDuration = transitionDuration;
        if (engine::Light* light = mainLight.get()) {
            persistent.targetColor = light->color();
            persistent.targetIntensity = light->intensity();
            persistent.targetRotation = light->transform()->rotation();
            light->enabled(false);
            if (engine::Light* kept = persistent.mainLight.get()) kept->cullingMask(light->cullingMask());
        }
        // The ambient targets again (they are what they were): the blend starts towards the new light.
        const engine::Color sceneAmbient = engine::RenderSettings::ambientLight();
        // Both values are read before either setter runs. With no blend time the first setter
        // reaches SetLerpDone, which overwrites the ambient color with one multiplied by the
        // intensity.
        const float sceneAmbientIntensity = engine::RenderSettings::ambientIntensity();
        persistent.ambientColor(sceneAmbient);
        persistent.ambientIntensity(sceneAmbientIntensity);
        if (transitionDuration <= kInstantDuration) persistent.SetLerpDone();
    }
    enabled(false);
}

void LightValueLerpBase::LateUpdate() {
    if (!Blending()) return;
    elapsed += engine::Time::deltaTime();
    if (elapsed >= transitionDuration) {
        SetLerpDone();
    } else {
        SetValuesLerpProgress(std::min(1.0f, elapsed / transitionDuration));
    }
}

void LightValueLerpBase::OnDestroy() {
    // An instance that handed over is not the registered one, so its destruction must leave the
    // pointer alone.
    if (_instance == this) _instance = nullptr;
}

// Interpolates from the unchanged start values each frame; storing the results back would make the
// progress compound.
void LightValueLerpBase::SetValuesLerpProgress(float t) {
    if (engine::Light* light = mainLight.get()) {
        light->color(engine::Color::LerpUnclamped(currentColor, targetColor, t));
        light->intensity(currentIntensity + (targetIntensity - currentIntensity) * t);
        if (engine::Transform* lit = lightTransform.get())
            lit->rotation(engine::Quaternion::LerpUnclamped(currentRotation, targetRotation, t));
    }
    const float i = ambientCurrentIntensity + (ambientTargetIntensity - ambientCurrentIntensity) * t;
    engine::RenderSettings::ambientIntensity(i);
    // Both ends are scaled by the already blended intensity. For intensity 1 to 2 and a channel
    // 0.2 to 0.6 at t 0.5, i is 1.5 and the channel becomes 0.6. At t 1 this equals what
    // SetLerpDone writes, so the end does not jump.
    engine::RenderSettings::ambientLight(engine::Color::LerpUnclamped(ambientCurrentColor * i, ambientTargetColor * i, t));
}

void LightValueLerpBase::SetLerpDone() {
    currentColor = targetColor;
    currentIntensity = targetIntensity;
    currentRotation = targetRotation;
    ambientCurrentColor = ambientTargetColor;
    ambientCurrentIntensity = ambientTargetIntensity;
    if (engine::Light* light = mainLight.get()) {
        light->color(targetColor);
        light->intensity(targetIntensity);
        if (engine::Transform* lit = lightTransform.get()) lit->rotation(targetRotation);
    }
    engine::RenderSettings::ambientIntensity(ambientTargetIntensity);
    engine::RenderSettings::ambientLight(ambientTargetColor * ambientTargetIntensity);
    // Makes Blending false, so LateUpdate stays idle until a fold sets the clock back to 0.
    elapsed = transitionDuration;
}

void LightValueLerpBase::Changed() {
    // After a setter's own fold the clock is 0, so this one leaves the current values as they are.
    FoldRunningBlend();
    // Without a blend time the frame step never runs a blend: the new targets apply now.
    if (transitionDuration <= kInstantDuration) SetLerpDone();
}

// Each setter first folds a running blend into the current values, towards the targets it was running
// to, so the light goes on from what it shows.
void LightValueLerpBase::color(const engine::Color& value) {
    FoldRunningBlend();
    targetColor = value;
    Changed();
}

void LightValueLerpBase::intensity(float value) {
    FoldRunningBlend();
    targetIntensity = value;
    Changed();
}

void LightValueLerpBase::rotation(const engine::Quaternion& value) {
    FoldRunningBlend();
    targetRotation = value;
    Changed();
}

void LightValueLerpBase::ambientColor(const engine::Color& value) {
    FoldRunningBlend();
    // Kept without the intensity factor, which is applied only when the color is written to
    // RenderSettings.
    ambientTargetColor = value;
    Changed();
}

void LightValueLerpBase::ambientIntensity(float value) {
    FoldRunningBlend();
    ambientTargetIntensity = value;
    Changed();
}
