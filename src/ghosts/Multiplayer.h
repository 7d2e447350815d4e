#pragma once
// The multiplayer asset: race settings and the seed ghost runs shipped with the game.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/assets/ScriptableObject.h"
#include "level/BlockIdentifier.h"

// TODO(stub): the race settings, the seed ghost runs and the server replacement come with ghost runs.
class Multiplayer : public engine::ScriptableObject {
public:
    // One race arena: the block templates of its track, in order.
    struct Arena {
        std::vector<Enums::BlockIdentifier> blocks;
        template <class F>
        static void Fields(F& f) {
            f("blocks", &Arena::blocks);
        }
    };

    // One race qualifier.
    // TODO(stub): the qualifier's settings besides its arenas.
    struct Qualifier {
        std::vector<Arena> arenas;
        template <class F>
        static void Fields(F& f) {
            f("arenas", &Qualifier::arenas);
        }
    };

    int32_t seedGhostDataVersion = 0;
    std::vector<Qualifier> Qualifiers;
    // How long a speed trigger's bonus lasts, in seconds (set by the asset; no default).
    float SpeedChangerDuration = 0.0f;
    // A speed trigger's bonus as a share of the current speed, at its start.
    float SpeedUpMultiplierAdd = 0.5f;
    float SpeedDownMultiplierAdd = -0.5f;

    template <class F>
    static void Fields(F& f) {
        f("seedGhostDataVersion", &Multiplayer::seedGhostDataVersion)("Qualifiers", &Multiplayer::Qualifiers)(
            "SpeedChangerDuration", &Multiplayer::SpeedChangerDuration)("SpeedUpMultiplierAdd",
                                                                        &Multiplayer::SpeedUpMultiplierAdd)(
            "SpeedDownMultiplierAdd", &Multiplayer::SpeedDownMultiplierAdd);
    }

    // Writes the seed ghost runs to the database and stores the new seed version. Answers a test of the
    // last queued database job (the commit), or an empty function when nothing was queued.
    // TODO(stub): queue the seed rows and the device setting GhostDataSeedVersion.
    std::function<bool()> WriteSeedGhostDatasToDatabase() { return {}; }

    // The block list of an arena of a qualifier; indexes outside the tables log and give an empty list.
    const std::vector<Enums::BlockIdentifier>& GetMultiplayerArena(int32_t qualifierIndex, int32_t arenaIndex) const {
        static const std::vector<Enums::BlockIdentifier> kNone;
        if (qualifierIndex >= 0 && static_cast<size_t>(qualifierIndex) < Qualifiers.size()) {
            const std::vector<Arena>& arenas = Qualifiers[static_cast<size_t>(qualifierIndex)].arenas;
            if (arenaIndex >= 0 && static_cast<size_t>(arenaIndex) < arenas.size()) return arenas[static_cast<size_t>(arenaIndex)].blocks;
        }
        Log::WriteError("No arena with qualifierIndex: " + std::to_string(qualifierIndex) + " arenaIndex: " + std::to_string(arenaIndex));
        return kNone;
    }

    // A random arena position of the qualifier, drawn on the level's Generic generator.
    // TODO(stub): the arenas; the first one until they exist.
    int32_t GetRandomMultiplayerArenaIndex(int32_t qualifierIndex) const {
        (void)qualifierIndex;
        return 0;
    }
};
