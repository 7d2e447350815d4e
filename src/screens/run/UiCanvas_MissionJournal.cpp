/*
 * Builds and runs the scrolling mission journal. init reads the completed and claimed counts and
 * starts PopulateJournal, which makes cells chapter by chapter; scrolling near either end starts
 * it again for one more chapter. After the first fill, ClaimRewards walks through completed but
 * unclaimed missions, pausing for a popup through rewardsWindowOpen, which the popup's answer or
 * the chest reveal's closing clears. A tap while claims run makes SkipRewardsClaiming finish them
 * at once. Other taps start a mission or show what a locked one gives. missionsClaimedCount and
 * selectedMissionIndex steer both the styling and the claiming.
 */
#include "screens/run/UiCanvas_MissionJournal.h"

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "assets/AsyncLoad.h"
#include "assets/ResLoad.h"
#include "characters/CharacterInfoAsset.h"
#include "core/AudioSystem.h"
#include "core/CompositeFormat.h"
#include "core/Debuger.h"
#include "core/Log.h"
#include "core/Main.h"
#include "data/CurrenciesAsset.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Instantiate.h"
#include "engine/serialize/EnumNames.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "level/LevelController.h"
#include "level/ThemeInfoAsset.h"
#include "screens/meta/UiCanvas_MissionRewards.h"
#include "screens/run/RunScreenLines.h"
#include "services/Analytics.h"
#include "services/PlayerTools.h"
#include "ui/EventHandler.h"
#include "ui/EventHandlers.h"
#include "ui/GUIPanels.h"
#include "ui/Loc.h"
#include "ui/UIController.h"

using Brisko::Base::GLOBALTYPE;
using Brisko::Base::GUIPANEL;
using Brisko::UserDataHandling::IntValueFlag;
using Brisko::UserDataHandling::IntValues;
using Status = UiCanvas_MissionJournal::MissionElementStatus;

namespace {

constexpr const char* kChapterTemplatePath = "Prefabs/Menu/Templates/ChapterTemplate";
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGreen{0, 1, 0, 1};

const CurrenciesAsset* Currencies() {
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->currenciesAsset.get() : nullptr;
}
// Without a loaded currencies asset every type counts as no chest, so chest cells then get neither
// picture nor popup.
bool IsChest(GLOBALTYPE type) {
    const CurrenciesAsset* currencies = Currencies();
    return currencies != nullptr && currencies->IsChest(type);
}
const ThemeInfoAsset* Themes() {
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->themeInfoAsset.get() : nullptr;
}
const CharacterInfoAsset* Characters() {
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
}
std::string MissionArg(Loc::ID id, int32_t number) { return CompositeFormat(Loc::getString(id), {number}); }

// The localized description of the goal's type with the mission's next target in it ("" for a type
// without one).
std::string GoalDescription(const MissionsInfoAsset* info, const Mission& mission) {
    // The info asset gives the name of a Loc::ID rather than finished text. A name that does not
    // parse as an ID is returned as it is, so the cell shows the raw name and not an empty line.
    if (info == nullptr) return "";
    const std::string name = info->GetMissionTypeDescription(mission.MissionGoal);
    Loc::ID id = Loc::ID::loc_none;
    if (!engine::TryParseEnum(name, id)) return name;
    return CompositeFormat(Loc::getString(id), {mission.GetNextTarget()});
}

void SetText(const engine::Ptr<engine::Text>& text, const std::string& value) {
    if (text) text->text(value);
}
void Show(engine::Component* component, bool shown) {
    if (component != nullptr) component->gameObject()->SetActive(shown);
}
// Puts the loaded picture on the image, at once if the load is finished and otherwise from a small
// routine that looks again each frame. An image without a load keeps the sprite it has. When two
// loads for one image overlap, the one that finishes last decides the picture.
void SetSprite(engine::Image* image, const std::shared_ptr<AsyncLoad>& load) {
    if (image == nullptr || !load) return;
    // Loaded through the resource queue; the picture lands when it is there.
    engine::Ptr<engine::Image> target(image);
    // A finished load is applied in the same frame, so a picture already in memory does not appear
    // one frame late. An asset that is not a Sprite casts to null, and the image is then given a
    // null sprite.
    if (load->isDone()) {
        image->sprite(dynamic_cast<engine::Sprite*>(load->asset.get()));
        return;
    }
    ResLoad* loader = ResLoad::instance();
    if (loader == nullptr) return;
    // The routine belongs to the loader and not to the journal, so closing() does not kill it.
    // Image and load are passed as parameters, which a coroutine keeps in its own frame; captures
    // of this temporary lambda would be gone after the first wait. The image is tested again at
    // the end because its cell may have been destroyed meanwhile.
    engine::StartCoroutine(*loader, [](engine::Ptr<engine::Image> img, std::shared_ptr<AsyncLoad> l) -> engine::Routine {
        while (!l->isDone()) co_await engine::NextFrame{};
        if (img) img->sprite(dynamic_cast<engine::Sprite*>(l->asset.get()));
    }(target, load));
}

const char* RewardKind(GLOBALTYPE type) {
    if (type == GLOBALTYPE::Currency_Coins) return "coins";
    if (type == GLOBALTYPE::Reward_UnlockCharacter) return "character";
    if (type == GLOBALTYPE::Reward_UnlockSite) return "site";
    if (IsChest(type)) return "chest";
    return "none";
}

}  // namespace

// ---- data ----

Mission::Reward UiCanvas_MissionJournal::CellReward(const Mission& mission, bool& large) {
    // Reduces all reward lists of a mission to the one reward its cell can show. A site beats
    // everything and makes the cell large; otherwise the last reward listed wins. Coins, site,
    // chest gives the site with large true, while character, coins gives the coins with large
    // false. A mission without rewards gives a default Reward.
    large = false;
    Mission::Reward chosen;
    bool any = false;
    for (const Mission::Rewards& list : mission.MissionReachedRewards) {
        for (const Mission::Reward& reward : list.TargetRewards) {
            if (reward.RewardType == GLOBALTYPE::Reward_UnlockSite) {
                large = true;
                chosen = reward;
            } else if (!large) {
                chosen = reward;
            }
            any = true;
        }
    }
    if (!any) chosen = Mission::Reward{};
    return chosen;
}

// Null means either an index outside the mission list or a mission whose chapter is not built yet.
// Callers lean on both: the scroll handler asks for the first and last cell to learn whether there
// is more to build.
MissionElementTemplate* UiCanvas_MissionJournal::Cell(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(missionElements.size())) return nullptr;
    return missionElements[static_cast<size_t>(index)].get();
}

bool UiCanvas_MissionJournal::ClaimRoutineRunning() const {
    // A valid handle alone only says that a routine was started, so the scheduler is asked as
    // well.
    return ClaimRewardsHandle.IsValid() && engine::RoutineScheduler::Shared().IsRunning(ClaimRewardsHandle);
}

