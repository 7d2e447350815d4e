#pragma once
// The age and consent screen, made from the resource "Prefabs/GUI/AgeGate".
#include <cstdint>

#include "engine/object/Behaviour.h"

// TODO(stub): the age and user-data views, the answer handling (Settings::ConsentStatusChanged, then
// Main::CloseConsentScreen).
class AgeGate : public engine::Behaviour {
public:
    // Shows the age view (0) or the user-data view (1).
    void Show(int32_t viewType) { shownViewType = viewType; }

    int32_t shownViewType = -1;
};
