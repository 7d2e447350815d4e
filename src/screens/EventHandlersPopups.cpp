// The popup's answers, the popups the hub opens itself, and the inputs that wait for a rewarded video.
// A video's success action runs when the SDK answers (within the request on the no-ad build, later on a
// store build: SDKManager.h) and looks again for what it acts on: the popup it was asked for, by its id,
// and the screen, by its type.
#include <cstdint>
#include <string>

#include "assets/GlobalType.h"
#include "assets/ResLoad.h"
#include "core/Debuger.h"
#include "core/Main.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "screens/meta/UiCanvas_MultiplayerRewardScreen.h"
#include "screens/meta/UiCanvas_WheelOfFortune.h"
#include "screens/run/RunScreenLines.h"
#include "screens/run/UiCanvas_ContinueRun.h"
#include "screens/run/UiCanvas_GameOver.h"
#include "services/Analytics.h"
#include "services/EventManager.h"
#include "services/GameTool.h"
#include "services/SDKManager.h"
#include "ui/EventHandlers.h"
#include "ui/LanguageSelect.h"
#include "ui/UiCanvas_Popup.h"

using Brisko::Base::GUIPANEL;
using Brisko::Base::GUIPanelsBase;
using Brisko::UserDataHandling::IntValueFlag;

namespace {

// The popup panel with that id while it is open.
UiCanvas_Popup* OpenPopup(int32_t id) {
    GUIPanelsBase* panels = GUIPanelsBase::instance();
    return panels != nullptr && id != 0 ? dynamic_cast<UiCanvas_Popup*>(panels->GetInstance(id)) : nullptr;
}

GUIPanels* Panels() { return GUIPanels::instance(); }

}  // namespace

void Button_Popup_OK(const std::string& /*arg*/, engine::Transform* /*source*/) {
    UiCanvas_Popup* popup = input_handlers::TopPopup();
    // Over the wheel of fortune, the result screen or a claimed location the answer needs no video.
    if (input_handlers::OpenScreen<UiCanvas_WheelOfFortune>(GUIPANEL::UiCanvas_WheelOfFortune) != nullptr) {
        if (popup != nullptr) {
            popup->PopupOkClicked(true);
            Debuger::Log("Button_Popup_OK");
        }
        return;
    }
    if (input_handlers::OpenScreen<UiCanvas_GameOver>(GUIPANEL::UiCanvas_GameOver) != nullptr) {
        if (popup != nullptr) {
            popup->PopupOkClicked(true);
            Debuger::Log("关卡结算视频奖励");
        }
        return;
    }
    if (engine::GameObject::Find("ClaimRewardLocation(Clone)") != nullptr) {
        if (popup != nullptr) {
            popup->PopupOkClicked(true);
            const engine::GameObject* header = engine::GameObject::Find("PopupHeaderText");
            const engine::Text* text = header != nullptr ? header->GetComponent<engine::Text>() : nullptr;
            Debuger::Log("==========场景已解锁==============" + (text != nullptr ? text->text() : std::string()));
        }
        return;
    }
    if (!GameTool::CanFreeMulityGame) {
        // The answer waits for the video, and then goes to the popup that was asked, if it is still open.
        const int32_t popupId = popup != nullptr ? popup->id : 0;
        SDKManager::Instance().ShowReward([popupId] {
            UiCanvas_Popup* asked = OpenPopup(popupId);
            if (asked == nullptr) return;
            Debuger::Log("点击免费获取金币");
            Debuger::Log("点击 Popup_ok");
            asked->PopupOkClicked(true);
            SDKManager::Instance().HidenNativeLucency();
        });
    } else if (popup != nullptr) {
        // The device's first race is free: no video.
        Debuger::Log("点击免费获取金币");
        Debuger::Log("点击 Popup_ok");
        popup->PopupOkClicked(true);
        GameTool::SetFirstMulityGame();
        GameTool::CanFreeMulityGame = false;
    }
    Debuger::Log("=========播放视频场景：Popup_ok=============");
}

void Button_Popup_Normal(const std::string& /*arg*/, engine::Transform* /*source*/) {
    UiCanvas_Popup* popup = input_handlers::TopPopup();
    if (popup == nullptr) {
        Debuger::Log("UICanvas_Popup 未打开");
        return;
    }
    popup->PopupNormalClicked(true);
    Debuger::Log("领取普通奖励");
    Debuger::Log("点击按钮：Button_ClosePopupClicked");
    SDKManager::Instance().HidenNativeLucency();
}

void Button_ClosePopupClicked(const std::string& /*arg*/, engine::Transform* /*source*/) {
    Debuger::Log("UICanvas_Popup 未打开");
    UiCanvas_Popup* popup = input_handlers::TopPopup();
    if (popup == nullptr) {
        Debuger::Log("UICanvas_Popup 未打开");
        return;
    }
    popup->ClosePopupClicked();
    Debuger::Log("点击按钮：Button_ClosePopupClicked");
}

void Button_PopupWatchAd(const std::string& /*arg*/, engine::Transform* /*source*/) {
    if (UiCanvas_Popup* popup = input_handlers::TopPopup()) popup->WatchAdClicked();
}

