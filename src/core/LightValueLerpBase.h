#pragma once
// The scene-lighting blender. The first scene that carries one keeps it for the rest of the application:
// it holds the main light and blends it smoothly to what each newly loaded scene's blender declares
// (colour, intensity, rotation over that scene's transitionDuration), then the newcomer switches its own
// light and itself off. The ambient light keeps the first scene's values: a newly loaded scene's ambient
// is replaced by the persistent one at once, and changes only through the properties below.
//
// Serialized fields: "mainLight" (the scene's main light, or none), "noLightChanges" (the scene's blender
// then changes nothing of the light), "transitionDuration" (seconds of scaled time, default 0.5).
// Main thread only; the frame step allocates nothing.
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/render/Light.h"

class LightValueLerpBase : public engine::Behaviour {
public:
    static LightValueLerpBase* instance() { return _instance; }

    engine::Ptr<engine::Light> mainLight;
    bool noLightChanges = false;
    float transitionDuration = 0.5f;

    float elapsed = 0.0f;
    engine::Color targetColor = engine::Color::white();
    engine::Color currentColor = engine::Color::white();
    float targetIntensity = 1.0f;
    float currentIntensity = 1.0f;
    engine::Quaternion targetRotation = engine::Quaternion::identity();
    engine::Quaternion currentRotation = engine::Quaternion::identity();
    engine::Color ambientTargetColor = engine::Color::white();
    engine::Color ambientCurrentColor = engine::Color::white();
    float ambientTargetIntensity = 1.0f;
    float ambientCurrentIntensity = 1.0f;
    engine::Ptr<engine::Transform> myTransform;
    engine::Ptr<engine::Transform> lightTransform;

    template <class F>
    static void Fields(F& f) {
        f("mainLight", &LightValueLerpBase::mainLight)("noLightChanges", &LightValueLerpBase::noLightChanges)(
            "transitionDuration", &LightValueLerpBase::transitionDuration);
    }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Blends light and ambient from the current values to the targets by t (unclamped).
    virtual void SetValuesLerpProgress(float normalized);
    // Ends the blend: the targets become the current values and are applied.
    virtual void SetLerpDone();
    // A target changed: the blend starts again from the current values towards the targets (at once
    // when there is no blend time).
    virtual void Changed();

    // Reading gives the target; writing sets the target and restarts the blend (Changed).
    engine::Color color() const { return targetColor; }
    void color(const engine::Color& value);
    float intensity() const { return targetIntensity; }
    void intensity(float value);
    engine::Quaternion rotation() const { return targetRotation; }
    void rotation(const engine::Quaternion& value);
    engine::Color ambientColor() const { return ambientTargetColor; }
    void ambientColor(const engine::Color& value);
    float ambientIntensity() const { return ambientTargetIntensity; }
    void ambientIntensity(float value);

private:
    // Hands this scene's light to the persistent instance and switches itself off.
    void HandOverTo(LightValueLerpBase& persistent);
    // A running blend's progress goes into the current values (towards the targets in force) and the
    // blend clock restarts.
    void FoldRunningBlend();
    bool Blending() const { return elapsed < transitionDuration; }

    static inline LightValueLerpBase* _instance = nullptr;
};
