/*
 * Turns marked-up text into positioned lines, characters and link boxes. Build has to run first:
 * it fills arrays that share one index with parsed.chars and hold em units, so they suit any font
 * size. Measuring and layout then scale them through the same BreakLines and PlaceLines, which is
 * why a measured height agrees with the later layout. Those two steps hand over their spans and
 * baselines in per-thread lists that the next call overwrites. Y grows upwards, so lines descend
 * from the top.
 */
#include "engine/ui/text/TextLayout.h"

#include <algorithm>
#include <limits>

#include "engine/ui/text/Utf8.h"

namespace engine {

namespace {

// The no-break space U+00A0 is not in the set, so it counts towards a line's width even at the
// line's end. The line break is not either; it has its own flag.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200B) || c == 0x205F;
}

// Hangul syllables (U+AC00 on) lie outside these ranges, so Korean words wrap at spaces rather
// than between syllables.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// Characters that must not begin a line.
bool IsClosing(char32_t c) {
    switch (c) {
        case U')': case U']': case U'}': case U',': case U'.': case U'!': case U'?': case U':': case U';':
        case U'%': case 0x2019: case 0x201D: case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF1A:
        case 0xFF1B: case 0xFF01: case 0xFF1F: case 0xFF09: case 0x300D: case 0x300F: case 0x3011: case 0x3015:
        case 0x3009: case 0x300B: case 0x30FC: case 0x3005: case 0x30FB: case 0x3041: case 0x3043: case 0x3045:
        case 0x3047: case 0x3049: case 0x3063: case 0x3083: case 0x3085: case 0x3087: case 0x308E: case 0x30A1:
        case 0x30A3: case 0x30A5: case 0x30A7: case 0x30A9: case 0x30C3: case 0x30E3: case 0x30E5: case 0x30E7:
        case 0x30EE: case 0x30F5: case 0x30F6: case 0x2026:
            return true;
        default:
            return false;
    }
}

// Characters that must not end a line.
bool IsOpening(char32_t c) {
    switch (c) {
        case U'(': case U'[': case U'{': case 0x2018: case 0x201C: case 0xFF08: case 0x300C: case 0x300E:
        case 0x3010: case 0x3014: case 0x3008: case 0x300A:
            return true;
        default:
            return false;
    }
}

bool IsHyphen(char32_t c) { return c == U'-' || c == 0x2010 || c == 0x2013 || c == 0x2014; }

// Everything from U+00C0 up counts, so a hyphen before an accented, Greek or Cyrillic letter also
// allows a break.
bool IsAlnum(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c >= 0x00C0;
}

// The order of the tests decides. Spaces come first, so "a (b" breaks after the space although an
// opening bracket follows, and of two spaces in a row only the second allows a break. The
// punctuation test must precede the CJK one, or a full stop could start a line after an ideograph.
bool CanBreakBetween(char32_t a, char32_t b) {
    if (IsSpace(b)) return false;  // spaces stay at the end of the line
    if (IsSpace(a)) return true;
    if (IsClosing(b) || IsOpening(a)) return false;
    if (IsCjk(a) || IsCjk(b)) return true;
    if (IsHyphen(a) && IsAlnum(b)) return true;
    return false;
}

// Characters that keep the face of the text before them (so that spaces, digits and punctuation do
// not split runs of another script).
bool IsCommon(char32_t c) {
    return (c >= 0x20 && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E) || c == 0x3000;
}

// Spans adjoin: first + count is the next span's first, so trailing spaces and the line break
// belong to the line they end. The width leaves both out and is already multiplied by the font
// size; scale is still relative to it.
struct LineSpan {
    int32_t first = 0;
    int32_t count = 0;
    float width = 0.0f;
    float scale = 1.0f;
};

// The working lists of shaping and line breaking, kept per thread so that laying a label out again (a
// counter that changes every few frames) reuses their storage. No function here calls another one that
// uses the same list while it holds it.
struct Scratch {
    std::vector<Font::FaceChoice> choice;
    std::vector<detail::ShapedGlyph> shaped;
    std::vector<LineSpan> spans;
    std::vector<float> baselines;
};

Scratch& ThreadScratch() {
    thread_local Scratch scratch;
    return scratch;
}

// Trailing spaces and the line break are cut off first, so they do not shift centred or
// right-aligned lines. A line of spaces alone has width 0.
float VisibleWidth(const ShapedText& t, int32_t first, int32_t end, float size) {
    int32_t last = end;
    while (last > first && (t.charFlags[last - 1] & (ShapedText::kSpace | ShapedText::kNewline))) --last;
    float w = 0.0f;
    for (int32_t i = first; i < last; ++i) w += t.charAdvance[i];
    return w * size;
}

// The line break itself is skipped, so a large size that covers only the break does not make a
// line with smaller text taller.
float LineScale(const ShapedText& t, int32_t first, int32_t end) {
    float s = 0.0f;
    for (int32_t i = first; i < end; ++i) {
        if (t.charFlags[i] & ShapedText::kNewline) continue;
        s = std::max(s, t.parsed.styles[t.parsed.styleOf[i]].sizeScale);
    }
    if (s <= 0.0f) {
        // An empty line takes the size of its line break (or of the text).
        if (end > first) return t.parsed.styles[t.parsed.styleOf[first]].sizeScale;
        // Reached for the empty line after a final line break and for empty text, where there is
        // no character to take a style from.
        return t.parsed.styles.empty() ? 1.0f : t.parsed.styles[0].sizeScale;
    }
    return s;
}

// Greedy breaking. With advances of 10 and a maxWidth of 45, "aa bb" reaches 50 at the last b,
// goes back to the break after the space and gives "aa " (width 20) and "bb". An infinite maxWidth
// leaves only the explicit line breaks.
void BreakLines(const ShapedText& t, float size, float maxWidth, std::vector<LineSpan>& lines) {
    lines.clear();
    const int32_t n = static_cast<int32_t>(t.parsed.chars.size());
    int32_t lineStart = 0, lastBreak = -1, i = 0;
    float x = 0.0f;
    auto finish = [&](int32_t end) {
        lines.push_back({lineStart, end - lineStart, VisibleWidth(t, lineStart, end, size), LineScale(t, lineStart, end)});
        lineStart = end;
        lastBreak = -1;
        x = 0.0f;
    };
    while (i < n) {
        const uint8_t flags = t.charFlags[i];
        if (flags & ShapedText::kNewline) {
            finish(i + 1);
            ++i;
            continue;
        }
        const float w = t.charAdvance[i] * size;
        // Spaces never wrap; they may hang over the edge. Requiring i > lineStart puts at least
        // one character on each line, without which a width narrower than one character would loop
        // forever. The small tolerance keeps rounding from wrapping text laid out at exactly its
        // measured width.
        if (!(flags & ShapedText::kSpace) && i > lineStart && x + w > maxWidth + 0.001f) {
            if (lastBreak >= lineStart) {
                // Going back means that the characters after the break are measured again on the
                // new line, where x starts from 0.
                i = lastBreak + 1;
                finish(i);
            } else {
                finish(i);
            }
            continue;
        }
        x += w;
        if (flags & ShapedText::kBreakAfter) lastBreak = i;
        ++i;
    }
    // Runs even when nothing is left, so empty text gives one empty line and "a\n" gives two.
    finish(n);
}

struct Vertical {
    float ascent;   // em above the baseline, half the line gap included
    float descent;  // em below it, half the line gap included
};

// The descender is negative below the baseline, hence the sign change. Ascender 0.9, descender
// -0.2 and gap 0.1 give 0.95 and 0.25, a line height of 1.2 em.
Vertical VerticalOf(const ShapedText& t) {
    const float g = t.metrics.lineGap * 0.5f;
    return {t.metrics.ascender + g, -t.metrics.descender + g};
}

// Baselines relative to the block's top (0, growing downwards negative); returns the block height.
float PlaceLines(const ShapedText& t, const std::vector<LineSpan>& spans, float size, float lineSpacing,
                 std::vector<float>& baselines) {
    baselines.resize(spans.size());
    const Vertical v = VerticalOf(t);
    float baseline = 0.0f;
    for (size_t i = 0; i < spans.size(); ++i) {
        // Each step down uses the size of the lower line. With ascent 0.95, descent 0.25, size 20
        // and spacing 1 the baselines are -19 and -43 and the block is 48 high. lineSpacing
        // affects neither the first line nor the space below the last.
        const float s = spans[i].scale * size;
        if (i == 0)
            baseline = -v.ascent * s;
        else
            baseline -= (v.ascent + v.descent) * s * lineSpacing;
        baselines[i] = baseline;
    }
    if (spans.empty()) return 0.0f;
    return -baselines.back() + v.descent * spans.back().scale * size;
}

}  // namespace