// ---- lifecycle ----

void UiCanvas_MissionJournal::init(const PanelArgs& /*args*/, const LinkedLoads& /*linkedLoads*/) {
    if (UIController* bar = UIController::instance()) bar->EnableDisableTopBarBackground(true, true);
    // Both counts are read once here. missionsCompletedCount then stays fixed while the journal is
    // open, whereas missionsClaimedCount moves on with each claim.
    DataHandler* data = DataHandler::instance();
    missionsCompletedCount = data != nullptr ? data->GetCompletedMissionsCount() : 0;
    missionsClaimedCount = data != nullptr ? data->GetClaimedMissionsCount() : 0;
    startingClaimIndex = missionsClaimedCount;
    // While claims are outstanding the selection is the first unclaimed mission, whatever was
    // stored. With 4 claimed and 6 completed, index 4 is selected and the claims start from there;
    // with 6 and 6 the stored choice is used.
    selectedMissionIndex = missionsClaimedCount != missionsCompletedCount || data == nullptr ? missionsClaimedCount
                                                                                             : data->SelectedMissionIndex();
    const int32_t chapter = selectedMissionIndex / kMissionsPerChapter;
    // The two targets are the next chapters to build downward and upward. With the selection in
    // chapter 5 they are 3 and 4: the first fill builds 4, 5 and 6, and a later backward fill
    // starts at 3. In chapters 0 and 1 both become 0, which the first fill builds itself; the
    // backward fill is then held off by Cell(0) being there.
    minTargetChapter = std::max(0, chapter - 2);
    maxTargetChapter = std::max(0, chapter - 1);
    Debuger::Log("select" + std::to_string(selectedMissionIndex) + "     completed" + std::to_string(missionsCompletedCount) +
                 "     maxtarget" + std::to_string(maxTargetChapter) + "      min" + std::to_string(minTargetChapter));
    const ResLoad* loader = ResLoad::instance();
    const MissionsAsset* list = loader != nullptr ? loader->missionsAsset.get() : nullptr;
    missions = list != nullptr ? &list->Missions : nullptr;
    missionInfoAsset = loader != nullptr ? loader->missionsInfoAsset.get() : nullptr;
    missionsCount = missions != nullptr ? static_cast<int32_t>(missions->size()) : 0;
    chapterCount = (missionsCount + kMissionsPerChapter - 1) / kMissionsPerChapter;
    // One empty slot per mission, indexed by mission number from zero. PopulateJournal fills the
    // slots as chapters appear, so the vector keeps its size and an index stays valid for Cell.
    missionElements.assign(static_cast<size_t>(missionsCount), {});
    // The plain background is taken from the template's own image, since styling a cell may
    // replace its sprite with a purple or green one. SetMissionElementStatus uses it to go back.
    if (MissionElementDefault) {
        auto* cell = MissionElementDefault->gameObject()->GetComponent<MissionElementTemplate>();
        if (cell != nullptr && cell->BGImage) DefaultBGImage = cell->BGImage->sprite();
    }
    // Normally three chapters are enough, but a long row of claims would run past the built cells.
    // If a chapter held 10 missions, 45 completed and 8 claimed would leave 37 open and build 45 /
    // 10 + 1 = 5 chapters, 0 to 4, which includes the cell of index 45.
    const int32_t chapters = missionsCompletedCount - missionsClaimedCount > 30 ? missionsCompletedCount / kMissionsPerChapter + 1 : 3;
    PopulateHandle = engine::StartCoroutine(*this, PopulateJournal(engine::Ptr<UiCanvas_MissionJournal>(this), true, chapters, true));
}

void UiCanvas_MissionJournal::show() {
    if (UIController* bar = UIController::instance()) {
        bar->EnableDisableResources(true);
        bar->SetEnergyVisible(true);
    }
    if (ScrollRect) {
        // The listener holds an engine::Ptr and tests it, so a scroll event that arrives after the
        // panel is destroyed does nothing.
        engine::Ptr<UiCanvas_MissionJournal> self(this);
        scrollListenerToken_ = ScrollRect->onValueChanged().AddListener([self](engine::Vector2 position) {
            if (self) self->ScrollViewOnValueChange(position);
        });
    }
}

// Both routines are stopped here so that no further chapter is built and no further mission
// claimed while the panel goes away. Missions left unclaimed keep that state in the data and are
// picked up by the next init, unless SkipRewardsClaiming has claimed them before.
void UiCanvas_MissionJournal::closing() {
    engine::RoutineScheduler& scheduler = engine::RoutineScheduler::Shared();
    if (PopulateHandle.IsValid()) scheduler.Kill(PopulateHandle);
    if (ClaimRewardsHandle.IsValid()) scheduler.Kill(ClaimRewardsHandle);
    PopulateHandle.Clear();
    ClaimRewardsHandle.Clear();
}

void UiCanvas_MissionJournal::destroyed() {
    if (UIController* bar = UIController::instance()) bar->EnableDisableTopBarBackground(false, false);
}

// ---- building ----

