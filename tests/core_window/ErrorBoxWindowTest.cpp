// The error and wait boxes of the boot scene drawn in a window under a (virtual) X display: the boot on a
// damaged bundle stays on the fatal box until its button is pressed, and a wait box over the main menu
// freezes the game and goes away again. The frames are checked pixel by pixel and kept as PNGs in
// <build>/test-output/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/CoreTestFixture.h"
#include "core/ErrorBox.h"
#include "core/LoadingBase.h"
#include "assets/ResLoadBase.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Caching.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/input/DesktopInput.h"
#include "engine/render/gl/WindowBackend.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/XvfbDisplay.h"
#include "platform/Application.h"
#include "ui/Loc.h"

namespace core_test {
namespace {

namespace fs = std::filesystem;
using Brisko::Base::ErrorBox;
using Brisko::Base::MainBase;

constexpr int kW = 360, kH = 640;

fs::path BuildFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

struct Area {
    float x0, y0, x1, y1;  // fractions of the screen, from the bottom left
};

// Where the boot scene lays the box out (fractions of the screen).
constexpr Area kPanel{0.06f, 0.33f, 0.94f, 0.67f};
constexpr Area kHeader{0.06f + 0.88f * 0.05f, 0.33f + 0.34f * 0.74f, 0.06f + 0.88f * 0.95f, 0.33f + 0.34f * 0.95f};
constexpr Area kText{0.06f + 0.88f * 0.06f, 0.33f + 0.34f * 0.30f, 0.06f + 0.88f * 0.94f, 0.33f + 0.34f * 0.74f};
constexpr Area kButton{0.06f + 0.88f * 0.3f, 0.33f + 0.34f * 0.06f, 0.06f + 0.88f * 0.7f, 0.33f + 0.34f * 0.26f};

class ErrorBoxWindowTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        if (!fs::exists(BuildFolder() / "StreamingAssets" / engine::AssetBundleManifest::kFileName) ||
            !fs::exists(BuildFolder() / "Resources" / engine::Resources::kFileName))
            GTEST_SKIP() << "content not packed";
        if (!tibbo::test::XvfbDisplay::Get().available())
            GTEST_SKIP() << "no X server could be started: " << tibbo::test::XvfbDisplay::Get().why();
        engine::WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.vsync = false;
        std::string error;
        ASSERT_TRUE(engine::Window::Open(o, error)) << error;
        windowOpen_ = true;
        clock_->SetStep(1.0 / 60.0);
        fs::create_directories(folder_ + "/data");
        platform::Application::SetPersistentDataPath(folder_ + "/data");
        engine::Resources::folder((BuildFolder() / "Resources").string());
        engine::Caching::folder((BuildFolder() / "StreamingAssets").string());
    }
    void TearDown() override {
        if (windowOpen_) {
            engine::Engine::Shutdown();
            Loc::ClearInstance();
            ResLoadBase::ReleaseBundleQueues();
            engine::AssetBundle::UnloadAllAssetBundles(true);
            engine::Resources::folder("");
            engine::Caching::folder("");
            engine::Window::Close();
        }
        CoreTest::TearDown();
    }

    template <class F>
    bool StepUntil(F done, int limit = 3000) {
        for (int i = 0; i < limit && !done(); ++i) engine::Engine::Step();
        return done();
    }

    std::vector<engine::Color32> Frame() {
        std::vector<engine::Color32> px;
        int32_t w = 0, h = 0;
        EXPECT_TRUE(engine::Window::ReadLastFrame(px, w, h));
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        return px;
    }
    // Keeps the last frame for a person to look at.
    static void Keep(const std::string& name) {
        const fs::path out = BuildFolder() / "test-output";
        fs::create_directories(out);
        std::string error;
        EXPECT_TRUE(engine::Window::SaveScreenshot((out / name).string(), error)) << error;
    }
    static engine::Color32 At(const std::vector<engine::Color32>& px, float fx, float fy) {
        const int x = std::clamp(static_cast<int>(fx * kW), 0, kW - 1);
        const int y = std::clamp(static_cast<int>(fy * kH), 0, kH - 1);
        return px[static_cast<size_t>(y) * kW + x];
    }
    // Pixels of the area that match.
    template <class F>
    static int Count(const std::vector<engine::Color32>& px, const Area& a, F match) {
        int n = 0;
        for (int y = static_cast<int>(a.y0 * kH); y < static_cast<int>(a.y1 * kH); ++y)
            for (int x = static_cast<int>(a.x0 * kW); x < static_cast<int>(a.x1 * kW); ++x)
                n += match(px[static_cast<size_t>(y) * kW + x]) ? 1 : 0;
        return n;
    }
    static bool PanelColour(engine::Color32 c) { return c.r > 230 && c.g > 228 && c.b > 218; }
    static bool Red(engine::Color32 c) { return c.r > 140 && c.g < 90 && c.b < 90; }
    static bool Dark(engine::Color32 c) { return c.r < 90 && c.g < 90 && c.b < 100; }
    static bool Blue(engine::Color32 c) { return c.b > 180 && c.r < 90 && c.g > 90 && c.g < 150; }

