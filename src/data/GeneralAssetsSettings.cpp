/*
 * Builds resource paths from a bounds-checked bundle prefix, a folder and a panel name.
 */
#include "data/GeneralAssetsSettings.h"

#include "core/Log.h"

std::string GeneralAssetsSettings::GetBundleResourcesPath(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(BundleResourcesPaths.size())) {
        Log::WriteError("BundleResourcesPaths index oob " + std::to_string(index));
        return {};
    }
    return BundleResourcesPaths[static_cast<size_t>(index)];
}

std::string GeneralAssetsSettings::GetFullPath_menuPanels(Brisko::Base::GUIPANEL panel) const {
    // With an index out of range the path is still built, just without its prefix.
    return GetBundleResourcesPath(menuPanelsBundleIndex) + ResourcesPathMenuPanels + engine::EnumToString(panel);
}
