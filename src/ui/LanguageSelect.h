#pragma once
// The language list of the language popup: one button per language of the translations table (its text
// argument the 0-based index, its label the language's own name), the loaded language's button marked.
// A press (the hub's Button_SelectLanguage handler) calls LanguageSelected with the button's argument.
// Main thread only.
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/render/Sprite.h"
#include "ui/InputListener.h"

class LanguageSelect : public engine::Behaviour {
public:
    // The parent of the language buttons.
    engine::Ptr<engine::Transform> SelectButtonsHolder;
    // The button template: raises Button_SelectLanguage; its first child carries the rich-text label.
    engine::Ptr<InputListener> SelectButtonTempalte;
    engine::Ptr<engine::Sprite> SelectedImage;
    engine::Ptr<engine::Sprite> UnselectedImage;

    // Marks the button of the loaded language (child c of the holder is language c + 1).
    void SetSelection();
    // arg: the 0-based index of the chosen language as decimal text; a different language than the
    // loaded one is switched to through the settings. A text that is no number is logged.
    void LanguageSelected(const std::string& arg);

    // Creates one button per language, then marks the loaded one.
    void Awake() override;

    template <class F>
    static void Fields(F& f) {
        f("SelectButtonsHolder", &LanguageSelect::SelectButtonsHolder)("SelectButtonTempalte", &LanguageSelect::SelectButtonTempalte)(
            "SelectedImage", &LanguageSelect::SelectedImage)("UnselectedImage", &LanguageSelect::UnselectedImage);
    }
};
