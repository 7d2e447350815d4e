// The level's lane and layer geometry that the runner and the block assembly place themselves by, with
// and without a level (the menu's callers).
#include "level/LevelTestFixture.h"

namespace level_test {
namespace {

using Enums::LAYER;

// Adds no state of its own: tuning_, log and CreateLevel() come from LevelTest, and the geometry
// functions under test are static calls that read the tuning and the current level.
class LaneGeometryTest : public LevelTest {};

TEST_F(LaneGeometryTest, LanesAreCentredOnTheMiddleAndTheClosestRoundsHalvesToEvenWithinTheRoad) {
    // A lane width of 2 makes x / 2 the position in lanes, so x 1.0 and x 3.0 below are the exact
    // halves 0.5 and 1.5.
    tuning_->LaneWidth = 2.0f;
    // No level (menu callers): the ordinary three lanes.
    EXPECT_EQ(LevelController::MinLane(), -1);
    EXPECT_EQ(LevelController::MaxLane(), 1);
    struct Case {
        float x;
        int32_t lane;
    };
    // 1.0 is 0.5 lanes and goes to the even 0, while 1.1 is 0.55 and goes to 1. 3.0 is 1.5 lanes,
    // which rounds to 2 and is then held at the outer lane 1; -30.0 is held at -1 the same way.
    for (const Case& k : {Case{0.0f, 0}, Case{1.0f, 0}, Case{1.1f, 1}, Case{3.0f, 1}, Case{-1.0f, 0}, Case{-3.0f, -1},
                          Case{-30.0f, -1}}) {
        EXPECT_EQ(LevelController::GetClosestLane(k.x), k.lane) << "three lanes, x " << k.x;
    }
    EXPECT_TRUE(LevelController::IsLaneOutOfBounds(2));
    EXPECT_FALSE(LevelController::IsLaneOutOfBounds(-1));

    LevelController* level = CreateLevel();
    // The outer lane is the count halved with the remainder dropped: 3 gives 1, 4 and 5 both give
    // 2. The loop leaves the count at 5, which the five-lane checks below depend on.
    for (const auto& [count, min] : {std::pair{3, -1}, std::pair{4, -2}, std::pair{5, -2}}) {
        level->CurrentLaneCount(count);
        EXPECT_EQ(LevelController::MinLane(), min) << count;
        EXPECT_EQ(LevelController::MaxLane(), -min) << count;
    }
    // Five lanes: 1.5 goes to 2, 0.5 to 0 (the even neighbours); beyond the road, the outer lane.
    for (const Case& k : {Case{3.0f, 2}, Case{1.0f, 0}, Case{5.0f, 2}, Case{-5.0f, -2}, Case{-3.0f, -2}, Case{2.9f, 1}}) {
        EXPECT_EQ(LevelController::GetClosestLane(k.x), k.lane) << "five lanes, x " << k.x;
    }
    // Lane 2 was out of bounds with three lanes; the same call now follows the level's five.
    EXPECT_FALSE(LevelController::IsLaneOutOfBounds(2));
    // An index counted from the left becomes a centred lane by subtracting half the count: 0 - 2 =
    // -2 for five lanes, 2 - 1 = 1 for three.
    EXPECT_EQ(LevelController::GetWorldLane(0, 5), -2);
    EXPECT_EQ(LevelController::GetWorldLane(2, 3), 1);
    EXPECT_TRUE(LevelController::IsLaneNextTo(-1, 0));
    // A lane counts as next to itself; only a distance of two or more, as from -1 to 1, fails.
    EXPECT_TRUE(LevelController::IsLaneNextTo(1, 1));
    EXPECT_FALSE(LevelController::IsLaneNextTo(-1, 1));
    tuning_->LaneWidth = 0.0f;
    EXPECT_EQ(LevelController::GetClosestLane(3.0f), 0) << "no lane width, no division";
}

TEST_F(LaneGeometryTest, AnObjectStandsByItsWidthAndAnUnknownWidthIsLoggedAtTheMiddle) {
    struct Case {
        float laneWidth;
        int32_t lane;
        uint8_t width;
        float x;
    };
    // Widths 0 and 1 stand on the lane's centre, lane times lane width. Width 2 straddles two
    // lanes, so it sits half a lane width off the middle: at lane width 4, lanes 0 and 1 both give
    // 2.0, and at lane width 2, lane -1 gives -1.0. Widths 3 and 5 stand at 0 whatever the lane.
    const Case cases[] = {
        {2.0f, 1, 0, 2.0f},   {2.0f, -1, 1, -2.0f}, {2.0f, 0, 2, 1.0f},  {2.0f, -1, 2, -1.0f}, {2.0f, 1, 2, 1.0f},
        {4.0f, 0, 2, 2.0f},   {4.0f, 1, 2, 2.0f},   {4.0f, 1, 3, 0.0f},  {4.0f, -2, 5, 0.0f},  {2.5f, 2, 1, 5.0f},
    };
    for (const Case& c : cases) {
        tuning_->LaneWidth = c.laneWidth;
        EXPECT_EQ(LevelController::GetLaneXPos(c.lane, c.width), c.x)
            << "lane width " << c.laneWidth << " lane " << c.lane << " width " << int{c.width};
    }
    // None of the widths above may log, width 0 included; this also makes the count of 1 below
    // belong to width 4 alone.
    EXPECT_EQ(log.count("Invalid objectWidth"), 0);
    tuning_->LaneWidth = 2.0f;
    EXPECT_EQ(LevelController::GetLaneXPos(1, 4), 0.0f);
    EXPECT_EQ(log.count("Invalid objectWidth"), 1);
    EXPECT_EQ(log.count("Invalid objectWidth: 4"), 1);
}

TEST_F(LaneGeometryTest, LayersStandLayerHeightsAboveTheGroundAndAHeightFallsToItsLayer) {
    // This height makes the fixed collectable heights agree with the layer formula: 3 * 2.175 -
    // 0.025 = 6.5 and 4 * 2.175 + 0.3 = 9.0. Another value would break the two collectable rows.
    const float lh = 2.175f;
    tuning_->LayerHeight = lh;
    EXPECT_EQ(LevelController::GetGroundYPos(), 0.0f) << "no level";
    LevelController* level = CreateLevel();
    // A ground other than zero separates the two functions: GetLayerYPos adds it, GetObjectYPos
    // leaves it out. For Middle they give 12.175 and 2.175.
    const float ground = 10.0f;
    level->CurrentGroundY(ground);
    EXPECT_EQ(LevelController::GetGroundYPos(), ground);

    // Each layer above the ground and relative to its block; the collectable layers' object heights are
    // fixed.
    struct Row {
        LAYER layer;
        float above;
        float object;
    };
    const Row rows[] = {
        {LAYER::Bottom, 0.0f, 0.0f},
        {LAYER::Middle, lh, lh},
        {LAYER::Top, 2 * lh, 2 * lh},
        {LAYER::LevelBelow, -8 * lh, -8 * lh},
        {LAYER::LevelAbove, 8 * lh, 8 * lh},
        {LAYER::H4, 4 * lh, 4 * lh},
        {LAYER::H5, 5 * lh, 5 * lh},
        {LAYER::Collectable_H4, 3 * lh - 0.025f, 6.5f},
        {LAYER::Collectable_H5, 4 * lh + 0.3f, 9.0f},
        {LAYER::H3, 3 * lh, 3 * lh},
        {LAYER::H3_Plus_Collectable_H4, 6 * lh - 0.025f, 6 * lh - 0.025f},
        {LAYER::H3_Plus_Collectable_H5, 7 * lh + 0.3f, 7 * lh + 0.3f},
    };
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(LevelController::GetLayerYPos(r.layer), ground + r.above) << engine::EnumToString(r.layer);
        EXPECT_FLOAT_EQ(LevelController::GetObjectYPos(r.layer), r.object) << engine::EnumToString(r.layer);
    }
    // A value that none of the rows covers answers height 0 instead of failing.
    EXPECT_EQ(LevelController::GetObjectYPos(static_cast<LAYER>(12)), 0.0f);
    // At our layer height the fixed collectable heights are what the rows give.
    EXPECT_NEAR(3 * lh - 0.025f, 6.5f, 1e-5f);
    EXPECT_NEAR(4 * lh + 0.3f, 9.0f, 1e-5f);

