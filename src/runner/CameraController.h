#pragma once
// The camera director: menu and running cameras, the running camera's dolly.
#include "engine/object/Behaviour.h"

// TODO(stub): the cameras, their blends and offsets; the menu switch and the dolly reset are no-ops.
class CameraController : public engine::Behaviour {
public:
    struct TargetFollower {
        void Reset() {}
    };

    static CameraController* instance() { return instance_; }

    TargetFollower RunningCameraDolly;

    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }
    void EnableMenuCameras() {}

private:
    static inline CameraController* instance_ = nullptr;
};
