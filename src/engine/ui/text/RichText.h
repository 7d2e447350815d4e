#pragma once
// Rich-text markup of UI texts. Recognised tags (names in any case):
//   <b> </b>  <i> </i>  <u> </u>  <s> </s>             bold, italic, underline, strike-through
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=red> </color>   (also with the value in quotes)
//   <size=24> <size=150%> <size=+4> </size>            absolute, relative and added sizes
//   <link="id"> </link>                                a link region (hit-testable, see Text)
//   <br>                                               a line break
// Anything else that looks like a tag, and a tag with a value it cannot read, stays as plain text. A
// closing tag without its opening tag is dropped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct RichStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool hasColor = false;
    Color32 color{255, 255, 255, 255};
    float sizeScale = 1.0f;  // of the text's font size
    int32_t link = -1;

    bool operator==(const RichStyle& o) const {
        return bold == o.bold && italic == o.italic && underline == o.underline && strikethrough == o.strikethrough &&
               hasColor == o.hasColor && color == o.color && sizeScale == o.sizeScale && link == o.link;
    }
};

struct ParsedText {
    std::u32string chars;             // the visible characters ('\n' for line breaks)
    std::vector<uint16_t> styleOf;    // per character, an index into styles
    std::vector<RichStyle> styles;
    std::vector<std::string> linkIds; // by link index

    void Clear() {
        chars.clear();
        styleOf.clear();
        styles.clear();
        linkIds.clear();
    }
};

// Splits UTF-8 text into visible characters and their styles; with rich off, every character is
// visible and has the base style. baseSize turns absolute <size> values into scales.
void ParseRichText(std::string_view utf8, bool rich, const RichStyle& base, float baseSize, ParsedText& out);

}  // namespace engine