    struct Case {
        float layers;
        LAYER layer;
    };
    // Heights round to the nearest whole layer and are then held between Bottom and H5: 2.6 gives
    // 3 (H3), 5.7 and 40 give H5, -3 gives Bottom. The cases keep off exact halves, where float
    // error in y could tip the result.
    for (const Case& k : {Case{0.0f, LAYER::Bottom}, Case{0.49f, LAYER::Bottom}, Case{0.52f, LAYER::Middle},
                          Case{1.4f, LAYER::Middle}, Case{2.0f, LAYER::Top}, Case{2.6f, LAYER::H3}, Case{4.0f, LAYER::H4},
                          Case{4.6f, LAYER::H5}, Case{5.7f, LAYER::H5}, Case{40.0f, LAYER::H5}, Case{-0.6f, LAYER::Bottom},
                          Case{-3.0f, LAYER::Bottom}}) {
        const float y = ground + k.layers * lh;
        EXPECT_EQ(LevelController::GetLayer(y), k.layer) << k.layers << " layers";
    }
    // A height snaps to its layer's height.
    EXPECT_FLOAT_EQ(LevelController::GetLayerYPos(ground + 2.6f * lh), ground + 3 * lh);
    EXPECT_FLOAT_EQ(LevelController::GetLayerYPos(ground + 0.3f * lh), ground);
}

TEST_F(LaneGeometryTest, TheGroundCarriesTheCameraLimitWithIt) {
    LevelController* level = CreateLevel();
    auto site = engine::ScriptableObject::CreateInstance<SiteTemplate>();
    site->cameraMaxHeight = 7.0f;
    // The level is handed a plain pointer while the local variable site keeps the template alive.
    level->CurrentSiteTemplate = site.get();
    level->SetGroundYPos(4.0f);
    EXPECT_EQ(level->CurrentGroundY(), 4.0f);
    // The limit is the ground plus the template's height, 4 + 7 = 11.
    EXPECT_EQ(level->CurrentMaxCameraY(), 11.0f);
    // The first argument is a change, not a height: 4 - 2 = 2. The second replaces the template's
    // 7 for this limit, so 2 + 3 = 5.
    level->ChangeGroundYPos(-2.0f, 3.0f);
    EXPECT_EQ(level->CurrentGroundY(), 2.0f);
    EXPECT_EQ(level->CurrentMaxCameraY(), 5.0f);
    // The level outlives this scope but the template does not, so the pointer is cleared before
    // site goes.
    level->CurrentSiteTemplate = nullptr;
}

}  // namespace
}  // namespace level_test
