/*
 * Teaches moves during a run by freezing time behind a tutorial panel until the right swipe
 * arrives, and explains menu screens through a separate panel. StartWaitingForInput records the
 * awaited swipe, Update compares it with the player's last swipe frame by frame, and InputReceived
 * clears the wait and lets time run again. The glide and stunt coroutines put such waits into
 * longer sequences. Because the component destroys itself once the tutorials are finished, a
 * coroutine tests its engine::Ptr after a wait before it touches the component again.
 */
#include "data/TutorialSystem.h"

#include <cmath>
#include <limits>
#include <utility>

#include "assets/ResLoad.h"
#include "assets/ResLoadBase.h"
#include "core/GameUtil.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/MainBase.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/serialize/EnumNames.h"
#include "engine/time/Time.h"
#include "level/Block.h"
#include "level/Collectable.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "runner/BasicRunnerController.h"
#include "runner/MainCharacterController.h"
#include "runner/MovementController.h"
#include "ui/GUIPanels.h"
#include "ui/InputHandler.h"

using Brisko::Base::GLOBALTYPE;
using Brisko::Base::GUIPANEL;
using Brisko::Base::GUIPanelsBase;
using Brisko::UserDataHandling::IntValueFlag;

namespace {

constexpr std::string_view kAssetPath = "XFiles/TutorialAsset";
// How far ahead the letter search looks, and its step.
constexpr float kLetterSearchRange = 500.0f;
// The search probes 0, 5, 10 and so on up to 495 units ahead, 100 positions at most. A block
// shorter than one step can fall between two probes.
constexpr float kLetterSearchStep = 5.0f;
// The stunt tutorial: how long its panel shows (unscaled seconds), how often it looks for the next coin,
// and how far ahead along the run a coin counts.
constexpr float kStuntPanelTime = 3.0f;
constexpr float kStuntCoinCheckInterval = 0.05f;
constexpr float kStuntCoinRange = 6.0f;

UserData* Store() {
    DataHandler* data = DataHandler::instance();
    return data != nullptr ? data->userData() : nullptr;
}
// Without a store a flag reads as unset and SetFlag drops the write, so a tutorial then counts as
// not done.
bool Flag(IntValueFlag flag) {
    const UserData* store = Store();
    return store != nullptr && store->getIntFlag(flag);
}
void SetFlag(IntValueFlag flag) {
    if (UserData* store = Store()) store->setIntFlag(flag, true);
}

GUIPanelsBase* Panels() { return GUIPanelsBase::instance(); }
bool PanelOpen(GUIPANEL panel) {
    const GUIPanelsBase* panels = Panels();
    return panels != nullptr && panels->isPanelActive(panel);
}
// Panels open asynchronously, so code asking whether a panel has gone needs this form: PanelOpen
// is also false while the panel is still loading.
bool PanelOpenOrLoading(GUIPANEL panel) {
    const GUIPanelsBase* panels = Panels();
    return panels != nullptr && panels->isPanelActiveOrLoading(panel);
}
void OpenTutorialPanel(TutorialType kind) {
    if (GUIPanelsBase* panels = Panels()) panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Tutorial, UiCanvas_Tutorial::GetArgs(kind));
}

MainCharacterController* PlayerHub() {
    const LevelController* level = LevelController::instance();
    return level != nullptr ? level->MainCharacterController.get() : nullptr;
}
MovementController* ActiveController() {
    MainCharacterController* hub = PlayerHub();
    return hub != nullptr ? hub->ActiveController.get() : nullptr;
}
BasicRunnerController* PlayerRunner() {
    MainCharacterController* hub = PlayerHub();
    return hub != nullptr ? hub->BasicRunner.get() : nullptr;
}
void SetControl(MovementController* controller, Enums::CONTROLSTATE state) {
    if (controller != nullptr) controller->ControlState = state;
}
// The hub keeps its last swipe until it is cleared, and a leftover one would answer the next
// request at once.
void ClearLastSwipe() {
    if (MainCharacterController* hub = PlayerHub()) hub->lastSwipeType = Enums::SWIPETYPE::None;
}
void SetCharacterAnimatorEnabled(bool enabled) {
    MainCharacterController* hub = PlayerHub();
    if (hub == nullptr) return;
    if (engine::Animator* animator = hub->MyAnimator.get()) animator->enabled(enabled);
}

