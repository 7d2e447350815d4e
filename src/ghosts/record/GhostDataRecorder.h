#pragma once
// The writer of one ghost run: version byte, event count, metadata block (reserved up front, patched at
// serialization), timestamped movement events, CRC-32. Once it holds a knockout it takes no more events.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "ghosts/record/GhostDataTypes.h"
#include "net/codec/ByteData.h"

namespace Brisko::GhostData {

class GhostDataRecorder {
public:
    static constexpr int8_t GHOST_DATA_VERSION = 2;
    // Stored event time = race clock - cycle x this.
    static constexpr int32_t kCycleMicros = 10'000'000;
    static constexpr int32_t kInitialBufferSize = 1000;
    // Offset of the event count and of the metadata block.
    static constexpr int32_t kEventCountOffset = 1;
    static constexpr int32_t kMetaDataOffset = 5;
    // Bytes before the first event.
    static constexpr int32_t kHeaderLength = kMetaDataOffset + MetaData::DataLengthLatest;

    GhostDataRecorder(const MetaData& metaData, int32_t cycle);
    GhostDataRecorder(const GhostDataRecorder&) = delete;
    GhostDataRecorder& operator=(const GhostDataRecorder&) = delete;

    // Every event operation takes the race clock in microseconds.
    void MoveLeft(int32_t timestamp) { WriteEventAndTimestamp(EventType::MoveLeft, timestamp); }
    void MoveRight(int32_t timestamp) { WriteEventAndTimestamp(EventType::MoveRight, timestamp); }
    void Jump(int32_t timestamp) { WriteEventAndTimestamp(EventType::Jump, timestamp); }
    void Slide(int32_t timestamp) { WriteEventAndTimestamp(EventType::Slide, timestamp); }
    void Quickland(int32_t timestamp) { WriteEventAndTimestamp(EventType::Quickland, timestamp); }
    // A lane change with the x before it.
    void MoveLeft_PosX(int32_t timestamp, float x) { WriteAxis(EventType::MoveLeft_PosX, timestamp, lastSyncPos.x, x); }
    void MoveRight_PosX(int32_t timestamp, float x) { WriteAxis(EventType::MoveRight_PosX, timestamp, lastSyncPos.x, x); }
    // Height events.
    void Jump_PosY(int32_t timestamp, float y) { WriteAxis(EventType::Jump_PosY, timestamp, lastSyncPos.y, y); }
    void Slide_PosY(int32_t timestamp, float y) { WriteAxis(EventType::Slide_PosY, timestamp, lastSyncPos.y, y); }
    void Land_PosY(int32_t timestamp, float y) { WriteAxis(EventType::Land_PosY, timestamp, lastSyncPos.y, y); }
    void Drop_PosY(int32_t timestamp, float y) { WriteAxis(EventType::Drop_PosY, timestamp, lastSyncPos.y, y); }
    void Roll_PosY(int32_t timestamp, float y) { WriteAxis(EventType::Roll_PosY, timestamp, lastSyncPos.y, y); }
    // Speed events with the runner's z.
    void SpeedUp_PosZ(int32_t timestamp, float z) { WriteAxis(EventType::SpeedUp_PosZ, timestamp, lastSyncPos.z, z); }
    void SpeedDown_PosZ(int32_t timestamp, float z) { WriteAxis(EventType::SpeedDown_PosZ, timestamp, lastSyncPos.z, z); }
    void PermanentSpeedIncrease_PosZ(int32_t timestamp, float z) {
        WriteAxis(EventType::PermanentSpeedIncrease_PosZ, timestamp, lastSyncPos.z, z);
    }
    void SyncPosition_Pos3(int32_t timestamp, const engine::Vector3& position);
    void BeginRamp_RampData(int32_t timestamp, const RampData& ramp);
    void Jump_ModifiedJump(int32_t timestamp, const ModifiedJump& jump);
    // The last event of a run.
    void Knockout_Pos3_AnimId_Vel3(int32_t timestamp, const KnockoutData& knockout);

    // Writes the type and the time relative to the cycle; false (logged, nothing written) after a
    // knockout. The caller writes the payload only after a true result.
    bool WriteEventAndTimestamp(EventType eventType, int32_t timestamp);

    int32_t EventCount() const { return currentIndex; }
    // The record as a new array; recording may go on afterwards (the next event lands where the CRC was).
    std::vector<uint8_t> Serialize();
    // The CRC-32 of a serialized record without its CRC, its time stamp and run id counted as 0: the
    // same for one seed and one input on every install.
    static uint32_t ReplayChecksum(std::span<const uint8_t> record);
    // spot x 2 + cycle x 200.
    float GetStartingOffsetZ() const;
    float lastSyncPos_y() const { return lastSyncPos.y; }

    // A synthetic run for local playback tests, drawn from the engine's global generator: between
    // numEventsMin and numEventsMax - 1 events, the last a knockout; `events` receives their types. A
    // negative spot is drawn. Nothing when the generator meets a type it cannot play.
    static std::shared_ptr<GhostDataRecorder> CreateRandom(int32_t numEventsMin, int32_t numEventsMax, std::vector<EventType>& events,
                                                           int32_t spot, int32_t cycle);
    // The serialized record of a run that is a single knockout at race clock 0.
    static std::vector<uint8_t> CreateDummyKnockoutData(const MetaData& metaData, int32_t cycle, int32_t spot, const KnockoutData& knockoutData);

    // The recorder's own copy; Serialize writes it into the block.
    MetaData metaData;
    int32_t cycle = 0;
    // cycle x 10,000,000; the level sets 0 for a local playback test.
    int32_t timestampOffset = 0;
    EventType lastEvent = EventType::None;
    // The last position an event carried, per axis.
    engine::Vector3 lastSyncPos;
    // The recorded character, named when an event comes after the knockout.
    engine::Ptr<engine::Transform> transform;

private:
    void WriteAxis(EventType type, int32_t timestamp, float& axis, float value);
    void WriteVector(const engine::Vector3& v);

    int32_t currentIndex = 0;
    int32_t metaDataOffset = kMetaDataOffset;
    Network::ByteData byteData;
};

}  // namespace Brisko::GhostData
