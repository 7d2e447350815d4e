/*
 * Holds authored values in one asset object and joins some of them into load paths. Fields hands a
 * visitor the stored name and the member pointer of each setting, and the nested structs have
 * their own Fields so that they can be visited the same way. GetFullPath_menuPanels gets its
 * prefix through GetBundleResourcesPath, so both getters share one list and one bounds check. Both
 * are const and return a new string, which stays valid whatever later happens to the asset.
 */
#pragma once
// The project's paths and outside-service settings: the folder prefixes of the resources bundle, the
// menu-panel folder, the global-type table's path, store pages, service identifiers and legal pages.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "ui/GUIPanels.h"

class GeneralAssetsSettings : public engine::ScriptableObject {
public:
    // One key with its reason text; nSUsageDescriptions holds a list of these.
    struct UsageDescription {
        std::string usageDescriptionKey;
        std::string usageDescriptionReason;
        template <class F>
        static void Fields(F& f) {
            f("usageDescriptionKey", &UsageDescription::usageDescriptionKey)(
                "usageDescriptionReason", &UsageDescription::usageDescriptionReason);
        }
    };
    struct AdNetworkIdentifier {
        std::string networkName;
        std::string networkID;
        template <class F>
        static void Fields(F& f) {
            f("networkName", &AdNetworkIdentifier::networkName)("networkID", &AdNetworkIdentifier::networkID);
        }
    };

    // The panel name is appended directly, with no separator added, so this value has to end in a
    // slash.
    std::string ResourcesPathMenuPanels = "Prefabs/Menu/Menu_Panels/";
    std::string ResourcesLocationGlobalTypeInfos = "XFiles/GlobalTypeInfos";
    std::string ResourcesLocationLayoutConfigsAsset = "Xfiles/LevelLayoutConfigsAsset";
    std::string RootScriptableAssetsPath = "XFiles/";
    // The folder prefixes of the resources bundle: index 0 general assets, index 1 sprites.
    std::vector<std::string> BundleResourcesPaths;
    // An index into BundleResourcesPaths. While that list is empty even the default 0 is out of
    // range, so an error is logged and menu paths start at ResourcesPathMenuPanels.
    int32_t menuPanelsBundleIndex = 0;
    std::string androidStoreUrl;
    std::string iosStoreUrl;
    std::string appsFlyerKey;
    std::string appsFlyerAppIdAndroid;
    std::string appsFlyerAppIdIos;
    std::string ironSourceKeyAndroid;
    std::string ironSourceKeyIOS;
    std::string adMobApplicationIdentifierIOS;
    std::vector<std::string> lSApplicationQueriesSchemes;
    std::vector<UsageDescription> nSUsageDescriptions;
    std::vector<AdNetworkIdentifier> sKAdNetworkIdentifiers;
    bool enableIOSBitcode = true;
    float delayBetweenAds = 10.0f;
    float purchaseDelay = 5.0f;
    std::string ToSLink;
    std::string PrivacyPolicyLink;
    std::string officeTestServerDns;
    std::string officeTestServerLanIp;
    std::string officeTestServerLanIpEditor;

    template <class F>
    static void Fields(F& f) {
        using T = GeneralAssetsSettings;
        // A new setting needs an entry here besides its declaration, or the visitor never sees it.
        // The string is the stored name: a member can be renamed freely, but changing the string
        // loses the match with data already written.
        f("ResourcesPathMenuPanels", &T::ResourcesPathMenuPanels)(
            "ResourcesLocationGlobalTypeInfos", &T::ResourcesLocationGlobalTypeInfos)(
            "ResourcesLocationLayoutConfigsAsset", &T::ResourcesLocationLayoutConfigsAsset)(
            "RootScriptableAssetsPath", &T::RootScriptableAssetsPath)("BundleResourcesPaths", &T::BundleResourcesPaths)(
            "menuPanelsBundleIndex", &T::menuPanelsBundleIndex)("androidStoreUrl", &T::androidStoreUrl)(
            "iosStoreUrl", &T::iosStoreUrl)("appsFlyerKey", &T::appsFlyerKey)(
            "appsFlyerAppIdAndroid", &T::appsFlyerAppIdAndroid)("appsFlyerAppIdIos", &T::appsFlyerAppIdIos)(
            "ironSourceKeyAndroid", &T::ironSourceKeyAndroid)("ironSourceKeyIOS", &T::ironSourceKeyIOS)(
            "adMobApplicationIdentifierIOS", &T::adMobApplicationIdentifierIOS)(
            "lSApplicationQueriesSchemes", &T::lSApplicationQueriesSchemes)(
            "nSUsageDescriptions", &T::nSUsageDescriptions)("sKAdNetworkIdentifiers", &T::sKAdNetworkIdentifiers)(
            "enableIOSBitcode", &T::enableIOSBitcode)("delayBetweenAds", &T::delayBetweenAds)(
            "purchaseDelay", &T::purchaseDelay)("ToSLink", &T::ToSLink)("PrivacyPolicyLink", &T::PrivacyPolicyLink)(
            "officeTestServerDns", &T::officeTestServerDns)("officeTestServerLanIp", &T::officeTestServerLanIp)(
            "officeTestServerLanIpEditor", &T::officeTestServerLanIpEditor);
    }

    // The folder prefix number `index`; an index outside the list logs one error line and answers "".
    std::string GetBundleResourcesPath(int32_t index) const;
    // The bundle path at menuPanelsBundleIndex + ResourcesPathMenuPanels + the panel's name.
    std::string GetFullPath_menuPanels(Brisko::Base::GUIPANEL panel) const;
};
