// The popup panel: opening, the addon routine, the answers and their routing, its sounds and the update
// popup's guard of its pointer input.
#include "ui/UiCanvas_Popup.h"

#include <memory>

#include "assets/AsyncLoad.h"
#include "assets/ResLoad.h"
#include "assets/ResLoadBase.h"
#include "characters/CharacterEnums.h"
#include "engine/random/Random.h"
#include "engine/routine/RoutineScheduler.h"
#include "core/AudioSystem.h"
#include "core/Debuger.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "core/TimerUpdater.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "data/FeatureOnOff.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/scene/Instantiate.h"
#include "engine/serialize/EnumNames.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "ghosts/MultiplayerController.h"
#include "level/LevelController.h"
#include "screens/meta/UICanvas_SpecialOffer.h"
#include "screens/meta/UiCanvas_CharacterUpgrade.h"
#include "screens/meta/UiCanvas_Leaderboards.h"
#include "screens/meta/UiCanvas_LoginCalendar.h"
#include "screens/meta/UiCanvas_MultiplayerRewardScreen.h"
#include "screens/meta/UiCanvas_OfferView.h"
#include "screens/meta/UiCanvas_Shop.h"
#include "screens/meta/UiCanvas_SingleRunUnlock.h"
#include "screens/meta/UiCanvas_TrophyRoad.h"
#include "screens/meta/UiCanvas_WheelOfFortune.h"
#include "screens/run/UiCanvas_ContinueRun.h"
#include "screens/run/UiCanvas_GameOver.h"
#include "screens/run/UiCanvas_Home.h"
#include "screens/run/UiCanvas_MissionJournal.h"
#include "services/Analytics.h"
#include "services/PlayerTools.h"
#include "services/SDKManager.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/Loc.h"
#include "ui/PopupAddon.h"
#include "ui/UIController.h"
#include "ui/UIPanelAnimatorHelper.h"

using Brisko::Base::GAMESTATE;
using Brisko::Base::GUIPANEL;
using Enums::PopupType;

namespace {

constexpr int32_t kBuiltInBundle = 0;

GUIPanels* Panels() { return GUIPanels::instance(); }

// The screen of that type while it is open.
template <class T>
T* OpenScreen(GUIPANEL panel) {
    GUIPanels* panels = Panels();
    if (panels == nullptr || !panels->isPanelActive(panel)) return nullptr;
    return dynamic_cast<T*>(panels->GetInstance(panel));
}

GAMESTATE State() {
    const Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance();
    return main != nullptr ? main->gameState() : GAMESTATE::DatabaseLoad;
}

bool TuningFlag(GeneralConfigsAsset::BOOLEANFLAGS flag) {
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    return tuning != nullptr && tuning->CheckFlag(flag);
}

bool ForcedUpdate() { return TuningFlag(GeneralConfigsAsset::BOOLEANFLAGS::ForcedUpdate); }

bool AdsOn() {
    const FeatureOnOffAssetBase* features = DataHandler::Features();
    return features != nullptr && features->showAdsEnabled;
}

bool HasNoAds() {
    DataHandler* data = DataHandler::instance();
    return data != nullptr && data->HasNoAds();
}

void StartGame(const char* playMode, engine::Transform* instance) {
    if (EventHandlerBase* hub = EventHandlerBase::instance())
        hub->DefaultBehaviour(Brisko::Input::ID::Button_StartGame, playMode, instance);
}

void LoadMenu(const std::string& arg, GAMESTATE state) {
    if (Main* main = Main::instance()) main->loadMenu(arg, state);
}

void PlayEffect(AudioEffectClips clip) {
    if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(clip, false);
}

}  // namespace

std::string UiCanvas_Popup::AddonPath(PopupType popupType) { return kAddonFolder + engine::EnumToString(popupType); }

// ---- opening ----

