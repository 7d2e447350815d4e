#pragma once
// The pause menu of a run. While it is open the time scale is 0; resuming hides its buttons and counts
// 3, 2, 1 in real (unscaled) time, sampling its "appear_timer" clip by hand, before the menu closes and
// time runs again. It also gives up the run. Its time and countdown logic applies only when it is open as
// the pause menu (panel type UiCanvas_PauseMenu). Main thread only.
#include <cstdint>

#include "core/AdTypes.h"
#include "engine/anim/Animation.h"
#include "engine/object/Ptr.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/GUIPanelBase.h"

class UiCanvas_PauseMenu : public GUIPanel {
public:
    // True from the pause menu's init until its destruction: other countdowns stand still while it is.
    static inline bool MenuActive = false;

    // ---- set in the template ----
    engine::Ptr<engine::RectTransform> PauseLayout;       // the menu's buttons
    engine::Ptr<engine::Text> ContinueRunTimerText;        // the countdown number
    engine::Ptr<engine::Animation> ContinueRunTimerAnim;   // holds the state "appear_timer"
    engine::Ptr<engine::RectTransform> SkipTimerRect;      // the input area the countdown enables
    float AutomaticContinueTime = 3.0f;
    float prevTimeScale = 1.0f;  // not read

    // ---- countdown state ----
    bool continueClicked = false;
    float continueRunTimer = 0.0f;
    int32_t ceiledContinueTimer = 0;
    float animationClipLength = 0.0f;
    float elapsedAnimTime = 0.0f;
    engine::AnimationState* animationState = nullptr;  // owned by ContinueRunTimerAnim

    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override;
    void show() override;
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION /*updateAction*/) override {}
    void closing() override;
    void destroyed() override;
    void animatorEventFinished() override {}
    void Update() override;

    // Starts the resume countdown, or closes the menu during it (or when no run goes on).
    void closeButton_Clicked() override;
    // Cancels a running countdown: the buttons come back, time stays stopped.
    void ResetPanel();
    // Books the run as given up and returns to the main menu.
    void GiveUp_Clicked();
    void ForcedAdClosed(Brisko::Base::AdPlacement adPlacement);

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
        using P = UiCanvas_PauseMenu;
        f("PauseLayout", &P::PauseLayout)("ContinueRunTimerText", &P::ContinueRunTimerText)(
            "ContinueRunTimerAnim", &P::ContinueRunTimerAnim)("SkipTimerRect", &P::SkipTimerRect)(
            "AutomaticContinueTime", &P::AutomaticContinueTime);
    }

private:
    bool AsPauseMenu() const { return panelType == Brisko::Base::GUIPANEL::UiCanvas_PauseMenu; }
};
