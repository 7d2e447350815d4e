// The HUD's stunt slider and scoring, its notice queue, flights of objects to HUD elements and fade-outs.
#include <algorithm>
#include <cmath>

#include "assets/ResLoad.h"
#include "assets/ResLoadBase.h"
#include "characters/CharacterInfoAsset.h"
#include "core/Debuger.h"
#include "core/EffectPlayer.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/MainBase.h"
#include "core/RuntimeStatistics.h"
#include "core/RuntimeStatisticsBase.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/anim/Animation.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "level/Collectable.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "runner/BasicRunnerController.h"
#include "runner/EnergyController.h"
#include "runner/MainCharacterController.h"
#include "screens/run/UiCanvas_GamePlay.h"
#include "ui/GUIPanels.h"
#include "ui/UIController.h"

using Brisko::Base::GUIPANEL;
using Brisko::Base::RUNTIMESTAT;
using ItemType = Enums::RewardQueueItemType;

namespace {

// The last two hex digits are the alpha, here 00: digits between the tags take up their width but
// cannot be seen. This keeps a growing score from shifting sideways.
constexpr const char* kTransparentOpen = "<color=#FFFFFF00>";
constexpr const char* kTransparentClose = "</color>";

// Null while there is no tuning; the callers then use a delay or duration of 0.
const GeneralConfigsAsset::GameplayUiSettings* UiSettings() {
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    return tuning != nullptr ? &tuning->gameplayUiSettings : nullptr;
}

// Without tuning a flag reads as off.
bool Flag(int32_t mask) {
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    return tuning != nullptr && tuning->CheckFlag(mask);
}

// The tuning row of a notice type; nullptr (logged) when the table has none.
const GeneralConfigsAsset::GameplayUiQueue* QueueRow(ItemType type) {
    // The enum value is the row number, so the table must follow the order of the enum. A negative
    // value turns into a very large size_t and fails the same bounds check. ShowRewardQueueItem
    // writes the error message; NoticeRoutine just uses a fade of 0.
    const auto* settings = UiSettings();
    const size_t i = static_cast<size_t>(type);
    if (settings == nullptr || i >= settings->queueSettings.size()) return nullptr;
    return &settings->queueSettings[i];
}

RuntimeStatistics* Stats() {
    Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}

BasicRunnerController* Runner() {
    LevelController* level = LevelController::instance();
    ::MainCharacterController* hub = level != nullptr ? level->MainCharacterController.get() : nullptr;
    // The cast gives null when the active controller is of another kind; checkTrail treats that
    // like a runner that has finished its move.
    return hub != nullptr ? dynamic_cast<BasicRunnerController*>(hub->ActiveController.get()) : nullptr;
}

EffectPlayer* PlayAtRunner(uint8_t effect, float duration) {
    LevelController* level = LevelController::instance();
    engine::Transform* player = Gval::PlayerTransform.get();
    // Effect 0 stands for no effect, so callers get null both for that and when there is no level
    // or player.
    if (level == nullptr || player == nullptr || effect == 0) return nullptr;
    return level->PlayEffect(static_cast<ResLoad::EffectPrefabs>(effect), player->position(), player, nullptr, duration,
                             false, false, false);
}

// Takes the pointer by reference and empties it, so calling this in each frame stops an effect
// once. An effect that is already inactive is dropped without a Stop.
void StopEffect(engine::Ptr<EffectPlayer>& effect) {
    if (effect && effect->gameObject()->activeInHierarchy()) effect->Stop();
    effect = nullptr;
}

// Counts digits without the sign: 0 gives 1, 1234 gives 4, -57 gives 2. Testing both signs avoids
// negating the value, which would overflow for the smallest int64_t.
int32_t Digits(int64_t v) {
    int32_t n = 1;
    while (v >= 10 || v <= -10) {
        v /= 10;
        ++n;
    }
    return n;
}

// Finds the score text by position: third child of the copy, then that child's first child. The
// copy is a clone of stuntView, so this order in the template has to be kept; with too few
// children the result is null and no score is written.
engine::Text* CopyScoreText(engine::Transform* copy) {
    if (copy == nullptr || copy->childCount() < 3) return nullptr;
    engine::Transform* third = copy->GetChild(2);
    if (third == nullptr || third->childCount() < 1) return nullptr;
    return third->GetChild(0)->GetComponent<engine::Text>();
}

}  // namespace

// ---- slider and scoring ----

void UiCanvas_GamePlay::UpdateStuntView(float timing) {
    // After the final timing was set, later updates must not move the handle.
    if (stuntViewFinalized || !stuntSlider || !stuntSliderHandle) return;
    const float h = stuntSlider->rect().height;
    const engine::Vector2 p = stuntSliderHandle->anchoredPosition();
    // Maps 0 to 1 onto the slider's height around its middle. With a height of 200, timing 0 gives
    // -100, 0.25 gives -50 and 1 gives 100; x is left alone.
    stuntSliderHandle->anchoredPosition({p.x, h * engine::Mathf::Clamp01(timing) - h / 2.0f});
}

void UiCanvas_GamePlay::UpdateStuntViewFinal(float timing) {
    // The handle has to move first: with the flag already set, UpdateStuntView would return
    // without doing anything.
    UpdateStuntView(timing);
    stuntViewFinalized = true;
}

int32_t UiCanvas_GamePlay::GetStuntIndex(float timing) const {
    // A timing above 1 is graded as 1, and one below the first band falls into band 0. A failed
    // stunt therefore still gets a band, from which its colour is taken.
    const float t = std::min(1.0f, timing);
    if (stuntThresholds.empty() || t < stuntThresholds[0].value) return 0;
    // With values 0, 0.5 and 0.9, a timing of 0.5 steps to index 1, since an equal value counts as
    // reached, and stops there because 0.9 is greater. Of two bands with the same value the later
    // one wins.
    int32_t i = 0;
    while (i + 1 < static_cast<int32_t>(stuntThresholds.size()) && stuntThresholds[static_cast<size_t>(i) + 1].value <= t) ++i;
    return i;
}

