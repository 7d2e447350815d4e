/*
 * Both counters store and save the raised total before they log it and decide on the custom event.
 */
#include "services/GameTool.h"

#include <string>

#include "services/Analytics.h"
#include "services/SDKManager.h"

void GameTool::SetClickIntersCount() {
    const int32_t count = GetClickIntersCount() + 1;
    platform::PlayerPrefs::SetInt(kClickIntersCountKey, count);
    platform::PlayerPrefs::Save();
    SDKManager::WriteLine("sdk interstitial requests " + std::to_string(count));
    if (count > 1) SDKManager::Instance().UmCustomeEvent(AnalyticsEvents::track_event_1);
}

void GameTool::SetClickAdCount() {
    const int32_t count = GetClickAdCount() + 1;
    platform::PlayerPrefs::SetInt(kClickAdCountKey, count);
    platform::PlayerPrefs::Save();
    SDKManager::WriteLine("sdk ad requests " + std::to_string(count));
    // The total includes this request: a stored 3 becomes 4 and sends nothing, a stored 4 becomes
    // 5 and sends.
    if (count > 4) SDKManager::Instance().UmCustomeEvent(AnalyticsEvents::track_event_2);
}
