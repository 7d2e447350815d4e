#pragma once
// The run's energy meters: the power count, the mission meters and the letters of a letter mission.
#include <string>

#include "core/Enums.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "screens/run/UiCanvas_GamePlay.h"

// TODO(stub): the meters; InitMission only sets up the letters of a letter mission. Until the HUD is a
// panel of its own the scene gives its stand-in.
class EnergyController : public engine::Behaviour {
public:
    template <class F>
    static void Fields(F& f) {
        f("gameplayCanvas", &EnergyController::gameplayCanvas);
    }

    void InitMission(Enums::MissionType missionType) {
        (void)missionType;
        lettersCollected.clear();
    }

    // Energy changes are paused.
    bool paused = false;
    // The in-run HUD, none until it is open.
    engine::Ptr<UiCanvas_GamePlay> gameplayCanvas;
    // The collected letters of a letter mission, a space for each letter not yet collected.
    std::string lettersCollected;
};