float UiCanvas_GamePlay::GetStuntMultiplier(float timing) const {
    if (stuntThresholds.empty()) return 0.0f;
    // Clamped at both ends here, while GetStuntIndex caps the upper end alone.
    const float t = engine::Mathf::Clamp01(timing);
    const int32_t index = GetStuntIndex(t);
    const StuntThreshold& band = stuntThresholds[static_cast<size_t>(index)];
    const float start = band.value;
    // The last band has no successor and runs up to 1.
    const float end = index + 1 < static_cast<int32_t>(stuntThresholds.size()) ? stuntThresholds[static_cast<size_t>(index) + 1].value : 1.0f;
    // Reached when a later value is smaller than this one, or when the last band starts above 1.
    if (end - start < 0.0f) return 0.0f;
    // A band of no width sits at its end: its end multiplier (0/0 would leave the score undefined).
    if (end - start == 0.0f) return band.scoreMultEnd;
    // For a band from 0.5 to 0.9 with multipliers 1 and 2, a timing of 0.7 is halfway and gives
    // 1.5. The inner clamp matters for a timing below the first band: its fraction would be
    // negative, and it gets the start multiplier instead.
    return engine::Mathf::Lerp(band.scoreMultStart, band.scoreMultEnd, engine::Mathf::Clamp01((t - start) / (end - start)));
}

int32_t UiCanvas_GamePlay::GetStuntScore(float timing, Enums::StuntType stuntType) const {
    const float multiplier = GetStuntMultiplier(timing);
    DataHandler* data = DataHandler::instance();
    const ResLoad* loader = ResLoad::instance();
    const CharacterInfoAsset* characters = loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
    // Without player data or character table the score is 0, which also suppresses the performed
    // effect and the count-up.
    if (data == nullptr || characters == nullptr) return 0;
    const Enums::Character selected = data->SelectedCharacter();
    const int32_t base = characters->GetCharacterStuntScore(selected, stuntType, data->GetCharacterStuntLevel(selected, stuntType));
    // Rounds up: 1.5 times a base of 25 is 37.5 and gives 38. A product just above 0 therefore
    // still brings 1 point.
    return static_cast<int32_t>(std::ceil(multiplier * static_cast<float>(base)));
}

void UiCanvas_GamePlay::StuntStarted(float timing, Enums::StuntType stuntType, Loc::ID stuntName) {
    // The timing slider shows from the stunt's start until its notice is done.
    if (stuntSlider) stuntSlider->gameObject()->SetActive(true);
    // This routine is started on the panel itself, whereas notices, flights and fades go to the
    // shared scheduler.
    closeStuntViewHandle = engine::StartCoroutine(*this, StuntViewRoutine(engine::Ptr<UiCanvas_GamePlay>(this), timing, stuntType, stuntName));
}

engine::Routine UiCanvas_GamePlay::StuntViewRoutine(engine::Ptr<UiCanvas_GamePlay> self, float timing, Enums::StuntType stuntType,
                                                     Loc::ID stuntName) {
    if (!self || self->stuntThresholds.empty()) co_return;
    // An out-of-range timing is accepted here: with bands at 0, 0.5 and 0.9, -0.2 takes the first
    // and 1.3 the last.
    const StuntThreshold band = self->stuntThresholds[static_cast<size_t>(self->GetStuntIndex(timing))];
    const bool valid = timing >= 0.0f && timing <= 1.0f;
    engine::Ptr<EffectPlayer> trail;
    // The trail is reserved for a valid timing. It is played for 3 seconds, but checkTrail below
    // can end it sooner.
    if (valid && band.trailEffectType != 0) trail = PlayAtRunner(band.trailEffectType, 3.0f);
    // A landed stunt is no missed stunt lane.
    if (valid) {
        const LevelController* level = LevelController::instance();
        if (MainCharacterController* hub = level != nullptr ? level->MainCharacterController.get() : nullptr;
            hub != nullptr && hub->trackStuntLaneMisses) {
            hub->stuntLaneMissed = false;
        }
    }
    const auto* settings = UiSettings();
    // The flag selects the StuntFailed type; for a failed stunt score and maxScore stay at 0. The
    // notice is filled in completely before it is queued, because NoticeRoutine reads these
    // fields.
    auto item = std::make_shared<RewardQueueItem_Stunt>(!valid);
    item->performedEffectType = band.performedEffectType;
    item->waitBeforeScore = settings != nullptr ? settings->delayBeforeStuntScoreAppear : 0.0f;
    item->nameTextColor = band.textColor;
    item->validTiming = valid;
    if (valid) {
        item->nameId = stuntName;
        item->score = self->GetStuntScore(timing, stuntType);
        item->maxScore = self->GetStuntScore(1.0f, stuntType);
        // The statistic is raised here and not when the notice is shown, so a score still waiting
        // in the queue, or lost with a closing panel, is already counted.
        Brisko::Base::RuntimeStatisticsBase::Add(RUNTIMESTAT::StuntScoreGained, item->score);
    }
    // This routine keeps its own reference: it reads scoreShown and stops performedEffect through
    // the shared object, even after the queue has let go of it.
    self->ShowRewardQueueItem(item);

    // Ends both effects as soon as the runner is no longer in a stunt, a jump or a drop, or when
    // there is no runner. The captures by reference point into the coroutine's frame and stay
    // valid across its waits.
    auto checkTrail = [&] {
        BasicRunnerController* runner = Runner();
        if (runner == nullptr || (!runner->StuntInProgress() && !runner->JumpInProgress && !runner->DropInProgress)) {
            StopEffect(trail);
            StopEffect(item->performedEffect);
        }
    };
    co_await engine::Seconds{item->waitBeforeScore};
    // NoticeRoutine sets scoreShown after it has written the final score. Earlier notices in the
    // queue lengthen this wait, so the effects are checked in each frame of it.
    while (self && !item->scoreShown) {
        checkTrail();
        co_await engine::NextFrame{};
    }
    // Keeps the slider for one more second of game time after the score stands.
    for (float t = 0.0f; t < 1.0f; t += Brisko::Base::MainBase::deltaTime) {
        checkTrail();
        co_await engine::NextFrame{};
    }
    // Stops whatever is still playing, also when the panel went away during the wait; that is why
    // this comes before the test of self.
    StopEffect(trail);
    StopEffect(item->performedEffect);
    if (self) {
        self->closeStuntViewHandle = {};
        if (self->stuntSlider) self->stuntSlider->gameObject()->SetActive(false);
    }
}