engine::Routine UiCanvas_MissionJournal::PopulateJournal(engine::Ptr<UiCanvas_MissionJournal> self, bool init,
                                                         int32_t chaptersToPopulate, bool forward) {
    // Builds up to chaptersToPopulate chapters in one direction, starting at the target chapter of
    // that direction. The only waiting is for the template; after that all chapters are made in
    // one go. Once populatingJournal is set, each exit with a living panel goes through
    // StopPopulating, since otherwise scrolling would stay switched off.
    if (!self || self->populatedCount >= self->missionsCount) co_return;
    self->populatingJournal = true;
    if (self->ScrollRect) self->ScrollRect->movementType(engine::ScrollRect::MovementType::Clamped);
    // 1. The chapter template.
    std::shared_ptr<AsyncLoad> load = ResLoadBase::LoadBundleAssetAsync(kChapterTemplatePath, ".prefab", 0, 1);
    // The panel can be destroyed during any of these waits, so self is tested before it is touched
    // again.
    while (load && !load->isDone()) {
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    engine::Transform* chapterTemplate = load ? load->transform() : nullptr;
    if (chapterTemplate == nullptr) {
        Log::WriteError("Failed to load chapterTemplate");
        // StopPopulating gets !init because only a fill started by scrolling has saved a velocity
        // to give back.
        self->StopPopulating(!init);
        co_return;
    }
    // Rounded down, so only full chapters are built. If a chapter held 10 missions, 23 missions
    // would give 2 chapters, and indices 20 to 22 would have no cell.
    const int32_t wholeChapters = self->missionsCount / kMissionsPerChapter;
    DataHandler* data = DataHandler::instance();
    // 2. The chapters.
    for (int32_t n = 0; n < chaptersToPopulate; ++n) {
        engine::GameObject* copy = engine::Instantiate(chapterTemplate->gameObject(), self->MissionsLayout.get());
        auto* chapter = copy != nullptr ? copy->GetComponent<ChapterTemplate>() : nullptr;
        if (chapter == nullptr) {
            Log::WriteError("Failed to instantiate chapterTemplate");
            self->StopPopulating(!init);
            co_return;
        }
        const int32_t c = forward ? self->maxTargetChapter : self->minTargetChapter;
        // Later chapters stand above earlier ones, so a forward fill puts its chapter at the top
        // of the layout and a backward fill at the bottom. Cells inside a chapter follow the same
        // order through SetAsFirstSibling below, which leaves the highest mission number on top.
        if (forward)
            copy->transform()->SetAsFirstSibling();
        else
            copy->transform()->SetAsLastSibling();
        // Past either end the fresh copy is hidden and the loop left without moving the target. It
        // is a break and not a return because the first fill must still select a cell and start
        // the claims, as happens when the selection lies in the last chapter and the three
        // chapters reach beyond it.
        if (c < 0 || c >= wholeChapters) {
            copy->SetActive(false);
            break;
        }
        SetText(chapter->chapterNumberText, CompositeFormat(Loc::getString(Loc::ID::txt_chapter), {c + 1}));
        engine::Transform* cells = chapter->missionElementLayout ? chapter->missionElementLayout.get() : copy->transform();
        for (int32_t j = 0; j < kMissionsPerChapter; ++j) {
            const int32_t i = c * kMissionsPerChapter + j;
            // A cell count above the mission count would mean that a chapter was built twice. The
            // fill stops before the list is indexed again, and the message carries both targets to
            // show which direction went wrong.
            if (self->populatedCount + 1 > self->missionsCount) {
                Log::WriteError("Tried to populate too many missions! MissionPopulated: " + std::to_string(self->populatedCount) +
                                " ChaptersPopulatedCount: " + std::to_string(self->chaptersPopulatedCount) +
                                "\nEarliestChapterInit: " + std::to_string(self->minTargetChapter) +
                                " LatestChapterInit: " + std::to_string(self->maxTargetChapter));
                self->StopPopulating(!init);
                co_return;
            }
            const Mission& mission = (*self->missions)[static_cast<size_t>(i)];
            bool large = false;
            const Mission::Reward reward = CellReward(mission, large);
            engine::RectTransform* source = large ? self->MissionElementLarge.get() : self->MissionElementDefault.get();
            engine::GameObject* cellObject = source != nullptr ? engine::Instantiate(source->gameObject(), cells) : nullptr;
            auto* cell = cellObject != nullptr ? cellObject->GetComponent<MissionElementTemplate>() : nullptr;
            // A cell that cannot be made leaves its slot null and is not counted, and the rest of
            // the chapter is still built.
            if (cell == nullptr) continue;
            cellObject->transform()->SetAsFirstSibling();
            cell->parentChapter = engine::Ptr<ChapterTemplate>(chapter);
            cell->largeElement = large;
            cell->rewardType = reward.RewardType;
            cell->rewardValue = reward.RewardValue;
            cell->missionIndex = i;
            self->missionElements[static_cast<size_t>(i)] = engine::Ptr<MissionElementTemplate>(cell);
            SetText(cell->MissionNumberText, std::to_string(i + 1));
            const int32_t K = self->missionsClaimedCount;
            const int32_t S = self->selectedMissionIndex;
            // The order of the tests matters, as one index can fit several. With 7 claimed and
            // index 3 selected, cell 3 is Selected although it is claimed too, cells 0 to 2 and 4
            // to 6 are Claimed, 7 is Reached and 8 upward are Default. If 7 is selected as well,
            // it becomes ReachedAndSelected.
            Status status = Status::Default;
            if (i == K && i == S)
                status = Status::ReachedAndSelected;
            else if (i == S)
                status = Status::Selected;
            else if (i < K)
                status = Status::Claimed;
            else if (i == K)
                status = Status::Reached;
            // Needs missionIndex, largeElement and the reward fields set above, because the
            // styling reads them from the cell.
            self->SetMissionElementStatus(cell, status, false);
            // The button hands this text to MissionClicked, which parses it as the zero-based
            // index. The number shown on the cell is one higher.
            if (cell->MissionButton) cell->MissionButton->arg1 = std::to_string(i);
            cellObject->SetActive(true);
            ++self->populatedCount;
        }
        // Sizes are settled from the inside out: first the cells' layout, then the chapter's own
        // recalculation, then the chapter's rectangle. The parent layout follows once all chapters
        // are in place.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(cells)) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        chapter->ReCalcYourself();
        if (auto* rect = dynamic_cast<engine::RectTransform*>(copy->transform())) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        ++self->chaptersPopulatedCount;
        // The target moves only after a complete chapter, so it names the next chapter to build.
        // Going backward it ends at -1 after chapter 0, which the scroll handler reads as nothing
        // left below.
        if (forward)
            ++self->maxTargetChapter;
        else
            --self->minTargetChapter;
    }
    // 3. The first fill shows the selected cell and starts the claims.
    if (init) {
        // When every mission is done the selected index can equal the mission count, for which
        // there is no cell. With 50 missions, index 50 is brought back to 49.
        const int32_t last = std::max(0, self->missionsCount - 1);
        self->SnapScrollviewToElement(self->Cell(std::min(self->selectedMissionIndex, last)));
        self->CheckClaimedCount();
        if (self->ScrollRect && self->ScrollRect->content()) self->ScrollRect->content()->anchoredPosition(engine::Vector2::zero());
        self->PlayMissionElementAnimation(std::min(self->selectedMissionIndex, last), CellAnimation::ActivateCell);
        WriteRunScreenLine("journal missions " + std::to_string(self->missionsCount) + " chapters " +
                           std::to_string(self->chaptersPopulatedCount) + "/" + std::to_string(wholeChapters) + " selected " +
                           std::to_string(self->selectedMissionIndex + 1) + " completed " +
                           std::to_string(self->missionsCompletedCount) + " claimed " + std::to_string(self->missionsClaimedCount));
    }
    // 4. A backward fill keeps the view where it was.
    if (self->MissionsLayout) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(self->MissionsLayout.get());
        if (!forward && !init) {
            if (MissionElementTemplate* selected = self->Cell(self->selectedMissionIndex)) {
                // Chapters added below can shift the cells already shown. The selected cell serves
                // as the mark: if it stood at 500 before the fill and stands at 320 now, moved is
                // -180 and the layout is raised by 180, which puts the cell back where it was.
                // This needs the rebuild just above, as positions would otherwise be those from
                // before the new chapter.
                const float moved = selected->transform()->position().y - self->previousSelectedElementPosY;
                engine::Vector3 position = self->MissionsLayout->position();
                position.y -= moved;
                self->MissionsLayout->position(position);
            }
        }
    }
    (void)data;
    self->StopPopulating(!init);
}

