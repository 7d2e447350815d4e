/*
 * Packs ghost-run metadata into bytes for an upload and counts the shared-data packets it turns
 * down.
 */
#include "net/PacketHandler.h"

#include <memory>

namespace Network {

void GhostDataPackMetaData::Write(ByteData& byteData) const {
    // The write order is the layout, and its sizes must add up to kSize: 1 + 1 + 1 + 2 = 5.
    byteData.writeInt8(static_cast<int8_t>(kVersion));
    // The cast keeps the bits: id 200 becomes -56, still byte 0xC8.
    byteData.writeInt8(static_cast<int8_t>(qualifierId));
    byteData.writeInt8(static_cast<int8_t>(arenaId));
    byteData.writeInt16(ghostCount);
}

std::vector<uint8_t> GhostDataPackMetaData::ToBytes() const {
    ByteData writer;
    writer.m_data = std::make_shared<ByteArray>(kSize);
    Write(writer);
    const std::shared_ptr<ByteArray::Buffer> bytes = writer.m_data->ToArray(true);
    return bytes ? *bytes : std::vector<uint8_t>();
}

}  // namespace Network

bool PacketHandler::SendPacket_SharedData(const Network::PacketSharedData& packet, bool flush) {
    (void)packet;
    (void)flush;
    ++sharedDataRefused;
    return false;
}
