#pragma once
// The features asset "XFiles/Features": build switches that every subsystem reads through the settings
// component. FeatureOnOffAssetBase holds the framework's switches, FeatureOnOff adds the game's. The
// asset is authored data, never replaced by the server and not changed at run time. Networking is off
// by default, so the game runs without a server.
#include <cstdint>
#include <string>

#include "core/Enums.h"
#include "core/ClientConfigIntValues.h"  // IWYU pragma: export (the main object's server values)
#include "engine/assets/ScriptableObject.h"
#include "engine/serialize/Serialize.h"

class FeatureOnOffAssetBase : public engine::ScriptableObject {
public:
    // Test aid: percentage of load-balancer sends and replies that a connection of each transport drops.
    struct LoadBalancerSettings {
        uint8_t udpSendPacketLossPercentage = 0;
        uint8_t udpReceivePacketLossPercentage = 0;
        uint8_t tcpSendPacketLossPercentage = 0;
        uint8_t tcpReceivePacketLossPercentage = 0;
        template <class F>
        static void Fields(F& f) {
            using S = LoadBalancerSettings;
            f("udpSendPacketLossPercentage", &S::udpSendPacketLossPercentage)(
                "udpReceivePacketLossPercentage", &S::udpReceivePacketLossPercentage)(
                "tcpSendPacketLossPercentage", &S::tcpSendPacketLossPercentage)(
                "tcpReceivePacketLossPercentage", &S::tcpReceivePacketLossPercentage);
        }
    };

    bool inAppBillingEnabled = false;
    bool showAdsEnabled = false;
    bool networking = false;
    bool showTutorial = false;
    bool analytics = false;
    bool analyticsLiveMode = false;
    bool audienceNetwork = false;
    bool facebookPlugin = false;
    bool attributionTracking = false;
    bool localNotifications = false;
    bool attPopup = false;
    bool tryGoogleLoginOnce = false;
    bool nativeTouch = true;
    bool show_debug = false;
    bool show_debugdetailed = false;
    // Log::DetailedDebugLevels bits of the detailed debug channels that are written.
    int32_t detailedDebugLevels = 0;
    bool show_error = false;
    bool debug_window = false;
    bool reporter = false;
    bool analyticsDebug = false;
    // Errors the engine reports to the log hook are forwarded to the crash reporter.
    bool sendBuiltInErrorsToCrashReporter = true;
    // Errors written through the error log are forwarded to the crash reporter.
    bool sendCustomErrorsToCrashReporter = false;
    bool Immortal = false;
    bool lanNetworking = false;
    bool disable_ipv6 = false;
    bool disable_ipv4 = false;
    LoadBalancerSettings loadBalancerSettings;
    // Copied into the error log's prefix switches when the settings component is created.
    bool debugMessageTimestamp = false;
    bool debugMessageFrameNumber = false;
    bool unitTests = false;
    bool perfTests = false;
    bool officeServerTest = false;
    bool offlineBuild = false;
    bool Automation = false;
    bool AutomationQuitIfSaveExists = false;
    bool AutomationKillPlayerOnHit = true;
    std::string force_language;
    float timeScaleStepForShorcuts = 1;
    // Hours added by the settings component's time-offset operations.
    int32_t CurrentTimeAddHours = 0;
    int32_t RandomlyInstantiatePooledItemPercentage = 0;
    // Seconds; above 0.1 the boot keeps the splash screen this long before loading the menu.
    float SplashScreenExtraTime = 0;

    template <class F>
    static void Fields(F& f) {
        using S = FeatureOnOffAssetBase;
        f("inAppBillingEnabled", &S::inAppBillingEnabled)("showAdsEnabled", &S::showAdsEnabled)("networking", &S::networking)(
            "showTutorial", &S::showTutorial)("analytics", &S::analytics)("analyticsLiveMode", &S::analyticsLiveMode)(
            "audienceNetwork", &S::audienceNetwork)("facebookPlugin", &S::facebookPlugin)(
            "attributionTracking", &S::attributionTracking)("localNotifications", &S::localNotifications)(
            "attPopup", &S::attPopup)("tryGoogleLoginOnce", &S::tryGoogleLoginOnce)("nativeTouch", &S::nativeTouch)(
            "show_debug", &S::show_debug)("show_debugdetailed", &S::show_debugdetailed)(
            "detailedDebugLevels", &S::detailedDebugLevels)("show_error", &S::show_error)("debug_window", &S::debug_window)(
            "reporter", &S::reporter)("analyticsDebug", &S::analyticsDebug)(
            "sendBuiltInErrorsToCrashReporter", &S::sendBuiltInErrorsToCrashReporter)(
            "sendCustomErrorsToCrashReporter", &S::sendCustomErrorsToCrashReporter)("Immortal", &S::Immortal)(
            "lanNetworking", &S::lanNetworking)("disable_ipv6", &S::disable_ipv6)("disable_ipv4", &S::disable_ipv4)(
            "loadBalancerSettings", &S::loadBalancerSettings)("debugMessageTimestamp", &S::debugMessageTimestamp)(
            "debugMessageFrameNumber", &S::debugMessageFrameNumber)("unitTests", &S::unitTests)("perfTests", &S::perfTests)(
            "officeServerTest", &S::officeServerTest)("offlineBuild", &S::offlineBuild)("Automation", &S::Automation)(
            "AutomationQuitIfSaveExists", &S::AutomationQuitIfSaveExists)(
            "AutomationKillPlayerOnHit", &S::AutomationKillPlayerOnHit)("force_language", &S::force_language)(
            "timeScaleStepForShorcuts", &S::timeScaleStepForShorcuts)("CurrentTimeAddHours", &S::CurrentTimeAddHours)(
            "RandomlyInstantiatePooledItemPercentage", &S::RandomlyInstantiatePooledItemPercentage)(
            "SplashScreenExtraTime", &S::SplashScreenExtraTime);
    }
};

