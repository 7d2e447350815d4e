#pragma once
// Process-wide values shared by the level, the runner, the characters and the screens.
#include <cstdint>

#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

// TODO(stub): layers and masks, lengths, wait-object caches, constants and the flag tests; only the
// values the application core writes and reads are here.
class Gval {
public:
    // The player character's root, set by whoever creates or swaps the player character.
    static inline engine::Ptr<engine::Transform> PlayerTransform;
    // Id of the global shader value "_CustomTime", set by the main object at creation.
    static inline int32_t shader_id_customTime = 0;
};
