/*
 * Carries SDK operations and flag queries to one of two ends. The no-ad transport answers a
 * rewarded video itself, through the handler slot, before Send returns. The Android transport
 * passes everything to the bridge it looked up once, at construction, so a bridge that appears
 * later goes unnoticed.
 */
#include "services/SdkInterface.h"

#include "core/Log.h"

// The pointer leads into this object and is valid only as long as it. A known type can still yield
// a slot with no handler registered, so a caller has both the null pointer and the empty function
// to test for.
SdkHandlers::Ad* SdkHandlers::AdStatusSlot(int32_t adType) {
    switch (adType) {
        case AdParams::AD_TYPE_SPLASH: return &splashStatus;
        case AdParams::AD_TYPE_BANNER: return &bannerStatus;
        case AdParams::AD_TYPE_INTERSTITIAL: return &interstitialStatus;
        case AdParams::AD_TYPE_VIDEO: return &videoStatus;
        case AdParams::AD_TYPE_NATIVE: return &nativeStatus;
        case AdParams::AD_TYPE_FLOAT_ICON: return &floatIconStatus;
        default: return nullptr;
    }
}

void NoAdSdkInterface::Send(SdkOperation operation, const std::string& /*text*/) {
    if (operation != SdkOperation::ShowRewardedVideo) return;
    // A copy: the handler may register another one in its call.
    if (SdkHandlers::Text reward = handlers.rewardResult) reward("1");
}

AndroidSdkInterface::AndroidSdkInterface() : bridge_(platform::AndroidBridge::Current()) {
    if (bridge_ == nullptr) Log::WriteError("No Android activity: the SDK calls are dropped");
}

void AndroidSdkInterface::Send(SdkOperation operation, const std::string& text) {
    if (bridge_ == nullptr) {
        Log::WriteError("Android call " + std::to_string(static_cast<int32_t>(operation)) + " failed: no activity");
        return;
    }
    bridge_->CallActivity(static_cast<int32_t>(operation), text);
}

bool AndroidSdkInterface::GetFlag(std::string_view method) {
    if (bridge_ == nullptr) {
        Log::WriteError("Android call " + std::string(method) + " failed: no activity");
        return false;
    }
    return bridge_->CallBool(method);
}

int32_t AndroidSdkInterface::GetInt(std::string_view method) {
    if (bridge_ == nullptr) {
        Log::WriteError("Android call " + std::string(method) + " failed: no activity");
        return 0;
    }
    return bridge_->CallInt(method);
}
