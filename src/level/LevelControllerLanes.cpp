// The level's lane and layer geometry and its ground and camera heights.
#include <algorithm>
#include <cmath>
#include <string>

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "level/LevelController.h"
#include "runner/cameras/CameraController.h"

using Enums::LAYER;

namespace {

const GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

// The live level's lane count; the menu's callers have no level and get the ordinary three lanes.
int32_t LaneCount() {
    const LevelController* level = LevelController::instance();
    return level != nullptr ? level->CurrentLaneCount() : 3;
}

// The heights of the two collectable layers on top of H3 and H4, at every layer height.
constexpr float kCollectableH4Below = 0.025f;
constexpr float kCollectableH5Above = 0.3f;
// The object heights of those layers, fixed at the values they have for a layer height of 2.175.
constexpr float kCollectableH4ObjectY = 6.5f;
constexpr float kCollectableH5ObjectY = 9.0f;

// The layer's height above the ground, in units (fixed: whether the object heights use the fixed
// collectable values).
float LayerOffset(LAYER layer, bool fixedCollectables) {
    const float lh = LevelController::LayerHeight();
    switch (layer) {
        case LAYER::Bottom: return 0.0f;
        case LAYER::Middle: return lh;
        case LAYER::Top: return 2.0f * lh;
        case LAYER::LevelBelow: return -8.0f * lh;
        case LAYER::LevelAbove: return 8.0f * lh;
        case LAYER::H4: return 4.0f * lh;
        case LAYER::H5: return 5.0f * lh;
        case LAYER::Collectable_H4: return fixedCollectables ? kCollectableH4ObjectY : 3.0f * lh - kCollectableH4Below;
        case LAYER::Collectable_H5: return fixedCollectables ? kCollectableH5ObjectY : 4.0f * lh + kCollectableH5Above;
        case LAYER::H3: return 3.0f * lh;
        case LAYER::H3_Plus_Collectable_H4: return 6.0f * lh - kCollectableH4Below;
        case LAYER::H3_Plus_Collectable_H5: return 7.0f * lh + kCollectableH5Above;
    }
    return 0.0f;
}

}  // namespace

// ---- lanes ----

float LevelController::LaneWidth() {
    const GeneralConfigsAsset* tuning = Tuning();
    return tuning != nullptr ? tuning->LaneWidth : 0.0f;
}

float LevelController::LayerHeight() {
    const GeneralConfigsAsset* tuning = Tuning();
    return tuning != nullptr ? tuning->LayerHeight : 0.0f;
}

int32_t LevelController::MinLane() { return -(LaneCount() / 2); }

int32_t LevelController::MaxLane() { return LaneCount() / 2; }

float LevelController::GetLaneXPos(int32_t lane, uint8_t objectWidth) {
    const float w = LaneWidth();
    const float p = w * static_cast<float>(lane);
    switch (objectWidth) {
        case 0:
        case 1:
            return p;
        case 2:
            // An object over two lanes stands between them: right of the middle lane when it is given.
            return p != 0.0f ? p / 2.0f : w / 2.0f;
        case 3:
        case 5:
            return 0.0f;
        default:
            Log::WriteError("Invalid objectWidth: " + std::to_string(objectWidth));
            return 0.0f;
    }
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

engine::Quaternion LevelController::GetObjectRotation(int32_t /*lane*/) { return engine::Quaternion::identity(); }

// ---- layers ----

float LevelController::GetGroundYPos() {
    const LevelController* level = instance();
    return level != nullptr ? level->CurrentGroundY() : 0.0f;
}

LAYER LevelController::GetLayer(float y) {
    const float height = LayerHeight();
    if (!(height > 0.0f) || !std::isfinite(y)) return LAYER::Bottom;
    const float n = std::trunc((y - GetGroundYPos()) / height + 0.5f);
    if (n <= 0.0f) return LAYER::Bottom;
    switch (static_cast<int32_t>(std::min(n, 5.0f))) {
        case 1: return LAYER::Middle;
        case 2: return LAYER::Top;
        case 3: return LAYER::H3;
        case 4: return LAYER::H4;
        default: return LAYER::H5;
    }
}

float LevelController::GetLayerYPos(LAYER layer) { return GetGroundYPos() + LayerOffset(layer, false); }

float LevelController::GetObjectYPos(LAYER layer) { return LayerOffset(layer, true); }

// ---- heights ----

void LevelController::SetCameraMaxY(float value) {
    CurrentMaxCameraY(value);
    if (CameraController* cameras = CameraController::instance(); cameras != nullptr && cameras->RunningCameraDolly) {
        cameras->RunningCameraDolly->Settings.Y.maxValue = value;
    }
}

void LevelController::SetGroundYPos(float value) {
    CurrentGroundY(value);
    const SiteTemplate* site = CurrentSiteTemplate.get();
    SetCameraMaxY(value + (site != nullptr ? site->cameraMaxHeight : 0.0f));
}

void LevelController::ChangeGroundYPos(float change, float cameraYMax) {
    CurrentGroundY(CurrentGroundY() + change);
    SetCameraMaxY(CurrentGroundY() + cameraYMax);
}
