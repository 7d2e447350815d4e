#pragma once
// The level controller: run initialization, distance counters, block stream and run end. It exists only
// in the level scene and is rebuilt for every run.
#include <cstdint>
#include <string>

#include "engine/object/Behaviour.h"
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
    EnergyController energyController;

    // A description of the current block (crash-report metadata).
    std::string GetCurrentBlockString() const;

private:
    static inline LevelController* instance_ = nullptr;
};
