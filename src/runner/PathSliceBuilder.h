#pragma once
// The picture of the road ahead of the player that the safe-lane and continue-spot searches read: a grid
// of 5 rows (heights, row 0 the lowest) by 3 columns (lanes, column 0 the left one), each cell a ring of
// up to 50 slices along z that are free (Good) or blocked (Bad), with how each one ends.
//
// The scan: each cell casts one forward ray per tick of its turn (up to RayDistance, never past the
// activated road's far end less 40, and a higher row never past the row below), turns the obstacles,
// ramps and level triggers it hits into blocked intervals, and grows or closes its slices; a collider
// that reaches past a ray's end keeps its slice open into the next step. One cell is scanned per tick,
// ticking faster with the player's run speed.
//
// One instance per level scene, reached through Instance(). The storage is fixed: nothing here allocates
// after creation. Main thread only.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/serialize/EnumNames.h"

class PathSliceBuilder : public engine::Behaviour {
public:
    enum class FieldType : uint8_t { Good = 0, Great = 1, Ramp = 2, Bad = 3 };
    enum class GroundType : uint8_t { Grounded = 0, Air = 1 };
    enum class ForceChange : uint8_t { None = 0, Left = 1, Right = 2, Up = 3, Down = 4, Trigger = 5 };
    friend engine::EnumTable<FieldType> EnumNames(FieldType) {
        static constexpr engine::EnumEntry<FieldType> kNames[] = {
            {"Good", FieldType::Good}, {"Great", FieldType::Great}, {"Ramp", FieldType::Ramp}, {"Bad", FieldType::Bad}};
        return kNames;
    }
    friend engine::EnumTable<GroundType> EnumNames(GroundType) {
        static constexpr engine::EnumEntry<GroundType> kNames[] = {{"Grounded", GroundType::Grounded}, {"Air", GroundType::Air}};
        return kNames;
    }
    friend engine::EnumTable<ForceChange> EnumNames(ForceChange) {
        static constexpr engine::EnumEntry<ForceChange> kNames[] = {
            {"None", ForceChange::None}, {"Left", ForceChange::Left}, {"Right", ForceChange::Right},
            {"Up", ForceChange::Up},     {"Down", ForceChange::Down}, {"Trigger", ForceChange::Trigger}};
        return kNames;
    }

    static constexpr int32_t CountRows = 5;
    static constexpr int32_t CountCols = 3;

    // Per cell (index row * 3 + col): where the cell's ray runs and what its slices start as.
    struct LaneInfo {
        // x: the ray's lateral position; y: the row's height above the grid's base.
        engine::Vector2 Offset;
        uint8_t Row = 0;
        uint8_t Col = 0;
        FieldType DefaultFieldType = FieldType::Good;
        GroundType DefaultGroundType = GroundType::Grounded;

        template <class F>
        static void Fields(F& f) {
            f("Offset", &LaneInfo::Offset)("Row", &LaneInfo::Row)("Col", &LaneInfo::Col)(
                "DefaultFieldType", &LaneInfo::DefaultFieldType)("DefaultGroundType", &LaneInfo::DefaultGroundType);
        }
    };

    // One z interval of a cell.
    struct Slice {
        static constexpr float SliceResolution = 1.0f;
        float MyStartPosZ = 0.0f;
        // Its length: it ends at MyStartPosZ + Distance.
        float Distance = 0.0f;
        int32_t CountSnapshots = 0;
        float ExactEntryPointZ = 0.0f;
        FieldType MyFieldType = FieldType::Good;
        GroundType MyGroundType = GroundType::Grounded;
        // How the slice ended.
        PathSliceBuilder::ForceChange ForceChange = PathSliceBuilder::ForceChange::None;
        uint8_t BuildDone = 0;

        float StartPosZ() const { return MyStartPosZ; }
        float EndZ() const { return MyStartPosZ + Distance; }
    };

    static_assert(sizeof(Slice) == 20);

