/*
 * Holds the state of a ground-area effect and a list of marked targets. updateRadiousEffect stores
 * the radius and position and activates the area object; Update then applies them each frame until
 * resetValues sets the radius back to 0.
 */
#include "ui/InputEffects.h"

#include <algorithm>

#include "engine/object/Object.h"
#include "engine/render/ParticleSystem.h"

void InputEffects::updateRadiousEffect(const engine::Vector3& position, float radius) {
    if (InputEffectAreaRadiusComp) InputEffectAreaRadiusComp->SetActive(true);
    skillTargetingEffectAreaRadius = radius;
    targetPosition = position;
}

void InputEffects::resetValues() {
    skillTargetingEffectAreaRadius = 0.0f;
    if (InputEffectAreaRadiusComp) InputEffectAreaRadiusComp->SetActive(false);
}

void InputEffects::showInputEffectIcon(engine::Transform* targetTransform, INPUTEFFECTICONTYPE /*iconType*/) {
    // Compares the stored transform itself, so a second call for the same target adds nothing.
    const bool listed = std::any_of(instakillsList.begin(), instakillsList.end(),
                                    [&](const InputEffectIcon& e) { return e.target.get() == targetTransform; });
    if (!listed) instakillsList.push_back(InputEffectIcon{targetTransform, {}});
}

void InputEffects::destroyInstakillsInfo() {
    while (!instakillsList.empty()) {
        if (instakillsList.back().instance_inputeffectIcon) {
            // The icon's whole game object goes, and before pop_back drops the entry's reference
            // to it.
            engine::Object::Destroy(instakillsList.back().instance_inputeffectIcon->gameObject());
        }
        instakillsList.pop_back();
    }
}

void InputEffects::Update() {
    // A radius of 0 or less leaves the area object where it last stood.
    if (skillTargetingEffectAreaRadius <= 0.0f || !InputEffectAreaRadiusComp) return;
    engine::Transform* area = InputEffectAreaRadiusComp->transform();
    if (area->childCount() > 0) {
        engine::Transform* first = area->GetChild(0);
        // Radius 3 gives a start size of 6. A child without a particle system is skipped.
        if (auto* effect = first->GetComponent<engine::ParticleSystem>()) effect->main().startSize = 2.0f * skillTargetingEffectAreaRadius;
        if (first->childCount() > 0) {
            if (auto* inner = first->GetChild(0)->GetComponent<engine::ParticleSystem>()) {
                inner->main().startSize = 2.0f * skillTargetingEffectAreaRadius;
            }
        }
    }
    // The target's own y is ignored, so the effect stays at ground level.
    area->position({targetPosition.x, 0.1f, targetPosition.z});
}
