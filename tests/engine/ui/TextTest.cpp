// UI text: measurement, wrapping and fallback in the game's scripts, rich-text markup and link
// hit-testing, best fit and truncation. Everything is measured headless with the system fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/UiTestUtil.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/Utf8.h"

using namespace engine;
using namespace tibbo::test;

namespace {

class TextTest : public UiTest {
protected:
    Text* MakeText(const std::string& s, Vector2 size, int32_t fontSize = 20) {
        GameObject* go = UiObject("Text", root(), size);
        Text* t = go->AddComponent<Text>();
        t->fontSize(fontSize);
        t->text(s);
        return t;
    }
    // The characters of each shown line, without trailing spaces and line breaks.
    static std::vector<std::u32string> Lines(const Text& t) {
        std::vector<std::u32string> out;
        const auto& chars = t.shaped().parsed.chars;
        for (const TextLine& l : t.layout().lines) {
            std::u32string s = chars.substr(static_cast<size_t>(l.firstChar), static_cast<size_t>(l.charCount));
            while (!s.empty() && (s.back() == U' ' || s.back() == U'\n')) s.pop_back();
            out.push_back(s);
        }
        return out;
    }
};

// The privacy-policy titles of the 13 languages in table order, and other texts the game shows.
const char* const kTitles[] = {"Privacy Policy", "Tietosuojakäytäntö", "Politique de confidentialité",
                               "Política de privacidad", "Datenschutz-Bestimmungen", "politica sulla riservatezza",
                               "プライバシーポリシー", "개인 정보 정책", "Política de Privacidade",
                               "Политика конфиденциальности", "Gizlilik Politikası", "隐私政策", "隱私政策",
                               "金币不足", "x3000", "¿Estás seguro? Ça va! Größe ğüşıöç"};

TEST_F(TextTest, EveryLanguageOfTheTableHasItsGlyphs) {
    Font* font = Font::Default();
    ASSERT_TRUE(font->valid()) << "DejaVu Sans is missing (scripts/setup installs it)";
    for (const char* title : kTitles) {
        Text* t = MakeText(title, {2000, 100});
        EXPECT_EQ(t->missingGlyphCount(), 0) << title;
        EXPECT_TRUE(font->HasCharacters(title, true)) << title;
        EXPECT_GT(t->preferredWidth(), 10.0f) << title;
        EXPECT_EQ(t->lineCount(), 1) << title;
    }
    // The CJK texts come from the fallback font; the default font alone lacks them.
    EXPECT_FALSE(font->HasCharacters("隐私政策"));
    EXPECT_TRUE(font->HasCharacters("Политика"));
    EXPECT_EQ(MakeText("\xEE\x80\x80", {100, 100})->missingGlyphCount(), 1);  // a private-use character
}

TEST_F(TextTest, AMissingFontFileIsReportedAndDrawsNothing) {
    Font* broken = Font::Create("Broken", Font::Files{"/nonexistent/NoSuchFont.ttf", "", "", "", 0});
    EXPECT_FALSE(broken->valid());
    EXPECT_TRUE(log.contains(LogType::Error, "/nonexistent/NoSuchFont.ttf"));
    EXPECT_TRUE(log.contains(LogType::Error, "scripts/setup"));
    Text* t = MakeText("Hello", {200, 50});
    t->font(broken);
    EXPECT_EQ(t->preferredWidth(), 0.0f);
    EXPECT_EQ(t->missingGlyphCount(), 5);
    EXPECT_TRUE(t->mesh().vertices().empty());
    EXPECT_EQ(Font::Find("Broken"), broken);
    EXPECT_EQ(Font::Find("No such name"), nullptr);
}

TEST_F(TextTest, FallbackFaceServesOnlyTheMissingCharacters) {
    Text* t = MakeText("Shop 商店 100", {2000, 100});
    const ShapedText& s = t->shaped();
    ASSERT_FALSE(s.glyphs.empty());
    const detail::FontFace* latin = s.glyphs.front().face;
    for (const ShapedText::Glyph& g : s.glyphs) {
        const char32_t c = s.parsed.chars[g.charIndex];
        if (c == U'商' || c == U'店') {
            EXPECT_NE(g.face, latin);
        } else if (c >= U'A' && c <= U'z') {
            EXPECT_EQ(g.face, latin);
        }
    }
}

TEST_F(TextTest, MeasurementScalesWithSizeAndIsAdditive) {
    Text* a = MakeText("Hello", {1000, 100}, 20);
    Text* b = MakeText("Hello", {1000, 100}, 40);
    Text* c = MakeText(" world", {1000, 100}, 20);
    Text* ab = MakeText("Hello world", {1000, 100}, 20);
    EXPECT_NEAR(b->preferredWidth(), 2.0f * a->preferredWidth(), 1e-3f);
    // Plain Latin letters have no kerning across the space here.
    EXPECT_NEAR(ab->preferredWidth(), a->preferredWidth() + c->preferredWidth() + 0.0f, 0.5f);
    // DejaVu Sans: about 0.6 em per letter at this size; one line is the font's line height tall.
    EXPECT_GT(a->preferredWidth(), 50.0f);
    EXPECT_LT(a->preferredWidth(), 70.0f);
    EXPECT_NEAR(a->preferredHeight(), 20.0f * 1.164f, 0.5f);
}

TEST_F(TextTest, WrapsEnglishAndRussianAtSpaces) {
    struct Case {
        const char* text;
        float width;
    };
    const Case cases[] = {{"The quick brown fox jumps over the lazy dog", 150.0f},
                          {"Политика конфиденциальности и условия использования", 260.0f}};
    for (const Case& c : cases) {
        Text* t = MakeText(c.text, {c.width, 400});
        ASSERT_GE(t->lineCount(), 2) << c.text;
        std::u32string joined;
        for (const TextLine& l : t->layout().lines) EXPECT_LE(l.width, c.width + 0.01f) << c.text;
        for (const std::u32string& line : Lines(*t)) {
            EXPECT_FALSE(line.empty());
            EXPECT_NE(line.front(), U' ');
            if (!joined.empty()) joined += U' ';
            joined += line;
        }
        // Nothing lost or broken inside a word.
        EXPECT_EQ(joined, utf8::Decode(c.text)) << c.text;
        // One more word would not have fitted on each line.
        const auto& lines = t->layout().lines;
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            Text* probe = MakeText(utf8::Encode(Lines(*t)[i] + U" " + Lines(*t)[i + 1].substr(0, Lines(*t)[i + 1].find(U' '))),
                                   {5000, 100});
            EXPECT_GT(probe->preferredWidth(), c.width) << c.text;
        }
    }
}