// Ends a fill, whether it succeeded or not, by undoing what PopulateJournal and the scroll handler
// switched off. The saved velocity is set last, after the scroll view is enabled again, so that a
// flick goes on where the fill interrupted it.
void UiCanvas_MissionJournal::StopPopulating(bool setPreviousVelocity) {
    populatingJournal = false;
    if (ScrollRect) {
        ScrollRect->vertical(true);
        ScrollRect->enabled(true);
        ScrollRect->movementType(engine::ScrollRect::MovementType::Elastic);
        if (setPreviousVelocity) ScrollRect->velocity(previousScrollVelocity);
    }
    PopulateHandle.Clear();
}

void UiCanvas_MissionJournal::ScrollViewOnValueChange(const engine::Vector2& position) {
    // Building and snapping move the content and can themselves raise scroll events. Without this
    // test such an event could start a second fill on top of the first, or shift the view under a
    // running claim.
    const bool populating = PopulateHandle.IsValid() && engine::RoutineScheduler::Shared().IsRunning(PopulateHandle);
    if (populating || ClaimRoutineRunning() || populatingJournal || missionsCount <= 0) return;
    const int32_t wholeChapters = missionsCount / kMissionsPerChapter;
    bool forward = false;
    // Upward only while a whole chapter is left to build (a trailing part of a chapter is never built).
    if (position.y > 0.9f && maxTargetChapter < wholeChapters && Cell(missionsCount - 1) == nullptr) {
        forward = true;
    } else if (position.y < 0.1f && minTargetChapter >= 0 && Cell(0) == nullptr) {
        forward = false;
    } else {
        return;
    }
    if (ScrollRect) {
        // The velocity has to be read before StopMovement, which sets it to zero. Scrolling is
        // then off until StopPopulating, so the content cannot drift between the position saved
        // below and the correction made after the fill.
        previousScrollVelocity = ScrollRect->velocity();
        ScrollRect->vertical(false);
        ScrollRect->StopMovement();
        ScrollRect->enabled(false);
    }
    if (MissionElementTemplate* selected = Cell(selectedMissionIndex)) previousSelectedElementPosY = selected->transform()->position().y;
    if (MissionsLayout) {
        previousScrollContentHeight = MissionsLayout->rect().height;
        previousScrollContentPosY = MissionsLayout->position().y;
    }
    PopulateHandle = engine::StartCoroutine(*this, PopulateJournal(engine::Ptr<UiCanvas_MissionJournal>(this), false, 1, forward));
}

// Scrolls the content vertically so that the given cell comes to the view's reference point.
// Content and cell are both converted to the scroll view's local space, which keeps the canvas
// scale out of the difference. With the content at 200 and the cell at -350, the new anchored
// height is 550. The horizontal position is kept.
void UiCanvas_MissionJournal::SnapScrollviewToElement(MissionElementTemplate* element) {
    if (element == nullptr || !ScrollRect || ScrollRect->content() == nullptr) return;
    engine::RectTransform* content = ScrollRect->content();
    engine::Transform* view = ScrollRect->transform();
    const engine::Vector3 contentPos = view->InverseTransformPoint(content->position());
    const engine::Vector3 elementPos = view->InverseTransformPoint(element->transform()->position());
    engine::Vector2 anchored = content->anchoredPosition();
    anchored.y = contentPos.y - elementPos.y;
    content->anchoredPosition(anchored);
}

// ---- styling ----