void UiCanvas_Popup::init(const PanelArgs& args, const LinkedLoads& linkedLoads) {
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
    for (const auto& load : linkedLoads) images.push_back(load ? dynamic_cast<engine::Sprite*>(load->asset.get()) : nullptr);
    SetupPopup(*type, *background, *header, *second, *lower, *disableExtra, images, *material);
    Debuger::Log("显示代币面板：" + *lower);
}

void UiCanvas_Popup::SetupPopup(PopupType popupType, Enums::GUIBACKGROUND previousBackground, const std::string& headerText,
                                const std::string& secondHeaderText, const std::string& lowestText, bool disableExtraObject,
                                const std::vector<engine::Sprite*>& popupImages, engine::Material* neededMat) {
    PopupTypeSet = popupType;
    BackgroundToLoadOnClose = previousBackground;
    std::vector<engine::Ptr<engine::Sprite>> images;
    images.reserve(popupImages.size());
    for (engine::Sprite* s : popupImages) images.emplace_back(s);
    LoadAddonHandle = engine::StartCoroutine(
        *this, LoadAddon(engine::Ptr<UiCanvas_Popup>(this), popupType, headerText, secondHeaderText, std::move(images),
                         lowestText, disableExtraObject, engine::Ptr<engine::Material>(neededMat)));
}

engine::Routine UiCanvas_Popup::LoadAddon(engine::Ptr<UiCanvas_Popup> self, PopupType popupType, std::string headerText,
                                          std::string upperText, std::vector<engine::Ptr<engine::Sprite>> popupImages,
                                          std::string bottomText, bool disableExtraObject,
                                          engine::Ptr<engine::Material> neededMat) {
    // 1.
    const std::shared_ptr<AsyncLoad> load = ResLoadBase::LoadBundleAssetAsync(AddonPath(popupType), ".prefab", kBuiltInBundle, 1);
    while (load && !load->isDone()) co_await engine::NextFrame{};
    UiCanvas_Popup* popup = self.get();
    if (popup == nullptr) co_return;
    // 2. No addon: the popup answers itself with Close.
    auto* original = load ? dynamic_cast<engine::GameObject*>(load->asset.get()) : nullptr;
    if (original == nullptr) {
        popup->ClosePopupClicked();
        co_await engine::NextFrame{};
        co_return;
    }
    // 3.
    engine::GameObject* copy = engine::Instantiate(original, popup->AddonHolder ? popup->AddonHolder.get() : popup->transform());
    copy->transform()->localPosition(engine::Vector3::zero());
    PopupAddon* addon = copy->GetComponent<PopupAddon>();
    if (addon == nullptr) {
        Log::WriteError("Popup addon has no PopupAddon " + AddonPath(popupType));
        popup->ClosePopupClicked();
        co_await engine::NextFrame{};
        co_return;
    }
    popup->addon = engine::Ptr<PopupAddon>(addon);
    addon->ownerPopupId_ = popup->id;
    // 4.
    std::vector<engine::Sprite*> images;
    images.reserve(popupImages.size());
    for (const auto& s : popupImages) images.push_back(s.get());
    addon->Setup(popupType, headerText, upperText, images, bottomText, disableExtraObject, neededMat.get());
    // 5. The addon's close timeline goes to the first direct child's animation driver.
    if (addon->CloseTimeline && popup->GetComponent<UIPanelAnimatorHelper>() == nullptr) {
        engine::Transform* root = popup->transform();
        for (int32_t i = 0; i < root->childCount(); ++i) {
            if (auto* helper = root->GetChild(i)->GetComponent<UIPanelAnimatorHelper>()) {
                helper->CloseTimeline = addon->CloseTimeline;
                break;
            }
        }
    }
    // 6. and 7.
    if (addon->DisablePopupDarken && popup->BGDarken) popup->BGDarken->gameObject()->SetActive(false);
    if (addon->EnablePopupCanvasCloseButton) {
        if (popup->SafeArea) Tools::HandleSafeAreaForPanel(popup->SafeArea.get(), true);
        if (popup->closeButton) popup->closeButton->gameObject()->SetActive(true);
    }
    // 8.
    popup->GreyOutOkButton();
    if (popupType == PopupType::OutOfEnergy_NoFreeRun) {
        if (auto* timer = copy->GetComponentInChildren<TimerUpdater>(true)) {
            const bool inGame = State() == GAMESTATE::Game;
            timer->SetExternalTimerPasser([inGame]() -> int32_t {
                UIController* bar = UIController::instance();
                if (bar == nullptr) return 0;
                return inGame ? bar->CalcEnergyRestoreTime() : bar->GetEnergyRestoreTime();
            });
        }
    }
    // 9.
    co_await engine::NextFrame{};
}

