/*
 * Turns characters from assigned text, InsertText and the frame's key input into the stored UTF-8
 * text, passing them through Validate one at a time. Text is decoded to UTF-32 for editing, so the
 * caret, the limit and deletions count characters, then encoded back into text_.
 * ActivateInputField opens an edit and remembers the starting text; EndEdit closes it, whether
 * through return, Escape, deselection or disabling. Changes reach the Text and placeholder through
 * UpdateLabel before onValueChanged is raised, so listeners see a label that matches the text.
 */
#include "engine/ui/controls/InputField.h"

#include <algorithm>
#include <cctype>

#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/text/Utf8.h"

namespace engine {

namespace {
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
// Beyond ASCII, every code point from U+00C0 up counts as a letter except the multiplication and
// division signs (U+00D7, U+00F7).
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || (c >= 0x00C0 && c != 0x00D7 && c != 0x00F7); }
}  // namespace

// Judges c as if inserted before index pos of the text accepted so far, so callers must pass the
// text with earlier insertions already in it. The result may differ from c, because Name changes
// case.
char32_t InputField::Validate(const std::u32string& text, size_t pos, char32_t c) const {
    // Line breaks are settled by lineType_ alone, before the content type is looked at; the next
    // check would otherwise drop them as control characters.
    if (c == U'\n') return lineType_ == LineType::MultiLineNewline ? c : 0;
    if (c < 0x20 || c == 0x7F) return 0;
    switch (contentType_) {
        case ContentType::IntegerNumber:
            if (IsDigit(c)) return c;
            if (c == U'-' && pos == 0 && text.find(U'-') == std::u32string::npos) return c;
            return 0;
        case ContentType::DecimalNumber:
            if (IsDigit(c)) return c;
            if (c == U'-' && pos == 0 && text.find(U'-') == std::u32string::npos) return c;
            // One separator in total, point or comma: after "1,5" a further '.' is dropped.
            if ((c == U'.' || c == U',') && text.find(U'.') == std::u32string::npos &&
                text.find(U',') == std::u32string::npos)
                return c;
            return 0;
        case ContentType::Pin:
            return IsDigit(c) ? c : 0;
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c) ? c : 0;
        case ContentType::Name: {
            if (c == U' ') return pos > 0 && text[pos - 1] != U' ' ? c : 0;
            if (c == U'\'') return pos > 0 && IsLetter(text[pos - 1]) ? c : 0;
            if (!IsLetter(c)) return 0;
            // Case follows the character before: "mary o'neil" becomes "Mary O'neil", since the n
            // follows an apostrophe and not a space. Letters outside ASCII keep the case they came
            // in.
            const bool wordStart = pos == 0 || text[pos - 1] == U' ';
            if (c < 0x80) return wordStart ? static_cast<char32_t>(std::toupper(static_cast<int>(c)))
                                           : static_cast<char32_t>(std::tolower(static_cast<int>(c)));
            return c;
        }
        case ContentType::EmailAddress: {
            if (IsDigit(c) || IsAsciiLetter(c)) return c;
            if (c == U'@') return text.find(U'@') == std::u32string::npos ? c : 0;
            static constexpr std::u32string_view kAllowed = U"!#$%&'*+-/=?^_`{|}~.";
            if (kAllowed.find(c) == std::u32string_view::npos) return 0;
            // A dot may neither start the address nor directly follow another dot.
            if (c == U'.' && (pos == 0 || text[pos - 1] == U'.')) return 0;
            return c;
        }
        case ContentType::Standard:
        case ContentType::Password:
            return c;
    }
    return c;
}

// Rebuilds the text from nothing, validating each character against those already kept: "1.2.3" in
// a DecimalNumber field becomes "1.23". The value is decoded before text_ is touched, which lets
// characterLimit() pass text_ itself.
void InputField::SetText(std::string_view value, bool sendCallback) {
    std::u32string in = utf8::Decode(value);
    std::u32string out;
    for (char32_t c : in) {
        if (characterLimit_ > 0 && static_cast<int32_t>(out.size()) >= characterLimit_) break;
        if (char32_t v = Validate(out, out.size(), c)) out.push_back(v);
    }
    std::string result = utf8::Encode(out);
    // The caret is pulled back into range even when the text turns out equal, and in that case no
    // event is raised.
    caret_ = std::clamp(caret_, 0, static_cast<int32_t>(out.size()));
    if (result == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(result);
    UpdateLabel();
    if (sendCallback) onValueChanged_.Invoke(text_);
}

void InputField::textComponent(Text* t) {
    textComponent_ = t;
    UpdateLabel();
}

void InputField::placeholder(Graphic* g) {
    placeholder_ = g;
    UpdateLabel();
}

void InputField::characterLimit(int32_t n) {
    characterLimit_ = std::max(0, n);
    // Runs the present text through SetText again, so a lower limit cuts it at once and raises
    // onValueChanged if anything was lost.
    SetText(text_, true);
}

void InputField::caretPosition(int32_t p) {
    caret_ = std::clamp(p, 0, static_cast<int32_t>(utf8::Decode(text_).size()));
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent_.get()) {
        if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin) {
            // Counts characters, not bytes, so a two-byte letter still shows a single asterisk.
            const size_t n = utf8::Decode(text_).size();
            t->text(utf8::Encode(std::u32string(n, asteriskChar_)));
        } else {
            t->text(text_);
        }
    }
    if (Graphic* p = placeholder_.get()) p->enabled(text_.empty());
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Ends the edit before the base class is disabled, so onEndEdit listeners still get the text.
    if (focused_) EndEdit(false);
    Selectable::OnDisable();
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable() || focused_) return;
    // Set before the selection changes below, so a call that re-enters during that change stops at
    // the guard above.
    focused_ = true;
    originalText_ = text_;
    caret_ = static_cast<int32_t>(utf8::Decode(text_).size());
    // Key input arrives through the selection's update event, so the field has to be the selected
    // object; no new selection is started while one is in progress.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != gameObject() &&
                                                  !es->alreadySelecting())
        es->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (focused_) EndEdit(false);
}

