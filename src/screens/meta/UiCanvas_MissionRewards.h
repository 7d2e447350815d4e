#pragma once
// The chest reveal after a mission.
#include <string>
#include <vector>

#include "assets/GlobalType.h"
#include "data/Structs.h"
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; a tap writes a debug line until it is built.
class UiCanvas_MissionRewards : public ScreenStandIn {
public:
    // TODO(stub): the first tap opens the chest, the next closes the panel.
    void PanelClicked() { StandInLine("UiCanvas_MissionRewards.PanelClicked"); }
    // Shows an extra chest of that type with its rolled contents (a journal claim's chest).
    // TODO(stub): the reveal itself; a debug line until the screen is built.
    void Setup(bool extraChest, Brisko::Base::GLOBALTYPE chestType, const std::vector<Structs::Value>& contents) {
        (void)extraChest;
        (void)contents;
        StandInLine("UiCanvas_MissionRewards.Setup", std::to_string(static_cast<int32_t>(chestType)));
    }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
