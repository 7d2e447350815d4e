#pragma once
// The character-upgrade screen.

// TODO(stub): the screen itself; its customization view does not exist yet, so it is never open.
class UiCanvas_CharacterUpgrade {
public:
    // True while the customization view of the screen is open.
    static bool CustomizationUIOpen() { return false; }
};
