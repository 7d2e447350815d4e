#include "characters/AnimatorExtensions.h"

void AnimatorExtensions::ResetAllTriggers(engine::Animator* animator) {
    if (animator == nullptr) return;
    for (const engine::AnimatorControllerParameter& parameter : animator->parameters()) {
        if (parameter.type == engine::AnimatorControllerParameterType::Trigger) animator->ResetTrigger(parameter.nameHash());
    }
}
