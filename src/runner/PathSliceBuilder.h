#pragma once
// The scanner of the road ahead of the player that the safe-lane and continue-spot searches read.
#include <limits>

#include "engine/object/Behaviour.h"

// TODO(stub): the scan; only the values the level sets and reads are here.
class PathSliceBuilder : public engine::Behaviour {
public:
    static PathSliceBuilder* Instance() { return instance_; }

    // Plus infinity while the scanner waits to start.
    float DelaySeconds = std::numeric_limits<float>::infinity();
    float MaxDistanceAfterTarget = 0.0f;
    // The height of the last restart.
    float BaseY = 0.0f;

    template <class F>
    static void Fields(F& f) {
        f("MaxDistanceAfterTarget", &PathSliceBuilder::MaxDistanceAfterTarget);
    }

    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

    // Restarts the scan at a base height.
    // TODO(stub): the slices themselves.
    void ResetToNewYHeight(float posY) { BaseY = posY; }

private:
    static inline PathSliceBuilder* instance_ = nullptr;
};
