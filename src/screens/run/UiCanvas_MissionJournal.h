#pragma once
// The mission journal: the story missions in chapters of ten, each cell claimed, reached, selected or
// locked with the reward that reaching it brings. It plays the claims of completed missions one by one
// (cell animations and reward popups) and starts the mission the player taps. Chapters are built lazily:
// a few around the current mission first, one more whenever the list is scrolled to an end. Main thread
// only.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/GlobalType.h"
#include "data/Missions.h"
#include "data/Structs.h"
#include "engine/anim/AnimationClip.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/object/Ptr.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/serialize/EnumNames.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollRect.h"
#include "screens/meta/MissionUiPieces.h"
#include "ui/GUIPanelBase.h"

class UiCanvas_MissionJournal : public GUIPanel {
public:
    enum class MissionElementStatus : int32_t { Default = 0, Claimed = 1, Reached = 2, Selected = 3, ReachedAndSelected = 4 };
    enum class CellAnimation : int32_t { ActivateCell = 0, DeactivateCell = 1 };
    struct CellAnimations {
        CellAnimation cellAnimation = CellAnimation::ActivateCell;
        engine::Ptr<engine::AnimationClip> cellAnimationClip;
        template <class F>
        static void Fields(F& f) {
            f("cellAnimation", &CellAnimations::cellAnimation)("cellAnimationClip", &CellAnimations::cellAnimationClip);
        }
    };

    static constexpr int32_t kMissionsPerChapter = 10;

    // ---- set in the template ----
    engine::Ptr<engine::RectTransform> MissionElementDefault, MissionElementLarge;
    engine::Ptr<engine::ScrollRect> ScrollRect;
    engine::Ptr<engine::RectTransform> MissionsLayout;
    engine::Ptr<engine::Material> GrayscaleMat, JournalLargeItemRounder, JournalLargeItemRounderNoOutline, RoundAndGrayscaleMat;
    engine::Ptr<engine::Sprite> StarImage, PurpleRewardImage, GreenRewardImage;
    engine::Color DefaultElementColor{1, 1, 1, 1}, CurrentElementColor{1, 1, 1, 1}, ClaimedElementColor{1, 1, 1, 1},
        ReachedColor{1, 1, 1, 1};
    std::vector<CellAnimations> defaultTemplateClips, largeTemplateClips;

    // ---- state ----
    int32_t missionsCount = 0;
    int32_t missionsCompletedCount = 0;  // N
    int32_t missionsClaimedCount = 0;    // K
    int32_t missionsPerChapterCount = kMissionsPerChapter;
    int32_t populatedCount = 0;
    int32_t chapterCount = 0;
    int32_t chaptersPopulatedCount = 0;
    std::vector<engine::Ptr<MissionElementTemplate>> missionElements;
    int32_t selectedMissionIndex = 0;
    engine::RoutineHandle PopulateHandle, ClaimRewardsHandle;
    bool populatingJournal = false;
    bool claimingRewards = false;
    bool rewardsWindowOpen = false;
    const std::vector<Mission>* missions = nullptr;
    std::vector<Mission::Reward> missionRewards;
    engine::Ptr<engine::Sprite> DefaultBGImage;
    const MissionsInfoAsset* missionInfoAsset = nullptr;
    // The contents of a chest opened by the last claim (handed over by the game-data facade).
    static inline std::vector<Structs::Value> previousClaimRewards;
    bool somethingClaimed = false;
    int32_t startingClaimIndex = 0;
    int32_t minTargetChapter = 0, maxTargetChapter = 0;
    float previousScrollContentHeight = 0.0f;
    float previousScrollContentPosY = 0.0f;
    engine::Vector2 previousScrollVelocity;
    float previousSelectedElementPosY = 0.0f;