// The stunt tutorial's movement block: no input, no running action, no forward step.
void BlockMovement(BasicRunnerController* runner) {
    // One call sets these values once and does not hold them, so StuntTutorial repeats it in each
    // frame of the waits that must keep the character still.
    if (runner == nullptr) return;
    runner->ControlState = Enums::CONTROLSTATE::MovementControl;
    runner->ForceStopAllMovement();
    runner->Movement = engine::Vector3();
}

const GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

// The run's progress in its current mission.
int32_t CurrentMissionProgress() {
    // A missing Main or missing statistics also gives 0, which CollectableInfo takes as no
    // progress yet and goes on waiting.
    const Main* main = Main::instance();
    const RuntimeStatistics* stats = main != nullptr ? main->RuntimeStatisticsValues : nullptr;
    return stats != nullptr ? stats->CurrentMissionProgress(-1, false) : 0;
}

}  // namespace

// ---- the asset ----

void TutorialAsset::IncreaseTutorialCount(int32_t id, GLOBALTYPE trigger) {
    // Entries sharing the same id and trigger are all raised, not just the first.
    for (TutorialState& state : tutorialStates)
        if (state.tutorialId == id && state.triggerType == trigger) ++state.triggerCount;
}

// Counts entries that reached their required number, not how often the trigger fired. With two
// matching entries that require 1 and 3, the result is 1 after the first trigger and 2 after the
// third. An entry that requires 0 counts from the start.
int32_t TutorialAsset::TutorialDoneCount(int32_t id, GLOBALTYPE trigger) const {
    int32_t count = 0;
    for (const TutorialState& state : tutorialStates)
        if (state.tutorialId == id && state.triggerType == trigger && state.triggerCount >= state.requiredCount) ++count;
    return count;
}

// Returns a copy of the first match, so changing the result does not touch the asset. No match is
// logged and gives a default state.
TutorialState TutorialAsset::FindTutorial(int32_t id, GLOBALTYPE trigger) const {
    for (const TutorialState& state : tutorialStates)
        if (state.tutorialId == id && state.triggerType == trigger) return state;
    Log::WriteError("Tutorial not found " + engine::EnumToString(trigger));
    return {};
}

// The counts live in the asset, not in the component. Awake clears them so that a new component
// does not carry on from those of an earlier one if the asset is still loaded.
void TutorialAsset::ResetTriggerCounts() {
    for (TutorialState& state : tutorialStates) state.triggerCount = 0;
}

void TutorialAsset::RegisterType() {
    // The initializer of a local static runs once, so repeated calls register the type a single
    // time.
    static const bool registered = [] {
        engine::ScriptableObject::Register<TutorialAsset>("TutorialAsset");
        return true;
    }();
    (void)registered;
}

// ---- the target registry ----

std::vector<MenuTutorialTargets::Entry>& MenuTutorialTargets::Entries() {
    // Built on first use, so screens may register from static initializers in any order.
    static std::vector<Entry> entries;
    return entries;
}

// A panel and name pair is unique: registering it again swaps the provider in place, so a screen
// may register repeatedly without the list growing.
void MenuTutorialTargets::Register(GUIPANEL panel, std::string_view name, Provider provider) {
    for (Entry& entry : Entries()) {
        if (entry.panel == panel && entry.name == name) {
            entry.provider = std::move(provider);
            return;
        }
    }
    Entries().push_back({panel, std::string(name), std::move(provider)});
}

// The pointer leads into the vector and may dangle after a Register that adds an entry; use it at
// once and do not store it.
const MenuTutorialTargets::Provider* MenuTutorialTargets::Find(GUIPANEL panel, std::string_view name) {
    for (const Entry& entry : Entries())
        if (entry.panel == panel && entry.name == name) return &entry.provider;
    return nullptr;
}

// ---- the component ----

TutorialSystem* TutorialSystem::GetOrCreate() {
    // Null until MainBase exists, so callers must test the result. The instance pointer is set by
    // Awake, not here.
    if (instance_ != nullptr) return instance_;
    Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance();
    if (main == nullptr) return nullptr;
    return main->gameObject()->AddComponent<TutorialSystem>();
}

void TutorialSystem::Awake() {
    if (instance_ != nullptr && instance_ != this) Log::WriteError("Multiple instances of TutorialSystem");
    // The newest component wins even after the error above, so OnDestroy and Done clear the
    // pointer only when it is their own.
    instance_ = this;
    tutorialAsset = ResLoadBase::LoadBundleAsset<TutorialAsset>(kAssetPath, ".asset", 0);
    waitForSwipe = Enums::SWIPETYPE::None;
    triggerType = GLOBALTYPE::None;
    waitForTutorialPanel = false;
    if (TutorialAsset* asset = tutorialAsset.get()) asset->ResetTriggerCounts();
}