void UiCanvas_GamePlay::UpdateStuntPointsValueAndUi(bool updateUI) {
    const int32_t current = Brisko::Base::RuntimeStatisticsBase::Get(RUNTIMESTAT::StuntsPerformed);
    DataHandler* data = DataHandler::instance();
    const RuntimeStatistics* stats = Stats();
    // Target 0 stands for missing data or a mission without a target.
    const int32_t target = data != nullptr && stats != nullptr ? data->GetMissionTargetValue(stats->CurrentMissionIndex()) : 0;
    LevelController* level = LevelController::instance();
    // The test target > 0 guards the division. The meter is passed the reached share: 3 of 12
    // gives 0.25.
    if (level != nullptr && level->energyController && target > 0) {
        level->energyController->AdjustEnergy(Enums::EnergyType::Mission_Get_StuntPoints,
                                              static_cast<float>(current) / static_cast<float>(target));
    }
    GUIPanels* panels = GUIPanels::instance();
    // The energy above is adjusted even when the panel is not active; the bar is touched for an
    // active panel alone. A target of 0 lets UpdateBarFill fall back to the meter's own maximum.
    if (updateUI && panels != nullptr && panels->isPanelActive(GUIPANEL::UiCanvas_GamePlay)) {
        UpdateBarFill(static_cast<int8_t>(Enums::EnergyType::Mission_Get_StuntPoints), static_cast<float>(current),
                      static_cast<float>(target));
    }
}

void UiCanvas_GamePlay::ShowNearMissScore(int32_t score) {
    Brisko::Base::RuntimeStatisticsBase::Add(RUNTIMESTAT::StuntScoreGained, score);
    const RuntimeStatistics* stats = Stats();
    // The mission display is refreshed for a stunt-points mission; in other modes the near miss
    // still raises the statistic and shows its notice.
    if (stats != nullptr && stats->PlayMode == Enums::PLAYMODE::mission && stats->MissionType() == Enums::MissionType::Get_StuntPoints) {
        UpdateStuntPointsValueAndUi(true);
    }
    auto item = std::make_shared<RewardQueueItem_NearMiss>();
    item->nameText = Loc::getString(Loc::ID::txt_near_miss);
    // Near misses borrow the colour of the last band, the one with the highest value. Without
    // bands the text stays white.
    if (!stuntThresholds.empty()) item->nameTextColor = stuntThresholds.back().textColor;
    AppendInt(item->scoreText, score);
    ShowRewardQueueItem(item);
}

// ---- the queue ----

void UiCanvas_GamePlay::ShowRewardQueueItem(std::shared_ptr<RewardQueueItem> item) {
    if (!item) return;
    // One failure at a time: a second one is dropped while the list still holds another. Shown
    // notices remain in the list until the queue runs out, so the check covers those as well.
    if (item->itemType == ItemType::StuntFailed) {
        for (const auto& queued : rewardQueueList) {
            if (queued && queued->itemType == ItemType::StuntFailed) return;
        }
    }
    if (const auto* row = QueueRow(item->itemType)) {
        // Limits both times to 0 to 10 seconds, so 25 becomes 10 and -1 becomes 0. A minimum
        // longer than the display time has no effect, because the wait ends at displayTime anyway.
        item->displayTime = std::clamp(row->displayTime, 0.0f, 10.0f);
        item->minDisplayTime = std::clamp(row->minDisplayTime, 0.0f, 10.0f);
    } else {
        // A type the tuning has no row for passes at once.
        std::string line = "No queue settings for notice type ";
        AppendInt(line, static_cast<int32_t>(item->itemType));
        Log::WriteError(line);
        item->displayTime = 0.0f;
        item->minDisplayTime = 0.0f;
    }
    // Room for five notices up front; clear() keeps the capacity, so later batches usually need no
    // new allocation.
    if (rewardQueueList.capacity() < 5) rewardQueueList.reserve(5);
    rewardQueueList.push_back(std::move(item));
    // -1 means idle. A notice that arrives while the routine runs is merely appended, and the
    // routine finds it because it reads the list's size afresh. The push and the index come before
    // Run, so the new routine finds a valid entry at 0.
    if (rewardQueueListIndex == -1) {
        rewardQueueListIndex = 0;
        rewardQueueCoroutineHandle =
            engine::RoutineScheduler::Shared().Run(NoticeRoutine(engine::Ptr<UiCanvas_GamePlay>(this)), engine::Segment::LateUpdate);
    }
}

void UiCanvas_GamePlay::WriteScrollText(std::string& out, int32_t shown, int32_t finalDigits) {
    out.clear();
    // For a final score of 1200 (4 digits) and a shown value of 37, two transparent zeros go
    // before the 37. At full width missing is 0 and the tags are left out.
    const int32_t missing = finalDigits - Digits(shown);
    if (missing > 0) {
        out += kTransparentOpen;
        out.append(static_cast<size_t>(missing), '0');
        out += kTransparentClose;
    }
    AppendInt(out, shown);
}

