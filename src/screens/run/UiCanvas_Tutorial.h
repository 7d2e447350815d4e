#pragma once
// The in-run tutorial overlay: the swipe arrows, the information boxes and the darkening over a paused run.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/serialize/EnumNames.h"
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the overlay's arrows, boxes, hand, darkening and their animator. Here: the arguments, the
// kind it was opened with, what it tells the tutorial system when it opens, and the hide and letter calls
// the tutorial system makes (they only record what would show).
class UiCanvas_Tutorial : public ScreenStandIn {
public:
    enum class TutorialType : int32_t {
        None = 0,
        Movement = 1,
        Glove = 2,
        CollectHammer = 3,
        Glide = 4,
        Stunt = 5,
        CollectLetter = 6,
    };

    // The kind this overlay was opened with.
    TutorialType tutorialType = TutorialType::None;
    // The letter of the letter box (empty while it is hidden).
    std::string letterShown;

    // The one-entry argument list that opens the overlay with `type`.
    static std::vector<std::any> GetArgs(TutorialType type) { return {std::any(type)}; }

    // Stores the kind; a glove, collectable, stunt or letter overlay holds the run until it is closed
    // (the tutorial system's waitForTutorialPanel), and the glove overlay becomes its canvas.
    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override;

    void show() override { framesOpen = 0; }
    // The glove overlay closes at the first tap after it opened; the run's time then comes back to 1 over
    // 0.6 s.
    // TODO(stub): until the tutorial system closes its overlays itself.
    void Update() override;
    int32_t framesOpen = -1;

    // Hides the hand, the information boxes and the darkening.
    void HideAll() { letterShown.clear(); }
    // Shows the letter box with `letter` over the darkening.
    void ShowLetterInfo(const std::string& letter) { letterShown = letter; }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};

inline engine::EnumTable<UiCanvas_Tutorial::TutorialType> EnumNames(UiCanvas_Tutorial::TutorialType) {
    using T = UiCanvas_Tutorial::TutorialType;
    static constexpr engine::EnumEntry<T> kNames[] = {
        {"None", T::None},     {"Movement", T::Movement}, {"Glove", T::Glove},
        {"CollectHammer", T::CollectHammer}, {"Glide", T::Glide}, {"Stunt", T::Stunt},
        {"CollectLetter", T::CollectLetter},
    };
    return kNames;
}
