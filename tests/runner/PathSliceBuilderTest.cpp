// The road scan of PathSliceBuilder on hand-placed boxes and triggers in the headless physics world, on the
// fixed 60 Hz clock, with a level stand-in that only supplies the activated road's far end. The rows sit as
// in the level scene: row r's rays at (r + 0.5) layers above the ground, each column in its lane.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "level/LevelTrigger.h"
#include "runner/LaneState.h"
#include "runner/PathSliceBuilder.h"
#include "runner/RunnerTestFixture.h"
#include "support/CountingAllocator.h"

namespace runner_test {
namespace {

using engine::Vector3;
using FieldType = PathSliceBuilder::FieldType;
using ForceChange = PathSliceBuilder::ForceChange;
using LaneSlices = PathSliceBuilder::LaneSlices;

// With 5 per layer the five rows' rays run at y 2.5, 7.5, 12.5, 17.5 and 22.5.
constexpr float kLayer = 5.0f;  // the fixture's LayerHeight
constexpr float kRow0Y = 0.5f * kLayer;

// One slice as the tests expect it.
struct S {
    // The order of the fields matters: the tables below fill them by position as {type, start,
    // end, force}, and leave the force out where None is expected.
    FieldType type;
    float start;
    float end;
    ForceChange force = ForceChange::None;
};

// Prints a cell's slices, oldest first, for SCOPED_TRACE, so a failed check shows the whole cell
// and not just the one value that differed. An empty cell gives an empty string.
std::string Describe(const LaneSlices& cell) {
    std::string out;
    for (int32_t p = 0; p < cell.CountSlices; ++p) {
        // The slots form a ring, so the oldest slice need not sit in slot 0. With 50 slots and the
        // oldest in slot 11, p = 45 reads slot 56 % 50 = 6.
        const PathSliceBuilder::Slice& s = cell.Slices[static_cast<size_t>((cell.FirstSliceIndex() + p) % LaneSlices::MaxSlices)];
        char buffer[96];
        std::snprintf(buffer, sizeof(buffer), "[%s %.3f..%.3f %s] ", engine::EnumToString(s.MyFieldType).c_str(),
                      static_cast<double>(s.MyStartPosZ), static_cast<double>(s.EndZ()), engine::EnumToString(s.ForceChange).c_str());
        out += buffer;
    }
    return out;
}

class PathSliceBuilderTest : public RunnerTest {
protected:
    // Each test starts from one builder with its lane grid filled in, its cells at z 0 and the
    // road's end far away at 10000, so the end of the road limits a scan just where a test lowers
    // it. The scan itself is idle, because DelaySeconds is infinite until a test sets it; tests
    // that call TryStep or DoStep directly do not need it.
    void SetUp() override {
        RunnerTest::SetUp();
        MakeLevel(0.0f);
        level_->zPosFarActivated = 10000.0f;
        level_->zPosForNextBlock = 10000.0f;
        builder_ = engine::GameObject::Create("PathSliceBuilder")->AddComponent<PathSliceBuilder>();
        // The builder must have registered itself as the instance by the time AddComponent
        // returns, with no frame run in between.
        ASSERT_EQ(PathSliceBuilder::Instance(), builder_);
        for (int32_t row = 0; row < PathSliceBuilder::CountRows; ++row) {
            for (int32_t col = 0; col < PathSliceBuilder::CountCols; ++col) {
                PathSliceBuilder::LaneInfo& info = builder_->LaneInfos[static_cast<size_t>(row * 3 + col)];
                // Columns 0, 1 and 2 land at x -2.5, 0 and 2.5. The flat index is row * 3 + col,
                // so row 2, column 2 is entry 8, the one the ring test passes to InitSlices.
                info.Offset = engine::Vector2(static_cast<float>(col - 1) * 2.5f, (static_cast<float>(row) + 0.5f) * kLayer);
                info.Row = static_cast<uint8_t>(row);
                info.Col = static_cast<uint8_t>(col);
            }
        }
        // The reset comes after the lane infos are filled, so the cells start over with the
        // finished grid in place.
        builder_->ResetToNewYHeightAndZPos(0.0f, 0.0f);
    }

    // Returns the builder's own cell, not a copy: tests that write through it change the state the
    // next step works from.
    LaneSlices& Cell(int32_t row, int32_t col) { return builder_->MyLaneSlices[static_cast<size_t>(row)][static_cast<size_t>(col)]; }

    // A box in the middle lane at row 0's height from z `from` to `to` on a layer.
    engine::BoxCollider* Block(float from, float to, const char* layer = "Obstacle", float x = 0.0f) {
        return Box("Block", layer, Vector3(x, kRow0Y, 0.5f * (from + to)), Vector3(2.0f, 2.0f, to - from));
    }

    // The cell's slices from the oldest, each with its type, start, end and force.
    void ExpectSlices(const LaneSlices& cell, std::initializer_list<S> expected) {
        SCOPED_TRACE(Describe(cell));
        // A wrong count returns from this helper before the loop reads slots that hold no current
        // slice. It leaves just the helper: the calling test goes on.
        ASSERT_EQ(cell.CountSlices, static_cast<int32_t>(expected.size()));
        int32_t p = 0;
        for (const S& e : expected) {
            const PathSliceBuilder::Slice& s = cell.Slices[static_cast<size_t>((cell.FirstSliceIndex() + p) % LaneSlices::MaxSlices)];
            EXPECT_EQ(s.MyFieldType, e.type) << "slice " << p;
            EXPECT_NEAR(s.MyStartPosZ, e.start, 1e-3f) << "slice " << p;
            EXPECT_NEAR(s.EndZ(), e.end, 1e-3f) << "slice " << p;
            EXPECT_EQ(s.ForceChange, e.force) << "slice " << p;
            ++p;
        }
    }

    // How many steps the cells have taken so far (every step here casts the full 50).
    int32_t StepsTaken() {
        int32_t steps = 0;
        for (int32_t row = 0; row < 5; ++row)
            for (int32_t col = 0; col < 3; ++col) steps += static_cast<int32_t>(std::lround(Cell(row, col).CurrentPos.z / 50.0f));
        return steps;
    }