void TutorialSystem::OnDestroy() {
    CancelAllTutorials();
    if (instance_ == this) instance_ = nullptr;
}

void TutorialSystem::Done() {
    // Cleared before the destruction is requested, so GetOrCreate makes a fresh component from
    // here on and does not hand out the one on its way out.
    if (instance_ == this) instance_ = nullptr;
    engine::Object::Destroy(this);
}

// The coroutines clear their own handle before they call this, so that they no longer count as
// running themselves.
void TutorialSystem::FinishWhenIdle() {
    if (Flag(IntValueFlag::TutorialDone) && !waitForTutorialPanel && waitForSwipe == Enums::SWIPETYPE::None &&
        !CollectableInfoRunning() && !GlideTutorialRunning() && !StuntTutorialRunning()) {
        Done();
    }
}

void TutorialSystem::Update() {
    if (waitForSwipe != Enums::SWIPETYPE::None) {
        // Repeated in each frame of the wait, so time stays frozen even if other code changes the
        // scale in between.
        Main::SetTimescale(0.0f, false);
        MainCharacterController* hub = PlayerHub();
        MovementController* active = ActiveController();
        if (PanelOpen(GUIPANEL::UiCanvas_Tutorial)) {
            // Swipes are ignored for a minimum time, so that the panel can be read. It counts in
            // unscaled time, as scaled time stands still, and only while the panel is really open.
            // With 0.25 s and frames of 0.125 s, two frames use it up and the third compares the
            // last swipe.
            if (minimumDisplayTimeLeft > 0.0f) {
                SetControl(active, Enums::CONTROLSTATE::MovementControl);
                minimumDisplayTimeLeft -= Brisko::Base::MainBase::unscaledDeltaTime;
            } else if (hub != nullptr && hub->lastSwipeType == waitForSwipe) {
                InputReceived(false);
            } else {
                SetControl(active, Enums::CONTROLSTATE::FullControl);
            }
            // Still waiting means that there was no swipe, a wrong one or one that came too early.
            // Its movement is stopped and it is forgotten, so it neither moves the character nor
            // counts later. After the right swipe waitForSwipe is None and this is skipped, which
            // lets that movement go on.
            if (waitForSwipe != Enums::SWIPETYPE::None) {
                if (active != nullptr) active->ForceStopAllMovement();
                ClearLastSwipe();
            }
        }
        if (waitForSwipe != Enums::SWIPETYPE::None &&
            (PanelOpenOrLoading(GUIPANEL::UiCanvas_Home) || !PanelOpenOrLoading(GUIPANEL::UiCanvas_Tutorial))) {
            // The wait is given up because the home screen came up or the panel vanished. Clearing
            // the trigger first keeps InputReceived from counting the step as performed.
            triggerType = GLOBALTYPE::None;
            InputReceived(true);
        }
    } else if (waitForTutorialPanel) {
        Main::SetTimescale(0.0f, false);
        if (!PanelOpenOrLoading(GUIPANEL::UiCanvas_Tutorial)) {
            // Has to run while waitForTutorialPanel is still true, because InputReceived calls
            // Done only under that condition. With the flag cleared first, a finished tutorial
            // would leave the component alive here.
            InputReceived(true);
            waitForTutorialPanel = false;
            GameUtil::PlaySlowMotion(0.6f, 0.1f, 1.0f);
        }
    }
}

