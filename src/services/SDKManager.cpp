/*
 * Turns each call of the facade into an operation with a text, sent through one shared transport.
 * Callbacks are put into the transport's handler slots before the send, since an answer may arrive
 * within the call, and QuoReceive::Handle runs them when it does. Ad statuses pass through
 * RegisterAd and FanOut, while rewards, archives and other results use a slot per kind. Answers
 * are not matched to requests, so a second request of a kind takes over the answers still due to
 * the first.
 */
#include "services/SDKManager.h"

#include <memory>
#include <string>
#include <utility>

#include "core/Debuger.h"
#include "core/Main.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/serialize/JsonValue.h"
#include "platform/Application.h"
#include "services/GameSetting.h"
#include "services/GameTool.h"
#include "services/QuoReceive.h"
#include "services/SdkInterface.h"
#include "services/ToastMgr.h"

namespace {

// Handed out by reference, so that _sdkInterface fills and ResetTransport empties the same
// pointer.
std::unique_ptr<SdkInterface>& Transport() {
    static std::unique_ptr<SdkInterface> transport;
    return transport;
}

SdkInterface& Sdk() { return SDKManager::_sdkInterface(); }

void Send(SdkOperation operation, const std::string& text = {}) { Sdk().Send(operation, text); }

// {"PosX": x, "PosY": y}
std::string Position(float x, float y) {
    engine::JsonDocument document;
    engine::JsonWriter root = document.writer();
    root.makeObject();
    root.member("PosX").setFloat(x);
    root.member("PosY").setFloat(y);
    return document.dump();
}

// The per-status fan-out of one operation's ad type.
SdkHandlers::Ad FanOut(int32_t adType, std::string operation, SDKManager::AdCallbacks callbacks) {
    // The closure owns the operation name and the callbacks, because it stays in the slot long
    // after the registering call has returned.
    return [adType, operation = std::move(operation), callbacks = std::move(callbacks)](const AdParams& report) {
        if (report.adType != adType) return;
        // The switch only picks a callback and its name, so that the log line and the test for an
        // empty callback are written once. A status not listed returns without either.
        const SDKManager::Action* call = nullptr;
        const char* name = nullptr;
        switch (report.adStatus) {
            case AdParams::AD_LOAD: call = &callbacks.onLoad, name = "onLoad"; break;
            case AdParams::AD_LOAD_S: call = &callbacks.onLoadSucess, name = "onLoadSucess"; break;
            case AdParams::AD_LOAD_F: call = &callbacks.onLoadFailed, name = "onLoadFailed"; break;
            case AdParams::AD_SHOW: call = &callbacks.onAdShow, name = "onAdShow"; break;
            case AdParams::AD_SHOW_S: call = &callbacks.onAdShowSuccess, name = "onAdShowSuccess"; break;
            case AdParams::AD_SHOW_F: call = &callbacks.onAdShowFailed, name = "onAdShowFailed"; break;
            case AdParams::AD_CLICK: call = &callbacks.onAdClicked, name = "onAdClicked"; break;
            case AdParams::AD_CLOSE: call = &callbacks.OnAdClosed, name = "OnAdClosed"; break;
            case AdParams::AD_REWARD: call = &callbacks.OnAdReward, name = "OnAdReward"; break;
            default: return;
        }
        // Logged even when the caller gave no callback for the status. For a banner being closed
        // the line reads "======ShowBanner==========OnAdClosed=======".
        Debuger::Log("======" + operation + "==========" + name + "=======");
        // The pointer leads into this closure. Handle runs a copy of the slot, so a callback may
        // show the same kind of ad again, and so replace the slot, without destroying the closure
        // it is running in.
        if (*call) (*call)();
    };
}

// The reward result: "1" success, "0" fail, anything else neither; the time scale back to 1 in every case
// (when a video was asked for with it stopped).
SdkHandlers::Text RewardHandler(SDKManager::Action success, SDKManager::Action fail, bool resumesTime) {
    return [success = std::move(success), fail = std::move(fail), resumesTime](const std::string& result) {
        SDKManager::WriteLine("sdk reward " + result);
        if (result == "1") {
            if (success) success();
        } else if (result == "0") {
            if (fail) fail();
        }
        // Comes after success and fail, so a time scale that one of them sets is followed by this
        // 1.
        if (resumesTime) Main::SetTimescale(1.0f, true);
    };
}

bool Reachable() { return platform::Application::internetReachability() != platform::NetworkReachability::NotReachable; }

void Toast(const std::string& message) {
    // Without a toast manager the message is dropped and the caller goes on.
    if (ToastMgr* toast = ToastMgr::Instance()) toast->Show(message);
}

}  // namespace