    // A hash of every cell's slices, oldest first.
    uint64_t GridHash() {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        for (int32_t row = 0; row < 5; ++row) {
            for (int32_t col = 0; col < 3; ++col) {
                const LaneSlices& cell = Cell(row, col);
                // The count goes in first, so the boundary between one cell's slices and the next
                // cell's is part of the hash.
                mix(static_cast<uint64_t>(cell.CountSlices));
                for (int32_t p = 0; p < cell.CountSlices; ++p) {
                    const PathSliceBuilder::Slice& s = cell.Slices[static_cast<size_t>((cell.FirstSliceIndex() + p) % 50)];
                    // The raw bits are mixed, not a rounded value, so a difference in the last bit
                    // of a float changes the input. The repeat test asks for exact equality, not
                    // closeness.
                    mix(std::bit_cast<uint32_t>(s.MyStartPosZ));
                    mix(std::bit_cast<uint32_t>(s.Distance));
                    // The shift binds tighter than the or: the type sits above bit 8 and the force
                    // below it, so the two do not overlap while a force value stays under 256.
                    mix(static_cast<uint64_t>(s.MyFieldType) << 8 | static_cast<uint64_t>(s.ForceChange));
                }
            }
        }
        return h;
    }

    // `count` boxes of a seeded generator along [0, length) over the three lanes and the five rows.
    std::vector<engine::GameObject*> SeededRoad(uint32_t seed, int32_t count, float length) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> z(0.0f, length);
        std::uniform_real_distribution<float> depth(0.3f, 12.0f);
        std::uniform_int_distribution<int32_t> lane(-1, 1);
        std::uniform_int_distribution<int32_t> height(0, 4);
        std::uniform_int_distribution<int32_t> kind(0, 5);
        std::vector<engine::GameObject*> objects;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t k = kind(random);
            // Of the six equally likely kinds, 0 is a ramp, 1 a trigger and 2 to 5 are obstacles,
            // so about two thirds of the boxes are obstacles.
            const char* layer = k == 0 ? "Ramp" : k == 1 ? "Trigger" : "Obstacle";
            const Vector3 center(static_cast<float>(lane(random)) * 2.5f, (static_cast<float>(height(random)) + 0.5f) * kLayer, z(random));
            // A height of 3 centred on a row's ray stays within that row's layer of 5, so a box
            // meets the ray of one row. The objects are returned so that a test can remove the
            // road again.
            objects.push_back(Box("Seeded", layer, center, Vector3(2.0f, 3.0f, depth(random)))->gameObject());
        }
        return objects;
    }

    // Not owned: the builder is a component of the game object that SetUp creates.
    PathSliceBuilder* builder_ = nullptr;
};

// ---- pacing ----

TEST_F(PathSliceBuilderTest, TheScanWaitsForItsDelayAndThenPrintsItsStart) {
    // The flag is static and outlives this test, which is why it is switched off again below.
    PathSliceBuilder::PrintScanStart = true;
    testing::internal::CaptureStdout();
    Frames(120);
    EXPECT_EQ(StepsTaken(), 0) << "plus infinity: idle";
    builder_->DelaySeconds = 0.5f;
    // 29 frames are 0.483 s, just short of the delay. The 6 frames after them bring the total to
    // 0.583 s, which leaves room for a tick even at 30 ticks a second, one in two frames.
    Frames(29);
    EXPECT_EQ(StepsTaken(), 0) << "still waiting";
    Frames(6);
    EXPECT_GT(StepsTaken(), 0) << "running after half a second";
    // Fetching the text also ends the capture. Comparing the whole output proves the line is
    // printed once, not on each tick.
    const std::string out = testing::internal::GetCapturedStdout();
    PathSliceBuilder::PrintScanStart = false;
    EXPECT_EQ(out, "path scan started\n");
}

// One tick is one cell's step, so the steps taken in 60 frames, one second, give the tick rate
// directly. The rate is 30 times the speed ratio, with the ratio held at 1 or more.
TEST_F(PathSliceBuilderTest, TicksFollowTheRunSpeedButNeverFallBelowThirtyASecond) {
    const Character c = RunningCharacter(Vector3(0.0f, 0.0f, 0.0f));
    struct Case {
        int32_t speedSteps;  // 5 units each on a base speed of 20
        float mult;
        int32_t ticks;
    };
    // The speeds are 20 - 10 = 10, 20 and 20 + 20 = 40, so the ratios are 0.5, 1 and 2. The first
    // would give 15 ticks but is held at 30; the last gives 60, one in each frame.
    for (const Case& k : {Case{-2, 0.5f, 30}, Case{0, 1.0f, 30}, Case{4, 2.0f, 60}}) {
        SCOPED_TRACE(k.mult);
        RuntimeStatisticsBase::Set(RUNTIMESTAT::SpeedIncreaseCount, k.speedSteps);
        // Checks the premise before the scan is measured: if the speed ratio were off, the tick
        // count would say nothing about the pacing.
        ASSERT_FLOAT_EQ(c.hub->ActiveController->SpeedModifiedMult(), k.mult);
        // The cells go back to z 0 so that StepsTaken counts this case alone, and the accumulated
        // time is cleared so that no part of a tick carries over from the case before.
        builder_->ResetToNewYHeightAndZPos(0.0f, 0.0f);
        builder_->DeltaTimeAccumulated = 0.0f;
        builder_->DelaySeconds = 0.0f;
        Frames(60);
        // A tick may fall on either side of the window's edge, hence the tolerance of one.
        EXPECT_NEAR(StepsTaken(), k.ticks, 1);
    }
    // A speed of 0 makes the ratio infinite and the tick 0: it counts as a 30th of a second, and the frame
    // ends.
    tuning_->BasicRunnerSettings.MovementSpeed = 0.0f;
    // One speed step keeps the dividend above zero: 5 / 0 is infinite, while no step would leave 0
    // / 0, which is not a number and would be another case.
    RuntimeStatisticsBase::Set(RUNTIMESTAT::SpeedIncreaseCount, 1);
    ASSERT_TRUE(std::isinf(c.hub->ActiveController->SpeedModifiedMult()));
    // The reset does not touch DelaySeconds, which is still 0 from the last case, so the scan goes
    // on without being started again.
    builder_->ResetToNewYHeightAndZPos(0.0f, 0.0f);
    builder_->DeltaTimeAccumulated = 0.0f;
    Frames(60);
    EXPECT_NEAR(StepsTaken(), 30, 1);
}

