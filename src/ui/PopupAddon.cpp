// The popup addon's set-up and its timed close button.
#include "ui/PopupAddon.h"

#include "core/Debuger.h"
#include "data/DataHandler.h"
#include "engine/anim/Animator.h"
#include "engine/math/Color.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/ui/Mask.h"
#include "services/Analytics.h"
#include "services/PlayerTools.h"
#include "services/SDKManager.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/UiCanvas_Popup.h"

using Brisko::Base::GUIPANEL;

namespace {

void SetText(engine::Text* text, const std::string& value) {
    // Lets an addon leave out a text: a null one is skipped.
    if (text != nullptr) text->text(value);
}

// True for an open popup panel of any kind, not necessarily the one this addon belongs to.
bool PopupOpen() {
    const GUIPanels* panels = GUIPanels::instance();
    return panels != nullptr && panels->isPanelActive(GUIPANEL::UiCanvas_Popup);
}

}  // namespace

// Fills the parts the addon has and skips null ones. Pictures go by position: two sprites fill the
// first and second image, and the third keeps its state. The delay routine started here decides
// later whether the close button shows.
void PopupAddon::Setup(Enums::PopupType popupType, const std::string& headerText, const std::string& upperText,
                       const std::vector<engine::Sprite*>& popupImages, const std::string& bottomText,
                       bool disableExtraObject, engine::Material* neededMat) {
    (void)popupType;
    // 1. The header and upper texts.
    SetText(HeaderText.get(), headerText);
    SetText(UpperText.get(), upperText);
    // 2. The first picture, prepared for a special material when one is given.
    if (engine::Image* image = PopupImage.get(); image != nullptr && !popupImages.empty()) {
        if (neededMat != nullptr) {
            if (engine::Transform* parent = image->transform()->parent()) {
                // A running animator could overwrite the values set below.
                if (auto* animator = image->GetComponent<engine::Animator>()) animator->enabled(false);
                // Adding it only when absent keeps a repeated Setup from stacking masks on the
                // parent.
                if (parent->GetComponent<engine::RectMask2D>() == nullptr)
                    parent->gameObject()->AddComponent<engine::RectMask2D>();
            }
            image->type(engine::Image::Type::Simple);
            image->useSpriteMesh(true);
            image->maskable(true);
            image->color(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
            // Scaling works around the pivot, so it is centred before the shrink: a picture 400
            // wide becomes 300, losing 50 on either side. A transform that is not a RectTransform
            // has no pivot to set.
            if (auto* rect = dynamic_cast<engine::RectTransform*>(image->transform())) rect->pivot(engine::Vector2(0.5f, 0.5f));
            image->transform()->localScale(engine::Vector3(0.75f, 0.75f, 0.75f));
            image->material(neededMat);
        }
        image->sprite(popupImages[0]);
    }
    // 3. The second picture, when given.
    if (engine::Image* second = SecondPopupImage.get(); second != nullptr && popupImages.size() >= 2) {
        second->sprite(popupImages[1]);
        second->gameObject()->SetActive(true);
    }
    if (engine::Image* third = ThirdPopupImage.get(); third != nullptr && popupImages.size() >= 3) {
        third->sprite(popupImages[2]);
        third->gameObject()->SetActive(true);
    }
    // 4. and 5. The bottom text; the extra object hides when asked.
    SetText(BottomText.get(), bottomText);
    if (engine::GameObject* extra = ExtraObject.get(); extra != nullptr && disableExtraObject) extra->SetActive(false);
    // 6. Start the delay routine and show the addon.
    engine::StartCoroutine(*this, Timedelay(engine::Ptr<PopupAddon>(this)));
    gameObject()->SetActive(true);
    // 7. Some headers change the buttons.
    if (headerText == kNotEnoughCoinsHeader) {
        // The header text itself selects the case, so a caller has to pass exactly the constant's
        // wording.
        if (engine::GameObject* normal = objNormalBtn.get()) normal->SetActive(false);
    } else if (headerText == kCollectRewardHeader) {
        SDKManager::Instance().ShowNativeLucency(0.25f, 0.75f);
        Debuger::Log("===============领取奖励面板==================");
    }
}

// Waits, then wires up the close button and sets its visibility. The handle is passed by value so
// the coroutine frame owns it, and it is resolved after the wait because the addon may be gone by
// then.
engine::Routine PopupAddon::Timedelay(engine::Ptr<PopupAddon> self) {
    co_await engine::Seconds{kCloseButtonDelay};
    PopupAddon* addon = self.get();
    if (addon == nullptr) co_return;
    engine::Button* close = addon->CloseButton.get();
    if (close == nullptr) co_return;
    DataHandler* data = DataHandler::instance();
    // With 0 or 1 completed missions the button gets both listeners; from 2 on, or without a data
    // handler, it gets none and just the visibility below is set.
    if (data != nullptr && data->GetCompletedMissionsCount() <= 1) {
        // 1. The popup closes first (and a mission run starts when the journal is under it).
        close->onClick().AddListener([self] {
            GUIPanels* panels = GUIPanels::instance();
            if (panels == nullptr || !PopupOpen()) return;
            panels->CloseGUIPanel(GUIPANEL::UiCanvas_Popup, false, false);
            PlayerTools::SuccessRewardCoin = 0;
            Debuger::Log("Timedelay");
            Debuger::Log("关闭弹出窗口");
            SDKManager::Instance().HidenNativeLucency();
            if (panels->isPanelActive(GUIPANEL::UiCanvas_MissionJournal)) {
                Debuger::Log("UiCanvas_MissionJournal");
                Analytics::Instance().gameStartedFrom = "mission_journal";
                if (EventHandlerBase* hub = EventHandlerBase::instance()) {
                    // Looked up again at click time; if the addon is gone, a null transform is
                    // passed.
                    PopupAddon* addon = self.get();
                    hub->DefaultBehaviour(Brisko::Input::ID::Button_StartGame, "2",
                                          addon != nullptr ? addon->transform() : nullptr);
                }
                panels->CloseGUIPanel(GUIPANEL::UiCanvas_MissionJournal, false, false);
            }
        });
        // 2. A rewarded video while a popup panel is still open; its reward answers OK on the popup that
        // asked, while that popup is open (not on whichever popup happens to be on top by then).
        close->onClick().AddListener([self] {
            if (!PopupOpen()) return;
            Debuger::Log("播放视频场景：Popup_ok");
            const PopupAddon* addon = self.get();
            // The reward may arrive after the popup has gone, so the callback keeps its id rather
            // than a pointer. An id of 0 means there is no popup to answer.
            const int32_t askingId = addon != nullptr ? addon->ownerPopupId_ : 0;
            SDKManager::Instance().ShowReward([askingId] {
                GUIPanels* panels = GUIPanels::instance();
                auto* popup = panels != nullptr && askingId != 0 ? panels->GetInstance<UiCanvas_Popup>(askingId) : nullptr;
                if (popup == nullptr || popup->isClosing()) return;
                popup->PopupOkClicked(true);
                Debuger::Log("点击免费获取金币");
                Debuger::Log("点击 Popup_ok");
            });
        });
    }
    Debuger::Log("注释了播放视频");
    // Reads the header as shown now, after the delay, not the one given to Setup. The button is
    // shown just for the coin shortage; an absent or different header hides it.
    const bool shortage = addon->HeaderText && addon->HeaderText->text() == kNotEnoughCoinsHeader;
    close->gameObject()->SetActive(shortage);
}
