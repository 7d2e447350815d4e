#pragma once
// The theme asset: per site its theme, its unlock flag, the play modes it serves and the sites unlocked
// with it; the paths of props, lane parts and terrain pieces follow from the theme.
#include <vector>

#include <string>

#include "assets/AssetPathEnums.h"
#include "assets/AssetPaths.h"
#include "core/Enums.h"
#include "data/IntValueFlag.h"
#include "engine/assets/ScriptableObject.h"

// TODO(stub): the site icons, names and preview images come with the level.
class ThemeInfoAsset : public engine::ScriptableObject {
public:
    struct SiteInfo {
        Enums::Site Site = Enums::Site::None;
        Enums::Theme Theme = Enums::Theme::None;
        // The save flag that marks the site unlocked; None: the site needs no unlocking.
        Brisko::UserDataHandling::IntValueFlag UnlockValue = Brisko::UserDataHandling::IntValueFlag::None;
        Enums::SiteGameModeFlags SiteGameModes = Enums::SiteGameModeFlags::None;
        Enums::SiteFlags LinkedSites = Enums::SiteFlags::None;

        template <class F>
        static void Fields(F& f) {
            f("Site", &SiteInfo::Site)("Theme", &SiteInfo::Theme)("UnlockValue", &SiteInfo::UnlockValue)(
                "SiteGameModes", &SiteInfo::SiteGameModes)("LinkedSites", &SiteInfo::LinkedSites);
        }
    };

    // Indexed by the site number (entry 0 belongs to None).
    std::vector<SiteInfo> SiteInfos;

    template <class F>
    static void Fields(F& f) {
        f("SiteInfos", &ThemeInfoAsset::SiteInfos);
    }

    // The site's entry, or nullptr for a site past the list.
    const SiteInfo* GetSiteInfo(Enums::Site site) const {
        const auto i = static_cast<size_t>(site);
        return i < SiteInfos.size() ? &SiteInfos[i] : nullptr;
    }
    Enums::Theme GetSiteTheme(Enums::Site site) const {
        const SiteInfo* info = GetSiteInfo(site);
        return info != nullptr ? info->Theme : Enums::Theme::None;
    }
    Brisko::UserDataHandling::IntValueFlag GetUnlockValue(Enums::Site site) const {
        const SiteInfo* info = GetSiteInfo(site);
        return info != nullptr ? info->UnlockValue : Brisko::UserDataHandling::IntValueFlag::None;
    }
    // "Prefabs/LaneObjects/Props/" + the site's theme + "/" + the prop type.
    std::string GetPropPath(Enums::Site site, Enums::LaneObjectType propType) const {
        return AssetPaths::Prop(GetSiteTheme(site), propType);
    }
    // "Prefabs/LaneParts/" + site + "/" + NN.
    std::string GetSiteLanePartPath(Enums::Site site, int32_t assetIndex) const {
        return AssetPaths::LanePart(site, assetIndex);
    }
    // "Prefabs/Terrains/" + the site's theme + "/" (+ site + "/" unless None) + NN.
    std::string GetSiteTerrainPath(Enums::Site site, int32_t assetIndex) const {
        return AssetPaths::Terrain(GetSiteTheme(site), site, assetIndex);
    }
    Enums::SiteFlags GetLinkedSites(Enums::Site site) const {
        const SiteInfo* info = GetSiteInfo(site);
        return info != nullptr ? info->LinkedSites : Enums::SiteFlags::None;
    }
};
