#pragma once
// The small id pairs that name a race arena in ghost packs, download lists and the race code.
#include <cstdint>

namespace Network {

// One race arena: the qualifier and the arena within it, both counted from 1.
struct QualifierIdArenaId {
    uint8_t qualifierId = 0;
    uint8_t arenaId = 0;

    friend bool operator==(const QualifierIdArenaId&, const QualifierIdArenaId&) = default;
};

// The same role for the second ghost-pack layout (location and race); no user in this game.
struct LocationIdRaceId {
    uint8_t locationId = 0;
    uint8_t raceId = 0;

    friend bool operator==(const LocationIdRaceId&, const LocationIdRaceId&) = default;
};

}  // namespace Network
