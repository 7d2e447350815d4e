// The creator itself, area masses and decorations.
#include "level/LevelObjectsCreatorBase.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "assets/ResLoadBase.h"
#include "core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Instantiate.h"

namespace Brisko::Base {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// The neighbour test of the whole classification: a cell exists when some listed centre is the
// same point as p. The distance includes y, so a cell at a clearly different height does not count
// as a neighbour. It scans the whole list on each call.
bool AnyNear(const std::vector<Vector3>& points, const Vector3& p) {
    return std::any_of(points.begin(), points.end(), [&](const Vector3& q) { return SameLayoutPoint(q, p); });
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void LevelObjectsCreatorBase::InstantiateLevelObjects(LevelLayoutAssetBase* /*levelLayoutAssetBase*/,
                                                      Transform* /*instanceTransform*/) {}

void LevelObjectsCreatorBase::InstantiateLevelObjectsCreator(LevelLayoutAssetBase* layout) {
    if (LevelObjectsCreatorBase* existing = instance.get()) engine::Object::Destroy(existing->gameObject());
    // Reset before the checks below, so that each early return leaves no current creator instead
    // of a pointer to the destroyed one.
    instance.reset();
    if (!layout) {
        Log::WriteError("InstantiateLevelObjectsCreator without a layout");
        return;
    }
    const Transform* creatorTemplate = layout->levelLayoutCreatorPrefab.get();
    if (!creatorTemplate) {
        Log::WriteError("Level layout " + layout->name() + " has no creator template");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(creatorTemplate->gameObject(), Vector3::zero(), Quaternion::identity());
    LevelObjectsCreatorBase* creator = copy ? copy->GetComponent<LevelObjectsCreatorBase>() : nullptr;
    if (!creator) {
        Log::WriteError("Level layout " + layout->name() + ": its creator template carries no LevelObjectsCreatorBase");
        return;
    }
    // Set before the layout is built, because InstantiateWaterArea takes its parent from instance
    // and a derived creator may call it while building.
    instance = creator;
    creator->InstantiateLevelObjects(layout, creator->transform());
}

// ---- area masses ----

void LevelObjectsCreatorBase::InstantiateWaterArea(const LevelLayoutConfigsAsset* configs, LevelLayoutAssetBase* layout) {
    if (!layout) return;
    // Without a current creator the parent is null, and tiles and cell copies are made without
    // one.
    Transform* parent = instance ? instance->transform() : nullptr;
    const Transform* basic = layout->BasicAreaMassPrefab.get();
    for (const WaterArea& mass : layout->AreaMasses) {
        if (mass.areaMassPoints.empty()) continue;
        std::vector<Transform*> made;
        // Called once per mass, so the theme's tile templates are loaded anew each time. The list
        // of made tiles is dropped after the mass; the scene keeps the objects.
        InstantiateAreaMass(layout, configs, mass.areaMassPoints, parent, made, false);
        // A cell whose copy cannot be made is left without one; the next cell goes on.
        if (!basic) continue;
        for (const Vector3& cell : mass.areaMassPoints) engine::Instantiate(basic->gameObject(), cell, Quaternion::identity(), parent);
    }
}

void LevelObjectsCreatorBase::InstantiateAreaMass(LevelLayoutAssetBase* layout, const LevelLayoutConfigsAsset* configs,
                                                  const std::vector<Vector3>& cornerPositions, Transform* tempParent,
                                                  std::vector<Transform*>& instantiatedObjectsList,
                                                  bool centerParentOnMass) {
    if (!layout) return;
    // The steps depend on each other: the templates must be in AreaMassDecorativeObjects before
    // CreateAreaMassFromTileInfo looks them up, and the tiles must be classified before they are
    // placed.
    LoadAreaMassPrefabs(layout->MyThemeType, configs);
    std::vector<TileInfo> tiles;
    SetCorrectTyleTypeToPoint(layout->Vector3PointsFromCenterQuarter, cornerPositions, tiles, kAreaMassCornerTypes);
    CreateAreaMassFromTileInfo(tiles, tempParent, instantiatedObjectsList, centerParentOnMass);
}

void LevelObjectsCreatorBase::LoadAreaMassPrefabs(ThemeType index, const LevelLayoutConfigsAsset* configs) {
    // Cleared first, so a theme without tiles leaves the map empty rather than holding the
    // previous theme's templates. The placement then stops at its first tile that has a type.
    AreaMassDecorativeObjects.clear();
    const auto theme = static_cast<size_t>(index);
    if (!configs || theme >= configs->ThemesAreaMassDecorativeObjects.size()) {
        Log::WriteError("No area-mass tiles for theme " + engine::EnumToString(index));
        return;
    }
    for (const auto& entry : configs->ThemesAreaMassDecorativeObjects[theme].decorativeObjects) {
        // An entry without templates is skipped before the duplicate check, so a later entry of
        // the same type can still fill the place. This check also guards the front() call below.
        if (entry.decorativeInfo.empty()) {
            Log::WriteError("Area-mass tile " + engine::EnumToString(entry.globalType) + " has no template");
            continue;
        }
        if (AreaMassDecorativeObjects.contains(entry.globalType)) {
            Log::WriteError("Area-mass tile " + engine::EnumToString(entry.globalType) + " is listed twice; the first one counts");
            continue;
        }
        AreaMassDecorativeObjects.emplace(entry.globalType, entry.decorativeInfo.front().prefab);
    }
}

// Visits cell by cell and quarter by quarter, counts the missing neighbours that each quarter
// faces and picks the tile kind from that count. A lone cell misses all eight neighbours, each of
// its quarters faces three of them, and the result is four outer corners.
void LevelObjectsCreatorBase::SetCorrectTyleTypeToPoint(const std::vector<Vector3>& quarters,
                                                        const std::vector<Vector3>& cells,
                                                        std::vector<TileInfo>& tiles, const GLOBALTYPE (&types)[4]) {
    for (const Vector3& cell : cells) {
        for (size_t qi = 0; qi < quarters.size(); ++qi) {
            const Vector3& quarter = quarters[qi];
            const Vector3 p = cell + quarter;
            // A flag is set for a missing neighbour that this quarter faces (its two sides and its outer
            // diagonal); neighbours toward the cell's other quarters do not count.
            bool flags[8] = {};
            int32_t missing = 0;
            for (int32_t k = 0; k < 8; ++k) {
                const Vector3& d = LevelLayoutAssetBase::Vector3PointsFromCenterToEightCorners[k];
                if (AnyNear(cells, cell + d)) continue;
                // For the upper-left quarter the others lie to the right, below and to the lower
                // right. Directions within 45 degrees of those are dropped, which leaves upper
                // left, up and left (k = 0, 1 and 7). With the default quarter offsets a quarter
                // therefore counts at most three missing neighbours.
                bool towardOtherQuarter = false;
                for (size_t other = 0; other < quarters.size() && !towardOtherQuarter; ++other)
                    towardOtherQuarter = other != qi && Vector3::Angle(quarters[other] - quarter, d) <= 45.0f;
                flags[k] = !towardOtherQuarter;
                missing += flags[k] ? 1 : 0;
            }
            TileInfo tile;
            tile.point = p;
            if (missing == 0) {
                tile.tileType = types[3];
            } else if (missing == 1) {
                // The cell's corner; the cells around it make it once.
                tile.point = p + quarter;
                // Take cells at (0, 0), (1, 0) and (0, 1) in x and z, with (1, 1) missing. The
                // quarters of all three cells that touch (0.5, 0.5) count one missing neighbour
                // and reach that same corner, so only the first may add a tile.
                const bool taken = std::any_of(tiles.begin(), tiles.end(),
                                               [&](const TileInfo& t) { return SameLayoutPoint(t.point, tile.point); });
                if (taken) continue;
                tile.tileType = types[1];
            } else if (missing <= 3) {
                const auto pair = [&](int32_t a, int32_t b) { return flags[a] && flags[b]; };
                // Two missing neighbours make a straight edge only when one of them is the
                // diagonal. In a row of cells (0, 0) and (1, 0), the upper-right quarter of the
                // first misses up and upper right (flags 1 and 2), which gives a top edge turned
                // by 90. When both sides are missing but the diagonal is there, no pair matches
                // and the tile becomes an outer corner.
                bool straight = missing == 2;
                if (straight && (pair(0, 1) || pair(1, 2))) {
                    tile.rotationEulerAngle = 90.0f;
                } else if (straight && (pair(4, 5) || pair(5, 6))) {
                    tile.rotationEulerAngle = -90.0f;
                } else if (straight && (pair(2, 3) || pair(3, 4))) {
                    tile.rotationEulerAngle = -180.0f;
                } else if (straight && (pair(0, 7) || pair(7, 6))) {
                    tile.rotationEulerAngle = 0.0f;
                } else {
                    straight = false;
                }
                if (straight) {
                    tile.tileType = types[0];
                } else {
                    tile.tileType = types[2];
                    // p - cell is the quarter's own offset, so the angle depends on the quarter
                    // alone: the lower-left one points along (-1, 0, -1) and gets 0.
                    tile.rotationEulerAngle =
                        Vector3::SignedAngle(Vector3(-1.0f, 0.0f, -1.0f), (p - cell).normalized(), Vector3::up());
                }
            }
            // More than three: the tile stays None and is not made.
            tiles.push_back(tile);
        }
    }
    // Inner corners still have rotation 0 here. Their turn depends on which cell around the corner
    // is missing, not on the quarter that happened to add the tile first.
    CalculateAndGetInnerCornerRotationAngle(tiles, cells, types[1]);
}

void LevelObjectsCreatorBase::CalculateAndGetInnerCornerRotationAngle(std::vector<TileInfo>& tiles,
                                                                      const std::vector<Vector3>& cells,
                                                                      GLOBALTYPE innerCornerType) {
    for (TileInfo& tile : tiles) {
        if (tile.tileType != innerCornerType) continue;
        bool c[4];
        // From a corner point the four half-cell offsets lead to the centres of the cells that
        // meet there: upper left, upper right, lower left and lower right. For the corner (0.5,
        // 0.5) with cell (1, 1) missing, c[1] is false and the tile turns by -180.
        for (int32_t k = 0; k < 4; ++k) c[k] = AnyNear(cells, tile.point + LevelLayoutAssetBase::Vector3PointsFromCenterPoint[k]);
        if (!c[1]) {
            tile.rotationEulerAngle = -180.0f;
        } else if (!c[3]) {
            tile.rotationEulerAngle = -90.0f;
        } else if (!c[0]) {
            // A missing lower-left cell (c[2]) has no branch, since its tile keeps the rotation of
            // 0 it was created with.
            tile.rotationEulerAngle = 90.0f;
        }
    }
}

void LevelObjectsCreatorBase::CreateAreaMassFromTileInfo(const std::vector<TileInfo>& tiles, Transform* parent,
                                                         std::vector<Transform*>& made, bool centerParentOnMass) {
    // The parent moves before the tiles are placed, because moving it later would carry its
    // children along. The target is the middle entry of the list, not the geometric centre: with
    // four tiles it is the point of the third.
    if (centerParentOnMass && parent && !tiles.empty()) parent->position(tiles[tiles.size() / 2].point);
    for (const TileInfo& tile : tiles) {
        if (tile.tileType == GLOBALTYPE::None) continue;
        const auto found = AreaMassDecorativeObjects.find(tile.tileType);
        // A type that is absent from the map and one whose template pointer is null are treated
        // alike.
        const Transform* tileTemplate = found != AreaMassDecorativeObjects.end() ? found->second.get() : nullptr;
        if (!tileTemplate) {
            Log::WriteError("Area mass: no template for tile " + engine::EnumToString(tile.tileType) +
                            "; the placement stops here");
            // Tiles placed before this one stay in the scene and in made.
            return;
        }
        engine::GameObject* copy = engine::Instantiate(tileTemplate->gameObject(), tile.point,
                                                       Quaternion::Euler(0.0f, tile.rotationEulerAngle, 0.0f), parent);
        if (copy) made.push_back(copy->transform());
    }
}

// ---- decorations ----

std::vector<Transform*> LevelObjectsCreatorBase::InstantiateDecosAroundEdges(std::string_view prefabPath,
                                                                             const LevelLayoutAssetBase* layout,
                                                                             Transform* parent) {
    std::vector<Transform*> made;
    if (!layout) return made;
    for (const PointInfo& point : layout->DecorationPointInfos) {
        // The path and the name are joined as they are, so prefabPath has to bring its own
        // trailing slash, unlike the path of LoadPrefabsToDictionary.
        auto* decoration = dynamic_cast<engine::GameObject*>(
            ResLoadBase::LoadBundleAsset(std::string(prefabPath) + point.prefabName, ".prefab", 0));
        // A failed load and an asset that is not a game object both end up null here. Skipped
        // points leave no gap in the result, so its indices need not match those of
        // DecorationPointInfos.
        if (!decoration) continue;
        if (engine::GameObject* copy = engine::Instantiate(decoration, point.position, point.rotation, parent))
            made.push_back(copy->transform());
    }
    return made;
}

void LevelObjectsCreatorBase::LoadPrefabsToDictionary(std::string_view path, const std::vector<GLOBALTYPE>& types) {
    // Earlier contents go even when the call then fails, so the map holds the types of the latest
    // call alone.
    DecorativeObjects.clear();
    if (!ResLoadBase::asyncLoadQueue) {
        Log::WriteError("LoadPrefabsToDictionary without a resources bundle " + std::string(path));
        return;
    }
    std::string folder(path);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // The bundle lists its templates by lower-case path: a template's name is its file name, and it loads
    // by its path under the folder.
    struct Listed {
        std::string name;
        std::string underFolder;
    };
    std::vector<Listed> listed;
    const std::string full = ResLoadBase::GetBundleResourcesPath(0) + folder;
    for (const std::string& asset : ResLoadBase::GatherAssetPaths(*ResLoadBase::asyncLoadQueue, full, ".prefab")) {
        constexpr size_t kExtension = std::string_view(".prefab").size();
        // Cuts the folder prefix and the extension off by length: a path that continues with
        // trees/oak_01.prefab after the folder leaves trees/oak_01, whose name is oak_01.
        const std::string under = asset.substr(full.size(), asset.size() - full.size() - kExtension);
        const size_t slash = under.rfind('/');
        listed.push_back({slash == std::string::npos ? under : under.substr(slash + 1), under});
    }
    for (GLOBALTYPE type : types) {
        if (DecorativeObjects.contains(type)) continue;
        // The listed names are lower case, so the type's name has to be lowered for the search to
        // match.
        const std::string typeName = Lower(engine::EnumName(type));
        // An empty name would be found in every template name and collect them all.
        if (typeName.empty()) continue;
        std::vector<engine::Ptr<Transform>> templates;
        for (const Listed& entry : listed) {
            // A match anywhere in the name counts, so one template can be listed under several
            // types when one type's name is part of another's.
            if (entry.name.find(typeName) == std::string::npos) continue;
            auto* loaded =
                dynamic_cast<engine::GameObject*>(ResLoadBase::LoadBundleAsset(folder + entry.underFolder, ".prefab", 0));
            if (loaded) templates.emplace_back(loaded->transform());
        }
        // A type without templates gets no key, so every list in the map has at least one entry.
        if (!templates.empty()) DecorativeObjects.emplace(type, std::move(templates));
    }
}

Transform* LevelObjectsCreatorBase::GetDecoPrefab(ThemeType themeType, GLOBALTYPE globalType,
                                                 const LevelLayoutConfigsAsset* configs) {
    // A negative theme becomes a huge index and fails the range check as well.
    const auto theme = static_cast<size_t>(themeType);
    if (!configs || theme >= configs->ThemesDecorativeObjects.size()) return nullptr;
    for (const auto& entry : configs->ThemesDecorativeObjects[theme].decorativeObjects) {
        if (entry.globalType != globalType) continue;
        // The first entry of the type decides: when it has no templates the answer is nullptr,
        // even if a later entry of the same type has some.
        return entry.decorativeInfo.empty() ? nullptr : entry.decorativeInfo.front().prefab.get();
    }
    return nullptr;
}

}  // namespace Brisko::Base
