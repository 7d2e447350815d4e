/*
 * Turns the value types of a ghost run into record bytes and back, and into text for logs. The
 * metadata block is appended as zeros first and later patched at fixed offsets, while reading
 * follows the reader's moving position. The write offsets and the read order therefore have to
 * describe one and the same layout. Version 2 is version 1 with a tail, so its reader runs the
 * version 1 reader first and then goes on from there.
 */
#include "ghosts/record/GhostDataTypes.h"

#include <zlib.h>

#include <array>
#include <cstdio>

#include "core/Log.h"
#include "net/codec/ByteData.h"

namespace Brisko::GhostData {

namespace {

// Indexed by the numeric value of EventType, so the order must follow the enum: index 12 is the
// knockout, index 20 is MAX. A new type needs its name at the same index, or every later name
// shifts.
constexpr std::array<const char*, 21> kEventNames = {
    "None", "MoveLeft", "MoveLeft_PosX", "MoveRight", "MoveRight_PosX", "Jump", "Jump_PosY", "Slide", "Slide_PosY",
    "SpeedUp_PosZ", "SpeedDown_PosZ", "SyncPosition_Pos3", "Knockout_Pos3_AnimId_Vel3", "Land_PosY",
    "BeginRamp_RampData", "Drop_PosY", "Jump_ModifiedJump", "Roll_PosY", "Quickland", "PermanentSpeedIncrease_PosZ", "MAX"};

// %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", 1234567 gives
// "1.23457e+06". The text is for reading and can't restore the exact float.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string Position(float x, float y, float z) { return "(" + Number(x) + ", " + Number(y) + ", " + Number(z) + ")"; }

template <size_t N>
std::string Joined(const std::array<int8_t, N>& values) {
    std::string out;
    // std::to_string promotes the int8_t to int, so a slot prints as a number and not as a
    // character: 1, 0, -1 gives "1.0.-1".
    for (size_t i = 0; i < N; ++i) out += (i == 0 ? "" : ".") + std::to_string(values[i]);
    return out;
}

}  // namespace

std::string ToString(EventType type) {
    const auto index = static_cast<uint8_t>(type);
    return index < kEventNames.size() ? kEventNames[index] : std::to_string(index);
}

uint32_t Crc32(std::span<const uint8_t> bytes) {
    // Asks zlib for its start value; an empty span ends with the result 0.
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GiB per call; a record is far below that.
    return static_cast<uint32_t>(crc32(crc, bytes.data(), static_cast<uInt>(bytes.size())));
}

MetaData::MetaData(int16_t multiplayerVersion, int16_t multiplayerArenaId, uint8_t qualifierId, int16_t spot, Enums::Character characterId,
                   int32_t runDurationMillis, int32_t runLength, int32_t score, int64_t playerId)
    : multiplayerVersion(multiplayerVersion),
      multiplayerArenaId(multiplayerArenaId),
      qualifierId(qualifierId),
      spot(spot),
      characterId(characterId),
      runDurationMillis(runDurationMillis),
      runLength(runLength),
      score(score),
      playerId(playerId) {}

// Appends at the current write position, so that position must be the offset later given to
// Serialize; otherwise the patch lands on other data.
void MetaData::ReserveBytes(Network::ByteData& byteData) {
    for (int32_t i = 0; i < DataLengthLatest; ++i) byteData.writeInt8(0);
}

// The offsets are running sums of the field sizes without padding: 2 + 2 + 1 puts spot at 5, and
// playerId ends at 23 + 8 = 31, which is DataLengthV1 and the start of the version 2 tail.
void MetaData::Serialize(Network::ByteData& byteData, int32_t offset) const {
    byteData.writeInt16Override(multiplayerVersion, offset + 0);
    byteData.writeInt16Override(multiplayerArenaId, offset + 2);
    byteData.writeInt8Override(static_cast<int8_t>(qualifierId), offset + 4);
    byteData.writeInt16Override(spot, offset + 5);
    byteData.writeInt32Override(static_cast<int32_t>(characterId), offset + 7);
    byteData.writeInt32Override(runDurationMillis, offset + 11);
    byteData.writeInt32Override(runLength, offset + 15);
    byteData.writeInt32Override(score, offset + 19);
    byteData.writeInt64Override(playerId, offset + 23);
    byteData.writeInt32Override(timestamp, offset + 31);
    byteData.writeInt64Override(runId, offset + 35);
    // Choices fill bytes 43 to 51 and colors 52 to 60, which ends the block at 61. Another slot
    // count would move the 52 and change DataLengthV2.
    for (int32_t i = 0; i < CustomizationSlotCount; ++i) {
        byteData.writeInt8Override(customizationSlotChoices[i], offset + 43 + i);
        byteData.writeInt8Override(customizationSlotColors[i], offset + 52 + i);
    }
}

// True means only that the version is known. A block of the wrong length shows in byteData.valid,
// so a caller has to look at both. A refused version reads nothing and leaves the fields as they
// were.
bool MetaData::Deserialize(Network::ByteData& byteData, int32_t version) {
    if (version == 2) {
        ReadV2(byteData);
        return true;
    }
    if (version == 1) {
        ReadV1(byteData);
        return true;
    }
    Log::WriteError("Invalid version " + std::to_string(version));
    return false;
}

void MetaData::ReadV1(Network::ByteData& byteData) {
    const int32_t start = byteData.pos;
    multiplayerVersion = byteData.readInt16();
    multiplayerArenaId = byteData.readInt16();
    qualifierId = static_cast<uint8_t>(byteData.readInt8());
    spot = byteData.readInt16();
    characterId = static_cast<Enums::Character>(static_cast<uint8_t>(byteData.readInt32()));
    runDurationMillis = byteData.readInt32();
    runLength = byteData.readInt32();
    score = byteData.readInt32();
    playerId = byteData.readInt64();
    // Version 1 carries none of these, so they are cleared; a reused object would otherwise keep
    // values of an earlier record. ReadV2 overwrites them right after.
    timestamp = 0;
    runId = 0;
    customizationSlotChoices.fill(0);
    customizationSlotColors.fill(0);
    // Only logged: a short version 1 block has already turned the byte reader invalid.
    if (byteData.pos - start != DataLengthV1)
        Log::WriteError("MetaData V1 datalength not correct. " + std::to_string(byteData.pos - start) + " expected " +
                        std::to_string(DataLengthV1));
}

void MetaData::ReadV2(Network::ByteData& byteData) {
    // The start is taken before the version 1 part, so the check below covers the whole block: 31
    // + 4 + 8 + 9 + 9 = 61.
    const int32_t start = byteData.pos;
    ReadV1(byteData);
    timestamp = byteData.readInt32();
    runId = byteData.readInt64();
    for (int8_t& choice : customizationSlotChoices) choice = byteData.readInt8();
    for (int8_t& color : customizationSlotColors) color = byteData.readInt8();
    if (byteData.pos - start != DataLengthV2) {
        Log::WriteError("MetaData V2 datalength not correct. " + std::to_string(byteData.pos - start) + " expected " +
                        std::to_string(DataLengthV2));
        byteData.valid = false;
    }
}

std::string MetaData::ToString() const {
    return "MetaData(multiplayerVersion:" + std::to_string(multiplayerVersion) + ", multiplayerArenaId:" +
           std::to_string(multiplayerArenaId) + ", qualifierId:" + std::to_string(qualifierId) + ", spot:" + std::to_string(spot) +
           ", characterId:" + std::to_string(static_cast<int32_t>(characterId)) + ", runDurationMillis:" +
           std::to_string(runDurationMillis) + ", runLength:" + std::to_string(runLength) + ", score:" + std::to_string(score) +
           ", playerId:" + std::to_string(playerId) + ", timestamp:" + std::to_string(timestamp) + ", runId:" + std::to_string(runId) +
           ", slots:" + Joined(customizationSlotChoices) + ", colors:" + Joined(customizationSlotColors) + ")";
}

std::string KnockoutData::ToString() const {
    return Position(position.x, position.y, position.z) + ", animationId:" + std::to_string(animationId) + ", velocity:" +
           Position(velocity.x, velocity.y, velocity.z);
}

// Converts the angle from radians to degrees for the text: 0.5 prints as 28.6479, and the marker
// value -1 as -57.2958.
std::string RampData::ToString() const { return Position(x, y, z) + ", angle:" + Number(angle * 57.29578f); }

std::string ModifiedJump::ToString() const { return Position(x, y, z) + ", modifier:" + Number(modifier); }

}  // namespace Brisko::GhostData