    // The slices of one cell, a ring from the oldest (FirstSliceIndex) to the open one (SliceIndex).
    struct LaneSlices {
        static constexpr int32_t MaxSlices = 50;
        int32_t Row = 0;
        int32_t Col = 0;
        std::array<Slice, MaxSlices> Slices{};
        int32_t CountSlices = 0;
        int32_t SliceIndex = 0;
        // 1: initialise the cell before its next scan step.
        uint8_t NeedReset = 1;
        // z: how far the cell has been scanned.
        engine::Vector3 CurrentPos;
        float NearZ = 0.0f;
        float FarZ = 0.0f;
        float InsideColliderAfterZ = -std::numeric_limits<float>::infinity();
        float InsideColliderUntilZ = -std::numeric_limits<float>::infinity();
        // The start z of each ring slot, kept in step with Slices.
        std::array<float, MaxSlices> StartPosZ{};

        // One open slice at NearZ of the cell's default type.
        void InitSlices(int32_t row, int32_t col, const LaneInfo& info);
        // The open slice reaches endZ.
        void GrowCurrentSlice(float endZ);
        // Closes the open slice at endPosZ (ended by forceChange) and opens one of nextSliceFieldType there;
        // slices ending before the builder's near limit are dropped (two are always kept).
        void EndSlice(FieldType nextSliceFieldType, float endPosZ, PathSliceBuilder::ForceChange forceChange,
                      const PathSliceBuilder* builder);
        // The ring index of the newest slice starting at or before worldPosZ (the oldest when z lies
        // before it), -1 when the cell holds none.
        int32_t FindSlice(float worldPosZ) const;
        int32_t FirstSliceIndex() const;
    };

    // One hit of a scan ray as the z interval it blocks and how it ends a free slice before it.
    struct RaycastHitEntryExit {
        float EntryZ = 0.0f;
        float ExitZ = 0.0f;
        PathSliceBuilder::ForceChange ForceChange = PathSliceBuilder::ForceChange::None;
        RaycastHitEntryExit() = default;
        RaycastHitEntryExit(float entryZ, float exitZ, PathSliceBuilder::ForceChange forceChange)
            : EntryZ(entryZ), ExitZ(exitZ), ForceChange(forceChange) {}
    };

    static constexpr int32_t MaxRaycastHits = 20;
    // The scan never ticks slower than this.
    static constexpr float MaxTickSeconds = 1.0f / 30.0f;
    // Prefix of the builder's messages.
    static constexpr const char* DP = "PathSliceBuilder - ";

    static PathSliceBuilder* Instance() { return instance_; }
    // The headless game prints "path scan started" when the delay runs out.
    static inline bool PrintScanStart = false;

    // ---- fields, in declaration order ----
    // The object whose z sets the near limit (the main camera).
    engine::Ptr<engine::Transform> FollowTargetZ;
    // Used instead of FollowTargetZ when not NaN.
    float FollowTargetZOverride = std::numeric_limits<float>::quiet_NaN();
    // Missing-slice-below messages since the last reset.
    int32_t noSliceBelowErrorPrinted = 0;
    // Debug switches; the game reads none of them.
    bool PrintDebugs = false;
    bool DebugDrawsEditor = false;
    bool ResetEditor = false;
    bool DoOneStep = false;
    bool DebugMe = false;
    // Slices ending before it may be dropped.
    float LimitNearZ = 0.0f;
    // Road length generated before the scan starts.
    float MaxDistanceAfterTarget = 100.0f;
    // The longest single ray.
    float RayDistance = 50.0f;
    // The grid's base height (the ground).
    float YOffset = 0.0f;
    // A gap between two obstacles up to this long is still blocked.
    float MinSpaceForGoodSlice = 0.0f;
    // Sizes for drawing the slices while debugging.
    float GizmosCubeWidth = 0.55f;
    float GizmosCubeHeight = 0.1f;
    float GizmosCubeAlpha = 0.3f;
    float GizmosSpacingBetweenSlices = 0.1f;
    // DoStep only on this row or column (-1: all).
    int32_t UseOnlyRow = -1;
    int32_t UseOnlyCol = -1;
    std::array<LaneInfo, CountRows * CountCols> LaneInfos{};
    // Seconds to wait before scanning; plus infinity while idle.
    float DelaySeconds = std::numeric_limits<float>::infinity();
    engine::Ptr<engine::Transform> MyTransform;
    std::array<engine::Ptr<engine::Collider>, 1> resultCols{};
    // The result buffer of every ray.
    std::array<engine::RaycastHit, MaxRaycastHits> RaycastResults{};
    // The grid: [row][col].
    std::array<std::array<LaneSlices, CountCols>, CountRows> MyLaneSlices{};
    // The sorted hits of the current step (capacity for every hit, reserved at creation).
    std::vector<RaycastHitEntryExit> ListEntryExit;
    // The cell that the next tick scans.
    int32_t CurrentRow = 0;
    int32_t CurrentCol = 0;
    // Unspent scan time.
    float DeltaTimeAccumulated = 0.0f;
    // 1 after the first successful step since the last reset.
    int32_t somethingDone = 0;

