#pragma once
// The celebration screen at the end of a won story mission, shown in the level: over three seconds of
// game time it fades its background in while the camera turns to the player character, then lists the
// run's stunt score and its coins, the mission's rewards and unlocks, and waits for continue, which
// returns to the menu with the journal open. A press during the fade (taps are taken from 30 % of it)
// ends the fade at once. Main thread only.
#include <limits>

#include "data/Structs.h"
#include "engine/math/Color.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "screens/meta/RewardTemplate.h"
#include "ui/GUIPanelBase.h"

class UiCanvas_MissionCompleted : public GUIPanel {
public:
    static constexpr float kFadeSeconds = 3.0f;
    static constexpr float kTapsFrom = 0.3f;

    // The mission-complete view's height as the first opening of the process found it.
    static inline float MissionCompleteCameraYPos = std::numeric_limits<float>::quiet_NaN();

    // ---- set in the template ----
    engine::Ptr<engine::GraphicRaycaster> GraphicRaycaster;
    engine::Ptr<engine::Camera> PanelCamera, CharacterCamera;
    engine::Ptr<engine::RawImage> BGImage;
    engine::Ptr<engine::RectTransform> GoodJobHolder;
    engine::Ptr<engine::Text> RewardsText;
    engine::Ptr<engine::RectTransform> StuntScoresRect;
    engine::Ptr<engine::Text> StuntScoreAmountText, StuntCoinsText;
    engine::Ptr<engine::RectTransform> RewardsLayout;
    engine::Ptr<RewardTemplate> RewardTemplateCell;
    engine::Ptr<engine::RectTransform> UnlocksRect, UnlocksLayout;

    // ---- state ----
    engine::Ptr<engine::Transform> PanelCameraTransform, CharacterCameraTransform;
    engine::Color BGColor{1, 1, 1, 1};
    engine::RoutineHandle BGAnimHandle;
    bool animationDone = false;

    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override;
    void show() override {}
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION /*updateAction*/) override {}
    void closing() override;
    void destroyed() override {}
    void animatorEventFinished() override {}

    // Continue: the first press during the fade ends it, a press afterwards returns to the menu.
    void ButtonMissionCompleted();
    // Taps on the panel itself are not used.
    void PanelClicked();

    static engine::Routine AnimateBG(engine::Ptr<UiCanvas_MissionCompleted> self);
    // Stunt score, reward and unlock rows and the congratulation group, once the fade is over.
    void ShowResults();
    // One reward as a cell of the reward or the unlock row; answers whether it went to the unlocks.
    bool AddRewardCell(const Structs::Value& reward);

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
        using S = UiCanvas_MissionCompleted;
        f("GraphicRaycaster", &S::GraphicRaycaster)("PanelCamera", &S::PanelCamera)("CharacterCamera", &S::CharacterCamera)(
            "BGImage", &S::BGImage)("GoodJobHolder", &S::GoodJobHolder)("RewardsText", &S::RewardsText)(
            "StuntScoresRect", &S::StuntScoresRect)("StuntScoreAmountText", &S::StuntScoreAmountText)(
            "StuntCoinsText", &S::StuntCoinsText)("RewardsLayout", &S::RewardsLayout)("RewardTemplate", &S::RewardTemplateCell)(
            "UnlocksRect", &S::UnlocksRect)("UnlocksLayout", &S::UnlocksLayout);
    }
};
