// The shipped game in its window under a (virtual) X display on a fresh data folder: the home screen
// with its run button, label and title, and, once the run button is pressed, the in-run HUD with its
// checkpoint bar. The frames are kept (also when a check fails) as <build>/test-output/home.png and
// hud.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/TempBundles.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/window/XvfbDisplay.h"
#include "support/GameWindow.h"

namespace fs = std::filesystem;

namespace {

using testing_support::BoxArea;
using testing_support::BuildFolder;
using testing_support::CountPixels;

testing_support::GameShot RunGame(const std::string& options, const std::string& name, const std::string& dataFolder) {
    return testing_support::RunGameWindow(options, name, dataFolder);
}


bool Orange(const engine::Color32& c) { return c.r > 200 && c.g > 110 && c.g < 170 && c.b < 70; }
bool White(const engine::Color32& c) { return c.r > 225 && c.g > 225 && c.b > 225; }
bool TitleInk(const engine::Color32& c) { return c.r > 220 && c.g > 210 && c.b > 110 && c.b < 190; }
bool BarGreen(const engine::Color32& c) { return c.g > 170 && c.r < 90 && c.b < 120; }
bool EnergyBlue(const engine::Color32& c) { return c.b > 200 && c.g > 170 && c.r < 130; }

TEST(HomeAndHudScreenshot, HomeShowsItsRunButtonLabelAndTitleThenTheRunShowsTheHud) {
    if (!tibbo::test::XvfbDisplay::Get().available()) GTEST_SKIP() << tibbo::test::XvfbDisplay::Get().why();
    ASSERT_TRUE(fs::exists(BuildFolder() / "tibbo"));
    testing_support::TempBundles folders;

    const testing_support::GameShot home = RunGame("--frames 300", "home.png", folders.path("home"));
    ASSERT_EQ(home.status, 0) << home.output;
    EXPECT_NE(home.output.find("home shows Mission FreeRun Journal Leaderboards LoginCalendar"), std::string::npos) << home.output;
    ASSERT_TRUE(home.image);
    const engine::Texture2D& h = *home.image;
    // The run button (60 % wide at 25 % of the height, 110 reference pixels of 1920 high) is its colour,
    // the band beside it is not.
    const float bh = 40.0f / 1920.0f;
    const float y0 = 0.25f - bh, y1 = 0.25f + bh;
    EXPECT_GT(CountPixels(h, 0.22f, y0, 0.78f, y1, Orange), BoxArea(h, 0.22f, y0, 0.78f, y1) * 6 / 10);
    EXPECT_LT(CountPixels(h, 0.0f, y0, 0.18f, y1, Orange), BoxArea(h, 0.0f, y0, 0.18f, y1) / 20);
    // Its label and the title are written in glyphs.
    EXPECT_GT(CountPixels(h, 0.22f, y0, 0.78f, y1, White), 300);
    EXPECT_GT(CountPixels(h, 0.05f, 0.78f, 0.95f, 0.9f, TitleInk), 300);

    const testing_support::GameShot run = RunGame("--start-run 1 --fixed-dt 0.0166667 --frames 240", "hud.png", folders.path("run"));
    ASSERT_EQ(run.status, 0) << run.output;
    const size_t closed = run.output.find("panel closed UiCanvas_Home");
    const size_t loading = run.output.find("game state LoadingScreen");
    ASSERT_NE(closed, std::string::npos) << run.output;
    EXPECT_LT(closed, loading) << "home closes before the run loads";
    EXPECT_NE(run.output.find("panel open UiCanvas_GamePlay"), std::string::npos);
    EXPECT_NE(run.output.find("hud checkpoint energy maxed"), std::string::npos);
    // The HUD opens the target banner once, and it goes after its second.
    const size_t banner = run.output.find("panel open UiCanvas_MissionTargetInfo");
    EXPECT_NE(banner, std::string::npos);
    EXPECT_EQ(run.output.find("panel open UiCanvas_MissionTargetInfo", banner + 1), std::string::npos) << "opened once";
    EXPECT_GT(run.output.find("panel closed UiCanvas_MissionTargetInfo"), banner);
    EXPECT_NE(run.output.find("panel closed UiCanvas_MissionTargetInfo"), std::string::npos);
    ASSERT_TRUE(run.image);
    // The checkpoint bar at the top centre: full (a fresh profile's energy is at its cap) in its green,
    // the energy icon beside it, the maxed text over it.
    const engine::Texture2D& r = *run.image;
    // (150 reference pixels of 1920 below the top: the screens scale from that height.)
    const float top = 1.0f - 150.0f / 1920.0f;
    const float half = 30.0f / 1920.0f;
    EXPECT_GT(CountPixels(r, 0.35f, top - half, 0.65f, top + half, BarGreen), BoxArea(r, 0.35f, top - half, 0.65f, top + half) / 4);
    EXPECT_GT(CountPixels(r, 0.0f, top - 2 * half, 0.5f, top + 2 * half, EnergyBlue), 100);
    EXPECT_GT(CountPixels(r, 0.3f, top - half, 0.7f, top + half, White), 100);
}

}  // namespace
