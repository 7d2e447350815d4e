#pragma once
// The ghost-run record of one character: its metadata and the writer of its events.
#include <array>
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

namespace Brisko::GhostData {

struct MetaData {
    int16_t multiplayerVersion = 0;
    int16_t multiplayerArenaId = 0;
    uint8_t qualifierId = 0;
    int16_t spot = 0;
    Enums::Character characterId = Enums::Character::None;
    int32_t runDurationMillis = 0;
    int32_t runLength = 0;
    int32_t score = 0;
    int64_t playerId = 0;
    int32_t timestamp = 0;
    int64_t runId = 0;
    std::array<uint8_t, 9> customizationSlotChoices{};
    std::array<uint8_t, 9> customizationSlotColors{};
};

// A ramp the runner began (angle in radians; 0 stayed on top, -1 left the ramp otherwise).
struct RampData {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float angle = 0.0f;
};

// A knockout: where the runner was, its collision animation and the velocity it flew off with.
struct KnockoutData {
    engine::Vector3 position;
    uint8_t animationId = 0;
    engine::Vector3 velocity;
};

// A jump made higher and longer by a factor (jump triggers, ghost playback).
struct ModifiedJump {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float modifier = 0.0f;
};

// TODO(stub): the events and their serialization; the metadata, the recorded transform, the start
// offset, the last event's type and the last synchronised position are here. The events the runner
// records only update the last event and position.
class GhostDataRecorder {
public:
    // Event types (the byte of each event).
    static constexpr uint8_t kLand_PosY = 13;
    static constexpr uint8_t kBeginRamp_RampData = 14;
    static constexpr uint8_t kKnockout_Pos3_AnimId_Vel3 = 12;
    static constexpr uint8_t kMoveLeft_PosX = 2;
    static constexpr uint8_t kMoveRight_PosX = 4;
    static constexpr uint8_t kJump_PosY = 6;
    static constexpr uint8_t kJump_ModifiedJump = 16;
    static constexpr uint8_t kSlide_PosY = 8;
    static constexpr uint8_t kSpeedUp_PosZ = 9;
    static constexpr uint8_t kSpeedDown_PosZ = 10;
    static constexpr uint8_t kSyncPosition_Pos3 = 11;
    static constexpr uint8_t kDrop_PosY = 15;
    static constexpr uint8_t kRoll_PosY = 17;
    static constexpr uint8_t kQuickland = 18;
    static constexpr uint8_t kPermanentSpeedIncrease_PosZ = 19;

    GhostDataRecorder(const MetaData& metaData, int32_t cycle) : metaData(metaData), cycle(cycle) {}
    virtual ~GhostDataRecorder() = default;
    GhostDataRecorder(const GhostDataRecorder&) = default;
    GhostDataRecorder& operator=(const GhostDataRecorder&) = default;

    // 2 x spot + 200 x cycle.
    float GetStartingOffsetZ() const {
        return 2.0f * static_cast<float>(metaData.spot) + 200.0f * static_cast<float>(cycle);
    }
    // The record's bytes: version, event count, metadata, events, CRC-32.
    virtual std::vector<uint8_t> Serialize() const { return {}; }

    // A landing at height y; it also becomes the last synchronised height.
    void Land_PosY(int32_t timestamp, float y) {
        (void)timestamp;
        if (lastEvent == kKnockout_Pos3_AnimId_Vel3) return;
        ++eventCount;
        lastEvent = kLand_PosY;
        lastSyncPos.y = y;
    }
    void BeginRamp_RampData(int32_t timestamp, const RampData& ramp) {
        (void)timestamp;
        if (lastEvent == kKnockout_Pos3_AnimId_Vel3) return;
        ++eventCount;
        lastEvent = kBeginRamp_RampData;
        lastRamp = ramp;
    }
    // A lane change to the left or right, with the x it started from.
    void MoveLeft_PosX(int32_t timestamp, float x) { Record(timestamp, kMoveLeft_PosX, &lastSyncPos.x, x); }
    void MoveRight_PosX(int32_t timestamp, float x) { Record(timestamp, kMoveRight_PosX, &lastSyncPos.x, x); }
    // A jump from height y.
    void Jump_PosY(int32_t timestamp, float y) { Record(timestamp, kJump_PosY, &lastSyncPos.y, y); }
    void Jump_ModifiedJump(int32_t timestamp, const ModifiedJump& jump) {
        (void)timestamp;
        if (lastEvent == kKnockout_Pos3_AnimId_Vel3) return;
        ++eventCount;
        lastEvent = kJump_ModifiedJump;
        lastSyncPos = engine::Vector3(jump.x, jump.y, jump.z);
        lastModifiedJump = jump;
    }
    void Slide_PosY(int32_t timestamp, float y) { Record(timestamp, kSlide_PosY, &lastSyncPos.y, y); }
    void Drop_PosY(int32_t timestamp, float y) { Record(timestamp, kDrop_PosY, &lastSyncPos.y, y); }
    void Roll_PosY(int32_t timestamp, float y) { Record(timestamp, kRoll_PosY, &lastSyncPos.y, y); }
    void SpeedUp_PosZ(int32_t timestamp, float z) { Record(timestamp, kSpeedUp_PosZ, &lastSyncPos.z, z); }
    void SpeedDown_PosZ(int32_t timestamp, float z) { Record(timestamp, kSpeedDown_PosZ, &lastSyncPos.z, z); }
    void PermanentSpeedIncrease_PosZ(int32_t timestamp, float z) {
        Record(timestamp, kPermanentSpeedIncrease_PosZ, &lastSyncPos.z, z);
    }
    // A quick landing (no payload).
    void Quickland(int32_t timestamp) {
        (void)timestamp;
        if (lastEvent == kKnockout_Pos3_AnimId_Vel3) return;
        ++eventCount;
        lastEvent = kQuickland;
    }
    // The position after a lane correction.
    void SyncPosition_Pos3(int32_t timestamp, const engine::Vector3& position) {
        (void)timestamp;
        if (lastEvent == kKnockout_Pos3_AnimId_Vel3) return;
        ++eventCount;
        lastEvent = kSyncPosition_Pos3;
        lastSyncPos = position;
    }
    // The last event of a run; nothing is recorded after it.
    void Knockout_Pos3_AnimId_Vel3(int32_t timestamp, const KnockoutData& knockout) {
        (void)timestamp;
        if (lastEvent == kKnockout_Pos3_AnimId_Vel3) return;
        ++eventCount;
        lastEvent = kKnockout_Pos3_AnimId_Vel3;
        lastKnockout = knockout;
        lastSyncPos = knockout.position;
    }
    float lastSyncPos_y() const { return lastSyncPos.y; }

    MetaData metaData;
    int32_t cycle = 0;
    engine::Ptr<engine::Transform> transform;
    int32_t timestampOffset = 0;
    // The type of the last event (0: none yet) and the last synchronised position.
    uint8_t lastEvent = 0;
    // How many events were written.
    int32_t eventCount = 0;
    engine::Vector3 lastSyncPos;
    RampData lastRamp;
    ModifiedJump lastModifiedJump;
    KnockoutData lastKnockout;

private:
    void Record(int32_t timestamp, uint8_t type, float* axis, float value) {
        (void)timestamp;
        if (lastEvent == kKnockout_Pos3_AnimId_Vel3) return;
        ++eventCount;
        lastEvent = type;
        *axis = value;
    }
};

}  // namespace Brisko::GhostData
