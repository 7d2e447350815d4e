#include "services/SDKManager.h"

#include <string>
#include <utility>

#include "core/Debuger.h"
#include "data/DataHandler.h"
#include "data/FeatureOnOff.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace {

// The reward without an ad: one frame later, on the main thread.
engine::Routine GiveRewardNextFrame(std::function<void()> success) {
    co_await engine::NextFrame{};
    success();
}

}  // namespace

void SDKManager::ShowReward(std::function<void()> success, std::function<void()> fail) {
    ++rewardRequests;
    const FeatureOnOffAssetBase* features = DataHandlerBase::Features();
    if (features == nullptr || !features->showAdsEnabled) {
        if (success) engine::RoutineScheduler::Shared().Run(GiveRewardNextFrame(std::move(success)));
        return;
    }
    // Ads are on, but this platform has no video to play: neither action runs.
    (void)fail;
    Debuger::LogWarning("ShowReward: no rewarded video is available");
}

bool SDKManager::IsVideoFlag() const {
    const FeatureOnOffAssetBase* features = DataHandlerBase::Features();
    return features == nullptr || !features->showAdsEnabled;
}

void SDKManager::UmCustomeEvent(std::string_view eventName) {
    lastCustomEvent = std::string(eventName);
    ++customEventCount;
    Debuger::Log("UmCustomeEvent " + lastCustomEvent);
}

void SDKManager::OpenMoreGame() { Debuger::Log("SDKManager.OpenMoreGame()"); }
