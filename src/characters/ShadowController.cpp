/*
 * Scales and fades a blob shadow by the vertical distance to its target. Awake records the
 * starting scale, colour and alpha, and LateUpdate derives each frame's look from them. OnEnable
 * only places the shadow; LateUpdate does not move it.
 */
#include "characters/ShadowController.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "level/LevelController.h"

void ShadowController::Awake() {
    myTransform = transform();
    ColorId = engine::Shader::PropertyToID("_Color");
    engine::Transform* own = transform();
    // Each step down the hierarchy may fail; ShadowMaterial is then null and LateUpdate changes
    // only the scale.
    engine::Transform* first = own->childCount() > 0 ? own->GetChild(0) : nullptr;
    engine::Transform* drawn = first != nullptr && first->childCount() > 0 ? first->GetChild(0) : nullptr;
    auto* renderer = drawn != nullptr ? drawn->GetComponent<engine::MeshRenderer>() : nullptr;
    ShadowMaterial = renderer != nullptr ? renderer->material() : nullptr;
    OriginalScale = own->localScale();
    if (const engine::Material* material = ShadowMaterial.get()) OriginalColor = material->GetColor(ColorId);
    OriginalAlpha = OriginalColor.a;
    customScale = engine::Vector3::zero();
}

void ShadowController::OnEnable() {
    const LevelController* level = LevelController::instance();
    if (level == nullptr || !level->MainCharacterController) return;
    engine::Vector3 p = level->MainCharacterController->transform()->position();
    p.y = LevelController::GetGroundYPos();
    transform()->position(p);
}

void ShadowController::LateUpdate() {
    const engine::Transform* target = Target.get();
    if (target == nullptr) return;
    engine::Transform* own = transform();
    const float height = std::fabs(own->position().y - target->position().y);
    // With ZeroScaleHeight 20, a height of 5 gives 0.75, and 20 or more gives 0.
    const float f = engine::Mathf::Clamp(1.0f - height / ZeroScaleHeight, 0.0f, 1.0f);
    // A custom scale replaces only the size; the alpha still fades with height.
    own->localScale(customScale.sqrMagnitude() > 0.0f ? customScale : OriginalScale * f);
    if (engine::Material* material = ShadowMaterial.get()) {
        // Starts from the recorded alpha, so fading does not build up over frames.
        OriginalColor.a = f * OriginalAlpha;
        material->SetColor(ColorId, OriginalColor);
    }
}
