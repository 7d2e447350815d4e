// The level's lane and row geometry that the runner places itself by.
#include "level/LevelTestFixture.h"

namespace level_test {
namespace {

class LaneGeometryTest : public LevelTest {};

TEST_F(LaneGeometryTest, LanesAreLaneWidthsApartAndTheClosestRoundsHalvesToEvenWithinTheRoad) {
    tuning_->LaneWidth = 2.5f;
    EXPECT_EQ(LevelController::MinLane(), -1);
    EXPECT_EQ(LevelController::MaxLane(), 1);
    EXPECT_EQ(LevelController::GetLaneXPos(-1, 1), -2.5f);
    EXPECT_EQ(LevelController::GetLaneXPos(1, 0), 2.5f);
    struct Case {
        float x;
        int32_t lane;
    };
    for (const Case& k : {Case{0.0f, 0}, Case{1.2f, 0}, Case{1.25f, 0}, Case{1.3f, 1}, Case{-1.3f, -1}, Case{3.75f, 1},
                          Case{-30.0f, -1}, Case{30.0f, 1}}) {
        EXPECT_EQ(LevelController::GetClosestLane(k.x), k.lane) << k.x;
    }
    EXPECT_TRUE(LevelController::IsLaneOutOfBounds(2));
    EXPECT_FALSE(LevelController::IsLaneOutOfBounds(-1));

    // A race track's five lanes.
    LevelController* level = CreateLevel();
    level->CurrentLaneCount(5);
    EXPECT_EQ(LevelController::MinLane(), -2);
    EXPECT_EQ(LevelController::GetClosestLane(-30.0f), -2);
    EXPECT_FALSE(LevelController::IsLaneOutOfBounds(2));
    tuning_->LaneWidth = 0.0f;
    EXPECT_EQ(LevelController::GetClosestLane(3.0f), 0) << "no lane width, no division";
}

TEST_F(LaneGeometryTest, RowsStandLayerHeightsAboveTheGroundAndAHeightFallsToTheNearestRow) {
    tuning_->LayerHeight = 5.0f;
    EXPECT_EQ(LevelController::GetGroundYPos(), 0.0f) << "no level";
    LevelController* level = CreateLevel();
    level->CurrentGroundY(10.0f);
    EXPECT_EQ(LevelController::GetGroundYPos(), 10.0f);
    EXPECT_EQ(LevelController::GetLayerYPos(Enums::LAYER::Bottom), 10.0f);
    EXPECT_EQ(LevelController::GetLayerYPos(Enums::LAYER::Top), 20.0f);
    struct Case {
        float y;
        Enums::LAYER layer;
    };
    for (const Case& k : {Case{10.0f, Enums::LAYER::Bottom}, Case{12.4f, Enums::LAYER::Bottom}, Case{12.6f, Enums::LAYER::Middle},
                          Case{16.0f, Enums::LAYER::Middle}, Case{19.0f, Enums::LAYER::Top}, Case{90.0f, Enums::LAYER::Top},
                          Case{-5.0f, Enums::LAYER::Bottom}}) {
        EXPECT_EQ(LevelController::GetLayer(k.y), k.layer) << k.y;
    }
}

}  // namespace
}  // namespace level_test
