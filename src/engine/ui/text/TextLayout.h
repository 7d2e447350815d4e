#pragma once
// Text layout for UI texts, the same headless and in a window:
//   1. ShapedText::Build parses the markup, picks a face for every character (the text's font, then
//      its fallbacks; spaces and punctuation stay with the face of the text around them) and shapes
//      each run of one face with HarfBuzz. Everything is measured in em units, so one shaping serves
//      every font size (best fit tries several).
//   2. LayoutText breaks lines (at spaces, after hyphens, between CJK characters except before closing
//      and after opening punctuation; inside a word only when the word alone is wider than the line),
//      aligns them in the rectangle and places the characters, links and decorations.
// Line height is the font's ascent + descent + line gap times the largest size on the line; lines
// after the first are lineSpacing line heights apart.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/serialize/EnumNames.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/RichText.h"

namespace engine {

enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int32_t { Truncate = 0, Overflow = 1 };

inline EnumTable<HorizontalWrapMode> EnumNames(HorizontalWrapMode) {
    static constexpr EnumEntry<HorizontalWrapMode> kNames[] = {{"Wrap", HorizontalWrapMode::Wrap},
                                                               {"Overflow", HorizontalWrapMode::Overflow}};
    return kNames;
}
inline EnumTable<VerticalWrapMode> EnumNames(VerticalWrapMode) {
    static constexpr EnumEntry<VerticalWrapMode> kNames[] = {{"Truncate", VerticalWrapMode::Truncate},
                                                             {"Overflow", VerticalWrapMode::Overflow}};
    return kNames;
}

class ShapedText {
public:
    struct Glyph {
        const detail::FontFace* face = nullptr;
        uint32_t glyph = 0;
        uint32_t charIndex = 0;
        float xAdvance = 0.0f;  // em units at the character's size scale
        float xOffset = 0.0f;
        float yOffset = 0.0f;
        float sizeScale = 1.0f;
        bool embolden = false;
        bool oblique = false;
    };

    void Build(std::string_view utf8, const Font& font, FontStyle style, bool rich, float baseSize);

    ParsedText parsed;
    std::vector<Glyph> glyphs;          // in character order
    std::vector<float> charAdvance;     // per character, em units at its size scale
    std::vector<uint8_t> charFlags;     // kSpace, kNewline, kBreakAfter
    int32_t missingGlyphs = 0;
    detail::FaceMetrics metrics;

    static constexpr uint8_t kSpace = 1;
    static constexpr uint8_t kNewline = 2;
    static constexpr uint8_t kBreakAfter = 4;
};

struct TextLine {
    int32_t firstChar = 0;
    int32_t charCount = 0;   // including trailing spaces and the line break
    float x = 0.0f;          // left edge, local space
    float baseline = 0.0f;
    float top = 0.0f;
    float height = 0.0f;
    float width = 0.0f;      // without trailing spaces
    float size = 0.0f;       // the largest font size on the line
};

struct TextLinkInfo {
    int32_t linkIndex = 0;
    std::string linkId;
    std::string linkText;
    int32_t firstCharacterIndex = 0;
    int32_t characterCount = 0;
    std::vector<Rect> rects;  // local space, one per line it covers
};

struct TextLayoutSettings {
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;       // the lines shown
    std::vector<float> charX;          // per character, local x of its pen position
    std::vector<int32_t> charLine;     // per character, its line (-1 when not shown)
    std::vector<TextLinkInfo> links;
    float fontSize = 0.0f;
    float width = 0.0f;                // widest line
    float height = 0.0f;               // the block of all lines (before truncation)
    int32_t totalLines = 0;            // before truncation
    int32_t visibleCharacters = 0;
};

// Lays the shaped text out in rect at fontSize.
void LayoutText(const ShapedText& text, float fontSize, const Rect& rect, const TextLayoutSettings& settings,
                TextLayoutResult& out);
// The width of the widest line when nothing wraps, and the block height when wrapped at `width`.
float MeasureWidth(const ShapedText& text, float fontSize);
float MeasureHeight(const ShapedText& text, float fontSize, float width, const TextLayoutSettings& settings);

}  // namespace engine
