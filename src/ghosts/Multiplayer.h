#pragma once
// The multiplayer asset: race settings and the seed ghost runs shipped with the game.
#include <cstdint>
#include <functional>

#include "engine/assets/ScriptableObject.h"

// TODO(stub): the race settings, the seed ghost runs and the server replacement come with ghost runs.
class Multiplayer : public engine::ScriptableObject {
public:
    int32_t seedGhostDataVersion = 0;

    template <class F>
    static void Fields(F& f) {
        f("seedGhostDataVersion", &Multiplayer::seedGhostDataVersion);
    }

    // Writes the seed ghost runs to the database and stores the new seed version. Answers a test of the
    // last queued database job (the commit), or an empty function when nothing was queued.
    // TODO(stub): queue the seed rows and the device setting GhostDataSeedVersion.
    std::function<bool()> WriteSeedGhostDatasToDatabase() { return {}; }
};
