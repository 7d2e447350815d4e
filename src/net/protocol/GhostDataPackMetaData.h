#pragma once
// The metadata of a pack of ghost runs, carried in a shared-data packet's metaData: version (1), the
// arena's two ids and the number of runs (unsigned 16-bit, big-endian); exactly 5 bytes.
#include <cstdint>
#include <vector>

#include "net/codec/ByteData.h"
#include "net/protocol/IdPairs.h"

namespace Network {

struct GhostDataPackMetaData {
    static constexpr uint8_t CurrentVersion = 1;
    static constexpr int32_t LengthVersion1 = 5;
    static constexpr int32_t LengthCurrentVersion = 5;

    GhostDataPackMetaData() = default;
    GhostDataPackMetaData(uint8_t qualifierId, uint8_t arenaId, uint16_t ghostCount)
        : qualifierArenaId{qualifierId, arenaId}, dataGhostCount(ghostCount) {}

    // Reads the four fields from a reader whose len is exactly 5 (the version is not checked); any
    // other reader is refused before anything is read.
    bool Read(ByteData& reader);
    // Appends version 1 and the three fields.
    void Write(ByteData& writer) const;
    // The five bytes on their own.
    std::vector<uint8_t> ToBytes() const;

    uint8_t version = CurrentVersion;
    QualifierIdArenaId qualifierArenaId;
    uint16_t dataGhostCount = 0;
};

// The same layout with a location and race in place of the arena; no user in this game.
struct GhostDataPackMetaData_V2 {
    static constexpr uint8_t CurrentVersion = 1;
    static constexpr int32_t LengthVersion1 = 5;
    static constexpr int32_t LengthCurrentVersion = 5;

    bool Read(ByteData& reader);
    void Write(ByteData& writer) const;

    uint8_t version = CurrentVersion;
    LocationIdRaceId locationIdRaceId;
    uint16_t dataGhostCount = 0;
};

}  // namespace Network
