#pragma once
// The base of the runner's movement controllers: the raycast mover of a character.
#include <cstdint>

#include "engine/object/Behaviour.h"

namespace Enums {

// Who drives a mover: nothing, the player's input, an animation.
enum class CONTROLSTATE : uint8_t { NoControl = 0, FullControl = 6, AnimationControl = 24 };

}  // namespace Enums

// TODO(stub): the raycast mover; only what the level's start-up sets and reads is here.
class MovingObject : public engine::Behaviour {
public:
    // The farthest one frame's step may move a runner (the level sets 5, in a race 42).
    static inline float MaxMovementPerFrame = 5.0f;

    Enums::CONTROLSTATE ControlState = Enums::CONTROLSTATE::NoControl;
};
