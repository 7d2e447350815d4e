#pragma once
// The run's energy meters.
#include <string>

#include "core/Enums.h"

// TODO(stub): the meters; InitMission only sets up the letters of a letter mission.
class EnergyController {
public:
    void InitMission(Enums::MissionType missionType) {
        (void)missionType;
        lettersCollected.clear();
    }

    // The collected letters of a letter mission, a space for each letter not yet collected.
    std::string lettersCollected;
};
