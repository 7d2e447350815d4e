// The run screens of the scripted run (tests/fixtures/input/run-screens.txt) in the game's window under a
// (virtual) X display: the pause menu before its resume, the continue offer before its video and the
// game-over screen before its buttons are pressed. The frames are kept (also when a check fails) as
// <build>/test-output/pause.png, continue.png and gameover.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/TempBundles.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/window/XvfbDisplay.h"
#include "support/FixtureRoad.h"
#include "support/GameWindow.h"

namespace fs = std::filesystem;

namespace {

using testing_support::BoxArea;
using testing_support::BuildFolder;
using testing_support::CountPixels;


bool White(const engine::Color32& c) { return c.r > 225 && c.g > 225 && c.b > 225; }
bool Ink(const engine::Color32& c) { return c.r > 220 && c.g > 210 && c.b > 110 && c.b < 190; }
bool Green(const engine::Color32& c) { return c.g > 150 && c.r < 90 && c.b < 110; }
bool Red(const engine::Color32& c) { return c.r > 150 && c.g < 80 && c.b < 80; }
bool Blue(const engine::Color32& c) { return c.b > 150 && c.r < 90 && c.g > 70 && c.g < 140; }
bool Orange(const engine::Color32& c) { return c.r > 200 && c.g > 110 && c.g < 170 && c.b < 70; }
bool Dim(const engine::Color32& c) { return c.r < 110 && c.g < 110 && c.b < 130; }

testing_support::GameShot Shot(int frames, const std::string& png, const std::string& folder) {
    return testing_support::RunGameWindow("--fixed-dt 0.0166667 --seed 7 --deck " + std::string(testing_support::kFixtureDeck) + " --level-seed 7 --start-run 1 --frames " + std::to_string(frames) +
                                              " --input '" + std::string(TIBBO_FIXTURES_DIR) + "/input/run-screens.txt'",
                                          png, folder);
}

// Each screen is its own run of the game (so the three can run side by side).
class RunScreensScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tibbo::test::XvfbDisplay::Get().available()) GTEST_SKIP() << tibbo::test::XvfbDisplay::Get().why();
        ASSERT_TRUE(fs::exists(BuildFolder() / "tibbo"));
    }
    testing_support::TempBundles folders;
};

TEST_F(RunScreensScreenshot, ThePauseMenuShowsResumeAndGiveUpOverTheDarkenedRun) {
    // The pause menu: resume (green) and give up (red) over the darkened run, each labelled.
    const testing_support::GameShot pause = Shot(240, "pause.png", folders.path("pause"));
    ASSERT_EQ(pause.status, 0) << pause.output;
    EXPECT_NE(pause.output.find("panel open UiCanvas_PauseMenu"), std::string::npos) << pause.output;
    ASSERT_TRUE(pause.image);
    const engine::Texture2D& p = *pause.image;
    EXPECT_GT(CountPixels(p, 0.35f, 0.585f, 0.65f, 0.615f, Green), BoxArea(p, 0.35f, 0.585f, 0.65f, 0.615f) / 2);
    EXPECT_GT(CountPixels(p, 0.35f, 0.385f, 0.65f, 0.415f, Red), BoxArea(p, 0.35f, 0.385f, 0.65f, 0.415f) / 2);
    EXPECT_GT(CountPixels(p, 0.0f, 0.45f, 0.12f, 0.55f, Dim), BoxArea(p, 0.0f, 0.45f, 0.12f, 0.55f) * 9 / 10) << "the run is darkened";
    EXPECT_LT(CountPixels(p, 0.0f, 0.45f, 0.12f, 0.55f, Green), BoxArea(p, 0.0f, 0.45f, 0.12f, 0.55f) / 20);
    // (The 540 x 960 window shows the 1080 x 1920 layout at half size: a label's glyphs cover a quarter of
    // the pixels they would unscaled.)
    EXPECT_GT(CountPixels(p, 0.3f, 0.57f, 0.7f, 0.63f, White), 50) << "the resume label";
    EXPECT_GT(CountPixels(p, 0.3f, 0.37f, 0.7f, 0.43f, White), 50) << "the give-up label";
}

TEST_F(RunScreensScreenshot, TheContinueOfferShowsItsPriceVideoAndGiveUpButtons) {
    // The continue offer: the orange coin button with its price, the blue video button, the red give-up.
    const testing_support::GameShot offer = Shot(1250, "continue.png", folders.path("continue"));
    ASSERT_EQ(offer.status, 0) << offer.output;
    EXPECT_NE(offer.output.find("continue offer 1"), std::string::npos) << offer.output;
    ASSERT_TRUE(offer.image);
    const engine::Texture2D& c = *offer.image;
    EXPECT_GT(CountPixels(c, 0.42f, 0.55f, 0.58f, 0.65f, Orange), BoxArea(c, 0.42f, 0.55f, 0.58f, 0.65f) / 4);
    EXPECT_GT(CountPixels(c, 0.38f, 0.29f, 0.62f, 0.31f, Blue), BoxArea(c, 0.38f, 0.29f, 0.62f, 0.31f) / 2);
    EXPECT_GT(CountPixels(c, 0.4f, 0.14f, 0.6f, 0.16f, Red), BoxArea(c, 0.4f, 0.14f, 0.6f, 0.16f) / 2);
    EXPECT_GT(CountPixels(c, 0.0f, 0.45f, 0.12f, 0.55f, Dim), BoxArea(c, 0.0f, 0.45f, 0.12f, 0.55f) * 9 / 10);
    EXPECT_GT(CountPixels(c, 0.1f, 0.79f, 0.9f, 0.85f, Ink), 300) << "the title";
    EXPECT_GT(CountPixels(c, 0.42f, 0.6f, 0.58f, 0.68f, White), 50) << "the price";
}

TEST_F(RunScreensScreenshot, TheGameOverScreenShowsTheFreeRunFormWithItsButtons) {
    // The game-over screen's free-run form over its background: header, coins, the again and home buttons.
    const testing_support::GameShot over = Shot(2330, "gameover.png", folders.path("over"));
    ASSERT_EQ(over.status, 0) << over.output;
    EXPECT_NE(over.output.find("game over free_run coins +"), std::string::npos) << over.output;
    ASSERT_TRUE(over.image);
    const engine::Texture2D& g = *over.image;
    EXPECT_GT(CountPixels(g, 0.1f, 0.83f, 0.9f, 0.89f, Ink), 300) << "the header";
    EXPECT_GT(CountPixels(g, 0.3f, 0.26f, 0.7f, 0.28f, Orange), BoxArea(g, 0.3f, 0.26f, 0.7f, 0.28f) / 2) << "the again button";
    EXPECT_GT(CountPixels(g, 0.28f, 0.25f, 0.72f, 0.29f, White), 50) << "its label (drawn at half size)";
    EXPECT_GT(CountPixels(g, 0.35f, 0.44f, 0.55f, 0.48f, White), 100) << "the coins gained";
    EXPECT_LT(CountPixels(g, 0.0f, 0.6f, 0.1f, 0.7f, Orange), BoxArea(g, 0.0f, 0.6f, 0.1f, 0.7f) / 20) << "the background is not a button";
}

}  // namespace
