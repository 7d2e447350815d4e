#pragma once
// The tile-layout toolkit's scene component: builds a layout (LevelLayoutAssetBase.h) in the scene. Its
// class operations turn the cells of an area mass into edge tiles (interior, straight edge, inner corner,
// outer corner) with their rotations, place decorations, extract and order the outline of a set of
// cells, bake a navigation mesh over a polygon and pick random positions on it. A game's creator derives
// from it and builds its objects in InstantiateLevelObjects. Main thread only.
//
// Edge tiles. Every cell is cut into four quarters; each quarter looks at the neighbours on its two sides
// and at its outer diagonal. With none of them missing it is an interior tile at the quarter's centre;
// with one missing an inner-corner tile at the cell's corner (one per corner point); with two an edge
// tile (or an outer corner when the two are its sides); with all three an outer corner, turned by the
// signed angle from (−1, 0, −1) to the quarter's direction.
//
// Outlines. The corners of a set of cells, each kept once; a corner shared by four cells lies inside
// the set. The outline is ordered by walking it from its upper-left point (+z up) along the cells' edges,
// each step trying a left turn, straight on, a right turn and back
// (seen from above with +z up and +x to the right).
//
// Navigation. BakeNavMeshFromPoints makes the polygon a ground mesh (ear clipping) with a mesh collider
// and a navigation surface baked over it; GetRandomPositionFromNavmeshSurface drops rays onto it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "assets/GlobalType.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/serialize/Fields.h"
#include "engine/serialize/ObjectRefs.h"
#include "level/LevelLayoutAssetBase.h"
#include "level/LevelLayoutConfigsAsset.h"

namespace Brisko::Base {

class LevelObjectsCreatorBase : public engine::Behaviour {
public:
    // One edge tile of an area mass.
    struct TileInfo {
        engine::Vector3 point;
        GLOBALTYPE tileType = GLOBALTYPE::None;
        engine::Vector3 rotationDirection;
        // Degrees about the vertical axis.
        float rotationEulerAngle = 0.0f;
    };

    // The current creator (made by InstantiateLevelObjectsCreator).
    static inline engine::Ptr<LevelObjectsCreatorBase> instance;
    // Decoration templates by type (LoadPrefabsToDictionary).
    static inline std::map<GLOBALTYPE, std::vector<engine::Ptr<engine::Transform>>> DecorativeObjects;
    // The edge-tile template of each area-mass tile type (LoadAreaMassPrefabs).
    static inline std::map<GLOBALTYPE, engine::Ptr<engine::Transform>> AreaMassDecorativeObjects;
    static constexpr engine::Vector3 SurroundigGridsOffsets[4] = {
        {0.0f, 10.0f, 1.0f}, {1.0f, 10.0f, 0.0f}, {-1.0f, 10.0f, 0.0f}, {0.0f, 10.0f, -1.0f}};
    static constexpr engine::Vector3 SurroundigGridsOffsetsDiagonalIncluded[8] = {
        {0.0f, 0.0f, 1.0f},  {-1.41f, 0.0f, 1.0f}, {1.41f, 0.0f, 1.0f},   {1.0f, 0.0f, 0.0f},
        {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f},  {-1.41f, 0.0f, -1.0f}, {1.41f, 0.0f, -1.0f}};
    // The area-mass tile kinds in the order the classification takes them: straight, inner corner, outer
    // corner, empty.
    static constexpr GLOBALTYPE kAreaMassCornerTypes[4] = {
        GLOBALTYPE::SpawningAreaMassStraight, GLOBALTYPE::SpawningAreaMassInnerCorner,
        GLOBALTYPE::SpawningAreaMassOuterCorner, GLOBALTYPE::SpawningAreaMassEmpty};
    // Rays for random positions start this high and reach this far down.
    static constexpr float kRandomPositionHeight = 30.0f;
    static constexpr float kRandomPositionRayLength = 31.0f;
    static constexpr int32_t kRandomPositionTries = 50;

    engine::Ptr<engine::Transform> StaticBatch;

    // Builds the layout's objects under `instance` (the creator's transform); nothing in the base.
    virtual void InstantiateLevelObjects(LevelLayoutAssetBase* levelLayoutAssetBase, engine::Transform* instanceTransform);

    // Destroys the current creator's object, makes a copy of the layout's creator template at the origin,
    // makes its creator the current one and lets it build the layout.
    static void InstantiateLevelObjectsCreator(LevelLayoutAssetBase* levelLayoutAssetBase);

    // ---- area masses ----

    // Every area mass with cells: its edge tiles, and a copy of BasicAreaMassPrefab on each cell, under
    // the current creator.
    static void InstantiateWaterArea(const LevelLayoutConfigsAsset* levelLayoutConfigsAsset,
                                     LevelLayoutAssetBase* levelAssetBase);
    // The edge tiles of the cells cornerPositions under tempParent, appended to instantiatedObjectsList.
    static void InstantiateAreaMass(LevelLayoutAssetBase* levelLayoutAssetBase,
                                    const LevelLayoutConfigsAsset* levelLayoutConfigsAsset,
                                    const std::vector<engine::Vector3>& cornerPositions, engine::Transform* tempParent,
                                    std::vector<engine::Transform*>& instantiatedObjectsList, bool centerParentOnMass);
    // Maps each area-mass tile type of the theme to its first template.
    static void LoadAreaMassPrefabs(ThemeType index, const LevelLayoutConfigsAsset* levelLayoutConfigsAsset);
    // Classifies the quarters of the cells gridPoints (quarter offsets cornerPoints) into tiles of the
    // kinds cornerTypes [straight, inner corner, outer corner, empty], appended to tileInfosList.
    static void SetCorrectTyleTypeToPoint(const std::vector<engine::Vector3>& cornerPoints,
                                          const std::vector<engine::Vector3>& gridPoints,
                                          std::vector<TileInfo>& tileInfosList, const GLOBALTYPE (&cornerTypes)[4]);
    // Turns the inner-corner tiles toward the cells around them.
    static void CalculateAndGetInnerCornerRotationAngle(std::vector<TileInfo>& tileInfosList,
                                                        const std::vector<engine::Vector3>& gridPoints,
                                                        GLOBALTYPE innerCornerType);
    // Makes a copy of each tile's template at its point under tempParent; the first tile type without a
    // template ends the placement.
    static void CreateAreaMassFromTileInfo(const std::vector<TileInfo>& tilesInfoList, engine::Transform* tempParent,
                                           std::vector<engine::Transform*>& instantiatedTransformsList,
                                           bool centerParentOnMass);

