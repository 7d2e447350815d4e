#include "runner/PathSliceBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "assets/ResLoad.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Tools.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "level/LevelController.h"
#include "level/LevelTrigger.h"
#include "runner/MainCharacterController.h"
#include "runner/MovementController.h"
#include "runner/RunnerText.h"

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Positions closer than this count as the same.
constexpr float kTolerance = 0.01f;
// A collider whose exit lies this close to the end of a ray reaches past it.
constexpr float kReachesEnd = 0.25f;
// Shorter rays are not cast.
constexpr float kMinRayLength = 10.0f;
// The far end of the activated road minus this is the farthest a ray reaches.
constexpr float kFarMargin = 40.0f;

const GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

float GroundY() {
    const LevelController* level = LevelController::instance();
    return level != nullptr ? level->CurrentGroundY() : 0.0f;
}

// The collider's size in the world: a box's size times its object's world scale, another collider's world
// bounds.
engine::Vector3 WorldSize(const engine::Collider& collider) {
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        const engine::Vector3 size = box->size();
        const engine::Vector3 scale = box->transform()->lossyScale();
        return engine::Vector3(std::fabs(size.x * scale.x), std::fabs(size.y * scale.y), std::fabs(size.z * scale.z));
    }
    return collider.bounds().size();
}

// The player's run speed against its mode's base speed (1 without a player).
float PlayerSpeedMult() {
    const LevelController* level = LevelController::instance();
    const MainCharacterController* hub = level != nullptr ? level->MainCharacterController.get() : nullptr;
    const MovementController* active = hub != nullptr ? hub->ActiveController.get() : nullptr;
    return active != nullptr ? active->SpeedModifiedMult() : 1.0f;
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
    Log::WriteError(std::string(DP) + "endless loop. begin " + std::to_string(first) + " end " + std::to_string(SliceIndex) +
                    " count " + std::to_string(CountSlices) + " begin2 " + std::to_string(low) + " end2 " + std::to_string(high));
    return -1;
}

// ---- the builder ----

void PathSliceBuilder::Awake() {
    ListEntryExit.reserve(RaycastResults.size());
    instance_ = this;
}

void PathSliceBuilder::Start() {
    const LevelController* level = LevelController::instance();
    if (const engine::GameObject* camera = level != nullptr ? level->MainCamera.get() : nullptr) {
        FollowTargetZ = camera->transform();
        LimitNearZ = camera->transform()->position().z;
    }
    ResetToNewYHeight(GroundY());
}

float PathSliceBuilder::LimitFarZ() const {
    const LevelController* level = LevelController::instance();
    return level != nullptr ? level->zPosFarActivated - kFarMargin : -kInfinity;
}

void PathSliceBuilder::Update() {
    const float frameTime = engine::Time::deltaTime();
    // 1. The delay (plus infinity: idle).
    if (DelaySeconds > 0.0f) {
        DelaySeconds -= frameTime;
        scanning_ = false;
        return;
    }
    if (!scanning_) {
        scanning_ = true;
        if (PrintScanStart) {
            std::printf("path scan started\n");
            std::fflush(stdout);
        }
    }
    // 2. Faster with the run speed, never slower than MaxTickSeconds. A tick that is not above 0 (an
    // infinite or undefined speed ratio) would never use the time up: it counts as the longest.
    DeltaTimeAccumulated += frameTime;
    float tick = std::min(MaxTickSeconds, MaxTickSeconds / PlayerSpeedMult());
    if (!(tick > 0.0f)) tick = MaxTickSeconds;
    // 3. One cell per tick; the first cell after a reset until a step succeeds.
    while (DeltaTimeAccumulated >= tick) {
        DeltaTimeAccumulated -= tick;
        somethingDone |= TryStep(CurrentRow, CurrentCol);
        if (somethingDone == 0) continue;
        if (++CurrentRow < CountRows) continue;
        CurrentRow = 0;
        if (++CurrentCol < CountCols) continue;
        CurrentCol = 0;
        if (!std::isnan(FollowTargetZOverride)) {
            LimitNearZ = FollowTargetZOverride;
        } else if (const engine::Transform* target = FollowTargetZ.get()) {
            LimitNearZ = target->position().z;
        }
    }
}