void TutorialSystem::StartWaitingForInput(GLOBALTYPE trigger, bool allowSkipping) {
    // Only one wait runs at a time and further requests are dropped. The stunt loop relies on this
    // when it asks again on its next check.
    if (waitForSwipe != Enums::SWIPETYPE::None) return;
    Enums::SWIPETYPE awaited = Enums::SWIPETYPE::None;
    switch (trigger) {
        case GLOBALTYPE::WaitForSwipeUpTrigger: awaited = Enums::SWIPETYPE::Up; break;
        case GLOBALTYPE::WaitForSwipeDownTrigger: awaited = Enums::SWIPETYPE::Down; break;
        case GLOBALTYPE::WaitForSwipeLeftTrigger: awaited = Enums::SWIPETYPE::Left; break;
        case GLOBALTYPE::WaitForSwipeRightTrigger: awaited = Enums::SWIPETYPE::Right; break;
        case GLOBALTYPE::WaitForHoldTrigger: awaited = Enums::SWIPETYPE::Hold; break;
        default:
            Log::WriteError("Unhandled tutorial trigger " + engine::EnumToString(trigger));
            waitForSwipe = Enums::SWIPETYPE::None;
            return;
    }
    MainCharacterController* hub = PlayerHub();
    // The player has just made the awaited swipe unprompted, so the step is counted and the game
    // is not paused.
    if (allowSkipping && hub != nullptr && hub->lastSwipeType == awaited) {
        if (TutorialAsset* asset = tutorialAsset.get()) asset->IncreaseTutorialCount(tutorialId, trigger);
        if (GUIPanelsBase* panels = Panels()) panels->CloseGUIPanel(GUIPANEL::UiCanvas_Tutorial);
        waitForSwipe = Enums::SWIPETYPE::None;
        return;
    }
    waitForSwipe = awaited;
    triggerType = trigger;
    SetCharacterAnimatorEnabled(false);
    Main::SetTimescale(0.0f, true);
    const GeneralConfigsAsset* tuning = Tuning();
    // Without the tuning asset the minimum is 0, and a swipe is accepted as soon as the panel is
    // open.
    minimumDisplayTimeLeft = tuning != nullptr ? tuning->uiSettings.TutorialInputDisableTime : 0.0f;
    // The panel must be requested in the same call that starts the wait, because Update gives up a
    // wait whose panel is neither open nor loading.
    OpenTutorialPanel(TutorialType::Movement);
}

void TutorialSystem::InputReceived(bool force) {
    if (!force) {
        const MovementController* active = ActiveController();
        // A swipe made while input is locked does not count: the wait stays in place and Update
        // then drops the swipe. Forced calls skip this test, since they end the wait whatever the
        // control state is.
        if (active == nullptr || !Enums::HasControl(active->ControlState, Enums::CONTROLSTATE::InputControl)) return;
    }
    // None marks a wait that was given up or a panel that was simply closed; nothing is counted
    // then.
    if (triggerType != GLOBALTYPE::None) {
        if (TutorialAsset* asset = tutorialAsset.get()) asset->IncreaseTutorialCount(tutorialId, triggerType);
    }
    if (PanelOpen(GUIPANEL::UiCanvas_Tutorial)) {
        GUIPanelsBase* panels = Panels();
        if (auto* panel = dynamic_cast<UiCanvas_Tutorial*>(panels->GetInstance(GUIPANEL::UiCanvas_Tutorial))) panel->HideAll();
        panels->CloseGUIPanel(GUIPANEL::UiCanvas_Tutorial);
    }
    triggerType = GLOBALTYPE::None;
    waitForSwipe = Enums::SWIPETYPE::None;
    ClearLastSwipe();
    SetCharacterAnimatorEnabled(true);
    Main::SetTimescale(1.0f, true);
    if (Flag(IntValueFlag::TutorialDone) && waitForTutorialPanel && !CollectableInfoRunning() && !StuntTutorialRunning()) {
        Done();
    }
}

void TutorialSystem::TriggerTutorialDone(GLOBALTYPE trigger) {
    TutorialAsset* asset = tutorialAsset.get();
    if (asset == nullptr) return;
    asset->IncreaseTutorialCount(tutorialId, trigger);
    // With requiredCount 2, the first call leaves the done count at 0 and the second raises it to
    // 1; only then is tutorialEnd looked at. The done count is tested first, so FindTutorial is
    // sure to find an entry and logs no error.
    if (asset->TutorialDoneCount(tutorialId, trigger) > 0 && asset->FindTutorial(tutorialId, trigger).tutorialEnd) {
        SetFlag(IntValueFlag::TutorialDone);
        Done();
    }
}

// Opens the panel synchronously when it is neither open nor loading, so a call may have a visible
// effect. During a load it returns null, which is why CollectableInfo waits for the panel to be
// open before calling.
UiCanvas_Tutorial* TutorialSystem::GetTutorialPanel() {
    GUIPanelsBase* panels = Panels();
    if (panels == nullptr) return nullptr;
    if (auto* open = dynamic_cast<UiCanvas_Tutorial*>(panels->GetInstance(GUIPANEL::UiCanvas_Tutorial))) return open;
    if (panels->isPanelActiveOrLoading(GUIPANEL::UiCanvas_Tutorial)) {
        Log::WriteError(
            "Tried to get tutorial panel but load was still ongoing, should wait for load to end before calling this");
        return nullptr;
    }
    return dynamic_cast<UiCanvas_Tutorial*>(panels->ShowGUIPanel(GUIPANEL::UiCanvas_Tutorial));
}

