#pragma once
// The mission area: the town repair.
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; its operations write a debug line until it is built.
class UiCanvas_MissionArea : public ScreenStandIn {
public:
    // TODO(stub): redraws the town-repair resource view.
    void UpdateResourceView() { StandInLine("UiCanvas_MissionArea.UpdateResourceView"); }
    // TODO(stub): does nothing in the screen either.
    void StampCardVisible(bool visible, bool newStamp) {
        StandInLine("UiCanvas_MissionArea.StampCardVisible", std::string(StandInFlag(visible)) + "," + std::string(StandInFlag(newStamp)));
    }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
