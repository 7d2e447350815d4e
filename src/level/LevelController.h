#pragma once
// The level controller: run initialization, distance counters, block stream and run end. It exists only
// in the level scene and is rebuilt for every run.
#include <cstdint>
#include <string>

#include "characters/MainCharacterController.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/routine/RoutineHandle.h"
#include "runner/EnergyController.h"

// TODO(stub): everything of the level but the values the application core reads.
class LevelController : public engine::Behaviour {
public:
    // The live controller, or nullptr outside a level.
    static LevelController* instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    bool RunEnding = false;
    int32_t InitializeState = 0;
    float zPosForNextBlock = 0.0f;
    // Site changes in progress.
    // TODO(stub): counted by the level's site changes once they exist.
    int32_t ChangeSiteOngoingCount = 0;
    // A lane-height change of the player's runner is in progress.
    // TODO(stub): the main character's runner (BasicRunner.LaneHeightChangeInProgress) once it exists.
    bool LaneHeightChangeInProgress = false;
    EnergyController energyController;
    // The running initialization routine (the menu request stops it).
    engine::RoutineHandle InitializeRoutine;
    engine::Ptr<::MainCharacterController> MainCharacterController;

    // TODO(stub): the run itself. Until the level is built the controller stands in for a run: at its
    // start it sets the game state to Game (drawing the run's seed when none is set) and after
    // standInRunFrames frames it asks for the menu.
    int32_t standInRunFrames = 120;
    int32_t standInFramesRun = 0;

    template <class F>
    static void Fields(F& f) {
        f("standInRunFrames", &LevelController::standInRunFrames);
    }

    void Start() override;
    void Update() override;

    // A description of the current block (crash-report metadata).
    std::string GetCurrentBlockString() const;

private:
    static inline LevelController* instance_ = nullptr;
};
