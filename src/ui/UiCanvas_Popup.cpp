// The popup panel: opening, the addon routine, its sounds, the update popup's guard of its pointer input
// and the answers that stay within the popup (the routing of the answers to the screens under it is the
// screens' own: screens/PopupAnswers.cpp).
#include "ui/UiCanvas_Popup.h"

#include <memory>

#include "assets/AsyncLoad.h"
#include "assets/ResLoadBase.h"
#include "engine/routine/RoutineScheduler.h"
#include "core/AudioSystem.h"
#include "core/Debuger.h"
#include "core/Log.h"
#include "core/MainBase.h"
#include "core/TimerUpdater.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "data/FeatureOnOff.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/scene/Instantiate.h"
#include "engine/serialize/EnumNames.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "services/Analytics.h"
#include "services/PlayerTools.h"
#include "services/SDKManager.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/PopupAddon.h"
#include "ui/UIController.h"
#include "ui/UIPanelAnimatorHelper.h"

using Brisko::Base::GAMESTATE;
using Brisko::Base::GUIPANEL;
using Enums::PopupType;

namespace {

constexpr int32_t kBuiltInBundle = 0;

GUIPanels* Panels() { return GUIPanels::instance(); }

// Without a main object the state reads as DatabaseLoad, so tests for Game fail.
GAMESTATE State() {
    const Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance();
    return main != nullptr ? main->gameState() : GAMESTATE::DatabaseLoad;
}

// A missing feature asset counts as ads switched off: GreyOutOkButton then leaves the button
// alone, and WatchAdClicked goes straight to AdWatched for the types that reach its last step.
bool AdsOn() {
    const FeatureOnOffAssetBase* features = DataHandler::Features();
    return features != nullptr && features->showAdsEnabled;
}

bool HasNoAds() {
    DataHandler* data = DataHandler::instance();
    return data != nullptr && data->HasNoAds();
}

void PlayEffect(AudioEffectClips clip) {
    if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(clip, false);
}

}  // namespace

// The enumerator's name is the asset's file name, so renaming a PopupType value needs the same
// change to its prefab. OutOfCoins, for example, loads kAddonFolder followed by "OutOfCoins".
std::string UiCanvas_Popup::AddonPath(PopupType popupType) { return kAddonFolder + engine::EnumToString(popupType); }

// ---- opening ----

void UiCanvas_Popup::init(const PanelArgs& args, const LinkedLoads& linkedLoads) {
    // The arguments are positional, and any_cast matches exact types only. A text passed as const
    // char*, or a bare nullptr in place of an engine::Material*, makes init return without setting
    // up the popup or logging. A null material is fine as long as it is passed as
    // engine::Material*.
    if (args.size() != 7) return;
    const auto* type = std::any_cast<PopupType>(&args[0]);
    const auto* background = std::any_cast<Enums::GUIBACKGROUND>(&args[1]);
    const auto* header = std::any_cast<std::string>(&args[2]);
    const auto* second = std::any_cast<std::string>(&args[3]);
    const auto* lower = std::any_cast<std::string>(&args[4]);
    const auto* disableExtra = std::any_cast<bool>(&args[5]);
    const auto* material = std::any_cast<engine::Material*>(&args[6]);
    if (type == nullptr || background == nullptr || header == nullptr || second == nullptr || lower == nullptr ||
        disableExtra == nullptr || material == nullptr)
        return;
    std::vector<engine::Sprite*> images;
    images.reserve(linkedLoads.size());
    // A load that failed or is not a sprite leaves a null at its place, so the later images keep
    // their indexes.
    for (const auto& load : linkedLoads) images.push_back(load ? dynamic_cast<engine::Sprite*>(load->asset.get()) : nullptr);
    SetupPopup(*type, *background, *header, *second, *lower, *disableExtra, images, *material);
    Debuger::Log("显示代币面板：" + *lower);
}

void UiCanvas_Popup::SetupPopup(PopupType popupType, Enums::GUIBACKGROUND previousBackground, const std::string& headerText,
                                const std::string& secondHeaderText, const std::string& lowestText, bool disableExtraObject,
                                const std::vector<engine::Sprite*>& popupImages, engine::Material* neededMat) {
    // Set before the routine starts, because show, Update, closing and the answers all choose by
    // this type.
    PopupTypeSet = popupType;
    BackgroundToLoadOnClose = previousBackground;
    // The routine outlives this call, so it gets engine pointers instead of raw ones. An object
    // destroyed while the addon loads can then be noticed.
    std::vector<engine::Ptr<engine::Sprite>> images;
    images.reserve(popupImages.size());
    for (engine::Sprite* s : popupImages) images.emplace_back(s);
    // The handle is kept so that closing can hold a load that is still under way.
    LoadAddonHandle = engine::StartCoroutine(
        *this, LoadAddon(engine::Ptr<UiCanvas_Popup>(this), popupType, headerText, secondHeaderText, std::move(images),
                         lowestText, disableExtraObject, engine::Ptr<engine::Material>(neededMat)));
}