TEST_F(TextTest, WrapsJapaneseAndChineseBetweenCharactersButNotBeforeClosingMarks) {
    const char* cases[] = {"プライバシーポリシーをお読みください。同意しますか？",
                           "请阅读隐私政策。您同意吗？金币不足，请稍后再试。"};
    for (const char* text : cases) {
        Text* t = MakeText(text, {90, 1000});
        ASSERT_GE(t->lineCount(), 3) << text;
        EXPECT_EQ(t->missingGlyphCount(), 0);
        std::u32string joined;
        for (const std::u32string& line : Lines(*t)) {
            ASSERT_FALSE(line.empty());
            for (char32_t closing : {U'ー', U'。', U'？', U'，'}) EXPECT_NE(line.front(), closing) << text;
            joined += line;
        }
        EXPECT_EQ(joined, utf8::Decode(text));
        for (const TextLine& l : t->layout().lines) EXPECT_LE(l.width, 90.01f);
    }
}

TEST_F(TextTest, ExplicitBreaksAlignmentAndTruncation) {
    Text* t = MakeText("one\ntwo\n\nfour", {200, 1000});
    EXPECT_EQ(t->lineCount(), 4);
    EXPECT_EQ(Lines(*t)[2], U"");

    t->alignment(TextAnchor::MiddleCenter);
    const TextLayoutResult& lay = t->layout();
    const Rect r = Rt(t->gameObject())->rect();
    const TextLine& first = lay.lines[0];
    EXPECT_NEAR(first.x + first.width / 2, r.center().x, 1e-3f);
    const float blockTop = lay.lines.front().top;
    const float blockBottom = lay.lines.back().baseline - (lay.lines.back().height - (lay.lines.back().top - lay.lines.back().baseline));
    EXPECT_NEAR((blockTop + blockBottom) / 2, r.center().y, 0.5f);

    // Only what fits the height shows.
    Rt(t->gameObject())->sizeDelta({200, 50});
    EXPECT_EQ(t->layout().totalLines, 4);
    EXPECT_EQ(t->lineCount(), 2);
    t->verticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(t->lineCount(), 4);
    // Without wrapping a long line stays one line.
    t->text("a long line of text that is much wider than the box");
    t->horizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(t->lineCount(), 1);
    EXPECT_GT(t->layout().width, 200.0f);
}