void UiCanvas_MissionJournal::SetMissionElementStatus(MissionElementTemplate* element, MissionElementStatus status,
                                                      bool statusChanged) {
    // Dresses one cell for its status. It also has an effect beyond the cell: Selected and
    // ReachedAndSelected make its mission the selected one, here and in the stored data.
    // statusChanged tells a claim in progress from plain styling and decides whether the reward
    // icon stays visible.
    if (element == nullptr) return;
    const int32_t i = element->missionIndex;
    const Mission* mission = missions != nullptr && i >= 0 && i < static_cast<int32_t>(missions->size())
                                 ? &(*missions)[static_cast<size_t>(i)]
                                 : nullptr;
    // Takes a cell back to a neutral start. The scale is set to 1 in case a clip was left partway,
    // and the animation component is enabled so that a later clip can play.
    const auto reset = [element] {
        Show(element->SelectedGlow.get(), false);
        if (element->CurrentElementAnimation) element->CurrentElementAnimation->enabled(true);
        element->transform()->localScale(engine::Vector3{1, 1, 1});
    };
    // Does nothing for rewards other than a site, because rewardValue is read as a site number
    // here and means something else for other types.
    const auto siteLook = [element] {
        const ThemeInfoAsset* themes = Themes();
        if (themes == nullptr || element->rewardType != GLOBALTYPE::Reward_UnlockSite) return;
        const auto site = static_cast<Enums::Site>(element->rewardValue);
        if (element->BGImage) SetSprite(element->BGImage.get(), themes->GetSitePreviewImageAsync(site));
        SetText(element->RewardText, themes->GetSiteName(site));
        if (element->RewardImage) SetSprite(element->RewardImage.get(), themes->GetSiteIconAsync(site));
    };
    const auto stars = [this, element, mission] {
        if (!element->StarsLayout || mission == nullptr) return;
        const GeneralConfigsAsset* tuning = DataHandler::Tuning();
        const bool oneStar = tuning != nullptr && tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::UseOneStarMissions);
        const int32_t count = std::min<int32_t>(3, element->StarsLayout->childCount());
        // With one-star missions any completion above zero fills all the stars. Otherwise a
        // completion of 2 fills the stars at 0 and 1 and leaves the third as the template has it.
        // At most three children are touched, whatever else the layout holds.
        for (int32_t k = 0; k < count; ++k) {
            auto* star = element->StarsLayout->GetChild(k)->gameObject()->GetComponent<engine::Image>();
            if (star == nullptr) continue;
            const bool earned = oneStar ? mission->completion > 0 : k < mission->completion;
            if (earned) star->sprite(StarImage.get());
        }
    };
    // The two null arguments differ: a null sprite keeps the present picture, but a null material
    // is assigned and so removes the present one. Callers that want to keep the material therefore
    // pass the one the image already has.
    const auto background = [element](engine::Sprite* sprite, engine::Material* material, const engine::Color& color) {
        if (!element->BGImage) return;
        if (sprite != nullptr) element->BGImage->sprite(sprite);
        element->BGImage->material(material);
        element->BGImage->color(color);
    };
    switch (status) {
        case Status::Claimed:
            reset();
            if (element->largeElement) {
                siteLook();
                // The null sprite leaves the site preview alone, which siteLook may still be
                // loading; only the material turns the picture grey.
                background(nullptr, RoundAndGrayscaleMat.get(), kWhite);
            } else {
                background(DefaultBGImage.get(), nullptr, ClaimedElementColor);
            }
            if (element->MissionNumberBGImage) element->MissionNumberBGImage->material(GrayscaleMat.get());
            SetText(element->MissionNumberText, "");
            Show(element->MissionClaimedImage.get(), true);
            stars();
            SetText(element->MissionDescText, MissionArg(Loc::ID::txt_mission_arg, i + 1));
            break;
        case Status::Default:
            if (element->largeElement) {
                // CellReward sets large only for a site, so cells built by PopulateJournal take
                // this branch and not the error below.
                if (element->rewardType == GLOBALTYPE::Reward_UnlockSite) {
                    reset();
                    siteLook();
                } else {
                    Log::WriteError("Larger element in use without need.");
                }
            } else {
                reset();
                if (element->BGImage) element->BGImage->color(DefaultElementColor);
                const GLOBALTYPE type = element->rewardType;
                DataHandler* data = DataHandler::instance();
                if (type == GLOBALTYPE::Reward_UnlockCharacter) {
                    const auto character = static_cast<Enums::Character>(element->rewardValue);
                    // A character the player already owns needs no reward picture. skipReward
                    // remembers this for later: ClaimRewards then plays no reward animation and
                    // opens no popup, and ShowClaimedRewardPopup selects the character instead.
                    if (data != nullptr && data->IsCharacterUnlocked(character)) {
                        element->skipReward = true;
                    } else {
                        background(PurpleRewardImage.get(), element->BGImage ? element->BGImage->material() : nullptr, kWhite);
                        if (const CharacterInfoAsset* characters = Characters())
                            SetSprite(element->RewardImage.get(), characters->GetCharacterIconAsync(character));
                        Show(element->RewardImage.get(), true);
                        Show(element->RewardGlow.get(), true);
                    }
                } else if (IsChest(type)) {
                    SetSprite(element->RewardImage.get(), ResLoad::GetImageWithGlobalTypeAsync(type));
                    Show(element->RewardImage.get(), true);
                    Show(element->RewardGlow.get(), true);
                    background(GreenRewardImage.get(), element->BGImage ? element->BGImage->material() : nullptr, kWhite);
                } else if (type == GLOBALTYPE::Currency_Coins) {
                    Show(element->RewardImage.get(), true);
                    Show(element->RewardGlow.get(), true);
                    background(GreenRewardImage.get(), element->BGImage ? element->BGImage->material() : nullptr, kWhite);
                }
            }
            if (mission != nullptr) SetText(element->MissionDescText, GoalDescription(missionInfoAsset, *mission));
            break;
        case Status::Reached:
        case Status::Selected:
        case Status::ReachedAndSelected:
            if (element->largeElement) {
                siteLook();
                // Reached alone gets the outlined material, while a selected cell goes without the
                // outline, as it has its glow.
                if (element->BGImage)
                    element->BGImage->material(status == Status::Reached ? JournalLargeItemRounder.get()
                                                                         : JournalLargeItemRounderNoOutline.get());
            } else {
                background(DefaultBGImage.get(), nullptr, status == Status::Selected ? CurrentElementColor : ReachedColor);
            }
            stars();
            if (element->SelectedGlow) {
                element->SelectedGlow->color(kWhite);
                Show(element->SelectedGlow.get(), status != Status::Reached);
            }
            if (element->MissionNumberBGImage) {
                element->MissionNumberBGImage->color(kGreen);
                element->MissionNumberBGImage->material(nullptr);
            }
            element->gameObject()->SetActive(true);
            // Plain styling hides the reward of a mission that is already reached. During a claim
            // the icon must stay, because ClaimRewards plays the reward animation on it next and
            // ShowClaimedRewardPopup hides it afterwards.
            if (!element->largeElement && !statusChanged) {
                Show(element->RewardImage.get(), false);
                Show(element->RewardGlow.get(), false);
            }
            // An older mission chosen again shows just its number, while the reached mission shows
            // the goal still to be met.
            if (status == Status::Selected)
                SetText(element->MissionDescText, MissionArg(Loc::ID::txt_mission_arg, i + 1));
            else if (mission != nullptr)
                SetText(element->MissionDescText, GoalDescription(missionInfoAsset, *mission));
            // Reached without Selected must not touch the selection, which belongs to another cell
            // in that case.
            if (status != Status::Reached) {
                selectedMissionIndex = i;
                if (DataHandler* data = DataHandler::instance()) data->SelectedMissionIndex(i);
            }
            break;
        default: Log::WriteError("Unknown mission element status"); break;
    }
}

// Starts the clip for the cell's size and returns its length, so that a caller can wait for the
// end. It returns 0 when the cell is not built, has no animation component or has no clip for this
// entry; such a caller then simply goes on without a pause.
float UiCanvas_MissionJournal::PlayMissionElementAnimation(int32_t index, CellAnimation animation) {
    MissionElementTemplate* cell = Cell(index);
    if (cell == nullptr || !cell->CurrentElementAnimation) return 0.0f;
    const std::vector<CellAnimations>& clips = cell->largeElement ? largeTemplateClips : defaultTemplateClips;
    const auto entry = static_cast<size_t>(animation);
    if (entry >= clips.size() || !clips[entry].cellAnimationClip) return 0.0f;
    engine::AnimationClip* clip = clips[entry].cellAnimationClip.get();
    // The clip's events are removed so that playing it here calls no handlers. The clip must be
    // added to the component before Play can find it by name.
    clip->events({});
    engine::Animation* player = cell->CurrentElementAnimation.get();
    player->AddClip(clip, clip->name());
    player->clip(clip);
    player->Play(clip->name());
    return clip->length();
}

// ---- claiming ----

void UiCanvas_MissionJournal::CheckClaimedCount() {
    // Nothing is started when the counts are equal, so claimingRewards stays false and taps go
    // straight to the cells.
    if (missionsClaimedCount < missionsCompletedCount)
        ClaimRewardsHandle = engine::StartCoroutine(*this, ClaimRewards(engine::Ptr<UiCanvas_MissionJournal>(this)));
}

