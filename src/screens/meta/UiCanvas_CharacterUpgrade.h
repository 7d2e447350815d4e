#pragma once
// The character-upgrade screen.
#include "screens/run/UICanvas_MenuTutorial.h"

// TODO(stub): the screen itself and its customization view, which sets the flag below while it is open;
// until the view exists nothing sets it.
class UiCanvas_CharacterUpgrade {
public:
    // True while the customization view of the screen is open.
    static inline bool CustomizationUIOpen = false;

    // The customization tutorial's targets: [0] the customization button, [1] its hand anchor.
    // TODO(stub): the screen has no customization button yet; no targets.
    static TutorialTargetGroups CustomizationTutorialTargets() { return {{}, {}}; }
};
