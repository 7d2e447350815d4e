#pragma once
// The popup of a run when the player earns a star of the mission target, and its completed look when the
// mission is won. It stays VisibleDuration seconds unless it is opened to be closed by hand; it covers
// nothing and takes no taps.
#include <any>
#include <vector>

#include "core/Enums.h"
#include "engine/anim/Animation.h"
#include "engine/object/Ptr.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/GUIPanelBase.h"

class UiCanvas_MissionTargetReched : public GUIPanel {
public:
    float VisibleDuration = 2.0f;
    engine::Ptr<engine::Image> StarsImage;
    engine::Ptr<engine::RectTransform> MissionInfoHolder;
    std::vector<engine::Ptr<engine::Animation>> StarAnimations;
    std::vector<engine::Ptr<engine::RectTransform>> EmptyStars, FullStars;
    engine::Ptr<engine::Text> YouWinText;
    Enums::MissionType currentMissionType = Enums::MissionType::None;
    engine::Ptr<engine::Sprite> stars;
    engine::Ptr<engine::Transform> missionInfoTemplate;
    float visibleTimer = 0.0f;
    bool closedManually = false;
    bool missionCompleted = false;

    // The arguments, in order: closed by hand, the mission is completed.
    static PanelArgs GetArgs(bool closedManually, bool missionCompleted) { return {std::any(closedManually), std::any(missionCompleted)}; }

    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override;
    void show() override {}
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION /*updateAction*/) override {}
    void closing() override {}
    void destroyed() override {}
    void animatorEventFinished() override {}
    // Counts the visible time and closes the popup after VisibleDuration.
    void Update() override;

    // The mission was won while the popup is open: three full stars and the you-win text, shown from now on.
    void MissionCompleted();

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
        using S = UiCanvas_MissionTargetReched;
        f("VisibleDuration", &S::VisibleDuration)("StarsImage", &S::StarsImage)("MissionInfoHolder", &S::MissionInfoHolder)(
            "StarAnimations", &S::StarAnimations)("EmptyStars", &S::EmptyStars)("FullStars", &S::FullStars)(
            "YouWinText", &S::YouWinText);
    }

private:
    void ShowFullStars(int32_t count);
};
