#pragma once
// The blob shadow under a character (the object the player factory makes from "Prefabs/MainCharacterShadow"):
// it shrinks and fades as its character rises above it and is gone ZeroScaleHeight above. Its position
// follows the character through a target follower on the same object; its drawn part is the mesh
// renderer of its first child's first child, whose material it takes its own instance of. Main thread only.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"

class ShadowController : public engine::Behaviour {
public:
    // Height above the shadow at which it vanishes.
    float ZeroScaleHeight = 20.0f;
    // The character the shadow belongs to (set by the player factory).
    engine::Ptr<engine::Transform> Target;
    engine::Ptr<engine::Transform> myTransform;
    // A fixed scale used instead of the height-based one while it is not zero.
    engine::Vector3 customScale{};
    engine::Ptr<engine::Material> ShadowMaterial;
    engine::Vector3 OriginalScale{1.0f, 1.0f, 1.0f};
    engine::Color OriginalColor{};
    float OriginalAlpha = 1.0f;
    int32_t ColorId = 0;

    template <class F>
    static void Fields(F& f) {
        f("ZeroScaleHeight", &ShadowController::ZeroScaleHeight)("customScale", &ShadowController::customScale);
    }

    void Awake() override;
    // While a level runs: under the level's main character, on the ground.
    void OnEnable() override;
    // Scale and alpha from the height of the target above the shadow.
    void LateUpdate() override;
};
