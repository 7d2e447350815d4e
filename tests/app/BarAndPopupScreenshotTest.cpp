// The game in its window under a (virtual) X display: the resource bar over the menu, then the settings
// button (90 % 95 %) and the language button (50 % 58 %) tapped by an input script, which opens the
// language popup. The last frame is kept as <build>/test-output/bar_language_popup.png. And the booted game
// in a 540 x 960 window of the test's own process: a player without coins asks to spend some, and the
// coin-shortage popup comes with its addon and, 1.5 s later, its close button
// (<build>/test-output/popup_coin_shortage.png).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/DataHandler.h"
#include "engine/assets/TempBundles.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/window/XvfbDisplay.h"
#include "engine/render/gl/WindowBackend.h"
#include "support/GameWindow.h"
#include "support/ShippedGameTest.h"
#include "ui/GUIPanels.h"
#include "ui/PopupAddon.h"
#include "ui/UiCanvas_Popup.h"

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
    std::ofstream(script) << "200 tap 90% 95%\n260 tap 50% 58%\n";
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

class PopupAddonScreenshot : public testing_support::ShippedGameTest {
protected:
    void SetUp() override {
        if (!tibbo::test::XvfbDisplay::Get().available()) GTEST_SKIP() << tibbo::test::XvfbDisplay::Get().why();
        media_.headless = false;
        media_.sound = false;
        ShippedGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(engine::MediaHost::windowed());
        ASSERT_TRUE(StepUntil([] { return Brisko::Base::MainBase::MainMenuReady(); })) << "the menu never came up";
        Frames(30);
    }
};

TEST_F(PopupAddonScreenshot, TheCoinShortagePopupWithItsCloseButton) {
    DataHandler* data = DataHandler::instance();
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->TrySpendCoins(data->CurrentCoinAmount() + 1, DataHandler::CURRENCY_SINK::none));
    GUIPanels* panels = GUIPanels::instance();
    ASSERT_NE(panels, nullptr);
    ASSERT_TRUE(StepUntil([&] {
        const UiCanvas_Popup* popup = panels->GetInstance<UiCanvas_Popup>();
        return popup != nullptr && popup->addon;
    }, 300)) << "no addon";
    Frames(static_cast<int>(PopupAddon::kCloseButtonDelay * 60) + 30);
    const fs::path png = BuildFolder() / "test-output" / "popup_coin_shortage.png";
    fs::create_directories(png.parent_path());
    std::string error;
    ASSERT_TRUE(engine::Window::SaveScreenshot(png.string(), error)) << error;
    std::ifstream in(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Texture2D image(1, 1);
    ASSERT_TRUE(image.LoadImage(bytes));
    ASSERT_EQ(image.width(), 540);
    ASSERT_EQ(image.height(), 960);
    // The addon (880 x 1000 reference pixels, half of that here) in the middle: its dark blue window, the
    // gold coin picture at its centre, the green OK button at the bottom right, no blue Normal button at the
    // bottom left (this header hides it), and the red close button in the top right corner.
    const auto box = [](float x0, float y0, float x1, float y1) { return std::array<float, 4>{x0, y0, x1, y1}; };
    const auto count = [&](std::array<float, 4> b, auto test) { return CountPixels(image, b[0], b[1], b[2], b[3], test); };
    const auto window = box(0.12f, 0.42f, 0.3f, 0.58f);
    EXPECT_GT(count(window, [](engine::Color32 c) { return c.b > c.r + 30 && c.b < 120; }), 3000) << "no window";
    EXPECT_GT(count(box(0.42f, 0.46f, 0.58f, 0.54f), [](engine::Color32 c) { return c.r > 150 && c.g > 100 && c.b < 80; }), 300)
        << "no coin picture";
    EXPECT_GT(count(box(0.56f, 0.28f, 0.79f, 0.31f), [](engine::Color32 c) { return c.g > 140 && c.r < 100 && c.b < 110; }), 1000)
        << "no OK button";
    EXPECT_LT(count(box(0.16f, 0.27f, 0.48f, 0.32f), [](engine::Color32 c) { return c.b > 170 && c.r < 80; }), 50)
        << "a Normal button";
    EXPECT_GT(count(box(0.72f, 0.72f, 0.88f, 0.745f), [](engine::Color32 c) { return c.r > 170 && c.g < 80 && c.b < 80; }), 500)
        << "no close button";
}

}  // namespace

// This executable also opens the game's window in its own process (the coin-shortage popup).
extern "C" const char* __lsan_default_suppressions() { return testing_support::LibraryLeakSuppressions(); }
