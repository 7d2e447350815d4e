#pragma once
// The ghost-run record of one character: its metadata and the writer of its events.
#include <array>
#include <cstdint>
#include <vector>

#include "core/Enums.h"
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

// TODO(stub): the events and their serialization; the metadata, the recorded transform and the start
// offset are here.
class GhostDataRecorder {
public:
    GhostDataRecorder(const MetaData& metaData, int32_t cycle) : metaData(metaData), cycle(cycle) {}

    // 2 x spot + 200 x cycle.
    float GetStartingOffsetZ() const {
        return 2.0f * static_cast<float>(metaData.spot) + 200.0f * static_cast<float>(cycle);
    }
    std::vector<uint8_t> Serialize() const { return {}; }

    MetaData metaData;
    int32_t cycle = 0;
    engine::Ptr<engine::Transform> transform;
    int32_t timestampOffset = 0;
};

}  // namespace Brisko::GhostData