void UiCanvas_Popup::GreyOutOkButton() {
    PopupAddon* a = addon.get();
    if (a == nullptr || !a->OKButton) return;
    bool grey = false;
    switch (PopupTypeSet) {
        case PopupType::OutOfCoins:
        case PopupType::OutOfTokens: grey = !HasNoAds() && AdsOn() && !Brisko::Base::MainBase::IsAdAvailable(); break;
        case PopupType::SaveBonus: grey = AdsOn() && !Brisko::Base::MainBase::IsAdAvailable(); break;
        default: break;
    }
    if (!grey) return;
    InputListener* ok = a->OKButton.get();
    if (auto* image = ok->GetComponent<engine::Image>()) image->material(Grayscale.get());
    ok->enabled(false);
}

// ---- lifecycle ----

void UiCanvas_Popup::show() {
    switch (PopupTypeSet) {
        case PopupType::ClaimReward: PlayEffect(AudioEffectClips::SFX_Reward_Shown); break;
        case PopupType::ClaimRewardLocation: PlayEffect(AudioEffectClips::SFX_Site_Unlocked); break;
        default: PlayEffect(AudioEffectClips::SFX_Popup_Open); break;
    }
}

void UiCanvas_Popup::Update() {
    if (PopupTypeSet != PopupType::UpdateAvailable || isClosing()) return;
    engine::GraphicRaycaster* raycaster = GetComponentInParent<engine::GraphicRaycaster>(true);
    if (raycaster != nullptr && !raycaster->enabled()) raycaster->enabled(true);
}

void UiCanvas_Popup::closing() {
    if (LoadAddonHandle.IsRunning()) engine::RoutineScheduler::Shared().Pause(LoadAddonHandle);
    if (PopupTypeSet == PopupType::ClaimReward) PlayEffect(AudioEffectClips::SFX_Reward_Collected);
}

void UiCanvas_Popup::destroyed() {
    if (PopupTypeSet == PopupType::EventPopup) {
        if (auto* home = OpenScreen<UiCanvas_Home>(GUIPANEL::UiCanvas_Home)) home->EventPopupClosed();
    } else if (PopupTypeSet == PopupType::ClaimReward) {
        if (UIController* bar = UIController::instance()) {
            bar->UpdateEnergyText();
            bar->UpdateCoinsText(true);
        }
        Debuger::Log("更新金币");
    }
}

// ---- answers ----

void UiCanvas_Popup::CloseTopPopup() {
    if (GUIPanels* panels = Panels()) panels->CloseGUIPanel(GUIPANEL::UiCanvas_Popup, false, false);
}

void UiCanvas_Popup::PopupOkClicked(bool close) { Answer(true, close); }

void UiCanvas_Popup::PopupNormalClicked(bool close) { Answer(false, close); }

