#pragma once
// Gameplay operations shared by the level, the runner, the characters, the tutorial and the menus.
#include "data/Missions.h"
#include "engine/routine/RoutineHandle.h"

// TODO(stub): measures, tween moves, parabolas, timed deactivation, the slow-motion ramp and the searches;
// only the ramp's handle and the current-mission look-up are here.
class GameUtil {
public:
    // The running slow-motion ramp, or an invalid handle.
    static inline engine::RoutineHandle SlowMotionHandle;

    // The missions-asset entry at the run's CurrentMissionIndex when the run carries a mission type;
    // otherwise nullptr.
    static Mission* GetCurrentMission();
};
