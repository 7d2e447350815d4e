#pragma once
// Font: a typeface for UI texts, made of font files (regular, and where the family has them bold,
// italic and bold-italic; missing styles are synthesized from the regular face) and a list of fallback
// fonts that supply the characters this one lacks, searched in order (and their own fallbacks after).
//
// The built-in fonts come from the system's font packages (scripts/setup installs them):
//   "DejaVu Sans"        /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf   Latin, Cyrillic, Greek …
//   "WenQuanYi Zen Hei"  /usr/share/fonts/truetype/wqy/wqy-zenhei.ttc        Chinese, Japanese, Korean
// Font::Default() is DejaVu Sans with WenQuanYi Zen Hei as its fallback, which covers the 13 languages
// of the game. A missing font file is reported as an error once; the font then has no glyphs (texts in
// it draw and measure nothing) and the game goes on. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Object.h"
#include "engine/serialize/EnumNames.h"
#include "engine/ui/text/FontFace.h"

namespace engine {

enum class FontStyle : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

inline EnumTable<FontStyle> EnumNames(FontStyle) {
    static constexpr EnumEntry<FontStyle> kNames[] = {{"Normal", FontStyle::Normal},
                                                      {"Bold", FontStyle::Bold},
                                                      {"Italic", FontStyle::Italic},
                                                      {"BoldAndItalic", FontStyle::BoldAndItalic}};
    return kNames;
}

class Font final : public Object {
public:
    struct Files {
        std::string regular;
        std::string bold;
        std::string italic;
        std::string boldItalic;
        int32_t faceIndex = 0;  // the face inside a collection file
    };

    // The face a character is drawn with: the file's face and the styles to synthesize on it.
    struct FaceChoice {
        const detail::FontFace* face = nullptr;
        uint32_t glyph = 0;
        bool embolden = false;
        bool oblique = false;
        const Font* font = nullptr;
    };

    static Font* Default();
    // A registered font by name (the built-in ones, and those made with Create); an empty name gives the
    // default font; nullptr for an unknown name.
    static Font* Find(std::string_view name);
    // Makes and registers a font from files; a file that cannot be opened is reported, and the font
    // lacks that style (or every glyph, for the regular file).
    static Font* Create(std::string_view name, const Files& files);

    // True when a face of this font (not its fallbacks) has a glyph for the character.
    bool HasCharacter(char32_t c) const;
    // True when every character of the UTF-8 text is found in this font (and, with searchFallbacks, in
    // its fallbacks). Line breaks and other control characters are not looked up.
    bool HasCharacters(std::string_view utf8, bool searchFallbacks = false) const;
    // The face to draw a character with in a style: this font's, else the first fallback's (depth first);
    // a choice without face when none has it.
    FaceChoice FindFace(char32_t c, FontStyle style) const;

    const std::vector<Font*>& fallbackFonts() const { return fallbacks_; }
    void fallbackFonts(std::vector<Font*> fonts) { fallbacks_ = std::move(fonts); }

    // Line metrics of the regular face, in em units (fractions of the font size).
    detail::FaceMetrics metrics() const;
    // Whether the regular face could be opened.
    bool valid() const { return faces_[0] != nullptr; }

private:
    Font(std::string_view name, const Files& files);
    bool FindFaceIn(char32_t c, FontStyle style, FaceChoice& out, int32_t depth) const;

    std::array<detail::FontFacePtr, 4> faces_;  // by FontStyle
    std::vector<Font*> fallbacks_;
};

}  // namespace engine
