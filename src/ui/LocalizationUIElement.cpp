/*
 * Puts strings of the loaded translations table into the text component of an object. Enabled
 * elements sit in one shared list, which OnEnable and OnDisable maintain and RefreshAllActive
 * walks after a language change. refresh compares currentLang with the table's loadedLang to skip
 * needless writes, while SetText bypasses the table and stores its own value.
 */
#include "ui/LocalizationUIElement.h"

#include <algorithm>

#include "core/Tools.h"

namespace {

std::vector<LocalizationUIElement*>& Enabled() {
    static std::vector<LocalizationUIElement*> elements;
    return elements;
}

}  // namespace

const std::vector<LocalizationUIElement*>& LocalizationUIElement::activeElements() { return Enabled(); }

void LocalizationUIElement::RefreshAllActive() {
    // A refresh may enable or disable other elements: walk a copy and skip those that left.
    const std::vector<LocalizationUIElement*> elements = Enabled();
    for (LocalizationUIElement* element : elements) {
        const auto& now = Enabled();
        // Membership is tested by address before the pointer is used, so an element that left the
        // list during the walk is not dereferenced.
        if (std::find(now.begin(), now.end(), element) != now.end()) element->refresh(false);
    }
}

void LocalizationUIElement::Start() { refresh(false); }

void LocalizationUIElement::OnEnable() {
    Enabled().push_back(this);
    refresh(true);
}

void LocalizationUIElement::OnDisable() { std::erase(Enabled(), this); }

engine::Text* LocalizationUIElement::UiText() {
    if (!uiText_) uiText_ = engine::Ptr<engine::Text>(GetComponent<engine::Text>());
    return uiText_.get();
}

void LocalizationUIElement::refresh(bool force) {
    const Loc* table = Loc::instance();
    if (table == nullptr) return;
    // With currentLang 0 and loadedLang 3 the text is written and 3 kept, so a second unforced
    // call stops here.
    if (currentLang == table->loadedLang && !force) return;
    currentLang = table->loadedLang;
    const std::string value = id == Loc::ID::loc_none ? text() : Loc::getString(id);
    if (engine::Text* label = UiText()) label->text(value);
}

std::string LocalizationUIElement::text() {
    engine::Text* label = UiText();
    return label != nullptr ? label->text() : std::string();
}

void LocalizationUIElement::SetText(const std::string& value) {
    // textString is kept even without a text component.
    textString = isANumber ? Tools::AddNumberSpacing(value) : value;
    engine::Text* label = UiText();
    if (label != nullptr && label->text() != textString) label->text(textString);
}

int32_t LocalizationUIElement::fontSize() {
    engine::Text* label = UiText();
    return label != nullptr ? label->fontSize() : 0;
}

void LocalizationUIElement::fontSize(int32_t size) {
    if (engine::Text* label = UiText()) label->fontSize(size);
}

engine::TextAnchor LocalizationUIElement::alignment() {
    engine::Text* label = UiText();
    return label != nullptr ? label->alignment() : engine::TextAnchor::MiddleLeft;
}