// Replaces all earlier contents, so one object can be built repeatedly. The glyphs keep plain
// pointers to their faces, which must outlive them. baseSize matters only to the markup's size
// values; the results stay in em units.
void ShapedText::Build(std::string_view utf8, const Font& font, FontStyle style, bool rich, float baseSize) {
    RichStyle base;
    base.bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    base.italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
    ParseRichText(utf8, rich, base, baseSize, parsed);
    // Done before flags and shaping, so a tab is as wide as one space.
    for (char32_t& c : parsed.chars)
        if (c == U'\t') c = U' ';
    metrics = font.metrics();
    glyphs.clear();
    missingGlyphs = 0;
    const size_t n = parsed.chars.size();
    charAdvance.assign(n, 0.0f);
    charFlags.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = parsed.chars[i];
        if (c == U'\n') charFlags[i] |= kNewline;
        if (IsSpace(c)) charFlags[i] |= kSpace;
        // The flag sits on the character before the gap. The last character gets none, as nothing
        // follows it.
        if (i + 1 < n && c != U'\n' && CanBreakBetween(c, parsed.chars[i + 1])) charFlags[i] |= kBreakAfter;
    }

    // Faces by character.
    std::vector<Font::FaceChoice>& choice = ThreadScratch().choice;
    // Sized once here because previous points into this list during the loop; growing it there
    // would leave that pointer dangling.
    choice.assign(n, Font::FaceChoice{});
    const Font::FaceChoice* previous = nullptr;
    FontStyle previousStyle = FontStyle::Normal;
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = parsed.chars[i];
        if (c == U'\n') continue;
        const RichStyle& st = parsed.styles[parsed.styleOf[i]];
        const FontStyle fs = st.bold ? (st.italic ? FontStyle::BoldAndItalic : FontStyle::Bold)
                                     : (st.italic ? FontStyle::Italic : FontStyle::Normal);
        // In an ideograph, a digit and another ideograph, the digit stays with the fallback face
        // if that has a glyph for it, so all three can shape as one run. A change of bold or
        // italic forces a new search.
        if (previous && previous->face && IsCommon(c) && fs == previousStyle) {
            if (uint32_t g = detail::GlyphIndex(*previous->face, c)) {
                choice[i] = *previous;
                choice[i].glyph = g;
                previous = &choice[i];
                continue;
            }
        }
        choice[i] = font.FindFace(c, fs);
        if (choice[i].glyph == 0 && c >= 0x20 && !IsSpace(c)) ++missingGlyphs;
        previous = &choice[i];
        previousStyle = fs;
    }

    // Runs of one face, synthesis and size, shaped together.
    std::vector<detail::ShapedGlyph>& shaped = ThreadScratch().shaped;
    size_t start = 0;
    while (start < n) {
        if (parsed.chars[start] == U'\n' || !choice[start].face) {
            ++start;
            continue;
        }
        const Font::FaceChoice& c0 = choice[start];
        const float scale0 = parsed.styles[parsed.styleOf[start]].sizeScale;
        size_t end = start + 1;
        // Colour, underline and link are not compared, since they do not change glyph positions; a
        // colour tag inside a word therefore does not interrupt its shaping.
        while (end < n && parsed.chars[end] != U'\n' && choice[end].face == c0.face &&
               choice[end].embolden == c0.embolden && choice[end].oblique == c0.oblique &&
               parsed.styles[parsed.styleOf[end]].sizeScale == scale0)
            ++end;
        shaped.clear();
        // The whole text goes in with the run's range, and the clusters that come back are used as
        // indices into the whole text, not into the run.
        detail::Shape(*c0.face, parsed.chars.data(), n, start, end - start, shaped);
        for (const detail::ShapedGlyph& sg : shaped) {
            Glyph g;
            g.face = c0.face;
            g.glyph = sg.glyph;
            g.charIndex = sg.cluster;
            g.sizeScale = scale0;
            g.embolden = c0.embolden;
            g.oblique = c0.oblique;
            g.xAdvance = (sg.xAdvance + (c0.embolden ? detail::kSyntheticBoldAdvance : 0.0f)) * scale0;
            g.xOffset = sg.xOffset * scale0;
            g.yOffset = sg.yOffset * scale0;
            // Glyphs of one cluster add up on one character. A character that no glyph names, such
            // as the later part of a ligature, keeps advance 0.
            if (g.charIndex < n) charAdvance[g.charIndex] += g.xAdvance;
            glyphs.push_back(g);
        }
        start = end;
    }
}