SDKManager& SDKManager::Instance() {
    if (SDKManager* existing = _instance.get()) return *existing;
    engine::GameObject* go = engine::GameObject::Create("SDKManager");
    SDKManager* manager = go->AddComponent<SDKManager>();
    // Stored before the receiver is built, so that code asking for the facade from there on finds
    // this object instead of creating a second one.
    _instance = manager;
    // The receiver has its own lifetime: one that exists already is kept, and no second object of
    // that name is made.
    if (QuoReceive::instance() == nullptr) {
        engine::GameObject* receiver = engine::GameObject::Create(QuoReceive::kObjectName);
        receiver->AddComponent<QuoReceive>();
        engine::Object::DontDestroyOnLoad(receiver);
    }
    engine::Object::DontDestroyOnLoad(go);
    return *manager;
}

SdkInterface& SDKManager::_sdkInterface() {
    std::unique_ptr<SdkInterface>& transport = Transport();
    if (!transport) {
        const GameSetting* setting = GameSetting::Instance();
        // Decided once per transport. If no GameSetting exists at the first use, the Android
        // transport is taken, and a setting that appears later changes nothing until
        // ResetTransport.
        if (setting != nullptr && setting->IsNoAd()) {
            transport = std::make_unique<NoAdSdkInterface>();
        } else {
            transport = std::make_unique<AndroidSdkInterface>();
        }
    }
    return *transport;
}

// Ends the life of the transport, so a reference obtained from _sdkInterface must not be kept
// across this call.
void SDKManager::ResetTransport() { Transport().reset(); }

engine::Event<const std::string&>& SDKManager::lines() {
    static engine::Event<const std::string&> event;
    return event;
}

void SDKManager::WriteLine(const std::string& line) { lines().Invoke(line); }

void SDKManager::RegisterAd(int32_t adType, const char* operation, AdCallbacks callbacks) {
    // The slot is overwritten even when every callback is empty, so a plain ShowSplash() also
    // removes the callbacks of the splash before it. For an ad type without a slot the callbacks
    // are discarded.
    if (SdkHandlers::Ad* slot = Sdk().handlers.AdStatusSlot(adType)) *slot = FanOut(adType, operation, std::move(callbacks));
}

// ---- ads ----

void SDKManager::ShowSplash(AdCallbacks callbacks) {
    RegisterAd(AdParams::AD_TYPE_SPLASH, "ShowSplash", std::move(callbacks));
    GameTool::SetClickAdCount();
    Send(SdkOperation::ShowSplash);
}

void SDKManager::ShowInters(Action closesuccess, AdCallbacks callbacks) {
    RegisterAd(AdParams::AD_TYPE_INTERSTITIAL, "ShowInters", std::move(callbacks));
    // The reward results "0" and "1" arrive in this slot as well, so the code must be compared
    // before closesuccess runs.
    Sdk().handlers.interstitialClose = [closesuccess = std::move(closesuccess)](const std::string& code) {
        if (code == "106" && closesuccess) closesuccess();
    };
    // Both counts go up before the readiness check and so count requests, not ads: three calls
    // with one interstitial ready count three and send one operation.
    GameTool::SetClickIntersCount();
    GameTool::SetClickAdCount();
    if (IsInterFlag()) Send(SdkOperation::ShowInterVideo);
}

void SDKManager::ShowBanner(std::string_view msg, Action onAdClicked, Action OnAdClosed) {
    AdCallbacks callbacks;
    callbacks.onAdClicked = std::move(onAdClicked);
    callbacks.OnAdClosed = std::move(OnAdClosed);
    RegisterAd(AdParams::AD_TYPE_BANNER, "ShowBanner", std::move(callbacks));
    // Needs an existing GameSetting, whereas _sdkInterface also copes with none.
    if (GameSetting::Instance()->IsHuaweiTest()) return;
    // A banner and a big native ad give way to each other: both show calls hide the two kinds
    // first, whether or not one is up, so the new ad replaces whichever was there.
    HidenBanner();
    HidenBigNative();
    GameTool::SetClickAdCount();
    Send(SdkOperation::BannerAD, std::string(msg));
}