void UiCanvas_Popup::Answer(bool ok, bool close) {
    Debuger::Log((ok ? "PopupOkClicked:" : "PopupNormalClicked:") + engine::EnumToString(PopupTypeSet));
    okHandled = true;
    bool closeHere = close;
    switch (PopupTypeSet) {
        case PopupType::OutOfEnergy:
            if (!OutOfEnergyFreeRun(ok)) closeHere = false;
            break;
        case PopupType::OutOfCoins:
            if (auto* screen = OpenScreen<UiCanvas_ContinueRun>(GUIPANEL::UiCanvas_ContinueRun))
                screen->PopupClosed(this, PopupType::OutOfCoins, false);
            break;
        case PopupType::ClaimReward: RewardScreenAnswer(ok, false); break;
        case PopupType::UpdateAvailable:
            if (ForcedUpdate()) closeHere = false;
            break;
        case PopupType::ClaimRewardLocation:
            if (auto* journal = OpenScreen<UiCanvas_MissionJournal>(GUIPANEL::UiCanvas_MissionJournal)) {
                if (ok)
                    journal->ClaimRewardPopupClosed();
                else
                    journal->ClaimRewardPopupNormal();
            }
            break;
        case PopupType::ClaimRewardAd: RewardScreenAnswer(ok, true); break;
        default: break;
    }
    if (closeHere) CloseTopPopup();
    TryRaceStart();
}

bool UiCanvas_Popup::RewardScreenAnswer(bool ok, bool claimRewardAd) {
    auto open = [](GUIPANEL panel) {
        const GUIPanels* panels = Panels();
        return panels != nullptr && panels->isPanelActive(panel);
    };
    auto named = [](const char* screen) { Debuger::Log(screen); };
    if (auto* s = OpenScreen<UiCanvas_MissionJournal>(GUIPANEL::UiCanvas_MissionJournal)) {
        named("UiCanvas_MissionJournal");
        ok ? s->ClaimRewardPopupClosed() : s->ClaimRewardPopupNormal();
    } else if (auto* s2 = OpenScreen<UiCanvas_Leaderboards>(GUIPANEL::UiCanvas_Leaderboards)) {
        named("UiCanvas_Leaderboards");
        s2->ClaimRewardClosed();
    } else if (auto* s3 = OpenScreen<UiCanvas_TrophyRoad>(GUIPANEL::UiCanvas_TrophyRoad)) {
        named("UiCanvas_TrophyRoad");
        if (!ok && claimRewardAd)
            s3->ClaimRewardNormalClosed();
        else
            s3->ClaimRewardsPopupClosed();
    } else if (auto* s4 = OpenScreen<UiCanvas_GameOver>(GUIPANEL::UiCanvas_GameOver)) {
        named("UiCanvas_GameOver");
        ok ? s4->RewardClaimedPopupClosed() : s4->RewardClaimedNormalPopupClosed();
    } else if (auto* s5 = OpenScreen<UiCanvas_LoginCalendar>(GUIPANEL::UiCanvas_LoginCalendar)) {
        named("UiCanvas_LoginCalendar");
        ok ? s5->RewardPopupClosed() : s5->NormalReward();
    } else if (auto* s6 = OpenScreen<UiCanvas_Shop>(GUIPANEL::UiCanvas_Shop)) {
        named("UiCanvas_Shop");
        s6->RewardPopupClosed();
    } else if (auto* s7 = OpenScreen<UiCanvas_SingleRunUnlock>(GUIPANEL::UiCanvas_SingleRunUnlock)) {
        named("UiCanvas_SingleRunUnlock");
        s7->RewardPopupClosed();
    } else if (auto* s8 = OpenScreen<UiCanvas_WheelOfFortune>(GUIPANEL::UiCanvas_WheelOfFortune)) {
        named("UiCanvas_WheelOfFortune");
        s8->RewardPopupClosed();
    } else if (auto* s9 = OpenScreen<UICanvas_SpecialOffer>(GUIPANEL::UICanvas_SpecialOffer)) {
        named("UICanvas_SpecialOffer");
        s9->RewardPopupClosed();
    } else if (auto* s10 = OpenScreen<UiCanvas_OfferView>(GUIPANEL::UiCanvas_OfferView)) {
        named("UiCanvas_OfferView");
        s10->RewardPopupClosed();
    } else if (auto* s11 = OpenScreen<UiCanvas_CharacterUpgrade>(GUIPANEL::UiCanvas_CharacterUpgrade)) {
        named("UiCanvas_CharacterUpgrade");
        ok ? s11->AdWatched() : s11->Normal();
    } else if (!claimRewardAd && open(GUIPANEL::UiCanvas_MultiplayerRewardScreen)) {
        named("UiCanvas_MultiplayerRewardScreen");
        if (auto* s12 = OpenScreen<UiCanvas_MultiplayerRewardScreen>(GUIPANEL::UiCanvas_MultiplayerRewardScreen))
            s12->RewardPopupClosed();
    } else {
        return false;
    }
    return true;
}

