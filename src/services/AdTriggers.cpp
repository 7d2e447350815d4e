/*
 * Turns component callbacks and button clicks into calls on SDKManager, the scene manager or the
 * screen hooks. The hooks are std::function slots that may be empty, and calling an empty one
 * throws, so each is tested first. The delayed interstitial is one coroutine that ShowAD and
 * ExampleAd both start on themselves.
 */
#include "services/AdTriggers.h"

#include "core/Debuger.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "services/SDKManager.h"

namespace {

engine::Routine IntersNextFrame() {
    co_await engine::NextFrame{};
    SDKManager::Instance().ShowInters();
    Debuger::Log("Timedelay  弹出插屏");
}

}  // namespace

void ShowAD::OnEnable() { engine::StartCoroutine(*this, IntersNextFrame()); }

void showBanner::OnEnable() { SDKManager::Instance().ShowBanner("0"); }

void BottomArea::OnDisable() {
    if (SdkScreenHooks::freeRunLeaderboardActive && SdkScreenHooks::freeRunLeaderboardActive()) SDKManager::Instance().ShowBanner("0");
}

void ExampleAd::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }
void ExampleAd::ShowSplash() { SDKManager::Instance().ShowSplash(); }
void ExampleAd::HideBanner() { SDKManager::Instance().HidenBanner(); }
void ExampleAd::Showinter() {
    Debuger::Log("Showinter 弹出插屏");
    SDKManager::Instance().ShowInters();
}
void ExampleAd::ShowReward() {
    Debuger::Log("播放视频场景：ContinueRun");
    // The callback captures nothing, so it does not depend on this component still existing when
    // it runs, and it looks up the hook at that moment.
    SDKManager::Instance().ShowReward([] {
        if (SdkScreenHooks::continueRunIfOpen) SdkScreenHooks::continueRunIfOpen();
    });
}
void ExampleAd::OnClientEventHandler(ClientEventType type, const std::vector<std::string>& /*parameters*/) {
    // While the object is inactive the event is dropped, not kept for later.
    if (type == ClientEventType::ShowInters && gameObject()->activeInHierarchy()) engine::StartCoroutine(*this, IntersNextFrame());
}

void ExampleQuit::Quit() { SDKManager::Instance().Exit(); }

void JARTest::Start() {
    if (SdkScreenHooks::closePopupIfOpen) SdkScreenHooks::closePopupIfOpen();
}

void Back::Click() { engine::SceneManager::LoadScene("main"); }

void sceneManager::LoadGift() { engine::SceneManager::LoadSceneAsync("ExampleGift"); }
void sceneManager::LoadPay() { engine::SceneManager::LoadSceneAsync("ExamplePay"); }
void sceneManager::LoadAD() { engine::SceneManager::LoadSceneAsync("ExampleAD"); }
