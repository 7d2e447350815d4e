#pragma once
// TextMesh: a text placed in the world (no drawing yet), with the character size that scales it and the
// advance of each glyph its font has, in font units; a character the font lacks has no advance.
// Serialized fields: "text", "characterSize".
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/object/Component.h"

namespace engine {

class TextMesh final : public Component {
public:
    const std::string& text() const { return text_; }
    void text(std::string_view value) { text_ = value; }
    float characterSize() const { return characterSize_; }
    void characterSize(float value) { characterSize_ = value; }

    // The glyph's advance; false (and 0) when the font has no glyph for the character.
    bool GetCharacterAdvance(char32_t character, float& advance) const {
        auto it = glyphAdvances_.find(character);
        advance = it != glyphAdvances_.end() ? it->second : 0.0f;
        return it != glyphAdvances_.end();
    }
    void SetCharacterAdvance(char32_t character, float advance) { glyphAdvances_[character] = advance; }

    template <class F>
    static void Fields(F& f) {
        f("text", &TextMesh::text_)("characterSize", &TextMesh::characterSize_);
    }

private:
    std::string text_;
    float characterSize_ = 1.0f;
    std::unordered_map<char32_t, float> glyphAdvances_;
};

}  // namespace engine
