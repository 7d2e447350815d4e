#pragma once
// The age and consent screen, made from the resource "Prefabs/GUI/AgeGate".
#include <cstdint>

#include "engine/object/Behaviour.h"

// TODO(stub): the age and user-data views and the player's answer. Until they exist the gate answers at
// once when it is shown: the consent status counts as changed and the screen closes.
class AgeGate : public engine::Behaviour {
public:
    // Shows the age view (0) or the user-data view (1).
    void Show(int32_t viewType);

    // The screen's buttons: the age confirmation, consent given, consent refused.
    // TODO(stub): the views these buttons belong to; each writes a debug line.
    void PlayClicked();
    void AcceptClicked();
    void DenyClicked();
    int32_t shownViewType = -1;
};
