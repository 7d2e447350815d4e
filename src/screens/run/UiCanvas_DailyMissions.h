/*
 * Declares a panel whose handlers do no work: opening it and skipping a mission both end in the
 * same empty refresh, and its widget pointers are registered by name but not read by any method
 * here.
 */
#pragma once
// The daily missions panel. Daily missions are switched off: every handler of the panel is empty.
#include <cstdint>

#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/GUIPanelBase.h"
#include "ui/InputListener.h"

class UiCanvas_DailyMissions : public GUIPanel {
public:
    engine::Ptr<engine::GameObject> DailyMissionTemplate;
    engine::Ptr<engine::RectTransform> DailyMissionsLayout;
    engine::Ptr<engine::Text> NewChallengesText;
    engine::Ptr<engine::Image> ChallengesChestImage, ChallengesDoneMarkImage;
    engine::Ptr<InputListener> OpenChestsPanelInputListener;

    // Asks for a refresh, whose handler is empty.
    void init(const PanelArgs& /*args*/, const LinkedLoads& /*linkedLoads*/) override { Refresh(); }
    void show() override {}
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION /*updateAction*/) override {}
    void closing() override {}
    void destroyed() override {}
    void animatorEventFinished() override {}
    // The index is ignored, so a negative or too large value gives the same result as a valid one.
    void SkipDailyMission(int32_t /*missionIndex*/) { Refresh(); }
    void InitMissionsLayout() {}

    template <class F>
    static void Fields(F& f) {
        // The base panel registers its own fields first on the same visitor; without this call
        // they would be absent from this panel's list.
        GUIPanel::Fields(f);
        using S = UiCanvas_DailyMissions;
        // Each key is paired by hand with its member pointer, so a new widget needs both a
        // declaration and an entry here.
        f("DailyMissionTemplate", &S::DailyMissionTemplate)("DailyMissionsLayout", &S::DailyMissionsLayout)(
            "NewChallengesText", &S::NewChallengesText)("ChallengesChestImage", &S::ChallengesChestImage)(
            "ChallengesDoneMarkImage", &S::ChallengesDoneMarkImage)(
            "OpenChestsPanelInputListener", &S::OpenChestsPanelInputListener);
    }

private:
    void Refresh() {}
};
