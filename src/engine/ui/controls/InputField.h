#pragma once
// InputField: an editable single- or multi-line text shown in a Text (textComponent), with a placeholder
// graphic shown while the text is empty. A click focuses it; while focused, the selection's update event
// (the stand-by input module sends it every frame) takes the frame's typed text (Input::inputString:
// characters, backspace, return: ends editing, or a new line for MultiLineNewline) and the keys Delete,
// Left, Right and Escape (ends editing and restores the text it began with). Other text sources (an
// on-screen keyboard) hand text to InsertText. Characters are validated by contentType and
// limited to characterLimit (0: no limit), counted in characters (not bytes). Password and Pin show
// asteriskChar for every character.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/serialize/EnumNames.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/controls/Selectable.h"

namespace engine {


class InputField : public Selectable, public IUpdateSelectedHandler, public IPointerClickHandler, public ISubmitHandler {
public:
    enum class ContentType : int32_t {
        Standard = 0,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8
    };
    enum class LineType : int32_t { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

    const std::string& text() const { return text_; }
    // Validated and limited like typed text; raises onValueChanged when it changes.
    void text(std::string_view value) { SetText(value, true); }
    void SetTextWithoutNotify(std::string_view value) { SetText(value, false); }
    Text* textComponent() const { return textComponent_.get(); }
    void textComponent(Text* t);
    Graphic* placeholder() const { return placeholder_.get(); }
    void placeholder(Graphic* g);
    int32_t characterLimit() const { return characterLimit_; }
    void characterLimit(int32_t n);
    ContentType contentType() const { return contentType_; }
    void contentType(ContentType t) { contentType_ = t; UpdateLabel(); }
    LineType lineType() const { return lineType_; }
    void lineType(LineType t) { lineType_ = t; }
    bool readOnly() const { return readOnly_; }
    void readOnly(bool v) { readOnly_ = v; }
    char32_t asteriskChar() const { return asteriskChar_; }
    void asteriskChar(char32_t c) { asteriskChar_ = c; UpdateLabel(); }
    bool multiLine() const { return lineType_ != LineType::SingleLine; }

    bool isFocused() const { return focused_; }
    // The caret, in characters from the start.
    int32_t caretPosition() const { return caret_; }
    void caretPosition(int32_t p);
    void ActivateInputField();
    void DeactivateInputField();
    // Types text at the caret (while focused and not read-only); invalid characters are dropped.
    void InsertText(std::string_view typed);

    UIEvent<std::string>& onValueChanged() { return onValueChanged_; }
    UIEvent<std::string>& onEndEdit() { return onEndEdit_; }
    UIEvent<std::string>& onSubmit() { return onSubmit_; }

    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    static void Fields(F& f);

private:
    void SetText(std::string_view value, bool sendCallback);
    // The character allowed at position pos of text (0 to drop it).
    char32_t Validate(const std::u32string& text, size_t pos, char32_t c) const;
    void Edited();
    void UpdateLabel();
    void EndEdit(bool submit);

    std::string text_;
    Ptr<Text> textComponent_;
    Ptr<Graphic> placeholder_;
    int32_t characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    bool readOnly_ = false;
    char32_t asteriskChar_ = U'*';
    bool focused_ = false;
    int32_t caret_ = 0;
    std::string originalText_;
    UIEvent<std::string> onValueChanged_;
    UIEvent<std::string> onEndEdit_;
    UIEvent<std::string> onSubmit_;
};

inline EnumTable<InputField::ContentType> EnumNames(InputField::ContentType) {
    static constexpr EnumEntry<InputField::ContentType> kNames[] = {
        {"Standard", InputField::ContentType::Standard},         {"IntegerNumber", InputField::ContentType::IntegerNumber},
        {"DecimalNumber", InputField::ContentType::DecimalNumber}, {"Alphanumeric", InputField::ContentType::Alphanumeric},
        {"Name", InputField::ContentType::Name},                 {"EmailAddress", InputField::ContentType::EmailAddress},
        {"Password", InputField::ContentType::Password},         {"Pin", InputField::ContentType::Pin}};
    return kNames;
}
inline EnumTable<InputField::LineType> EnumNames(InputField::LineType) {
    static constexpr EnumEntry<InputField::LineType> kNames[] = {
        {"SingleLine", InputField::LineType::SingleLine},
        {"MultiLineSubmit", InputField::LineType::MultiLineSubmit},
        {"MultiLineNewline", InputField::LineType::MultiLineNewline}};
    return kNames;
}

template <class F>
void InputField::Fields(F& f) {
    Selectable::Fields(f);
    f.template property<std::string>(
        "text", [](const InputField& i) { return i.text(); }, [](InputField& i, const std::string& v) { i.SetTextWithoutNotify(v); });
    f.template property<Ptr<Text>>(
        "textComponent", [](const InputField& i) { return i.textComponent_; },
        [](InputField& i, const Ptr<Text>& t) { i.textComponent(t.get()); });
    f.template property<Ptr<Graphic>>(
        "placeholder", [](const InputField& i) { return i.placeholder_; },
        [](InputField& i, const Ptr<Graphic>& g) { i.placeholder(g.get()); });
    f.template property<int32_t>(
        "characterLimit", [](const InputField& i) { return i.characterLimit(); },
        [](InputField& i, int32_t n) { i.characterLimit(n); });
    f.template property<ContentType>(
        "contentType", [](const InputField& i) { return i.contentType(); },
        [](InputField& i, ContentType t) { i.contentType(t); });
    f.template property<LineType>(
        "lineType", [](const InputField& i) { return i.lineType(); }, [](InputField& i, LineType t) { i.lineType(t); });
    f("readOnly", &InputField::readOnly_)("onValueChanged", &InputField::onValueChanged_)(
        "onEndEdit", &InputField::onEndEdit_)("onSubmit", &InputField::onSubmit_);
}

}  // namespace engine
