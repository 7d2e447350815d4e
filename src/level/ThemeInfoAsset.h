#pragma once
// The theme asset: which theme each site has, and the paths of props, lane parts and terrain pieces.
#include <vector>

#include "assets/AssetPathEnums.h"
#include "core/Enums.h"
#include "engine/assets/ScriptableObject.h"

// TODO(stub): linked sites, unlock values and the prop, lane-part and terrain paths come with the level.
class ThemeInfoAsset : public engine::ScriptableObject {
public:
    // The theme of each site, indexed by the site number.
    std::vector<Enums::Theme> siteThemes;

    template <class F>
    static void Fields(F& f) {
        f("siteThemes", &ThemeInfoAsset::siteThemes);
    }

    Enums::Theme GetSiteTheme(Enums::Site site) const {
        const auto i = static_cast<size_t>(site);
        return i < siteThemes.size() ? siteThemes[i] : Enums::Theme::None;
    }
};