engine::Routine UiCanvas_MissionJournal::ClaimRewards(engine::Ptr<UiCanvas_MissionJournal> self) {
    // Claims the open missions one after another, with animation and popup. claimingRewards is set
    // from the very start so that a tap during the opening pause already counts as a skip and does
    // not start a mission.
    self->claimingRewards = true;
    co_await engine::Seconds{0.25f};
    if (!self) co_return;
    // The number is fixed before the loop because missionsClaimedCount grows inside it. Comparing
    // against the changing count would end the loop halfway.
    const int32_t missionsToClaim = self->missionsCompletedCount - self->missionsClaimedCount;
    if (MissionElementTemplate* cell = self->Cell(self->missionsClaimedCount)) {
        if (cell->CurrentElementAnimation) cell->CurrentElementAnimation->enabled(true);
        cell->transform()->localScale(engine::Vector3{1, 1, 1});
    }
    for (int32_t n = 0; n < missionsToClaim && self && self->claimingRewards; ++n) {
        while (self && self->rewardsWindowOpen && !self->isClosing()) co_await engine::NextFrame{};
        if (!self) co_return;
        const float a = self->PlayMissionElementAnimation(self->missionsClaimedCount, CellAnimation::DeactivateCell);
        if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(AudioEffectClips::SFX_Mission_Unlocked, false);
        DataHandler* data = DataHandler::instance();
        // The claimed cell is restyled before the count moves, since both calls find their cell
        // through the count. With 4 claimed, cell 4 becomes Claimed, the count goes to 5 and cell
        // 5 becomes ReachedAndSelected. The count is held to the last index so that there is still
        // a cell to style after the final mission.
        if (data != nullptr && data->TryClaimMission(self->missionsClaimedCount, true)) {
            self->somethingClaimed = true;
            self->SetMissionElementStatus(self->Cell(self->missionsClaimedCount), Status::Claimed, true);
            self->missionsClaimedCount = std::min(data->GetClaimedMissionsCount(), std::max(0, self->missionsCount - 1));
            self->SetMissionElementStatus(self->Cell(self->missionsClaimedCount), Status::ReachedAndSelected, true);
        }
        const float b = self->PlayMissionElementAnimation(self->missionsClaimedCount, CellAnimation::ActivateCell);
        // The old cell's closing clip and the new cell's opening clip run side by side, so the
        // longer one sets the pause: 0.4 and 0.6 seconds give 0.6.
        co_await engine::Seconds{std::max(a, b)};
        if (!self) co_return;
        // The count has already moved on, so this is the newly reached cell. Rewards belong to
        // reaching a mission: claiming index 4 presents the reward shown on cell 5.
        MissionElementTemplate* cell = self->Cell(self->missionsClaimedCount);
        if (cell != nullptr && cell->rewardType != GLOBALTYPE::None && !cell->skipReward) {
            engine::AnimationClip* clip = cell->RewardAnimation ? cell->RewardAnimation->clip() : nullptr;
            if (clip != nullptr) {
                cell->RewardAnimation->Play();
                co_await engine::Seconds{clip->length()};
            } else {
                co_await engine::Seconds{0.2f};
            }
            if (!self) co_return;
            self->ShowClaimedRewardPopup(self->missionsClaimedCount);
        }
        // The first three claims stay in view as they are. Starting from 4 claimed, the view
        // follows the reached cell from a count of 8 on.
        if (self->missionsClaimedCount - self->startingClaimIndex > 3)
            self->SnapScrollviewToElement(self->Cell(std::min(self->missionsClaimedCount, self->missionsCount - 1)));
    }
    if (!self) co_return;
    self->claimingRewards = false;
    // The handle is cleared together with the flag, so that ClaimRoutineRunning and the tap
    // handling agree that the claims are over.
    self->ClaimRewardsHandle.Clear();
    co_await engine::NextFrame{};
}

// Opens the popup that fits the cell's reward and returns whether one was opened. The wait flag is
// set first, so ClaimRewards holds its next round. A reward type without a popup returns false
// with the flag still set; SkipRewardsClaiming clears it in that case.
bool UiCanvas_MissionJournal::ShowClaimedRewardPopup(int32_t missionIndex) {
    rewardsWindowOpen = true;
    MissionElementTemplate* current = Cell(missionsClaimedCount);
    if (current != nullptr && !current->largeElement) {
        Show(current->RewardImage.get(), false);
        Show(current->RewardGlow.get(), false);
    }
    MissionElementTemplate* cell = Cell(missionIndex);
    GUIPanels* panels = GUIPanels::instance();
    int32_t popup = 0;
    std::string kind = "none";
    int32_t amount = 0;
    if (cell != nullptr && panels != nullptr) {
        const GLOBALTYPE type = cell->rewardType;
        amount = cell->rewardValue;
        kind = RewardKind(type);
        if (type == GLOBALTYPE::Reward_UnlockCharacter) {
            const auto character = static_cast<Enums::Character>(cell->rewardValue);
            const CharacterInfoAsset* characters = Characters();
            if (!cell->skipReward) {
                popup = panels->ShowGUIPopupAsync(Enums::PopupType::ClaimReward, Loc::getString(Loc::ID::txt_character_unlocked),
                                                  characters != nullptr ? characters->GetCharacterName(character) : "", "",
                                                  {characters != nullptr ? characters->GetCharacterIconAsync(character) : nullptr}, true);
            } else if (DataHandler* data = DataHandler::instance()) {
                // An already owned character gets no popup. It becomes the selected character and
                // its player model is created right away, so the return value is false here.
                data->SelectedCharacter(character);
                LevelController::InstantiatePlayer(character, Enums::AccessoryType::None, true, Enums::CharacterType::Player,
                                                   false, false);
            }
        } else if (type == GLOBALTYPE::Reward_UnlockSite) {
            const ThemeInfoAsset* themes = Themes();
            const auto site = static_cast<Enums::Site>(cell->rewardValue);
            // The popup receives its pictures as a list of three: site preview, this load and site
            // icon. It is made here without the resource queue and marked as started, so that the
            // icon keeps its third place.
            auto finished = std::make_shared<AsyncLoad>(std::string(), static_cast<uint8_t>(0));
            finished->started = 2;
            popup = panels->ShowGUIPopupAsync(Enums::PopupType::ClaimRewardLocation, Loc::getString(Loc::ID::txt_site_unlocked),
                                              themes != nullptr ? themes->GetSiteName(site) : "", "",
                                              {themes != nullptr ? themes->GetSitePreviewImageAsync(site) : nullptr, finished,
                                               themes != nullptr ? themes->GetSiteIconAsync(site) : nullptr});
        } else if (IsChest(type)) {
            // A chest is counted as one whatever rewardValue holds, in the popup's text as well as
            // in the line written below.
            amount = 1;
            popup = panels->ShowGUIPopupAsync(Enums::PopupType::ClaimReward, Loc::getString(Loc::ID::txt_collect_reward), "", "x1",
                                              {ResLoad::GetImageWithGlobalTypeAsync(type)});
        } else if (type == GLOBALTYPE::Currency_Coins) {
            popup = panels->ShowGUIPopupAsync(Enums::PopupType::ClaimReward, Loc::getString(Loc::ID::txt_collect_reward), "",
                                              "x" + std::to_string(cell->rewardValue), {ResLoad::GetImageAsync(ResLoad::Images::Icon_Coins)});
        }
    }
    WriteRunScreenLine("journal claimed " + std::to_string(missionIndex + 1) + " reward " + kind + " " + std::to_string(amount));
    // Marks the latest claim as presented. If the routine is stopped between a claim and this
    // point, the flag is still true and SkipRewardsClaiming shows the missed popup.
    somethingClaimed = false;
    return popup != 0;
}

