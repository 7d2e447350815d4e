/*
 * Packs a version, two ids and a run count into five bytes and back. Both structs share ReadFive
 * and WriteFive and differ only in which id pair they pass, so the bytes do not tell which struct
 * wrote them; the caller has to know.
 */
#include "net/protocol/GhostDataPackMetaData.h"

#include <memory>

namespace Network {

namespace {

// Reads the 5 bytes into (version, a, b, count) when the reader spans exactly them.
bool ReadFive(ByteData& reader, uint8_t& version, uint8_t& a, uint8_t& b, uint16_t& count) {
    // `len` is an end index, not the bytes left: a reader already moved past 0 passes this test
    // and then fails in the reads.
    if (reader.len != GhostDataPackMetaData::LengthCurrentVersion) return false;
    const auto v = static_cast<uint8_t>(reader.readInt8());
    const auto first = static_cast<uint8_t>(reader.readInt8());
    const auto second = static_cast<uint8_t>(reader.readInt8());
    const auto n = static_cast<uint16_t>(reader.readInt16());
    if (!reader.valid) return false;
    // The outputs are assigned only after all reads succeeded, so a failed read leaves the struct
    // as it was.
    version = v;
    a = first;
    b = second;
    count = n;
    return true;
}

void WriteFive(ByteData& writer, uint8_t a, uint8_t b, uint16_t count) {
    // The constant is written, not the struct's own `version`, so data read with another version
    // goes out as 1.
    writer.writeInt8(static_cast<int8_t>(GhostDataPackMetaData::CurrentVersion));
    writer.writeInt8(static_cast<int8_t>(a));
    writer.writeInt8(static_cast<int8_t>(b));
    // The casts keep the bits: 40000 is stored as 9C 40, comes back from readInt16 as -25536, and
    // is 40000 again once unsigned.
    writer.writeInt16(static_cast<int16_t>(count));
}

}  // namespace

bool GhostDataPackMetaData::Read(ByteData& reader) {
    return ReadFive(reader, version, qualifierArenaId.qualifierId, qualifierArenaId.arenaId, dataGhostCount);
}

void GhostDataPackMetaData::Write(ByteData& writer) const {
    WriteFive(writer, qualifierArenaId.qualifierId, qualifierArenaId.arenaId, dataGhostCount);
}

std::vector<uint8_t> GhostDataPackMetaData::ToBytes() const {
    ByteData writer;
    writer.m_data = std::make_shared<ByteArray>(LengthCurrentVersion);
    Write(writer);
    const std::shared_ptr<ByteArray::Buffer> bytes = writer.m_data->ToArray(true);
    return bytes ? *bytes : std::vector<uint8_t>();
}

bool GhostDataPackMetaData_V2::Read(ByteData& reader) {
    return ReadFive(reader, version, locationIdRaceId.locationId, locationIdRaceId.raceId, dataGhostCount);
}

void GhostDataPackMetaData_V2::Write(ByteData& writer) const {
    WriteFive(writer, locationIdRaceId.locationId, locationIdRaceId.raceId, dataGhostCount);
}

}  // namespace Network