    template <class F>
    static void Fields(F& f) {
        f("MaxDistanceAfterTarget", &PathSliceBuilder::MaxDistanceAfterTarget)("RayDistance", &PathSliceBuilder::RayDistance)(
            "MinSpaceForGoodSlice", &PathSliceBuilder::MinSpaceForGoodSlice)("LaneInfos", &PathSliceBuilder::LaneInfos);
    }

    void Awake() override;
    // Follows the level's main camera and starts the grid at the level's ground height (idle until the
    // level sets DelaySeconds).
    void Start() override;
    // The pacing: one cell per tick, rows 0..4 of lane 0, then lanes 1 and 2.
    void Update() override;
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

    // The far end of the activated road less 40: no ray reaches beyond it.
    float LimitFarZ() const;
    // Restarts the whole grid at base height posY: every cell re-initialises at its next step from LimitNearZ.
    void ResetToNewYHeight(float posY);
    // The near limit moves to posZ first.
    void ResetToNewYHeightAndZPos(float posY, float posZ) {
        LimitNearZ = posZ;
        ResetToNewYHeight(posY);
    }
    // Scans one cell once: 1 when it cast its ray, 0 when there was nothing to do.
    int32_t TryStep(int32_t row, int32_t col);
    // TryStep on every cell (rows outer, columns inner), restricted by UseOnlyRow and UseOnlyCol.
    void DoStep();
    // The cell of a world point: column by the lane, row by the first row threshold above the point (row 1
    // when none is).
    void GetRowColFromWorldPos(const engine::Vector3& position, int32_t& row, int32_t& col) const;
    // A cell's position at z (rows 0, 1 and 2 all one layer above the ground).
    static engine::Vector3 WorldPositionFromRowCol(int32_t row, int32_t col, float z);
    static constexpr int32_t Array2dTo1d(int32_t row, int32_t col, int32_t width) { return col + row * width; }
    static constexpr void Array1dTo2d(int32_t index, int32_t width, int32_t& row, int32_t& col) {
        row = index / width;
        col = index % width;
    }

private:
    // The ray's hits (the first countHit of RaycastResults) as entry/exit intervals sorted by entry; raises
    // the cell's inside-collider interval for colliders that reach the end of the ray.
    void SortRaycastHits(int32_t countHit, std::vector<RaycastHitEntryExit>& outList, int32_t row, int32_t col, float startZ,
                         float distanceAvailable);
    // The inside-collider rule of the walk over the sorted hits.
    void HandleInsideCollider(LaneSlices& cell, const RaycastHitEntryExit& entry, int32_t row, int32_t col, FieldType& currentType,
                              float& extent);

    bool scanning_ = false;
private:
    static inline PathSliceBuilder* instance_ = nullptr;
};