void UiCanvas_MissionJournal::PayPendingCoinsOnce() {
    const int32_t pending = PlayerTools::SuccessRewardCoin;
    // Cleared before paying, so a second call finds zero and pays nothing. A pending amount of
    // zero or less ends here without a line being written.
    PlayerTools::SuccessRewardCoin = 0;
    if (pending <= 0) return;
    if (DataHandler* data = DataHandler::instance())
        data->GiveCurrency(GLOBALTYPE::Currency_Coins, pending, Analytics::CURRENCY_SOURCE::ad_watched, false);
    WriteRunScreenLine("journal reward paid +" + std::to_string(pending));
}

namespace {

void PayClaimCoins(PlayerTools::RewardAnswer answer) {
    // TakePending decides from the player's answer how many coins are due. A result of zero gives
    // no currency, but the line is still written with +0.
    const int32_t paid =
        PlayerTools::TakePending(PlayerTools::SuccessRewardCoin, answer, PlayerTools::PendingHold::Pending);
    if (paid > 0) {
        if (DataHandler* data = DataHandler::instance())
            data->GiveCurrency(GLOBALTYPE::Currency_Coins, paid, Analytics::CURRENCY_SOURCE::ad_watched, false);
    }
    WriteRunScreenLine("journal reward paid +" + std::to_string(paid));
}

}  // namespace

void UiCanvas_MissionJournal::ClaimRewardPopupClosed() {
    PayClaimCoins(PlayerTools::RewardAnswer::Ok);
    AfterClaimAnswer();
}

void UiCanvas_MissionJournal::ClaimRewardPopupNormal() {
    PayClaimCoins(PlayerTools::RewardAnswer::Normal);
    AfterClaimAnswer();
}

void UiCanvas_MissionJournal::AfterClaimAnswer() {
    // Decides after a popup's answer whether the claims may go on. For a chest the wait lasts
    // until the reveal panel closes and ChestOpeningClosed is called; for any other reward it ends
    // here. The chest's contents must have come in through TakeClaimedChestContents before this,
    // as an empty list opens no reveal.
    MissionElementTemplate* cell = Cell(missionsClaimedCount);
    if (cell != nullptr && IsChest(cell->rewardType)) {
        int32_t reveal = 0;
        if (!previousClaimRewards.empty()) {
            if (GUIPanels* panels = GUIPanels::instance())
                reveal = panels->ShowGuiPanelAsync(
                    GUIPANEL::UiCanvas_MissionRewards,
                    UiCanvas_MissionRewards::GetArgs(UiCanvas_MissionRewards::ChestClaimType::ExtraChest, cell->rewardType,
                                                     previousClaimRewards));
        }
        // Without contents or without the reveal nothing would clear the wait: the claims go on.
        if (reveal == 0) {
            Log::WriteError("Journal chest reveal did not open (contents " + std::to_string(previousClaimRewards.size()) +
                            "); the claims go on");
            rewardsWindowOpen = false;
        }
    } else {
        rewardsWindowOpen = false;
    }
    // Emptied after each answer, so the contents of one chest cannot turn up in the reveal of the
    // next.
    previousClaimRewards.clear();
    Analytics::Instance().gameStartedFrom = "mission_journal";
}

void UiCanvas_MissionJournal::TakeClaimedChestContents(std::vector<Structs::Value> contents) {
    // The contents are kept only while the journal is the open screen; otherwise they are dropped,
    // as no reveal would follow here.
    if (input_handlers::OpenScreen<UiCanvas_MissionJournal>(GUIPANEL::UiCanvas_MissionJournal) != nullptr)
        SetPreviousClaimRewards(std::move(contents));
}

void UiCanvas_MissionJournal::ChestOpeningClosed() { rewardsWindowOpen = false; }

void UiCanvas_MissionJournal::SkipRewardsClaiming(bool close) {
    // Stops the animated claims and finishes the rest at once. The routine must be killed first,
    // or it would go on claiming from the same count. Killing it skips its own ending, so the
    // handle and claimingRewards are cleared here, and CheckReached brings the count in line with
    // the data.
    if (ClaimRoutineRunning()) {
        engine::RoutineScheduler::Shared().Kill(ClaimRewardsHandle);
        ClaimRewardsHandle.Clear();
        claimingRewards = false;
        CheckReached();
    }
    DataHandler* data = DataHandler::instance();
    bool popupShown = false;
    if (data != nullptr && missionsClaimedCount < missionsCompletedCount) {
        SetMissionElementStatus(Cell(missionsClaimedCount), Status::Default, false);
        // Taken before the loop because CheckReached raises the count each time. With 4 claimed
        // and 7 completed, indices 4, 5 and 6 are claimed and the count ends at 7, so only the
        // reward of cell 7 gets a popup.
        const int32_t pending = missionsCompletedCount - missionsClaimedCount;
        for (int32_t n = 0; n < pending; ++n) {
            if (data->TryClaimMission(missionsClaimedCount, true)) somethingClaimed = true;
            SetMissionElementStatus(Cell(missionsClaimedCount), Status::Claimed, false);
            CheckReached();
        }
    }
    // The flag may also come from a claim the killed routine had made but not yet shown. The upper
    // bound matters once everything is claimed, as the count then equals missionsCount and has no
    // cell. On closing, no popup is opened because the panel is about to go.
    if (somethingClaimed && missionsClaimedCount >= 0 && missionsClaimedCount < missionsCount && !close)
        popupShown = ShowClaimedRewardPopup(missionsClaimedCount);
    // Coins that no popup will pay are paid once now (the next popup's own answer would drop them).
    if (!popupShown) {
        PayPendingCoinsOnce();
        // With no popup there is no answer to clear the flag, and a later claim round would wait
        // for it without end.
        if (!close && rewardsWindowOpen && !popupShown) rewardsWindowOpen = false;
    }
}