float MeasureWidth(const ShapedText& text, float fontSize) {
    std::vector<LineSpan>& spans = ThreadScratch().spans;
    BreakLines(text, fontSize, std::numeric_limits<float>::infinity(), spans);
    float w = 0.0f;
    for (const LineSpan& s : spans) w = std::max(w, s.width);
    return w;
}

// The width is ignored when horizontal overflow is on. All lines count, even those that LayoutText
// would truncate.
float MeasureHeight(const ShapedText& text, float fontSize, float width, const TextLayoutSettings& settings) {
    std::vector<LineSpan>& spans = ThreadScratch().spans;
    const float maxWidth = settings.horizontalOverflow == HorizontalWrapMode::Wrap
                               ? width
                               : std::numeric_limits<float>::infinity();
    BreakLines(text, fontSize, maxWidth, spans);
    std::vector<float>& baselines = ThreadScratch().baselines;
    return PlaceLines(text, spans, fontSize, settings.lineSpacing, baselines);
}

void LayoutText(const ShapedText& text, float fontSize, const Rect& rect, const TextLayoutSettings& settings,
                TextLayoutResult& out) {
    out.lines.clear();
    out.links.clear();
    out.fontSize = fontSize;
    const int32_t n = static_cast<int32_t>(text.parsed.chars.size());
    out.charX.assign(n, 0.0f);
    out.charLine.assign(n, -1);

    std::vector<LineSpan>& spans = ThreadScratch().spans;
    const float maxWidth = settings.horizontalOverflow == HorizontalWrapMode::Wrap
                               ? rect.width
                               : std::numeric_limits<float>::infinity();
    BreakLines(text, fontSize, maxWidth, spans);
    std::vector<float>& baselines = ThreadScratch().baselines;
    out.height = PlaceLines(text, spans, fontSize, settings.lineSpacing, baselines);
    out.totalLines = static_cast<int32_t>(spans.size());
    const Vertical v = VerticalOf(text);

    // Lines that fit the rectangle's height (all with vertical overflow).
    size_t shown = spans.size();
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        shown = 0;
        while (shown < spans.size()) {
            // With line bottoms at 24, 48 and 72, a rectangle 50 high shows two lines. The first
            // line that does not fit ends the search, so a rectangle too low for line one shows
            // nothing.
            const float bottom = -baselines[shown] + v.descent * spans[shown].scale * fontSize;
            if (bottom > rect.height + 0.5f) break;
            ++shown;
        }
    }
    float shownHeight = 0.0f;
    if (shown > 0) shownHeight = -baselines[shown - 1] + v.descent * spans[shown - 1].scale * fontSize;

    // Only the shown lines are aligned. With height 100, a shown block of 48 and a fraction of
    // 0.5, the top lies 26 below the upper edge; a block taller than the rectangle sticks out
    // equally on both sides.
    const float top = rect.yMax() - (rect.height - shownHeight) * VerticalFraction(settings.alignment);
    const float hf = HorizontalFraction(settings.alignment);
    out.width = 0.0f;
    out.visibleCharacters = 0;
    for (size_t li = 0; li < shown; ++li) {
        const LineSpan& s = spans[li];
        TextLine line;
        line.firstChar = s.first;
        line.charCount = s.count;
        line.width = s.width;
        line.size = s.scale * fontSize;
        line.x = rect.xMin() + (rect.width - s.width) * hf;
        line.baseline = top + baselines[li];
        line.height = (v.ascent + v.descent) * line.size;
        line.top = line.baseline + v.ascent * line.size;
        out.width = std::max(out.width, s.width);
        float x = line.x;
        for (int32_t c = s.first; c < s.first + s.count; ++c) {
            out.charX[c] = x;
            out.charLine[c] = static_cast<int32_t>(li);
            x += text.charAdvance[c] * fontSize;
            if (!(text.charFlags[c] & (ShapedText::kSpace | ShapedText::kNewline))) ++out.visibleCharacters;
        }
        out.lines.push_back(line);
    }

    // Link regions: the characters of each link and, per line, the box they cover.
    for (size_t li = 0; li < text.parsed.linkIds.size(); ++li) {
        TextLinkInfo info;
        info.linkIndex = static_cast<int32_t>(li);
        info.linkId = text.parsed.linkIds[li];
        info.firstCharacterIndex = -1;
        int32_t currentLine = -1;
        Rect box;
        for (int32_t c = 0; c < n; ++c) {
            if (text.parsed.styles[text.parsed.styleOf[c]].link != static_cast<int32_t>(li)) continue;
            if (info.firstCharacterIndex < 0) info.firstCharacterIndex = c;
            ++info.characterCount;
            utf8::Append(info.linkText, text.parsed.chars[c]);
            // Characters on truncated lines still count in the link's text and length, but give no
            // box to hit.
            const int32_t l = out.charLine[c];
            if (l < 0 || (text.charFlags[c] & ShapedText::kNewline)) continue;
            const TextLine& line = out.lines[l];
            const float x0 = out.charX[c], x1 = x0 + text.charAdvance[c] * fontSize;
            // The box uses the line's size, not the character's, so small text on a tall line is
            // hittable over the full line height.
            const Rect charBox = Rect::MinMaxRect(x0, line.baseline - v.descent * line.size, x1, line.top);
            if (l != currentLine) {
                if (currentLine >= 0) info.rects.push_back(box);
                box = charBox;
                currentLine = l;
            } else {
                box = Rect::MinMaxRect(std::min(box.xMin(), charBox.xMin()), std::min(box.yMin(), charBox.yMin()),
                                       std::max(box.xMax(), charBox.xMax()), std::max(box.yMax(), charBox.yMax()));
            }
        }
        // The loop stores a box only when the line changes, so the last one is still pending here.
        if (currentLine >= 0) info.rects.push_back(box);
        // A link without characters reports index 0, not -1; its characterCount of 0 tells it
        // apart.
        if (info.firstCharacterIndex < 0) info.firstCharacterIndex = 0;
        out.links.push_back(std::move(info));
    }
}

}  // namespace engine