bool UiCanvas_Popup::OutOfEnergyFreeRun(bool ok) {
    if (auto* upgrade = OpenScreen<UiCanvas_CharacterUpgrade>(GUIPANEL::UiCanvas_CharacterUpgrade))
        upgrade->OutOfEnergy_StartFreeRunClicked();
    if (GUIPanels* panels = Panels()) panels->CloseAllGUIPanels(GUIPANEL::None, false);
    switch (State()) {
        case GAMESTATE::MainMenu:
            StartGame("0", transform());
            if (ok) {
                Debuger::Log("开始游戏");
            } else {
                Debuger::Log("PopupNormalClicked");
                Debuger::Log("====开始游戏======");
            }
            return true;
        case GAMESTATE::MissionArea: LoadMenu("17", GAMESTATE::MainMenu); return false;
        default: {
            const Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance();
            const auto* stats =
                main != nullptr ? dynamic_cast<const RuntimeStatistics*>(main->RuntimeStatisticsBaseValues.get()) : nullptr;
            if (stats != nullptr && static_cast<int32_t>(stats->MissionType()) != 0)
                Analytics::Instance().gameStartedFrom = "free_run";
            LoadMenu("0", GAMESTATE::Game);
            return false;
        }
    }
}

void UiCanvas_Popup::TryRaceStart() {
    if (PopupTypeSet != PopupType::MultiplayerIntro || State() != GAMESTATE::MainMenu) return;
    GUIPanels* panels = Panels();
    if (panels == nullptr || panels->activePanelCount() != 1 || !panels->isPanelActive(GUIPANEL::UiCanvas_Home)) return;
    // 1.
    Analytics::Instance().gameStartedFrom = "main_menu";
    panels->CloseGUIPanel(GUIPANEL::UiCanvas_Home, false, false);
    // 2.
    if (DataHandler* data = DataHandler::instance()) {
        const Enums::Character selected = data->SelectedCharacter();
        if (!MultiplayerController::CanUseCharacterForMultiplayer(selected, false, false)) {
            // TODO(stub): the candidates are the character asset's entries that may race (both checks
            // on); the asset comes with the characters.
            std::vector<Enums::Character> candidates;
            Enums::Character character = Enums::Character::Tibbo;
            if (candidates.empty()) {
                Log::WriteError("No available characters for multiplayer. Defaulting to Tibbo.");
            } else {
                character = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(candidates.size())))];
            }
            data->SelectedCharacter(character);
            LevelController::InstantiatePlayer(character, Enums::AccessoryType::None, true, Enums::CharacterType::Player,
                                               false, false);
        }
    }
    // 3.
    if (Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance()) {
        if (auto* stats = dynamic_cast<RuntimeStatistics*>(main->RuntimeStatisticsBaseValues.get()))
            stats->ClearCurrentMultiplayerStatistics(true);
    }
    // 4.
    StartGame("3", nullptr);
    Debuger::Log("开始游戏");
}

