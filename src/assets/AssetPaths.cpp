/*
 * Builds bundle-relative paths by joining fixed folder names with enumeration value names.
 * PartName looks up each name and logs when there is none; the builder then returns the empty
 * text, so callers can test for failure with empty(). Numbered kinds finish with AppendNN, which
 * rejects negative indices the same way. Apart from BundledScene, the results carry no extension.
 */
#include "assets/AssetPaths.h"

#include <initializer_list>

#include "core/Log.h"

namespace AssetPaths {

namespace {

// Joins the parts; the empty text when any part is missing (each missing part has logged already).
std::string Join(std::initializer_list<std::string_view> parts) {
    // Adds up the lengths first so that the text is allocated once. The three extra characters
    // leave room for a number of up to three digits that AppendNN may add afterwards.
    size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    std::string out;
    out.reserve(size + 3);
    for (std::string_view part : parts) out += part;
    return out;
}

// Takes names that were already looked up, so with several bad parts each one has logged its own
// line before the builder gives up.
bool Missing(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
        if (name.empty()) return true;
    return false;
}

}  // namespace

// Not a template, so PartName can pass any enumeration's value widened to 64 bits, and the log
// shows it as a decimal number. The kind is copied to a string because a string_view cannot be
// added to one with +.
void ReportMissingPart(std::string_view kind, int64_t number) {
    Log::WriteError("Asset path part missing " + std::string(kind) + " " + std::to_string(number));
}

bool AppendNN(std::string& out, int32_t assetIndex) {
    // Checked before anything is written, so a caller's text is unchanged on failure.
    if (assetIndex < 0) {
        Log::WriteError("Asset index oob " + std::to_string(assetIndex));
        return false;
    }
    // Indices 0 to 8 become the one-digit numbers 1 to 9 and need the leading zero: 0 gives "01",
    // 8 gives "09", and 9 gives "10" without it.
    if (assetIndex <= 8) out += '0';
    out += std::to_string(assetIndex + 1);
    return true;
}

std::string NN(int32_t assetIndex) {
    std::string out;
    // The result can be ignored: on a negative index nothing is appended and the empty text is
    // returned.
    AppendNN(out, assetIndex);
    return out;
}

std::string ItemAsset(Brisko::Base::GLOBALTYPE type) {
    std::string_view name = PartName(type, "GLOBALTYPE");
    return name.empty() ? std::string() : Join({"XFiles/Items/", name});
}

std::string SiteTemplate(Enums::Site site) {
    std::string_view name = PartName(site, "Site");
    return name.empty() ? std::string() : Join({"XFiles/Sites/", name});
}

std::string GroupConfig(Brisko::Base::GlobalTypeGroup group, Brisko::Base::GLOBALTYPE type) {
    std::string_view groupName = PartName(group, "GlobalTypeGroup");
    if (groupName.empty()) return {};
    // Tested before the type name is looked up, since None here asks for the whole group: the
    // result is the folder with its closing slash.
    if (type == Brisko::Base::GLOBALTYPE::None) return Join({"XFiles/", groupName, "/"});
    std::string_view typeName = PartName(type, "GLOBALTYPE");
    return typeName.empty() ? std::string() : Join({"XFiles/", groupName, "/", typeName});
}

std::string GlobalTypePrefab(Brisko::Base::GlobalTypeGroup group, Brisko::Base::GLOBALTYPE type) {
    // Both names are fetched before the test, so a bad group does not hide a bad type in the log.
    // GroupConfig, by contrast, stops at the first missing name.
    std::string_view groupName = PartName(group, "GlobalTypeGroup");
    std::string_view typeName = PartName(type, "GLOBALTYPE");
    return Missing({groupName, typeName}) ? std::string() : Join({"Prefabs/", groupName, "/", typeName});
}

std::string Effect(ResLoadEnums::EffectPrefabs effect) {
    std::string_view name = PartName(effect, "EffectPrefabs");
    return name.empty() ? std::string() : Join({"Prefabs/Effects/", name});
}

std::string Repairable(Enums::RepairableType type) {
    std::string_view name = PartName(type, "RepairableType");
    return name.empty() ? std::string() : Join({"Prefabs/Repairables/", name});
}

std::string Collectable(Enums::LaneObjectType type, int32_t assetIndex) {
    std::string_view name = PartName(type, "LaneObjectType");
    if (name.empty()) return {};
    std::string out = Join({"Prefabs/LaneObjects/Collectables/", name, "/"});
    // On a bad index the finished folder part is thrown away, so a caller never gets a path
    // without its number. Index 3 ends in "/04".
    return AppendNN(out, assetIndex) ? out : std::string();
}

std::string Obstacle(Enums::Theme theme, Enums::Site site, Enums::LaneObjectType type, bool shared, int32_t assetIndex) {
    std::string_view themeName = PartName(theme, "Theme");
    std::string_view typeName = PartName(type, "LaneObjectType");
    // When shared is set, the site is not looked up at all, so a site without a name causes
    // neither an error line nor an empty result.
    std::string_view siteName = shared ? std::string_view("Shared") : PartName(site, "Site");
    if (Missing({themeName, typeName, siteName})) return {};
    std::string out = Join({"Prefabs/LaneObjects/Obstacles/", themeName, "/", siteName, "/", typeName, "/"});
    return AppendNN(out, assetIndex) ? out : std::string();
}

std::string Prop(Enums::Theme theme, Enums::LaneObjectType type) {
    std::string_view themeName = PartName(theme, "Theme");
    std::string_view typeName = PartName(type, "LaneObjectType");
    return Missing({themeName, typeName}) ? std::string() : Join({"Prefabs/LaneObjects/Props/", themeName, "/", typeName});
}

std::string Terrain(Enums::Theme theme, Enums::Site site, int32_t assetIndex) {
    std::string_view themeName = PartName(theme, "Theme");
    if (themeName.empty()) return {};
    std::string out = Join({"Prefabs/Terrains/", themeName, "/"});
    // Site None drops the segment: Highway with index 0 gives "Prefabs/Terrains/Highway/01", and
    // any other site adds its own folder before the number.
    if (site != Enums::Site::None) {
        std::string_view siteName = PartName(site, "Site");
        if (siteName.empty()) return {};
        out += siteName;
        out += '/';
    }
    return AppendNN(out, assetIndex) ? out : std::string();
}

// Unlike Terrain, this does not treat Site::None specially; it is looked up like any other site.
std::string LanePart(Enums::Site site, int32_t assetIndex) {
    std::string_view name = PartName(site, "Site");
    if (name.empty()) return {};
    std::string out = Join({"Prefabs/LaneParts/", name, "/"});
    return AppendNN(out, assetIndex) ? out : std::string();
}

std::string Sprite(ResLoadImages::Images image) {
    std::string_view name = PartName(image, "Images");
    return name.empty() ? std::string() : Join({"Sprites/", name});
}

std::string DataTexture(ResLoadImages::DataTextures texture) {
    std::string_view name = PartName(texture, "DataTextures");
    return name.empty() ? std::string() : Join({"DataTextures/", name});
}

std::string SoundEffect(AudioEffectClips clip) {
    std::string_view name = PartName(clip, "AudioEffectClips");
    return name.empty() ? std::string() : Join({"Audio/Effect/", name});
}

// The track name is free text and not an enumeration value, so it is not checked or logged: an
// empty name gives just the folder. LoopingEffect works the same way.
std::string Music(std::string_view trackName) { return Join({"Audio/Music/", trackName}); }

std::string LoopingEffect(std::string_view clipName) { return Join({"Audio/EffectLooping/", clipName}); }

// The one builder here that returns a complete path, with both the project folder and the
// extension, so neither may be added again.
std::string BundledScene(std::string_view sceneName) { return Join({kBundledScenesFolder, sceneName, kSceneExtension}); }

}  // namespace AssetPaths
