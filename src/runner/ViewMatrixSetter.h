#pragma once
// The camera component that ends every frame's late step: after its own work it runs the asset
// registry's late step (nothing else runs it).
#include "engine/object/Behaviour.h"

class ViewMatrixSetter : public engine::Behaviour {
public:
    void LateUpdate() override;
};