void Button_SelectLanguage(const std::string& arg, engine::Transform* /*source*/) {
    UiCanvas_Popup* popup = input_handlers::TopPopup();
    if (popup == nullptr || !popup->AddonHolder || popup->AddonHolder->childCount() == 0) return;
    LanguageSelect* list = popup->AddonHolder->GetChild(0)->GetComponent<LanguageSelect>();
    if (list == nullptr) return;
    list->LanguageSelected(arg);
    EventManager::Instance().DispatchClientEvent(ClientEventType::ChangeLanguage, {arg});
}

void Button_ShowFreeMysteryChestPopup(const std::string& /*arg*/, engine::Transform* /*source*/) {
    if (GUIPanels* panels = Panels()) {
        panels->ShowGUIPopupAsync(Enums::PopupType::ChestTeaseInfo, "What do we have here?", "Check again later to find out!", "",
                                  {ResLoad::GetImageWithGlobalTypeAsync(Brisko::Base::GLOBALTYPE::Chest_Mystery)});
    }
}

void Button_Unlock_Cape(const std::string& /*arg*/, engine::Transform* /*source*/) {
    GUIPanels* panels = Panels();
    if (panels == nullptr) return;
    // TODO(stub): the cape's unlock price (seconds since the first launch) from the accessories asset
    // (GetAccessoryUnlockPrice of the cape); until it exists the cape counts as unlocked.
    const int64_t capeUnlockSeconds = 0;
    DataHandler* data = DataHandler::instance();
    const int64_t sinceFirstLaunch = data != nullptr ? data->getSecondsSinceFirstLaunch() : 0;
    const int64_t remaining = capeUnlockSeconds - sinceFirstLaunch;
    const std::string status = remaining > 0
                                   ? "Unlocks in: " + Tools::ReturnTimeInHoursMinutesSecondsFormat(static_cast<int32_t>(remaining))
                                   : std::string("Unlocked!");
    panels->ShowGUIPopupAsync(Enums::PopupType::GeneralUnlockInfo, "Heroic Cape",
                              status + "\n\nWhen in the air, tap and hold to glide a long distance.", "",
                              {ResLoad::GetImageAsync(ResLoad::Images::Challenge_Icon_Glide)});
}

void Button_Menu_Multiplayer(const std::string& /*arg*/, engine::Transform* /*source*/) {
    if (GUIPanels* panels = Panels()) panels->ShowGUIPopupAsync(Enums::PopupType::MultiplayerIntro, "", "", "");
    DataHandler* data = DataHandler::instance();
    if (UserData* store = data != nullptr ? data->userData() : nullptr) {
        store->setIntFlag(IntValueFlag::MultiplayerTutorialSeen, true);
        store->setIntFlag(IntValueFlag::MultiplayerIntroSeen, true);
    }
}

void Button_ContinueRun_AdButton(const std::string& /*arg*/, engine::Transform* /*source*/) {
    // The video stops time until its answer; with no video ready no answer comes, so the time scale is
    // left as it is.
    if (SDKManager::Instance().IsVideoFlag()) Main::SetTimescale(0.0f, true);
    Debuger::Log("播放视频场景：ContinueRun");
    SDKManager::Instance().ShowReward([] {
        auto* screen = input_handlers::OpenScreen<UiCanvas_ContinueRun>(GUIPANEL::UiCanvas_ContinueRun);
        if (screen == nullptr) return;
        WriteRunScreenLine("continue video");
        // The native ad takes one of two places by the parity of the device's game count.
        if (GameTool::GetGameCount() % 2 != 0) {
            SDKManager::Instance().ShowNativeLucency(0.5f, 0.5f);
        } else {
            SDKManager::Instance().ShowNativeLucency(0.1f, 0.4f);
        }
        screen->ContinueRunClicked();
    });
}

void Button_ContinueRun_Close(const std::string& /*arg*/, engine::Transform* /*source*/) {
    auto* screen = input_handlers::OpenScreen<UiCanvas_ContinueRun>(GUIPANEL::UiCanvas_ContinueRun);
    if (screen == nullptr) return;
    SDKManager::Instance().HidenNativeLucency();
    screen->CloseClicked();
}

void Button_ContinueRun(const std::string& /*arg*/, engine::Transform* /*source*/) {
    auto* screen = input_handlers::OpenScreen<UiCanvas_ContinueRun>(GUIPANEL::UiCanvas_ContinueRun);
    if (screen == nullptr) return;
    SDKManager::Instance().UmCustomeEvent(AnalyticsEvents::ReviveUI_Vclick);
    screen->ContinueRunClicked();
}

void Button_Restart_Multiplayer(const std::string& /*arg*/, engine::Transform* /*source*/) {
    Debuger::Log("播发视频场景：OneHundredPeopleRun");
    SDKManager::Instance().ShowReward([] {
        auto* screen = input_handlers::OpenScreen<UiCanvas_MultiplayerRewardScreen>(GUIPANEL::UiCanvas_MultiplayerRewardScreen);
        if (screen != nullptr) screen->RunAgainClicked();
    });
}
