// The hub's searches for a safe place on the road: a free lane after a survived hit or a resume, a
// continue spot after a fall or a trigger, and the warp that ends every search. They read the slice grid
// of the road ahead and keep nothing between calls; every buffer is fixed, so a search allocates nothing
// (only its failure logs build text).
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <string>

#include "assets/ResLoad.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "level/LevelTrigger.h"
#include "runner/cameras/CameraController.h"
#include "runner/MainCharacterController.h"
#include "runner/PathSliceBuilder.h"
#include "runner/cameras/TargetFollower.h"

using engine::Vector3;
using FieldType = PathSliceBuilder::FieldType;
using ForceChange = PathSliceBuilder::ForceChange;

namespace {

// Doubles as "no limit": a lane without ground data below is not shortened by it, and a cleared
// transition limit set to it can't be exceeded.
constexpr float kInf = std::numeric_limits<float>::infinity();
// A lane with this much free length ahead is accepted at once; MoveToSafeLane lets shorter lengths
// compete only after that test has failed.
constexpr float kSafeLength = 20.0f;
constexpr float kBlockUnderneath = 10.0f;
// The first attempt doesn't advance, so 40 attempts reach 39 steps of 2, which is 78 units past
// the first probe.
constexpr int32_t kContinueSteps = 40;
constexpr float kContinueStep = 2.0f;
constexpr int32_t kBackwardSteps = 20;
// The budget that MoveToSafeLane hands to WarpToPos. It limits how often a landing on a hole may
// start another search.
constexpr int32_t kSafetyCounter = 20;

// Gives null while no loader exists; the callers then work with a lane width of 0.
const GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

std::string Text(float value) { return std::to_string(value); }
std::string Text(const Vector3& v) { return "(" + Text(v.x) + ", " + Text(v.y) + ", " + Text(v.z) + ")"; }

// The usable length of one slice from posZ: a free slice covering posZ gives its end - posZ (at least the
// trigger minimum when it ends at a trigger), anything else `unusable`.
float OwnLength(const PathSliceBuilder::LaneSlices& cell, int32_t index, float posZ, float minDistanceOnTrigger, float unusable) {
    const PathSliceBuilder::Slice& slice = cell.Slices[static_cast<size_t>(index)];
    // The range is tested as well as the type, so an index whose slice doesn't reach posZ counts
    // as unusable rather than giving a negative length.
    if (slice.MyStartPosZ <= posZ && slice.MyFieldType == FieldType::Good && slice.EndZ() >= posZ) {
        float own = slice.EndZ() - posZ;
        // With posZ 100, a slice end of 100.3 and a minimum of 1, the result is 1 instead of 0.3.
        // A slice that doesn't end at a trigger keeps its 0.3.
        if (slice.ForceChange == ForceChange::Trigger) own = std::max(own, minDistanceOnTrigger);
        return own;
    }
    return unusable;
}

}  // namespace

// Returns the shorter of two lengths: the cell's own and, if asked for, that of the ground row in
// the same column. The result is -1 outside the grid, without a slice, or when the cell itself
// isn't free. Callers depend on this and pass neighbouring rows and columns without checking them
// first.
float MainCharacterController::LaneSafeDistanceLeft(int32_t row, int32_t col, float posZ, bool allowSearchBelow,
                                                     float minDistanceOnTrigger) {
    const PathSliceBuilder* builder = PathSliceBuilder::Instance();
    if (builder == nullptr || row < 0 || row >= PathSliceBuilder::CountRows || col < 0 || col >= PathSliceBuilder::CountCols) {
        return -1.0f;
    }
    const PathSliceBuilder::LaneSlices& cell = builder->MyLaneSlices[static_cast<size_t>(row)][static_cast<size_t>(col)];
    const int32_t index = cell.FindSlice(posZ);
    if (index < 0) return -1.0f;
    const float own = OwnLength(cell, index, posZ, minDistanceOnTrigger, -1.0f);
    float floor = kInf;
    // Rows 1 and 2 are both held against row 0. A blocked floor counts as 0, so a free cell of
    // length 30 above it yields 0, while a blocked cell stays at -1 whatever the floor is. Where
    // row 0 has no slice, the floor stays infinite and doesn't shorten the cell.
    if ((row == 1 || row == 2) && allowSearchBelow) {
        const PathSliceBuilder::LaneSlices& below = builder->MyLaneSlices[0][static_cast<size_t>(col)];
        const int32_t belowIndex = below.FindSlice(posZ);
        if (belowIndex >= 0) floor = OwnLength(below, belowIndex, posZ, minDistanceOnTrigger, 0.0f);
    }
    return std::min(own, floor);
}

