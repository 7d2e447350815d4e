#pragma once
// A level trigger placed on a block: holes, game-mode changers, starting-block and end triggers.
#include "core/Enums.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

// TODO(stub): the trigger's type, value, target site and effect come with the lane-object and trigger
// assembly; the fields the runner's modes read are here.
class LevelTrigger : public engine::Behaviour {
public:
    Enums::GameMode TargetGameMode = Enums::GameMode::Default;
    // The bone the character is led to before a game mode starts (none for other triggers).
    engine::Ptr<engine::Transform> ActivatorBone;
};
