// The game in its window under a (virtual) X display, on a data folder whose stored save it refuses (one
// flipped byte of the blob) and whose player reads German: the home screen shows the notice that the
// save could not be read and a copy was kept. The last frame is kept as
// <build>/test-output/refused_save_notice.png.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/TempBundles.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/window/XvfbDisplay.h"
#include "support/GameWindow.h"
#include "support/TamperedSave.h"

namespace fs = std::filesystem;

namespace {

using testing_support::BuildFolder;
using testing_support::CountPixels;

TEST(RefusedSaveScreenshot, TheHomeScreenTellsThatTheSaveWasKept) {
    if (!tibbo::test::XvfbDisplay::Get().available()) GTEST_SKIP() << tibbo::test::XvfbDisplay::Get().why();
    ASSERT_TRUE(fs::exists(BuildFolder() / "tibbo"));
    testing_support::TempBundles folders;
    const std::string data = folders.path("data");
    fs::create_directories(data);
    const testing_support::GameShot first = testing_support::RunGameHeadless("--fixed-dt 0.0166667 --frames 300", data);
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_NO_FATAL_FAILURE(testing_support::TamperStoredSave(data + "/db.sqlite", "German"));

    const testing_support::GameShot shot = testing_support::RunGameWindow("--frames 360", "refused_save_notice.png", data);
    const std::string& output = shot.output;
    ASSERT_EQ(shot.status, 0) << output;
    EXPECT_NE(output.find("refused stored save kept at "), std::string::npos) << output;
    EXPECT_NE(output.find("panel open UiCanvas_Popup"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(data + "/refused-saves"));
    ASSERT_TRUE(shot.image) << "no screenshot";
    const engine::Texture2D& image = *shot.image;
    // The popup's dark blue window in the middle, its light message text across it and the green OK button
    // below.
    const int window = CountPixels(image, 0.3f, 0.45f, 0.7f, 0.5f, [](engine::Color32 c) { return c.b > c.r + 30 && c.b < 120; });
    EXPECT_GT(window, image.width() * image.height() / 400) << "no popup window";
    const int text = CountPixels(image, 0.15f, 0.5f, 0.85f, 0.7f, [](engine::Color32 c) { return c.r > 170 && c.g > 180 && c.b > 200; });
    EXPECT_GT(text, 300) << "no message";
    const int green = CountPixels(image, 0.3f, 0.2f, 0.7f, 0.4f, [](engine::Color32 c) { return c.g > 150 && c.r < 130 && c.b < 150; });
    EXPECT_GT(green, 300) << "no OK button";
}

}  // namespace