class FeatureOnOff : public FeatureOnOffAssetBase {
public:
    bool firebaseAnalytics = true;
    // The run's level-generation seed, when not chosen, is the epoch seconds modulo this (0: the seconds).
    uint32_t LevelGenerationSeedMax = 10000;
    bool NoTransitionBlocks = false;
    bool AutoResumeRun = false;
    bool UnlockAll = false;
    bool test_slomoOnKill = false;
    bool disableWallrun = false;
    bool disablePowerupLimits = false;
    bool disableSuperHero = false;
    bool saveOwnGhostDatas = false;
    bool sendOwnGhostDataToServer = true;
    bool saveBotGhostDatas = false;
    int32_t botMinDistanceToSave = 200;
    bool ghostLocalPlaybackTest = false;
    Enums::GameMode TestingGameMode = Enums::GameMode::Default;
    Enums::Site TestingSite = Enums::Site::None;
    bool NoContinueOnMP = false;
    int32_t TestingMultiplayerQualifierIndex = -1;
    int32_t TestingMultiplayerArenaIndex = -1;
    int32_t TestingMultiplayerStartingSpotIndex = -1;
    int32_t TestingMissionIndex = -1;
    bool alwaysForceMissionIndex = false;
    bool DontExitTestingGameMode = false;
    bool sliceBuilder = false;
    bool storePurchasing = false;
    bool spawnOnlyBotsInMultiplayer = false;
    bool spawnOnlyBestBots = true;
    bool manualUpdateLaneObjectAnimators = false;
    bool turboSpeedMultiplayerRecording = false;
    bool pauseOnLoadingScreen = false;
    bool onlyOptionalSiteChanges = false;
    bool onlyForcedSiteChanges = false;
    int32_t multiplayerRandomBotMinEvents = 10;
    int32_t multiplayerRandomBotMaxEvents = 50;
    // When set, the device's country code for the network handler.
    std::string forceIsoCountryCode;
    // The publisher's legal page, opened by the settings screen's privacy-policy and user-agreement buttons.
    std::string legalPageUrl = "https://example.com/tibbo/legal";

    template <class F>
    static void Fields(F& f) {
        using S = FeatureOnOff;
        f.template base<FeatureOnOffAssetBase>();
        f("firebaseAnalytics", &S::firebaseAnalytics)("LevelGenerationSeedMax", &S::LevelGenerationSeedMax)(
            "NoTransitionBlocks", &S::NoTransitionBlocks)("AutoResumeRun", &S::AutoResumeRun)("UnlockAll", &S::UnlockAll)(
            "test_slomoOnKill", &S::test_slomoOnKill)("disableWallrun", &S::disableWallrun)(
            "disablePowerupLimits", &S::disablePowerupLimits)("disableSuperHero", &S::disableSuperHero)(
            "saveOwnGhostDatas", &S::saveOwnGhostDatas)("sendOwnGhostDataToServer", &S::sendOwnGhostDataToServer)(
            "saveBotGhostDatas", &S::saveBotGhostDatas)("botMinDistanceToSave", &S::botMinDistanceToSave)(
            "ghostLocalPlaybackTest", &S::ghostLocalPlaybackTest)("TestingGameMode", &S::TestingGameMode)(
            "TestingSite", &S::TestingSite)("NoContinueOnMP", &S::NoContinueOnMP)(
            "TestingMultiplayerQualifierIndex", &S::TestingMultiplayerQualifierIndex)(
            "TestingMultiplayerArenaIndex", &S::TestingMultiplayerArenaIndex)(
            "TestingMultiplayerStartingSpotIndex", &S::TestingMultiplayerStartingSpotIndex)(
            "TestingMissionIndex", &S::TestingMissionIndex)("alwaysForceMissionIndex", &S::alwaysForceMissionIndex)(
            "DontExitTestingGameMode", &S::DontExitTestingGameMode)("sliceBuilder", &S::sliceBuilder)(
            "storePurchasing", &S::storePurchasing)("spawnOnlyBotsInMultiplayer", &S::spawnOnlyBotsInMultiplayer)(
            "spawnOnlyBestBots", &S::spawnOnlyBestBots)("manualUpdateLaneObjectAnimators", &S::manualUpdateLaneObjectAnimators)(
            "turboSpeedMultiplayerRecording", &S::turboSpeedMultiplayerRecording)(
            "pauseOnLoadingScreen", &S::pauseOnLoadingScreen)("onlyOptionalSiteChanges", &S::onlyOptionalSiteChanges)(
            "onlyForcedSiteChanges", &S::onlyForcedSiteChanges)(
            "multiplayerRandomBotMinEvents", &S::multiplayerRandomBotMinEvents)(
            "multiplayerRandomBotMaxEvents", &S::multiplayerRandomBotMaxEvents)("forceIsoCountryCode", &S::forceIsoCountryCode)(
            "legalPageUrl", &S::legalPageUrl);
    }
};
