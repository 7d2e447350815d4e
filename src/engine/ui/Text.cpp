/*
 * Turns a string into textured quads in three cached stages: shaping, layout in the rectangle, and
 * the mesh. Setters only mark stages out of date; shaped() and layout() redo them when next asked.
 * Shaping works in em units, so one shaped text serves every size best fit tries. Glyph images sit
 * in an atlas shared by the texts, and its generation number tells when quads built earlier may
 * point at the wrong place.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace engine {

namespace {

// The widest run of characters the line breaker may not split (a word), in em units.
float WidestUnbreakable(const ShapedText& shaped) {
    float widest = 0.0f, run = 0.0f;
    for (size_t i = 0; i < shaped.charAdvance.size(); ++i) {
        const uint8_t flags = shaped.charFlags[i];
        if (flags & (ShapedText::kSpace | ShapedText::kNewline)) {
            run = 0.0f;
            continue;
        }
        run += shaped.charAdvance[i];
        widest = std::max(widest, run);
        // The character that allows the break still counts towards the run it ends.
        if (flags & ShapedText::kBreakAfter) run = 0.0f;
    }
    return widest;
}

// Best fit counts a size as fitting only when, wrapping, no word has to be split across lines: a long
// word shrinks to the line's width rather than break mid-word.
bool Fits(const ShapedText& shaped, float size, const Rect& rect, const TextLayoutSettings& settings) {
    if (settings.horizontalOverflow == HorizontalWrapMode::Overflow && MeasureWidth(shaped, size) > rect.width + 0.5f)
        return false;
    // Advances are in em units: a word of 1.5 em at size 20 needs 30 units and passes in a
    // rectangle 29.5 wide, thanks to the half-unit slack.
    if (settings.horizontalOverflow == HorizontalWrapMode::Wrap && WidestUnbreakable(shaped) * size > rect.width + 0.5f)
        return false;
    return MeasureHeight(shaped, size, rect.width, settings) <= rect.height + 0.5f;
}

}  // namespace

void Text::Changed() {
    layoutDirty_ = true;
    // A negative value means not measured yet. preferredWidth_ is kept here, since it rests on the
    // shaped text and font size alone, and changes to those go through ShapeChanged.
    preferredHeight_ = -1.0f;
    SetVerticesDirty();
}

void Text::ShapeChanged() {
    shapeDirty_ = true;
    preferredWidth_ = -1.0f;
    Changed();
}

void Text::text(std::string_view value) {
    if (value == text_) return;
    text_.assign(value);  // keeps the string's storage
    ShapeChanged();
}

// font_ itself stays null, so the default font is looked up on each call.
Font* Text::font() const { return font_ ? font_ : Font::Default(); }

void Text::font(Font* f) {
    if (f == font_) return;
    font_ = f;
    ShapeChanged();
}

void Text::fontSize(int32_t size) {
    // Clamped before the comparison, so a negative size counts as no change when the size is
    // already 0.
    size = std::max(0, size);
    if (size == fontSize_) return;
    fontSize_ = size;
    ShapeChanged();  // absolute <size> values are scales of the font size
}

void Text::fontStyle(FontStyle s) {
    if (s == fontStyle_) return;
    fontStyle_ = s;
    ShapeChanged();
}

void Text::alignment(TextAnchor a) {
    if (a == settings_.alignment) return;
    settings_.alignment = a;
    Changed();
}

void Text::lineSpacing(float s) {
    if (s == settings_.lineSpacing) return;
    settings_.lineSpacing = s;
    Changed();
}

void Text::supportRichText(bool v) {
    if (v == richText_) return;
    richText_ = v;
    ShapeChanged();
}

void Text::horizontalOverflow(HorizontalWrapMode m) {
    if (m == settings_.horizontalOverflow) return;
    settings_.horizontalOverflow = m;
    Changed();
}

void Text::verticalOverflow(VerticalWrapMode m) {
    if (m == settings_.verticalOverflow) return;
    settings_.verticalOverflow = m;
    Changed();
}

void Text::resizeTextForBestFit(bool v) {
    if (v == bestFit_) return;
    bestFit_ = v;
    Changed();
}

void Text::resizeTextMinSize(int32_t s) {
    if (s == minSize_) return;
    minSize_ = s;
    Changed();
}

void Text::resizeTextMaxSize(int32_t s) {
    if (s == maxSize_) return;
    maxSize_ = s;
    Changed();
}

const ShapedText& Text::shaped() const {
    if (shapeDirty_) {
        shaped_.Build(text_, *font(), fontStyle_, richText_, static_cast<float>(fontSize_));
        shapeDirty_ = false;
    }
    return shaped_;
}

const TextLayoutResult& Text::layout() const {
    const ShapedText& s = shaped();
    RectTransform* rt = rectTransform();
    const Rect rect = rt ? rt->rect() : Rect();
    // The rectangle can change without a call to this class, so it is compared as well as the
    // flag.
    if (!layoutDirty_ && rect == layoutRect_) return layout_;
    float size = static_cast<float>(fontSize_);
    if (bestFit_) {
        // The largest whole size that fits (the smallest allowed one when none does).
        int32_t lo = std::max(0, std::min(minSize_, maxSize_)), hi = std::max(minSize_, maxSize_);
        int32_t best = lo;
        // A binary search, which relies on smaller sizes fitting wherever a larger one does. With
        // limits 10 and 40 and 22 the largest that fits, it tries 25, 17, 21, 23 and 22.
        while (lo <= hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            if (Fits(s, static_cast<float>(mid), rect, settings_)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = static_cast<float>(best);
    }
    LayoutText(s, size, rect, settings_, layout_);
    layoutRect_ = rect;
    layoutDirty_ = false;
    return layout_;
}

float Text::preferredWidth() const {
    // Measured at fontSize_, not at the size best fit picks.
    if (preferredWidth_ < 0.0f) preferredWidth_ = MeasureWidth(shaped(), static_cast<float>(fontSize_));
    return preferredWidth_;
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    const float width = rt ? rt->rect().width : 0.0f;
    // Wrapping depends on the width, so the cached height holds only for the width it was measured
    // at.
    if (preferredHeight_ < 0.0f || preferredHeightFor_ != width) {
        preferredHeight_ = MeasureHeight(shaped(), static_cast<float>(fontSize_), width, settings_);
        preferredHeightFor_ = width;
    }
    return preferredHeight_;
}

int32_t Text::FindIntersectingLink(const Vector2& screenPoint, const Camera* camera) const {
    RectTransform* rt = rectTransform();
    if (!rt) return -1;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, camera, local)) return -1;
    // Link rectangles are in the same local space as the point; the first hit in list order wins.
    for (const TextLinkInfo& link : layout().links)
        for (const Rect& r : link.rects)
            if (local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax())
                return link.linkIndex;
    return -1;
}

const Texture* Text::mainTexture() const { return GlyphAtlas::Shared().texture(); }

bool Text::NeedsRebuild() const {
    if (Graphic::NeedsRebuild() || layoutDirty_) return true;
    // Another text adding glyphs can reorganise the shared atlas, which makes this text's UVs
    // stale.
    if (builtGeneration_ != GlyphAtlas::Shared().generation()) return true;
    return canvasScaleFactor() != builtScale_;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    // Glyphs added while filling may reorganise the atlas and move the glyphs placed before them: fill
    // again until a pass leaves the atlas as it found it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const uint64_t generation = GlyphAtlas::Shared().generation();
        vh.Clear();
        FillMesh(vh);
        if (GlyphAtlas::Shared().generation() == generation) {
            builtGeneration_ = generation;
            // Applied only once a pass has settled, so the gradient never works on quads about to
            // be thrown away.
            if (const Gradient* gradient = gameObject()->GetComponent<Gradient>(); gradient != nullptr && gradient->enabled()) {
                gradient->Apply(vh);
            }
            return;
        }
    }
    // No pass settled. The last mesh stays, and 0 makes NeedsRebuild ask for another try as long
    // as the atlas generation is not 0.
    builtGeneration_ = 0;
}

void Text::FillMesh(VertexHelper& vh) {
    const TextLayoutResult& lay = layout();
    const ShapedText& s = shaped();
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    const float rasterScale = canvasScaleFactor();
    builtScale_ = rasterScale;
    const Color base = color();
    auto colorOf = [&](uint32_t charIndex) {
        const RichStyle& st = s.parsed.styles[s.parsed.styleOf[charIndex]];
        if (!st.hasColor) return Color32(base);
        Color32 cc = st.color;
        // A colour from the markup replaces the text's own, but still fades with it: alpha 200
        // under a base alpha of 0.5 gives 100. The clamp keeps the result within a byte.
        cc.a = static_cast<uint8_t>(std::lround(cc.a * std::clamp(base.a, 0.0f, 1.0f)));
        return cc;
    };

    // Glyphs of one character follow each other and share its charX; clusterAdvance places each
    // after the last. At size 20, a first glyph with advance 0.3 puts the second 6 units further
    // right.
    uint32_t clusterChar = UINT32_MAX;
    float clusterAdvance = 0.0f;
    for (const ShapedText::Glyph& g : s.glyphs) {
        if (g.charIndex >= lay.charLine.size()) continue;
        const int32_t li = lay.charLine[g.charIndex];
        if (g.charIndex != clusterChar) {
            clusterChar = g.charIndex;
            clusterAdvance = 0.0f;
        }
        const float penX = lay.charX[g.charIndex] + clusterAdvance * lay.fontSize;
        // Added before the skips below, so a glyph with no image still moves the next one along.
        clusterAdvance += g.xAdvance;
        if (li < 0) continue;
        const float glyphSize = lay.fontSize * g.sizeScale;
        if (glyphSize <= 0.0f) continue;
        // Rasterised at the size it has on screen: 20 units at scale 1.5 give 30 pixels. perUnit
        // then converts back, so an 18-pixel-wide image covers 12 units. Past 512 pixels the image
        // is stretched, but the quad keeps its proper size.
        const int32_t pixelSize = std::clamp(static_cast<int32_t>(std::lround(glyphSize * rasterScale)), 1, 512);
        const GlyphAtlas::Glyph entry = atlas.Get(*g.face, g.glyph, pixelSize, g.embolden, g.oblique);
        if (entry.width == 0 || entry.height == 0) continue;
        const float perUnit = static_cast<float>(pixelSize) / glyphSize;  // raster pixels per canvas unit
        const float x = penX + g.xOffset * lay.fontSize;
        const float y = lay.lines[li].baseline + g.yOffset * lay.fontSize;
        const float x0 = x + static_cast<float>(entry.left) / perUnit;
        // The entry's top is measured upwards from the baseline, and the height is taken down from
        // there.
        const float y1 = y + static_cast<float>(entry.top) / perUnit;
        const float x1 = x0 + static_cast<float>(entry.width) / perUnit;
        const float y0 = y1 - static_cast<float>(entry.height) / perUnit;
        const Rect uv = atlas.UV(entry);
        vh.AddQuad({x0, y0}, {x1, y1}, colorOf(g.charIndex), uv.min(), uv.max());
    }

    // Underlines and strike-throughs: one bar per line and run of marked characters.
    const Vector2 white = atlas.whiteUV();
    for (const TextLine& line : lay.lines) {
        for (int pass = 0; pass < 2; ++pass) {
            int32_t runStart = -1;
            // Runs one step past the line to close a run that reaches its end: with firstChar 5
            // and 3 characters, step 8 is unmarked and ends the bar at character 7. The range test
            // below comes first, so flags are not read for that step.
            for (int32_t ci = line.firstChar; ci <= line.firstChar + line.charCount; ++ci) {
                bool marked = false;
                if (ci < line.firstChar + line.charCount && !(s.charFlags[ci] & ShapedText::kNewline)) {
                    const RichStyle& st = s.parsed.styles[s.parsed.styleOf[ci]];
                    marked = pass == 0 ? st.underline : st.strikethrough;
                }
                if (marked && runStart < 0) runStart = ci;
                if (!marked && runStart >= 0) {
                    const float x0 = lay.charX[runStart];
                    const float x1 = lay.charX[ci - 1] + s.charAdvance[ci - 1] * lay.fontSize;
                    // At least one screen pixel thick: at scale 1, size 10 gives 1 instead of 0.6,
                    // while size 40 gives 2.4.
                    const float thickness = std::max(1.0f / rasterScale, 0.06f * line.size);
                    const float y = pass == 0 ? line.baseline - 0.11f * line.size : line.baseline + 0.28f * line.size;
                    // The whole bar takes the colour of its first character, even if the colour
                    // changes within the run.
                    vh.AddQuad({x0, y - thickness * 0.5f}, {x1, y + thickness * 0.5f}, colorOf(static_cast<uint32_t>(runStart)),
                               white, white);
                    runStart = -1;
                }
            }
        }
    }
}

}  // namespace engine