void SDKManager::HidenBanner() { Send(SdkOperation::HideBanner); }

void SDKManager::ShowBigNative(AdCallbacks callbacks) {
    // Its click counts an ad request as well.
    Action clicked = [onAdClicked = std::move(callbacks.onAdClicked)] {
        // Counted at the click; showing a big native ad adds nothing to the count, unlike the
        // banner or the splash.
        GameTool::SetClickAdCount();
        if (onAdClicked) onAdClicked();
    };
    // The wrapper is built in a local first, because it has to take the caller's callback out of
    // the very field it is then stored in.
    callbacks.onAdClicked = std::move(clicked);
    RegisterAd(AdParams::AD_TYPE_NATIVE, "ShowBigNative", std::move(callbacks));
    // Tested before the two hides, so a banner already on screen stays when no big native ad can
    // follow it.
    if (GameSetting::Instance()->IsHuaweiTest() || !IsBigNativeFlag()) return;
    HidenBigNative();
    HidenBanner();
    Send(SdkOperation::showBigNative);
}

void SDKManager::HidenBigNative() { Send(SdkOperation::hideBigNative); }

void SDKManager::ShowReward(Action success, Action fail, AdCallbacks callbacks) {
    RegisterAd(AdParams::AD_TYPE_VIDEO, "ShowReward", std::move(callbacks));
    Sdk().handlers.rewardResult = RewardHandler(std::move(success), std::move(fail), true);
    // Counted ahead of both checks, so a request refused with a toast counts too.
    GameTool::SetClickAdCount();
    // Both refusals return before the time scale is touched: nothing has been sent, so no result
    // would come to start the game again.
    if (!Reachable()) {
        Debuger::Log("ShowReward: 没有网络");
        Toast("请连接网络！");
        return;
    }
    if (!IsVideoFlag()) {
        Debuger::Log("ShowReward: 暂时没有广告");
        Toast("暂时没有广告！");
        return;
    }
    // The game stops until the result; a result given within the call has set it going again.
    Main::SetTimescale(0.0f, true);
    Send(SdkOperation::ShowRewardedVideo);
}

void SDKManager::ShowHidenVideo(Action success, Action fail) {
    // This is the slot ShowReward fills, so the two cannot wait for a result side by side; the
    // later call gets it. It is replaced even when ShowHiddenVideo then sends nothing.
    Sdk().handlers.rewardResult = RewardHandler(std::move(success), std::move(fail), false);
    ShowHiddenVideo();
}

void SDKManager::ShowHiddenVideo() {
    // Being offline or having no video ready ends the call without a toast, and neither callback
    // runs, so a caller cannot count on an answer.
    if (Reachable() && Sdk().GetFlag("getHiddenVideoFlag")) Send(SdkOperation::showHiddenVideo);
}

void SDKManager::ShowFloatIcon(AdCallbacks callbacks, float x, float y) {
    RegisterAd(AdParams::AD_TYPE_FLOAT_ICON, "ShowFloatIcon", std::move(callbacks));
    GameTool::SetClickAdCount();
    Send(SdkOperation::ShowFloatIcon, Position(x, y));
}

void SDKManager::HidenFloatIcon() { Send(SdkOperation::HideFloatIcon); }

void SDKManager::ShowNativeLucency(float posx, float posy) {
    HidenNativeLucency();
    Send(SdkOperation::ShowNativeLucency, Position(posx, posy));
}

void SDKManager::HidenNativeLucency() { Send(SdkOperation::HideNativeLucency); }

void SDKManager::ShowBigNativeInters() {
    if (IsNativeIntersFlag()) Send(SdkOperation::showNativeInters);
}

