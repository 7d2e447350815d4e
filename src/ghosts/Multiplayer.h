#pragma once
// The multiplayer asset: the qualifiers and their arenas, the speed-trigger tuning of races, the seed
// ghost runs shipped with the game and the nickname parts. Its constants fix the geometry of a race
// (lanes, start spots, cycles) that the ghost record, the race and the playback share. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/SerializedAsset.h"
#include "data/database/Job.h"
#include "level/BlockIdentifier.h"

class Multiplayer : public SerializedAsset {
public:
    static constexpr int16_t MULTIPLAYER_BLOCK_DATA_VERSION = 1;
    static constexpr int32_t MULTIPLAYER_LANE_COUNT = 5;
    static constexpr int32_t MULTIPLAYER_ROWS_PER_CYCLE = 20;
    static constexpr int32_t MULTIPLAYER_SPOTS_PER_CYCLE = 100;
    static constexpr int32_t MULTIPLAYER_CYCLE_LENGTH = 200;
    static constexpr int32_t MULTIPLAYER_CYCLE_DURATION = 10;
    static constexpr int32_t MULTIPLAYER_BASE_MOVEMENT_SPEED = 20;
    static constexpr float MULTIPLAYER_LAP_SPEED_INCREASE_MULTIPLIER = 0.2f;

    // One race arena: whether it may be drawn and the block templates of its track, in order; the three
    // counters are filled at run time (stored runs of other players, their distinct spots, the newest
    // download's time stamp).
    struct Arena {
        bool Used = false;
        std::vector<Enums::BlockIdentifier> blocks;
        int32_t nonSeedDataGhostCount = 0;
        int32_t nonSeedDataGhostUniqueSpotsCount = 0;
        int64_t largestTimestamp = 0;
        template <class F>
        static void Fields(F& f) {
            f("Used", &Arena::Used)("blocks", &Arena::blocks);
        }
    };

    // One qualifier stage of a race.
    struct Qualifier {
        std::vector<Arena> arenas;
        template <class F>
        static void Fields(F& f) {
            f("arenas", &Qualifier::arenas);
        }
    };

    // A shipped run as a row of the database's GhostData table; the record is Base64 text.
    struct SeedGhostData {
        int32_t multiplayerVersion = 0;
        int32_t arenaId = 0;
        int32_t qualifierId = 0;
        int32_t spot = 0;
        int32_t timestamp = 0;
        int32_t score = 0;
        int32_t distance = 0;
        int32_t characterId = 0;
        int64_t runId = 0;
        std::string rawData;
        template <class F>
        static void Fields(F& f) {
            f("multiplayerVersion", &SeedGhostData::multiplayerVersion)("arenaId", &SeedGhostData::arenaId)(
                "qualifierId", &SeedGhostData::qualifierId)("spot", &SeedGhostData::spot)("timestamp", &SeedGhostData::timestamp)(
                "score", &SeedGhostData::score)("distance", &SeedGhostData::distance)("characterId", &SeedGhostData::characterId)(
                "runId", &SeedGhostData::runId)("rawData", &SeedGhostData::rawData);
        }
    };

    // Seconds over which a speed trigger's extra speed fades (set by the asset; no default).
    float SpeedChangerDuration = 0.0f;
    // Speed multiplier added by a speed-up and by a slow-down trigger.
    float SpeedUpMultiplierAdd = 0.5f;
    float SpeedDownMultiplierAdd = -0.5f;
    std::vector<Qualifier> Qualifiers;
    int32_t seedGhostDataVersion = 0;
    std::vector<SeedGhostData> seedGhostDatas;
    // Words of at most 5 characters that nicknames are drawn from.
    std::vector<std::string> nickParts;

    template <class F>
    static void Fields(F& f) {
        f.template base<SerializedAsset>();
        f("SpeedChangerDuration", &Multiplayer::SpeedChangerDuration)("SpeedUpMultiplierAdd", &Multiplayer::SpeedUpMultiplierAdd)(
            "SpeedDownMultiplierAdd", &Multiplayer::SpeedDownMultiplierAdd)("Qualifiers", &Multiplayer::Qualifiers)(
            "seedGhostDataVersion", &Multiplayer::seedGhostDataVersion)("seedGhostDatas", &Multiplayer::seedGhostDatas)(
            "nickParts", &Multiplayer::nickParts);
    }

    // The block list of an arena (both indexes 0-based); indexes outside the tables log and give an empty list.
    const std::vector<Enums::BlockIdentifier>& GetMultiplayerArena(int32_t qualifierIndex, int32_t arenaIndex) const;
    // One of the qualifier's used arenas, each with the same chance, drawn on the level's Generic
    // generator: its index, or -1 (logged) for a qualifier outside the list or without a used arena.
    int32_t GetRandomMultiplayerArenaIndex(int32_t qualifierIndex) const;
    // The blocks of an arena drawn the same way; an empty list on the same failure.
    const std::vector<Enums::BlockIdentifier>& GetRandomMultiplayerArena(int32_t qualifierIndex) const;

    // Replaces every stored seed run (run id 0 or less, saved bot runs too) by the shipped ones in one
    // transaction of count + 3 jobs (begin, delete, the inserts in asset order, commit) queued on the
    // database thread, stores the seed version as the device setting GhostDataSeedVersion and answers the
    // batch. Once the commit is back the game prints "ghost seeds stored <n> version <v>". A row whose
    // record is not Base64 is logged and left out. Without a database nothing is queued.
    Brisko::Database::JobArray SeedDataToDatabaseGhosts();
    // Whether the stored seed version (nothing when missing) asks for a refresh: any difference from the
    // asset's version in decimal, compared as text.
    bool SeedsOutdated(const std::string* storedVersion) const;

    // An authoring tool; nothing in the game.
    void ParseNickPartsFromClipboard() {}

private:
    // The used arenas' indexes of a qualifier, in order (empty for a qualifier outside the list).
    std::vector<int32_t> UsedArenas(int32_t qualifierIndex) const;
};