TEST_F(PathSliceBuilderTest, TheSweepRunsUpEachLaneInTurnAndRetriesTheFirstCellOnAShortRoad) {
    // Too little road: the first cell is retried, nothing advances.
    level_->zPosFarActivated = 45.0f;
    // The scan keeps 40 units clear of the activated end, so a far end at 45 leaves 5, below the
    // 10 a step needs. The 30 frames give about 15 attempts, and each must leave the row, the
    // column and somethingDone where they were.
    builder_->DelaySeconds = 0.0f;
    Frames(30);
    EXPECT_EQ(builder_->CurrentRow, 0);
    EXPECT_EQ(builder_->CurrentCol, 0);
    EXPECT_EQ(builder_->somethingDone, 0);
    EXPECT_EQ(StepsTaken(), 0);
    // With road, cell by cell: rows 0..4 of lane 0, then lanes 1 and 2.
    level_->zPosFarActivated = 10000.0f;
    // Holds each cell's flat index, row * 3 + col, in the order in which the cells first left z 0.
    std::vector<int32_t> order;
    // A full sweep is 15 ticks, or 30 frames at two frames a tick, so 40 frames are enough; the
    // loop ends as soon as the 15 cells have shown up.
    for (int32_t frame = 0; frame < 40 && order.size() < 15; ++frame) {
        Frames(1);
        for (int32_t col = 0; col < 3; ++col)
            for (int32_t row = 0; row < 5; ++row)
                if (Cell(row, col).CurrentPos.z > 0.0f && std::find(order.begin(), order.end(), row * 3 + col) == order.end())
                    order.push_back(row * 3 + col);
    }
    // Flat indices 0, 3, 6, 9, 12 are rows 0 to 4 of lane 0. Going upward matters because a row
    // may not pass the one below it: the lower row has to move first for the upper one to have
    // room.
    EXPECT_EQ(order, (std::vector<int32_t>{0, 3, 6, 9, 12, 1, 4, 7, 10, 13, 2, 5, 8, 11, 14}));
}

// The camera and the ground height are put in the level before the second builder exists, because
// it picks both up when it starts.
TEST_F(PathSliceBuilderTest, TheNearLimitFollowsTheCameraOrTheOverrideAfterEachSweep) {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->transform()->position(Vector3(0.0f, 3.0f, 7.0f));
    level_->MainCamera = camera;
    level_->CurrentGroundY(2.0f);
    PathSliceBuilder* builder = engine::GameObject::Create("Second")->AddComponent<PathSliceBuilder>();
    // The lane grid is handed over before the builder's first frame, in which it sets up its
    // cells.
    builder->LaneInfos = builder_->LaneInfos;
    Frames(1);
    // After that frame the camera's z of 7 is both the near limit and the z the cells start from,
    // the ground height of 2 is the offset, and the scan is idle with an infinite delay.
    EXPECT_EQ(builder->FollowTargetZ.get(), camera->transform());
    EXPECT_FLOAT_EQ(builder->LimitNearZ, 7.0f);
    EXPECT_FLOAT_EQ(builder->YOffset, 2.0f);
    EXPECT_FLOAT_EQ(builder->MyLaneSlices[3][1].CurrentPos.z, 7.0f);
    EXPECT_TRUE(std::isinf(builder->DelaySeconds));

    builder->DelaySeconds = 0.0f;
    camera->transform()->position(Vector3(0.0f, 3.0f, 60.0f));
    // The limit is renewed at the end of a sweep, not on each tick, and a sweep takes 15 ticks or
    // 30 frames. Fewer frames would still show the 7.
    Frames(31);  // a little over one sweep
    EXPECT_FLOAT_EQ(builder->LimitNearZ, 60.0f);
    // The override replaces the camera's position and is not combined with it: the limit goes back
    // from 60 to 12 although the camera still stands at 60.
    builder->FollowTargetZOverride = 12.0f;
    Frames(31);
    EXPECT_FLOAT_EQ(builder->LimitNearZ, 12.0f);
}

// ---- one cell ----

TEST_F(PathSliceBuilderTest, AFreeRoadGrowsOneGoodSliceUpToFortyBeforeTheActivatedEnd) {
    // The scan may go to 130 - 40 = 90. The first step covers 0..50 and the second just the 40
    // left, which join the same free slice instead of opening another.
    level_->zPosFarActivated = 130.0f;
    EXPECT_EQ(builder_->TryStep(0, 1), 1);
    ExpectSlices(Cell(0, 1), {{FieldType::Good, 0.0f, 50.0f}});
    EXPECT_EQ(builder_->TryStep(0, 1), 1);
    ExpectSlices(Cell(0, 1), {{FieldType::Good, 0.0f, 90.0f}});
    EXPECT_EQ(builder_->TryStep(0, 1), 0) << "nothing left to scan";
    EXPECT_FLOAT_EQ(Cell(0, 1).CurrentPos.z, 90.0f);

    // Below 10 units: nothing; the row above never passes the row below.
    builder_->ResetToNewYHeightAndZPos(0.0f, 0.0f);
    // 49.9 - 40 leaves 9.9, just under the 10 a step needs.
    level_->zPosFarActivated = 49.9f;
    EXPECT_EQ(builder_->TryStep(0, 0), 0);
    // The refused step still leaves the cell with its one opening slice.
    EXPECT_EQ(Cell(0, 0).CountSlices, 1);
    level_->zPosFarActivated = 1000.0f;
    // Each cell is compared with the one below it in the same column. Row 1 gets its step once row
    // 0 stands at 50, and is refused again when it has caught up there.
    EXPECT_EQ(builder_->TryStep(1, 0), 0) << "row 0 has not been scanned";
    EXPECT_EQ(builder_->TryStep(0, 0), 1);
    EXPECT_EQ(builder_->TryStep(1, 0), 1);
    EXPECT_EQ(builder_->TryStep(1, 0), 0);
    EXPECT_FLOAT_EQ(Cell(1, 0).CurrentPos.z, 50.0f);
}

