#pragma once
// The resource bar: the strip of counters and buttons over every screen. The top-left counter shows the
// coins and, during a run, flips over to the run's stunt points; the mission-energy counter with its refill
// countdown; the customize-token counter; the in-run power icon with its count; the pause and settings
// buttons; a top-bar background with a close button; the targets collected items fly to (UICanvas).
//
// One bar exists, kept across scene loads; the panel manager asks it to lay itself out after every panel
// registration. The bar starts the value-tween package for the whole game. Counter texts are written only
// when the shown value changes, without allocating. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/render/Sprite.h"
#include "engine/routine/AttachedRoutineScheduler.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/GUIPanelEnums.h"

// The bar's own canvas: its content area and the fly-to targets of collected items.
class UICanvas : public engine::Behaviour {
public:
    // Fitted to the screen's safe area (its top edge) when the bar is created.
    engine::Ptr<engine::RectTransform> CanvasPanel;
    // Collected coins and stunt scores fly here.
    engine::Ptr<engine::RectTransform> FlyTarget_Currency;
    // Collected power charges fly here.
    engine::Ptr<engine::RectTransform> FlyTarget_Power;
    engine::Ptr<engine::RectTransform> FlyTarget_Energy;
    engine::Ptr<engine::RectTransform> FlyTarget_MissionItem;

    template <class F>
    static void Fields(F& f) {
        f("CanvasPanel", &UICanvas::CanvasPanel)("FlyTarget_Currency", &UICanvas::FlyTarget_Currency)(
            "FlyTarget_Power", &UICanvas::FlyTarget_Power)("FlyTarget_Energy", &UICanvas::FlyTarget_Energy)(
            "FlyTarget_MissionItem", &UICanvas::FlyTarget_MissionItem);
    }
};

class UIController : public engine::Behaviour {
public:
    // What the top-left counter shows.
    enum class TopLeftResource : int32_t { Coins = 0, Stunts = 1 };
    // Why the bar is asked to update.
    enum class UIUpdateType : int32_t { None = 0, GUIPanelActivation = 1, Notification = 2, ShowDifferentResources = 3 };

    static UIController* instance() { return instance_; }
    // After each layout for a panel (the panel laid out for).
    static engine::Event<UIController&, Brisko::Base::GUIPANEL>& laidOut();

    // ---- set in the template ----
    engine::Ptr<UICanvas> UIResourceCanvas;
    engine::Ptr<engine::RectTransform> TopBarBackground, CloseButton, CoinsHolder, CustomizeTokensHolder, EnergyHolder,
        PowerIcon, SettingsButton, PauseButton;
    engine::Ptr<engine::GameObject> topLeftCornerShine;
    engine::Ptr<engine::GameObject> topLeftCornerIndicator;
    engine::Ptr<engine::Image> topLeftCornerIndicatorImage;
    engine::Ptr<engine::Text> CoinCountText, CustomizeTokensText, EnergyCountText, EnergyTimerText, PowerCountText,
        ConnectedToServerText;
    engine::Ptr<engine::Sprite> CoinSprite, StuntSprite;
    engine::AnimationCurve coinReceivedCurve;

    // ---- run-time state ----
    TopLeftResource currentTopLeftResource = TopLeftResource::Coins;
    bool topLeftResourceFlipOnGoing() const { return flipOnGoing_; }
    void topLeftResourceFlipOnGoing(bool value) { flipOnGoing_ = value; }
    engine::Ptr<engine::Animator> powerIconAnimator;
    double energyRestoreTime = 0.0;
    engine::RoutineHandle missionTimerHandle;
    engine::Tween topLeftCornerShineTween, coinBounceTween;
    int32_t topLeftCornerShineTweenID = 0, coinBounceTweenID = 0;
    int32_t currentUICoinValue = -1;
    int32_t currentUIStuntPointsValue = -1;
    float automaticResourceFlipTimer = -1.0f;
    int32_t resourceTargetAmountAfterFlip = 0;
    engine::RoutineHandle stuntPointsRollHandle;

