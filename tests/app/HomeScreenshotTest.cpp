// The game in its window under a (virtual) X display, booted on a fresh data folder with the device
// language set by the locale: the home panel shows its free-run label in that language. The frames are
// kept as <build>/test-output/home_<language>.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/TempBundles.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/window/XvfbDisplay.h"
#include "support/GameWindow.h"

namespace fs = std::filesystem;

namespace {

using testing_support::BuildFolder;

// Runs the game for 300 frames with LC_ALL=locale on an empty data folder and reads its last frame.
testing_support::GameShot RunGame(const std::string& locale, const std::string& name, const std::string& dataFolder) {
    return testing_support::RunGameWindow("--frames 300", "home_" + name + ".png", dataFolder, locale);
}

// The orange button of the home panel: its rows and columns on the image.
struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

bool Orange(const engine::Color32& c) { return c.r > 200 && c.g > 110 && c.g < 170 && c.b < 70; }
bool White(const engine::Color32& c) { return c.r > 225 && c.g > 225 && c.b > 225; }

// Only rows where more than a quarter of the width is orange count: the menu's character (orange too)
// stands above the button and is far narrower. The resource bar's strip at the top of the screen (its
// gold coin icon) is left out.
Box ButtonBox(const engine::Texture2D& image) {
    Box box{image.width(), image.height(), -1, -1};
    for (int y = 0; y < image.height() * 85 / 100; ++y) {
        int count = 0, first = image.width(), last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (Orange(image.GetPixel32(x, y))) {
                ++count;
                first = std::min(first, x);
                last = std::max(last, x);
            }
        if (count * 4 <= image.width()) continue;
        box.x0 = std::min(box.x0, first);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, last);
        box.y1 = std::max(box.y1, y);
    }
    return box;
}

// The label's ink: one flag per pixel of the button's box.
std::vector<bool> Ink(const engine::Texture2D& image, const Box& box) {
    std::vector<bool> ink;
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x) ink.push_back(White(image.GetPixel32(x, y)));
    return ink;
}

TEST(HomeScreenshot, TheHomeLabelIsInTheDeviceLanguage) {
    if (!tibbo::test::XvfbDisplay::Get().available()) GTEST_SKIP() << tibbo::test::XvfbDisplay::Get().why();
    ASSERT_TRUE(fs::exists(BuildFolder() / "tibbo"));
    testing_support::TempBundles folders;

    const testing_support::GameShot japanese = RunGame("ja_JP.UTF-8", "japanese", folders.path("ja"));
    ASSERT_EQ(japanese.status, 0) << japanese.output;
    EXPECT_NE(japanese.output.find("language Japanese"), std::string::npos) << japanese.output;
    EXPECT_NE(japanese.output.find("panel open UiCanvas_Home id 1"), std::string::npos) << japanese.output;
    const testing_support::GameShot english = RunGame("en_US.UTF-8", "english", folders.path("en"));
    ASSERT_EQ(english.status, 0) << english.output;
    EXPECT_NE(english.output.find("language English"), std::string::npos);
    ASSERT_TRUE(japanese.image && english.image);

    // The run button is centred at 50 % 25 % of the screen (where a scripted "tap 50% 25%" lands), wider
    // than half the screen, the same in both.
    const Box box = ButtonBox(*japanese.image);
    const int width = japanese.image->width(), height = japanese.image->height();
    ASSERT_GT(box.x1 - box.x0, width / 2) << "no home button";
    EXPECT_NEAR((box.x0 + box.x1) / 2, width / 2, 4);
    EXPECT_NEAR((box.y0 + box.y1) / 2, height / 4, 4);  // texture rows count from the bottom
    const Box englishBox = ButtonBox(*english.image);
    EXPECT_EQ(englishBox.x0, box.x0);
    EXPECT_EQ(englishBox.y0, box.y0);

    // Both labels are written in white on the button, and they differ: the texts are not the same.
    const std::vector<bool> ja = Ink(*japanese.image, box);
    const std::vector<bool> en = Ink(*english.image, box);
    int jaInk = 0, enInk = 0, differ = 0;
    for (size_t i = 0; i < ja.size(); ++i) {
        jaInk += ja[i];
        enInk += en[i];
        differ += ja[i] != en[i];
    }
    // (The window draws the 1080 x 1920 layout at half size: the glyphs cover a quarter of their pixels.)
    EXPECT_GT(jaInk, 100);
    EXPECT_GT(enInk, 100);
    EXPECT_GT(differ, (jaInk + enInk) / 3);
}

}  // namespace
