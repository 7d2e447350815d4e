#pragma once
// The value types of a ghost-run record: the event kinds with their payload lengths, the metadata block
// and the payload records. Every number is big-endian in the record, floats as IEEE 754 single precision.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/Enums.h"
#include "engine/math/Vector3.h"

namespace Network {
class ByteData;
}

namespace Brisko::GhostData {

// One byte per event. None and MAX never stand in a record.
enum class EventType : uint8_t {
    None = 0,
    MoveLeft = 1,
    MoveLeft_PosX = 2,
    MoveRight = 3,
    MoveRight_PosX = 4,
    Jump = 5,
    Jump_PosY = 6,
    Slide = 7,
    Slide_PosY = 8,
    SpeedUp_PosZ = 9,
    SpeedDown_PosZ = 10,
    SyncPosition_Pos3 = 11,
    Knockout_Pos3_AnimId_Vel3 = 12,
    Land_PosY = 13,
    BeginRamp_RampData = 14,
    Drop_PosY = 15,
    Jump_ModifiedJump = 16,
    Roll_PosY = 17,
    Quickland = 18,
    PermanentSpeedIncrease_PosZ = 19,
    MAX = 20,
};

// Payload bytes per event type (index = type). A constant: readers on any thread share it.
inline constexpr std::array<int8_t, 20> kEventDataLengths = {0, 0, 4, 0, 4, 0, 4, 0, 4, 4, 4, 12, 25, 4, 16, 4, 16, 4, 0, 4};

// The payload length of a type, 0 for None, MAX and anything outside.
constexpr int32_t EventDataLength(EventType type) {
    const auto index = static_cast<uint8_t>(type);
    return index < kEventDataLengths.size() ? kEventDataLengths[index] : 0;
}
// Whether a type may stand in a record (1..19).
constexpr bool IsRecordedType(int32_t type) { return type >= 1 && type < static_cast<int32_t>(EventType::MAX); }

// The type's name ("MoveLeft", ...; "None", "MAX", or the number for anything else).
std::string ToString(EventType type);

// The CRC-32 of zlib and PNG over `bytes`, started from 0.
uint32_t Crc32(std::span<const uint8_t> bytes);

struct MetaData {
    static constexpr int32_t DataLengthV1 = 31;
    static constexpr int32_t DataLengthV2 = 61;
    static constexpr int32_t DataLengthLatest = DataLengthV2;
    static constexpr int32_t CustomizationSlotCount = 9;

    MetaData() = default;
    MetaData(int16_t multiplayerVersion, int16_t multiplayerArenaId, uint8_t qualifierId, int16_t spot, Enums::Character characterId,
             int32_t runDurationMillis, int32_t runLength, int32_t score, int64_t playerId);

    int16_t multiplayerVersion = 0;
    int16_t multiplayerArenaId = 0;
    uint8_t qualifierId = 0;
    int16_t spot = 0;
    // Written as an int32; held as one byte (a larger number read from a record keeps its low byte).
    Enums::Character characterId = Enums::Character::None;
    int32_t runDurationMillis = 0;
    int32_t runLength = 0;
    int32_t score = 0;
    int64_t playerId = 0;
    int32_t timestamp = 0;
    int64_t runId = 0;
    // Per customization slot (slot type - 1): the choice index and the colour index.
    std::array<int8_t, CustomizationSlotCount> customizationSlotChoices{};
    std::array<int8_t, CustomizationSlotCount> customizationSlotColors{};

    // Appends the 61 zero bytes of the block to be patched by Serialize.
    static void ReserveBytes(Network::ByteData& byteData);
    // Overwrites the 61 bytes at `offset` without moving the write position.
    void Serialize(Network::ByteData& byteData, int32_t offset) const;
    // Version 2 reads 61 bytes, version 1 reads 31; any other version is logged and refused.
    bool Deserialize(Network::ByteData& byteData, int32_t version);
    void ReadV1(Network::ByteData& byteData);
    void ReadV2(Network::ByteData& byteData);
    std::string ToString() const;

    bool operator==(const MetaData&) const = default;
};

// A knockout: where the runner was, its collision animation (an Enums::CollisionAnimType) and the
// velocity it flew off with.
struct KnockoutData {
    static constexpr int32_t Size = 25;
    engine::Vector3 position;
    uint8_t animationId = 0;
    engine::Vector3 velocity;
    std::string ToString() const;
};

// A ramp event: at least 0.01 (radians) starts a climb; 0 leaves a ramp at its top height; -1 leaves it
// back to the ground.
struct RampData {
    static constexpr int32_t Size = 16;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float angle = 0.0f;
    std::string ToString() const;
};

// A jump made longer and higher by a factor (more than 1.001 for a pogo-stick jump).
struct ModifiedJump {
    static constexpr int32_t Size = 16;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float modifier = 0.0f;
    std::string ToString() const;
};

}  // namespace Brisko::GhostData
