#pragma once
// The playback of a recorded opponent in a race.
#include <cstdint>

#include "engine/math/Vector3.h"

// TODO(stub): the playback; only the start spots of the race are here.
class GhostPlaybackController {
public:
    // The start position of a race spot: x = (index mod 5 - 2) x 3, y = 0, z = -200 x cycle - 2.020202 x
    // (index mod 100).
    static engine::Vector3 GetStartPos(int32_t cycle, int32_t index) {
        return engine::Vector3(static_cast<float>((index % 5 - 2) * 3), 0.0f,
                               -200.0f * static_cast<float>(cycle) - 2.020202f * static_cast<float>(index % 100));
    }
};