// Runs over several frames, so the texts and images are taken by value; references to the caller's
// strings could dangle after the first wait. The popup itself is reached through self, never
// through a raw pointer held across the load.
engine::Routine UiCanvas_Popup::LoadAddon(engine::Ptr<UiCanvas_Popup> self, PopupType popupType, std::string headerText,
                                          std::string upperText, std::vector<engine::Ptr<engine::Sprite>> popupImages,
                                          std::string bottomText, bool disableExtraObject,
                                          engine::Ptr<engine::Material> neededMat) {
    // 1. Load the popup type's addon.
    const std::shared_ptr<AsyncLoad> load = ResLoadBase::LoadBundleAssetAsync(AddonPath(popupType), ".prefab", kBuiltInBundle, 1);
    while (load && !load->isDone()) co_await engine::NextFrame{};
    // The popup may have been destroyed during the wait, so it is fetched only now and the routine
    // ends if it is gone.
    UiCanvas_Popup* popup = self.get();
    if (popup == nullptr) co_return;
    // 2. No addon: the popup answers itself with Close.
    auto* original = load ? dynamic_cast<engine::GameObject*>(load->asset.get()) : nullptr;
    if (original == nullptr) {
        popup->ClosePopupClicked();
        co_await engine::NextFrame{};
        co_return;
    }
    // 3. Make the addon in the popup's holder.
    engine::GameObject* copy = engine::Instantiate(original, popup->AddonHolder ? popup->AddonHolder.get() : popup->transform());
    copy->transform()->localPosition(engine::Vector3::zero());
    PopupAddon* addon = copy->GetComponent<PopupAddon>();
    if (addon == nullptr) {
        Log::WriteError("Popup addon has no PopupAddon " + AddonPath(popupType));
        popup->ClosePopupClicked();
        co_await engine::NextFrame{};
        co_return;
    }
    // Must come before GreyOutOkButton, which does nothing while addon is empty.
    popup->addon = engine::Ptr<PopupAddon>(addon);
    addon->ownerPopupId_ = popup->id;
    // 4. Set the addon up with the popup's texts and images.
    std::vector<engine::Sprite*> images;
    images.reserve(popupImages.size());
    for (const auto& s : popupImages) images.push_back(s.get());
    addon->Setup(popupType, headerText, upperText, images, bottomText, disableExtraObject, neededMat.get());
    // 5. The addon's close timeline goes to the first direct child's animation driver.
    if (addon->CloseTimeline && popup->GetComponent<UIPanelAnimatorHelper>() == nullptr) {
        engine::Transform* root = popup->transform();
        // Only direct children are searched, and only when the popup's own object has no driver.
        // Once CloseTimeline is set, that driver's PlayCloseAnimation plays the timeline and no
        // longer looks at its animator values.
        for (int32_t i = 0; i < root->childCount(); ++i) {
            if (auto* helper = root->GetChild(i)->GetComponent<UIPanelAnimatorHelper>()) {
                helper->CloseTimeline = addon->CloseTimeline;
                break;
            }
        }
    }
    // 6. and 7. The addon may hide the darkening and show the close button.
    if (addon->DisablePopupDarken && popup->BGDarken) popup->BGDarken->gameObject()->SetActive(false);
    if (addon->EnablePopupCanvasCloseButton) {
        if (popup->SafeArea) Tools::HandleSafeAreaForPanel(popup->SafeArea.get(), true);
        if (popup->closeButton) popup->closeButton->gameObject()->SetActive(true);
    }
    // 8. The OK button's state, and the out-of-energy timer.
    popup->GreyOutOkButton();
    if (popupType == PopupType::OutOfEnergy_NoFreeRun) {
        if (auto* timer = copy->GetComponentInChildren<TimerUpdater>(true)) {
            const bool inGame = State() == GAMESTATE::Game;
            // Whether a run is on is decided once, when the addon is set up, and stays fixed for
            // this timer. The bar is looked up at each call instead, and 0 is returned when there
            // is none.
            timer->SetExternalTimerPasser([inGame]() -> int32_t {
                UIController* bar = UIController::instance();
                if (bar == nullptr) return 0;
                return inGame ? bar->CalcEnergyRestoreTime() : bar->GetEnergyRestoreTime();
            });
        }
    }
    // 9. One frame for the addon to settle.
    co_await engine::NextFrame{};
}

// Greys the addon's OK button when the answer would need an ad and none can be shown. It never
// restores the button, so an ad that becomes available later does not bring it back.
void UiCanvas_Popup::GreyOutOkButton() {
    PopupAddon* a = addon.get();
    if (a == nullptr || !a->OKButton) return;
    bool grey = false;
    switch (PopupTypeSet) {
        case PopupType::OutOfCoins:
        // With ads on and none available the button goes grey, unless the player has no-ads. For
        // OutOfCoins such a player needs no ad, since WatchAdClicked answers with OK directly.
        case PopupType::OutOfTokens: grey = !HasNoAds() && AdsOn() && !Brisko::Base::MainBase::IsAdAvailable(); break;
        // No-ads is not asked here, matching WatchAdClicked, which sends SaveBonus to an ad
        // whether or not the player has it.
        case PopupType::SaveBonus: grey = AdsOn() && !Brisko::Base::MainBase::IsAdAvailable(); break;
        default: break;
    }
    if (!grey) return;
    InputListener* ok = a->OKButton.get();
    if (auto* image = ok->GetComponent<engine::Image>()) image->material(Grayscale.get());
    // The material changes only the look; disabling the listener is what takes the button out of
    // use.
    ok->enabled(false);
}

