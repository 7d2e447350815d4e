#pragma once
// The continue-run screen after a death: a limited time to continue the run, with coins (the price
// rising with each continue of the run), the publisher's rewarded video, a free revive or a bought offer.
// A chosen continue resumes the run at once (the video) or after a 3-second countdown; declining or
// letting the time run out ends the run (after the save-bonus question once, when the run has a run
// bonus). Both timers count unscaled time and stand still while the pause menu is open. Main thread only.
#include <cstdint>
#include <string>

#include "core/AdTypes.h"
#include "engine/anim/Animator.h"
#include "engine/object/Ptr.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/GUIPanelBase.h"
#include "ui/PopupType.h"

class UiCanvas_ContinueRun : public GUIPanel {
public:
    enum class ContinueState : int32_t { Continue = 0, ContinueWithAd = 1, ShowOffer = 2, Revive = 3, Coins = 4 };

    // ---- set in the template ----
    engine::Ptr<engine::Image> TimerFillImage;
    engine::Ptr<engine::RectTransform> ClosePanelArea;
    engine::Ptr<engine::Image> GiveupButton;
    engine::Ptr<engine::Image> ContinueRun_AdButton;
    engine::Ptr<engine::Image> ReviveButton;
    engine::Ptr<engine::Image> ContinueRunWithCoinsButtonImage;
    engine::Ptr<engine::Text> ContinueWithCoinsButtonText;
    engine::Ptr<engine::RectTransform> ShowOfferButton;
    engine::Ptr<engine::RectTransform> ContinueLayout;
    engine::Ptr<engine::Text> ContinueRunTimerText;
    engine::Ptr<engine::Animator> ContinueRunTimerAnim;
    engine::Ptr<engine::Material> GrayscaleMat;
    engine::Ptr<engine::Image> ContinueRunButton;
    engine::Ptr<engine::Image> ContinueWithCoinsButton;
    float TimerDuration = 5.0f;
    float AutomaticContinueTime = 3.0f;

    // The countdown animator's state.
    static int32_t DefaultID() { return engine::Animator::StringToHash("Default"); }

    // ---- state ----
    float adPollTimer = 1.0f;
    ContinueState continueState = ContinueState::Continue;
    int32_t continueWithCoinsPrice = 0;
    bool adStarted = false;
    bool adWatched = false;
    bool reviveOrCoinsUsed = false;
    bool timerWaited = false;
    bool popupVisible = false;
    bool areYouSureShowed = false;
    bool offerShowed = false;
    bool sfxON = false;
    float timerCalc = 0.0f;
    float continueRunTimer = 0.0f;
    int32_t ceiledContinueTimer = 0;

    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override;
    void show() override;
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION /*updateAction*/) override {}
    void closing() override;
    void destroyed() override {}
    void animatorEventFinished() override {}
    void Update() override;

    // The continue choice of the current form (the coin button's named call).
    void SaveMeClicked();
    // Close or decline: after a chosen continue it resumes the run, otherwise it declines.
    void CloseClicked();
    // Resumes the run: the character revived, the HUD's items back, the panel closed, KeepRunningUsed + 1.
    void ContinueRunClicked();
    void AdWatched(Brisko::Base::AdPlacement placement);
    void AdClosedButNotWatched();
    void PopupClosed(Brisko::Base::GUIPanelBase* panel, Enums::PopupType popupType, bool offerBought);
    void PopupClosed(Brisko::Base::GUIPANEL panel, Enums::PopupType popupType, bool offerBought);
    void EnablePanel(bool enable);
    // The offer time has run out (also when the pause menu goes while this screen is open).
    void TimerWaited();

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
        using C = UiCanvas_ContinueRun;
        f("TimerFillImage", &C::TimerFillImage)("ClosePanelArea", &C::ClosePanelArea)("GiveupButton", &C::GiveupButton)(
            "ContinueRun_AdButton", &C::ContinueRun_AdButton)("ReviveButton", &C::ReviveButton)(
            "ContinueRunWithCoinsButtonImage", &C::ContinueRunWithCoinsButtonImage)(
            "ContinueWithCoinsButtonText", &C::ContinueWithCoinsButtonText)("ShowOfferButton", &C::ShowOfferButton)(
            "ContinueLayout", &C::ContinueLayout)("ContinueRunTimerText", &C::ContinueRunTimerText)(
            "ContinueRunTimerAnim", &C::ContinueRunTimerAnim)("GrayscaleMat", &C::GrayscaleMat)(
            "ContinueRunButton", &C::ContinueRunButton)("ContinueWithCoinsButton", &C::ContinueWithCoinsButton)(
            "TimerDuration", &C::TimerDuration)("AutomaticContinueTime", &C::AutomaticContinueTime);
    }

private:
    void CheckAdAvailability();
    void StartContinueCountdown();
    void ShowCountdownNumber();
    void Decline();
};
