// The game in its window under a (virtual) X display, started straight into a free run: the player's
// character is built with his look (Tibbo, orange) and runs in the middle of the view; two frames a
// quarter of a second apart show him in different poses; the road under him is three grey lanes with
// green verges at its edges and coins on it, and buildings stand on both sides. Every run has the same
// seeds, so the road is the same from one run to the next. The frames are kept as
// <build>/test-output/character_run_<frames>.png and road_<frames>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/TempBundles.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/window/XvfbDisplay.h"
#include "support/FixtureRoad.h"
#include "support/GameWindow.h"

namespace fs = std::filesystem;

namespace {

using testing_support::BuildFolder;

// Runs a free run on a fixed clock and fixed seeds for `frames` frames on an empty data folder and reads
// the last frame, kept as <name>_<frames>.png. The player taps twice a second and swipes nothing: the
// taps close the glove tip that holds the run after the first obstacle he punches away.
testing_support::GameShot RunGame(int frames, const std::string& dataFolder, const std::string& name = "character_run") {
    std::filesystem::create_directories(dataFolder);
    const std::string script = dataFolder + "/taps.txt";
    {
        std::ofstream taps(script);
        for (int frame = 60; frame < frames; frame += 30) taps << frame << " tap\n";
    }
    return testing_support::RunGameWindow("--start-run 1 --seed 7 --deck " + std::string(testing_support::kFixtureDeck) + " --level-seed 42 --fixed-dt 0.0166667 --frames " +
                                              std::to_string(frames) + " --input '" + script + "'",
                                          name + "_" + std::to_string(frames) + ".png", dataFolder);
}

// Tibbo's body, lit or in shade: a clear orange, green below 0.65 and blue above 0.08 of red (the gold
// coins, green about 0.7 and nearly no blue, are not him).
bool Body(const engine::Color32& c) {
    return c.r > 120 && c.r > c.g + 40 && c.g * 100 < c.r * 65 && c.g > c.b + 20 && c.b < 90 && c.b * 100 > c.r * 8;
}

struct Figure {
    int pixels = 0;
    double meanX = 0.0;
    double meanY = 0.0;  // from the bottom of the picture
    std::vector<bool> mask;
};

Figure FigureOf(const engine::Texture2D& image) {
    Figure f;
    f.mask.resize(static_cast<size_t>(image.width() * image.height()));
    double sumX = 0.0;
    double sumY = 0.0;
    // The resource bar's strip at the top of the screen (its gold coin icon) is left out.
    for (int y = 0; y < image.height() * 85 / 100; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Body(image.GetPixel32(x, y))) {
                ++f.pixels;
                sumX += x;
                sumY += y;
                f.mask[static_cast<size_t>(y * image.width() + x)] = true;
            }
    f.meanX = f.pixels > 0 ? sumX / f.pixels : 0.0;
    f.meanY = f.pixels > 0 ? sumY / f.pixels : 0.0;
    return f;
}

TEST(CharacterRunScreenshot, TheBuiltCharacterRunsInTheMiddleOfTheView) {
    if (!tibbo::test::XvfbDisplay::Get().available()) GTEST_SKIP() << tibbo::test::XvfbDisplay::Get().why();
    ASSERT_TRUE(fs::exists(BuildFolder() / "tibbo"));
    testing_support::TempBundles folders;

    const testing_support::GameShot early = RunGame(600, folders.path("a"));
    ASSERT_EQ(early.status, 0) << early.output;
    EXPECT_NE(early.output.find("player character Tibbo"), std::string::npos) << early.output;
    EXPECT_NE(early.output.find("game state Game"), std::string::npos) << early.output;
    const testing_support::GameShot late = RunGame(615, folders.path("b"));
    ASSERT_EQ(late.status, 0) << late.output;
    ASSERT_TRUE(early.image && late.image);

    const Figure a = FigureOf(*early.image);
    const Figure b = FigureOf(*late.image);
    const int width = early.image->width();
    // A figure of a few hundred pixels or more, centred across the view.
    EXPECT_GT(a.pixels, 300);
    EXPECT_GT(b.pixels, 300);
    EXPECT_NEAR(a.meanX, width / 2.0, width * 0.1);
    // Running: the two poses differ.
    int changed = 0;
    for (size_t i = 0; i < a.mask.size(); ++i) changed += a.mask[i] != b.mask[i] ? 1 : 0;
    EXPECT_GT(changed, a.pixels / 10) << "the same pose a quarter of a second later";
}

// After 10 s of running (he meets his fourth obstacle a second later) the running dolly has carried the runner camera along: Tibbo is still in the
// lower middle of the picture, and the first view was the first runner camera.
TEST(CharacterRunScreenshot, TheRunningCameraFollowsTheRunnerAfterTenSeconds) {
    if (!tibbo::test::XvfbDisplay::Get().available()) GTEST_SKIP() << tibbo::test::XvfbDisplay::Get().why();
    ASSERT_TRUE(fs::exists(BuildFolder() / "tibbo"));
    testing_support::TempBundles folders;
    const testing_support::GameShot shot = RunGame(640, folders.path("c"));
    ASSERT_EQ(shot.status, 0) << shot.output;
    EXPECT_NE(shot.output.find("camera BasicRunner_Cam_1\n"), std::string::npos) << shot.output;
    ASSERT_TRUE(shot.image);
    const Figure f = FigureOf(*shot.image);
    EXPECT_GT(f.pixels, 300);
    EXPECT_NEAR(f.meanX, shot.image->width() / 2.0, shot.image->width() * 0.1);
    EXPECT_LT(f.meanY, shot.image->height() * 0.5) << "in the lower half";
    EXPECT_GT(f.meanY, shot.image->height() * 0.1);
}

// Pixel classes of the first site's road: the lanes' dark grey, the verges' green, and anything that is
// not the sky's orange (the buildings).
bool Road(const engine::Color32& c) {
    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo < 30 && hi > 40 && hi < 150;
}
bool Verge(const engine::Color32& c) { return c.g > c.r + 25 && c.g > c.b + 15; }
bool Sky(const engine::Color32& c) { return c.r > 200 && c.r > c.b + 60; }
// The coins' gold face: strong red, green between 0.66 and 0.85 of it (Tibbo's orange stays below), hardly
// any blue.
bool Gold(const engine::Color32& c) { return c.r > 150 && c.g * 100 > c.r * 66 && c.g * 100 < c.r * 85 && c.b * 100 < c.r * 30; }

TEST(CharacterRunScreenshot, TheRoadHasThreeLanesWithVergesAndBuildingsBesideIt) {
    if (!tibbo::test::XvfbDisplay::Get().available()) GTEST_SKIP() << tibbo::test::XvfbDisplay::Get().why();
    testing_support::TempBundles folders;
    const testing_support::GameShot shot = RunGame(600, folders.path("road"), "road");
    ASSERT_EQ(shot.status, 0) << shot.output;
    ASSERT_TRUE(shot.image);
    EXPECT_EQ(shot.output.find("Prop not found"), std::string::npos) << shot.output;
    const engine::Texture2D& image = *shot.image;
    const int w = image.width(), h = image.height();
    // Image rows run from the bottom: the road lies about the middle of the view, the buildings above it.
    int road = 0, vergeLeft = 0, vergeRight = 0, buildingsLeft = 0, buildingsRight = 0, coins = 0;
    for (int y = 0; y < h; ++y) {
        const double up = static_cast<double>(y) / h;  // 0 at the bottom
        for (int x = 0; x < w; ++x) {
            const engine::Color32 c = image.GetPixel32(x, y);
            if (up < 0.8 && Gold(c)) ++coins;  // below the resource bar and its coin icon
            if (up > 0.35 && up < 0.55) {
                if (Road(c) && x > w / 4 && x < 3 * w / 4) ++road;
                if (Verge(c)) ++(x < w / 2 ? vergeLeft : vergeRight);
            }
            if (up > 0.5 && up < 0.8 && !Sky(c) && !Body(c)) {
                if (x < w / 5) ++buildingsLeft;
                if (x > 4 * w / 5) ++buildingsRight;
            }
        }
    }
    EXPECT_GT(road, w * h / 100) << "the lanes";
    // The road bends with the curved world: at least the verge on the inside of the bend shows.
    EXPECT_GT(std::max(vergeLeft, vergeRight), 100) << "the verges";
    EXPECT_GT(buildingsLeft, w * h / 40) << "buildings on the left";
    EXPECT_GT(buildingsRight, w * h / 40) << "buildings on the right";
    EXPECT_GT(coins, w * h / 200) << "coins on the road";
}

}  // namespace
