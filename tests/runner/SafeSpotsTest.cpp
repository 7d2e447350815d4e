// The hub's safe-lane and continue-spot searches and the warp that ends them, on a slice grid the fixture
// fills slice by slice (row 0 is the floor below the running row 1) and, for the landing, real colliders
// in the headless physics world.
#include <cmath>
#include <initializer_list>
#include <string>

#include "level/LevelTrigger.h"
#include "runner/PathSliceBuilder.h"
#include "runner/RunnerTestFixture.h"
#include "support/CountingAllocator.h"

namespace runner_test {
namespace {

using engine::Vector3;
using FieldType = PathSliceBuilder::FieldType;
using ForceChange = PathSliceBuilder::ForceChange;

constexpr float kZ = 10.0f;       // where the runner stands
constexpr float kProbe = 11.0f;   // the front of its stand collider + 0.4

struct Piece {
    FieldType type;
    float end;
    ForceChange force = ForceChange::None;
};

class SafeSpotsTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        MakeLevel(0.0f);
        engine::GameObject* object = engine::GameObject::Create("PathSliceBuilder");
        builder_ = object->AddComponent<PathSliceBuilder>();
        ASSERT_EQ(PathSliceBuilder::Instance(), builder_);
        for (int32_t row = 0; row < PathSliceBuilder::CountRows; ++row) {
            for (int32_t col = 0; col < PathSliceBuilder::CountCols; ++col) {
                PathSliceBuilder::LaneInfo& info = builder_->LaneInfos[static_cast<size_t>(row * 3 + col)];
                // Row thresholds: row 0 below the ground, row 1 up to half a layer above it, ...
                info.Offset = engine::Vector2(static_cast<float>(col - 1) * 2.5f, (static_cast<float>(row) - 0.5f) * 5.0f);
            }
        }
        builder_->LimitNearZ = -1000.0f;
        c_ = RunningCharacter(Vector3(0.0f, 0.0f, kZ));
        hub_ = c_.hub;
        level_->zPosForNextBlock = 1000.0f;
        Floor();
    }

    // The cell's slices from z `from`: each piece ends at its end; beyond the last nothing is free.
    void Fill(int32_t row, int32_t col, std::initializer_list<Piece> pieces, float from = -100.0f) {
        PathSliceBuilder::LaneSlices& cell = builder_->MyLaneSlices[static_cast<size_t>(row)][static_cast<size_t>(col)];
        cell.NearZ = from;
        cell.InitSlices(row, col, builder_->LaneInfos[static_cast<size_t>(row * 3 + col)]);
        const Piece* p = pieces.begin();
        cell.Slices[0].MyFieldType = p->type;
        for (; p != pieces.end(); ++p) {
            const FieldType next = p + 1 != pieces.end() ? (p + 1)->type : FieldType::Bad;
            cell.EndSlice(next, p->end, p->force, builder_);
        }
    }
    // A cell free for `length` from the probe point.
    void Free(int32_t row, int32_t col, float length) {
        Fill(row, col, {{FieldType::Bad, kProbe - 1.0f}, {FieldType::Good, kProbe + length}});
    }
    // The floor row: solid ground under every lane.
    void Floor() {
        for (int32_t col = 0; col < 3; ++col) Fill(0, col, {{FieldType::Good, 2000.0f}});
    }
    // Every cell above the floor blocked.
    void BlockAll() {
        for (int32_t row = 1; row < 5; ++row)
            for (int32_t col = 0; col < 3; ++col) Fill(row, col, {{FieldType::Bad, 2000.0f}});
    }

    Vector3 Position() const { return hub_->transform()->position(); }
    void ExpectAt(const Vector3& expected) const {
        const Vector3 p = Position();
        EXPECT_NEAR(p.x, expected.x, 1e-4f);
        EXPECT_NEAR(p.y, expected.y, 1e-4f);
        EXPECT_NEAR(p.z, expected.z, 1e-4f);
    }

    PathSliceBuilder* builder_ = nullptr;
    Character c_;
    MainCharacterController* hub_ = nullptr;
};