    // ---- panel ----
    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override;
    void show() override;
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION /*updateAction*/) override {}
    void closing() override;
    void destroyed() override;
    void animatorEventFinished() override {}

    // ---- operations ----
    // Builds `chaptersToPopulate` chapters forward (later chapters, placed on top) or backward.
    static engine::Routine PopulateJournal(engine::Ptr<UiCanvas_MissionJournal> self, bool init, int32_t chaptersToPopulate,
                                           bool forward);
    void ScrollViewOnValueChange(const engine::Vector2& position);
    void MissionClicked(const std::string& arg);
    void PanelCloseButtonClicked();
    // The OK (twice the pending coins) and the Normal answer (once) of the claim popup.
    void ClaimRewardPopupClosed();
    void ClaimRewardPopupNormal();
    // The reward reveal closed over the journal.
    void ChestOpeningClosed();
    static void SetPreviousClaimRewards(std::vector<Structs::Value> rewards) { previousClaimRewards = std::move(rewards); }
    // The game-data facade's hand-over of a claim's chest contents: kept while the journal is open.
    static void TakeClaimedChestContents(std::vector<Structs::Value> contents);

    void SkipRewardsClaiming(bool close);
    static engine::Routine ClaimRewards(engine::Ptr<UiCanvas_MissionJournal> self);
    void CheckClaimedCount();
    void CheckReached();
    // Opens the claim popup of the cell's reward; answers whether a popup was asked for.
    bool ShowClaimedRewardPopup(int32_t missionIndex);
    void SetMissionElementStatus(MissionElementTemplate* element, MissionElementStatus status, bool statusChanged);
    // Plays the cell's clip of that kind and answers its length in seconds (0 without a clip).
    float PlayMissionElementAnimation(int32_t index, CellAnimation animation);
    void SnapScrollviewToElement(MissionElementTemplate* element);
    void StopPopulating(bool setPreviousVelocity);

    // The reward a cell shows: the last site unlock among all entries of all its lists, else the last
    // entry; `large` tells whether a site unlock is among them.
    static Mission::Reward CellReward(const Mission& mission, bool& large);

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
        using J = UiCanvas_MissionJournal;
        f("MissionElementDefault", &J::MissionElementDefault)("MissionElementLarge", &J::MissionElementLarge)(
            "ScrollRect", &J::ScrollRect)("MissionsLayout", &J::MissionsLayout)("GrayscaleMat", &J::GrayscaleMat)(
            "JournalLargeItemRounder", &J::JournalLargeItemRounder)(
            "JournalLargeItemRounderNoOutline", &J::JournalLargeItemRounderNoOutline)(
            "RoundAndGrayscaleMat", &J::RoundAndGrayscaleMat)("StarImage", &J::StarImage)(
            "PurpleRewardImage", &J::PurpleRewardImage)("GreenRewardImage", &J::GreenRewardImage)(
            "DefaultElementColor", &J::DefaultElementColor)("CurrentElementColor", &J::CurrentElementColor)(
            "ClaimedElementColor", &J::ClaimedElementColor)("ReachedColor", &J::ReachedColor)(
            "defaultTemplateClips", &J::defaultTemplateClips)("largeTemplateClips", &J::largeTemplateClips);
    }

private:
    MissionElementTemplate* Cell(int32_t index) const;
    bool ClaimRoutineRunning() const;
    // Pays the pending coins once, as the popup's Normal answer would (nothing when none are pending).
    void PayPendingCoinsOnce();
    // After either answer: the chest's reveal, or the claims go on.
    void AfterClaimAnswer();
    int32_t scrollListenerToken_ = 0;
};

inline engine::EnumTable<UiCanvas_MissionJournal::CellAnimation> EnumNames(UiCanvas_MissionJournal::CellAnimation) {
    using A = UiCanvas_MissionJournal::CellAnimation;
    static constexpr engine::EnumEntry<A> kNames[] = {{"ActivateCell", A::ActivateCell}, {"DeactivateCell", A::DeactivateCell}};
    return kNames;
}
inline engine::EnumTable<UiCanvas_MissionJournal::MissionElementStatus> EnumNames(UiCanvas_MissionJournal::MissionElementStatus) {
    using S = UiCanvas_MissionJournal::MissionElementStatus;
    static constexpr engine::EnumEntry<S> kNames[] = {{"Default", S::Default},
                                                      {"Claimed", S::Claimed},
                                                      {"Reached", S::Reached},
                                                      {"Selected", S::Selected},
                                                      {"ReachedAndSelected", S::ReachedAndSelected}};
    return kNames;
}
