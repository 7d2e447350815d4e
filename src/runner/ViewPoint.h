#pragma once
// The character's view point for the curved world: late in every frame it publishes its object's position
// to the level shaders as "_ViewPoint" (x, y, z + 0.01, 0), so the bend is measured from the runner and
// the road under him stays straight. The level enables it on the player when the run starts; bots keep
// it disabled.
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

class ViewPoint : public engine::Behaviour {
public:
    engine::Ptr<engine::Transform> MyTransform;

    static int32_t ShaderId_ViewPoint();

    void Awake() override { MyTransform = transform(); }
    void LateUpdate() override;
};