void InputField::EndEdit(bool submit) {
    // Cleared before the events, so a listener that deactivates or disables the field doesn't end
    // the same edit twice.
    focused_ = false;
    onEndEdit_.Invoke(text_);
    if (submit) onSubmit_.Invoke(text_);
}

void InputField::InsertText(std::string_view typed) {
    if (!focused_ || readOnly_) return;
    std::u32string t = utf8::Decode(text_);
    size_t caret = static_cast<size_t>(std::clamp(caret_, 0, static_cast<int32_t>(t.size())));
    bool changed = false;
    for (char32_t c : utf8::Decode(typed)) {
        if (c == U'\r') c = U'\n';
        // Characters that fit are kept and the rest dropped: with a limit of 5, typing "xyz" after
        // "abc" gives "abcxy".
        if (characterLimit_ > 0 && static_cast<int32_t>(t.size()) >= characterLimit_) break;
        if (char32_t v = Validate(t, caret, c)) {
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(caret), v);
            ++caret;
            changed = true;
        }
    }
    caret_ = static_cast<int32_t>(caret);
    if (!changed) return;
    text_ = utf8::Encode(t);
    // Raised once for the whole batch, after text_ and caret_ agree.
    Edited();
}

void InputField::Edited() {
    UpdateLabel();
    onValueChanged_.Invoke(text_);
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    if (!focused_) return;
    // Typed text first: characters, "\b" for a backspace and "\n" for the return key.
    std::string pending;
    // Plain bytes are collected in pending and inserted together, so a multi-byte character is
    // never decoded in pieces. They are flushed before each backspace or return to keep typing
    // order: "ab", backspace, "c" gives "ac".
    for (char ch : Input::inputString()) {
        if (ch == '\b') {
            InsertText(pending);
            pending.clear();
            std::u32string t = utf8::Decode(text_);
            caret_ = std::clamp(caret_, 0, static_cast<int32_t>(t.size()));
            if (!readOnly_ && caret_ > 0) {
                t.erase(t.begin() + (caret_ - 1));
                --caret_;
                text_ = utf8::Encode(t);
                Edited();
            }
        } else if (ch == '\n' || ch == '\r') {
            InsertText(pending);
            pending.clear();
            if (lineType_ == LineType::MultiLineNewline) {
                InsertText("\n");
            } else {
                // SingleLine and MultiLineSubmit both finish here, and whatever followed the
                // return in this frame is discarded.
                EndEdit(true);
                eventData.Use();
                return;
            }
        } else {
            pending.push_back(ch);
        }
    }
    InsertText(pending);

    // Decoded afresh because the typed characters above, or listeners they triggered, may have
    // changed text_.
    std::u32string t = utf8::Decode(text_);
    const int32_t len = static_cast<int32_t>(t.size());
    caret_ = std::clamp(caret_, 0, len);
    if (Input::GetKeyDown(KeyCode::Escape)) {
        const bool changed = text_ != originalText_;
        // The starting text goes back before EndEdit, so onEndEdit reports the restored text and
        // not the abandoned one.
        text_ = originalText_;
        UpdateLabel();
        if (changed) onValueChanged_.Invoke(text_);
        EndEdit(false);
    } else if (Input::GetKeyDown(KeyCode::Delete)) {
        if (!readOnly_ && caret_ < len) {
            t.erase(t.begin() + caret_);
            text_ = utf8::Encode(t);
            Edited();
        }
    } else if (Input::GetKeyDown(KeyCode::LeftArrow)) {
        caret_ = std::max(0, caret_ - 1);
    } else if (Input::GetKeyDown(KeyCode::RightArrow)) {
        caret_ = std::min(len, caret_ + 1);
    }
    eventData.Use();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
    // Lets a selected field whose edit has ended, for example by Escape, be edited again without a
    // click.
    if (!focused_) ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

}  // namespace engine