void TutorialSystem::CancelAllTutorials() {
    if (stuntTutorialHandle.IsValid()) {
        engine::StopCoroutine(*this, stuntTutorialHandle);
        stuntTutorialHandle.Clear();
    }
    if (glideTutorialHandle.IsValid()) {
        engine::StopCoroutine(*this, glideTutorialHandle);
        glideTutorialHandle.Clear();
        // A stopped coroutine no longer reaches its own ending, so the awaited swipe is dropped
        // here; otherwise Update would go on waiting for it. GlideTutorialDone stays unset.
        waitForSwipe = Enums::SWIPETYPE::None;
        triggerType = GLOBALTYPE::None;
        ClearLastSwipe();
    }
}

// ---- collectable information ----

std::string TutorialSystem::FindLetterAhead() {
    const LevelController* level = LevelController::instance();
    const engine::Transform* player = Gval::PlayerTransform.get();
    char16_t letter = 0;
    if (level != nullptr && player != nullptr) {
        const float start = player->position().z;
        const Block* previous = nullptr;
        // Stops after the first block that holds a letter. The loop over the objects runs to its
        // end, so of several letters in one block the last listed is returned.
        for (float distance = 0.0f; distance < kLetterSearchRange && letter == 0; distance += kLetterSearchStep) {
            const Block* block = level->GetBlockFromPositionZ(start + distance, false);
            // Neighbouring probes often hit the same block, which is searched only once. A gap
            // without a block is stepped over and does not end the search.
            if (block == nullptr || block == previous) continue;
            previous = block;
            for (const engine::Ptr<LaneObject>& object : block->MyLaneObjects) {
                const LaneObject* laneObject = object.get();
                if (laneObject == nullptr || laneObject->ObjectType != Enums::LaneObjectType::Collectable_Letter) continue;
                const Collectable* collectable = laneObject->GetComponent<Collectable>();
                if (collectable != nullptr && collectable->letter != 0) letter = collectable->letter;
            }
        }
    }
    // With no letter in range, or no level or player, the panel still gets a letter to show.
    if (letter == 0) return "I";
    // Letters are ASCII capitals; anything else is written as UTF-8.
    std::string text;
    if (letter < 0x80) {
        text.push_back(static_cast<char>(letter));
    } else if (letter < 0x800) {
        // For example, 0xC4 gives 0xC0 | 3 = 0xC3 here and 0x80 | 0x04 = 0x84 on the next line.
        text.push_back(static_cast<char>(0xC0 | (letter >> 6)));
        text.push_back(static_cast<char>(0x80 | (letter & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xE0 | (letter >> 12)));
        text.push_back(static_cast<char>(0x80 | ((letter >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (letter & 0x3F)));
    }
    return text;
}

void TutorialSystem::ShowCollectableInfoDelay(float delay, TutorialType kind) {
    // A new request replaces the pending one, whereas the glide and stunt tutorials ignore a
    // second start while they run.
    if (collectableInfoHandle.IsValid()) {
        engine::StopCoroutine(*this, collectableInfoHandle);
        collectableInfoHandle.Clear();
    }
    collectableInfoHandle = engine::StartCoroutine(*this, CollectableInfo(engine::Ptr<TutorialSystem>(this), delay, kind));
}

engine::Routine TutorialSystem::CollectableInfo(engine::Ptr<TutorialSystem> self, float delay, TutorialType kind) {
    co_await engine::Seconds{delay};
    if (!self) co_return;
    std::string letter;
    // Looked up before the panel is requested, because the player runs on while it loads and might
    // pass the letter.
    if (kind == TutorialType::CollectLetter) letter = FindLetterAhead();
    OpenTutorialPanel(kind);
    GameUtil::PlaySlowMotion(0.3f, 0.5f, 0.0f);
    if (kind == TutorialType::CollectLetter) {
        // Ends when the panel is open, and also when it is neither open nor loading any more, so a
        // load that was given up cannot hold the coroutine here.
        while (PanelOpenOrLoading(GUIPANEL::UiCanvas_Tutorial) && !PanelOpen(GUIPANEL::UiCanvas_Tutorial))
            co_await engine::NextFrame{};
        if (!self) co_return;
        if (PanelOpen(GUIPANEL::UiCanvas_Tutorial)) {
            if (UiCanvas_Tutorial* panel = self->GetTutorialPanel()) panel->ShowLetterInfo(letter);
        }
    }
    while (CurrentMissionProgress() <= 0) co_await engine::NextFrame{};
    if (!self) co_return;
    // The handle is kept until the mission shows progress. Until then it marks the information as
    // running, which keeps FinishWhenIdle and InputReceived from removing the component.
    self->collectableInfoHandle.Clear();
    self->FinishWhenIdle();
}

// ---- glide ----

void TutorialSystem::StartGlideTutorial() {
    if (GlideTutorialRunning()) return;
    glideTutorialHandle = engine::StartCoroutine(*this, GlideTutorial(engine::Ptr<TutorialSystem>(this)));
}

engine::Routine TutorialSystem::GlideTutorial(engine::Ptr<TutorialSystem> self) {
    // Controls stay locked until the level is ready and the short pause after it is over, so early
    // swipes cannot disturb the first step.
    SetControl(ActiveController(), Enums::CONTROLSTATE::MovementControl);
    for (;;) {
        const LevelController* level = LevelController::instance();
        if (level == nullptr || level->InitializeDone()) break;
        co_await engine::NextFrame{};
    }
    co_await engine::Seconds{0.5f};
    if (!self) co_return;

    if (GUIPanelsBase* panels = Panels(); panels != nullptr && panels->isPanelActive(GUIPANEL::UiCanvas_MissionTargetInfo))
        panels->CloseGUIPanel(GUIPANEL::UiCanvas_MissionTargetInfo);
    ClearLastSwipe();
    SetControl(ActiveController(), Enums::CONTROLSTATE::FullControl);
    // Skipping is off, so the player has to swipe again even after an earlier swipe up. The loop
    // below ends on the right swipe and also when Update gives up the wait; the sequence goes on
    // in both cases.
    self->StartWaitingForInput(GLOBALTYPE::WaitForSwipeUpTrigger, false);
    while (self && self->waitForSwipe == Enums::SWIPETYPE::Up) co_await engine::NextFrame{};
    if (!self) co_return;

    SetControl(ActiveController(), Enums::CONTROLSTATE::MovementControl);
    if (BasicRunnerController* runner = PlayerRunner()) {
        runner->SetGlidingEnabled(true);
        // The loop below waits until the angle has come down from 90 to 0 or less. Nothing here
        // lowers it, so time must be running and the runner must do it.
        runner->JumpAngle = 90.0f;
    }
    for (;;) {
        BasicRunnerController* runner = PlayerRunner();
        if (runner == nullptr || runner->JumpAngle <= 0.0f) break;
        runner->SetGlidingEnabled(true);
        co_await engine::NextFrame{};
    }
    // The finger may still be down from the swipe. Time is held until it is lifted, so that the
    // hold asked for next begins with a new touch.
    for (;;) {
        const Brisko::Input::InputHandlerBase* input = Brisko::Input::InputHandlerBase::instance();
        if (input == nullptr || input->touchCount <= 0) break;
        Main::SetTimescale(0.0f, true);
        co_await engine::NextFrame{};
    }
    if (!self) co_return;

    ClearLastSwipe();
    SetControl(ActiveController(), Enums::CONTROLSTATE::FullControl);
    self->StartWaitingForInput(GLOBALTYPE::WaitForHoldTrigger, false);
    while (self && self->waitForSwipe == Enums::SWIPETYPE::Hold) {
        if (BasicRunnerController* runner = PlayerRunner()) runner->SetGlidingEnabled(true);
        SetControl(ActiveController(), Enums::CONTROLSTATE::FullControl);
        co_await engine::NextFrame{};
    }
    if (!self) co_return;

    // By now InputReceived has switched the animator on again, so the trigger reaches an enabled
    // animator. The cape is triggered separately to match.
    if (MainCharacterController* hub = PlayerHub()) {
        if (engine::Animator* animator = hub->MyAnimator.get()) animator->SetTrigger(MovementController::GlideID);
        hub->SetCapeTrigger(MovementController::GlideID);
    }
    self->waitForSwipe = Enums::SWIPETYPE::None;
    self->triggerType = GLOBALTYPE::None;
    ClearLastSwipe();
    // Saved only at the very end, so a cancelled glide tutorial is not recorded as done.
    SetFlag(IntValueFlag::GlideTutorialDone);
    self->glideTutorialHandle.Clear();
    if (Flag(IntValueFlag::TutorialDone) && !self->waitForTutorialPanel && !self->CollectableInfoRunning()) self->Done();
}

// ---- stunt ----

void TutorialSystem::StartStuntTutorial() {
    if (StuntTutorialRunning()) return;
    stuntTutorialHandle = engine::StartCoroutine(*this, StuntTutorial(engine::Ptr<TutorialSystem>(this)));
}

engine::Routine TutorialSystem::StuntTutorial(engine::Ptr<TutorialSystem> self) {
    // 1. On the closest lane, held there while a lane change still runs.
    if (BasicRunnerController* runner = PlayerRunner()) {
        // Position, CurrentLane and camera are set together because step 6 compares the lanes of
        // the coins with CurrentLane.
        const int32_t lane = LevelController::GetClosestLane(runner->transform()->position().x);
        engine::Vector3 position = runner->transform()->position();
        position.x = LevelController::GetLaneXPos(lane, 1);
        runner->transform()->position(position);
        runner->CurrentLane = lane;
        runner->AdjustCameraToLane(lane);
        BlockMovement(runner);
    }
    for (;;) {
        BasicRunnerController* runner = PlayerRunner();
        if (runner == nullptr || !runner->LaneChangeInProgress) break;
        BlockMovement(runner);
        co_await engine::NextFrame{};
    }
    // 2. Until the stunt itself starts.
    for (;;) {
        // A missing runner ends this wait as well; the later steps fetch the runner again and test
        // it.
        const BasicRunnerController* runner = PlayerRunner();
        if (runner == nullptr || runner->StuntState == Enums::StuntState::PerformingStunt) break;
        co_await engine::NextFrame{};
    }
    if (!self) co_return;

    // 3. The stunt panel, time held while it loads.
    OpenTutorialPanel(TutorialType::Stunt);
    for (;;) {
        // Counts every panel being loaded, not just the tutorial's, so time is held until all
        // loads are over.
        const GUIPanelsBase* panels = Panels();
        if (panels == nullptr || panels->loadingPanelsCount() <= 0) break;
        Main::SetTimescale(0.0f, true);
        BlockMovement(PlayerRunner());
        co_await engine::NextFrame{};
    }
    if (!self) co_return;

    // 4. and 5. Shown for 3 s of unscaled time (not counting while the pause menu is up), then closed.
    UiCanvas_Tutorial* panel = self->tutorialCanvas.get();
    // The cached canvas is preferred and the panel registry is the fallback. If neither has it,
    // the timed display is skipped and control is returned at once.
    if (panel == nullptr && Panels() != nullptr)
        panel = dynamic_cast<UiCanvas_Tutorial*>(Panels()->GetInstance(GUIPANEL::UiCanvas_Tutorial));
    if (panel != nullptr) {
        float left = kStuntPanelTime;
        for (;;) {
            // While the pause menu is up, neither the countdown nor the time scale is touched, so
            // the menu's own handling of time is left alone. With frames of 0.25 s the 3 s are
            // used up on the twelfth pass. Closing the panel earlier ends the loop too.
            if (!PanelOpenOrLoading(GUIPANEL::UiCanvas_PauseMenu)) {
                left -= Brisko::Base::MainBase::unscaledDeltaTime;
                Main::SetTimescale(0.0f, true);
            }
            BlockMovement(PlayerRunner());
            if (!(PanelOpenOrLoading(GUIPANEL::UiCanvas_Tutorial) && left > 0.0f)) break;
            co_await engine::NextFrame{};
        }
        if (!self) co_return;
        if (GUIPanelsBase* panels = Panels()) panels->CloseGUIPanel(GUIPANEL::UiCanvas_Tutorial);
    }

    // 6. Control back; while the stunt runs, a swipe is asked for whenever the next coin is on another lane.
    SetControl(PlayerRunner(), Enums::CONTROLSTATE::FullControl);
    // Time is restarted only when it stands still, so a slow motion already running keeps its own
    // scale.
    if (engine::Time::timeScale() <= 0.0f) Main::SetTimescale(1.0f, true);
    for (;;) {
        BasicRunnerController* runner = PlayerRunner();
        if (runner == nullptr || !runner->StuntInProgress()) break;
        const engine::Vector3 at = runner->transform()->position();
        const LaneObject* closest = nullptr;
        float closestDistance = std::numeric_limits<float>::infinity();
        for (const BasicRunnerController::StuntCollectable& coin : runner->stuntCoins) {
            const LaneObject* object = coin.laneObj.get();
            if (object == nullptr || !object->gameObject()->activeInHierarchy()) continue;
            // Distance counts along z only. With the player at 100 and coins at 99, 103, 105 and
            // 107, the distances are -1, 3, 5 and 7: the first lies behind, the last is beyond the
            // range of 6, and 103 wins. On a tie the coin found first stays.
            const float ahead = object->transform()->position().z - at.z;
            if (ahead < 0.0f || ahead > kStuntCoinRange || ahead >= closestDistance) continue;
            closest = object;
            closestDistance = ahead;
        }
        // A lane change under way may already be the answer to the last request, so nothing new is
        // asked until it has ended.
        if (closest != nullptr && !runner->LaneChangeInProgress) {
            const float coinX = closest->transform()->position().x;
            if (LevelController::GetClosestLane(coinX) != runner->CurrentLane) {
                // The lanes decide whether a swipe is needed, the x positions only its direction:
                // a coin at -2 with the player at 0 asks for a swipe to the left.
                self->StartWaitingForInput(coinX < at.x ? GLOBALTYPE::WaitForSwipeLeftTrigger
                                                        : GLOBALTYPE::WaitForSwipeRightTrigger,
                                           false);
            }
        }
        co_await engine::Seconds{kStuntCoinCheckInterval};
        if (!self) co_return;
    }
    if (!self) co_return;

    // 7. The stunt tutorial is done.
    SetFlag(IntValueFlag::StuntTutorialDone);
    // Cleared before FinishWhenIdle, which would otherwise still see this tutorial as running and
    // keep the component.
    self->stuntTutorialHandle.Clear();
    self->FinishWhenIdle();
}

// ---- menu tutorials ----

void TutorialSystem::TryShowMenuTutorial(IntValueFlag flag) {
    const TutorialAsset* asset = tutorialAsset.get();
    const MenuTutorial* entry = nullptr;
    if (asset != nullptr) {
        for (const MenuTutorial& candidate : asset->menuTutorials) {
            if (candidate.tutorialSaveValue == flag) {
                entry = &candidate;
                break;
            }
        }
    }
    const std::string flagName = engine::EnumToString(flag);
    // Tested before the saved flag, so a missing entry is logged even for a player who has already
    // seen the tutorial.
    if (entry == nullptr) {
        Log::WriteError("Tutorial not found with saveValue: " + flagName);
        return;
    }
    if (Flag(flag)) return;
    GUIPanelsBase* panels = Panels();
    const int32_t openPanels = panels != nullptr ? panels->activePanelCount() : 0;
    // A negative number switches the test off; otherwise the match must be exact. An entry that
    // asks for 1 is refused with two panels open, and also with none.
    if (entry->otherActivePanelsCount >= 0 && entry->otherActivePanelsCount != openPanels) {
        Log::WriteError("Unallowed count of panels open or another panel was loading for tutorial: " + flagName);
        return;
    }
    // The needed screen not being open is an ordinary case and ends the call without a log entry.
    if (panels == nullptr || !panels->isPanelActive(entry->neededPanel)) return;

    Brisko::Base::GUIPanelBase* screen = panels->GetInstance(entry->neededPanel);
    if (screen == nullptr) {
        Log::WriteError("Component " + engine::EnumToString(entry->neededPanel) + " not found");
        return;
    }
    // The name in the asset must equal the text passed to Register for the same panel; a renamed
    // provider shows up only here, at run time. An empty function is treated like a missing one.
    const MenuTutorialTargets::Provider* provider = MenuTutorialTargets::Find(entry->neededPanel, entry->methodToFetchTargets);
    if (provider == nullptr || !*provider) {
        Log::WriteError("Needed method for tutorial not found: " + entry->methodToFetchTargets);
        return;
    }
    TutorialTargetGroups targets = (*provider)(*screen);
    // Only the first group has to hold a target; later groups are passed on unchecked.
    if (targets.empty() || targets[0].empty()) {
        Log::WriteError("ShowMenuTutorial: Missing targets.");
        return;
    }
    // The flag is handed to the panel and not set here, so until it is saved another call gets
    // past the test above. The targets are moved out and must not be used after this.
    panels->ShowGuiPanelAsync(GUIPANEL::UICanvas_MenuTutorial,
                              UICanvas_MenuTutorial::GetArgs(flag, std::move(targets), entry->otherActivePanelsCount,
                                                             entry->cutoutOnly, entry->forceFullParent));
}
