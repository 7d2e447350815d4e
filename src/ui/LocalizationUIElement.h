#pragma once
// Binds the text component of its object to a string id of the translations table and rewrites it when
// the language changes: always when the element is enabled, at its start only after a language change,
// and for every active element at each SettingsBase::langIndexChanged. Id 0 (loc_none) keeps the text the
// component already holds.
//
// The text kind it writes is the UI toolkit's rich text (engine::Text); the world text kinds bind once the
// engine has a world text. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "ui/Loc.h"

class LocalizationUIElement : public engine::Behaviour {
public:
    // The string shown; loc_none keeps the component's own text. Screens that set it call refresh(true).
    Loc::ID id = Loc::ID::loc_none;
    // The language of the text last written (0 at first).
    int32_t currentLang = 0;
    // The text setter groups the digits of the value.
    bool isANumber = false;
    // The last text given to the text setter.
    std::string textString;

    // Text settings kept with the element; nothing reads them.
    std::string font;
    int32_t textSize = 24;
    engine::Color fontColor = engine::Color::white();
    bool autoSize = true;
    int32_t fontMinSize = 10;
    int32_t fontMaxSize = 32;
    engine::TextAnchor aligmentAnchor = engine::TextAnchor::UpperLeft;
    float outlineWidth = 0.0f;
    engine::Color outlineColor = engine::Color::white();
    engine::Ptr<engine::Material> fontMaterial;
    int32_t renderQueue = -1;

    // Rewrites the text from the table unless it is already in the loaded language (force: always).
    void refresh(bool force);
    void refresh() { refresh(false); }

    // The rich text's text; the empty text without one.
    std::string text();
    // Stores the value (digits grouped when isANumber) and shows it when the rich text differs.
    void text(const std::string& value) { SetText(value); }
    void SetText(const std::string& value);
    // The rich text's font size; 0 (and writes do nothing) without one.
    int32_t fontSize();
    void fontSize(int32_t size);
    // The rich text's alignment; midline-left without one.
    engine::TextAnchor alignment();

    // refresh(false) on every enabled element (the language changed).
    static void RefreshAllActive();
    // The enabled elements, in the order they were enabled.
    static const std::vector<LocalizationUIElement*>& activeElements();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    static void Fields(F& f) {
        using L = LocalizationUIElement;
        f("id", &L::id)("isANumber", &L::isANumber)("font", &L::font)("textSize", &L::textSize)("fontColor", &L::fontColor)(
            "autoSize", &L::autoSize)("fontMinSize", &L::fontMinSize)("fontMaxSize", &L::fontMaxSize)(
            "aligmentAnchor", &L::aligmentAnchor)("outlineWidth", &L::outlineWidth)("outlineColor", &L::outlineColor)(
            "fontMaterial", &L::fontMaterial)("renderQueue", &L::renderQueue);
    }

private:
    engine::Text* UiText();

    engine::Ptr<engine::Text> uiText_;
};