int32_t PathSliceBuilder::TryStep(int32_t row, int32_t col) {
    if (row < 0 || row >= CountRows || col < 0 || col >= CountCols) return 0;
    LaneSlices& cell = MyLaneSlices[static_cast<size_t>(row)][static_cast<size_t>(col)];
    const LaneInfo& info = LaneInfos[static_cast<size_t>(Array2dTo1d(row, col, CountCols))];
    // 1. A cell marked for reset starts its slices again.
    const float posZ = cell.CurrentPos.z;
    if (cell.NeedReset == 1) {
        cell.NeedReset = 0;
        cell.InitSlices(row, col, info);
    }
    // 2. Never past the activated road, nor past the row below.
    float available = LimitFarZ() - posZ;
    const LaneSlices* below = row > 0 ? &MyLaneSlices[static_cast<size_t>(row - 1)][static_cast<size_t>(col)] : nullptr;
    if (below != nullptr) available = std::min(available, below->CurrentPos.z - posZ);
    if (!(available >= kMinRayLength)) return 0;
    // 3. A cell above the ground needs a slice below it (logged twice at most).
    if (below != nullptr && below->FindSlice(posZ) < 0) {
        if (noSliceBelowErrorPrinted <= 1) {
            ++noSliceBelowErrorPrinted;
            char height[32];
            std::snprintf(height, sizeof(height), "%.1f", static_cast<double>(YOffset));
            Log::WriteError(std::string(DP) + "No slice below. posZ " + runner_text::Float(posZ) + " posY " + height + " row " +
                            std::to_string(row) + " col " + std::to_string(col));
        }
        return 0;
    }
    // 4. The ray.
    const engine::Vector3 origin(info.Offset.x + cell.CurrentPos.x, info.Offset.y + YOffset + cell.CurrentPos.y, cell.CurrentPos.z);
    const float d = std::min(available, RayDistance);
    const float rayEnd = origin.z + d;
    const int32_t countHit = engine::Physics::RaycastNonAlloc(origin, engine::Vector3(0.0f, 0.0f, 1.0f), RaycastResults, d,
                                                             Gval::LayerMask_Ground() | Gval::LayerMask_Trigger(),
                                                             engine::QueryTriggerInteraction::Collide);
    if (countHit >= static_cast<int32_t>(RaycastResults.size())) {
        Log::WriteError(std::string(DP) + "RaycastResults array not big enough. Start pos " + runner_text::Vector(origin));
    }
    // 5. Walk the ray's entries and exits, growing or closing the open slice.
    FieldType currentType = cell.Slices[static_cast<size_t>(cell.SliceIndex)].MyFieldType;
    if (countHit > 0) SortRaycastHits(countHit, ListEntryExit, row, col, origin.z, d);
    // The open slice only ever grows: a collider longer than the ray has already carried it past the ray's
    // end, and start positions must keep rising for FindSlice.
    auto growTo = [&cell](float z) { cell.GrowCurrentSlice(std::max(z, cell.FarZ)); };
    // 6. A free ray.
    if (ListEntryExit.empty()) {
        if (currentType != FieldType::Good) cell.EndSlice(FieldType::Good, cell.FarZ, ForceChange::None, this);
        growTo(rayEnd);
        cell.CurrentPos.z += d;
        return 1;
    }
    // 7. The walk over the sorted hits, with the running extent of what is blocked.
    float extent = ListEntryExit.front().ExitZ;
    bool inside = false;
    for (size_t i = 0; i < ListEntryExit.size(); ++i) {
        const RaycastHitEntryExit& entry = ListEntryExit[i];
        if (i == 0) {
            if (currentType == FieldType::Good || entry.EntryZ > cell.FarZ + kTolerance) {
                if (currentType != FieldType::Good) cell.EndSlice(FieldType::Good, cell.FarZ, ForceChange::None, this);
                cell.EndSlice(FieldType::Bad, std::max(entry.EntryZ, cell.FarZ), entry.ForceChange, this);
                growTo(extent);
                currentType = FieldType::Bad;
            } else if (entry.EntryZ >= cell.InsideColliderAfterZ - kTolerance && entry.ExitZ <= cell.InsideColliderUntilZ + kTolerance) {
                HandleInsideCollider(cell, entry, row, col, currentType, extent);
                inside = true;
            } else {
                // The open blocked slice reaches this hit: it goes on over it (only ever growing, which keeps
                // the start positions rising).
                extent = std::max(cell.FarZ, entry.ExitZ);
                cell.GrowCurrentSlice(extent);
            }
            continue;
        }
        if (entry.ExitZ <= extent) continue;
        if (entry.EntryZ - extent <= MinSpaceForGoodSlice) {
            cell.GrowCurrentSlice(entry.ExitZ);
            extent = entry.ExitZ;
            continue;
        }
        if (entry.EntryZ >= cell.InsideColliderAfterZ - kTolerance && entry.ExitZ <= cell.InsideColliderUntilZ + kTolerance) {
            HandleInsideCollider(cell, entry, row, col, currentType, extent);
            inside = true;
            continue;
        }
        // A separate obstacle after a free gap. The new blocked slice covers the obstacle at once, so that
        // one reaching past the end of the ray stays blocked into the next step.
        cell.EndSlice(FieldType::Good, extent, entry.ForceChange, this);
        cell.EndSlice(FieldType::Bad, entry.EntryZ, entry.ForceChange, this);
        cell.GrowCurrentSlice(entry.ExitZ);
        extent = entry.ExitZ;
    }
    // 8. Free after the last obstacle, or the blocked slice left open when it reaches the end of the ray.
    const ForceChange lastForce = ListEntryExit.back().ForceChange;
    ListEntryExit.clear();
    if (extent < rayEnd - kTolerance) {
        if (currentType == FieldType::Bad && !inside) cell.EndSlice(FieldType::Good, extent, lastForce, this);
        growTo(rayEnd);
    }
    // 9. The cell moves on by the ray's length.
    cell.CurrentPos.z += d;
    return 1;
}

