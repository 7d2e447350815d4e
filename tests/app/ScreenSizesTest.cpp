// The game at two window sizes under a (virtual) X display, and the same script headless: home, the HUD
// in a run, the continue offer and game over at 540 x 960 and at 1280 x 720 (frames kept as
// <build>/test-output/size_<screen>_<w>x<h>.png), each with its main element where the layout puts it (the
// screens scale from 1080 x 1920 and fit by height in landscape); and one scripted run prints the same
// game lines in a window and headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/TempBundles.h"
#include "engine/core/AddressSanitizer.h"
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

bool Orange(const engine::Color32& c) { return c.r > 200 && c.g > 110 && c.g < 170 && c.b < 70; }
bool BarGreen(const engine::Color32& c) { return c.g > 170 && c.r < 90 && c.b < 120; }

const std::string kRun = "--fixed-dt 0.0166667 --seed 7 --deck " + std::string(testing_support::kFixtureDeck) + " --level-seed 7 --start-run 1 --input '" +
                         std::string(TIBBO_FIXTURES_DIR) + "/input/run-screens.txt'";

struct Size {
    int w, h;
};

// Where an element of the reference layout lands on a screen: its centre as fractions of the screen and
// its reference size, scaled as the canvases scale (the smaller of the two ratios).
struct Placed {
    float x0, y0, x1, y1;
};
Placed Place(const Size& s, float cx, float cy, float refW, float refH, float shrink) {
    const float scale = std::min(s.w / 1080.0f, s.h / 1920.0f);
    const float hw = refW * scale * 0.5f * shrink / s.w, hh = refH * scale * 0.5f * shrink / s.h;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

struct Case {
    const char* screen;
    std::string options;
    const char* line;  // printed by the time of the frame
    float cx, cy, refW, refH;  // the main element: centre (screen fractions), reference size
    bool stretched;            // spans its anchors' fraction of the width rather than its reference width
    bool (*colour)(const engine::Color32&);
};

// One game run a case, so that the runs go side by side.
class ScreenSizes : public ::testing::TestWithParam<std::tuple<Size, int>> {
protected:
    void SetUp() override {
        if (!tibbo::test::XvfbDisplay::Get().available()) GTEST_SKIP() << tibbo::test::XvfbDisplay::Get().why();
#if TIBBO_ASAN
        // Eight more window games of up to 2,330 frames each: a layout check that memory checking adds
        // nothing to, and that would take the sanitizer run past its time. The plain tree runs it.
        GTEST_SKIP() << "screen sizes are checked in the plain tree";
#endif
        ASSERT_TRUE(fs::exists(BuildFolder() / "tibbo"));
    }
    testing_support::TempBundles folders;
};

const Case& ScreenCase(int index) {
    static const Case cases[] = {
        // Home's run button: 60 % of the width at 25 % of the height, 110 high.
        {"home", "--frames 300", "home shows", 0.5f, 0.25f, 0.6f, 110.0f, true, Orange},
        // The HUD's energy bar at the top centre, 150 below the top, 400 x 70 (the bar inside 12 less).
        {"hud", "--start-run 1 --fixed-dt 0.0166667 --frames 240", "panel open UiCanvas_GamePlay", 0.5f, 0.0f, 388.0f, 58.0f,
         false, BarGreen},
        // The continue offer's coin button (280 x 280 at 60 % of the height).
        {"continue", kRun + " --frames 1250", "continue offer 1", 0.5f, 0.6f, 280.0f, 280.0f, false, Orange},
        // Game over's run-again button (520 x 110 at 27 % of the height).
        {"gameover", kRun + " --frames 2330", "game over free_run", 0.5f, 0.27f, 520.0f, 110.0f, false, Orange},
    };
    return cases[index];
}
constexpr int kScreenCases = 4;

TEST_P(ScreenSizes, EachScreensMainElementLiesWhereTheLayoutPutsIt) {
    const Size size = std::get<0>(GetParam());
    const std::string screen = " --screen " + std::to_string(size.w) + "x" + std::to_string(size.h);
    {
        const Case& c = ScreenCase(std::get<1>(GetParam()));
        SCOPED_TRACE(c.screen);
        const std::string name = std::string("size_") + c.screen + "_" + std::to_string(size.w) + "x" + std::to_string(size.h);
        const testing_support::GameShot shot = testing_support::RunGameWindow(c.options + screen, name + ".png", folders.path(name));
        ASSERT_EQ(shot.status, 0) << shot.output;
        EXPECT_NE(shot.output.find(c.line), std::string::npos) << shot.output;
        ASSERT_TRUE(shot.image);
        const engine::Texture2D& img = *shot.image;
        ASSERT_EQ(img.width(), size.w);
        ASSERT_EQ(img.height(), size.h);
        const float scale = std::min(size.w / 1080.0f, size.h / 1920.0f);
        float cy = c.cy;
        if (std::string(c.screen) == "hud") cy = 1.0f - 150.0f * scale / size.h;
        // Inside the element (its middle 60 %) the colour fills it; just beyond its left and right edges not.
        Placed in = Place(size, c.cx, cy, c.stretched ? 0.0f : c.refW, c.refH, 0.6f);
        if (c.stretched) in.x0 = c.cx - c.refW * 0.3f, in.x1 = c.cx + c.refW * 0.3f;
        EXPECT_GT(CountPixels(img, in.x0, in.y0, in.x1, in.y1, c.colour), BoxArea(img, in.x0, in.y0, in.x1, in.y1) / 3);
        const Placed whole = Place(size, c.cx, cy, c.stretched ? 0.0f : c.refW, c.refH, 1.0f);
        const float left = c.stretched ? c.cx - c.refW * 0.5f : whole.x0;
        const float right = c.stretched ? c.cx + c.refW * 0.5f : whole.x1;
        const float gap = 20.0f / size.w;
        const float band = 0.04f;
        EXPECT_LT(CountPixels(img, left - gap - band, in.y0, left - gap, in.y1, c.colour),
                  BoxArea(img, left - gap - band, in.y0, left - gap, in.y1) / 10)
            << "left of it";
        EXPECT_LT(CountPixels(img, right + gap, in.y0, right + gap + band, in.y1, c.colour),
                  BoxArea(img, right + gap, in.y0, right + gap + band, in.y1) / 10)
            << "right of it";
    }
}

INSTANTIATE_TEST_SUITE_P(PortraitAndLandscape, ScreenSizes,
                         ::testing::Combine(::testing::Values(Size{540, 960}, Size{1280, 720}),
                                            ::testing::Range(0, kScreenCases)),
                         [](const ::testing::TestParamInfo<std::tuple<Size, int>>& info) {
                             const Size size = std::get<0>(info.param);
                             return std::string(ScreenCase(std::get<1>(info.param)).screen) + "_" +
                                    std::to_string(size.w) + "x" + std::to_string(size.h);
                         });

// The lines of the game itself: the log's messages (in brackets), the screenshot note and what the sound
// library says of a machine without a sound card (a window opens the sound) left out.
std::vector<std::string> GameLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '[' || line.starts_with("ALSA lib ")) continue;
        lines.push_back(line);
    }
    return lines;
}