    // The panel with its header and text, the button, and the dimmed game around it.
    void ExpectBox(const std::vector<engine::Color32>& px, bool header) {
        EXPECT_TRUE(PanelColour(At(px, kPanel.x0 + 0.02f, 0.5f)));
        EXPECT_TRUE(PanelColour(At(px, kPanel.x1 - 0.02f, kPanel.y1 - 0.02f)));
        EXPECT_TRUE(Dark(At(px, 0.5f, 0.15f)));
        EXPECT_TRUE(Dark(At(px, 0.5f, 0.85f)));
        EXPECT_TRUE(Dark(At(px, 0.02f, 0.5f)));
        EXPECT_TRUE(Blue(At(px, kButton.x0 + 0.02f, (kButton.y0 + kButton.y1) / 2)));
        // White letters on the button ("OK").
        EXPECT_GT(Count(px, kButton, [](engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 20);
        const int red = Count(px, kHeader, Red);
        if (header) {
            EXPECT_GT(red, 60);
        } else {
            EXPECT_EQ(red, 0);
        }
        EXPECT_GT(Count(px, kText, Dark), 200);  // the message, in dark letters
    }

    bool windowOpen_ = false;
};

TEST_F(ErrorBoxWindowTest, ADamagedBundleLeavesTheFatalBoxUpUntilItsButtonEndsTheGame) {
    // A copy of the packed content with the resources bundle damaged in the middle.
    const fs::path copy = fs::path(folder_) / "StreamingAssets";
    fs::copy(BuildFolder() / "StreamingAssets", copy, fs::copy_options::recursive);
    {
        const fs::path bundle = copy / "bundleresources";
        const auto size = static_cast<std::streamoff>(fs::file_size(bundle));
        std::fstream f(bundle, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(size / 2);
        const std::string junk(256, '\xA5');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    engine::Caching::folder(copy.string());

    testing::internal::CaptureStdout();
    engine::SceneManager::LoadScene("Boot");
    ASSERT_TRUE(StepUntil([] { return MainBase::instance() != nullptr && MainBase::instance()->errorMessageActive; }, 600));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR: Some of the game's files are missing or damaged. Please restart your game, and reinstall it "
                       "if this happens again\n"),
              std::string::npos)
        << out;
    MainBase* main = MainBase::instance();
    EXPECT_FALSE(main->errorMessageRecoverable);

    // In a window the box stays up and the game does not end by itself.
    for (int i = 0; i < 30; ++i) engine::Engine::Step();
    EXPECT_FALSE(engine::Application::quitRequested());
    EXPECT_TRUE(main->errorMessageHolder->activeInHierarchy());
    EXPECT_EQ(main->errorMsgHeaderText->text(), "ERROR");
    EXPECT_EQ(main->errorMsgText->text(), ErrorBox::EnglishText(Brisko::Base::ErrorCause::InstallDamaged));
    Keep("error_box_damaged_bundle.png");
    ExpectBox(Frame(), true);

    // A press beside the button does nothing; one on it ends the game with exit code 1.
    const engine::Vector2 beside{kW * 0.5f, kH * (kText.y0 + kText.y1) / 2};
    const engine::Vector2 onButton{kW * (kButton.x0 + 0.03f), kH * (kButton.y0 + kButton.y1) / 2};
    for (const bool hit : {false, true}) {
        const engine::Vector2 at = hit ? onButton : beside;
        engine::DesktopInput::MouseButton(0, true, at);
        engine::Engine::Step();
        engine::DesktopInput::MouseButton(0, false, at);
        engine::Engine::Step();
        engine::Engine::Step();
        EXPECT_EQ(engine::Application::quitRequested(), hit);
    }
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(engine::Application::exitCode(), 1);
}

TEST_F(ErrorBoxWindowTest, AWaitBoxOverTheMenuFreezesTheGameAndGoesAwayWhenTheLoadCompletes) {
    engine::SceneManager::LoadScene("Boot");
    ASSERT_TRUE(StepUntil([] { return MainBase::MainMenuReady(); }));
    for (int i = 0; i < 5; ++i) engine::Engine::Step();
    const std::vector<engine::Color32> menu = Frame();
    MainBase* main = MainBase::instance();
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    // A load passes its time-out: the wait box, without a header.
    ErrorBox::AsyncLoadStuck(*main, nullptr);
    for (int i = 0; i < 3; ++i) engine::Engine::Step();
    const float timeAtBox = engine::Time::time();
    for (int i = 0; i < 10; ++i) engine::Engine::Step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Time::time(), timeAtBox);
    EXPECT_EQ(main->errorMsgHeaderText->text(), "");
    EXPECT_EQ(main->errorMsgText->text(), ErrorBox::kWaitText);
    Keep("wait_box_shown.png");
    ExpectBox(Frame(), false);

    // The load completes: the box goes, the time scale comes back and the game runs on.
    ErrorBox::StuckAsyncLoadFinished(*main, nullptr);
    for (int i = 0; i < 3; ++i) engine::Engine::Step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_GT(engine::Time::time(), timeAtBox);
    EXPECT_FALSE(main->errorMessageActive);
    EXPECT_FALSE(engine::Application::quitRequested());
    Keep("wait_box_hidden.png");
    const std::vector<engine::Color32> after = Frame();
    EXPECT_FALSE(PanelColour(At(after, kPanel.x0 + 0.02f, 0.5f)));
    // The menu is back as it was before the box (but for the menu character's animation).
    int same = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        same += std::abs(after[i].r - menu[i].r) < 8 && std::abs(after[i].g - menu[i].g) < 8 &&
                std::abs(after[i].b - menu[i].b) < 8;
    }
    EXPECT_GT(same, static_cast<int>(after.size() * 90 / 100));
}

}  // namespace
}  // namespace core_test

// The windowing and driver libraries (D-Bus, PulseAudio, Mesa) keep small allocations for the life of
// the process; they are theirs, not the game's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libpulse\nleak:libpulsecommon\nleak:libGLX_mesa\nleak:swrast_dri\n"
           "leak:libLLVM\nleak:libX11\nleak:libxcb\nleak:libSDL2\n";
}
