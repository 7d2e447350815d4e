#pragma once
// The run's energy meters.
#include <string>

// TODO(stub): the meters and InitMission(missionType).
class EnergyController {
public:
    // The collected letters of a letter mission, a space for each letter not yet collected.
    std::string lettersCollected;
};