TEST_F(TextTest, BestFitTakesTheLargestSizeThatFits) {
    Text* t = MakeText("Collect the coins before the time runs out", {200, 60});
    t->resizeTextForBestFit(true);
    t->resizeTextMinSize(8);
    t->resizeTextMaxSize(60);
    const float used = t->fontSizeUsedForBestFit();
    EXPECT_GE(used, 8.0f);
    EXPECT_LT(used, 60.0f);
    EXPECT_EQ(t->layout().totalLines, t->lineCount());  // nothing cut off
    TextLayoutSettings s;
    EXPECT_LE(MeasureHeight(t->shaped(), used, 200, s), 60.5f);
    EXPECT_GT(MeasureHeight(t->shaped(), used + 1, 200, s), 60.5f);
    // A text that cannot fit gets the minimum size.
    t->text(std::string(400, 'W'));
    EXPECT_EQ(t->fontSizeUsedForBestFit(), 8.0f);
}

TEST_F(TextTest, BestFitShrinksRatherThanSplitAWord) {
    // Tall enough for the word broken over three lines at the largest size: best fit still shrinks it
    // until the word stands whole on one line.
    Text* t = MakeText("Kirjautumispalkinnot", {150, 200});
    t->resizeTextForBestFit(true);
    t->resizeTextMinSize(6);
    t->resizeTextMaxSize(56);
    const float used = t->fontSizeUsedForBestFit();
    EXPECT_LT(used, 56.0f);
    EXPECT_EQ(t->lineCount(), 1);
    EXPECT_LE(t->layout().width, 150.5f);
    EXPECT_GT(MeasureWidth(t->shaped(), used + 1), 150.5f);
    // Words that fit keep the height rule: two short words wrap at full size.
    t->text("Free run");
    EXPECT_EQ(t->fontSizeUsedForBestFit(), 56.0f);
}

TEST_F(TextTest, RichTextTagsStyleAndVanish) {
    Text* t = MakeText("<b>Bold</b> <color=#FF000080>red</color> <size=200%>big</size> <i>it</i> <3 <unknown>",
                       {2000, 200});
    const ParsedText& p = t->shaped().parsed;
    EXPECT_EQ(p.chars, U"Bold red big it <3 <unknown>");
    auto styleAt = [&](size_t i) { return p.styles[p.styleOf[i]]; };
    EXPECT_TRUE(styleAt(0).bold);
    EXPECT_FALSE(styleAt(4).bold);
    EXPECT_TRUE(styleAt(5).hasColor);
    EXPECT_EQ(styleAt(5).color, Color32(255, 0, 0, 128));
    EXPECT_FLOAT_EQ(styleAt(9).sizeScale, 2.0f);
    EXPECT_TRUE(styleAt(13).italic);
    // The big word is twice as tall and the line takes its height.
    EXPECT_NEAR(t->layout().lines[0].size, 40.0f, 1e-4f);
    // Bold glyphs are emboldened or from the bold face; red ones are red in the mesh.
    const VertexHelper& mesh = t->mesh();
    bool sawRed = false;
    for (const UIVertex& v : mesh.vertices()) sawRed |= v.color == Color32(255, 0, 0, 128);
    EXPECT_TRUE(sawRed);
    // Rich text off: the markup is text.
    t->supportRichText(false);
    EXPECT_EQ(t->shaped().parsed.chars.substr(0, 3), U"<b>");
}