// Sends a clone of the stunt view flying, which frees the original for the next notice. The clone
// takes over the texts and their visibility as they are now, so callers set them first and hide
// the originals afterwards.
engine::Routine UiCanvas_GamePlay::CopyAndFly(engine::Ptr<UiCanvas_GamePlay> self, engine::Ptr<engine::Transform>* copyOut) {
    if (!self || !self->stuntView) co_return;
    engine::Transform* view = self->stuntView.get();
    engine::GameObject* copy = engine::Instantiate(view->gameObject(), view->position(), view->rotation(), view->parent());
    *copyOut = copy->transform();
    UIController* ui = UIController::instance();
    // Without the resource canvas there is no flight: the clone stays where it was made until the
    // notice fades it out.
    engine::RectTransform* target = ui != nullptr && ui->UIResourceCanvas ? ui->UIResourceCanvas->FlyTarget_Currency.get() : nullptr;
    if (target != nullptr) {
        self->FlyObjectToPosition(copy->transform(), target, false, false, engine::Vector3(), 0.0f,
                                  Enums::FlightAnimationCurves::NearMissAppearAndFloat, false, false);
    }
}

// Takes one notice after another through three stages: appear, wait, disappear. The switches at
// both ends must handle the same types, or something shown would not be removed.
engine::Routine UiCanvas_GamePlay::NoticeRoutine(engine::Ptr<UiCanvas_GamePlay> self) {
    const auto* settings = UiSettings();
    const float quickDelay = settings != nullptr ? settings->delayAfterQuickItemChange : 0.0f;
    while (self && self->rewardQueueListIndex >= 0 && self->rewardQueueListIndex < static_cast<int32_t>(self->rewardQueueList.size())) {
        // A copy of the shared pointer, not a reference: the vector may reallocate when a notice
        // is added during a wait, and the cleanup may clear it.
        std::shared_ptr<RewardQueueItem> item = self->rewardQueueList[static_cast<size_t>(self->rewardQueueListIndex)];
        // Counts the time since the notice appeared, including the score delay and the count-up.
        // With a display time of 2 seconds, a delay of 0.5 and a count-up of 0.8, about 0.7
        // seconds are left to wait.
        float elapsed = 0.0f;
        const ItemType type = item->itemType;
        // Carries the clone from the appear stage to the disappear stage; it stays empty for types
        // without a clone.
        engine::Ptr<engine::Transform> copy;

        // Appear.
        switch (type) {
            case ItemType::OldRewardQueueItem: {
                auto* old = static_cast<RewardQueueItem_OldItem*>(item.get());
                engine::Sprite* sprite = nullptr;
                if (old->image != ResLoadImages::Images::None) {
                    auto load = ResLoad::GetImageAsync(old->image);
                    while (load && !load->isDone()) co_await engine::NextFrame{};
                    if (!self) co_return;
                    sprite = load ? dynamic_cast<engine::Sprite*>(load->asset.get()) : nullptr;
                }
                // A missing image is logged and the template is not shown, but the notice still
                // uses up its display time.
                if (sprite == nullptr && old->image != ResLoadImages::Images::None) {
                    Log::WriteError("Image not found " + engine::EnumToString(old->image));
                }
                if (self->RewardQueueIcon) {
                    if (sprite != nullptr) self->RewardQueueIcon->sprite(sprite);
                    self->RewardQueueIcon->enabled(sprite != nullptr);
                }
                if (sprite != nullptr || old->image == ResLoadImages::Images::None) {
                    if (engine::Text* text = self->RewardQueueText.get()) {
                        text->text(old->text);
                        text->enabled(!old->text.empty());
                    }
                    if (self->RewardQueueGlow) self->RewardQueueGlow->enabled(old->showGlow == 1);
                    if (self->RewardQueueCheckmark) self->RewardQueueCheckmark->enabled(old->showOkMark == 1);
                    if (self->RewardQueueTemplate) self->RewardQueueTemplate->gameObject()->SetActive(true);
                    if (self->RewardQueueAnimation) self->RewardQueueAnimation->Play();
                }
                break;
            }
            case ItemType::NearMissPoints: {
                auto* near = static_cast<RewardQueueItem_NearMiss*>(item.get());
                // The holder must be active and its texts filled before CopyAndFly clones the
                // view.
                if (self->stuntTextHolder) self->stuntTextHolder->gameObject()->SetActive(true);
                if (self->stuntScoreText) self->stuntScoreText->text(near->scoreText);
                if (!Flag(static_cast<int32_t>(GeneralConfigsAsset::BOOLEANFLAGS::HideNearMissText)) && self->stuntNameText) {
                    self->stuntNameText->text(near->nameText);
                    self->stuntNameText->color(near->nameTextColor);
                    self->stuntNameText->enabled(true);
                }
                if (UIController* ui = UIController::instance()) ui->Tween_FlipTopLeftResource(UIController::TopLeftResource::Stunts);
                co_await CopyAndFly(self, &near->copyInstance);
                copy = near->copyInstance;
                // The clone now carries the texts; left on, the originals would be seen a second
                // time in their resting place.
                if (self->stuntTextHolder) self->stuntTextHolder->gameObject()->SetActive(false);
                if (self->stuntNameText) self->stuntNameText->enabled(false);
                break;
            }
            case ItemType::StuntPoints:
            case ItemType::StuntFailed: {
                auto* stunt = static_cast<RewardQueueItem_Stunt*>(item.get());
                if (engine::Text* name = self->stuntNameText.get()) {
                    // The name is set through its localization element, so the id has to be stored
                    // before the refresh. A failed stunt has no id and keeps the text that is
                    // there.
                    if (auto* loc = name->GetComponent<LocalizationUIElement>(); loc != nullptr && stunt->nameId != Loc::ID::loc_none) {
                        loc->id = stunt->nameId;
                        loc->refresh(true);
                    }
                    name->color(stunt->nameTextColor);
                }
                // A stunt without a score plays no effect. The effect is stored on the shared
                // notice, where StuntViewRoutine stops it.
                if (stunt->score > 0 && stunt->performedEffectType != 0) {
                    stunt->performedEffect = PlayAtRunner(stunt->performedEffectType, 0.0f);
                    co_await engine::NextFrame{};
                    if (!self) co_return;
                }
                // A failed stunt shows its name and its score under separate flags; a valid one
                // shows both.
                const bool nameShown = stunt->validTiming || Flag(static_cast<int32_t>(GeneralConfigsAsset::BOOLEANFLAGS::ShowStuntFailText));
                if (nameShown && self->stuntNameText) self->stuntNameText->enabled(true);
                if (stunt->validTiming || Flag(static_cast<int32_t>(GeneralConfigsAsset::BOOLEANFLAGS::ShowStuntFailScore))) {
                    if (self->stuntTextHolder) self->stuntTextHolder->gameObject()->SetActive(true);
                } else {
                    // With no score to show there is nothing to delay. If the name is hidden too,
                    // the display times drop to 0 so that an invisible notice does not hold up the
                    // queue.
                    stunt->waitBeforeScore = 0.0f;
                    if (!nameShown) {
                        item->displayTime = 0.0f;
                        item->minDisplayTime = 0.0f;
                    }
                }
                co_await CopyAndFly(self, &stunt->copyInstance);
                copy = stunt->copyInstance;
                if (self->stuntTextHolder) self->stuntTextHolder->gameObject()->SetActive(false);
                if (self->stuntJudgmentText) self->stuntJudgmentText->enabled(false);
                if (self->stuntNameText) self->stuntNameText->enabled(false);

                // The text is looked up again after the waits below, because the clone may be
                // destroyed in the meantime; a null result then skips the write.
                engine::Text* scoreText = CopyScoreText(copy.get());
                const int32_t finalDigits = Digits(stunt->score);
                // This buffer belongs to MainBase and is shared. It is filled, used and cleared
                // between two waits, so that no content is carried across a co_await, where other
                // code may use it.
                std::string& sb = Brisko::Base::MainBase::StringBuilder;
                if (stunt->waitBeforeScore > 0.0f) {
                    // During the delay the final score is written in transparent digits: the text
                    // already has its final width, and the visible digits do not shift it later.
                    sb.clear();
                    sb += kTransparentOpen;
                    AppendInt(sb, stunt->score);
                    sb += kTransparentClose;
                    if (scoreText != nullptr) scoreText->text(sb);
                    sb.clear();
                    // Both counters advance, since the delay counts towards the display time as
                    // well.
                    for (float waited = 0.0f; waited < stunt->waitBeforeScore;) {
                        co_await engine::NextFrame{};
                        if (!self) co_return;
                        waited += Brisko::Base::MainBase::deltaTime;
                        elapsed += Brisko::Base::MainBase::deltaTime;
                    }
                    scoreText = CopyScoreText(copy.get());
                }
                const float d = settings != nullptr ? settings->stuntScoreScrollDuration : 0.0f;
                float s = d;
                if (!(settings != nullptr && settings->fixedStuntScoreDuration) && stunt->maxScore > 0 && d > 0.0f) {
                    // The count-up runs at the speed of the best score: with d = 1 second, a score
                    // of 50 and a maximum of 200, it takes 50 / (200 / 1) = 0.25 seconds. The min
                    // keeps it within d. With fixedStuntScoreDuration the full d is used.
                    s = std::min(d, static_cast<float>(stunt->score) / (static_cast<float>(stunt->maxScore) / d));
                }
                // A zero score or duration skips the count-up and goes straight to the final text.
                if (s > 0.0f && stunt->score > 0) {
                    for (float t = 0.0f; t < s;) {
                        co_await engine::NextFrame{};
                        if (!self) co_return;
                        t += Brisko::Base::MainBase::deltaTime;
                        elapsed += Brisko::Base::MainBase::deltaTime;
                        // Rounds up and starts at 1, so a 0 does not flash up. With a score of 80
                        // and s = 0.5, t = 0.125 shows 20; past the end the share is held at 1.
                        const int32_t shown =
                            std::max(1, static_cast<int32_t>(std::ceil(std::min(1.0f, t / s) * static_cast<float>(stunt->score))));
                        scoreText = CopyScoreText(copy.get());
                        if (scoreText != nullptr) {
                            WriteScrollText(sb, shown, finalDigits);
                            scoreText->text(sb);
                            sb.clear();
                        }
                    }
                }
                // Writes the exact integer in plain digits, whether or not a count-up ran. This
                // also replaces the transparent text and any float rounding of a very large score.
                scoreText = CopyScoreText(copy.get());
                if (scoreText != nullptr) {
                    sb.clear();
                    AppendInt(sb, stunt->score);
                    scoreText->text(sb);
                    sb.clear();
                }
                // Set after the final text, and also when the clone is gone, because
                // StuntViewRoutine waits for it before closing the slider.
                stunt->scoreShown = true;
                break;
            }
            case ItemType::Stars: {
                // Waiting ends when the screen is active, when it is neither active nor loading,
                // or when the panel manager is gone. The display time starts to count after that.
                auto* stars = static_cast<RewardQueueItem_Stars*>(item.get());
                GUIPanels* panels = GUIPanels::instance();
                if (panels != nullptr) panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_MissionTargetReched, stars->args, nullptr, stars->linkedLoads);
                // A screen that cannot open (it is not built yet) is not waited for.
                while (self && (panels = GUIPanels::instance()) != nullptr && !panels->isPanelActive(GUIPANEL::UiCanvas_MissionTargetReched) &&
                       panels->isPanelActiveOrLoading(GUIPANEL::UiCanvas_MissionTargetReched)) {
                    co_await engine::NextFrame{};
                }
                break;
            }
            case ItemType::Multiplayer_Qualified: {
                auto* q = static_cast<RewardQueueItem_MPQualified*>(item.get());
                auto load = ResLoadBase::LoadBundleAssetAsync("Prefabs/Misc/MP_QualifierIndicator", ".prefab", 0, 1);
                while (load && !load->isDone()) co_await engine::NextFrame{};
                if (!self) co_return;
                Debuger::Log("========提升速度===========");
                Debuger::Log("设置文字：" + q->text);
                Debuger::Log("2设置文字：" + q->secondText);
                // A failed load passes null and leaves the slot as it was.
                self->ShowRaceMessage(load ? load->asset.get() : nullptr, self->MP_QualifiedIndicator, q->text, q->secondText);
                break;
            }
            case ItemType::Multiplayer_LapDone: {
                auto* lap = static_cast<RewardQueueItem_MPLapDone*>(item.get());
                auto load = ResLoadBase::LoadBundleAssetAsync("Prefabs/Misc/MP_LapIndicator", ".prefab", 0, 1);
                while (load && !load->isDone()) co_await engine::NextFrame{};
                if (!self) co_return;
                self->ShowRaceMessage(load ? load->asset.get() : nullptr, self->MP_LapIndicator, lap->text, lap->secondText);
                break;
            }
            default:
                break;
        }
        // Some branches above can end without their own test, such as the star screen's loop,
        // which also stops when the panel is gone.
        if (!self) co_return;

        // Display wait.
        bool early = false;
        // With a display time of 3 and a minimum of 1, a notice that gets a successor at 0.4
        // seconds ends at about 1.0; without a successor it stands for the full 3. The size is
        // read in each round, so late arrivals count.
        while (elapsed < item->displayTime) {
            if (self->rewardQueueListIndex + 1 < static_cast<int32_t>(self->rewardQueueList.size()) && elapsed >= item->minDisplayTime) {
                early = true;
                break;
            }
            co_await engine::NextFrame{};
            if (!self) co_return;
            elapsed += Brisko::Base::MainBase::deltaTime;
        }

        // Disappear.
        const auto* row = QueueRow(type);
        // Without a row the fade is 0, which Fade turns into a nearly immediate disappearance.
        const float fade = row != nullptr ? row->fadeDurationOutSeconds : 0.0f;
        switch (type) {
            case ItemType::OldRewardQueueItem:
                if (self->RewardQueueTemplate) self->RewardQueueTemplate->gameObject()->SetActive(false);
                break;
            case ItemType::NearMissPoints:
                // The fade is not awaited and destroys the clone itself, so the next notice can
                // appear while this one is still fading.
                if (copy) self->FadeOut(copy.get(), fade, true);
                break;
            case ItemType::StuntPoints:
            case ItemType::StuntFailed:
                if (copy) {
                    self->FadeOut(copy.get(), fade, true);
                    // The points were booked at the start of the stunt; the resource text catches
                    // up when the notice leaves.
                    if (UIController* ui = UIController::instance()) ui->UpdateStuntPointsText();
                }
                break;
            case ItemType::Stars:
                if (GUIPanels* panels = GUIPanels::instance()) panels->CloseGUIPanel(GUIPANEL::UiCanvas_MissionTargetReched);
                break;
            case ItemType::Multiplayer_Qualified:
                // The slot is emptied along with the instance, as ShowRaceMessage takes a filled
                // slot for a message on screen.
                if (self->MP_QualifiedIndicator) engine::Object::Destroy(self->MP_QualifiedIndicator.get());
                self->MP_QualifiedIndicator = nullptr;
                break;
            case ItemType::Multiplayer_LapDone:
                if (self->MP_LapIndicator) engine::Object::Destroy(self->MP_LapIndicator.get());
                self->MP_LapIndicator = nullptr;
                break;
            default:
                break;
        }
        // The pause applies after a notice that was cut short; one that stood for its full time is
        // followed without it.
        if (early && quickDelay > 0.0f) {
            co_await engine::Seconds{quickDelay};
            if (!self) co_return;
        }
        LevelController* level = LevelController::instance();
        // When the run is ending, the star notice is the last: the loop is left and the cleanup
        // below discards the notices behind it.
        if (type == ItemType::Stars && level != nullptr && level->RunEnding) break;
        ++self->rewardQueueListIndex;
        // The one-frame gap is taken when another notice waits. After the last one there is no
        // wait between this test and the reset below, so on the main thread no notice can be added
        // to a queue whose routine is about to end.
        if (self->rewardQueueListIndex < static_cast<int32_t>(self->rewardQueueList.size())) {
            co_await engine::NextFrame{};
            if (!self) co_return;
        }
    }
    if (self) {
        // Index -1 allows the next ShowRewardQueueItem to start a fresh routine from entry 0.
        self->rewardQueueList.clear();
        self->rewardQueueListIndex = -1;
        self->rewardQueueCoroutineHandle = {};
    }
}

