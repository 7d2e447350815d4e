#pragma once
// The transport under the SDK facade: operations with a text sent to the publisher's side, argument-less
// readings of its flags, and one handler slot per kind of answer (19 slots; registering a handler
// replaces the slot's earlier one). Two transports: the no-ad transport of the no-ad build (every flag
// true, a rewarded video granted within the call, nothing else done) and the Android transport over the
// platform's bridge. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/AndroidBridge.h"

// One ad-status report.
struct AdParams {
    static constexpr int32_t AD_TYPE_UNKNOW = 0;
    static constexpr int32_t AD_TYPE_SPLASH = 1;
    static constexpr int32_t AD_TYPE_BANNER = 2;
    static constexpr int32_t AD_TYPE_INTERSTITIAL = 3;
    static constexpr int32_t AD_TYPE_VIDEO = 4;
    static constexpr int32_t AD_TYPE_NATIVE = 5;
    static constexpr int32_t AD_TYPE_FLOAT_ICON = 6;

    static constexpr int32_t AD_LOAD = 500;
    static constexpr int32_t AD_LOAD_S = 501;
    static constexpr int32_t AD_LOAD_F = 502;
    static constexpr int32_t AD_SHOW = 503;
    static constexpr int32_t AD_SHOW_S = 504;
    static constexpr int32_t AD_SHOW_F = 505;
    static constexpr int32_t AD_CLICK = 506;
    static constexpr int32_t AD_CLOSE = 507;
    static constexpr int32_t AD_HIDE = 508;
    static constexpr int32_t AD_REWARD = 509;
    static constexpr int32_t AD_SKIP = 510;

    std::string platform = "android";
    std::string adCode;
    int32_t adSource = 0;
    int32_t adType = 0;
    int32_t adStatus = 0;
    std::string msg;
};

// The operation codes sent to the publisher's side.
enum class SdkOperation : int32_t {
    InitSDK = 0,
    Login = 1,
    Pay = 2,
    ShowInterVideo = 3,
    BannerAD = 4,
    ShowRewardedVideo = 5,
    Gift = 6,
    payOK = 7,
    Exit = 8,
    ShowSplash = 11,
    queryGameData = 12,
    OpenMoment = 13,
    HideBanner = 14,
    getBigNativeFlag = 15,
    hideBigNative = 16,
    checkBigNative = 17,
    OpenMoreGame = 18,
    showBigNative = 19,
    UmCustomEvent = 20,
    UmCustomEvents = 21,
    switchAccount = 22,
    onLogout = 23,
    UmRegisterEvent = 24,
    setGameArchive = 25,
    getGameArchive = 26,
    showNativeInters = 27,
    setVibrator = 28,
    getBlockedWords = 30,
    ClearGameArchive = 31,
    showHiddenVideo = 32,
    ShowFloatIcon = 34,
    HideFloatIcon = 35,
    CentermutualPush = 37,
    ShowNativeLucency = 42,
    HideNativeLucency = 43,
};

// The handler slots, one per kind of answer.
struct SdkHandlers {
    using Text = std::function<void(const std::string&)>;
    using Plain = std::function<void()>;
    using Ad = std::function<void(const AdParams&)>;

    Text interstitialClose;
    Text rewardResult;
    std::function<void(int32_t propNumber, const std::string& propType, const std::string& msg)> redeemResult;
    Plain initSucceeded;
    Plain initFailed;
    Plain loginSucceeded;
    Plain loginFailed;
    Plain loggedOut;
    Plain accountSwitched;
    std::function<void(int32_t code, const std::string& productId, const std::string& orderId)> payResult;
    Text resourceResult;
    Text gameArchiveResult;
    std::function<void(bool reqSuccess, bool isContain)> blockedWordsResult;
    // The ad-status slots by ad type: video, splash, banner, interstitial, native, float icon.
    Ad videoStatus;
    Ad splashStatus;
    Ad bannerStatus;
    Ad interstitialStatus;
    Ad nativeStatus;
    Ad floatIconStatus;

    static constexpr int32_t kSlotCount = 19;
    // The ad-status slot of an ad type (1 to 6), or null for any other.
    Ad* AdStatusSlot(int32_t adType);
};

class SdkInterface {
public:
    virtual ~SdkInterface() = default;

    // Sends an operation with its text (empty when it carries nothing).
    virtual void Send(SdkOperation operation, const std::string& text = {}) = 0;
    // "getIntersFlag", "getVideoFlag", "getBigNativeFlag", "getNativeIntersFlag", "getHiddenVideoFlag",
    // "isSupportExit".
    virtual bool GetFlag(std::string_view method) = 0;
    // "requestChannelValue".
    virtual int32_t GetInt(std::string_view method) = 0;

    SdkHandlers handlers;
};

// The no-ad build's transport.
class NoAdSdkInterface final : public SdkInterface {
public:
    void Send(SdkOperation operation, const std::string& text) override;
    bool GetFlag(std::string_view) override { return true; }
    int32_t GetInt(std::string_view) override { return 0; }
};

// The Android transport: the bridge of the process when it is made (none on the desktop: every call
// then fails, is logged and reads false or 0).
class AndroidSdkInterface final : public SdkInterface {
public:
    AndroidSdkInterface();
    void Send(SdkOperation operation, const std::string& text) override;
    bool GetFlag(std::string_view method) override;
    int32_t GetInt(std::string_view method) override;

private:
    platform::AndroidBridge* bridge_ = nullptr;
};
