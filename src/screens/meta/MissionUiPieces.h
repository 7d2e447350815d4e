#pragma once
// Small mission UI pieces that hold rules: the stamp card of the mission area (ten stamps for the block
// of ten missions that holds the player's position), one stamp, and the journal's chapter element. Their
// screens (mission area, journal) are built elsewhere; these components work on the hierarchy they are
// given in the editor.
#include <cstdint>

#include "assets/GlobalType.h"
#include "engine/anim/Animation.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/render/Sprite.h"
#include "engine/ui/layout/LayoutElement.h"
#include "ui/InputListener.h"

// One stamp of the card: the mission number, the background by kind and the stamp image.
class StampTemplate : public engine::Behaviour {
public:
    engine::Ptr<engine::Text> numberText;
    engine::Ptr<engine::GameObject> normalBackground;
    engine::Ptr<engine::GameObject> repairBackground;
    engine::Ptr<engine::Transform> stampHolder;
    engine::Ptr<engine::Image> stampImage;
    // The stamp's animation, played when a new claim lands on the card.
    engine::Ptr<engine::Behaviour> stampAnimation;
    // The stamp's position among its siblings while a new claim waits to be shown.
    int32_t newStampIndex = -1;
    // Where a new claim's stamp image is moved (the card's new-stamp positioner, set by the card).
    engine::Ptr<engine::Transform> newStampPositioner;

    // Shows mission index + 1 on the repair or the normal background. A new claim plays ClaimStamp 0.1 s
    // later; otherwise the stamp image sits in its holder, shown when claimed, its animation off.
    void SetupStamp(int32_t index, bool helpsWithFixes, bool claimed, bool newClaim);
    // With the mission area open: the stamp image moves under the new-stamp positioner, its animation
    // plays and it shows; otherwise "Inactive panel" goes to the debug console.
    void ClaimStamp();

    template <class F>
    static void Fields(F& f) {
        f("numberText", &StampTemplate::numberText)("normalBackground", &StampTemplate::normalBackground)(
            "repairBackground", &StampTemplate::repairBackground)("stampHolder", &StampTemplate::stampHolder)(
            "stampImage", &StampTemplate::stampImage)("stampAnimation", &StampTemplate::stampAnimation)(
            "newStampIndex", &StampTemplate::newStampIndex);
    }

private:
    static engine::Routine ClaimLater(engine::Ptr<StampTemplate> self);
};

// The card of ten stamps.
class StampCard : public engine::Behaviour {
public:
    static constexpr int32_t kStampsPerCard = 10;

    engine::Ptr<StampTemplate> stampTemplate;
    engine::Ptr<engine::Transform> stampsHolder;
    engine::Ptr<engine::Transform> newStampPositioner;
    bool initDone = false;

    // The first mission index of the card for `completed` completed missions of a list of `count`:
    // completed - completed % 10, or completed - 11 once every mission is completed (never below 0).
    static int32_t FirstStampIndex(int32_t completed, int32_t count);

    // Once per card: fills the ten stamps (MissionsCompletedCount from the save, the list in force).
    // With newStamp the stamp of mission completed - 1 is the new claim.
    void FillCard(bool newStamp);

    template <class F>
    static void Fields(F& f) {
        f("stampTemplate", &StampCard::stampTemplate)("stampsHolder", &StampCard::stampsHolder)(
            "newStampPositioner", &StampCard::newStampPositioner);
    }
};

// A chapter of the mission journal with its strike-through image.
class ChapterTemplate : public engine::Behaviour {
public:
    engine::Ptr<engine::RectTransform> strikeImage;
    engine::Ptr<engine::Text> chapterNumberText;
    engine::Ptr<engine::Transform> missionElementLayout;

    // The layout height becomes the element's own height; the strike image's height becomes the own
    // height - its local y + 15.
    void ReCalcYourself();

    template <class F>
    static void Fields(F& f) {
        f("strikeImage", &ChapterTemplate::strikeImage)("chapterNumberText", &ChapterTemplate::chapterNumberText)(
            "missionElementLayout", &ChapterTemplate::missionElementLayout);
    }
};

