#pragma once
// The game-facing facade of the publisher SDK: rewarded videos, the transparent native ad, custom
// analytics events and the publisher's pages. This platform has no video ads: with ads switched off in
// the features asset (as shipped) a rewarded video counts as watched and its success action runs on the
// main thread in the next frame, without an ad; with ads switched on no video is ever available, so the
// request is logged and nothing of the caller's runs. The time scale is left as it was found. Main
// thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>


class SDKManager {
public:
    // The facade, created on first use.
    static SDKManager& Instance() {
        static SDKManager manager;
        return manager;
    }

    // Asks for a rewarded video: success runs when it was watched through, fail when it was not (the
    // callers pass only success). See the header comment for what happens on this platform.
    void ShowReward(std::function<void()> success, std::function<void()> fail = {});

    // Hides any transparent native ad, then shows one at that screen position (fractions of the screen).
    // TODO(stub): the native ad itself; the position asked for is kept.
    void ShowNativeLucency(float posx, float posy) {
        nativeLucencyX = posx;
        nativeLucencyY = posy;
        ++nativeLucencyShown;
    }
    // TODO(stub): the native ad itself; the requests are counted.
    void HidenNativeLucency() { ++nativeLucencyHidden; }
    // True while ads are switched off in the features asset: a rewarded video then counts as watched
    // without an ad (this platform has no video to play otherwise).
    bool IsVideoFlag() const;
    // TODO(stub): the publisher's big native ad, interstitial and banner; the requests are counted.
    void ShowBigNative() { ++bigNativeShown; }
    void ShowInters() { ++intersShown; }
    void ShowBanner(std::string_view /*position*/) { ++bannerShown; }
    // Asks the SDK to record a custom analytics event with that name.
    // TODO(stub): the publisher's event channel; the name is written as a debug line and kept.
    void UmCustomeEvent(std::string_view eventName);
    // Opens the publisher's more-games page.
    // TODO(stub): the publisher's page; a debug line is written.
    void OpenMoreGame();

    float nativeLucencyX = 0.0f;
    float nativeLucencyY = 0.0f;
    int32_t nativeLucencyShown = 0;
    int32_t nativeLucencyHidden = 0;
    // The last custom event asked for ("" before the first) and the number of requests.
    std::string lastCustomEvent;
    int32_t customEventCount = 0;
    int32_t bigNativeShown = 0;
    int32_t intersShown = 0;
    int32_t bannerShown = 0;
    // Rewarded videos asked for.
    int32_t rewardRequests = 0;

private:
    SDKManager() = default;
};
