#include "runner/PathSliceBuilder.h"

#include <algorithm>
#include <string>

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "level/LevelController.h"

// TODO(stub): the scan itself (the pacing by DelaySeconds and the follow target, the per-cell step with
// its rays, the sorting of hits into entry and exit intervals) comes with path sensing; until then the
// grid only changes through the calls below and stays empty in play.

namespace {

const GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

float GroundY() {
    const LevelController* level = LevelController::instance();
    return level != nullptr ? level->CurrentGroundY() : 0.0f;
}

}  // namespace

void PathSliceBuilder::LaneSlices::InitSlices(int32_t row, int32_t col, const LaneInfo& info) {
    Row = row;
    Col = col;
    CountSlices = 1;
    SliceIndex = 0;
    CurrentPos = engine::Vector3(0.0f, 0.0f, NearZ);
    InsideColliderUntilZ = -std::numeric_limits<float>::infinity();
    InsideColliderAfterZ = -std::numeric_limits<float>::infinity();
    FarZ = NearZ;
    for (size_t i = 0; i < Slices.size(); ++i) {
        Slice& slice = Slices[i];
        slice = Slice{};
        slice.MyFieldType = info.DefaultFieldType;
        slice.MyGroundType = info.DefaultGroundType;
        StartPosZ[i] = 0.0f;
    }
    Slices[0].MyStartPosZ = NearZ;
    StartPosZ[0] = NearZ;
}

void PathSliceBuilder::LaneSlices::GrowCurrentSlice(float endZ) {
    Slice& open = Slices[static_cast<size_t>(SliceIndex)];
    open.Distance = endZ - open.MyStartPosZ;
    FarZ = endZ;
}

int32_t PathSliceBuilder::LaneSlices::FirstSliceIndex() const {
    return ((SliceIndex - CountSlices + 1) % MaxSlices + MaxSlices) % MaxSlices;
}

void PathSliceBuilder::LaneSlices::EndSlice(FieldType nextSliceFieldType, float endPosZ, PathSliceBuilder::ForceChange forceChange,
                                            const PathSliceBuilder* builder) {
    const float limitNear = builder != nullptr ? builder->LimitNearZ : -std::numeric_limits<float>::infinity();
    while (CountSlices > 2) {
        const Slice& oldest = Slices[static_cast<size_t>(FirstSliceIndex())];
        if (!(oldest.EndZ() < limitNear)) break;
        --CountSlices;
    }
    const bool full = CountSlices >= MaxSlices;
    NearZ = Slices[static_cast<size_t>(FirstSliceIndex())].MyStartPosZ;
    FarZ = endPosZ;
    Slice& open = Slices[static_cast<size_t>(SliceIndex)];
    open.Distance = endPosZ - open.MyStartPosZ;
    open.BuildDone = 1;
    open.ForceChange = forceChange;
    SliceIndex = (SliceIndex + 1) % MaxSlices;
    // A full ring reuses the oldest slot (the new open slice takes it), so the count stays.
    if (!full) ++CountSlices;
    Slice& next = Slices[static_cast<size_t>(SliceIndex)];
    const GroundType ground = next.MyGroundType;
    next = Slice{};
    next.MyStartPosZ = endPosZ;
    next.MyFieldType = nextSliceFieldType;
    next.MyGroundType = ground;
    StartPosZ[static_cast<size_t>(SliceIndex)] = endPosZ;
}

int32_t PathSliceBuilder::LaneSlices::FindSlice(float worldPosZ) const {
    if (CountSlices <= 0) return -1;
    const int32_t first = FirstSliceIndex();
    auto at = [&](int32_t position) { return (first + position) % MaxSlices; };
    if (CountSlices <= 11) {
        int32_t found = -1;
        for (int32_t p = 0; p < CountSlices; ++p) {
            const int32_t index = at(p);
            if (StartPosZ[static_cast<size_t>(index)] > worldPosZ) break;
            found = index;
        }
        return found;
    }
    // Bisection over the ring positions oldest..newest; z before the oldest yields the oldest.
    int32_t low = 0;
    int32_t high = CountSlices - 1;
    for (int32_t iteration = 0; iteration < 51; ++iteration) {
        if (high - low <= 1) {
            if (StartPosZ[static_cast<size_t>(at(high))] <= worldPosZ) return at(high);
            return at(low);
        }
        const int32_t middle = (low + high) / 2;
        if (StartPosZ[static_cast<size_t>(at(middle))] <= worldPosZ) {
            low = middle;
        } else {
            high = middle;
        }
    }
    Log::WriteError("PathSliceBuilder - endless loop. begin " + std::to_string(first) + " end " + std::to_string(SliceIndex) +
                    " count " + std::to_string(CountSlices) + " begin2 " + std::to_string(low) + " end2 " + std::to_string(high));
    return -1;
}

void PathSliceBuilder::ResetToNewYHeight(float posY) {
    YOffset = posY;
    CurrentRow = 0;
    CurrentCol = 0;
    somethingDone = 0;
    noSliceBelowErrorPrinted = 0;
    for (auto& row : MyLaneSlices) {
        for (LaneSlices& cell : row) {
            cell.CurrentPos.z = LimitNearZ;
            cell.NearZ = LimitNearZ;
            cell.NeedReset = 1;
        }
    }
}

void PathSliceBuilder::GetRowColFromWorldPos(const engine::Vector3& position, int32_t& row, int32_t& col) const {
    const GeneralConfigsAsset* tuning = Tuning();
    const float laneWidth = tuning != nullptr ? tuning->LaneWidth : 0.0f;
    col = position.x < -0.5f * laneWidth ? 0 : (position.x > 0.5f * laneWidth ? 2 : 1);
    const float ground = GroundY();
    row = 1;
    for (int32_t r = 0; r < CountRows; ++r) {
        if (ground + LaneInfos[static_cast<size_t>(r * CountCols)].Offset.y > position.y) {
            row = r;
            return;
        }
    }
}

engine::Vector3 PathSliceBuilder::WorldPositionFromRowCol(int32_t row, int32_t col, float z) {
    const GeneralConfigsAsset* tuning = Tuning();
    const float laneWidth = tuning != nullptr ? tuning->LaneWidth : 0.0f;
    const float layerHeight = tuning != nullptr ? tuning->LayerHeight : 0.0f;
    return engine::Vector3(static_cast<float>(col - 1) * laneWidth,
                           GroundY() + static_cast<float>(std::max(1, row - 1)) * layerHeight, z);
}