// The four readiness checks ask the transport by name on each call and keep nothing here, so the
// answer may change between a check and a later show.
bool SDKManager::IsInterFlag() { return Sdk().GetFlag("getIntersFlag"); }
bool SDKManager::IsVideoFlag() { return Sdk().GetFlag("getVideoFlag"); }
bool SDKManager::IsBigNativeFlag() { return Sdk().GetFlag("getBigNativeFlag"); }
bool SDKManager::IsNativeIntersFlag() { return Sdk().GetFlag("getNativeIntersFlag"); }

// ---- account, payment, archive ----

void SDKManager::Login() {
    // When the user is logged in already, nothing is sent, so the caller must not wait for a login
    // answer.
    if (QuoReceive::IsLogin) {
        Debuger::Log("玩家已经登录");
        return;
    }
    Send(SdkOperation::Login);
}

void SDKManager::LogOut() {
    // The flag is not cleared here but by the logout report in QuoReceive, so IsLogin stays true
    // between this request and its answer.
    if (QuoReceive::IsLogin) Send(SdkOperation::onLogout);
}

void SDKManager::SwitchAccount() { Send(SdkOperation::switchAccount); }

void SDKManager::Pay(int32_t Price, std::string_view ProductId, std::string_view ProductName, std::string_view ProductDesc) {
    if (!QuoReceive::IsLogin) {
        Send(SdkOperation::Login);
        return;
    }
    engine::JsonDocument document;
    engine::JsonWriter root = document.writer();
    root.makeObject();
    // The price goes out as the caller's whole number, without any conversion of unit.
    root.member("Price").setInt(Price);
    root.member("ProductId").setString(ProductId);
    root.member("ProductName").setString(ProductName);
    root.member("ProductDesc").setString(ProductDesc);
    Send(SdkOperation::Pay, document.dump());
}

void SDKManager::SetPropDeliveredComplete(std::string_view orderId) { Send(SdkOperation::payOK, std::string(orderId)); }

void SDKManager::GetGift(std::string_view code) { Send(SdkOperation::Gift, std::string(code)); }

void SDKManager::QueryGameData(std::string_view url, std::function<void(const std::string&)> callback) {
    // Wrapped so that the slot is filled even for an empty callback, whose answer is then dropped.
    // With two queries under way, both answers go to the callback of the second.
    Sdk().handlers.resourceResult = [callback = std::move(callback)](const std::string& answer) {
        if (callback) callback(answer);
    };
    Send(SdkOperation::queryGameData, std::string(url));
}

void SDKManager::GetBlockedWords(std::string_view str, std::function<void(bool, bool)> callback) {
    Sdk().handlers.blockedWordsResult = [callback = std::move(callback)](bool reqSuccess, bool isContain) {
        if (callback) callback(reqSuccess, isContain);
    };
    // An empty text is replaced by the word "default", so the answer is then about that word.
    Send(SdkOperation::getBlockedWords, str.empty() ? std::string("default") : std::string(str));
}

namespace {
// The archive answers: the member "gameArchive" of the answer's object, as text.
SdkHandlers::Text ArchiveHandler(std::function<void(const std::string&)> callback) {
    // Serves the three archive calls. {"gameArchive":"abc"} gives "abc", and an object in that
    // member gives its JSON text. A missing member or an unreadable answer gives an empty text.
    return [callback = std::move(callback)](const std::string& answer) {
        engine::JsonDocument document;
        std::string archive;
        if (document.parse(answer) && document.root().isObject()) {
            const engine::JsonValue member = document.root().find("gameArchive");
            archive = member.isString() ? std::string(member.string()) : member.missing() ? std::string() : member.dump();
        } else {
            Log::WriteError("Game archive answer is not a JSON object: " + answer);
        }
        // Runs in the failing cases as well, so the caller is not left waiting, but it cannot tell
        // an empty archive from a failed request by the text alone.
        if (callback) callback(archive);
    };
}
}  // namespace

void SDKManager::SetGameArchive(std::string_view id, std::string_view data, std::function<void(const std::string&)> callback) {
    // Set, get and clear share this one slot, and the answer does not say which of them it belongs
    // to; start the next only after the answer to the last.
    Sdk().handlers.gameArchiveResult = ArchiveHandler(std::move(callback));
    // Id "7" with data "abc" is sent as "7_abc".
    Send(SdkOperation::setGameArchive, std::string(id) + "_" + std::string(data));
}