// ---- lifecycle ----

void UiCanvas_Popup::show() {
    // Depends on PopupTypeSet, so SetupPopup has to run first for the reward and location sounds
    // to be chosen.
    switch (PopupTypeSet) {
        case PopupType::ClaimReward: PlayEffect(AudioEffectClips::SFX_Reward_Shown); break;
        case PopupType::ClaimRewardLocation: PlayEffect(AudioEffectClips::SFX_Site_Unlocked); break;
        default: PlayEffect(AudioEffectClips::SFX_Popup_Open); break;
    }
}

void UiCanvas_Popup::Update() {
    // For the update popup the raycaster is checked each frame and switched back on if something
    // disabled it, so the popup keeps taking input. Once the close has begun it is left as it is.
    if (PopupTypeSet != PopupType::UpdateAvailable || isClosing()) return;
    engine::GraphicRaycaster* raycaster = GetComponentInParent<engine::GraphicRaycaster>(true);
    if (raycaster != nullptr && !raycaster->enabled()) raycaster->enabled(true);
}

void UiCanvas_Popup::closing() {
    // Holds the load at its current wait, so that no addon is created and set up in a popup that
    // is going away.
    if (LoadAddonHandle.IsRunning()) engine::RoutineScheduler::Shared().Pause(LoadAddonHandle);
    if (PopupTypeSet == PopupType::ClaimReward) PlayEffect(AudioEffectClips::SFX_Reward_Collected);
}

// ---- answers ----

void UiCanvas_Popup::CloseTopPopup() {
    if (GUIPanels* panels = Panels()) panels->CloseGUIPanel(GUIPANEL::UiCanvas_Popup, false, false);
}

void UiCanvas_Popup::PopupOkClicked(bool close) { Answer(true, close); }

void UiCanvas_Popup::PopupNormalClicked(bool close) { Answer(false, close); }

// Chooses the ad route by popup type. OutOfTokens has its own reward callback and returns early;
// SaveBonus and OutOfCoins only pick a placement and share the last step. Other types do nothing.
void UiCanvas_Popup::WatchAdClicked() {
    Brisko::Base::AdPlacement placement = Brisko::Base::AdPlacement::None;
    switch (PopupTypeSet) {
        case PopupType::OutOfTokens:
            Debuger::Log("点击看视频按钮，获取代币");
            // The callback captures nothing and looks up each object when it runs, so it does not
            // depend on this popup still existing. Without a tuning asset the amount given is 0.
            SDKManager::Instance().ShowReward([] {
                DataHandler* data = DataHandler::instance();
                const GeneralConfigsAsset* tuning = DataHandler::Tuning();
                if (data != nullptr)
                    data->GiveCurrency(Brisko::Base::GLOBALTYPE::Currency_Customize, tuning != nullptr ? tuning->TokensFromAd : 0,
                                       Analytics::CURRENCY_SOURCE::ad_watched, false);
                if (GUIPanels* panels = Panels()) panels->CloseGUIPanel(GUIPANEL::UiCanvas_Popup, false, false);
                // Comes after GiveCurrency so that the counter is refreshed from the new balance.
                if (UIController* bar = UIController::instance()) bar->UpdateCustomizeTokensText();
                Debuger::Log("===发放金币===");
            });
            return;
        case PopupType::SaveBonus: placement = Brisko::Base::AdPlacement::save_bonus; break;
        case PopupType::OutOfCoins:
            if (HasNoAds()) {
                PopupOkClicked(true);
                Debuger::Log("WatchAdClicked");
                return;
            }
            placement = Brisko::Base::AdPlacement::out_of_coins;
            break;
        default: return;
    }
    // With ads on but none available nothing happens and the popup stays open. With ads off the
    // placement is unused and AdWatched runs at once, as if an ad had been seen.
    if (AdsOn()) {
        if (Brisko::Base::MainBase::IsAdAvailable()) {
            if (Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance())
                main->WatchAd(placement, Brisko::Base::AdType::video, "", false);
        }
    } else {
        AdWatched();
    }
}

void UiCanvas_Popup::CloseFreePanel() {
    // Set before the close, so code that runs during it already finds the popup marked as handled.
    okHandled = true;
    CloseTopPopup();
    // Reset after the close call, so code that runs inside CloseTopPopup still sees the old
    // amount.
    PlayerTools::SuccessRewardCoin = 0;
    Debuger::Log("关闭免费获取金币按钮");
}