engine::GameObject* UiCanvas_GamePlay::ShowRaceMessage(engine::Object* asset, engine::Ptr<engine::GameObject>& slot,
                                                        const std::string& text, const std::string& secondText) {
    // Anything but a GameObject, null included, ends here before the slot is touched.
    auto* original = dynamic_cast<engine::GameObject*>(asset);
    // A template that did not load shows nothing; the notice still takes its display time.
    if (original == nullptr) return nullptr;
    if (slot) engine::Object::Destroy(slot.get());
    // Without a stunt view the message hangs under the panel's own transform.
    engine::GameObject* made = engine::Instantiate(original, stuntView ? static_cast<engine::Transform*>(stuntView.get()) : transform());
    slot = made;
    // The main text goes to the instance itself if it has a Text, otherwise to the first one found
    // below it.
    if (auto* t = made->GetComponent<engine::Text>()) t->text(text);
    else if (auto* inChild = made->GetComponentInChildren<engine::Text>()) inChild->text(text);
    // The second text belongs to the first child, which is switched on with it. An empty second
    // text leaves that child in the state the template gave it.
    if (!secondText.empty() && made->transform()->childCount() > 0) {
        engine::Transform* first = made->transform()->GetChild(0);
        if (auto* t2 = first->GetComponent<engine::Text>()) t2->text(secondText);
        first->gameObject()->SetActive(true);
    }
    return made;
}

