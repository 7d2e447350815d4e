#pragma once
// The character-upgrade screen.

// TODO(stub): the screen itself and its customization view, which sets the flag below while it is open;
// until the view exists nothing sets it.
class UiCanvas_CharacterUpgrade {
public:
    // True while the customization view of the screen is open.
    static inline bool CustomizationUIOpen = false;
};
