#pragma once
// The frame-rate sampler on the rendering camera's object.
#include <cstdint>
#include <limits>

#include "engine/object/Behaviour.h"

// TODO(stub): the sampling windows, the snapshots and the level's average-fps text; reset only zeroes the
// frame rate.
class RenderTimeCollector : public engine::Behaviour {
public:
    static RenderTimeCollector* instance() { return instance_; }

    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

    // Frame rate of the last closed window.
    float fps = 0.0f;
    // Seconds before sampling starts; plus infinity stops sampling.
    float startDelay = 0.0f;
    int32_t snapshotsToCapture = 0;

    void reset(bool minTimeToo, bool clearLists) {
        (void)minTimeToo;
        (void)clearLists;
        fps = 0.0f;
    }

private:
    static inline RenderTimeCollector* instance_ = nullptr;
};