// Each case is one ray over 0..50 in the middle lane. The expected slices cover the road without
// gaps: each begins where the one before it ends.
TEST_F(PathSliceBuilderTest, OneStepTurnsTheHitsIntoSlices) {
    struct Box3 {
        float from, to;
        // The default lets a plain pair such as {10, 12} stand for an obstacle.
        const char* layer = "Obstacle";
    };
    struct Case {
        const char* name;
        std::vector<Box3> boxes;
        std::vector<S> slices;
    };
    using F = FieldType;
    using C = ForceChange;
    // A free slice up to 50 closes a case when the last blocked slice ends within the ray. Where
    // the obstacle reaches past it, as 40..60 does, the blocked slice comes last and no free one
    // follows, because what lies beyond is left to the next step.
    const std::vector<Case> cases = {
        {"a gap of 2 is merged", {{10, 12}, {14, 16}}, {{F::Good, 0, 10}, {F::Bad, 10, 16}, {F::Good, 16, 50}}},
        {"a gap of 2.5 is free", {{10, 12}, {14.5f, 16}},
         {{F::Good, 0, 10}, {F::Bad, 10, 12}, {F::Good, 12, 14.5f}, {F::Bad, 14.5f, 16}, {F::Good, 16, 50}}},
        {"overlapping and inner boxes", {{10, 20}, {12, 14}, {18, 24}}, {{F::Good, 0, 10}, {F::Bad, 10, 24}, {F::Good, 24, 50}}},
        // The free slice before a ramp ends Up; the blocked slice before a further obstacle carries its force;
        // the last blocked slice carries the last entry's.
        {"forces",
         {{10, 12, "Ramp"}, {20, 21, "Trigger"}, {30, 32}},
         {{F::Good, 0, 10, C::Up},
          {F::Bad, 10, 10.564f, C::Trigger},
          {F::Good, 10.564f, 20, C::Trigger},
          {F::Bad, 20, 21, C::None},
          {F::Good, 21, 30, C::None},
          {F::Bad, 30, 32, C::None},
          {F::Good, 32, 50}}},
        {"the last force", {{10, 12}, {20, 21, "Trigger"}},
         {{F::Good, 0, 10}, {F::Bad, 10, 12, C::Trigger}, {F::Good, 12, 20, C::Trigger}, {F::Bad, 20, 21, C::Trigger}, {F::Good, 21, 50}}},
        {"an obstacle past the ray's end stays open", {{40, 60}}, {{F::Good, 0, 40}, {F::Bad, 40, 60}}},
        {"after a gap too", {{10, 12}, {40, 60}},
         {{F::Good, 0, 10}, {F::Bad, 10, 12}, {F::Good, 12, 40}, {F::Bad, 40, 60}}},
    };
    // A gap has to be wider than this to count as free: 12..14 is exactly 2 and is swallowed by
    // the blocked slice, 12..14.5 is 2.5 and stays.
    builder_->MinSpaceForGoodSlice = 2.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<engine::GameObject*> objects;
        for (const Box3& b : k.boxes) {
            // A ramp blocks 2 x 1.41 x its smallest size: 0.564.
            engine::BoxCollider* box = std::string(b.layer) == "Ramp"
                                           ? Box("Ramp", "Ramp", Vector3(0.0f, kRow0Y, b.from + 0.1f), Vector3(2.0f, 2.0f, 0.2f))
                                           : Block(b.from, b.to, b.layer);
            // Kept for removal, as the cases share one physics world.
            objects.push_back(box->gameObject());
        }
        // Empties the cell and puts it back at z 0, so that the single step below scans 0..50 for
        // each case.
        builder_->ResetToNewYHeightAndZPos(0.0f, 0.0f);
        EXPECT_EQ(builder_->TryStep(0, 1), 1);
        const LaneSlices& cell = Cell(0, 1);
        SCOPED_TRACE(Describe(cell));
        // Ends the test on a wrong count, before the loop reads slots outside the current slices.
        ASSERT_EQ(cell.CountSlices, static_cast<int32_t>(k.slices.size()));
        for (size_t p = 0; p < k.slices.size(); ++p) {
            const PathSliceBuilder::Slice& s = cell.Slices[(static_cast<size_t>(cell.FirstSliceIndex()) + p) % 50];
            EXPECT_EQ(s.MyFieldType, k.slices[p].type) << p;
            EXPECT_NEAR(s.MyStartPosZ, k.slices[p].start, 1e-3f) << p;
            EXPECT_NEAR(s.EndZ(), k.slices[p].end, 1e-3f) << p;
            EXPECT_EQ(s.ForceChange, k.slices[p].force) << p;
        }
        // Removed at once, not at the end of a frame: no frame runs between the cases, and the
        // next ray would otherwise hit these boxes too.
        for (engine::GameObject* o : objects) engine::Object::DestroyImmediate(o);
    }
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

