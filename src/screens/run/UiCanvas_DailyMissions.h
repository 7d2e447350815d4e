#pragma once
// The daily missions panel.
#include <cstdint>
#include <string>

#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; its skip button writes a debug line until it is built.
class UiCanvas_DailyMissions : public ScreenStandIn {
public:
    // TODO(stub): asks the panel to refresh.
    void SkipDailyMission(int32_t missionIndex) { StandInLine("UiCanvas_DailyMissions.SkipDailyMission", std::to_string(missionIndex)); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
