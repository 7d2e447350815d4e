#include <algorithm>
#include <cmath>

#include "assets/ResLoad.h"
#include "level/LevelController.h"

namespace {

const GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

int32_t LaneCount() {
    const LevelController* level = LevelController::instance();
    return level != nullptr ? level->CurrentLaneCount() : 3;
}

}  // namespace

float LevelController::LaneWidth() {
    const GeneralConfigsAsset* tuning = Tuning();
    return tuning != nullptr ? tuning->LaneWidth : 0.0f;
}

int32_t LevelController::MinLane() { return -(LaneCount() / 2); }

int32_t LevelController::MaxLane() { return LaneCount() / 2; }

float LevelController::GetLaneXPos(int32_t lane, uint8_t objectWidth) {
    (void)objectWidth;
    return static_cast<float>(lane) * LaneWidth();
}

int32_t LevelController::GetClosestLane(float x) {
    const float width = LaneWidth();
    if (!(width > 0.0f) || !std::isfinite(x)) return 0;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const float lane = std::nearbyint(x / width);
    const auto min = static_cast<float>(MinLane());
    const auto max = static_cast<float>(MaxLane());
    return static_cast<int32_t>(std::clamp(lane, min, max));
}

float LevelController::GetGroundYPos() {
    const LevelController* level = instance();
    return level != nullptr ? level->CurrentGroundY() : 0.0f;
}

Enums::LAYER LevelController::GetLayer(float y) {
    const GeneralConfigsAsset* tuning = Tuning();
    const float height = tuning != nullptr ? tuning->LayerHeight : 0.0f;
    if (!(height > 0.0f) || !std::isfinite(y)) return Enums::LAYER::Bottom;
    const float level = std::nearbyint((y - GetGroundYPos()) / height);
    const float top = static_cast<float>(Enums::LAYER::Top);
    return static_cast<Enums::LAYER>(static_cast<int32_t>(std::clamp(level, 0.0f, top)));
}

float LevelController::GetLayerYPos(Enums::LAYER layer) {
    const GeneralConfigsAsset* tuning = Tuning();
    const float height = tuning != nullptr ? tuning->LayerHeight : 0.0f;
    return GetGroundYPos() + height * static_cast<float>(layer);
}
