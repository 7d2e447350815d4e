#pragma once
// Helpers over animators: trigger reset and the parameter look-up cache.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

class AnimatorExtensions {
public:
    AnimatorExtensions() = delete;

    // Resets every trigger parameter of the animator (nothing for none).
    static void ResetAllTriggers(engine::Animator* animator);
    // Empties the parameter look-up cache.
    // TODO(stub): the cache comes with the character rig.
    static void ClearLists() {}
};
