#pragma once
// The game's one way to the publisher's channel SDK: ads (splash, interstitial, banner, big native,
// transparent native, float icon, rewarded and hidden videos), login, payment and its delivery, cloud
// archive, blocked words, custom statistics events, the more-games page and the exit dialog. Each call
// is an operation with a text sent through the transport (SdkInterface.h), chosen once: the no-ad
// transport in the no-ad build (GameSetting), else the Android transport. The answers come back through
// the receiver object "QuoReceive" to the handler slots this facade fills (the last registration of a
// slot wins). A rewarded video stops the game's time until its result. Ad and interstitial requests are
// counted in the preferences (GameTool). Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"

class SdkInterface;
struct AdParams;

class SDKManager : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    // The nine optional per-status callbacks of an ad, by the status they answer.
    struct AdCallbacks {
        Action onLoad;           // 500
        Action onLoadSucess;     // 501
        Action onLoadFailed;     // 502
        Action onAdShow;         // 503
        Action onAdShowSuccess;  // 504
        Action onAdShowFailed;   // 505
        Action onAdClicked;      // 506
        Action OnAdClosed;       // 507
        Action OnAdReward;       // 509
    };

    // The facade: on first use an object "SDKManager" carrying it and the receiver object "QuoReceive",
    // both kept across scene loads.
    static SDKManager& Instance();
    // The transport, made on first use and kept.
    static SdkInterface& _sdkInterface();
    // Drops the transport, so that the next use makes it again from the GameSetting of that time (tests,
    // which change the build between them).
    static void ResetTransport();

    // ---- ads ----
    void ShowSplash(AdCallbacks callbacks = {});
    // An interstitial: closesuccess runs when it is closed with the close code "106". Sent only while the
    // SDK has one ready.
    void ShowInters(Action closesuccess = {}, AdCallbacks callbacks = {});
    // A banner (the game passes "0"); on the store's test build the callbacks are registered and nothing
    // is sent.
    void ShowBanner(std::string_view msg = "0", Action onAdClicked = {}, Action OnAdClosed = {});
    void HidenBanner();
    void ShowBigNative(AdCallbacks callbacks = {});
    void HidenBigNative();
    // A rewarded video: success runs on the result "1", fail on "0". Offline or without a video ready a
    // toast says so and neither runs. The time scale is 0 from the request to its result.
    void ShowReward(Action success, Action fail = {}, AdCallbacks callbacks = {});
    // A hidden video with its own result handler, the time scale left alone.
    void ShowHidenVideo(Action success, Action fail = {});
    void ShowHiddenVideo();
    // The float icon at that position: the first seven per-status callbacks, then close and reward.
    void ShowFloatIcon(AdCallbacks callbacks, float x, float y);
    void HidenFloatIcon();
    // Hides the transparent native ad, then shows it at that screen position (fractions of the screen).
    void ShowNativeLucency(float posx, float posy);
    void HidenNativeLucency();
    void ShowBigNativeInters();

    // Whether the SDK has that kind of ad ready.
    bool IsInterFlag();
    bool IsVideoFlag();
    bool IsBigNativeFlag();
    bool IsNativeIntersFlag();

    // ---- account, payment, archive ----
    void Login();
    void LogOut();
    void SwitchAccount();
    // Pays through the SDK when its user is logged in; otherwise asks for a login and drops the payment.
    void Pay(int32_t Price, std::string_view ProductId, std::string_view ProductName, std::string_view ProductDesc);
    void SetPropDeliveredComplete(std::string_view orderId);
    void GetGift(std::string_view code);
    void QueryGameData(std::string_view url, std::function<void(const std::string&)> callback);
    void GetBlockedWords(std::string_view str, std::function<void(bool reqSuccess, bool isContain)> callback);
    void SetGameArchive(std::string_view id, std::string_view data, std::function<void(const std::string&)> callback);
    void GetGameArchive(std::string_view id, std::function<void(const std::string&)> callback);
    void ClearGameArchive(std::string_view id, std::function<void(const std::string&)> callback);

    // ---- events and pages ----
    // A custom statistics event.
    void UmCustomeEvent(std::string_view eventName);
    // A two-part custom event (not used by the game): operation 20 with both parts joined by a space.
    void UmCustomeEvents(std::string_view eventName, std::string_view str);
    int32_t RequestChannelValue();
    void SelectmutualPush();
    void CentermutualPush();
    void HiddenMutualPush();
    void OpenMoreGame();
    void Exit();

    // ---- the other platform's operations: nothing here beyond an idle object "IOSSDKManager" ----
    void CloudUpload(std::string_view data);
    std::string Cloudload();
    void Rate();
    void UmCustomEventIOS(std::string_view eventName);
    void GameCenter();
    void PayIOS(std::string_view productId, std::string_view productName, std::string_view productDesc, int32_t price, int32_t buyNum);
    void ShowAchievementUI();
    void SetAchievementProgress(std::string_view id, float progress);

    // The lines the host prints: "sdk event <name>", "sdk reward <result>", "sdk ad requests <n>",
    // "sdk interstitial requests <n>".
    static engine::Event<const std::string&>& lines();
    static void WriteLine(const std::string& line);

    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static void MakeIosObject();
    static void RegisterAd(int32_t adType, const char* operation, AdCallbacks callbacks);

    static inline engine::Ptr<SDKManager> _instance;
    bool applicationQuitting_ = false;
};