void SDKManager::GetGameArchive(std::string_view id, std::function<void(const std::string&)> callback) {
    Sdk().handlers.gameArchiveResult = ArchiveHandler(std::move(callback));
    Send(SdkOperation::getGameArchive, std::string(id));
}

void SDKManager::ClearGameArchive(std::string_view id, std::function<void(const std::string&)> callback) {
    Sdk().handlers.gameArchiveResult = ArchiveHandler(std::move(callback));
    Send(SdkOperation::ClearGameArchive, std::string(id));
}

// ---- events and pages ----

void SDKManager::UmCustomeEvent(std::string_view eventName) {
    Debuger::Log("UmCustomeEvent " + std::string(eventName));
    // Feeds the host's printed lines; the two-part variant below sends its event without this line
    // and without a log entry.
    WriteLine("sdk event " + std::string(eventName));
    Send(SdkOperation::UmCustomEvent, std::string(eventName));
}

void SDKManager::UmCustomeEvents(std::string_view eventName, std::string_view str) {
    Send(SdkOperation::UmCustomEvent, std::string(eventName) + " " + std::string(str));
}

int32_t SDKManager::RequestChannelValue() { return Sdk().GetInt("requestChannelValue"); }
// These three calls send the same operation and differ only in the text, so a changed digit turns
// one into another.
void SDKManager::SelectmutualPush() { Send(SdkOperation::CentermutualPush, "2"); }
void SDKManager::CentermutualPush() { Send(SdkOperation::CentermutualPush, "1"); }
void SDKManager::HiddenMutualPush() { Send(SdkOperation::CentermutualPush, "3"); }
void SDKManager::OpenMoreGame() { Send(SdkOperation::OpenMoreGame); }
void SDKManager::Exit() { Send(SdkOperation::Exit); }

// ---- the other platform's operations ----

void SDKManager::MakeIosObject() {
    // Looked up by name, so repeated calls share one object and the functions below can call this
    // freely.
    if (engine::GameObject::Find("IOSSDKManager") != nullptr) return;
    engine::Object::DontDestroyOnLoad(engine::GameObject::Create("IOSSDKManager"));
}

void SDKManager::CloudUpload(std::string_view) { MakeIosObject(); }
// Always an empty text, which the caller has to treat as nothing stored.
std::string SDKManager::Cloudload() {
    MakeIosObject();
    return {};
}
void SDKManager::Rate() { MakeIosObject(); }
void SDKManager::UmCustomEventIOS(std::string_view) { MakeIosObject(); }
void SDKManager::GameCenter() { MakeIosObject(); }
// Logs the request and sends nothing to the transport, so no payment result follows from it.
void SDKManager::PayIOS(std::string_view productId, std::string_view productName, std::string_view productDesc, int32_t price, int32_t buyNum) {
    MakeIosObject();
    Debuger::Log("productId:" + std::string(productId) + ",productName:" + std::string(productName) + ",productDesc:" +
                 std::string(productDesc) + ",price:" + std::to_string(price) + ",buyNum:" + std::to_string(buyNum));
}
void SDKManager::ShowAchievementUI() { MakeIosObject(); }
void SDKManager::SetAchievementProgress(std::string_view, float) { MakeIosObject(); }

// ---- frame ----

void SDKManager::Update() {
    // The phone's back and home keys ask for the exit dialog; on the desktop Escape stays the back key.
    if (engine::Application::platform() != engine::RuntimePlatform::Android) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Exit();
    if (engine::Input::GetKeyDown(engine::KeyCode::Home)) Exit();
}

// This flag and quitRequested() are the two signs OnDestroy looks at. With either set it skips
// Quit(0), so an exit code such as 3 is not replaced by 0.
void SDKManager::OnApplicationQuit() { applicationQuitting_ = true; }

void SDKManager::OnDestroy() {
    // Guards only the pointer: another SDKManager component that is destroyed leaves the
    // registered one in place, but still goes on to the quit check.
    if (_instance.get() == this) _instance = nullptr;
    // The facade lives as long as the game: its end ends the application (unless the application is
    // ending already, which keeps its exit code).
    if (!applicationQuitting_ && !engine::Application::quitRequested()) engine::Application::Quit(0);
}
