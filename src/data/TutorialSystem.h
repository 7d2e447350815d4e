#pragma once
// The tutorial system. In a run it stops time at the tutorial triggers the level places until the player
// makes the swipe or hold the trigger asks for, runs the glide and stunt tutorials, shows timed
// information panels for mission pickups and marks the tutorials done in the save. In the menus it opens a
// one-time pointer overlay on the buttons a screen names.
//
// The component exists only while a tutorial is pending: it is added to the main object on demand
// (GetOrCreate) and removes itself when its work is done. Its data is the tutorial asset
// "XFiles/TutorialAsset". Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/GlobalType.h"
#include "data/IntValueFlag.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "screens/run/UICanvas_MenuTutorial.h"
#include "screens/run/UiCanvas_Tutorial.h"
#include "ui/GUIPanelEnums.h"
#include "ui/SwipeType.h"

using TutorialType = UiCanvas_Tutorial::TutorialType;

// One step of an in-run tutorial: reached once its trigger has been counted requiredCount times.
struct TutorialState {
    int32_t tutorialId = 0;
    int32_t stepId = 0;
    // Reaching this state ends the tutorial.
    bool tutorialEnd = false;
    Brisko::Base::GLOBALTYPE triggerType = Brisko::Base::GLOBALTYPE::None;
    // Counted while the system runs; reset when it starts, never saved.
    int32_t triggerCount = 0;
    int32_t requiredCount = 0;

    template <class F>
    static void Fields(F& f) {
        using S = TutorialState;
        f("tutorialId", &S::tutorialId)("stepId", &S::stepId)("tutorialEnd", &S::tutorialEnd)(
            "triggerType", &S::triggerType)("triggerCount", &S::triggerCount)("requiredCount", &S::requiredCount);
    }
};

// A one-time menu tutorial: the overlay over neededPanel, pointing at what that screen's provider
// methodToFetchTargets answers.
struct MenuTutorial {
    // The save flag that marks it seen; it also names the tutorial.
    Brisko::UserDataHandling::IntValueFlag tutorialSaveValue = Brisko::UserDataHandling::IntValueFlag::None;
    Brisko::Base::GUIPANEL neededPanel = Brisko::Base::GUIPANEL::None;
    std::string methodToFetchTargets;
    // How many panels must be open; below 0: any number.
    int32_t otherActivePanelsCount = -1;
    bool cutoutOnly = false;
    bool forceFullParent = false;

    template <class F>
    static void Fields(F& f) {
        using M = MenuTutorial;
        f("tutorialSaveValue", &M::tutorialSaveValue)("neededPanel", &M::neededPanel)(
            "methodToFetchTargets", &M::methodToFetchTargets)("otherActivePanelsCount", &M::otherActivePanelsCount)(
            "cutoutOnly", &M::cutoutOnly)("forceFullParent", &M::forceFullParent);
    }
};

// The tutorial asset "XFiles/TutorialAsset".
class TutorialAsset : public engine::ScriptableObject {
public:
    std::vector<TutorialState> tutorialStates;
    std::vector<MenuTutorial> menuTutorials;

    template <class F>
    static void Fields(F& f) {
        f("tutorialStates", &TutorialAsset::tutorialStates)("menuTutorials", &TutorialAsset::menuTutorials);
    }

    // Adds 1 to the count of every state of that tutorial and trigger.
    void IncreaseTutorialCount(int32_t id, Brisko::Base::GLOBALTYPE trigger);
    // How many states of that tutorial and trigger have reached their required count.
    int32_t TutorialDoneCount(int32_t id, Brisko::Base::GLOBALTYPE trigger) const;
    // The first state of that tutorial and trigger; none logs "Tutorial not found " + the trigger's name
    // and answers an empty state.
    TutorialState FindTutorial(int32_t id, Brisko::Base::GLOBALTYPE trigger) const;
    void ResetTriggerCounts();

    // Registers the asset class by name (idempotent).
    static void RegisterType();
};

// The closed registry of menu tutorial targets: for each screen, the providers it offers by name. The
// tutorial asset names a provider; only what code registered here can run.
class MenuTutorialTargets {
public:
    // Answers the target groups of the open screen it is given.
    using Provider = std::function<TutorialTargetGroups(Brisko::Base::GUIPanelBase& screen)>;