// ---- flights ----

namespace {

// Held by value in the coroutine's frame, with engine::Ptr for the objects, since these can be
// destroyed during the flight. FlyObjectToPosition fills the struct by position, so the order of
// the fields matters.
struct FlightArgs {
    engine::Ptr<engine::Transform> object;
    engine::Ptr<engine::RectTransform> target;
    bool allowChangingParent;
    bool viewport;
    engine::Vector3 offset;
    float offsetDuration;
    engine::Ptr<engine::AnimationClip> clip;
    bool useDummy;
    bool destroyAtEnd;
};

engine::Vector3 ToWorld(const FlightArgs& a, const engine::Vector3& p) {
    // Positions are kept in viewport space and converted anew for each frame, so the flight stays
    // fixed to the screen while the camera moves. Without a main camera the point passes through
    // unchanged.
    if (!a.viewport) return p;
    engine::Camera* camera = engine::Camera::main();
    return camera != nullptr ? camera->ViewportToWorldPoint(p) : p;
}

engine::Routine Flight(FlightArgs a) {
    engine::Transform* obj = a.object.get();
    if (obj == nullptr || !a.target) co_return;
    engine::Vector3 target = a.target->position();
    engine::Vector3 start = obj->position();
    // Start and target must be in the same space. For a level object flying to a HUD element, that
    // is the viewport of the main camera.
    if (a.viewport) {
        engine::Canvas* canvas = a.target->GetComponentInParent<engine::Canvas>();
        const auto* canvasRect = canvas != nullptr ? canvas->GetComponent<engine::RectTransform>() : nullptr;
        target = Tools::CanvasWorldPosToViewportPoint(target, canvasRect);
        if (engine::Camera* camera = engine::Camera::main()) start = camera->WorldToViewportPoint(start);
    }
    // Keeps the object's own depth, so the flight runs in a plane and the depth of the HUD element
    // does not matter.
    target.z = start.z;
    // World scale back to local scale goes through the parent's matrix (the object's own would also undo
    // its own scale).
    const engine::Vector3 startScale = obj->lossyScale();
    const engine::Matrix4x4 startMatrix = obj->parent() != nullptr ? obj->parent()->worldToLocalMatrix() : engine::Matrix4x4::identity();
    const engine::Quaternion startRotation = obj->localRotation();
    // Detached with its world pose kept, so that a moving or vanishing parent does not take the
    // object along.
    if (a.allowChangingParent) obj->SetParent(nullptr, true);
    // A flying object must not collide with or trigger anything. Colliders are switched on again
    // if the object returns to its pool.
    for (engine::Collider* c : obj->gameObject()->GetComponentsInChildren<engine::Collider>()) {
        if (c->enabled()) c->enabled(false);
    }
    if (Collectable* collectable = obj->GetComponent<Collectable>()) {
        if (EffectPlayer* shine = collectable->distanceShine.get()) shine->gameObject()->SetActive(false);
    }

    // Optional lead-in: the object first moves straight by the offset, given in the same space as
    // start. With a duration of 0 this is skipped, and the offset is not applied.
    if (a.offsetDuration > 0.0f) {
        for (float t = 0.0f; t < a.offsetDuration;) {
            co_await engine::NextFrame{};
            if (!a.object) co_return;
            t += Brisko::Base::MainBase::deltaTime;
            a.object->position(ToWorld(a, start + a.offset * std::min(1.0f, t / a.offsetDuration)));
        }
        // The flight proper begins where the lead-in ended, so angle and distance are taken after
        // this.
        start = start + a.offset;
    }
    if (!a.object) co_return;
    obj = a.object.get();
    // Angle and distance map the clip's curve onto the line from start to target: in the clip, (0,
    // 0) is the start and (1, 0) the target.
    const float angle = std::atan2(target.y - start.y, target.x - start.x);
    const float distance = engine::Vector2(target.x - start.x, target.y - start.y).magnitude();
    engine::GameObject* dummy = nullptr;
    engine::GameObject* animated = obj->gameObject();
    // With a dummy the clip moves an empty object, and its pose is read and transferred in each
    // frame. Without one the clip drives the object itself, and start and target have no further
    // influence.
    if (a.useDummy) {
        dummy = engine::GameObject::Create("dummy");
        dummy->transform()->localPosition(engine::Vector3());
        animated = dummy;
    }
    engine::Ptr<engine::GameObject> dummyPtr(dummy);
    engine::Animation* anim = animated->GetComponent<engine::Animation>();
    // Remembered so that an object going back to its pool loses a component that was added just
    // for this flight.
    const bool addedAnim = anim == nullptr;
    if (anim == nullptr) anim = animated->AddComponent<engine::Animation>();
    float length = 0.0f;
    // With no clip the length stays 0: the loop is skipped, and with a dummy the object goes
    // straight to the target.
    if (a.clip) {
        anim->AddClip(a.clip.get(), a.clip->name());
        anim->Play(a.clip->name());
        // Applies the first pose at once instead of with the next animation step.
        anim->Sample();
        length = a.clip->length();
    }
    const float c = std::cos(angle), s = std::sin(angle);
    for (float t = 0.0f; t < length;) {
        co_await engine::NextFrame{};
        // A break, not a co_return: the dummy must still be destroyed below.
        if (!a.object) break;
        t += Brisko::Base::MainBase::deltaTime;
        if (dummyPtr) {
            const engine::Vector3 d = dummyPtr->transform()->localPosition();
            // Rotates the clip's point by the angle and stretches it by the distance. From (0, 0)
            // to (3, 4) the distance is 5, cosine 0.6 and sine 0.8: the clip point (0.5, 0.2)
            // lands at (0.7, 2.6), and (1, 0) exactly on the target.
            const engine::Vector3 p(start.x + (d.x * c - d.y * s) * distance, start.y + (d.x * s + d.y * c) * distance, start.z);
            a.object->position(ToWorld(a, p));
            const engine::Vector3 ds = dummyPtr->transform()->localScale();
            // The clip's scale is a factor on the object's world scale at the start; the matrix
            // brings the product back to local scale.
            a.object->localScale(startMatrix.MultiplyVector(engine::Vector3(startScale.x * ds.x, startScale.y * ds.y, startScale.z * ds.z)));
            a.object->localRotation(startRotation * dummyPtr->transform()->localRotation());
        }
    }
    if (a.object) {
        // Puts the object exactly on the target at its starting scale, since the last frame need
        // not hit the clip's end.
        if (dummyPtr) {
            a.object->localScale(startMatrix.MultiplyVector(startScale));
            a.object->position(ToWorld(a, target));
        }
        LaneObject* lane = a.object->GetComponent<LaneObject>();
        // Pool objects are reused, so what the flight changed is put right before the return:
        // colliders on, scale 1, added animation removed. This branch comes before destroyAtEnd,
        // because a pooled object must not be destroyed here.
        if (lane != nullptr && lane->MyPoolItem != nullptr) {
            for (engine::Collider* col : a.object->gameObject()->GetComponentsInChildren<engine::Collider>(true)) col->enabled(true);
            a.object->localScale({1.0f, 1.0f, 1.0f});
            if (!dummyPtr && addedAnim) engine::Object::Destroy(anim);
            lane->MyPoolItem->ReturnToPool();
        } else if (a.destroyAtEnd) {
            // Hidden first, so that it is out of view even if the destruction takes effect later.
            a.object->gameObject()->SetActive(false);
            engine::Object::Destroy(a.object->gameObject());
        }
    }
    // Reached on the normal end as well as when the object vanished midway; there is no other exit
    // once the dummy exists.
    if (dummyPtr) engine::Object::Destroy(dummyPtr.get());
}

engine::Routine Fade(engine::Ptr<engine::Transform> parent, float duration, bool destroyAtEnd) {
    if (!parent) co_return;
    std::vector<engine::Graphic*> found = parent->gameObject()->GetComponentsInChildren<engine::Graphic>();
    std::vector<engine::Ptr<engine::Graphic>> graphics;
    float a = 0.0f;
    // Collects the active graphics once, at the start; ones that appear later are not faded. Held
    // as engine::Ptr, since single graphics may be destroyed during the fade.
    for (engine::Graphic* g : found) {
        if (!g->isActiveAndEnabled()) continue;
        graphics.emplace_back(g);
        // The highest alpha decides how long the loop runs; fainter graphics reach 0 earlier and
        // are held there.
        a = std::max(a, g->color().a);
    }
    // Alpha lost per second. With a duration of 0.5 it is 2, so a frame of 0.1 seconds takes 0.2:
    // alpha 1 is gone after five such frames, alpha 0.4 after two. Durations up to 0.01 use a very
    // high speed, which also avoids dividing by 0.
    const float speed = duration > 0.01f ? 1.0f / duration : 10000.0f;
    // Without visible graphics the loop is skipped, and destruction follows without a wait.
    while (a > 0.0f) {
        co_await engine::NextFrame{};
        if (!parent) co_return;
        const float step = Brisko::Base::MainBase::deltaTime * speed;
        a = std::max(0.0f, a - step);
        for (auto& g : graphics) {
            if (!g) continue;
            engine::Color col = g->color();
            col.a = std::max(0.0f, col.a - step);
            g->color(col);
        }
    }
    if (destroyAtEnd && parent) engine::Object::Destroy(parent->gameObject());
}

}  // namespace

