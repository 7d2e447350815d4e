// A canvas drawn by the window backend under a (virtual) X display: an image, a button, a masked image
// and a text in two scripts, checked pixel by pixel in the frame read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EngineTestFixture.h"
#include "engine/core/Screen.h"
#include "engine/render/gl/WindowBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/window/XvfbDisplay.h"

using namespace engine;

namespace {

constexpr int kW = 240, kH = 120;

class UiWindowTest : public tibbo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!tibbo::test::XvfbDisplay::Get().available())
            GTEST_SKIP() << "no X server could be started: " << tibbo::test::XvfbDisplay::Get().why();
        RegisterUITypes();
        WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.vsync = false;
        std::string error;
        ASSERT_TRUE(Window::Open(o, error)) << error;
    }
    void TearDown() override {
        Window::Close();
        EngineTest::TearDown();
    }
    static RectTransform* Element(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::CreateWithTransform<RectTransform>(name);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetParent(parent, false);
        rt->anchorMin(anchor);
        rt->anchorMax(anchor);
        rt->pivot({0, 0});
        rt->sizeDelta(size);
        rt->anchoredPosition(pos);
        return rt;
    }
    std::vector<Color32> Frame() {
        std::vector<Color32> px;
        int32_t w = 0, h = 0;
        EXPECT_TRUE(Window::ReadLastFrame(px, w, h));
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        return px;
    }
    static Color32 At(const std::vector<Color32>& px, int x, int y) { return px[static_cast<size_t>(y) * kW + x]; }
    // Pixels at least this bright in a screen rectangle.
    static int Bright(const std::vector<Color32>& px, int x0, int y0, int x1, int y1, int level = 160) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(kH, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kW, x1); ++x) {
                const Color32 c = At(px, x, y);
                n += c.r >= level && c.g >= level && c.b >= level;
            }
        return n;
    }
};

TEST_F(UiWindowTest, CanvasWithImageButtonMaskAndTwoScripts) {
    GameObject* canvasObject = GameObject::CreateWithTransform<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* root = canvasObject->transform();

    // A red image in the bottom-left corner.
    Element("Red", root, {0, 0}, {10, 10}, {40, 40})->gameObject()->AddComponent<Image>()->color(Color::red());

    // A white button that turns grey while pressed.
    RectTransform* buttonRt = Element("Button", root, {0, 0}, {60, 10}, {40, 40});
    Image* buttonImage = buttonRt->gameObject()->AddComponent<Image>();
    Button* button = buttonRt->gameObject()->AddComponent<Button>();
    ColorBlock colors = button->colors();
    colors.fadeDuration = 0.0f;
    button->colors(colors);

    // A mask: a 20 x 20 window onto a 60 x 60 green image.
    RectTransform* maskRt = Element("Mask", root, {0, 0}, {120, 10}, {20, 20});
    maskRt->gameObject()->AddComponent<Image>()->color(Color::black());
    maskRt->gameObject()->AddComponent<Mask>()->showMaskGraphic(false);
    Element("Green", maskRt, {0, 0}, {-20, -20}, {60, 60})->gameObject()->AddComponent<Image>()->color(Color::green());

    // White text: Latin and a CJK character (from the fallback font).
    RectTransform* textRt = Element("Label", root, {0, 0}, {10, 60}, {220, 56});
    Text* text = textRt->gameObject()->AddComponent<Text>();
    text->fontSize(40);
    text->text("Ab 字");
    text->alignment(TextAnchor::MiddleLeft);

    Frames(2);
    std::vector<Color32> px = Frame();
    const Color32 red = At(px, 30, 30);
    EXPECT_TRUE(red.r > 240 && red.g < 20 && red.b < 20) << int(red.r) << "," << int(red.g);
    const Color32 white = At(px, 80, 30);
    EXPECT_GT(white.r, 250);
    EXPECT_GT(white.b, 250);
    // Inside the mask green, right outside it (where the green image also is) black.
    const Color32 inside = At(px, 130, 20);
    EXPECT_TRUE(inside.g > 240 && inside.r < 20) << int(inside.g);
    const Color32 outside = At(px, 115, 20);
    EXPECT_TRUE(outside.g < 20 && outside.r < 20) << int(outside.g);
    EXPECT_LT(At(px, 5, 5).r, 10);  // the cleared background

    // The glyphs: bright pixels where "A" and where "字" were laid out, none beyond the text.
    const TextLayoutResult& lay = text->layout();
    ASSERT_EQ(lay.lines.size(), 1u);
    const float left = textRt->rect().xMin();
    auto screenX = [&](int charIndex) { return static_cast<int>(10 + lay.charX[charIndex] - left); };
    const int aX = screenX(0), zX = screenX(3);
    const float advanceZ = text->shaped().charAdvance[3] * 40;
    EXPECT_GT(Bright(px, aX, 60, aX + 24, 116), 40);
    EXPECT_GT(Bright(px, zX, 60, zX + static_cast<int>(advanceZ), 116), 60);
    EXPECT_EQ(Bright(px, zX + static_cast<int>(advanceZ) + 4, 60, kW, 116), 0);

    // Pressing the button tints it with the pressed colour.
    PointerEventData data(nullptr);
    ExecuteEvents::Execute(buttonRt->gameObject(), data, ExecuteEvents::pointerDownHandler);
    Frames(1);
    px = Frame();
    const Color32 pressed = At(px, 80, 30);
    EXPECT_NEAR(pressed.r, 200, 3);
    (void)buttonImage;
}

}  // namespace

// The windowing and driver libraries (D-Bus, Mesa, X) keep small allocations for the life of the
// process; they are theirs, not the UI's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libpulse\nleak:libpulsecommon\nleak:libGLX_mesa\nleak:swrast_dri\n"
           "leak:libLLVM\nleak:libX11\nleak:libxcb\nleak:libSDL2\n";
}
