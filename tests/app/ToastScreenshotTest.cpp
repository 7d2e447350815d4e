// The booted game in a 540 x 960 window of the test's own process: the SDK's toast ("no video") over the
// menu, shown through the main-thread queue by the init scene's hidden panel. The frame is kept as
// <build>/test-output/toast_no_video.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/WindowBackend.h"
#include "engine/window/XvfbDisplay.h"
#include "services/ToastMgr.h"
#include "support/GameWindow.h"
#include "support/ShippedGameTest.h"

namespace fs = std::filesystem;

namespace {

using testing_support::BuildFolder;
using testing_support::CountPixels;

class ToastScreenshot : public testing_support::ShippedGameTest {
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

TEST_F(ToastScreenshot, TheNoVideoToastOverTheMenu) {
    ToastMgr* toast = ToastMgr::Instance();
    ASSERT_NE(toast, nullptr);
    ASSERT_TRUE(toast->panel) << "the init scene's toast has no panel";
    EXPECT_FALSE(toast->panel->activeSelf()) << "hidden until a toast is shown";
    toast->Show("暂时没有广告！");
    EXPECT_FALSE(toast->panel->activeSelf()) << "shown on the main thread's queue, not within the call";
    Frames(2);
    EXPECT_TRUE(toast->panel->activeSelf());
    ASSERT_TRUE(toast->toastText);
    EXPECT_EQ(toast->toastText->text(), "暂时没有广告！");

    const fs::path png = BuildFolder() / "test-output" / "toast_no_video.png";
    fs::create_directories(png.parent_path());
    std::string error;
    ASSERT_TRUE(engine::Window::SaveScreenshot(png.string(), error)) << error;
    std::ifstream in(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Texture2D image(1, 1);
    ASSERT_TRUE(image.LoadImage(bytes));
    ASSERT_EQ(image.width(), 540);
    ASSERT_EQ(image.height(), 960);
    // The dark strip across 70 % of the width near the bottom, below the menu's buttons, with white text in
    // its middle and none at its ends.
    const auto dark = [](engine::Color32 c) { return c.r < 60 && c.g < 60 && c.b < 70; };
    const auto white = [](engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    EXPECT_GT(CountPixels(image, 0.16f, 0.035f, 0.3f, 0.075f, dark), 1500) << "no toast strip";
    EXPECT_GT(CountPixels(image, 0.3f, 0.035f, 0.7f, 0.075f, white), 300) << "no toast text";
    EXPECT_LT(CountPixels(image, 0.16f, 0.035f, 0.2f, 0.075f, white), 10) << "text outside its middle";
}

}  // namespace