TEST_F(SafeSpotsTest, TheGridKeepsItsSlicesInOrderAndFindsThemByZ) {
    Fill(1, 1, {{FieldType::Good, 0.0f}, {FieldType::Bad, 5.0f}, {FieldType::Good, 30.0f, ForceChange::Trigger}});
    const PathSliceBuilder::LaneSlices& cell = builder_->MyLaneSlices[1][1];
    EXPECT_EQ(cell.CountSlices, 4);
    EXPECT_EQ(cell.Slices[static_cast<size_t>(cell.FindSlice(2.0f))].MyFieldType, FieldType::Bad);
    EXPECT_EQ(cell.FindSlice(-200.0f), -1) << "before the oldest slice, linear walk";
    EXPECT_EQ(cell.FindSlice(500.0f), cell.SliceIndex) << "beyond the newest: the open slice";
    EXPECT_EQ(builder_->MyLaneSlices[4][2].FindSlice(0.0f), -1) << "an empty cell";
    // A long ring is bisected and wraps round its 50 slots.
    PathSliceBuilder::LaneSlices& ring = builder_->MyLaneSlices[2][0];
    ring.NearZ = 0.0f;
    ring.InitSlices(2, 0, builder_->LaneInfos[6]);
    for (int32_t i = 1; i <= 70; ++i) ring.EndSlice(i % 2 == 0 ? FieldType::Good : FieldType::Bad, static_cast<float>(i), ForceChange::None, builder_);
    EXPECT_EQ(ring.CountSlices, 50);
    for (float z : {21.5f, 40.0f, 69.9f}) {
        const int32_t index = ring.FindSlice(z);
        ASSERT_GE(index, 0);
        EXPECT_EQ(ring.Slices[static_cast<size_t>(index)].MyStartPosZ, std::floor(z)) << z;
    }
    EXPECT_EQ(ring.FindSlice(0.0f), ring.FirstSliceIndex()) << "before the oldest kept: the oldest";
    int32_t row = 0;
    int32_t col = 0;
    builder_->GetRowColFromWorldPos(Vector3(-2.0f, 0.66f, 0.0f), row, col);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 0);
    builder_->GetRowColFromWorldPos(Vector3(1.3f, 500.0f, 0.0f), row, col);
    EXPECT_EQ(row, 1) << "above every row";
    EXPECT_EQ(col, 2);
    EXPECT_EQ(PathSliceBuilder::WorldPositionFromRowCol(0, 0, 3.0f), Vector3(-2.5f, 5.0f, 3.0f));
    EXPECT_EQ(PathSliceBuilder::WorldPositionFromRowCol(2, 2, 3.0f).y, 5.0f);
    EXPECT_EQ(PathSliceBuilder::WorldPositionFromRowCol(4, 1, 3.0f).y, 15.0f);
}

