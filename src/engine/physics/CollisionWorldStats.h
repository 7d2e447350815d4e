#pragma once
// Engine-internal: counters of the collision world behind the physics queries, readable without Bullet's
// headers (tests and benchmarks check with them that a sync touches only what moved).
#include <cstdint>

namespace engine::detail {

struct CollisionWorldStats {
    int32_t colliders = 0;     // colliders in the world
    int32_t moved = 0;         // colliders waiting for the next sync
    int64_t aabbUpdates = 0;   // broadphase boxes updated by syncs since the world was made
    int64_t syncVisits = 0;    // colliders the syncs before queries looked at since the world was made
};

CollisionWorldStats CollisionStats();

}  // namespace engine::detail
