#pragma once
// The developer model-preview scene's controller: the preview camera's zoom and drag.
#include "engine/math/Vector3.h"

// TODO(stub): the model-preview scene (its models, the camera and its limits); no such scene exists yet,
// so there is never an instance.
class ModelPreviewSceneController {
public:
    // The controller of the open model-preview scene; nullptr outside it.
    static ModelPreviewSceneController* Instance() { return nullptr; }

    // Moves the preview camera along its forward direction by amount x its zoom sensitivity.
    void Zoom(float amount) { (void)amount; }
    // Moves the camera by minus the world delta on x and z.
    void MoveCamera(const engine::Vector3& delta) { (void)delta; }
};