TEST_F(SafeSpotsTest, FreeLengthsFollowTheSliceTheTriggerMinimumAndTheFloor) {
    Fill(1, 0, {{FieldType::Good, kProbe + 0.5f, ForceChange::Trigger}});
    Fill(1, 1, {{FieldType::Good, kProbe + 30.0f}});
    Fill(0, 1, {{FieldType::Good, kProbe + 12.0f}});
    Fill(0, 2, {{FieldType::Bad, 2000.0f}});
    Fill(1, 2, {{FieldType::Good, 2000.0f}});
    EXPECT_FLOAT_EQ(MainCharacterController::LaneSafeDistanceLeft(1, 0, kProbe, true, 1.0f), 1.0f) << "trigger minimum";
    EXPECT_FLOAT_EQ(MainCharacterController::LaneSafeDistanceLeft(1, 0, kProbe, true, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(MainCharacterController::LaneSafeDistanceLeft(1, 1, kProbe, true, 0.0f), 12.0f) << "the floor ends first";
    EXPECT_FLOAT_EQ(MainCharacterController::LaneSafeDistanceLeft(1, 1, kProbe, false, 0.0f), 30.0f);
    EXPECT_FLOAT_EQ(MainCharacterController::LaneSafeDistanceLeft(1, 2, kProbe, true, 0.0f), 0.0f) << "no floor: 0";
    EXPECT_FLOAT_EQ(MainCharacterController::LaneSafeDistanceLeft(3, 1, kProbe, true, 0.0f), -1.0f) << "no slice";
    EXPECT_FLOAT_EQ(MainCharacterController::LaneSafeDistanceLeft(1, 3, kProbe, true, 0.0f), -1.0f);
    EXPECT_FLOAT_EQ(MainCharacterController::LaneSafeDistanceLeft(-1, 0, kProbe, true, 0.0f), -1.0f);
    FieldType type = FieldType::Good;
    ForceChange change = ForceChange::Up;
    EXPECT_FLOAT_EQ(hub_->GetSliceDistanceLeft(0, 2, kProbe, type, change), 2000.0f - kProbe);
    EXPECT_EQ(type, FieldType::Bad);
    EXPECT_EQ(hub_->GetSliceDistanceLeft(2, 2, kProbe, type, change), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(change, ForceChange::None);
    const float values[] = {3.0f, 7.0f, 7.0f, -1.0f};
    float best = 0.0f;
    EXPECT_EQ(MainCharacterController::GetBestIndex(values, best), 1) << "the first of a tie";
    EXPECT_EQ(best, 7.0f);
}

TEST_F(SafeSpotsTest, ASafeLaneIsChosenInItsOrder) {
    struct Case {
        const char* name;
        float own, left, right, up;
        bool forward;
        Vector3 expected;
    };
    const Case cases[] = {
        {"own 25: own cell, 1 up", 25, 30, 30, 30, false, {0.0f, 6.0f, kZ}},
        {"left and right 30: right", 5, 30, 30, 0, false, {2.5f, 5.0f, kZ}},
        {"left 31, right 30: left", 5, 31, 30, 0, false, {-2.5f, 5.0f, kZ}},
        {"only right", 5, 3, 20, 25, false, {2.5f, 5.0f, kZ}},
        {"up 20", 5, 3, 3, 20, false, {0.0f, 6.0f, kZ}},
        {"left 5, up 8, no forward: up", 0, 5, 0, 8, false, {0.0f, 6.0f, kZ}},
        {"left 5, right 5: the first, left", 0, 5, 5, 0, false, {-2.5f, 5.0f, kZ}},
        {"own 4 after right 3: own", 4, 0, 3, 0, false, {0.0f, 6.0f, kZ}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BlockAll();
        hub_->transform()->position(Vector3(0.0f, 0.0f, kZ));
        c_.runner->CurrentLane = 0;
        Free(1, 1, k.own);
        Free(1, 0, k.left);
        Free(1, 2, k.right);
        Free(2, 1, k.up);
        hub_->MoveToSafeLane(k.forward, false);
        ExpectAt(k.expected);
    }
}

TEST_F(SafeSpotsTest, TheRaceRunsLeftRightFarLeftFarRightUpOwn) {
    struct Case {
        const char* name;
        float L, R, LL, RR, U, O;
        Vector3 expected;
    };
    // The runner in the right lane: its far left is the left lane; in the middle there is no far lane.
    const Case cases[] = {
        {"far left longest", 2, 3, 9, 0, 4, 5, {-2.5f, 5.0f, kZ}},
        {"up beats the sides", 2, 3, 4, 0, 6, 5, {2.5f, 6.0f, kZ}},
        {"own longest", 2, 3, 4, 0, 6, 7, {2.5f, 6.0f, kZ}},
        {"a tie keeps the earlier", 3, 0, 3, 0, 3, 3, {0.0f, 5.0f, kZ}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BlockAll();
        hub_->transform()->position(Vector3(2.5f, 0.0f, kZ));
        Free(1, 1, k.L);
        Free(1, 0, k.LL);
        Free(2, 2, k.U);
        Free(1, 2, k.O);
        hub_->MoveToSafeLane(false, true);
        ExpectAt(k.expected);
    }
}

TEST_F(SafeSpotsTest, MovingForwardLooksHigherAndThenBackwards) {
    // Higher cells: upper left and upper right both 20 or more, a tie goes right.
    BlockAll();
    Free(1, 0, 5);
    Free(2, 0, 25);
    Free(2, 2, 25);
    hub_->MoveToSafeLane(true, true);
    ExpectAt({2.5f, 6.0f, kZ});

    // Higher cells short of 20 continue the race: two rows up wins with 9.
    BlockAll();
    hub_->transform()->position(Vector3(0.0f, 0.0f, kZ));
    Free(1, 0, 5);
    Free(3, 1, 9);
    hub_->MoveToSafeLane(true, true);
    ExpectAt({0.0f, 11.0f, kZ});

    // Nothing ahead: the backward scan finds the right lane free 3 units behind.
    BlockAll();
    hub_->transform()->position(Vector3(0.0f, 0.0f, kZ));
    Fill(1, 2, {{FieldType::Bad, kZ - 4.0f}, {FieldType::Good, kZ - 2.5f}});
    hub_->MoveToSafeLane(false, false);
    ExpectAt({2.5f, 5.0f, kZ - 3.0f});

    // Nothing at all: the error line, and the runner stays.
    BlockAll();
    hub_->transform()->position(Vector3(0.0f, 0.0f, kZ));
    hub_->MoveToSafeLane(true, true);
    ExpectAt({0.0f, 0.0f, kZ});
    EXPECT_EQ(log.count(engine::LogType::Error, "No safe lane found from rowOrig 1 colOrig 1 row 1 col 1 leftOk "), 1);
    EXPECT_EQ(log.count(engine::LogType::Error, " upUpUpOk -1.000000 pos 0.000000 0.000000 -9.000000"), 1);
}

TEST_F(SafeSpotsTest, AContinueSpotIsTheFirstFreeCellAheadOrOnTopOfALongBlock) {
    // Free in the left lane from 30 on: found by the probes 2 units apart.
    BlockAll();
    Fill(1, 0, {{FieldType::Bad, 30.0f}, {FieldType::Good, 100.0f}});
    hub_->MoveToSafeContinueSpot(20);
    EXPECT_NEAR(Position().x, -2.5f, 1e-4f);
    EXPECT_NEAR(Position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(Position().z, 30.72f, 1e-3f) << "start 10 + 0.72, then 10 steps of 2";

    // Row 2 needs row 1 to measure exactly 0 over a Bad row-1 slice at least 10 long. A Bad row-1 slice
    // measures -1, so a free row 2 over a block is not taken: the search ends in its fallback, 3 units
    // above the runner's cell at the last probe.
    for (float blockLength : {12.0f, 8.0f}) {
        SCOPED_TRACE(blockLength);
        BlockAll();
        hub_->transform()->position(Vector3(0.0f, 0.0f, kZ));
        Fill(1, 1, {{FieldType::Bad, kZ + 0.72f + blockLength}});
        Fill(0, 1, {{FieldType::Bad, 2000.0f}});
        Fill(2, 1, {{FieldType::Good, 100.0f}});
        hub_->MoveToSafeContinueSpot(20);
        ExpectAt({0.0f, 8.0f, kZ + 0.72f + 78.0f});
    }
    EXPECT_EQ(log.count(engine::LogType::Error, "No safe continue spot found. Warping from "), 2);
}

TEST_F(SafeSpotsTest, AContinueSpotBeyondTheForcedTransitionOrTheNextBlockIsSearchedFromBefore) {
    BlockAll();
    Fill(1, 1, {{FieldType::Good, 2000.0f}});
    hub_->transform()->position(Vector3(0.0f, 0.0f, 200.0f));
    level_->forcedTransitionBlockNearZ = 150.0f;
    level_->forcedTransitionBlockFarZ = 170.0f;
    hub_->MoveToSafeContinueSpot(20);
    EXPECT_NEAR(Position().z, 130.72f, 1e-3f);
    EXPECT_TRUE(std::isinf(level_->forcedTransitionBlockNearZ));
    EXPECT_TRUE(std::isinf(level_->forcedTransitionBlockFarZ));
    EXPECT_EQ(log.count(engine::LogType::Error, "Warping player backwards from 200.000000 to 130.000000"), 1);

    level_->zPosForNextBlock = 90.0f;
    hub_->MoveToSafeContinueSpot(20);
    EXPECT_NEAR(Position().z, 90.72f, 1e-3f);
    EXPECT_EQ(log.count(engine::LogType::Error, "Warping player backwards from 130.720001 to 90.000000"), 1);

    // Pulled back, a hole at the landing is not searched again (the counter is -1).
    Box("Hole", "Trigger", Vector3(0.0f, 5.0f, 70.72f), Vector3(2.0f, 2.0f, 2.0f))->gameObject()->AddComponent<LevelTrigger>()->GlobalType =
        Brisko::Base::GLOBALTYPE::Hole;
    level_->zPosForNextBlock = 70.0f;
    hub_->MoveToSafeContinueSpot(20);
    EXPECT_EQ(log.count(engine::LogType::Error, "Safety counter tripped"), 1);
    EXPECT_NEAR(Position().y, 15.0f, 1e-3f) << "lifted 10 above the landing";
}

TEST_F(SafeSpotsTest, ATriggerAheadMovesTheSpotBeforeIt) {
    BlockAll();
    Fill(1, 2, {{FieldType::Bad, 40.0f}, {FieldType::Good, 200.0f}});
    Fill(1, 0, {{FieldType::Good, 200.0f}});
    Fill(1, 1, {{FieldType::Bad, 200.0f}});
    // Only the left lane is free for 20 from the start: block it until 40 as well, so the spot is right at 40.
    Fill(1, 0, {{FieldType::Bad, 40.0f}, {FieldType::Good, 45.0f}});
    Box("Gate", "Trigger", Vector3(0.0f, 5.0f, 30.0f), Vector3(8.0f, 4.0f, 1.0f));
    hub_->MoveToSafeContinueSpot(20);
    // The trigger face at 29.5: z' = 24.5, row 1's best column there (all blocked: the first), warped to z' + 1.
    ExpectAt({-2.5f, 5.0f, 25.5f});
}

TEST_F(SafeSpotsTest, TheWarpLandsOnTopOfSolidsStepsOverHolesAndKeepsToTheDefaultMode) {
    Fill(1, 1, {{FieldType::Good, 2000.0f}});
    // A block top: its bounds' top + the runner's height + 0.5, z + 0.5.
    engine::BoxCollider* block = Box("Block", "Obstacle", Vector3(0.0f, 2.0f, 23.0f), Vector3(2.0f, 2.0f, 6.0f));
    const float height = hub_->ActiveController->CharacterHeight();
    hub_->WarpToPos(Vector3(0.0f, 5.0f, 20.0f), 1, 20);
    ExpectAt({0.0f, 3.0f + height + 0.5f, 20.5f});
    engine::Object::DestroyImmediate(block->gameObject());

    // Passed over: an obstacle trigger, an indestructible lane object.
    engine::BoxCollider* gate = Box("TriggerObstacle", "Obstacle", Vector3(0.0f, 2.0f, 43.0f), Vector3(2.0f, 2.0f, 6.0f));
    gate->GetComponent<LaneObject>()->ObjectType = Enums::LaneObjectType::Obstacle_Trigger;
    hub_->WarpToPos(Vector3(0.0f, 5.0f, 40.0f), 1, 20);
    ExpectAt({0.0f, 5.0f, 40.0f});

    // A hole: 2 further; with the counter at 1 the runner is lifted 10 instead of searching again.
    Box("Hole", "Trigger", Vector3(0.0f, 5.0f, 63.0f), Vector3(2.0f, 2.0f, 2.0f))->gameObject()->AddComponent<LevelTrigger>()->GlobalType =
        Brisko::Base::GLOBALTYPE::Hole;
    const int32_t searches = hub_->safeContinueMoves;
    hub_->WarpToPos(Vector3(0.0f, 5.0f, 60.0f), 1, 1);
    ExpectAt({0.0f, 15.0f, 62.0f});
    EXPECT_EQ(log.count(engine::LogType::Error, "Tried to warp on top of a hole. This is bad. Need to warp again. center "), 1);
    EXPECT_EQ(log.count(engine::LogType::Error, "Safety counter tripped. pos "), 1);
    EXPECT_EQ(hub_->safeContinueMoves, searches);
    // With counter left, each landing on it searches again from 2 further until the runner is past it.
    hub_->WarpToPos(Vector3(0.0f, 5.0f, 60.0f), 1, 20);
    EXPECT_GT(hub_->safeContinueMoves, searches);
    EXPECT_GT(Position().z, 64.0f);
    EXPECT_NEAR(Position().y, 5.0f, 1e-4f);
    EXPECT_EQ(log.count(engine::LogType::Error, "Safety counter tripped. pos "), 1);

    // The lane follows the column; no-lane and other modes refuse.
    hub_->WarpToPos(Vector3(-2.5f, 5.0f, 80.0f), 0, 20);
    EXPECT_EQ(c_.runner->RequestedLane, -1);
    hub_->WarpToPos(Vector3(0.0f, 5.0f, 90.0f), -127, 20);
    ExpectAt({-2.5f, 5.0f, 80.0f});
    level_->CurrentGameMode = Enums::GameMode::WallRun;
    hub_->WarpToPos(Vector3(0.0f, 5.0f, 90.0f), 1, 20);
    hub_->MoveToSafeLane(false, false);
    ExpectAt({-2.5f, 5.0f, 80.0f});
}

TEST_F(SafeSpotsTest, TheSteeringQueriesPickTheFreestLaneAndAvoidABlockAhead) {
    BlockAll();
    Free(1, 0, 12);
    Free(1, 1, 6);
    Free(1, 2, 9);
    EXPECT_EQ(hub_->GetSafestLane(hub_->transform(), 0, 5.0f).lane, -1);
    Free(1, 2, 30);
    EXPECT_EQ(hub_->GetSafestLane(hub_->transform(), 0, 5.0f).lane, 1);
    BlockAll();
    Free(2, 1, 1);
    const MainCharacterController::SafeLane stuck = hub_->GetSafestLane(hub_->transform(), 0, 5.0f);
    EXPECT_EQ(stuck.lane, 0);
    EXPECT_TRUE(stuck.needToJump) << "no room above: a jump";
    EXPECT_TRUE(std::isnan(stuck.obstacleZ));

    // A solid block ahead in the runner's lane: the right lane; with the right one blocked too, the left.
    Box("Wall", "Obstacle", Vector3(0.0f, 1.0f, kZ + 4.0f), Vector3(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(hub_->GetSafeLaneBoxCast(10.0f).lane, 1);
    Box("RightWall", "Obstacle", Vector3(2.5f, 1.0f, kZ + 4.0f), Vector3(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(hub_->GetSafeLaneBoxCast(10.0f).lane, -1);
    const engine::RaycastHit hit = hub_->RaycastObjectInLane(0, Position(), 10.0f);
    EXPECT_EQ(NameOf(hit.collider()), "Wall");
    EXPECT_EQ(hub_->RaycastObjectInLane(-1, Position(), 10.0f).collider(), nullptr);
}

TEST_F(SafeSpotsTest, AFullContinueSpotSearchAllocatesNothing) {
    BlockAll();
    Fill(1, 0, {{FieldType::Bad, 80.0f}, {FieldType::Good, 200.0f}});
    hub_->MoveToSafeContinueSpot(20);
    hub_->transform()->position(Vector3(0.0f, 0.0f, kZ));
    c_.runner->events.reserve(c_.runner->events.size() + 16);  // the test runner's own record
    tibbo::test::AllocationCounter counter;
    hub_->MoveToSafeContinueSpot(20);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_NEAR(Position().x, -2.5f, 1e-4f);
}

}  // namespace
}  // namespace runner_test
