#pragma once
// The tile-layout toolkit's layout asset: a level laid out on a flat grid of unit cells seen from above,
// with spawn points, decoration points, the corners of the playing area and area masses (groups of cells,
// such as water or spawning areas). LevelObjectsCreatorBase builds such a layout in the scene.
//
// All positions are world positions on the ground plane: the grid is in x and z (y is carried along), and
// a cell is identified by its centre. Two points count as the same point when they lie within 0.1 of each
// other.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/GlobalType.h"
#include "data/SmallConfigAssets.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"
#include "engine/serialize/ObjectRefs.h"

namespace Brisko::Base {

enum class LevelLayoutType : int32_t { NORMALLEVEL = 0 };
inline engine::EnumTable<LevelLayoutType> EnumNames(LevelLayoutType) {
    static constexpr engine::EnumEntry<LevelLayoutType> kNames[] = {{"NORMALLEVEL", LevelLayoutType::NORMALLEVEL}};
    return kNames;
}

// A layout's theme; it indexes the theme arrays of the configs asset.
enum class ThemeType : int32_t { TESTING = 0 };
inline engine::EnumTable<ThemeType> EnumNames(ThemeType) {
    static constexpr engine::EnumEntry<ThemeType> kNames[] = {{"TESTING", ThemeType::TESTING}};
    return kNames;
}

enum class SpawnPointType : int32_t { None = 0, Enemy = 1, Obstacle = 2, Water = 3, Random = 4, Unit = 5, Castle = 6, Misc = 7 };
inline engine::EnumTable<SpawnPointType> EnumNames(SpawnPointType) {
    static constexpr engine::EnumEntry<SpawnPointType> kNames[] = {
        {"None", SpawnPointType::None},         {"Enemy", SpawnPointType::Enemy}, {"Obstacle", SpawnPointType::Obstacle},
        {"Water", SpawnPointType::Water},       {"Random", SpawnPointType::Random}, {"Unit", SpawnPointType::Unit},
        {"Castle", SpawnPointType::Castle},     {"Misc", SpawnPointType::Misc}};
    return kNames;
}

enum class SpawnPointRandomType : int32_t { None = 0 };
inline engine::EnumTable<SpawnPointRandomType> EnumNames(SpawnPointRandomType) {
    static constexpr engine::EnumEntry<SpawnPointRandomType> kNames[] = {{"None", SpawnPointRandomType::None}};
    return kNames;
}

struct SpawnPoint {
    engine::Vector3 pos;
    SpawnPointType pointType = SpawnPointType::None;
    Brisko::Base::SpawnPointRandomType SpawnPointRandomType = Brisko::Base::SpawnPointRandomType::None;
    std::vector<GLOBALTYPE> possibleGlobalTypes;
    engine::Quaternion rotation;

    template <class F>
    static void Fields(F& f) {
        f("pos", &SpawnPoint::pos)("pointType", &SpawnPoint::pointType)("SpawnPointRandomType", &SpawnPoint::SpawnPointRandomType)(
            "possibleGlobalTypes", &SpawnPoint::possibleGlobalTypes)("rotation", &SpawnPoint::rotation);
    }
};

// An area mass: the centres of its cells.
struct WaterArea {
    std::vector<engine::Vector3> areaMassPoints;

    template <class F>
    static void Fields(F& f) {
        f("areaMassPoints", &WaterArea::areaMassPoints);
    }
};

// A decoration along the edges: its template's name, position and rotation.
struct PointInfo {
    std::string prefabName;
    engine::Vector3 position;
    engine::Quaternion rotation;

    template <class F>
    static void Fields(F& f) {
        f("prefabName", &PointInfo::prefabName)("position", &PointInfo::position)("rotation", &PointInfo::rotation);
    }
};

class LevelLayoutAssetBase : public engine::ScriptableObject {
public:
    // From a cell centre to its four corners.
    static constexpr engine::Vector3 Vector3PointsFromCenterPoint[4] = {
        {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}};
    // The eight neighbour cells, clockwise from the upper left (+z up).
    static constexpr engine::Vector3 Vector3PointsFromCenterToEightCorners[8] = {
        {-1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f},   {1.0f, 0.0f, 1.0f},   {1.0f, 0.0f, 0.0f},
        {1.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, 0.0f}};