// One mission cell of the journal (the default and the large template carry it): its pictures and texts,
// and what the journal wrote into it when it was built.
class MissionElementTemplate : public engine::Behaviour {
public:
    engine::Ptr<engine::Image> SelectedGlow;
    engine::Ptr<InputListener> MissionButton;
    engine::Ptr<engine::Image> BGImage;
    engine::Ptr<engine::Image> MissionNumberBGImage;
    engine::Ptr<engine::Text> MissionNumberText;
    engine::Ptr<engine::Image> MissionClaimedImage;
    engine::Ptr<engine::Text> MissionDescText;
    // Three star images as children.
    engine::Ptr<engine::Transform> StarsLayout;
    engine::Ptr<engine::Image> RewardImage;
    engine::Ptr<engine::Text> RewardText;
    engine::Ptr<engine::Text> RewardInfoText;
    engine::Ptr<engine::Image> RewardGlow;
    engine::Ptr<engine::Animation> RewardAnimation;
    engine::Ptr<engine::Animation> CurrentElementAnimation;

    int32_t missionIndex = -1;
    bool largeElement = false;
    Brisko::Base::GLOBALTYPE rewardType = Brisko::Base::GLOBALTYPE::None;
    int32_t rewardValue = 0;
    engine::Ptr<ChapterTemplate> parentChapter;
    // A character reward that was already unlocked: the cell shows no reward and the claim opens no popup.
    bool skipReward = false;

    template <class F>
    static void Fields(F& f) {
        using S = MissionElementTemplate;
        f("SelectedGlow", &S::SelectedGlow)("MissionButton", &S::MissionButton)("BGImage", &S::BGImage)(
            "MissionNumberBGImage", &S::MissionNumberBGImage)("MissionNumberText", &S::MissionNumberText)(
            "MissionClaimedImage", &S::MissionClaimedImage)("MissionDescText", &S::MissionDescText)(
            "StarsLayout", &S::StarsLayout)("RewardImage", &S::RewardImage)("RewardText", &S::RewardText)(
            "RewardInfoText", &S::RewardInfoText)("RewardGlow", &S::RewardGlow)("RewardAnimation", &S::RewardAnimation)(
            "CurrentElementAnimation", &S::CurrentElementAnimation)("largeElement", &S::largeElement);
    }
};

// The run's target box of the current mission (the run statistics' mission index and type).
class MissionTargetInfo : public engine::Behaviour {
public:
    engine::Ptr<engine::Text> headerText;
    engine::Ptr<engine::Text> targetText;
    engine::Ptr<engine::Text> progressText;
    engine::Ptr<engine::Image> targetImage;
    engine::Ptr<engine::Image> fillImage;
    // One letter box per letter of a letter mission's next target: a template with a text child.
    engine::Ptr<engine::GameObject> letterBoxTemplate;
    engine::Ptr<engine::Image> letterBoxBackground;
    engine::Ptr<engine::Transform> letterBoxLayout;
    engine::Ptr<engine::Sprite> silverLetterBox;
    engine::Ptr<engine::Sprite> goldLetterBox;

    // Completed: "MISSION COMPLETE" in yellow and no target. Otherwise the header reads "Next target" when
    // a target was reached, and the target shows by the mission type: metres, seconds, "x  " + count,
    // one box per letter (silver after one completion, gold after more), "x" + count with the progress
    // and the fill, or the stunt points. Then the target image (the text for a run, the letters for a
    // letter mission) is shown.
    void SetTarget(bool targetReached, bool missionCompleted);

    template <class F>
    static void Fields(F& f) {
        using S = MissionTargetInfo;
        f("headerText", &S::headerText)("targetText", &S::targetText)("progressText", &S::progressText)(
            "targetImage", &S::targetImage)("fillImage", &S::fillImage)("letterBoxTemplate", &S::letterBoxTemplate)(
            "letterBoxBackground", &S::letterBoxBackground)("letterBoxLayout", &S::letterBoxLayout)(
            "silverLetterBox", &S::silverLetterBox)("goldLetterBox", &S::goldLetterBox);
    }

private:
    // The fill image's own material copy (made on first use).
    engine::Ptr<engine::Material> fillMaterial_;
};
