#pragma once
// The path rules of the resources bundle. A full path is a folder prefix of the general assets settings
// (index 0 general assets, index 1 sprites) + a relative path built here from enumeration value names +
// the extension of the asset's kind. Numbered assets (collectable and obstacle variants, terrain pieces,
// lane parts) end in NN: the asset index + 1 in two or more decimal digits ("01" ... "09", "10", ...).
//
// A value without a name (outside its enumeration's table) or a negative asset index logs one error line
// and answers the empty text. Look-ups in the bundle ignore case.
#include <cstdint>
#include <string>
#include <string_view>

#include "assets/AssetPathEnums.h"
#include "assets/GlobalType.h"
#include "assets/ResLoadImages.h"
#include "core/AudioEffectClips.h"
#include "core/Enums.h"
#include "data/RepairableType.h"
#include "level/LaneObjectType.h"

namespace AssetPaths {

inline constexpr std::string_view kConfigAssetExtension = ".asset";
inline constexpr std::string_view kPrefabExtension = ".prefab";
inline constexpr std::string_view kSceneExtension = ".scene";
inline constexpr std::string_view kSpriteExtension = ".png";
inline constexpr std::string_view kDataTextureExtension = ".tga";
inline constexpr std::string_view kAudioExtension = ".wav";

inline constexpr int32_t kGeneralAssetsIndex = 0;
inline constexpr int32_t kSpritesIndex = 1;

inline constexpr std::string_view kBundledScenesFolder = "Assets/Project_Assets/BundleScenes/";

// Appends NN of `assetIndex` to `out`; false (with an error line, nothing appended) for a negative index.
bool AppendNN(std::string& out, int32_t assetIndex);
std::string NN(int32_t assetIndex);

// "XFiles/Items/" + type.
std::string ItemAsset(Brisko::Base::GLOBALTYPE type);
// "XFiles/Sites/" + site.
std::string SiteTemplate(Enums::Site site);
// "XFiles/" + group + "/" (+ type when it is not None).
std::string GroupConfig(Brisko::Base::GlobalTypeGroup group,
                        Brisko::Base::GLOBALTYPE type = Brisko::Base::GLOBALTYPE::None);
// "Prefabs/" + group + "/" + type.
std::string GlobalTypePrefab(Brisko::Base::GlobalTypeGroup group, Brisko::Base::GLOBALTYPE type);
// "Prefabs/Effects/" + effect.
std::string Effect(ResLoadEnums::EffectPrefabs effect);
// "Prefabs/Repairables/" + type.
std::string Repairable(Enums::RepairableType type);
// "Prefabs/LaneObjects/Collectables/" + type + "/" + NN.
std::string Collectable(Enums::LaneObjectType type, int32_t assetIndex);
// "Prefabs/LaneObjects/Obstacles/" + theme + ("/Shared/" when shared, else "/" + site + "/") + type + "/" + NN.
std::string Obstacle(Enums::Theme theme, Enums::Site site, Enums::LaneObjectType type, bool shared, int32_t assetIndex);
// "Prefabs/LaneObjects/Props/" + theme + "/" + type.
std::string Prop(Enums::Theme theme, Enums::LaneObjectType type);
// "Prefabs/Terrains/" + theme + "/" (+ site + "/" when the site is not None) + NN.
std::string Terrain(Enums::Theme theme, Enums::Site site, int32_t assetIndex);
// "Prefabs/LaneParts/" + site + "/" + NN.
std::string LanePart(Enums::Site site, int32_t assetIndex);
// "Sprites/" + image.
std::string Sprite(ResLoadImages::Images image);
// "DataTextures/" + texture.
std::string DataTexture(ResLoadImages::DataTextures texture);
// "Audio/Effect/" + clip.
std::string SoundEffect(AudioEffectClips clip);
// "Audio/Music/" + track name.
std::string Music(std::string_view trackName);
// "Audio/EffectLooping/" + clip name.
std::string LoopingEffect(std::string_view clipName);
// "Assets/Project_Assets/BundleScenes/" + scene name + ".scene" (scenes take no folder prefix).
std::string BundledScene(std::string_view sceneName);

// The value's name; the empty text with the error line "Asset path part missing <kind> <number>" when
// the value has none.
template <class E>
std::string_view PartName(E value, std::string_view kind);

void ReportMissingPart(std::string_view kind, int64_t number);

template <class E>
std::string_view PartName(E value, std::string_view kind) {
    std::string_view name = engine::EnumName(value);
    if (name.empty()) ReportMissingPart(kind, static_cast<int64_t>(value));
    return name;
}

}  // namespace AssetPaths
