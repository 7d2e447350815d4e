#pragma once
// The root component of a popup's addon: the texts, pictures and buttons of one popup type. The popup
// loads the addon after it has opened and calls Setup; the addon's timed routine shows its own close
// button 1.5 s (game time) later on the coin-shortage popup only.
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/InputListener.h"
#include "ui/PopupType.h"

class PopupAddon : public engine::Behaviour {
public:
    // The header that marks the coin-shortage popup (no Normal button; its timed close button shows).
    static constexpr const char* kNotEnoughCoinsHeader = "金币不足";
    // The header that marks the reward popup (the transparent native ad is shown beside it).
    static constexpr const char* kCollectRewardHeader = "领取奖励";
    // Seconds of game time before the close button is prepared.
    static constexpr float kCloseButtonDelay = 1.5f;

    // ---- set in the template ----
    engine::Ptr<engine::GameObject> objNormalBtn;
    engine::Ptr<engine::Text> HeaderText, UpperText;
    engine::Ptr<engine::Image> PopupImage, SecondPopupImage, ThirdPopupImage;
    engine::Ptr<engine::Text> BottomText;
    engine::Ptr<InputListener> OKButton, CancelButton;
    engine::Ptr<engine::PlayableDirector> CloseTimeline;
    engine::Ptr<engine::GameObject> ExtraObject;
    bool DisablePopupDarken = false;
    bool EnablePopupCanvasCloseButton = false;
    engine::Ptr<engine::Button> CloseButton;

    void Setup(Enums::PopupType popupType, const std::string& headerText, const std::string& upperText,
               const std::vector<engine::Sprite*>& popupImages, const std::string& bottomText, bool disableExtraObject,
               engine::Material* neededMat);

    template <class F>
    static void Fields(F& f) {
        using A = PopupAddon;
        f("objNormalBtn", &A::objNormalBtn)("HeaderText", &A::HeaderText)("UpperText", &A::UpperText)(
            "PopupImage", &A::PopupImage)("SecondPopupImage", &A::SecondPopupImage)("ThirdPopupImage",
                                                                                  &A::ThirdPopupImage)(
            "BottomText", &A::BottomText)("OKButton", &A::OKButton)("CancelButton", &A::CancelButton)(
            "CloseTimeline", &A::CloseTimeline)("ExtraObject", &A::ExtraObject)("DisablePopupDarken",
                                                                                &A::DisablePopupDarken)(
            "EnablePopupCanvasCloseButton", &A::EnablePopupCanvasCloseButton)("CloseButton", &A::CloseButton);
    }

private:
    // The popup panel this addon was loaded into (its id), for the close button's video answer.
    int32_t ownerPopupId_ = 0;
    static engine::Routine Timedelay(engine::Ptr<PopupAddon> self);
    friend class UiCanvas_Popup;
};