TEST_F(PathSliceBuilderTest, ABlockedSliceReachingPastTheRayGoesOnAndOnlyGrowsFromInside) {
    // 40..60 reaches past the first ray (0..50); the next ray starts inside it and does not see it.
    Block(40.0f, 60.0f);
    // An inner box the second ray hits: inside the recorded interval, it only extends the blocked slice.
    Block(52.0f, 55.0f);
    // This ray sees the front of 40..60 but ends at 50. The cell records the interval 40..60,
    // which is how the next step knows that it starts inside a collider.
    builder_->TryStep(0, 1);
    EXPECT_FLOAT_EQ(Cell(0, 1).InsideColliderAfterZ, 40.0f);
    EXPECT_FLOAT_EQ(Cell(0, 1).InsideColliderUntilZ, 60.0f);
    builder_->TryStep(0, 1);
    // The second ray covers 50..100 and hits the inner box at 52, within the recorded 40..60. The
    // blocked slice then runs to the ray's end at 100 instead of closing at 60; the third ray
    // meets nothing and opens the free slice there.
    ExpectSlices(Cell(0, 1), {{FieldType::Good, 0, 40}, {FieldType::Bad, 40, 100}});
    builder_->TryStep(0, 1);
    ExpectSlices(Cell(0, 1), {{FieldType::Good, 0, 40}, {FieldType::Bad, 40, 100}, {FieldType::Good, 100, 150}});

    // Without an inner box the blocked slice closes where the collider ends.
    builder_->ResetToNewYHeightAndZPos(0.0f, 0.0f);
    // Placed in the right lane, out of reach of the boxes left standing in the middle one.
    Block(40.0f, 60.0f, "Obstacle", 2.5f);
    builder_->TryStep(0, 2);
    builder_->TryStep(0, 2);
    // The second ray hits nothing, so the recorded end at 60 closes the blocked slice and the rest
    // up to 100 is free.
    ExpectSlices(Cell(0, 2), {{FieldType::Good, 0, 40}, {FieldType::Bad, 40, 60}, {FieldType::Good, 60, 100}});

    // A collider longer than a ray: no slice shrinks, starts keep rising.
    Block(20.0f, 140.0f, "Obstacle", -2.5f);
    // The four rays end at 50, 100, 150 and 200. The second lies wholly inside the collider and
    // hits nothing, yet must not open a free slice; the third closes the blocked one at 140.
    for (int32_t i = 0; i < 4; ++i) builder_->TryStep(0, 0);
    ExpectSlices(Cell(0, 0), {{FieldType::Good, 0, 20}, {FieldType::Bad, 20, 140}, {FieldType::Good, 140, 200}});

    // After a free gap, an obstacle reaching past the end that is not the last to begin there (so not in
    // the recorded interval) is blocked from its entry on, and stays blocked into the next step.
    builder_->ResetToNewYHeightAndZPos(0.0f, 0.0f);
    // The collider 20..140 from above still stands in this lane, so the first ray meets fronts at
    // 5, 20 and 30. The last to begin, 30..60, is the one recorded, although 20..140 reaches
    // farther.
    Block(5.0f, 8.0f, "Obstacle", -2.5f);
    Block(30.0f, 60.0f, "Obstacle", -2.5f);
    builder_->TryStep(0, 0);
    EXPECT_FLOAT_EQ(Cell(0, 0).InsideColliderAfterZ, 30.0f);
    ExpectSlices(Cell(0, 0), {{FieldType::Good, 0, 5}, {FieldType::Bad, 5, 8}, {FieldType::Good, 8, 20}, {FieldType::Bad, 20, 140}});
    builder_->TryStep(0, 0);
    // The recorded interval ends at 60, but the blocked slice already reaches 140. The free slice
    // opened by the second step cannot start before that, so it has no length yet and starts still
    // do not fall.
    ExpectSlices(Cell(0, 0),
                 {{FieldType::Good, 0, 5}, {FieldType::Bad, 5, 8}, {FieldType::Good, 8, 20}, {FieldType::Bad, 20, 140}, {FieldType::Good, 140, 140}});
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

TEST_F(PathSliceBuilderTest, AFirstHitJustPastAnOpenBlockedSliceGrowsIt) {
    // 40..49.995 ends within 0.01 of the ray's end: left open. The next ray's first hit begins within 0.01
    // past it but outside the recorded interval: the blocked slice runs on to that hit's exit.
    Block(40.0f, 49.995f);
    // The first box ends 0.005 before the ray's end at 50, and this one begins 0.009 after the
    // first ends. Both distances are inside the 0.01 tolerance, but 50.004 lies outside the
    // recorded 40..49.995.
    Block(50.004f, 55.0f);
    builder_->TryStep(0, 1);
    ExpectSlices(Cell(0, 1), {{FieldType::Good, 0, 40}, {FieldType::Bad, 40, 49.995f}});
    builder_->TryStep(0, 1);
    // The gap of 0.009 leaves no free slice of its own: the blocked slice grows over it to 55.
    ExpectSlices(Cell(0, 1), {{FieldType::Good, 0, 40}, {FieldType::Bad, 40, 55}, {FieldType::Good, 55, 100}});
}

TEST_F(PathSliceBuilderTest, TriggersMarkedIgnoredLeaveNoTraceAndScaledOrRoundCollidersBlockTheirWorldLength) {
    engine::BoxCollider* ignored = Block(10.0f, 12.0f, "Trigger");
    // The mark has to drop the hit altogether. If it were merely unblocked, the free slice 0..20
    // would still be split at 10 or carry a force from there.
    ignored->gameObject()->AddComponent<LevelTrigger>()->sliceBuilderIgnore = true;
    Block(20.0f, 22.0f, "Trigger")->gameObject()->AddComponent<LevelTrigger>();
    builder_->TryStep(0, 1);
    // The free slice gets its force from the trigger at 20 that ends it, and the last blocked
    // slice from the last entry, which is the same trigger.
    ExpectSlices(Cell(0, 1), {{FieldType::Good, 0, 20, ForceChange::Trigger},
                              {FieldType::Bad, 20, 22, ForceChange::Trigger},
                              {FieldType::Good, 22, 50}});

    // A unit box scaled to 6 along z blocks 6 (its local size would leave 5 of it free); a sphere its bounds.
    engine::BoxCollider* scaled = Box("Scaled", "Obstacle", Vector3(-2.5f, kRow0Y, 20.0f), Vector3(1.0f, 1.0f, 1.0f));
    // The size stays 1 and the scale makes it 6 long, so it blocks 17..23 around 20.
    scaled->transform()->localScale(Vector3(2.0f, 2.0f, 6.0f));
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    ball->layer(Layer("Obstacle"));
    ball->transform()->position(Vector3(2.5f, kRow0Y, 30.0f));
    // The ray passes through the centre, where the sphere is as deep as its bounds: 30 - 1.5 =
    // 28.5 to 31.5.
    ball->AddComponent<engine::SphereCollider>()->radius(1.5f);
    builder_->TryStep(0, 0);
    builder_->TryStep(0, 2);
    ExpectSlices(Cell(0, 0), {{FieldType::Good, 0, 17}, {FieldType::Bad, 17, 23}, {FieldType::Good, 23, 50}});
    ExpectSlices(Cell(0, 2), {{FieldType::Good, 0, 28.5f}, {FieldType::Bad, 28.5f, 31.5f}, {FieldType::Good, 31.5f, 50}});
}

TEST_F(PathSliceBuilderTest, TwentyOneHitsKeepTheNearestTwentyAndAnUnhandledLayerBlocksOneUnit) {
    // Box i spans 1 + 2i to 1.5 + 2i, so the 21 lie within the first ray, the last at 41..41.5.
    // The gaps are 1.5 wide and count as free here, where MinSpaceForGoodSlice is left as it
    // comes.
    for (int32_t i = 0; i < 21; ++i) Block(1.0f + 2.0f * static_cast<float>(i), 1.5f + 2.0f * static_cast<float>(i));
    builder_->TryStep(0, 1);
    EXPECT_EQ(log.count(engine::LogType::Error, "PathSliceBuilder - RaycastResults array not big enough. Start pos (0.00, 2.50, 0.00)"), 1);
    const LaneSlices& cell = Cell(0, 1);
    // One free slice lies before the first box, 19 between the 20 boxes and one behind the last.
    EXPECT_EQ(cell.CountSlices, 41) << "20 blocked, 21 free";
    // SliceIndex is the slot of the newest slice, the one still open. It starts at 39.5, the end
    // of the twentieth box (39..39.5).
    const PathSliceBuilder::Slice& last = cell.Slices[static_cast<size_t>(cell.SliceIndex)];
    EXPECT_EQ(last.MyFieldType, FieldType::Good);
    EXPECT_NEAR(last.MyStartPosZ, 39.5f, 1e-4f) << "the 21st box (41..41.5) is not seen";

    // A layer name missing from the table puts bit 31 in the ray's mask: a collider on layer 31 is hit, and
    // its layer is none the scan knows.
    const int32_t rampLayer = Layer("Ramp");
    // The layer's number was looked up before this, since its name no longer leads to it once it
    // is cleared.
    engine::LayerMask::SetLayerName(rampLayer, "");
    // The layer values are held by Gval, so a changed name table has no effect on the scan until
    // they are reloaded.
    Gval::ReloadLayers();
    engine::GameObject* odd = engine::GameObject::Create("Odd");
    odd->layer(31);
    odd->transform()->position(Vector3(-2.5f, kRow0Y, 10.0f));
    odd->AddComponent<engine::BoxCollider>()->size(Vector3(2.0f, 2.0f, 4.0f));
    builder_->TryStep(0, 0);
    // The name table is shared by the whole program, so the name is put back and the layers are
    // loaded again for the tests that follow.
    engine::LayerMask::SetLayerName(rampLayer, "Ramp");
    Gval::ReloadLayers();
    EXPECT_EQ(log.count(engine::LogType::Error, "PathSliceBuilder - Unhandled layer 31 path /Odd pos (-2.50, 2.50, 10.00)"), 1);
    // The box spans 8..12, but on an unknown layer the scan counts a single unit from the entry,
    // 8..9, and leaves the rest free.
    ExpectSlices(Cell(0, 0), {{FieldType::Good, 0, 8}, {FieldType::Bad, 8, 9}, {FieldType::Good, 9, 50}});
}

TEST_F(PathSliceBuilderTest, AMissingSliceBelowIsReportedTwicePerReset) {
    builder_->TryStep(0, 1);
    // Row 0 restarted from 20 while row 1 still stands at 0.
    LaneSlices& row0 = Cell(0, 1);
    // Makes the situation by hand: the oldest slice of row 0 starts at 20, so a search for row 1's
    // z of 0 finds none, while 70 puts row 0 far enough ahead for row 1 to be allowed to try.
    row0.NearZ = 20.0f;
    row0.InitSlices(0, 1, builder_->LaneInfos[1]);
    row0.CurrentPos.z = 70.0f;
    // Each of the four attempts is refused, but the message is logged for the first two alone,
    // which keeps a stuck cell from filling the log.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(builder_->TryStep(1, 1), 0);
    EXPECT_EQ(log.count(engine::LogType::Error, "PathSliceBuilder - No slice below. posZ 0 posY 0.0 row 1 col 1"), 2);
    // The reset clears the message count as well. The posY in the text is the ground height and
    // not the ray's: 1.25 prints as 1.2 with one decimal.
    builder_->ResetToNewYHeight(1.25f);
    builder_->TryStep(0, 1);
    builder_->TryStep(0, 1);
    // A slice's start is kept twice, in the slice and in the StartPosZ array, so both are moved to
    // keep them equal. Nothing then covers z 0.
    Cell(0, 1).Slices[0].MyStartPosZ = 5.0f;
    Cell(0, 1).StartPosZ[0] = 5.0f;
    EXPECT_EQ(builder_->TryStep(1, 1), 0);
    EXPECT_EQ(log.count(engine::LogType::Error, "No slice below. posZ 0 posY 1.2 row 1 col 1"), 1) << "counted again after the reset";
}

// ---- ring ----

TEST_F(PathSliceBuilderTest, TheRingReusesItsOldestSlotAndDropsSlicesBehindTheNearLimit) {
    LaneSlices& cell = Cell(2, 2);
    // InitSlices opens the first slice at NearZ, so NearZ has to be set before the call.
    cell.NearZ = 0.0f;
    cell.InitSlices(2, 2, builder_->LaneInfos[8]);
    // With the limit far behind, no slice is dropped for its position, and the ring's size alone
    // decides what is kept.
    builder_->LimitNearZ = -1000.0f;
    // Each call closes the open slice at the given z and opens the next one there. With the slice
    // from InitSlices that makes 61, starting at 0 to 60, of which the last 50 stay: 11 to 60.
    for (int32_t i = 1; i <= 60; ++i) cell.EndSlice(i % 2 ? FieldType::Bad : FieldType::Good, static_cast<float>(i), ForceChange::None, builder_);
    EXPECT_EQ(cell.CountSlices, 50);
    // The slice starting at n sits in slot n % 50, so the newest is in slot 10 and the oldest,
    // starting at 11, in slot 11.
    EXPECT_EQ(cell.SliceIndex, 60 % 50);
    EXPECT_FLOAT_EQ(cell.Slices[static_cast<size_t>(cell.FirstSliceIndex())].MyStartPosZ, 11.0f);
    EXPECT_FLOAT_EQ(cell.NearZ, 10.0f) << "the oldest kept before the last slot was written";
    // Walks the ring in age order across its wrap from slot 49 to slot 0; FindSlice relies on
    // starts that rise in this order.
    for (int32_t p = 1; p < 50; ++p) {
        EXPECT_LT(cell.StartPosZ[static_cast<size_t>((cell.FirstSliceIndex() + p - 1) % 50)],
                  cell.StartPosZ[static_cast<size_t>((cell.FirstSliceIndex() + p) % 50)]);
    }
    // Everything behind the near limit goes, but two stay.
    builder_->LimitNearZ = 1000.0f;
    // Two older slices stay, starting at 59 and 60, and the new one from 61 makes three.
    cell.EndSlice(FieldType::Good, 61.0f, ForceChange::None, builder_);
    EXPECT_EQ(cell.CountSlices, 3);
    EXPECT_FLOAT_EQ(cell.Slices[static_cast<size_t>(cell.FirstSliceIndex())].MyStartPosZ, 59.0f);
    // Now 59..60 lies wholly behind 60.5 and goes, while 60..61 still reaches past the limit and
    // stays. The ring holds the starts 60, 61 and 62.
    builder_->LimitNearZ = 60.5f;
    cell.EndSlice(FieldType::Good, 62.0f, ForceChange::None, builder_);
    EXPECT_EQ(cell.CountSlices, 3);
    EXPECT_FLOAT_EQ(cell.NearZ, 60.0f);
    // FindSlice: none on an empty cell, the open slice beyond the newest.
    EXPECT_EQ(Cell(4, 0).FindSlice(0.0f), -1);
    EXPECT_EQ(cell.FindSlice(500.0f), cell.SliceIndex);
    // 61.5 falls in 61..62, the slice before the open one; adding 49 modulo 50 steps one slot back
    // without going below zero.
    EXPECT_EQ(cell.FindSlice(61.5f), (cell.SliceIndex + 49) % 50);
}

TEST_F(PathSliceBuilderTest, LinearAndBisectingSearchesAgreeAroundTheirBorder) {
    // FindSlice searches linearly up to 11 slices and by bisection above that, so the counts lie
    // on both sides of the change, with a full ring as the last.
    for (const int32_t count : {11, 12, 13, 50}) {
        SCOPED_TRACE(count);
        LaneSlices& cell = Cell(1, 1);
        cell.NearZ = 3.0f;
        cell.InitSlices(1, 1, builder_->LaneInfos[4]);
        builder_->LimitNearZ = -1000.0f;
        // Uneven lengths, and a ring that has wrapped for 50.
        float z = 3.0f;
        // InitSlices has already opened one slice, so count - 1 calls reach the count. For 50
        // there are 17 more, which overwrite the oldest and move the first slice away from slot 0.
        for (int32_t i = 1; i < count + (count == 50 ? 17 : 0); ++i) {
            // The lengths run through 1.5, 2.5, 3.5 and 0.5. The starts are multiples of 0.5,
            // exact in a float, so the queries in steps of 0.25 below also hit each start exactly.
            z += 0.5f + static_cast<float>(i % 4);
            cell.EndSlice(FieldType::Good, z, ForceChange::None, builder_);
        }
        ASSERT_EQ(cell.CountSlices, count);
        const int32_t first = cell.FirstSliceIndex();
        // Starts at the oldest slice, because before it the two searches answer differently, and
        // runs past the newest start into the open slice.
        for (float q = cell.StartPosZ[static_cast<size_t>(first)]; q < z + 5.0f; q += 0.25f) {
            // The reference is a plain walk over the ring: the last slice whose start is not
            // beyond q. A q right on a border belongs to the slice that starts there.
            int32_t expected = -1;
            for (int32_t p = 0; p < count; ++p)
                if (cell.StartPosZ[static_cast<size_t>((first + p) % 50)] <= q) expected = (first + p) % 50;
            EXPECT_EQ(cell.FindSlice(q), expected) << q;
        }
        // Before the oldest slice the linear search reports none and the bisection settles on the
        // first, so a result of -1 cannot be counted on with 12 slices or more.
        if (count <= 11) {
            EXPECT_EQ(cell.FindSlice(0.0f), -1);
        } else {
            EXPECT_EQ(cell.FindSlice(0.0f), first) << "bisection: the oldest before it";
        }
    }
}

TEST_F(PathSliceBuilderTest, OverASeededRoadStartsRiseInEveryCellAndTheGridIsTheSameEachTime) {
    uint64_t hashes[2] = {};
    for (uint64_t& hash : hashes) {
        std::vector<engine::GameObject*> road = SeededRoad(41u, 200, 1500.0f);
        builder_->MinSpaceForGoodSlice = 2.0f;
        // Position, accumulated time and delay are set anew in both rounds, so that the ticks fall
        // on the same frames and the hashes can be compared.
        builder_->ResetToNewYHeightAndZPos(0.0f, 0.0f);
        builder_->DeltaTimeAccumulated = 0.0f;
        builder_->DelaySeconds = 0.0f;
        // 900 frames are 450 ticks, or 30 steps for each of the 15 cells if none is refused: about
        // 1500 units, the length of the road.
        for (int32_t frame = 0; frame < 900; ++frame) {
            Frames(1);
            for (int32_t row = 0; row < 5; ++row) {
                for (int32_t col = 0; col < 3; ++col) {
                    const LaneSlices& cell = Cell(row, col);
                    for (int32_t p = 1; p < cell.CountSlices; ++p) {
                        const size_t a = static_cast<size_t>((cell.FirstSliceIndex() + p - 1) % 50);
                        const size_t b = static_cast<size_t>((cell.FirstSliceIndex() + p) % 50);
                        // Equal starts are allowed, because a free slice can have no length when
                        // the blocked slice before it already reaches farther.
                        ASSERT_LE(cell.StartPosZ[a], cell.StartPosZ[b]) << "frame " << frame << " cell " << row << "," << col;
                        ASSERT_GE(cell.Slices[a].Distance, 0.0f);
                        // Neighbouring slices must meet, without a gap or an overlap. The newest
                        // slice is never a here, as it has no successor to meet.
                        ASSERT_NEAR(cell.Slices[a].EndZ(), cell.Slices[b].MyStartPosZ, 1e-3f);
                    }
                }
            }
        }
        EXPECT_GT(Cell(4, 2).CurrentPos.z, 1000.0f);
        hash = GridHash();
        // Stops the scan before the road goes. The road is removed because the next round builds
        // its own, and leftovers would double the boxes.
        builder_->DelaySeconds = std::numeric_limits<float>::infinity();
        for (engine::GameObject* o : road) engine::Object::DestroyImmediate(o);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

TEST_F(PathSliceBuilderTest, SixHundredScanningFramesOverAHundredBoxesAllocateNothing) {
    SeededRoad(7u, 100, 1500.0f);
    builder_->DelaySeconds = 0.0f;
    // A first sweep before the counter exists, so that what is allocated once on first use is not
    // counted.
    Frames(30);
    tibbo::test::AllocationCounter counter;
    // Update is called directly instead of through Frames, which leaves the rest of a frame out of
    // the count.
    for (int32_t frame = 0; frame < 600; ++frame) builder_->Update();
    EXPECT_EQ(counter.count(), 0u);
    // Proves that the scan was really running while it was counted: an idle builder would allocate
    // nothing either. The frames and updates come to about 315 ticks, or 21 steps and 1050 units a
    // cell.
    EXPECT_GT(Cell(0, 0).CurrentPos.z, 900.0f);
}

// ---- grid and lane state ----

TEST_F(PathSliceBuilderTest, GridAndWorldPositions) {
    // Starts outside the grid, so that an output left unwritten cannot pass for row or column 0.
    int32_t row = -1;
    int32_t col = -1;
    builder_->GetRowColFromWorldPos(Vector3(-2.0f, 0.66f, 0.0f), row, col);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);
    // 8.0 lies just above row 1's ray at 7.5 and gives row 2. A height above the top row gives row
    // 1 and not the last row.
    builder_->GetRowColFromWorldPos(Vector3(0.0f, 8.0f, 0.0f), row, col);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 1);
    builder_->GetRowColFromWorldPos(Vector3(2.0f, 500.0f, 0.0f), row, col);
    EXPECT_EQ(row, 1) << "above every row";
    EXPECT_EQ(col, 2);
    // Rows 0, 1 and 2 share the height of one layer; row 4 gives three layers. The z is passed
    // through unchanged.
    for (int32_t r : {0, 1, 2}) EXPECT_EQ(PathSliceBuilder::WorldPositionFromRowCol(r, 0, 4.0f), Vector3(-2.5f, kLayer, 4.0f));
    EXPECT_EQ(PathSliceBuilder::WorldPositionFromRowCol(4, 2, 4.0f), Vector3(2.5f, 3.0f * kLayer, 4.0f));
    // Row 3 of 3 columns: 3 * 3 + 2 = 11, and back again by division and remainder.
    EXPECT_EQ(PathSliceBuilder::Array2dTo1d(3, 2, 3), 11);
    PathSliceBuilder::Array1dTo2d(11, 3, row, col);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 2);
    // DoStep scans only the row and column it is restricted to.
    builder_->UseOnlyRow = 0;
    builder_->UseOnlyCol = 2;
    builder_->DoStep();
    EXPECT_EQ(StepsTaken(), 1);
    EXPECT_FLOAT_EQ(Cell(0, 2).CurrentPos.z, 50.0f);
    builder_->UseOnlyCol = -1;
    builder_->DoStep();
    EXPECT_EQ(StepsTaken(), 4);
}