    // ---- visibility ----
    void UpdateUI(UIUpdateType updateType, Brisko::Base::GUIPANEL panel, const std::string& arg);
    void GUIPanelUpdate(Brisko::Base::GUIPANEL panel);
    void EnableDisableResources(bool enable);
    void EnableCoins(bool enable);
    void EnableCustomizeTokens(bool enable);
    void EnableDisableTopBarBackground(bool enable, bool enableCloseButton);
    void SetEnergyVisible(bool visible);
    void SetMenuItemsVisibility(bool visible) { SetEnergyVisible(visible); }
    void SetGameplayItemsVisibility(bool visible);

    // ---- counters ----
    void UpdateCoinsText(bool animateIcon);
    void UpdateMenuItems();
    // The save store calls it after a save has been applied.
    void UpdateEverything();
    void Tween_FlipTopLeftResource(TopLeftResource targetResource);
    void Tween_FlipTopLeftResource(TopLeftResource targetResource, int32_t targetAmountAfterFlip);
    void UpdateStuntPointsText();
    void UpdateEnergyText();
    void UpdateEnergyTimerText(int32_t secondsLeft);
    int32_t CalcEnergyRestoreTime();
    int32_t GetEnergyRestoreTime() const;
    void StartMissionTimer();
    void StopMissionTimer();
    void UpdateCustomizeTokensText();
    // Does nothing in this edition.
    void UpdateCharacterTokensText() {}
    void UpdatePowerCountText(int32_t currentCount);
    void PlayPowerDecreaseAnim();
    void StopPowerDecreaseAnim();
    void ResetCurrencyView();

    // ---- other ----
    void SetExtraText(std::string_view s, float displayTime);
    // Price texts: the peso sign, which the fonts cannot draw, becomes "PHP".
    static std::string FilterOrReplaceBadCharacters(const engine::Text* textComponent, std::string_view s);
    static bool RichTextCanRender(const engine::Text* textComponent, std::string_view s);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    template <class F>
    static void Fields(F& f) {
        using U = UIController;
        f("UIResourceCanvas", &U::UIResourceCanvas)("TopBarBackground", &U::TopBarBackground)("CloseButton",
                                                                                              &U::CloseButton)(
            "CoinsHolder", &U::CoinsHolder)("CustomizeTokensHolder", &U::CustomizeTokensHolder)(
            "EnergyHolder", &U::EnergyHolder)("PowerIcon", &U::PowerIcon)("SettingsButton", &U::SettingsButton)(
            "PauseButton", &U::PauseButton)("topLeftCornerShine", &U::topLeftCornerShine)(
            "topLeftCornerIndicator", &U::topLeftCornerIndicator)("topLeftCornerIndicatorImage",
                                                                  &U::topLeftCornerIndicatorImage)(
            "CoinCountText", &U::CoinCountText)("CustomizeTokensText", &U::CustomizeTokensText)(
            "EnergyCountText", &U::EnergyCountText)("EnergyTimerText", &U::EnergyTimerText)(
            "PowerCountText", &U::PowerCountText)("ConnectedToServerText", &U::ConnectedToServerText)(
            "CoinSprite", &U::CoinSprite)("StuntSprite", &U::StuntSprite)("coinReceivedCurve",
                                                                          &U::coinReceivedCurve);
    }

private:
    static inline UIController* instance_ = nullptr;
    bool flipOnGoing_ = false;
    engine::Ptr<engine::AttachedRoutineScheduler> scheduler_;
    // Writes a number into a text without allocating (prefix before it, if any).
    static void WriteNumber(engine::Text* text, int32_t value, std::string_view prefix = {});
    static bool EnergyDisabled();
    void FlipSwap();
    static engine::Routine MissionTimer(engine::Ptr<UIController> self);
    static engine::Routine ScrollStuntPoints(engine::Ptr<UIController> self);
};
