#pragma once
// The frame-rate sampler on the rendering camera's object.
#include "engine/object/Behaviour.h"

// TODO(stub): the sampling windows, the snapshots and the level's average-fps text.
class RenderTimeCollector : public engine::Behaviour {
public:
    static RenderTimeCollector* instance() { return instance_; }

    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

    // Frame rate of the last closed window.
    float fps = 0.0f;

private:
    static inline RenderTimeCollector* instance_ = nullptr;
};