TEST_F(TextTest, LinksCanBeHitTested) {
    Text* t = MakeText(
        "Read the <link=\"https://example.org/terms\"><u>terms</u></link> and the "
        "<link=\"https://example.org/privacy\"><u>privacy policy</u></link> now.",
        {220, 400});
    const auto& links = t->links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].linkId, "https://example.org/terms");
    EXPECT_EQ(links[0].linkText, "terms");
    EXPECT_EQ(links[1].linkText, "privacy policy");
    ASSERT_FALSE(links[0].rects.empty());
    // Local rectangle centre -> screen point (the text sits at the canvas centre, unscaled).
    auto screenOf = [&](const Rect& r) {
        Vector3 w = t->transform()->TransformPoint({r.center().x, r.center().y, 0});
        return Vector2(w.x, w.y);
    };
    EXPECT_EQ(t->FindIntersectingLink(screenOf(links[0].rects[0]), nullptr), 0);
    for (const Rect& r : links[1].rects) EXPECT_EQ(t->FindIntersectingLink(screenOf(r), nullptr), 1);
    // The word "Read" is no link.
    const float readX = t->layout().charX[1];
    const float baseline = t->layout().lines[0].baseline;
    Vector3 w = t->transform()->TransformPoint({readX, baseline + 5, 0});
    EXPECT_EQ(t->FindIntersectingLink({w.x, w.y}, nullptr), -1);

    // A link that wraps has a rectangle on each of its lines, each hit.
    for (float width = 220; width > 60 && t->links()[1].rects.size() < 2; width -= 5)
        Rt(t->gameObject())->sizeDelta({width, 400});
    ASSERT_EQ(t->links()[1].rects.size(), 2u);
    for (const Rect& r : t->links()[1].rects) EXPECT_EQ(t->FindIntersectingLink(screenOf(r), nullptr), 1);
}

TEST_F(TextTest, GlyphsComeFromTheSharedAtlasAtScreenPixelSize) {
    Text* t = MakeText("Ag 字", {300, 100}, 32);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(t->mainTexture(), GlyphAtlas::Shared().texture());
    const VertexHelper& mesh = t->mesh();
    ASSERT_EQ(mesh.vertices().size(), 3u * 4u);  // three visible glyphs, one quad each
    // A glyph quad's size in pixels matches a 32 px raster ("A" is about 0.7 em tall).
    const float h = mesh.vertices()[1].position.y - mesh.vertices()[0].position.y;
    EXPECT_GT(h, 20.0f);
    EXPECT_LT(h, 26.0f);
    // The atlas texture holds coverage where the glyph is.
    const UIVertex& v0 = mesh.vertices()[0];
    const UIVertex& v2 = mesh.vertices()[2];
    const Texture* atlas = GlyphAtlas::Shared().texture();
    int covered = 0;
    for (int y = static_cast<int>(v0.uv.y * atlas->height()); y < static_cast<int>(v2.uv.y * atlas->height()); ++y)
        for (int x = static_cast<int>(v0.uv.x * atlas->width()); x < static_cast<int>(v2.uv.x * atlas->width()); ++x)
            covered += atlas->GetPixel32(x, y).a > 128;
    EXPECT_GT(covered, 40);
}

}  // namespace
