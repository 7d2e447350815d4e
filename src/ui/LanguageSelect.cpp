/*
 * Awake fills the holder with copies of the template button, one per language, and SetSelection
 * marks the loaded one. LanguageSelected turns a button's argument back into a language and hands
 * a change to the settings. Button arguments and child positions count from 0, Loc's languages
 * from 1, hence the shifts by one.
 */
#include "ui/LanguageSelect.h"

#include <cstdint>

#include "core/Log.h"
#include "core/StringExtensions.h"
#include "data/Settings.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Loc.h"

void LanguageSelect::Awake() {
    const Loc* table = Loc::instance();
    InputListener* original = SelectButtonTempalte.get();
    if (table != nullptr && original != nullptr && SelectButtonsHolder) {
        const auto count = static_cast<int32_t>(table->listLanguages().size());
        for (int32_t i = 0; i < count; ++i) {
            InputListener* button = engine::Instantiate(original, original->transform()->position(),
                                                        engine::Quaternion::identity(), SelectButtonsHolder.get());
            if (button == nullptr) continue;
            button->arg1 = std::to_string(i);
            engine::Transform* t = button->transform();
            if (t->childCount() > 0) {
                // With i = 0 this reads language 1; a language without a native name gets an empty
                // label.
                if (auto* label = t->GetChild(0)->GetComponent<engine::Text>()) label->text(table->getLanguageNativeName(i + 1));
            }
            button->gameObject()->SetActive(true);
        }
    }
    SetSelection();
}

void LanguageSelect::SetSelection() {
    const Loc* table = Loc::instance();
    if (table == nullptr || !SelectButtonsHolder) return;
    engine::Transform* holder = SelectButtonsHolder.get();
    for (int32_t c = 0; c < holder->childCount(); ++c) {
        if (auto* image = holder->GetChild(c)->GetComponent<engine::Image>()) {
            // Position alone ties a child to its language: loadedLang 3 marks child 2, and 0 (none
            // loaded) marks no child.
            image->sprite(table->loadedLang == c + 1 ? SelectedImage.get() : UnselectedImage.get());
        }
    }
}

void LanguageSelect::LanguageSelected(const std::string& arg) {
    int32_t index = 0;
    if (!stringExtensions::TryParseWhole(arg, index)) {
        Log::WriteError("int.TryParse failed. Arg: " + arg);
        return;
    }
    // Argument "2" becomes language 3. The range isn't checked here.
    const int32_t language = index + 1;
    const Loc* table = Loc::instance();
    if (table != nullptr && language != table->loadedLang) {
        if (SettingsBase* settings = SettingsBase::instance()) {
            settings->langIndexChanged(language);
        } else {
            Log::WriteError("LanguageSelected without settings " + arg);
        }
    }
    // The mark follows loadedLang, not the pressed button, so it stays put when the language
    // didn't change.
    SetSelection();
}
