// The game in its window under a (virtual) X display: the resource bar over the menu, then the settings
// button (90 % 95 %) and the language button (50 % 50 %) tapped by an input script, which opens the
// language popup. The last frame is kept as <build>/test-output/bar_language_popup.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/TempBundles.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/window/XvfbDisplay.h"
#include "support/GameWindow.h"

namespace fs = std::filesystem;

namespace {

using testing_support::BuildFolder;
using testing_support::CountPixels;

// Pixels of the image (rows from the bottom) inside the box of screen fractions that pass the test.

TEST(BarAndPopupScreenshot, TheBarAndTheLanguagePopupOverTheMenu) {
    if (!tibbo::test::XvfbDisplay::Get().available()) GTEST_SKIP() << tibbo::test::XvfbDisplay::Get().why();
    ASSERT_TRUE(fs::exists(BuildFolder() / "tibbo"));
    testing_support::TempBundles folders;
    const std::string data = folders.path("data");
    fs::create_directories(data);
    const std::string script = data + "/input.txt";
    std::ofstream(script) << "200 tap 90% 95%\n260 tap 50% 50%\n";
    const testing_support::GameShot shot =
        testing_support::RunGameWindow("--frames 420 --input '" + script + "'", "bar_language_popup.png", data);
    const std::string& output = shot.output;
    ASSERT_EQ(shot.status, 0) << output;
    EXPECT_NE(output.find("resource bar UiCanvas_Home coins 0 energy 5/5"), std::string::npos) << output;
    EXPECT_NE(output.find("panel open UiCanvas_Settings"), std::string::npos) << output;
    EXPECT_NE(output.find("panel open UiCanvas_Popup"), std::string::npos) << output;
    ASSERT_TRUE(shot.image) << "no screenshot";
    const engine::Texture2D& image = *shot.image;

    // The bar (dimmed by the popup's darkening): the gold coin icon at the top left and the grey settings
    // gear at the top right.
    const int coin = CountPixels(image, 0.02f, 0.9f, 0.15f, 1.0f, [](engine::Color32 c) { return c.r > 80 && c.g > 55 && c.b < 40 && c.r > c.b + 50; });
    EXPECT_GT(coin, 200) << "no coin icon";
    const int gear = CountPixels(image, 0.84f, 0.9f, 0.96f, 1.0f,
                           [](engine::Color32 c) { return c.r > 60 && std::abs(c.r - c.b) < 15 && std::abs(c.g - c.b) < 15; });
    EXPECT_GT(gear, 200) << "no settings button";
    // The popup: its dark blue window in the middle and the selected language's green button on it.
    const int window = CountPixels(image, 0.3f, 0.3f, 0.7f, 0.35f, [](engine::Color32 c) { return c.b > c.r + 30 && c.b < 120; });
    EXPECT_GT(window, image.width() * image.height() / 400) << "no popup window";
    const int green = CountPixels(image, 0.1f, 0.5f, 0.9f, 0.8f, [](engine::Color32 c) { return c.g > 150 && c.r < 130 && c.b < 150; });
    EXPECT_GT(green, 300) << "no selected language button";
}

}  // namespace