    // ---- outlines ----

    // The corners (gridCornerPoints offsets) of the cells gridPoints, each once and walked in order, into
    // savedPoints; corners shared by four cells into insideAreaPoints.
    static void SaveAllCornerPointsToListCounterClockwise(const std::vector<engine::Vector3>& gridCornerPoints,
                                                          const std::vector<engine::Vector3>& gridPoints,
                                                          std::vector<engine::Vector3>& savedPoints,
                                                          std::vector<engine::Vector3>& insideAreaPoints);
    // Orders the outline points in place by walking the cells' edges.
    static void SortVerticiesCounterClockWise(std::vector<engine::Vector3>& points,
                                              const std::vector<engine::Vector3>& gridPoints);
    // The same walk stepping to any point of the grid (FindMatchingPointOnGrid).
    static void SortVerticiesCounterClockWiseOneRotation(std::vector<engine::Vector3>& points,
                                                         const std::vector<engine::Vector3>& gridPoints);
    // The first point among points[0 .. lastIndexOfList] at nextPossiblePoint (x and z) whose edge from
    // points[currentIndex] borders a cell; −1 when none.
    static int32_t FindMatchingPoint(int32_t currentIndex, const std::vector<engine::Vector3>& points,
                                     const engine::Vector3& nextPossiblePoint, int32_t lastIndexOfList,
                                     const std::vector<engine::Vector3>& gridPoints);
    // The first point among points[0 .. lastIndexOfList] within 0.1 of nextPossiblePoint in x and z, with
    // a console line; −1 when none.
    static int32_t FindMatchingPointOnGrid(int32_t currentIndex, const std::vector<engine::Vector3>& points,
                                           const engine::Vector3& nextPossiblePoint, int32_t lastIndexOfList,
                                           const std::vector<engine::Vector3>& gridPoints);

    // ---- navigation ----

    static engine::NavMeshSurface* BakeNavMeshFromPoints(const std::vector<engine::Vector3>& corners);
    // A new object "NavMeshSurface" at the origin under the current creator (on layer `layerMask` when
    // above 0) with a ground mesh over the corners' x and z, a mesh collider, the ground material and a
    // navigation surface baked at once.
    static engine::NavMeshSurface* BakeNavMeshFromPoints(const std::vector<engine::Vector3>& corners, int32_t layerMask,
                                                         engine::Material* groundMaterial);
    // Gives `go` a mesh filter and renderer with the polygon vertices2D as a mesh (ear clipping), in the
    // x–z plane facing up when useYAsZazel, else in the x–y plane facing −z. The texture (when given) is
    // put on the renderer's own material and spans the polygon's bounding rectangle.
    static void CreateMeshOutOf2DPoints(const std::vector<engine::Vector2>& vertices2D, engine::GameObject* go,
                                        bool useYAsZazel, engine::Texture* tex);
    // A point on the surface's navigation area: up to 50 rays straight down from height 30 at random x and
    // z within its data's bounds; the first hit on a layer in allowedPointsLayermask, else the last point
    // tried (at height 30).
    static engine::Vector3 GetRandomPositionFromNavmeshSurface(const engine::NavMeshSurface* navmeshSurface,
                                                               int32_t allowedPointsLayermask);
    // The even–odd rule in the x–z plane.
    static bool PointsInsideNavmeshArea(const engine::Vector3& point, const std::vector<engine::Vector3>& corners);
    static engine::Vector2 ConvertPixelsToUvCoordinates(float x, float y, float textureWidth, float textureHeight);

    // ---- decorations ----

    // A copy of prefabPath + prefabName + ".prefab" at every decoration point of the layout (missing
    // templates are skipped); the copies.
    static std::vector<engine::Transform*> InstantiateDecosAroundEdges(std::string_view prefabPath,
                                                                       const LevelLayoutAssetBase* levelAssetBase,
                                                                       engine::Transform* tempParent);
    // Maps each requested type to the templates under path whose names contain the type's name.
    static void LoadPrefabsToDictionary(std::string_view path, const std::vector<GLOBALTYPE>& decoprefabTypesToLoad);
    // The first template of the theme's first decoration entry of that type; nullptr when none.
    static engine::Transform* GetDecoPrefab(ThemeType themeType, GLOBALTYPE globalType,
                                            const LevelLayoutConfigsAsset* levelLayoutConfigsAsset);

    template <class F>
    static void Fields(F& f) {
        f("StaticBatch", &LevelObjectsCreatorBase::StaticBatch);
    }
};

}  // namespace Brisko::Base
