#pragma once
// Text: a UI text. The string may carry rich-text markup (text/RichText.h) while supportRichText is
// set; characters missing from the font are taken from its fallback fonts. Layout (text/TextLayout.h)
// happens in the element's rectangle: wrapping at its width (horizontalOverflow Wrap), lines that do not
// fit its height left out (verticalOverflow Truncate), aligned by `alignment`. With best fit the font
// size is the largest whole size from resizeTextMinSize to resizeTextMaxSize at which every line fits.
//
// Everything measured is readable headless: lines, character positions, the size best fit chose,
// missing glyphs, the preferred size (for layout groups and fitters) and the link regions, which
// FindIntersectingLink hit-tests against a screen point. Glyphs are drawn from the shared glyph atlas
// at the pixel size they appear on screen. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/TextLayout.h"

namespace engine {

class Text : public MaskableGraphic, public ILayoutElement {
public:
    const std::string& text() const { return text_; }
    void text(std::string_view value);
    // The font (never nullptr: the default font unless one was set).
    Font* font() const;
    void font(Font* f);
    int32_t fontSize() const { return fontSize_; }
    void fontSize(int32_t size);
    FontStyle fontStyle() const { return fontStyle_; }
    void fontStyle(FontStyle s);
    TextAnchor alignment() const { return settings_.alignment; }
    void alignment(TextAnchor a);
    float lineSpacing() const { return settings_.lineSpacing; }
    void lineSpacing(float s);
    bool supportRichText() const { return richText_; }
    void supportRichText(bool v);
    HorizontalWrapMode horizontalOverflow() const { return settings_.horizontalOverflow; }
    void horizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return settings_.verticalOverflow; }
    void verticalOverflow(VerticalWrapMode m);
    bool resizeTextForBestFit() const { return bestFit_; }
    void resizeTextForBestFit(bool v);
    int32_t resizeTextMinSize() const { return minSize_; }
    void resizeTextMinSize(int32_t s);
    int32_t resizeTextMaxSize() const { return maxSize_; }
    void resizeTextMaxSize(int32_t s);

    // The layout in the current rectangle.
    const TextLayoutResult& layout() const;
    const ShapedText& shaped() const;
    float fontSizeUsedForBestFit() const { return layout().fontSize; }
    int32_t lineCount() const { return static_cast<int32_t>(layout().lines.size()); }
    // Characters that no font of the fallback chain has.
    int32_t missingGlyphCount() const { return shaped().missingGlyphs; }
    const std::vector<TextLinkInfo>& links() const { return layout().links; }
    // The index of the link under the screen point (seen through camera; nullptr for overlays), or -1.
    int32_t FindIntersectingLink(const Vector2& screenPoint, const Camera* camera) const;

    const Texture* mainTexture() const override;
    bool NeedsRebuild() const override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }
    int32_t layoutPriority() const override { return 0; }

    template <class F>
    static void Fields(F& f);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void Changed();
    void ShapeChanged();
    void FillMesh(VertexHelper& vh);

    std::string text_;
    Font* font_ = nullptr;
    int32_t fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    bool richText_ = true;
    bool bestFit_ = false;
    int32_t minSize_ = 10;
    int32_t maxSize_ = 40;
    TextLayoutSettings settings_;

    mutable ShapedText shaped_;
    mutable bool shapeDirty_ = true;
    mutable TextLayoutResult layout_;
    mutable Rect layoutRect_{};
    mutable bool layoutDirty_ = true;
    mutable float preferredWidth_ = -1.0f;
    mutable float preferredHeight_ = -1.0f;
    mutable float preferredHeightFor_ = -1.0f;
    uint64_t builtGeneration_ = 0;
    float builtScale_ = 0.0f;
};

template <class F>
void Text::Fields(F& f) {
    MaskableGraphic::Fields(f);
    f.template property<std::string>(
        "text", [](const Text& t) { return t.text(); }, [](Text& t, const std::string& v) { t.text(v); });
    f.template property<std::string>(
        "font", [](const Text& t) { return t.font()->name(); },
        [](Text& t, const std::string& name) {
            Font* found = Font::Find(name);
            if (!found) Debug::LogWarning("Text '" + t.name() + "': no font named '" + name + "'; the default font is used");
            t.font(found);
        });
    f.template property<int32_t>(
        "fontSize", [](const Text& t) { return t.fontSize(); }, [](Text& t, int32_t v) { t.fontSize(v); });
    f.template property<FontStyle>(
        "fontStyle", [](const Text& t) { return t.fontStyle(); }, [](Text& t, FontStyle v) { t.fontStyle(v); });
    f.template property<TextAnchor>(
        "alignment", [](const Text& t) { return t.alignment(); }, [](Text& t, TextAnchor v) { t.alignment(v); });
    f.template property<float>(
        "lineSpacing", [](const Text& t) { return t.lineSpacing(); }, [](Text& t, float v) { t.lineSpacing(v); });
    f.template property<bool>(
        "richText", [](const Text& t) { return t.supportRichText(); }, [](Text& t, bool v) { t.supportRichText(v); });
    f.template property<HorizontalWrapMode>(
        "horizontalOverflow", [](const Text& t) { return t.horizontalOverflow(); },
        [](Text& t, HorizontalWrapMode v) { t.horizontalOverflow(v); });
    f.template property<VerticalWrapMode>(
        "verticalOverflow", [](const Text& t) { return t.verticalOverflow(); },
        [](Text& t, VerticalWrapMode v) { t.verticalOverflow(v); });
    f.template property<bool>(
        "resizeTextForBestFit", [](const Text& t) { return t.resizeTextForBestFit(); },
        [](Text& t, bool v) { t.resizeTextForBestFit(v); });
    f.template property<int32_t>(
        "resizeTextMinSize", [](const Text& t) { return t.resizeTextMinSize(); },
        [](Text& t, int32_t v) { t.resizeTextMinSize(v); });
    f.template property<int32_t>(
        "resizeTextMaxSize", [](const Text& t) { return t.resizeTextMaxSize(); },
        [](Text& t, int32_t v) { t.resizeTextMaxSize(v); });
}

}  // namespace engine