    // Adds (or replaces) the provider `name` of `panel`.
    static void Register(Brisko::Base::GUIPANEL panel, std::string_view name, Provider provider);
    // The provider, or nullptr when that screen registered none of that name.
    static const Provider* Find(Brisko::Base::GUIPANEL panel, std::string_view name);
    // Registers the providers of the game's screens (idempotent).
    static void RegisterScreenProviders();

private:
    struct Entry {
        Brisko::Base::GUIPANEL panel;
        std::string name;
        Provider provider;
    };
    static std::vector<Entry>& Entries();
};

class TutorialSystem : public engine::Behaviour {
public:
    using GLOBALTYPE = Brisko::Base::GLOBALTYPE;
    using IntValueFlag = Brisko::UserDataHandling::IntValueFlag;

    static TutorialSystem* instance() { return instance_; }
    // The instance, added to the main object's object when there is none (nullptr without a main object).
    static TutorialSystem* GetOrCreate();

    // ---- fields, in declaration order ----
    engine::Ptr<TutorialAsset> tutorialAsset;
    // The in-run tutorial panel once known.
    engine::Ptr<UiCanvas_Tutorial> tutorialCanvas;
    // The input being waited for.
    Enums::SWIPETYPE waitForSwipe = Enums::SWIPETYPE::None;
    // Seconds of the wait during which no input is taken.
    float minimumDisplayTimeLeft = 0.0f;
    // The trigger being served.
    GLOBALTYPE triggerType = GLOBALTYPE::None;
    int32_t tutorialId = 1;
    // An information panel is open and time is held until it closes.
    bool waitForTutorialPanel = false;
    engine::RoutineHandle collectableInfoHandle;
    engine::RoutineHandle glideTutorialHandle;
    engine::RoutineHandle stuntTutorialHandle;

    // ---- engine hooks ----
    // Becomes the instance ("Multiple instances of TutorialSystem" for a second one), loads the asset and
    // resets its counts.
    void Awake() override;
    // The frame step: holds time while an input or an information panel is awaited.
    void Update() override;
    void OnDestroy() override;

    // ---- in-run tutorials ----
    // The player entered a swipe trigger (allowSkipping: a swipe made just before counts), or the glide or
    // stunt tutorial asks for an input.
    void StartWaitingForInput(GLOBALTYPE trigger, bool allowSkipping);
    // The awaited input arrived (force: also while the runner takes no input).
    void InputReceived(bool force);
    // The player entered a tutorial start or end trigger.
    void TriggerTutorialDone(GLOBALTYPE trigger);
    // After `delay` seconds of game time, the information panel of `kind` in slow motion; a new call
    // replaces a pending one.
    void ShowCollectableInfoDelay(float delay, TutorialType kind);
    // Start the glide or the stunt tutorial unless it runs.
    void StartGlideTutorial();
    void StartStuntTutorial();
    // Stops the stunt and glide tutorials.
    void CancelAllTutorials();
    // The in-run tutorial panel: the open one, else opened at once (nullptr while its load runs).
    UiCanvas_Tutorial* GetTutorialPanel();
    // Removes the component.
    void Done();

    // ---- menu tutorials ----
    // Opens the menu tutorial of `flag` once: when its flag is clear, the expected panels are open and
    // its screen offers the targets.
    void TryShowMenuTutorial(IntValueFlag flag);

    // The letter of the first letter collectables within 500 units ahead of the player ("I" when none).
    static std::string FindLetterAhead();

    bool CollectableInfoRunning() const { return collectableInfoHandle.IsValid(); }
    bool GlideTutorialRunning() const { return glideTutorialHandle.IsValid(); }
    bool StuntTutorialRunning() const { return stuntTutorialHandle.IsValid(); }

private:
    static engine::Routine CollectableInfo(engine::Ptr<TutorialSystem> self, float delay, TutorialType kind);
    static engine::Routine GlideTutorial(engine::Ptr<TutorialSystem> self);
    static engine::Routine StuntTutorial(engine::Ptr<TutorialSystem> self);
    // Done when the movement tutorial is over and nothing else holds the component.
    void FinishWhenIdle();

    static inline TutorialSystem* instance_ = nullptr;
};
