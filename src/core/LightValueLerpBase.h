#pragma once
// The scene-lighting blender: blends the menu scene's lighting into the level's.
#include "engine/object/Behaviour.h"

// TODO(stub): the lighting values; only the progress and the end of the blend are kept.
class LightValueLerpBase : public engine::Behaviour {
public:
    static LightValueLerpBase* instance() { return instance_; }

    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

    void SetValuesLerpProgress(float value) { progress = value; }
    void SetLerpDone() { progress = 1.0f; }

    float progress = 0.0f;

private:
    static inline LightValueLerpBase* instance_ = nullptr;
};
