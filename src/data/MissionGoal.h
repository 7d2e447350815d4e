/*
 * Declares the mission goals once, as a list of name and number pairs that BRISKO_CONFIG_ENUM
 * receives to build the MissionGoal enum over int32_t.
 */
#pragma once
// The goals of story missions, grouped in ranges by mission type (run 1-29, refill 30-59, collect 60-89,
// letters 90, stunts 93, grind 100-129). Stored in the missions asset: the numbers never change.
#include <cstdint>

#include "data/ConfigEnums.h"

namespace Enums {

// MissionsInfoAsset::Row uses these numbers directly as row positions, so renumbering a goal would
// make it read another goal's row. The numbers have gaps (13 to 28, for example), and the
// _Reserved entries sit on the last number of their range. COUNT is one past Grind_Reserved, so a
// table needs 130 rows to have one for each number below it.
#define BRISKO_MISSION_GOAL(X)                                                                                      \
    X(None, 0) X(Run_Catch_Balloon, 1) X(Run_Search_Balloon, 2) X(Run_Inform_RoVurezez, 3) X(Run_Get_RepairMan, 4)   \
    X(Run_Take_Devices, 5) X(Run_SatelliteDish, 6) X(Run_Dump_Devices, 7) X(Run_Catch_Ferret, 8)                      \
    X(Run_Catch_Paper, 9) X(Run_Catch_Ferret_Money_Sack, 10) X(Run_Catch_Drone, 11) X(Run_Distance, 12)              \
    X(Run_Reserved, 29) X(Refill_OxygenBar, 30) X(Refill_PowerBar, 31) X(Refill_SignalBar, 32)                        \
    X(Refill_Waterbottle, 33) X(Refill_ScentIcons, 34) X(Refill_Reserved, 59) X(Collect_Sledgehammer, 60)            \
    X(Collect_Blueprints, 61) X(Collect_EvilBalloons, 62) X(Collect_Matches, 63) X(Collect_DNASamples, 64)           \
    X(Collect_EvilDevices, 65) X(Collect_CameraDrone, 66) X(Collect_SecurityTape, 67) X(Collect_VillainToken, 68)    \
    X(Collect_Reserved, 89) X(Collect_Letters, 90) X(Get_StuntPoints, 93) X(Grind_Banknotes, 100)                    \
    X(Grind_EvilLeaflet, 101) X(Grind_Bricks, 102) X(Grind_Shingles, 103) X(Grind_GlassSheets, 104)                  \
    X(Grind_EvilDevices, 105) X(Grind_PatrolFlags, 106) X(Grind_Lenses, 107) X(Grind_CameraDrone, 108)               \
    X(Grind_Reserved, 129) X(COUNT, 130)
BRISKO_CONFIG_ENUM(MissionGoal, int32_t, BRISKO_MISSION_GOAL)

}  // namespace Enums