TEST(LaneStateTest, FlagsAndTheObstacleFront) {
    using Enums::LaneStateFlags;
    // A default state names lane 0, while one made from flags alone names NoLane, so the two must
    // not be mixed up as "nothing set".
    const LaneState none;
    EXPECT_EQ(none.lane, 0);
    EXPECT_EQ(static_cast<uint16_t>(none.flags), 0);
    EXPECT_TRUE(none.CheckFlag(LaneStateFlags{})) << "no bits: true";
    LaneState empty = LaneStateFlags::Empty;
    EXPECT_EQ(empty.lane, LaneState::NoLane);
    // Tested with isnan because a NaN is unequal even to itself.
    EXPECT_TRUE(std::isnan(empty.obstacleY));
    EXPECT_TRUE(std::isnan(empty.obstacleTopY));
    EXPECT_EQ(empty.obstacleFrontZ, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(empty.collider.get(), nullptr);
    EXPECT_EQ(LaneState(LaneStateFlags::Jump, -1).lane, -1);

    // The front starts at minus infinity, meaning none yet, so the first value is taken although
    // it is larger. After that a farther front, 8 behind 5, is refused.
    EXPECT_TRUE(empty.TrySetObstacleZ(5.0f));
    EXPECT_FALSE(empty.TrySetObstacleZ(8.0f));
    EXPECT_EQ(empty.obstacleFrontZ, 5.0f);
    // The given flags say in which states the comparison is skipped, and one match is enough. The
    // state has neither Hole nor Ramp, so 8 is refused as before; with Empty among them it
    // replaces 5.
    EXPECT_FALSE(empty.TrySetObstacleZIgnoreState(8.0f, LaneStateFlags::Hole | LaneStateFlags::Ramp));
    EXPECT_TRUE(empty.TrySetObstacleZIgnoreState(8.0f, LaneStateFlags::Empty | LaneStateFlags::Ramp));
    EXPECT_EQ(empty.obstacleFrontZ, 8.0f);

    LaneState s = LaneStateFlags::Jump | LaneStateFlags::Hole;
    // CheckFlag wants the whole set of bits present, CheckFlagAny at least one of them.
    EXPECT_TRUE(s.CheckFlag(LaneStateFlags::Jump | LaneStateFlags::Hole));
    EXPECT_FALSE(s.CheckFlag(LaneStateFlags::Jump | LaneStateFlags::Slide));
    EXPECT_TRUE(s.CheckFlagAny(LaneStateFlags::Jump | LaneStateFlags::Slide));
    EXPECT_FALSE(s.CheckFlagAny(LaneStateFlags::Slide));
    s.SetFlag(LaneStateFlags::Slide, true);
    s.ClearFlag(LaneStateFlags::Jump);
    s.EnableFlag(LaneStateFlags::LandToTopOfObstacle);
    // Jump is gone, while Hole, Slide and LandToTopOfObstacle remain. Comparing numbers pins the
    // bit values of the enum, not just its names.
    EXPECT_EQ(static_cast<uint16_t>(s.flags), 8 | 32 | 2048);
    s.SetFlag(LaneStateFlags::All, false);
    EXPECT_EQ(static_cast<uint16_t>(s.flags), 0);
}

// ---- with the searches ----

TEST_F(PathSliceBuilderTest, AfterTheScanTheSafeLaneSearchFindsTheFreeLane) {
    Character c = RunningCharacter(Vector3(0.0f, 0.0f, 10.0f));
    MainCharacterController* hub = c.hub;
    // Walls at 12..14, just ahead of the runner at 10, in the middle and right lanes; the left
    // lane stays open.
    for (float x : {0.0f, 2.5f}) {
        engine::BoxCollider* wall = Block(12.0f, 14.0f, "Obstacle", x);
        wall->GetComponent<LaneObject>()->destroyType = Enums::LaneObjectDestroyType::Indestructible;
    }
    // The search reads the scanned slices and not the physics world: before a scan it finds no
    // lane, logs the error and leaves the runner where he stands.
    hub->MoveToSafeLane(false, false);
    EXPECT_EQ(log.count(engine::LogType::Error, "No safe lane found from rowOrig 0 colOrig 1"), 1) << "an empty grid";
    EXPECT_NEAR(hub->transform()->position().x, 0.0f, 1e-4f);

    // Three rounds take the cells to 150, well past the walls at 14.
    for (int32_t i = 0; i < 3; ++i) builder_->DoStep();
    hub->MoveToSafeLane(false, false);
    const Vector3 p = hub->transform()->position();
    EXPECT_NEAR(p.x, -2.5f, 1e-4f);
    EXPECT_NEAR(p.z, 10.0f, 1e-4f);
    // The log still holds the one message from the first call, so the second added none.
    EXPECT_EQ(log.count(engine::LogType::Error, "No safe lane found"), 1);
}

TEST_F(PathSliceBuilderTest, AContinueSpotPastAHoleLandsBeyondIt) {
    Character c = RunningCharacter(Vector3(0.0f, 0.0f, 10.0f));
    // A hole across the road, from below it to above row 0's rays.
    engine::BoxCollider* hole = Box("Hole", "Trigger", Vector3(0.0f, 0.0f, 26.0f), Vector3(8.0f, 6.0f, 28.0f));
    // The box spans z 12..40, x -4..4 and y -3..3: it crosses the rays of the three lanes in row 0
    // and stays below row 1's at 7.5.
    hole->gameObject()->AddComponent<LevelTrigger>()->GlobalType = Brisko::Base::GLOBALTYPE::Hole;
    for (int32_t i = 0; i < 3; ++i) builder_->DoStep();
    // The hole shows up in the slices as an ordinary blocked stretch with the trigger's force; the
    // three steps end at 150.
    ExpectSlices(Cell(0, 0), {{FieldType::Good, 0, 12, ForceChange::Trigger},
                              {FieldType::Bad, 12, 40, ForceChange::Trigger},
                              {FieldType::Good, 40, 150}});
    c.hub->MoveToSafeContinueSpot(20);
    const Vector3 p = c.hub->transform()->position();
    // The runner starts at 10, before the hole, and has to come down in the free slice that begins
    // at 40, within its first 5 units.
    EXPECT_GT(p.z, 40.0f);
    EXPECT_LT(p.z, 45.0f);
    EXPECT_EQ(log.count(engine::LogType::Error, "hole"), 0);
}

}  // namespace
}  // namespace runner_test
