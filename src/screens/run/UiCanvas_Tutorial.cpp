/*
 * Opens the overlay for one tutorial kind and, for four of the kinds, raises the tutorial system's
 * waitForTutorialPanel. Only the glove kind is closed here: a tap seen in Update lowers that flag,
 * closes the panel and starts the return to normal time.
 */
#include "screens/run/UiCanvas_Tutorial.h"

#include "core/GameUtil.h"
#include "data/TutorialSystem.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

void UiCanvas_Tutorial::init(const PanelArgs& args, const LinkedLoads& linkedLoads) {
    (void)linkedLoads;
    HideAll();
    if (args.empty()) return;
    // The pointer form of any_cast gives null for another type instead of throwing; the kind then
    // stays as it was.
    const auto* type = std::any_cast<TutorialType>(&args[0]);
    if (type == nullptr) return;
    tutorialType = *type;
    switch (tutorialType) {
        case TutorialType::Glove:
        case TutorialType::CollectHammer:
        case TutorialType::Stunt:
        case TutorialType::CollectLetter:
            if (TutorialSystem* tutorials = TutorialSystem::GetOrCreate()) {
                if (tutorialType == TutorialType::Glove) tutorials->tutorialCanvas = this;
                tutorials->waitForTutorialPanel = true;
            }
            break;
        default:
            break;
    }
}

void UiCanvas_Tutorial::Update() {
    if (framesOpen < 0 || tutorialType != TutorialType::Glove) return;
    // show() sets 0, so the first Update gives 1 and ignores touches. Taps count from the second
    // Update on.
    if (++framesOpen < 2) return;
    bool tapped = false;
    for (const engine::Touch& touch : engine::Input::touches()) tapped = tapped || touch.phase == engine::TouchPhase::Began;
    if (!tapped) return;
    framesOpen = -1;
    if (TutorialSystem* tutorials = TutorialSystem::GetOrCreate()) tutorials->waitForTutorialPanel = false;
    Close(false, false);
    GameUtil::PlaySlowMotion(0.6f, engine::Time::timeScale(), 1.0f);
}
