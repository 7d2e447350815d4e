// The tile-layout toolkit: edge tiles of area masses, outlines of cells, ground meshes with their
// navigation surfaces and random positions, decorations from the bundle, and the layout asset queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/object/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/random/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/Json.h"
#include "level/LevelLayoutAssetBase.h"
#include "level/LevelLayoutConfigsAsset.h"
#include "level/LevelObjectsCreatorBase.h"
#include "level/LevelTestFixture.h"
#include "level/LevelToolkitTypes.h"

namespace level_test {
namespace {

using Brisko::Base::CameraValues;
using Brisko::Base::GLOBALTYPE;
using Brisko::Base::LevelLayoutAssetBase;
using Brisko::Base::LevelLayoutConfigsAsset;
using Brisko::Base::LevelObjectsCreatorBase;
using engine::Vector2;
using engine::Vector3;
using Tile = LevelObjectsCreatorBase::TileInfo;

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    // The limit applies to the straight-line distance, not to each coordinate, and a distance
    // equal to the tolerance still passes. A NaN coordinate makes the comparison false and so
    // counts as a mismatch. The result converts to bool, so the tests also use it as a plain
    // condition.
    if (Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                         << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

// The same rotation about the vertical: angles that differ by whole turns.
bool SameYaw(float a, float b) {
    // Yaws of -90 and 270 differ by 360, which leaves a remainder of 0. The second half of the
    // test below catches rounding just short of a whole turn: 0.0005 against 360 leaves 359.9995,
    // which is within a thousandth of 360.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d < 1e-3f || d > 360.0f - 1e-3f;
}

// Each pair is x and z, and the cells lie on the ground at height 0. The order of the list matters
// to callers, because tiles are expected in the order of their cells.
std::vector<Vector3> Cells(std::initializer_list<std::pair<float, float>> xz) {
    std::vector<Vector3> cells;
    for (const auto& [x, z] : xz) cells.emplace_back(x, 0.0f, z);
    return cells;
}

// Copies the layout class's static corner array into a vector, the form in which the outline walk
// takes it.
std::vector<Vector3> Corners() {
    return {std::begin(LevelLayoutAssetBase::Vector3PointsFromCenterPoint), std::end(LevelLayoutAssetBase::Vector3PointsFromCenterPoint)};
}

// A creator as a game derives it: it records what it was asked to build.
class RecordingCreator : public LevelObjectsCreatorBase {
public:
    // Counts over all instances and is set back to zero nowhere here. The expectations of 1 and
    // then 2 therefore hold only while no earlier test in the same process has built a creator.
    static inline int built = 0;
    // Held as a bare pointer for comparing identity only. It owns nothing and may outlive the
    // layout of the test that set it, so it must not be dereferenced later.
    static inline LevelLayoutAssetBase* lastLayout = nullptr;
    static inline engine::Transform* lastTransform = nullptr;
    // Adds no children to the transform. The area-mass test depends on that: it counts each child
    // of the creator that isn't a water clone as a tile.
    void InstantiateLevelObjects(LevelLayoutAssetBase* layout, engine::Transform* at) override {
        ++built;
        lastLayout = layout;
        lastTransform = at;
    }
};

// Gives each test a fresh layout and a fresh set of configs, and clears the toolkit's static state
// afterwards. The helpers either classify cells directly, which yields the expected tiles, or fill
// the assets with templates that the toolkit then clones.
class TileLayoutTest : public tibbo::test::EngineTest {
protected:
    // The base fixture is set up before anything is registered or created. The two assets are new
    // for each test, so a test may overwrite their fields without restoring them.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterLevelToolkitTypes();
        engine::ComponentRegistry::Register<RecordingCreator>("RecordingCreator");
        layout_ = engine::ScriptableObject::CreateInstance<LevelLayoutAssetBase>();
        configs_ = engine::ScriptableObject::CreateInstance<LevelLayoutConfigsAsset>();
    }
    // The creator instance and the two template maps are static and would carry over into the next
    // test. They are emptied while the base fixture is still up, because they refer to objects
    // made during the test. The runtime materials, meshes and textures go after them, and the base
    // fixture last.
    void TearDown() override {
        LevelObjectsCreatorBase::instance.reset();
        LevelObjectsCreatorBase::AreaMassDecorativeObjects.clear();
        LevelObjectsCreatorBase::DecorativeObjects.clear();
        engine::RuntimeAssets::Clear();
        EngineTest::TearDown();
    }

    // Takes the quarter offsets from a layout with default values, so the result doesn't depend on
    // changes a test makes to its own layout. Being static and free of scene objects, it also
    // serves as the source of expected tiles for the placement tests.
    static std::vector<Tile> Classify(const std::vector<Vector3>& cells) {
        const LevelLayoutAssetBase defaults;
        std::vector<Tile> tiles;
        LevelObjectsCreatorBase::SetCorrectTyleTypeToPoint(defaults.Vector3PointsFromCenterQuarter, cells, tiles,
                                                           LevelObjectsCreatorBase::kAreaMassCornerTypes);
        return tiles;
    }
    // A kind that doesn't occur gets no entry. The tests read the result with operator[], which
    // yields 0 for such a kind but inserts it, so they keep the map in a non-const variable.
    static std::map<GLOBALTYPE, int> Count(const std::vector<Tile>& tiles) {
        std::map<GLOBALTYPE, int> n;
        for (const Tile& t : tiles) ++n[t.tileType];
        return n;
    }
    // Templates for the area-mass tiles of theme 0, named after their kinds (all but `without`).
    void AreaMassTemplates(GLOBALTYPE without = GLOBALTYPE::None) {
        Brisko::Base::ThemeDecorativeObjects theme;
        for (GLOBALTYPE type : LevelObjectsCreatorBase::kAreaMassCornerTypes) {
            // Leaving out one kind gives a theme with a gap, which is how the placement test
            // reaches the error for a tile without a template.
            if (type == without) continue;
            // The template carries its kind as its name. A clone is then called, for example,
            // "SpawningAreaMassStraight(Clone)", which shows which template a tile came from.
            engine::GameObject* t = engine::GameObject::Create(std::string(engine::EnumName(type)));
            t->SetActive(false);
            theme.decorativeObjects.push_back({type, {{t->transform()}}});
        }
        // Replaces the whole list of themes, so a second call within a test drops the entries of
        // the first. The list has a single element, so index 0 is the only theme that exists.
        configs_->ThemesAreaMassDecorativeObjects = {theme};
    }
    // Builds a template with the recording component and makes the layout point to it. Making the
    // template is not itself a build: the count is expected to be 1 after the template and one
    // instantiation.
    engine::GameObject* CreatorTemplate() {
        engine::GameObject* t = engine::GameObject::Create("Creator");
        t->AddComponent<RecordingCreator>();
        layout_->levelLayoutCreatorPrefab = t->transform();
        return t;
    }

    std::shared_ptr<LevelLayoutAssetBase> layout_;
    std::shared_ptr<LevelLayoutConfigsAsset> configs_;
};

// The four tiles lie a quarter of a cell from its centre in x and z. For the cell (3, 2) the upper
// left one is at 3 - 0.25 = 2.75 and 2 + 0.25 = 2.25.
TEST_F(TileLayoutTest, ASingleCellIsFourOuterCornersTurnedToTheirQuarters) {
    const std::vector<Tile> tiles = Classify(Cells({{3, 2}}));
    ASSERT_EQ(tiles.size(), 4u);
    struct Expected {
        Vector3 point;
        float yaw;
    };
    // The order is part of the expectation: upper left, upper right, lower left, lower right. The
    // yaws are compared up to whole turns, so 270 would pass for -90.
    const Expected expected[] = {{{2.75f, 0, 2.25f}, 90}, {{3.25f, 0, 2.25f}, 180}, {{2.75f, 0, 1.75f}, 0}, {{3.25f, 0, 1.75f}, -90}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tiles[i].tileType, GLOBALTYPE::SpawningAreaMassOuterCorner) << i;
        EXPECT_TRUE(Near(tiles[i].point, expected[i].point)) << i;
        EXPECT_TRUE(SameYaw(tiles[i].rotationEulerAngle, expected[i].yaw)) << i << ": " << tiles[i].rotationEulerAngle;
    }
}

TEST_F(TileLayoutTest, ABlockHasCornersEdgesAndInteriorAndAnLHasOneInnerCorner) {
    // Each cell of the block contributes one quarter of each sort. For the cell (0, 0) the lower
    // left quarter is an outer corner, the upper left and lower right ones are edges, and the
    // upper right one faces the middle and is empty. Two edges from each of four cells make the 8.
    const std::vector<Tile> block = Classify(Cells({{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(block.size(), 16u);
    auto n = Count(block);
    EXPECT_EQ(n[GLOBALTYPE::SpawningAreaMassOuterCorner], 4);
    EXPECT_EQ(n[GLOBALTYPE::SpawningAreaMassStraight], 8);
    EXPECT_EQ(n[GLOBALTYPE::SpawningAreaMassEmpty], 4);
    EXPECT_EQ(n[GLOBALTYPE::SpawningAreaMassInnerCorner], 0);
    // Edges: the left side 0, the top 90, the right -180, the bottom -90, two tiles each.
    std::map<int, int> edgeYaws;
    for (const Tile& t : block)
        if (t.tileType == GLOBALTYPE::SpawningAreaMassStraight) ++edgeYaws[static_cast<int>(std::lround(t.rotationEulerAngle))];
    // The yaws are rounded to whole degrees to serve as keys. Since -180 and 180 are different
    // keys, this also fixes the sign in which a yaw is reported.
    EXPECT_EQ(edgeYaws, (std::map<int, int>{{-180, 2}, {-90, 2}, {0, 2}, {90, 2}}));
    for (const Tile& t : block) {
        if (t.tileType != GLOBALTYPE::SpawningAreaMassStraight) continue;
        if (Near(t.point, {-0.25f, 0, 0.25f})) {
            EXPECT_EQ(t.rotationEulerAngle, 0.0f);
        }
        if (Near(t.point, {1.25f, 0, 1.25f}) || Near(t.point, {0.25f, 0, 1.25f})) {
            EXPECT_EQ(t.rotationEulerAngle, 90.0f);
        }
    }

    // Three cells have 12 quarters. Three of them meet at (0.5, 0.5), where together they give a
    // single inner corner, so 10 tiles remain: 5 outer corners, 4 edges and that one. No quarter
    // is surrounded on all sides, hence no empty tile.
    const std::vector<Tile> ell = Classify(Cells({{0, 0}, {1, 0}, {0, 1}}));
    n = Count(ell);
    EXPECT_EQ(ell.size(), 10u);  // two of the three quarters at the concave corner add nothing
    EXPECT_EQ(n[GLOBALTYPE::SpawningAreaMassOuterCorner], 5);
    EXPECT_EQ(n[GLOBALTYPE::SpawningAreaMassStraight], 4);
    EXPECT_EQ(n[GLOBALTYPE::SpawningAreaMassEmpty], 0);
    ASSERT_EQ(n[GLOBALTYPE::SpawningAreaMassInnerCorner], 1);
    // Dereferencing the search result is valid because the assertion above has stopped the test
    // unless exactly one inner corner exists.
    const Tile& inner = *std::find_if(ell.begin(), ell.end(),
                                      [](const Tile& t) { return t.tileType == GLOBALTYPE::SpawningAreaMassInnerCorner; });
    // The inner corner stands on the point shared by the cells, not at the centre of a quarter as
    // the other tiles do.
    EXPECT_TRUE(Near(inner.point, {0.5f, 0, 0.5f}));
    EXPECT_EQ(inner.rotationEulerAngle, -180.0f);  // the cell diagonally across from it is the missing one

    // The other turns of the inner corner at (0.5, 0.5), by which of the four cells around it is missing.
    struct Turn {
        std::vector<Vector3> cells;
        float yaw;
    };
    // With the L above, these cover the four possible gaps: upper right -180, lower right -90,
    // upper left 90, lower left 0. The yaws are compared exactly, so an equivalent angle such as
    // 270 would fail.
    const Turn turns[] = {
        {Cells({{0, 0}, {1, 1}, {0, 1}}), -90},  // the lower right
        {Cells({{0, 0}, {1, 0}, {1, 1}}), 90},   // the upper left
        {Cells({{1, 0}, {1, 1}, {0, 1}}), 0},    // the lower left
    };
    for (const Turn& t : turns) {
        std::vector<Tile> tiles = Classify(t.cells);
        auto it = std::find_if(tiles.begin(), tiles.end(),
                               [](const Tile& k) { return k.tileType == GLOBALTYPE::SpawningAreaMassInnerCorner; });
        ASSERT_NE(it, tiles.end());
        EXPECT_TRUE(Near(it->point, {0.5f, 0, 0.5f}));
        EXPECT_EQ(it->rotationEulerAngle, t.yaw);
    }
}

TEST_F(TileLayoutTest, AnAreaMassPlacesTheTemplateOfEachTileUnderItsParent) {
    AreaMassTemplates();
    engine::GameObject* parent = engine::GameObject::Create("mass");
    std::vector<engine::Transform*> made;
    // The same L as in the classification test, so the clones include outer corners, edges and an
    // inner corner, but no empty tile.
    const std::vector<Vector3> cells = Cells({{0, 0}, {1, 0}, {0, 1}});
    LevelObjectsCreatorBase::InstantiateAreaMass(layout_.get(), configs_.get(), cells, parent->transform(), made, true);
    ASSERT_EQ(made.size(), 10u);
    // Centred first on the tile in the middle of the list.
    const std::vector<Tile> tiles = Classify(cells);
    // With ten tiles the middle of the list is index 5. The tiles are checked below at their world
    // positions, so moving the parent must not carry them away from their classified points.
    EXPECT_TRUE(Near(parent->transform()->position(), tiles[tiles.size() / 2].point));
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->parent(), parent->transform());
        EXPECT_EQ(made[i]->gameObject()->name(), std::string(engine::EnumName(tiles[i].tileType)) + "(Clone)");
        EXPECT_TRUE(Near(made[i]->position(), tiles[i].point)) << i;
        EXPECT_TRUE(SameYaw(made[i]->eulerAngles().y, tiles[i].rotationEulerAngle)) << i;
    }
    // The map holds a template for each of the four kinds, including the empty one that this L
    // doesn't use. Loading goes by the theme, not by the tiles needed.
    EXPECT_EQ(LevelObjectsCreatorBase::AreaMassDecorativeObjects.size(), 4u);

    // The first tile kind without a template ends the placement: the inner corner is the second tile.
    AreaMassTemplates(GLOBALTYPE::SpawningAreaMassInnerCorner);
    // Emptied so that the size below counts only the clones of the next call.
    made.clear();
    LevelObjectsCreatorBase::InstantiateAreaMass(layout_.get(), configs_.get(), cells, nullptr, made, false);
    // Placement stops rather than skips. Tile 0, an edge, is made, tile 1 has no template, and the
    // eight tiles after it are not attempted.
    EXPECT_EQ(made.size(), 1u);
    EXPECT_TRUE(log.has(engine::LogType::Error, {"no template for tile SpawningAreaMassInnerCorner"}));

    // A kind listed twice keeps its first template; a theme the configs do not have maps nothing.
    AreaMassTemplates();
    // Its name differs from that of the regular template, so the name found in the map tells which
    // of the two entries was kept.
    engine::GameObject* second = engine::GameObject::Create("second straight");
    configs_->ThemesAreaMassDecorativeObjects[0].decorativeObjects.push_back({GLOBALTYPE::SpawningAreaMassStraight, {{second->transform()}}});
    LevelObjectsCreatorBase::LoadAreaMassPrefabs(Brisko::Base::ThemeType::TESTING, configs_.get());
    EXPECT_EQ(LevelObjectsCreatorBase::AreaMassDecorativeObjects[GLOBALTYPE::SpawningAreaMassStraight]->gameObject()->name(),
              "SpawningAreaMassStraight");
    EXPECT_TRUE(log.has(engine::LogType::Error, {"SpawningAreaMassStraight is listed twice"}));
    // The map was filled by the load before, so finding it empty shows that a load discards the
    // earlier templates even when its theme doesn't exist.
    LevelObjectsCreatorBase::LoadAreaMassPrefabs(static_cast<Brisko::Base::ThemeType>(3), configs_.get());
    EXPECT_TRUE(LevelObjectsCreatorBase::AreaMassDecorativeObjects.empty());
}

TEST_F(TileLayoutTest, TheCreatorReplacesTheLastOneAndBuildsTheLayoutsAreaMasses) {
    CreatorTemplate();
    LevelObjectsCreatorBase::InstantiateLevelObjectsCreator(layout_.get());
    LevelObjectsCreatorBase* first = LevelObjectsCreatorBase::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "Creator(Clone)");
    // The toolkit calls the derived creator itself, once per instantiation, and hands it the
    // clone's own transform rather than the template's, as the two checks that follow show.
    EXPECT_EQ(RecordingCreator::built, 1);
    EXPECT_EQ(RecordingCreator::lastLayout, layout_.get());
    EXPECT_EQ(RecordingCreator::lastTransform, first->transform());

    // This pointer turns false once its object is destroyed, which a raw pointer couldn't report.
    // A frame is run before the check, so that a destruction deferred to the end of the frame has
    // taken place.
    engine::Ptr<engine::GameObject> firstObject(first->gameObject());
    LevelObjectsCreatorBase::InstantiateLevelObjectsCreator(layout_.get());
    Frames(1);
    EXPECT_FALSE(firstObject);
    ASSERT_TRUE(LevelObjectsCreatorBase::instance);
    EXPECT_EQ(RecordingCreator::built, 2);

    // Area masses under the creator: the tiles, then the basic template on every cell; a mass
    // without cells adds nothing.
    AreaMassTemplates();
    engine::GameObject* basic = engine::GameObject::Create("Water");
    layout_->BasicAreaMassPrefab = basic->transform();
    // The empty mass stands between two filled ones, so the test also shows that it doesn't stop
    // the masses after it.
    layout_->AreaMasses = {{Cells({{5, 5}})}, {}, {Cells({{0, 0}, {1, 0}})}};
    LevelObjectsCreatorBase::InstantiateWaterArea(configs_.get(), layout_.get());
    engine::Transform* creator = LevelObjectsCreatorBase::instance->transform();
    int tiles = 0;
    std::vector<Vector3> waters;
    // Tiles and cell templates are told apart by name alone, since both are direct children of the
    // creator. This needs the area-mass templates to have names other than "Water".
    for (int32_t i = 0; i < creator->childCount(); ++i) {
        engine::Transform* child = creator->GetChild(i);
        if (child->gameObject()->name() == "Water(Clone)") waters.push_back(child->position());
        else ++tiles;
    }
    // The single cell gives 4 outer corners. The row of two gives 8 tiles: 4 outer corners and 4
    // edges, with nothing merged because it has no concave corner.
    EXPECT_EQ(tiles, 4 + 8);
    // One clone for each cell, 1 + 0 + 2, in the order of the masses and of the cells within them.
    // Index 2 is therefore the second cell of the last mass.
    ASSERT_EQ(waters.size(), 3u);
    EXPECT_TRUE(Near(waters[0], {5, 0, 5}));
    EXPECT_TRUE(Near(waters[2], {1, 0, 0}));

    // Without a creator template nothing is made, and that is said.
    layout_->levelLayoutCreatorPrefab.reset();
    LevelObjectsCreatorBase::InstantiateLevelObjectsCreator(layout_.get());
    // The creator of the previous call is given up too: a failed call leaves no instance rather
    // than the old one.
    EXPECT_FALSE(LevelObjectsCreatorBase::instance);
    EXPECT_TRUE(log.has(engine::LogType::Error, {"has no creator template"}));
}

TEST_F(TileLayoutTest, TheOutlineOfCellsIsWalkedAlongTheirEdgesFromTheUpperLeft) {
    // The outline holds the cell corners in the order of the walk. The inside list holds corners
    // with a cell on each of their four sides, which the walk leaves out.
    struct Case {
        const char* what;
        std::vector<Vector3> cells;
        std::vector<Vector3> outline;
        std::vector<Vector3> inside;
    };
    // With x to the right and z upward the expected order runs clockwise, whatever the function
    // names say. The upper left corner comes last, and the list starts one step along the top
    // edge. The block has 9 distinct corners, 8 on the outline and (0.5, 0.5) inside. In the L
    // that point touches only three cells, so it belongs to the outline. The single cell must stay
    // the last case, because the log check after the loop reads its lines.
    const Case cases[] = {
        {"a 2 × 2 block", Cells({{0, 0}, {1, 0}, {0, 1}, {1, 1}}),
         {{0.5f, 0, 1.5f}, {1.5f, 0, 1.5f}, {1.5f, 0, 0.5f}, {1.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f},
          {-0.5f, 0, 0.5f}, {-0.5f, 0, 1.5f}},
         {{0.5f, 0, 0.5f}}},
        {"an L: round its concave corner", Cells({{0, 0}, {1, 0}, {0, 1}}),
         {{0.5f, 0, 1.5f}, {0.5f, 0, 0.5f}, {1.5f, 0, 0.5f}, {1.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f},
          {-0.5f, 0, 0.5f}, {-0.5f, 0, 1.5f}},
         {}},
        {"one cell", Cells({{2, 2}}), {{2.5f, 0, 2.5f}, {2.5f, 0, 1.5f}, {1.5f, 0, 1.5f}, {1.5f, 0, 2.5f}}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Vector3> saved;
        std::vector<Vector3> inside;
        LevelObjectsCreatorBase::SaveAllCornerPointsToListCounterClockwise(Corners(), c.cells, saved, inside);
        ASSERT_EQ(saved.size(), c.outline.size()) << c.what;
        for (size_t i = 0; i < saved.size(); ++i) EXPECT_TRUE(Near(saved[i], c.outline[i])) << c.what << " " << i;
        ASSERT_EQ(inside.size(), c.inside.size()) << c.what;
        for (size_t i = 0; i < inside.size(); ++i) EXPECT_TRUE(Near(inside[i], c.inside[i])) << c.what;

        // The walk that steps onto any point finds the same order for these outlines, and says where.
        log.clear();
        // Reversing puts the upper left corner first and the rest in the opposite direction, so
        // the sort has to reorder the points to pass.
        std::vector<Vector3> shuffled = c.outline;
        std::reverse(shuffled.begin(), shuffled.end());
        LevelObjectsCreatorBase::SortVerticiesCounterClockWiseOneRotation(shuffled, c.cells);
        for (size_t i = 0; i < shuffled.size(); ++i) EXPECT_TRUE(Near(shuffled[i], c.outline[i])) << c.what << " " << i;
        // Each step to a next point logs one line, and n points need n - 1 steps: 3 for the single
        // cell, 7 for the other two. The log is cleared in each round so that the cases don't add
        // up.
        EXPECT_EQ(log.count(engine::LogType::Log, "Matching point: "), static_cast<int>(c.outline.size()) - 1) << c.what;
    }
    EXPECT_TRUE(log.contains(engine::LogType::Log, "Matching point: (2.50, 0.00, 1.50) next possible point was: (2.50, 0.00, 1.50)"));
}

TEST_F(TileLayoutTest, AMatchingPointMustLieOnAnEdgeOfACell) {
    // Three of the four corners of the cell at the origin. The upper left one, (-0.5, 0.5), is
    // left out, so that a search for it has nothing to find.
    const std::vector<Vector3> points{{0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}};
    const std::vector<Vector3> cell = Cells({{0, 0}});
    // From the last point up to the first: the edge runs along the cell.
    EXPECT_EQ(LevelObjectsCreatorBase::FindMatchingPoint(2, points, {-0.5f, 0, 0.5f}, 2, cell), -1);  // no point there
    // From index 2 at (-0.5, -0.5) to index 1 at (0.5, -0.5) is the bottom edge of the cell, so
    // the result is the index of the point reached.
    EXPECT_EQ(LevelObjectsCreatorBase::FindMatchingPoint(2, points, {0.5f, 0, -0.5f}, 2, cell), 1);
    EXPECT_EQ(LevelObjectsCreatorBase::FindMatchingPoint(2, points, {0.5f, 0, -0.5f}, 0, cell), -1);  // beyond the range
    // The point exists and is in range, but the step to it runs along no edge of the cell at (5,
    // 5), so it is refused.
    EXPECT_EQ(LevelObjectsCreatorBase::FindMatchingPoint(2, points, {0.5f, 0, -0.5f}, 2, Cells({{5, 5}})), -1);
    // This variant finds a match with an empty cell list, so it doesn't require an edge. It also
    // allows a small offset: 0.05 off in x and z still matches, while 0.2 off in x on the next
    // line doesn't.
    EXPECT_EQ(LevelObjectsCreatorBase::FindMatchingPointOnGrid(2, points, {0.55f, 0, -0.45f}, 2, {}), 1);
    EXPECT_EQ(LevelObjectsCreatorBase::FindMatchingPointOnGrid(2, points, {0.7f, 0, -0.5f}, 2, {}), -1);
}

TEST_F(TileLayoutTest, ABakedSquareGivesRandomPositionsOnItsAllowedLayer) {
    CreatorTemplate();
    LevelObjectsCreatorBase::InstantiateLevelObjectsCreator(layout_.get());
    // A copy of the default material is a distinct object, so the pointer comparison below shows
    // that the given material was used and not the default one.
    auto* ground = engine::RuntimeAssets::Create<engine::Material>(*engine::Primitives::DefaultMaterial());
    const std::vector<Vector3> square{{-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5}};
    engine::NavMeshSurface* surface = LevelObjectsCreatorBase::BakeNavMeshFromPoints(square, 9, ground);
    ASSERT_NE(surface, nullptr);
    engine::GameObject* go = surface->gameObject();
    EXPECT_EQ(go->name(), "NavMeshSurface");
    EXPECT_EQ(go->layer(), 9);
    EXPECT_EQ(go->transform()->parent(), LevelObjectsCreatorBase::instance->transform());
    // The object stays at the origin and the mesh carries the given coordinates directly, so the
    // bounds checked below equal the corners of the square.
    EXPECT_TRUE(Near(go->transform()->position(), Vector3::zero()));
    EXPECT_EQ(go->GetComponent<engine::MeshRenderer>()->sharedMaterial(), ground);
    ASSERT_NE(go->GetComponent<engine::MeshCollider>(), nullptr);
    // Collider and renderer share one mesh, so the rays that look for random positions hit exactly
    // the surface that is drawn.
    EXPECT_EQ(go->GetComponent<engine::MeshCollider>()->sharedMesh(), go->GetComponent<engine::MeshFilter>()->sharedMesh());
    const engine::NavMeshData* data = surface->navMeshData();
    ASSERT_NE(data, nullptr);
    EXPECT_NEAR(data->area(), 100.0f, 1e-3f);
    EXPECT_TRUE(Near(data->sourceBounds().min(), {-5, 0, -5}));
    EXPECT_TRUE(Near(data->sourceBounds().max(), {5, 0, 5}));

    // A fixed seed makes the sampled points, and so the outcome of the loops below, repeatable.
    engine::Random::InitState(11);
    for (int i = 0; i < 30; ++i) {
        const Vector3 p = LevelObjectsCreatorBase::GetRandomPositionFromNavmeshSurface(surface, engine::LayerMask::Bit(9));
        EXPECT_NEAR(p.y, 0.0f, 1e-5f);
        // The even-odd test may judge a point on the border either way. Points within a thousandth
        // of the border are therefore accepted without it, and the two bounds below keep them from
        // lying outside the square.
        EXPECT_TRUE(LevelObjectsCreatorBase::PointsInsideNavmeshArea(p, square) || std::fabs(p.x) >= 4.999f ||
                    std::fabs(p.z) >= 4.999f);
        EXPECT_LE(std::fabs(p.x), 5.0f);
        EXPECT_LE(std::fabs(p.z), 5.0f);
    }
    // Something on another layer over the right half takes the rays there: every point is on the left.
    auto* rock = engine::GameObject::Create("rock")->AddComponent<engine::BoxCollider>();
    // Centred at (2.5, 1, 0) with size (5, 2, 10), the box spans x from 0 to 5 and z from -5 to 5,
    // exactly the right half. Its top at height 2 lies above the ground, so a ray from above meets
    // it first. It keeps the layer it was created with, not 9.
    rock->transform()->position({2.5f, 1, 0});
    rock->size({5, 2, 10});
    // About half of the tries land on the box and are drawn again. With up to 50 tries per point,
    // running out of them is practically impossible here.
    for (int i = 0; i < 30; ++i)
        EXPECT_LT(LevelObjectsCreatorBase::GetRandomPositionFromNavmeshSurface(surface, engine::LayerMask::Bit(9)).x, 0.0f);
    // No layer allowed: after 50 misses the last point tried, at height 30.
    const Vector3 missed = LevelObjectsCreatorBase::GetRandomPositionFromNavmeshSurface(surface, engine::LayerMask::Bit(3));
    // Ground points have height 0, so the height tells a failed search from a hit. The x and z
    // values still come from within the surface's bounds.
    EXPECT_EQ(missed.y, 30.0f);
    EXPECT_LE(std::fabs(missed.x), 5.0f);
    EXPECT_LE(std::fabs(missed.z), 5.0f);

    // Without a creator the surface stands at the root; layer 0 keeps the default layer.
    LevelObjectsCreatorBase::instance.reset();
    // Called without a layer or a material: the surface still gets a usable material, since the
    // renderer's is expected not to be null.
    engine::NavMeshSurface* plain = LevelObjectsCreatorBase::BakeNavMeshFromPoints(square);
    EXPECT_EQ(plain->transform()->parent(), nullptr);
    EXPECT_EQ(plain->gameObject()->layer(), 0);
    EXPECT_NE(plain->GetComponent<engine::MeshRenderer>()->sharedMaterial(), nullptr);
    // The mask -1 has all bits set and allows any layer, so the zero vector here comes from the
    // missing surface and not from the mask.
    EXPECT_EQ(LevelObjectsCreatorBase::GetRandomPositionFromNavmeshSurface(nullptr, -1), Vector3::zero());
    EXPECT_TRUE(log.has(engine::LogType::Error, {"without a baked surface"}));
}

TEST_F(TileLayoutTest, GroundMeshesCoverTheirOutlineByEarClipping) {
    // The area and the triangle count together check the triangulation. A simple outline of n
    // distinct points gives n - 2 triangles, whatever its shape.
    struct Case {
        const char* what;
        std::vector<Vector2> outline;
        float area;
        size_t triangles;
    };
    // The L has 6 points and so 4 triangles. Points in the middle of straight edges are kept: 8
    // points give 6. A repeated closing point is dropped, so 4 entries count as 3 points and 1
    // triangle, of area 3 × 3 / 2 = 4.5. The comb has a 5 × 1 base and three 1 × 2 teeth, 11 in
    // all.
    const Case cases[] = {
        {"a square, counter-clockwise", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 16, 2},
        {"the same, clockwise", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, 16, 2},
        {"an L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3, 4},
        {"with points on its straight edges", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}, 4, 6},
        {"closed by repeating its first point", {{0, 0}, {3, 0}, {0, 3}, {0, 0}}, 4.5f, 1},
        {"a comb with deep notches",
         {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 11, 10},
    };
    for (const Case& c : cases) {
        engine::GameObject* go = engine::GameObject::Create("ground");
        // The flag lays the outline on the ground, turning its y into z. The call with false
        // further down keeps x and y and gives an upright wall.
        LevelObjectsCreatorBase::CreateMeshOutOf2DPoints(c.outline, go, true, nullptr);
        const engine::Mesh* mesh = go->GetComponent<engine::MeshFilter>()->sharedMesh();
        ASSERT_NE(mesh, nullptr) << c.what;
        const std::vector<Vector3>& v = mesh->vertices();
        const std::vector<int32_t> tris = mesh->triangles();
        EXPECT_EQ(tris.size(), 3 * c.triangles) << c.what;
        float area = 0.0f;
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            // The cross product of two sides points along the face normal, and half its length is
            // the triangle's area. An upward normal is required for clockwise outlines as well, so
            // the winding of the input must not reach the mesh.
            const Vector3 face = Vector3::Cross(v[static_cast<size_t>(tris[i + 1])] - v[static_cast<size_t>(tris[i])],
                                                v[static_cast<size_t>(tris[i + 2])] - v[static_cast<size_t>(tris[i])]);
            EXPECT_GT(face.y, 0.0f) << c.what << ": every triangle faces up";
            area += face.magnitude() * 0.5f;
        }
        EXPECT_NEAR(area, c.area, 1e-4f) << c.what;
        // The notches of the comb stay open.
        if (c.outline.size() == 12) {
            // Only the comb has 12 points. The total area alone could hide an overlap that makes
            // up for a gap, so this checks that no triangle has its centre in a notch, that is
            // above z = 1 with x between 1 and 2 or between 3 and 4.
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                const Vector3 centre = (v[static_cast<size_t>(tris[i])] + v[static_cast<size_t>(tris[i + 1])] +
                                        v[static_cast<size_t>(tris[i + 2])]) / 3.0f;
                EXPECT_FALSE(centre.z > 1.0f && ((centre.x > 1 && centre.x < 2) || (centre.x > 3 && centre.x < 4)));
            }
        }
    }
    // Confirms that none of the valid outlines reported an error, including the clockwise one and
    // the one with a repeated point.
    EXPECT_EQ(log.count(engine::LogType::Error), 0);

    // Too few points, or no area: an empty mesh, and an error.
    for (const std::vector<Vector2>& flat : {std::vector<Vector2>{{0, 0}, {1, 1}}, std::vector<Vector2>{{0, 0}, {1, 1}, {2, 2}}}) {
        engine::GameObject* go = engine::GameObject::Create("flat");
        LevelObjectsCreatorBase::CreateMeshOutOf2DPoints(flat, go, true, nullptr);
        EXPECT_TRUE(go->GetComponent<engine::MeshFilter>()->sharedMesh()->triangles().empty());
    }
    EXPECT_EQ(log.count(engine::LogType::Error, "enclose no area"), 2);

    // Upright in x and y, facing -z, with a texture over the whole rectangle.
    auto* texture = engine::RuntimeAssets::Create<engine::Texture2D>(4, 4);
    engine::GameObject* wall = engine::GameObject::Create("wall");
    // The rectangle doesn't start at the origin, so the texture coordinates below have to be taken
    // relative to its bounds: (1, 1) becomes (0, 0) and (3, 2) becomes (1, 1).
    LevelObjectsCreatorBase::CreateMeshOutOf2DPoints({{1, 1}, {3, 1}, {3, 2}, {1, 2}}, wall, false, texture);
    const engine::Mesh* mesh = wall->GetComponent<engine::MeshFilter>()->sharedMesh();
    const std::vector<int32_t> tris = mesh->triangles();
    ASSERT_EQ(tris.size(), 6u);
    const std::vector<Vector3>& v = mesh->vertices();
    // Vertices keep the order of the outline, which is what lets the checks address corners by
    // their index there.
    EXPECT_TRUE(Near(v[2], {3, 2, 0}));
    const Vector3 face = Vector3::Cross(v[static_cast<size_t>(tris[1])] - v[static_cast<size_t>(tris[0])],
                                        v[static_cast<size_t>(tris[2])] - v[static_cast<size_t>(tris[0])]);
    // The winding of the triangle and the stored normal are checked separately: the first decides
    // which side is drawn, the second how it is lit.
    EXPECT_LT(face.z, 0.0f);
    EXPECT_TRUE(Near(mesh->normals()[0], {0, 0, -1}));
    const std::vector<Vector2>& uv = mesh->uv();
    EXPECT_EQ(uv[0], Vector2(0, 0));
    EXPECT_EQ(uv[2], Vector2(1, 1));
    EXPECT_EQ(wall->GetComponent<engine::MeshRenderer>()->sharedMaterial()->mainTexture(), texture);
    // Each pixel coordinate is divided by the texture size on its own axis: 64 / 128 = 0.5 and 32
    // / 256 = 0.125.
    EXPECT_EQ(LevelObjectsCreatorBase::ConvertPixelsToUvCoordinates(64, 32, 128, 256), Vector2(0.5f, 0.125f));
}

TEST_F(TileLayoutTest, PointsInsideAnAreaByTheEvenOddRule) {
    // An L without its upper right square. A ray towards +x from (0.5, 1.5) crosses one edge, at x
    // = 1, so the point is inside. From (1.5, 1.5) it crosses none, so that point is outside
    // although it lies within the bounds.
    const std::vector<Vector3> ell{{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}};
    struct Case {
        Vector3 point;
        bool inside;
    };
    const Case cases[] = {
        {{0.5f, 0, 0.5f}, true}, {{1.5f, 0, 0.5f}, true}, {{0.5f, 0, 1.5f}, true}, {{1.5f, 0, 1.5f}, false},
        {{-0.5f, 0, 0.5f}, false}, {{2.5f, 0, 0.5f}, false}, {{0.5f, 5, 0.5f}, true},  // height does not count
        {{0.5f, 0, 2.5f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelObjectsCreatorBase::PointsInsideNavmeshArea(c.point, ell), c.inside)
        << c.point.x << ", " << c.point.z;
    // An empty outline has no edges to cross, so no point is inside it.
    EXPECT_FALSE(LevelObjectsCreatorBase::PointsInsideNavmeshArea({0, 0, 0}, {}));
}

TEST_F(TileLayoutTest, LayoutAndConfigsAssetsAnswerTheirQueries) {
    // A new layout's defaults, and a document on top of them.
    EXPECT_TRUE(layout_->ShowPoints);
    ASSERT_EQ(layout_->LevellayoutCorners.size(), 4u);
    EXPECT_TRUE(Near(layout_->LevellayoutCorners[2], {5.5f, 0, -7.5f}));
    ASSERT_EQ(layout_->StartPositions.size(), 1u);
    // Enum fields are given here both by name, "Enemy", and by number, 1. Fields the document
    // doesn't mention keep their defaults, which the check of the four quarter offsets relies on.
    ASSERT_TRUE(engine::JsonOverwrite(*layout_, R"({"points": [
        {"pos": {"x": 1}, "pointType": "Enemy"},
        {"pos": {"x": 2}, "SpawnPointRandomType": 1},
        {"pos": {"x": 3}, "possibleGlobalTypes": ["Water_Straight"]}],
        "AreaMasses": [{"areaMassPoints": [{"x": 4, "z": 4}]}]})"));
    EXPECT_EQ(layout_->points[0].pointType, Brisko::Base::SpawnPointType::Enemy);
    EXPECT_EQ(layout_->points[2].possibleGlobalTypes, std::vector<GLOBALTYPE>{GLOBALTYPE::Water_Straight});
    EXPECT_EQ(layout_->Vector3PointsFromCenterQuarter.size(), 4u);
    const auto none = Brisko::Base::SpawnPointRandomType::None;
    const std::vector<Vector3> all = layout_->GetAllSpawnPointRandomTypes(none);
    // The first and third points name no random type and so have the default, None. The second is
    // set to 1 and is filtered out, which makes index 1 of the result the point at x = 3.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(Near(all[1], {3, 0, 0}));
    // The second argument lists positions to leave out, compared with a tolerance: 3.05 removes
    // the point at x = 3. The entry (9, 9, 9) matches no point and has no effect.
    const std::vector<Vector3> rest = layout_->GetRandomSpawnPointRandomTypes(none, {{3.05f, 0, 0}, {9, 9, 9}});
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_TRUE(Near(rest[0], {1, 0, 0}));

    // Starts with an unrelated value to show that matches are appended and existing entries kept.
    // The returned number counts only the additions: 4, while the list then has 5 entries.
    std::vector<GLOBALTYPE> found{GLOBALTYPE::MainCharacter};
    EXPECT_EQ(LevelLayoutAssetBase::findEnumValuesThatStartWith("Water_", found), 4);
    EXPECT_EQ(found, (std::vector<GLOBALTYPE>{GLOBALTYPE::MainCharacter, GLOBALTYPE::Water_Empty, GLOBALTYPE::Water_Straight,
                                              GLOBALTYPE::Water_InnerCorner, GLOBALTYPE::Water_OuterCorner}));
    // The prefix is compared with regard to case, so the lower-case form finds nothing and adds
    // nothing.
    EXPECT_EQ(LevelLayoutAssetBase::findEnumValuesThatStartWith("water_", found), 0);
    EXPECT_EQ(LevelLayoutAssetBase::findEnumValuesThatStartWith("SpawningAreaMass", found), 4);

    // Camera values: the set one, or the default with a console line.
    const CameraValues fallback = configs_->GetCameraFocusValues();
    EXPECT_TRUE(Near(fallback.Rotation, {90, 0, 0}));
    EXPECT_FLOAT_EQ(fallback.SizeForOrtho, 10.3f);
    EXPECT_TRUE(Near(fallback.Pivot, Vector3::zero()));
    EXPECT_EQ(log.count(engine::LogType::Log, "Camera focused with default values!"), 1);
    configs_->cameraValues = {CameraValues({45, 0, 0}, {1, 2, 3}, 6)};
    const CameraValues set = configs_->GetCameraFocusValues();
    EXPECT_TRUE(Near(set.Pivot, {1, 2, 3}));
    EXPECT_FLOAT_EQ(set.SizeForOrtho, 6.0f);
    // The count is still 1 from the fallback above, so reading values that are set writes no
    // further line.
    EXPECT_EQ(log.count(engine::LogType::Log, "Camera focused with default values!"), 1);

    // The registered names make the assets from documents.
    auto made = engine::ScriptableObject::CreateInstance("LevelLayoutConfigsAsset");
    // Creation by name returns the base type. The cast shows that the object really is of the
    // class registered under that name.
    EXPECT_NE(dynamic_cast<LevelLayoutConfigsAsset*>(made.get()), nullptr);
    EXPECT_NE(engine::ScriptableObject::CreateInstance("MovementPattern"), nullptr);
    EXPECT_NE(engine::ScriptableObject::CreateInstance("BezierCurveData"), nullptr);
}

// Decorations come from the resources bundle.
class TileDecorationTest : public LevelTest {
protected:
    // Adds to the entries of the base fixture instead of replacing them. Each template is a
    // minimal document with only a name. The set includes two variants of one kind, a name that
    // fits no kind, and a template in a subfolder.
    std::vector<std::pair<std::string, std::string>> bundleEntries() const override {
        auto entries = LevelTest::bundleEntries();
        const char* templates[] = {"Prefabs/Decos/Tree_A", "Prefabs/Decos/Rock", "Prefabs/Tiles/Water_Straight_01",
                                   "Prefabs/Tiles/Water_Straight_02", "Prefabs/Tiles/SpawningAreaMassEmpty",
                                   "Prefabs/Tiles/Other", "Prefabs/Tiles/Deep/Water_Empty_Deep"};
        for (const char* path : templates) {
            // Takes the part after the last slash, so the template in the subfolder is called
            // "Water_Empty_Deep", without its path.
            const std::string name = std::string(path).substr(std::string(path).rfind('/') + 1);
            entries.emplace_back(std::string(path) + ".prefab", R"({"name": ")" + name + R"("})");
        }
        return entries;
    }
    // The map is static and refers to templates from this test's bundle, so it is emptied before
    // the base fixture is torn down.
    void TearDown() override {
        LevelObjectsCreatorBase::DecorativeObjects.clear();
        LevelTest::TearDown();
    }
};

TEST_F(TileDecorationTest, DecorationsArePlacedFromTheirTemplatesAndMappedByName) {
    auto layout = engine::ScriptableObject::CreateInstance<LevelLayoutAssetBase>();
    // The entry without a template stands in the middle. It is reported and skipped, and "Rock"
    // after it is still placed, so the result is shorter than the list and its indices no longer
    // match.
    layout->DecorationPointInfos = {{"Tree_A", {1, 0, 2}, engine::Quaternion::Euler(0, 90, 0)},
                                    {"Missing", {0, 0, 0}, engine::Quaternion::identity()},
                                    {"Rock", {-3, 0, 0}, engine::Quaternion::identity()}};
    engine::GameObject* parent = engine::GameObject::Create("edges");
    const std::vector<engine::Transform*> made =
        LevelObjectsCreatorBase::InstantiateDecosAroundEdges("Prefabs/Decos/", layout.get(), parent->transform());
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->gameObject()->name(), "Tree_A(Clone)");
    EXPECT_EQ(made[0]->parent(), parent->transform());
    EXPECT_TRUE(Near(made[0]->position(), {1, 0, 2}));
    EXPECT_NEAR(made[0]->eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(made[1]->gameObject()->name(), "Rock(Clone)");
    EXPECT_TRUE(log.contains(engine::LogType::Error, "Prefabs/Decos/Missing.prefab"));

    using Map = std::map<GLOBALTYPE, std::vector<std::string>>;
    // Reduces the map of templates to their names, so that a whole load can be compared in one
    // step, including the order within a kind.
    const auto names = [] {
        Map out;
        for (const auto& [type, templates] : LevelObjectsCreatorBase::DecorativeObjects)
            for (const auto& t : templates) out[type].push_back(t->gameObject()->name());
        return out;
    };
    // Templates are matched by the start of their name, so "Water_Straight_01" and
    // "Water_Straight_02" both fall under Water_Straight. Asking for that kind twice doesn't
    // double them. Water_InnerCorner finds no template and gets no entry, "Other" fits no
    // requested kind, and the subfolder is searched too.
    LevelObjectsCreatorBase::LoadPrefabsToDictionary(
        "Prefabs/Tiles/", {GLOBALTYPE::Water_Straight, GLOBALTYPE::SpawningAreaMassEmpty, GLOBALTYPE::Water_InnerCorner,
                           GLOBALTYPE::Water_Straight, GLOBALTYPE::Water_Empty});
    EXPECT_EQ(names(), (Map{{GLOBALTYPE::Water_Empty, {"Water_Empty_Deep"}},
                            {GLOBALTYPE::Water_Straight, {"Water_Straight_01", "Water_Straight_02"}},
                            {GLOBALTYPE::SpawningAreaMassEmpty, {"SpawningAreaMassEmpty"}}}));
    // Each load starts from an empty map; the folder needs no closing slash.
    LevelObjectsCreatorBase::LoadPrefabsToDictionary("Prefabs/Tiles", {GLOBALTYPE::SpawningAreaMassEmpty});
    EXPECT_EQ(names(), (Map{{GLOBALTYPE::SpawningAreaMassEmpty, {"SpawningAreaMassEmpty"}}}));

    auto configs = engine::ScriptableObject::CreateInstance<LevelLayoutConfigsAsset>();
    engine::GameObject* first = engine::GameObject::Create("first");
    engine::GameObject* second = engine::GameObject::Create("second");
    Brisko::Base::ThemeDecorativeObjects theme0;
    // Covers a kind listed without templates, and a kind listed twice of which the first entry has
    // two. The lookup must take the first template of the first entry.
    theme0.decorativeObjects = {{GLOBALTYPE::Hole, {}},
                                {GLOBALTYPE::Water_Straight, {{first->transform()}, {second->transform()}}},
                                {GLOBALTYPE::Water_Straight, {{second->transform()}}}};
    configs->ThemesDecorativeObjects = {theme0};
    const auto theme = Brisko::Base::ThemeType::TESTING;
    // The result is the template itself and not a clone, so comparing pointers is enough.
    EXPECT_EQ(LevelObjectsCreatorBase::GetDecoPrefab(theme, GLOBALTYPE::Water_Straight, configs.get()), first->transform());
    // A kind with an empty template list gives the same null as a kind that isn't listed, so
    // callers can't tell the two apart.
    EXPECT_EQ(LevelObjectsCreatorBase::GetDecoPrefab(theme, GLOBALTYPE::Hole, configs.get()), nullptr);
    EXPECT_EQ(LevelObjectsCreatorBase::GetDecoPrefab(theme, GLOBALTYPE::Water_Empty, configs.get()), nullptr);
    // The configs hold one theme, so index 1 lies past the end of the list and the lookup returns
    // null, although the kind exists in theme 0.
    EXPECT_EQ(LevelObjectsCreatorBase::GetDecoPrefab(static_cast<Brisko::Base::ThemeType>(1), GLOBALTYPE::Water_Straight,
                                                     configs.get()),
              nullptr);
}

}  // namespace
}  // namespace level_test
