#pragma once
// The game's packets to the server that the level sends: the shared-data upload of a ghost run, with its
// ghost-pack metadata.
#include <cstdint>
#include <vector>

#include "net/ByteData.h"

namespace Network {

// The metadata of a pack of ghost runs: version byte 1, qualifier id, arena id, ghost count (int16,
// big-endian); 5 bytes.
struct GhostDataPackMetaData {
    static constexpr uint8_t kVersion = 1;
    static constexpr int32_t kSize = 5;

    GhostDataPackMetaData(uint8_t qualifierId, uint8_t arenaId, int16_t ghostCount)
        : qualifierId(qualifierId), arenaId(arenaId), ghostCount(ghostCount) {}

    // Appends the five bytes.
    void Write(ByteData& byteData) const;
    // The five bytes on their own.
    std::vector<uint8_t> ToBytes() const;

    uint8_t qualifierId = 0;
    uint8_t arenaId = 0;
    int16_t ghostCount = 0;
};

// The shared-data packet: what kind of data (`type`), what to do with it (`action`), when, how many
// elements, their metadata, a url and the data.
class PacketSharedData {
public:
    explicit PacketSharedData(int16_t id) : id(id) {}

    int16_t id = 0;
    int8_t action = 0;
    int16_t type = 0;
    int64_t timestamp = 0;
    int32_t elemCount = 0;
    std::vector<uint8_t> metaData;
    std::vector<uint8_t> url;
    std::vector<uint8_t> data;
};

}  // namespace Network

// The game's packet handler: what the game sends to the server.
class PacketHandler {
public:
    // Writes the packet when packets can be sent (flushing at once when asked); false when not.
    // TODO(stub): the packet's frame on the connection; nothing can be sent before the connection
    // exists, so every packet is refused (and counted).
    static bool SendPacket_SharedData(const Network::PacketSharedData& packet, bool flush);
    static inline int32_t sharedDataRefused = 0;
};