    LevelLayoutType MyLevelLayoutType = LevelLayoutType::NORMALLEVEL;
    ThemeType MyThemeType = ThemeType::TESTING;
    // The template carrying the layout's LevelObjectsCreatorBase.
    engine::Ptr<engine::Transform> levelLayoutCreatorPrefab;
    engine::Ptr<engine::Material> GroundMaterial;
    engine::Ptr<engine::Texture> GroundTexture;
    // Placed on every cell of an area mass.
    engine::Ptr<engine::Transform> BasicAreaMassPrefab;
    engine::Ptr<RenderSettingsAsset> renderSettings;
    // Editing aid.
    bool ShowPoints = true;
    std::vector<SpawnPoint> points;
    std::vector<engine::Vector3> LevellayoutCorners{
        {-5.5f, 0.0f, 7.5f}, {5.5f, 0.0f, 7.5f}, {5.5f, 0.0f, -7.5f}, {-5.5f, 0.0f, -7.5f}};
    std::vector<WaterArea> AreaMasses;
    std::vector<engine::Vector3> StartPositions{engine::Vector3(0.0f, 0.0f, 0.0f)};
    // From a cell centre to the centres of its four quarters.
    std::vector<engine::Vector3> Vector3PointsFromCenterQuarter{
        {-0.25f, 0.0f, 0.25f}, {0.25f, 0.0f, 0.25f}, {-0.25f, 0.0f, -0.25f}, {0.25f, 0.0f, -0.25f}};
    std::vector<PointInfo> DecorationPointInfos;

    // Appends every GLOBALTYPE whose name starts with `text` (case-sensitive) and answers how many.
    static int32_t findEnumValuesThatStartWith(std::string_view text, std::vector<GLOBALTYPE>& list);
    // The positions of the spawn points of that random type, in order.
    std::vector<engine::Vector3> GetAllSpawnPointRandomTypes(SpawnPointRandomType spawnPointRandomType) const;
    // The same without the points that lie within 0.1 of an excluded point.
    std::vector<engine::Vector3> GetRandomSpawnPointRandomTypes(SpawnPointRandomType spawnPointRandomType,
                                                                const std::vector<engine::Vector3>& excludePoints) const;

    template <class F>
    static void Fields(F& f) {
        f("MyLevelLayoutType", &LevelLayoutAssetBase::MyLevelLayoutType)("MyThemeType", &LevelLayoutAssetBase::MyThemeType)(
            "levelLayoutCreatorPrefab", &LevelLayoutAssetBase::levelLayoutCreatorPrefab)(
            "GroundMaterial", &LevelLayoutAssetBase::GroundMaterial)("GroundTexture", &LevelLayoutAssetBase::GroundTexture)(
            "BasicAreaMassPrefab", &LevelLayoutAssetBase::BasicAreaMassPrefab)(
            "renderSettings", &LevelLayoutAssetBase::renderSettings)("ShowPoints", &LevelLayoutAssetBase::ShowPoints)(
            "points", &LevelLayoutAssetBase::points)("LevellayoutCorners", &LevelLayoutAssetBase::LevellayoutCorners)(
            "AreaMasses", &LevelLayoutAssetBase::AreaMasses)("StartPositions", &LevelLayoutAssetBase::StartPositions)(
            "Vector3PointsFromCenterQuarter", &LevelLayoutAssetBase::Vector3PointsFromCenterQuarter)(
            "DecorationPointInfos", &LevelLayoutAssetBase::DecorationPointInfos);
    }
};

// True when the two points lie within 0.1 of each other (the toolkit's "same point").
inline bool SameLayoutPoint(const engine::Vector3& a, const engine::Vector3& b) {
    return engine::Vector3::Distance(a, b) < 0.1f;
}

}  // namespace Brisko::Base