void PathSliceBuilder::HandleInsideCollider(LaneSlices& cell, const RaycastHitEntryExit& entry, int32_t row, int32_t col,
                                            FieldType& currentType, float& extent) {
    if (currentType != FieldType::Bad) {
        Log::WriteError(std::string(DP) + "Should not be handling FieldType.Good. Row " + std::to_string(row) + " col " +
                        std::to_string(col) + " entryZ " + runner_text::Float(entry.EntryZ) + " exitZ " +
                        runner_text::Float(entry.ExitZ));
        return;
    }
    if (extent < cell.InsideColliderAfterZ - kTolerance) {
        cell.EndSlice(FieldType::Good, extent, ForceChange::None, this);
        cell.EndSlice(FieldType::Bad, entry.EntryZ, entry.ForceChange, this);
    }
    extent = std::max(cell.FarZ, cell.InsideColliderUntilZ);
    cell.GrowCurrentSlice(extent);
    currentType = FieldType::Bad;
}

void PathSliceBuilder::SortRaycastHits(int32_t countHit, std::vector<RaycastHitEntryExit>& outList, int32_t row, int32_t col,
                                       float startZ, float distanceAvailable) {
    LaneSlices& cell = MyLaneSlices[static_cast<size_t>(row)][static_cast<size_t>(col)];
    const int32_t rampLayer = Gval::layer_Ramp();
    const int32_t obstacleLayer = Gval::layer_Obstacle();
    const int32_t triggerLayer = Gval::layer_Trigger();
    const int32_t count = std::min(countHit, static_cast<int32_t>(RaycastResults.size()));
    for (int32_t h = 0; h < count; ++h) {
        const engine::RaycastHit& hit = RaycastResults[static_cast<size_t>(h)];
        const engine::Collider* collider = hit.collider();
        if (collider == nullptr) continue;
        const engine::GameObject* object = collider->gameObject();
        const int32_t layer = object->layer();
        // 1. Where the ray enters the collider and leaves it, and whether a ramp forces a change.
        const float entryZ = hit.point().z;
        float exitZ = entryZ;
        ForceChange force = ForceChange::None;
        if (layer == rampLayer) {
            const engine::Vector3 size = WorldSize(*collider);
            exitZ = entryZ + 2.0f * 1.41f * std::min({size.x, size.y, size.z});
            force = ForceChange::Up;
        } else if (layer == obstacleLayer || layer == triggerLayer) {
            if (layer == triggerLayer) {
                const LevelTrigger* trigger = object->GetComponent<LevelTrigger>();
                if (trigger != nullptr && trigger->sliceBuilderIgnore) continue;
                force = ForceChange::Trigger;
            }
            exitZ = entryZ + WorldSize(*collider).z;
        } else {
            Log::WriteError(std::string(DP) + "Unhandled layer " + std::to_string(layer) + " path " + Tools::getFullPath(object) +
                            " pos " + runner_text::Vector(object->transform()->position()));
            exitZ = entryZ + 1.0f;
        }
        // 2. A collider reaching the end of the ray.
        if (exitZ - startZ >= distanceAvailable - kReachesEnd) {
            cell.InsideColliderUntilZ = std::max(cell.InsideColliderUntilZ, exitZ);
            cell.InsideColliderAfterZ = std::max(cell.InsideColliderAfterZ, entryZ);
        }
        // 3. Keep the pair; the list is then sorted by entry.
        outList.emplace_back(entryZ, exitZ, force);
    }
    std::sort(outList.begin(), outList.end(),
              [](const RaycastHitEntryExit& a, const RaycastHitEntryExit& b) { return a.EntryZ < b.EntryZ; });
}

void PathSliceBuilder::DoStep() {
    for (int32_t row = 0; row < CountRows; ++row) {
        if (UseOnlyRow >= 0 && row != UseOnlyRow) continue;
        for (int32_t col = 0; col < CountCols; ++col) {
            if (UseOnlyCol >= 0 && col != UseOnlyCol) continue;
            TryStep(row, col);
        }
    }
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