// Moves the reached mark to the count found in the data. The old cell's reward icon is hidden
// first, while the count still points at it. The new cell's index is held to the last mission:
// with all 50 claimed, cell 49 carries the mark although the count itself stays at 50.
void UiCanvas_MissionJournal::CheckReached() {
    if (MissionElementTemplate* cell = Cell(missionsClaimedCount)) {
        Show(cell->RewardImage.get(), false);
        Show(cell->RewardGlow.get(), false);
    }
    DataHandler* data = DataHandler::instance();
    missionsClaimedCount = data != nullptr ? data->GetClaimedMissionsCount() : missionsClaimedCount;
    MissionElementTemplate* cell = Cell(std::min(missionsClaimedCount, missionsCount - 1));
    SetMissionElementStatus(cell, Status::ReachedAndSelected, false);
    if (cell != nullptr && cell->SelectedGlow) {
        cell->SelectedGlow->color(kWhite);
        Show(cell->SelectedGlow.get(), true);
    }
}

// ---- taps ----

void UiCanvas_MissionJournal::MissionClicked(const std::string& arg) {
    if (isClosing()) return;
    // While claims run, a tap on any cell only finishes them; the argument is not looked at, and a
    // second tap is needed to choose a mission.
    if (claimingRewards) {
        SkipRewardsClaiming(false);
        return;
    }
    int32_t i = 0;
    if (!input_handlers::ParseNumber(arg, i) || i < 0 || i >= missionsCount) return;
    MissionElementTemplate* cell = Cell(i);
    GUIPanels* panels = GUIPanels::instance();
    const int32_t N = missionsCompletedCount;
    // With 6 missions completed, index 6 is the next one to play and counts as open; from 7 on a
    // tap only shows the reward waiting there. Cells without a known reward give no popup.
    if (i > N) {
        if (cell == nullptr || panels == nullptr) return;
        const GLOBALTYPE type = cell->rewardType;
        if (type == GLOBALTYPE::Reward_UnlockCharacter) {
            const auto character = static_cast<Enums::Character>(cell->rewardValue);
            const CharacterInfoAsset* characters = Characters();
            panels->ShowGUIPopupAsync(Enums::PopupType::CharacterUnlockInfo, MissionArg(Loc::ID::txt_mission_arg, i + 1), "",
                                      characters != nullptr ? characters->GetCharacterName(character) : "",
                                      {characters != nullptr ? characters->GetCharacterIconAsync(character) : nullptr});
        } else if (type == GLOBALTYPE::Reward_UnlockSite) {
            const ThemeInfoAsset* themes = Themes();
            const auto site = static_cast<Enums::Site>(cell->rewardValue);
            panels->ShowGUIPopupAsync(Enums::PopupType::SiteUnlockInfo, MissionArg(Loc::ID::txt_mission_arg, i + 1), "",
                                      themes != nullptr ? themes->GetSiteName(site) : "",
                                      {themes != nullptr ? themes->GetSitePreviewImageAsync(site) : nullptr,
                                       themes != nullptr ? themes->GetSiteIconAsync(site) : nullptr});
        } else if (IsChest(type)) {
            panels->ShowGUIPopupAsync(Enums::PopupType::RewardInfo, MissionArg(Loc::ID::txt_mission_caps, i + 1), "",
                                      "x" + std::to_string(cell->rewardValue), {ResLoad::GetImageWithGlobalTypeAsync(type)});
        } else if (type == GLOBALTYPE::Currency_Coins) {
            panels->ShowGUIPopupAsync(Enums::PopupType::RewardInfo, MissionArg(Loc::ID::txt_mission_caps, i + 1), "",
                                      "x" + std::to_string(cell->rewardValue), {ResLoad::GetImageAsync(ResLoad::Images::Icon_Coins)});
        }
        return;
    }
    // The old cell's closing clip must start before selectedMissionIndex is overwritten, as that
    // index is how the cell is found.
    PlayMissionElementAnimation(selectedMissionIndex, CellAnimation::DeactivateCell);
    DataHandler* data = DataHandler::instance();
    // Stored before Button_StartGame is raised below, so that whatever handles the start finds the
    // new choice in the data.
    if (data != nullptr) data->SelectedMissionIndex(i);
    selectedMissionIndex = i;
    SetMissionElementStatus(cell, i == N ? Status::ReachedAndSelected : Status::Claimed, false);
    PlayMissionElementAnimation(i, CellAnimation::ActivateCell);
    const Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance();
    // Only the main menu starts the game from here. In any other state the choice is stored and
    // the journal closes.
    if (main != nullptr && main->gameState() == Brisko::Base::GAMESTATE::MainMenu) {
        Analytics::Instance().gameStartedFrom = "mission_journal";
        if (EventHandlerBase* hub = EventHandlerBase::instance()) hub->DefaultBehaviour(Brisko::Input::ID::Button_StartGame, "2", nullptr);
    }
    if (panels != nullptr) panels->CloseGUIPanel(GUIPANEL::UiCanvas_MissionJournal);
}

void UiCanvas_MissionJournal::PanelCloseButtonClicked() {
    if (isClosing()) return;
    // Open claims are completed without popups before the panel closes, so no reward waits for the
    // next visit. The isClosing test above keeps a second press from running all this again.
    SkipRewardsClaiming(true);
    GUIPanels* panels = GUIPanels::instance();
    if (panels == nullptr) return;
    panels->CloseGUIPanel(GUIPANEL::UiCanvas_MissionJournal);
    panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Home);
    DataHandler* data = DataHandler::instance();
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    UserData* store = data != nullptr ? data->userData() : nullptr;
    if (tuning == nullptr || store == nullptr) return;
    const int32_t N = missionsCompletedCount;
    // Two ways lead to the offer: the completed count equals the first-time value, or enough
    // missions have passed since the last time. With a first value of 5, an interval of 10 and
    // nothing stored, 3 is refused and 5 passes. After 5 is stored, the next chance comes at 15.
    if (N != tuning->OfferFirstTimeShownAfterMission &&
        N < store->getInt(IntValues::OfferShowedLastTimeMissionsDoneCount) + tuning->OfferShowMissionInterval)
        return;
    // Stored before availability and purchase are checked, so the interval starts anew even if no
    // offer appears this time.
    store->setInt(IntValues::OfferShowedLastTimeMissionsDoneCount, N);
    const int32_t index = tuning->GetSpecialOfferIndexWithSaveValue(IntValueFlag::Offer_RoraRozBundle_Bought);
    if (index < 0) {
        Log::WriteError("Offer not found. Should not be possible here.");
        return;
    }
    const auto& offer = tuning->shop.SpecialOffers[static_cast<size_t>(index)];
    // An offer that is not available or has already been bought is passed over, and the player is
    // left with the home screen opened above.
    if (offer.availability == GeneralConfigsAsset::IAPAvailability::Available &&
        !store->getIntFlag(IntValueFlag::Offer_RoraRozBundle_Bought))
        panels->ShowGuiPanelAsync(GUIPANEL::UICanvas_SpecialOffer,
                                  {std::any(index), std::any(true), std::any(GUIPANEL::UiCanvas_MissionJournal)});
}