// Under the fixed clock the window changes nothing of the game: the same lines, frames of the game
// states included, however long the window's frames take on a loaded machine.
TEST(SameGameHeadlessAndInAWindow, AScriptedRunPrintsTheSameGameLines) {
    if (!tibbo::test::XvfbDisplay::Get().available()) GTEST_SKIP() << tibbo::test::XvfbDisplay::Get().why();
#if TIBBO_ASAN
    // A window game of 2,500 frames: as the screen sizes, checked in the plain tree.
    GTEST_SKIP() << "the window's game lines are checked in the plain tree";
#endif
    testing_support::TempBundles folders;
    const std::string options = kRun + " --frames 2500";
    const testing_support::GameShot window = testing_support::RunGameWindow(options, "same_lines.png", folders.path("window"));
    const testing_support::GameShot headless = testing_support::RunGameHeadless(options, folders.path("headless"));
    ASSERT_EQ(window.status, 0) << window.output;
    ASSERT_EQ(headless.status, 0) << headless.output;
    const std::vector<std::string> a = GameLines(window.output), b = GameLines(headless.output);
    // The run got through its screens, its swipes measured in centimetres.
    EXPECT_NE(headless.output.find("runner HandleSwipeInput"), std::string::npos) << headless.output;
    EXPECT_NE(headless.output.find("game over free_run"), std::string::npos) << headless.output;
    const size_t n = std::min(a.size(), b.size());
    size_t first = 0;
    while (first < n && a[first] == b[first]) ++first;
    EXPECT_EQ(a.size(), b.size());
    if (first < n) ADD_FAILURE() << "first difference, line " << first + 1 << ": window '" << a[first] << "', headless '" << b[first] << "'";
}

}  // namespace
