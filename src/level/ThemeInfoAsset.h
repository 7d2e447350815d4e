#pragma once
// The site information asset: per site its theme, its unlock flag, its icon, name and preview image, the
// play modes it serves and the sites unlocked with it; and the path rules of a site's lane parts, terrain
// pieces and props.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetPathEnums.h"
#include "assets/AsyncLoad.h"
#include "assets/ResLoadImages.h"
#include "core/Enums.h"
#include "data/IntValueFlag.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/render/Sprite.h"
#include "level/LaneObjectType.h"
#include "ui/Loc.h"

class ThemeInfoAsset : public engine::ScriptableObject {
public:
    struct SiteInfo {
        Enums::Site Site = Enums::Site::None;
        Enums::Theme Theme = Enums::Theme::None;
        // The save flag that marks the site unlocked; None: the site needs no unlocking.
        Brisko::UserDataHandling::IntValueFlag UnlockValue = Brisko::UserDataHandling::IntValueFlag::None;
        ResLoadImages::Images SiteIcon = ResLoadImages::Images::None;
        Loc::ID SiteName = Loc::ID::loc_none;
        ResLoadImages::Images SitePreviewImage = ResLoadImages::Images::None;
        // The play modes the site serves.
        Enums::SiteGameModeFlags SiteGameModes = Enums::SiteGameModeFlags::None;
        // Sites unlocked together with this one.
        Enums::SiteFlags LinkedSites = Enums::SiteFlags::None;

        template <class F>
        static void Fields(F& f) {
            f("Site", &SiteInfo::Site)("Theme", &SiteInfo::Theme)("UnlockValue", &SiteInfo::UnlockValue)(
                "SiteIcon", &SiteInfo::SiteIcon)("SiteName", &SiteInfo::SiteName)(
                "SitePreviewImage", &SiteInfo::SitePreviewImage)("SiteGameModes", &SiteInfo::SiteGameModes)(
                "LinkedSites", &SiteInfo::LinkedSites);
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
    Enums::SiteFlags GetLinkedSites(Enums::Site site) const {
        const SiteInfo* info = GetSiteInfo(site);
        return info != nullptr ? info->LinkedSites : Enums::SiteFlags::None;
    }
    // The site's icon, loaded at once.
    engine::Sprite* GetSiteIcon(Enums::Site site) const;
    std::shared_ptr<AsyncLoad> GetSiteIconAsync(Enums::Site site) const;
    // The site's name in the current language.
    std::string GetSiteName(Enums::Site site) const;
    std::shared_ptr<AsyncLoad> GetSitePreviewImageAsync(Enums::Site site) const;

    // "Prefabs/LaneParts/" + site + "/" + NN (the asset index + 1 in two or more digits).
    static std::string GetSiteLanePartPath(Enums::Site site, int32_t assetIndex);
    // "Prefabs/Terrains/" + the site's theme + "/" (+ site + "/" unless None) + NN; the theme comes from
    // the asset registry's theme asset.
    static std::string GetSiteTerrainPath(Enums::Site site, int32_t assetIndex);
    // "Prefabs/LaneObjects/Props/" + the site's theme + "/" + the prop type.
    static std::string GetPropPath(Enums::Site site, Enums::LaneObjectType propType);
};