// Unlike LaneSafeDistanceLeft, this reports the slice whatever its type and leaves the judgement
// to the caller. Both outputs are set before the first return, so a failed lookup reads as Bad and
// None with a distance of minus infinity.
float MainCharacterController::GetSliceDistanceLeft(int32_t row, int32_t col, float posZ, PathSliceBuilder::FieldType& fieldType,
                                                     PathSliceBuilder::ForceChange& forceChange) const {
    fieldType = FieldType::Bad;
    forceChange = ForceChange::None;
    const PathSliceBuilder* builder = PathSliceBuilder::Instance();
    if (builder == nullptr || row < 0 || row >= PathSliceBuilder::CountRows || col < 0 || col >= PathSliceBuilder::CountCols) {
        return -kInf;
    }
    const PathSliceBuilder::LaneSlices& cell = builder->MyLaneSlices[static_cast<size_t>(row)][static_cast<size_t>(col)];
    const int32_t index = cell.FindSlice(posZ);
    if (index < 0) return -kInf;
    const PathSliceBuilder::Slice& slice = cell.Slices[static_cast<size_t>(index)];
    fieldType = slice.MyFieldType;
    forceChange = slice.ForceChange;
    return slice.MyStartPosZ <= posZ && posZ <= slice.EndZ() ? slice.EndZ() - posZ : -kInf;
}

