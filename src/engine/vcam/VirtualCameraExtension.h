#pragma once
// VirtualCameraExtension: a component on a virtual camera's object that changes the camera's state after
// a pipeline stage (after Body the position is placed, after Aim the rotation, after Noise the shakes are
// in). While the extension is disabled it is not called.
//
//   class FreezeX : public engine::VirtualCameraExtension {
//     void PostPipelineStageCallback(VirtualCamera*, CameraStage stage, CameraState& state, float) override {
//       if (stage == CameraStage::Body) state.rawPosition.x = xPosition;
//     }
//   };
#include "engine/object/Behaviour.h"
#include "engine/vcam/CameraState.h"

namespace engine {

class VirtualCamera;

class VirtualCameraExtension : public Behaviour {
public:
    virtual void PostPipelineStageCallback(VirtualCamera* vcam, CameraStage stage, CameraState& state,
                                           float deltaTime) = 0;

    // The camera it extends: the one on its own object.
    VirtualCamera* virtualCamera() const;
};

}  // namespace engine
