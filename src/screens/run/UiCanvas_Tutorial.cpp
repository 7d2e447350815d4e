#include "screens/run/UiCanvas_Tutorial.h"

#include "data/TutorialSystem.h"

void UiCanvas_Tutorial::init(const PanelArgs& args, const LinkedLoads& linkedLoads) {
    (void)linkedLoads;
    HideAll();
    if (args.empty()) return;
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