void UiCanvas_Popup::ClosePopupClicked() {
    Debuger::Log("ClosePopupClicked");
    if (PopupTypeSet == PopupType::UpdateAvailable) {
        if (ForcedUpdate()) return;
        if (!UiCanvas_Home::LoginCalendarShowed) {
            if (auto* home = OpenScreen<UiCanvas_Home>(GUIPANEL::UiCanvas_Home)) home->ShowLoginCalendarAutomatically(true);
        }
    }
    if (PopupTypeSet == PopupType::OutOfCoins || PopupTypeSet == PopupType::OutOfTokens) okHandled = true;
    if (PopupTypeSet == PopupType::ClaimReward && !okHandled) Debuger::Log("点击关闭按钮的相关处理");
    if (State() == GAMESTATE::Game) {
        if (PopupTypeSet == PopupType::OutOfCoins) {
            if (auto* screen = OpenScreen<UiCanvas_ContinueRun>(GUIPANEL::UiCanvas_ContinueRun))
                screen->PopupClosed(this, PopupType::OutOfCoins, false);
        } else if (PopupTypeSet == PopupType::SaveBonus) {
            if (auto* screen = OpenScreen<UiCanvas_ContinueRun>(GUIPANEL::UiCanvas_ContinueRun)) screen->CloseClicked();
        } else {
            LoadMenu("", GAMESTATE::MainMenu);
            return;
        }
    }
    CloseTopPopup();
}

void UiCanvas_Popup::WatchAdClicked() {
    Brisko::Base::AdPlacement placement = Brisko::Base::AdPlacement::None;
    switch (PopupTypeSet) {
        case PopupType::OutOfTokens:
            Debuger::Log("点击看视频按钮，获取代币");
            SDKManager::Instance().ShowReward([] {
                DataHandler* data = DataHandler::instance();
                const GeneralConfigsAsset* tuning = DataHandler::Tuning();
                if (data != nullptr)
                    data->GiveCurrency(Brisko::Base::GLOBALTYPE::Currency_Customize, tuning != nullptr ? tuning->TokensFromAd : 0,
                                       Analytics::CURRENCY_SOURCE::ad_watched, false);
                if (GUIPanels* panels = Panels()) panels->CloseGUIPanel(GUIPANEL::UiCanvas_Popup, false, false);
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
    if (AdsOn()) {
        if (Brisko::Base::MainBase::IsAdAvailable()) {
            if (Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance())
                main->WatchAd(placement, Brisko::Base::AdType::video, "", false);
        }
    } else {
        AdWatched();
    }
}

void UiCanvas_Popup::AdWatched() {
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    switch (PopupTypeSet) {
        case PopupType::OutOfCoins:
        case PopupType::OutOfTokens: {
            const bool coins = PopupTypeSet == PopupType::OutOfCoins;
            const int32_t amount = tuning == nullptr ? 0 : (coins ? tuning->CoinsFromAd : tuning->TokensFromAd);
            if (DataHandler* data = DataHandler::instance())
                data->GiveCurrency(coins ? Brisko::Base::GLOBALTYPE::Currency_Coins : Brisko::Base::GLOBALTYPE::Currency_Customize,
                                   amount, Analytics::CURRENCY_SOURCE::ad_watched, false);
            Debuger::Log("===发放金币===");
            CloseTopPopup();
            if (GUIPanels* panels = Panels()) {
                const ResLoad::Images picture = coins ? ResLoad::Images::Icon_Coins : ResLoad::Images::Token_Customize;
                panels->ShowGUIPopupAsync(PopupType::ClaimReward, Loc::getString(Loc::ID::txt_collect_reward), "",
                                          "x" + std::to_string(amount), {ResLoad::GetImageAsync(picture)}, false, nullptr);
            }
            break;
        }
        case PopupType::SaveBonus:
            if (auto* screen = OpenScreen<UiCanvas_ContinueRun>(GUIPANEL::UiCanvas_ContinueRun))
                screen->AdWatched(Brisko::Base::AdPlacement::continue_run);
            CloseTopPopup();
            break;
        default: CloseTopPopup(); break;
    }
}

void UiCanvas_Popup::CloseFreePanel() {
    okHandled = true;
    CloseTopPopup();
    PlayerTools::SuccessRewardCoin = 0;
    Debuger::Log("关闭免费获取金币按钮");
}
