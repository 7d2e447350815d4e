#pragma once
// The lane runner: the ordinary movement mode of every character.
#include <memory>

#include "ghosts/GhostDataRecorder.h"
#include "runner/MovementController.h"

// TODO(stub): the lane runner; only the race recorder is here.
class BasicRunnerController : public MovementController {
public:
    std::shared_ptr<Brisko::GhostData::GhostDataRecorder> ghostDataRecorder;
};
