#pragma once
// The multiplayer asset: race settings and the seed ghost runs shipped with the game.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/assets/ScriptableObject.h"

// TODO(stub): the race settings, the seed ghost runs and the server replacement come with ghost runs.
class Multiplayer : public engine::ScriptableObject {
public:
    // One race qualifier.
    // TODO(stub): the qualifier's arenas and their block lists.
    struct Qualifier {
        template <class F>
        static void Fields(F&) {}
    };

    int32_t seedGhostDataVersion = 0;
    std::vector<Qualifier> Qualifiers;

    template <class F>
    static void Fields(F& f) {
        f("seedGhostDataVersion", &Multiplayer::seedGhostDataVersion)("Qualifiers", &Multiplayer::Qualifiers);
    }

    // Writes the seed ghost runs to the database and stores the new seed version. Answers a test of the
    // last queued database job (the commit), or an empty function when nothing was queued.
    // TODO(stub): queue the seed rows and the device setting GhostDataSeedVersion.
    std::function<bool()> WriteSeedGhostDatasToDatabase() { return {}; }

    // A random arena position of the qualifier, drawn on the level's Generic generator.
    // TODO(stub): the arenas; the first one until they exist.
    int32_t GetRandomMultiplayerArenaIndex(int32_t qualifierIndex) const {
        (void)qualifierIndex;
        return 0;
    }
};