// The strict comparison keeps the lowest index on a tie: {5, 30, 30} gives index 1 and value 30.
// An empty span gives index 0 with minus infinity, so test the value before using the index.
int32_t MainCharacterController::GetBestIndex(std::span<const float> arr, float& bestValue) {
    int32_t best = 0;
    bestValue = arr.empty() ? -kInf : arr[0];
    for (size_t i = 1; i < arr.size(); ++i) {
        if (arr[i] > bestValue) {
            bestValue = arr[i];
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

// Measures from the front of the standing collider, not from the character's origin. With z 50, a
// centre offset of 0.1 and a radius of 0.3, the probe lies at 50.8.
float MainCharacterController::ProbeZ(float z) const {
    const BasicRunnerController* basic = BasicRunner.get();
    const engine::SphereCollider* stand = basic != nullptr ? basic->StandCollider.get() : nullptr;
    if (stand == nullptr) return z + 0.4f;
    return z + stand->center().z + stand->radius() + 0.4f;
}

// Searches in stages and warps at the first success: a full safe length in the own lane, beside it
// or one row up, then the longest partial length, then the higher rows, and last a scan backwards.
// The order is the preference, so moving a stage changes which lane the character gets.
void MainCharacterController::MoveToSafeLane(bool allowMoveForward, bool allowDoubleLaneChange) {
    // Counts calls, not warps; it also rises when one of the checks below ends the call.
    ++safeLaneMoves;
    const LevelController* level = LevelController::instance();
    const PathSliceBuilder* builder = PathSliceBuilder::Instance();
    if (level == nullptr || builder == nullptr) return;
    if (level->CurrentGameMode == Enums::GameMode::WallRun || level->CurrentGameMode == Enums::GameMode::WallRunMidWall) return;
    if (IsLaneHeightChangeOngoing()) return;

    const Vector3 pos = transform()->position();
    int32_t row0 = 0;
    int32_t col0 = 0;
    builder->GetRowColFromWorldPos(pos + Vector3(0.0f, 0.66f, 0.0f), row0, col0);
    const float z0 = pos.z;
    const float probeZ = ProbeZ(z0);
    // Lengths are measured at the probe, ahead of the character, while the warps of the forward
    // stages keep the character's own z0.
    auto F = [probeZ](int32_t row, int32_t col, bool below, float trigger) {
        return LaneSafeDistanceLeft(row, col, probeZ, below, trigger);
    };
    // Columns count from 0 and lanes from -1, hence the col - 1 in the printout. The raise is 0
    // for a sideways move and 1 when staying in place or going up.
    auto warp = [&](int32_t row, int32_t col, float z, float raise) {
        const Vector3 target = PathSliceBuilder::WorldPositionFromRowCol(row, col, z) + Vector3(0.0f, raise, 0.0f);
        if (PrintCommands) {
            std::printf("runner safe lane %d -> %d z %d\n", col0 - 1, col - 1, static_cast<int32_t>(std::floor(z)));
            std::fflush(stdout);
        }
        WarpToPos(target, col, kSafetyCounter);
    };

    // Only the two side lanes get a trigger minimum of 1. With a trigger 0.3 ahead, a side lane
    // counts as 1 and the own lane as 0.3, so the side lane wins the partial race. At the edge of
    // the road the missing neighbour gives -1 and drops out by itself.
    const float L = F(row0, col0 - 1, true, 1.0f);
    const float R = F(row0, col0 + 1, true, 1.0f);
    const float U = F(row0 + 1, col0, true, 0.0f);
    const float O = F(row0, col0, true, 0.0f);
    // The own lane comes first even if another is longer: with 25 here and 40 on the left, the
    // character stays in its lane.
    if (O >= kSafeLength) return warp(row0, col0, z0, 1.0f);
    // Equal lengths go to the right, because the left lane must be strictly longer.
    if (L >= kSafeLength && R >= kSafeLength) return warp(row0, L > R ? col0 - 1 : col0 + 1, z0, 0.0f);
    if (L >= kSafeLength) return warp(row0, col0 - 1, z0, 0.0f);
    if (R >= kSafeLength) return warp(row0, col0 + 1, z0, 0.0f);
    if (U >= kSafeLength) return warp(row0 + 1, col0, z0, 1.0f);

    // The partial race: each candidate wins only above 0 and above the best so far.
    struct Candidate {
        float length;
        int32_t row;
        int32_t col;
        float raise;
    };
    Candidate best{0.0f, -1, -1, 0.0f};
    auto race = [&best](const Candidate& c) {
        if (c.length > 0.0f && c.length > best.length) best = c;
    };
    // On equal lengths the earlier call wins, since a later candidate must be strictly longer.
    // Left and right both at 8 therefore give left, so the order of these calls matters.
    race({L, row0, col0 - 1, 0.0f});
    race({R, row0, col0 + 1, 0.0f});
    // Only the target lane two columns away is measured; the lane passed over has no say in it.
    if (allowDoubleLaneChange) {
        race({F(row0, col0 - 2, true, 0.0f), row0, col0 - 2, 0.0f});
        race({F(row0, col0 + 2, true, 0.0f), row0, col0 + 2, 0.0f});
    }
    race({U, row0 + 1, col0, 1.0f});
    race({O, row0, col0, 1.0f});
    // The flag decides only whether a partial result ends the search here. If it is set, or if
    // nothing has been found yet, the higher rows are looked at as well.
    if (best.row >= 0 && !allowMoveForward) return warp(best.row, best.col, z0, best.raise);

    // The floor isn't consulted for these cells, so a blocked ground row doesn't shorten them.
    // Rows above the grid give -1.
    const float UL = F(row0 + 1, col0 - 1, false, 0.0f);
    const float UR = F(row0 + 1, col0 + 1, false, 0.0f);
    const float UU = F(row0 + 2, col0, false, 0.0f);
    const float UUU = F(row0 + 3, col0, false, 0.0f);
    if (UL >= kSafeLength && UR >= kSafeLength) return warp(row0 + 1, UL > UR ? col0 - 1 : col0 + 1, z0, 1.0f);
    if (UL >= kSafeLength) return warp(row0 + 1, col0 - 1, z0, 1.0f);
    if (UR >= kSafeLength) return warp(row0 + 1, col0 + 1, z0, 1.0f);
    if (UU >= kSafeLength) return warp(row0 + 2, col0, z0, 1.0f);
    if (UUU >= kSafeLength) return warp(row0 + 3, col0, z0, 1.0f);
    // The earlier best is still in the race: a left lane of 12 loses to an upper left cell of 15
    // but beats one of 10.
    race({UL, row0 + 1, col0 - 1, 1.0f});
    race({UR, row0 + 1, col0 + 1, 1.0f});
    race({UU, row0 + 2, col0, 1.0f});
    race({UUU, row0 + 3, col0, 1.0f});
    if (best.row >= 0) return warp(best.row, best.col, z0, best.raise);

    // Backward scan on row 1, one unit at a time.
    float leftOk = -1.0f;
    float rightOk = -1.0f;
    float lastZ = pos.z;
    // Steps back by 0 to 19 units from the character's own z, not from the probe. The first step
    // with any positive length wins, without asking for the full safe length. The own column isn't
    // among the candidates.
    for (int32_t k = 0; k < kBackwardSteps; ++k) {
        const float z = pos.z - static_cast<float>(k);
        lastZ = z;
        const std::array<int32_t, 4> cols{col0 - 1, col0 - 2, col0 + 1, col0 + 2};
        float bestLength = 0.0f;
        int32_t bestCol = -1;
        for (int32_t col : cols) {
            const float length = LaneSafeDistanceLeft(1, col, z, true, 1.0f);
            if (col == col0 - 1) leftOk = length;
            if (col == col0 + 1) rightOk = length;
            if (length > 0.0f && length > bestLength) {
                bestLength = length;
                bestCol = col;
            }
        }
        if (bestCol >= 0) return warp(row0, bestCol, z, 0.0f);
    }
    // The character isn't moved when the search ends here. The two side values and the z in the
    // message come from the last backward step, the other lengths from the forward probe.
    Log::WriteError("No safe lane found from rowOrig " + std::to_string(row0) + " colOrig " + std::to_string(col0) + " row " +
                    std::to_string(row0) + " col " + std::to_string(col0) + " leftOk " + Text(leftOk) + " rightOk " +
                    Text(rightOk) + " upOk " + Text(U) + " upLeftOk " + Text(UL) + " upRightOk " + Text(UR) + " upUpOk " +
                    Text(UU) + " upUpUpOk " + Text(UUU) + " pos " + Text(pos.x) + " " + Text(pos.y) + " " + Text(lastZ));
}

// Fixes a start z, probes forward from it in steps and passes the result to WarpToPos, which may
// call back here when it meets a hole. The counter falls on each leg of that round trip, and that
// is what ends the recursion.
void MainCharacterController::MoveToSafeContinueSpot(int32_t safetyCounter) {
    ++safeContinueMoves;
    LevelController* level = LevelController::instance();
    const PathSliceBuilder* builder = PathSliceBuilder::Instance();
    if (level == nullptr || builder == nullptr) return;
    // The null test is needed: with no active controller and no wall runner, the two pointers
    // would compare equal and the search would be skipped.
    if (ActiveController && ActiveController.get() == WallRunner.get()) return;
    if (IsLaneHeightChangeOngoing()) {
        Log::WriteError("MoveToSafeContinueSpot bad call. Lane height change ongoing");
        return;
    }
    const Vector3 pos = transform()->position();
    float startZ = pos.z;
    // With a start of 510 and a near limit of 500, the search begins at 480. Both limits are then
    // set to infinity, so the same transition can't pull the character back a second time.
    if (startZ > level->forcedTransitionBlockNearZ) {
        const float pulled = level->forcedTransitionBlockNearZ - 20.0f;
        Log::WriteError("Warping player backwards from " + Text(startZ) + " to " + Text(pulled));
        startZ = pulled;
        level->forcedTransitionBlockNearZ = kInf;
        level->forcedTransitionBlockFarZ = kInf;
        // With a counter of -1, a hole at the landing makes WarpToPos lift the character instead
        // of starting another search.
        safetyCounter = -1;
    } else if (startZ > level->zPosForNextBlock) {
        Log::WriteError("Warping player backwards from " + Text(startZ) + " to " + Text(level->zPosForNextBlock));
        startZ = level->zPosForNextBlock;
        safetyCounter = -1;
    }
    const BasicRunnerController* basic = BasicRunner.get();
    const engine::SphereCollider* stand = basic != nullptr ? basic->StandCollider.get() : nullptr;
    // The probe starts ahead of the collider, or at startZ itself when there is none.
    float probeZ = startZ + (stand != nullptr ? stand->center().z + stand->radius() * 1.2f : 0.0f);

    std::array<float, 3> A1{};
    std::array<float, 3> A2{};
    std::array<float, 3> A3{};
    int32_t foundRow = -1;
    int32_t foundCol = -1;
    for (int32_t attempt = 0; attempt < kContinueSteps && foundRow < 0; ++attempt) {
        // The advance comes before the measurement, so on success probeZ is still the z that was
        // tested. After 40 misses it lies 78 past the first probe, and the fallback below uses
        // that z.
        if (attempt > 0) probeZ += kContinueStep;
        // The ground row is included, so a lane in row 1 counts as safe only if the ground below
        // it, where known, is free as well.
        for (int32_t c = 0; c < 3; ++c) A1[static_cast<size_t>(c)] = LaneSafeDistanceLeft(1, c, probeZ, true, 0.0f);
        float value = 0.0f;
        int32_t c = GetBestIndex(A1, value);
        if (value >= kSafeLength) {
            foundRow = 1;
            foundCol = c;
            break;
        }
        // A higher row only on top of a block at least 10 long that the row below measured as exactly 0.
        auto onBlock = [&](int32_t row, const std::array<float, 3>& below, const std::array<float, 3>& here) {
            float v = 0.0f;
            const int32_t col = GetBestIndex(here, v);
            if (v < kSafeLength || below[static_cast<size_t>(col)] != 0.0f) return -1;
            FieldType type = FieldType::Good;
            ForceChange change = ForceChange::None;
            const float left = GetSliceDistanceLeft(row - 1, col, probeZ, type, change);
            return type == FieldType::Bad && left >= kBlockUnderneath ? col : -1;
        };
        for (int32_t k = 0; k < 3; ++k) A2[static_cast<size_t>(k)] = LaneSafeDistanceLeft(2, k, probeZ, false, 0.0f);
        c = onBlock(2, A1, A2);
        if (c >= 0) {
            foundRow = 2;
            foundCol = c;
            break;
        }
        for (int32_t k = 0; k < 3; ++k) A3[static_cast<size_t>(k)] = LaneSafeDistanceLeft(3, k, probeZ, false, 0.0f);
        c = onBlock(3, A2, A3);
        if (c >= 0) {
            foundRow = 3;
            foundCol = c;
        }
    }
    auto print = [](int32_t col, float z) {
        if (!PrintCommands) return;
        std::printf("runner safe spot lane %d z %d\n", col - 1, static_cast<int32_t>(std::floor(z)));
        std::fflush(stdout);
    };
    if (foundRow >= 0) {
        const Vector3 target = PathSliceBuilder::WorldPositionFromRowCol(foundRow, foundCol, probeZ);
        engine::RaycastHit hit;
        const Vector3 origin(pos.x, target.y, startZ);
        // Looks for a trigger between the start and the chosen spot, up to 1 unit beyond it, so
        // that the warp doesn't carry the character past one.
        if (engine::Physics::Raycast(origin, Vector3(0.0f, 0.0f, 1.0f), hit, target.z - startZ + 1.0f, Gval::LayerMask_Trigger(),
                                     engine::QueryTriggerInteraction::Collide)) {
            // For a trigger hit at 130, the lanes are measured at 125 and the character lands at
            // 126, which is 4 units before it.
            const float z = hit.point().z - 5.0f;
            std::array<float, 3> row1{};
            for (int32_t k = 0; k < 3; ++k) row1[static_cast<size_t>(k)] = LaneSafeDistanceLeft(1, k, z, false, 0.0f);
            float value = 0.0f;
            // There is no minimum length here: the best lane is taken even if it is short or
            // blocked, and column 0 is taken if all three are equal.
            const int32_t col = GetBestIndex(row1, value);
            print(col, z + 1.0f);
            // This path takes 5 from the counter instead of 1, so repeated stops before a trigger
            // use up the budget sooner.
            WarpToPos(PathSliceBuilder::WorldPositionFromRowCol(1, col, z + 1.0f), col, safetyCounter - 5);
        } else {
            print(foundCol, target.z);
            WarpToPos(target, foundCol, safetyCounter - 1);
        }
        return;
    }
    int32_t row = 0;
    int32_t col = 0;
    builder->GetRowColFromWorldPos(pos + Vector3(0.0f, 0.66f, 0.0f), row, col);
    // The last resort keeps the character's current row and column, goes to the last probed z and
    // starts 3 units up, without any check that the lane is free.
    const Vector3 target = PathSliceBuilder::WorldPositionFromRowCol(row, col, probeZ) + Vector3(0.0f, 3.0f, 0.0f);
    Log::WriteError("No safe continue spot found. Warping from " + Text(pos) + " to " + Text(target) + " limitNear " +
                    Text(builder->LimitNearZ) + " limitFar " + Text(builder->LimitFarZ()) + " followOverride " +
                    Text(builder->FollowTargetZOverride));
    print(col, target.z);
    WarpToPos(target, col, safetyCounter - 1);
}

// Checks the landing with a box cast, adjusts its height, moves the character and informs the
// level and the camera. Only then does it act on a hole, because the new search reads the position
// written here. Outside the Default and RailSlide modes it does nothing.
void MainCharacterController::WarpToPos(const Vector3& pos, int32_t col, int32_t safetyCounter) {
    LevelController* level = LevelController::instance();
    if (level == nullptr) return;
    if (level->CurrentGameMode != Enums::GameMode::Default && level->CurrentGameMode != Enums::GameMode::RailSlide) return;
    // A column of -127 cancels the warp before anything is changed.
    if (col == -127) return;
    const GeneralConfigsAsset* tuning = Tuning();
    const float laneWidth = tuning != nullptr ? tuning->LaneWidth : 0.0f;

    float landingY = pos.y;
    float landingZ = pos.z;
    bool retry = false;
    // Centred 3 ahead with a half depth of 3, the box covers pos.z to pos.z + 6.
    const Vector3 center(LevelController::GetLaneXPos(LevelController::GetClosestLane(pos.x), 1), pos.y, pos.z + 3.0f);
    // A half width of 0.4 lanes makes the box 0.8 lanes wide, so it stays inside its own lane and
    // doesn't pick up objects that fill only the next one.
    const Vector3 halfExtents(laneWidth * 0.4f, laneWidth * 6.0f, 3.0f);
    std::array<engine::RaycastHit, 4> hits{};
    const int32_t count =
        engine::Physics::BoxCastNonAlloc(center, halfExtents, Vector3(0.0f, -1.0f, 0.0f), hits, engine::Quaternion::identity(), 3.0f,
                                         Gval::LayerMask_Ground() | Gval::LayerMask_Trigger(), engine::QueryTriggerInteraction::Collide);
    const int32_t triggerLayers = Gval::LayerMask_Trigger();
    for (int32_t i = 0; i < count; ++i) {
        engine::Collider* collider = hits[static_cast<size_t>(i)].collider();
        if (collider == nullptr) continue;
        engine::GameObject* object = collider->gameObject();
        // This test must stay ahead of the trigger layer test below; otherwise a hole on a trigger
        // layer would be skipped and never cause a retry.
        if (const LevelTrigger* trigger = object->GetComponent<LevelTrigger>()) {
            if (trigger->GlobalType == Brisko::Base::GLOBALTYPE::Hole) {
                Log::WriteError("Tried to warp on top of a hole. This is bad. Need to warp again. center " + Text(center) +
                                " attemptedPos " + Text(pos));
                // The character is still moved to this point, so the retry starts its search 2
                // units further on.
                landingZ += 2.0f;
                retry = true;
                break;
            }
            continue;
        }
        // The layer is an index and the mask holds bits, hence the shift: layer 8 is tested as
        // 256.
        if (((1 << object->layer()) & triggerLayers) != 0) continue;
        // Trigger obstacles and indestructible objects are not used as a surface to land on; the
        // loop goes on to the next hit.
        if (const LaneObject* laneObject = object->GetComponent<LaneObject>()) {
            if (laneObject->ObjectType == Enums::LaneObjectType::Obstacle_Trigger ||
                laneObject->destroyType == Enums::LaneObjectDestroyType::Indestructible) {
                continue;
            }
        }
        // Every collider lands on the top of its world bounds (not only boxes).
        const MovementController* active = ActiveController.get();
        // A top at 3 and a character height of 2 give a landing y of 5.5. This replaces the
        // requested height, including any raise the caller added. The first accepted collider
        // decides, and later hits are not looked at.
        landingY = collider->bounds().max().y + (active != nullptr ? active->CharacterHeight() : 0.0f) + 0.5f;
        landingZ += 0.5f;
        break;
    }

    // Must be read before the transform is written, or the distance reported to the level would be
    // 0.
    const float oldZ = transform()->position().z;
    // Movement is stopped and the lane changed before the position is written, so the position set
    // below has the last word.
    if (MovementController* active = ActiveController.get()) active->ForceStopAllMovement();
    if (BasicRunnerController* basic = BasicRunner.get()) basic->ChangeLane(col - 1);
    transform()->position(Vector3(pos.x, landingY, landingZ));
    // Rounds up: a move of 10.3 is reported as 11, a move back of 10.3 as -10.
    level->PlayerMovedForward(static_cast<int32_t>(std::ceil(landingZ - oldZ)), characterType);
    if (characterType == Enums::CharacterType::Player) {
        if (CameraController* cameras = CameraController::instance(); cameras != nullptr && cameras->RunningCameraDolly) {
            // A landing at or above the camera limit aims the camera at the ground height instead.
            // With a limit of 10, a landing at 8 gives 8, and one at 12 gives the ground's y.
            cameras->RunningCameraDolly->TriggerY(landingY < level->CurrentMaxCameraY() ? landingY : level->CurrentGroundY(), false);
        }
    }
    if (retry) {
        // A counter of 2 allows one more search, called with 1. A counter of 1 stops here, and the
        // character is left 10 units above the landing point.
        if (safetyCounter - 1 >= 1) {
            MoveToSafeContinueSpot(safetyCounter - 1);
        } else {
            const Vector3 landing(pos.x, landingY, landingZ);
            Log::WriteError("Safety counter tripped. pos " + Text(landing));
            transform()->position(landing + Vector3(0.0f, 10.0f, 0.0f));
        }
    }
}

// ---- steering queries (nothing in the game asks them yet) ----

engine::RaycastHit MainCharacterController::RaycastObjectInLane(int32_t lane, const Vector3& pos, float distance) const {
    const BasicRunnerController* basic = BasicRunner.get();
    const engine::SphereCollider* stand = basic != nullptr ? basic->StandCollider.get() : nullptr;
    const Vector3 center = stand != nullptr ? stand->center() : Vector3();
    const float radius = stand != nullptr ? stand->radius() : 0.0f;
    const Vector3 start(LevelController::GetLaneXPos(lane, 1), pos.y + center.y + radius, pos.z + center.z);
    engine::RaycastHit hit;
    engine::Physics::Linecast(start, start + Vector3(0.0f, 0.0f, distance), hit, Gval::LayerMask_Ground());
    return hit;
}

// Compares the free length of the own lane and its two neighbours, each increased by a bonus for a
// ramp ahead. It only answers the question and moves nothing.
MainCharacterController::SafeLane MainCharacterController::GetSafestLane(engine::Transform* transformObj, int32_t currentLane,
                                                                           float minDistance) const {
    const PathSliceBuilder* builder = PathSliceBuilder::Instance();
    if (builder == nullptr || transformObj == nullptr) return SafeLane(currentLane, false, false, false, false);
    const Vector3 pos = transformObj->position();
    int32_t row = 0;
    int32_t col = 0;
    builder->GetRowColFromWorldPos(pos + Vector3(0.0f, 0.66f, 0.0f), row, col);
    const float probeZ = ProbeZ(pos.z);
    float left = LaneSafeDistanceLeft(row, col - 1, probeZ, true, 0.0f);
    float right = LaneSafeDistanceLeft(row, col + 1, probeZ, true, 0.0f);
    float own = LaneSafeDistanceLeft(row, col, probeZ, true, 0.0f);
    const float up = LaneSafeDistanceLeft(row + 1, col, probeZ, true, 0.0f);
    // A ramp met in a lane within twice the distance makes it the way to go.
    auto rampBonus = [&](int32_t lane) {
        const engine::RaycastHit hit = RaycastObjectInLane(lane, pos, 2.0f * minDistance);
        const engine::Collider* collider = hit.collider();
        return collider != nullptr && ((1 << collider->gameObject()->layer()) & Gval::LayerMask_Ramp()) != 0 ? 100.0f : 0.0f;
    };
    // Columns 0 to 2 are lanes -1 to 1, so the left neighbour col - 1 is lane col - 2. The check
    // keeps lanes off the road from being cast at all.
    if (col - 1 >= 0) left += rampBonus(col - 2);
    if (col + 1 <= 2) right += rampBonus(col);
    own += rampBonus(col - 1);
    // A side lane must have more than 2 units and be strictly better than the own lane. On a tie
    // with the own lane, the character stays where it is.
    if (left > 2.0f && left > own && left > right) return SafeLane(-1, false, false, false, false);
    if (right > 2.0f && right > own && right > left) return SafeLane(1, false, false, false, false);
    if (own > 2.0f && own >= left && own >= right) return SafeLane(0, false, false, false, false);
    const bool jump = up <= 2.0f;
    return SafeLane(currentLane, jump, !jump, false, false);
}

// Sorts the objects met by a box cast into left, middle and right of the character and collects
// flags for each. Without a standing collider it returns the middle entry with its flags unset.
MainCharacterController::SafeLane MainCharacterController::GetSafeLaneBoxCast(float checkDistance) const {
    std::array<SafeLane, 3> lanes{SafeLane(-1, false, false, false, false), SafeLane(0, false, false, false, false),
                                  SafeLane(1, false, false, false, false)};
    const BasicRunnerController* basic = BasicRunner.get();
    const engine::SphereCollider* stand = basic != nullptr ? basic->StandCollider.get() : nullptr;
    if (stand == nullptr) return lanes[1];
    const GeneralConfigsAsset* tuning = Tuning();
    const float laneWidth = tuning != nullptr ? tuning->LaneWidth : 0.0f;
    const float r = stand->radius();
    const Vector3 pos = transform()->position();
    const Vector3 center(pos.x, pos.y + stand->center().y, ProbeZ(pos.z));
    const MovementController* active = ActiveController.get();
    Vector3 direction = active != nullptr ? active->Movement : Vector3(0.0f, 0.0f, 1.0f);
    // A character at rest has no direction to cast in, so straight ahead is used.
    if (direction.sqrMagnitude() <= 0.0f) direction = Vector3(0.0f, 0.0f, 1.0f);
    // The buffer holds two hits, so at most two objects influence the answer.
    std::array<engine::RaycastHit, 2> hits{};
    const int32_t count = engine::Physics::BoxCastNonAlloc(center, Vector3(2.0f * r + laneWidth, 4.0f * r, 2.0f * r), direction, hits,
                                                           engine::Quaternion::identity(), checkDistance,
                                                           Gval::LayerMask_Obstacle() | Gval::LayerMask_Trigger());
    for (int32_t i = 0; i < count; ++i) {
        const engine::Collider* collider = hits[static_cast<size_t>(i)].collider();
        // The collider may sit on a child, so the LaneObject is searched for up the hierarchy.
        // Hits without one are ignored.
        const LaneObject* object = collider != nullptr ? collider->gameObject()->GetComponentInParent<LaneObject>() : nullptr;
        if (object == nullptr) continue;
        const Vector3 at = object->transform()->position();
        const float dx = at.x - pos.x;
        SafeLane& lane = lanes[dx < 0.0f ? 0 : (dx > 0.0f ? 2 : 1)];
        const bool hole = object->HoleSize != Enums::HOLESIZE::NoHole;
        const bool ramp = static_cast<bool>(object->RampCollider);
        if (object->ObjectType == Enums::LaneObjectType::Obstacle_H1) lane.needToJump = true;
        // A hole or a ramp doesn't make a lane bad; it only asks for a move. A height difference
        // of 0.1 or more asks for a slide, a smaller one for a jump.
        if (!hole && !ramp) {
            lane.isBad = true;
        } else if (std::fabs(at.y - pos.y) >= 0.1f) {
            lane.needToSlide = true;
        } else {
            lane.needToJump = true;
        }
        // Flags are only ever added, so a second object in the same lane can't clear what the
        // first one set.
        lane.isHole = lane.isHole || hole;
        lane.isRamp = lane.isRamp || ramp;
    }
    // The middle is preferred, then the right. The left is returned even when it is bad too, so
    // the caller has to read isBad.
    if (!lanes[1].isBad) return lanes[1];
    return !lanes[2].isBad ? lanes[2] : lanes[0];
}
