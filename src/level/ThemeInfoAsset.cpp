/*
 * Looks up a site's icon, name and preview image in its SiteInfos entry and builds the asset paths
 * of its lane parts, terrain and props. A site past the end of the list has no entry, so those
 * lookups fall back to the None image or the loc_none text instead of reading through a null
 * pointer.
 */
#include "level/ThemeInfoAsset.h"

#include "assets/AssetPaths.h"
#include "assets/ResLoad.h"

namespace {

// The path builders are static and cannot read SiteInfos, so the theme comes from the ResLoad
// instance; while there is none, paths are built with Theme::None.
Enums::Theme ThemeOf(Enums::Site site) {
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->GetThemeFromSite(site) : Enums::Theme::None;
}

}  // namespace

engine::Sprite* ThemeInfoAsset::GetSiteIcon(Enums::Site site) const {
    const SiteInfo* info = GetSiteInfo(site);
    return ResLoad::GetImage(info != nullptr ? info->SiteIcon : ResLoadImages::Images::None);
}

std::shared_ptr<AsyncLoad> ThemeInfoAsset::GetSiteIconAsync(Enums::Site site) const {
    const SiteInfo* info = GetSiteInfo(site);
    return ResLoad::GetImageAsync(info != nullptr ? info->SiteIcon : ResLoadImages::Images::None);
}

std::string ThemeInfoAsset::GetSiteName(Enums::Site site) const {
    const SiteInfo* info = GetSiteInfo(site);
    return Loc::getString(info != nullptr ? info->SiteName : Loc::ID::loc_none);
}

std::shared_ptr<AsyncLoad> ThemeInfoAsset::GetSitePreviewImageAsync(Enums::Site site) const {
    const SiteInfo* info = GetSiteInfo(site);
    return ResLoad::GetImageAsync(info != nullptr ? info->SitePreviewImage : ResLoadImages::Images::None);
}

std::string ThemeInfoAsset::GetSiteLanePartPath(Enums::Site site, int32_t assetIndex) {
    return AssetPaths::LanePart(site, assetIndex);
}

std::string ThemeInfoAsset::GetSiteTerrainPath(Enums::Site site, int32_t assetIndex) {
    return AssetPaths::Terrain(ThemeOf(site), site, assetIndex);
}

// Only the theme enters the path, so sites that share a theme share their props.
std::string ThemeInfoAsset::GetPropPath(Enums::Site site, Enums::LaneObjectType propType) {
    return AssetPaths::Prop(ThemeOf(site), propType);
}
