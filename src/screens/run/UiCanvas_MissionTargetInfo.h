#pragma once
// The banner at the start of every run except races: the mission number (or the free-run text) and the
// target of the mission type, drawn by the type's target template, shown for one second. It covers
// nothing and takes no taps.
#include "core/Enums.h"
#include "engine/object/Ptr.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/GUIPanelBase.h"

class UiCanvas_MissionTargetInfo : public GUIPanel {
public:
    engine::Ptr<engine::RectTransform> Background;
    engine::Ptr<engine::Text> MissionNumberText;
    engine::Ptr<engine::RectTransform> MissionInfoHolder;
    Enums::MissionType currentMissionType = Enums::MissionType::None;
    engine::RoutineHandle panelHandle;

    // "Prefabs/Menu/Templates/MissionTargetInfos/MissionType_" + the type's name (no extension).
    static std::string TemplatePath(Enums::MissionType type);

    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override;
    void show() override {}
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION /*updateAction*/) override {}
    void closing() override;
    void destroyed() override {}
    void animatorEventFinished() override {}
    void ClosePanel() {}

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
        using S = UiCanvas_MissionTargetInfo;
        f("Background", &S::Background)("MissionNumberText", &S::MissionNumberText)("MissionInfoHolder", &S::MissionInfoHolder);
    }

private:
    static engine::Routine LoadInfo(engine::Ptr<UiCanvas_MissionTargetInfo> self);
};
