#pragma once
// The town repair's steps that the mission area's inputs ask for.
#include "core/Debuger.h"

// TODO(stub): the town repair itself (its test step and the repair of the current level); until it is
// built both write a debug line and nothing is repaired.
class MissionFixes {
public:
    MissionFixes() = delete;

    static void TestFixes() { Debuger::Log("MissionFixes.TestFixes()"); }
    // True when a repair was made.
    static bool TryToDoRepairs() {
        Debuger::Log("MissionFixes.TryToDoRepairs()");
        return false;
    }
};