void UiCanvas_GamePlay::FlyObjectToPosition(engine::Transform* objectToFly, engine::RectTransform* targetRect, bool allowChangingParent,
                                            bool viewportPosition, engine::Vector3 startPositionOffset, float startPositionOffsetDuration,
                                            Enums::FlightAnimationCurves flightCurve, bool useDummyObject, bool destroyAtEnd) {
    const int32_t clips = static_cast<int32_t>(FlightAnimationCurves.size());
    const int32_t n = static_cast<int32_t>(flightCurve);
    int32_t index = 0;
    // A value of 2 with three clips selects index 1. Random, or a value beyond the list, draws a
    // clip instead; with an empty list index stays 0 and is not used.
    if (n >= 1 && n <= clips) {
        index = n - 1;
    } else if (clips > 0) {
        index = LevelController::RandomInt(0, clips - 1, static_cast<uint8_t>(4));
    }
    FlightArgs args{objectToFly, targetRect, allowChangingParent, viewportPosition, startPositionOffset, startPositionOffsetDuration,
                    clips > 0 ? FlightAnimationCurves[static_cast<size_t>(index)] : engine::Ptr<engine::AnimationClip>(),
                    useDummyObject, destroyAtEnd};
    // No handle is kept and the flight does not refer to the panel, so it goes on after the panel
    // closes and ends early if the flying object is destroyed.
    engine::RoutineScheduler::Shared().Run(Flight(std::move(args)), engine::Segment::Update);
}

engine::RoutineHandle UiCanvas_GamePlay::FadeOut(engine::Transform* parent, float duration, bool destroyAtEnd) {
    // The returned handle lets the caller follow the fade. NoticeRoutine ignores it, as the
    // routine looks after the object by itself.
    return engine::RoutineScheduler::Shared().Run(Fade(engine::Ptr<engine::Transform>(parent), duration, destroyAtEnd),
                                                  engine::Segment::LateUpdate);
}
