#pragma once
// The blob shadow under a character.
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

// TODO(stub): the shadow's projection onto the ground; the target and the custom scale are here.
class ShadowController : public engine::Behaviour {
public:
    engine::Ptr<engine::Transform> Target;
    engine::Ptr<engine::Transform> myTransform;
    // Zero: no custom scale.
    engine::Vector3 customScale{};

    void Awake() override { myTransform = transform(); }
};
