/*
 * Binds the widgets of a mission's text and target display to names and declares the steps that
 * work on them. Fields passes each widget pointer to a visitor under a string key, after the base
 * panel's own fields, and SetupPanel takes the mission by its index. The hooks for updates,
 * closing, destruction and animator events are empty, so the panel's behaviour rests on init, show
 * and the click handlers.
 */
#pragma once
// The mission briefing: the mission's text, description and objective with a per-type target widget, and
// a start button. No panel type names it, so nothing opens it; it works on the hierarchy it is given.
#include <cstdint>

#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/GUIPanelBase.h"

class UiCanvas_Missions : public GUIPanel {
public:
    engine::Ptr<engine::Text> missionText, missionDescriptionText, missionObjectiveDescText, missionObjectiveText;
    // From here on come the five target groups, each a holder rect followed by the widgets that
    // belong to it.
    engine::Ptr<engine::RectTransform> missionTypeDistance;
    engine::Ptr<engine::Text> distanceTargetText;
    engine::Ptr<engine::RectTransform> missionTypeCollectItem;
    engine::Ptr<engine::Text> collectTargetText;
    engine::Ptr<engine::Image> collectTargetImage;
    engine::Ptr<engine::RectTransform> missionTypeTimed;
    engine::Ptr<engine::Text> targetTimeText;
    engine::Ptr<engine::Image> targetTimeImage;
    engine::Ptr<engine::RectTransform> missionTypeCollectLetter;
    engine::Ptr<engine::GameObject> LetterBoxTemplate;
    engine::Ptr<engine::RectTransform> LettersLayout;
    engine::Ptr<engine::RectTransform> missionTypeGrind;
    engine::Ptr<engine::Text> grindTargetText;
    engine::Ptr<engine::Image> grindTargetImage;
    engine::Ptr<engine::Image> grindProgressFillImage;
    engine::Ptr<engine::Text> grindProgressText;
    // Not listed in Fields, so it is run-time state that starts false with each new panel object.
    bool OutOfEnergyAnalyticsSent = false;

    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override;
    void show() override;
    // Empty, so an update request leaves the shown mission as it was.
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION /*updateAction*/) override {}
    void closing() override {}
    void destroyed() override {}
    void animatorEventFinished() override {}

    void SetupPanel(int32_t missionIndex);
    void ButtonStartMissionClicked();
    void SkipBriefingAppear();
    void MissionClicked_Testing(const std::string& arg);
    void MissionMenuClicked_Testing();
    void CloseButtonClicked() {}

    // The visitor's call returns something callable again, which is why the pairs can be chained.
    // The string is the key, not the member's name: renaming a member alone keeps the binding,
    // while changing the string alone breaks it for data stored under the old key. A new widget
    // needs its pair here too, or the visitor never sees it.
    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
        using S = UiCanvas_Missions;
        f("missionText", &S::missionText)("missionDescriptionText", &S::missionDescriptionText)(
            "missionObjectiveDescText", &S::missionObjectiveDescText)("missionObjectiveText", &S::missionObjectiveText)(
            "missionTypeDistance", &S::missionTypeDistance)("distanceTargetText", &S::distanceTargetText)(
            "missionTypeCollectItem", &S::missionTypeCollectItem)("collectTargetText", &S::collectTargetText)(
            "collectTargetImage", &S::collectTargetImage)("missionTypeTimed", &S::missionTypeTimed)(
            "targetTimeText", &S::targetTimeText)("targetTimeImage", &S::targetTimeImage)(
            "missionTypeCollectLetter", &S::missionTypeCollectLetter)("LetterBoxTemplate", &S::LetterBoxTemplate)(
            "LettersLayout", &S::LettersLayout)("missionTypeGrind", &S::missionTypeGrind)("grindTargetText", &S::grindTargetText)(
            "grindTargetImage", &S::grindTargetImage)("grindProgressFillImage", &S::grindProgressFillImage)(
            "grindProgressText", &S::grindProgressText);
    }

private:
    // The fill image's own material copy (made on first use).
    engine::Ptr<engine::Material> fillMaterial_;
};
