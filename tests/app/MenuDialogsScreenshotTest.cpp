// The menu dialogs of the shipped game in its window (540 x 960) under a (virtual) X display, each opened
// over the home screen: settings (also in Japanese picked in the language list, whose glyphs must be drawn), rate-me, the intro comic
// with all six pictures revealed, the two legal texts with a text set the way the store edition sets it,
// and the age notice. Each frame is kept as <build>/test-output/<name>.png.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/MainBase.h"
#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/WindowBackend.h"
#include "engine/ui/Text.h"
#include "engine/window/XvfbDisplay.h"
#include "services/PlayerTools.h"
#include "support/GameWindow.h"
#include "support/ShippedGameTest.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/InputID.h"
#include "ui/Loc.h"
#include "ui/UiCanvas_Popup.h"

namespace fs = std::filesystem;

namespace {

using Brisko::Base::GUIPANEL;
using testing_support::BuildFolder;
using testing_support::CountPixels;
using Box = std::array<float, 4>;  // x0 y0 x1 y1, fractions of the frame, rows from the bottom
using Test = std::function<bool(engine::Color32)>;

bool Ink(engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool Title(engine::Color32 c) { return c.r > 200 && c.g > 190 && c.b > 100 && c.b < 190; }
bool Green(engine::Color32 c) { return c.g > 140 && c.r < 110 && c.b < 120; }
bool Red(engine::Color32 c) { return c.r > 160 && c.g < 90 && c.b < 90; }
bool Orange(engine::Color32 c) { return c.r > 200 && c.g > 100 && c.g < 170 && c.b < 70; }
bool Blue(engine::Color32 c) { return c.b > 150 && c.r < 90 && c.g < 140; }
bool Purple(engine::Color32 c) { return c.r > 100 && c.b > 150 && c.g < 110; }
bool Bright(engine::Color32 c) { return c.r + c.g + c.b > 300; }

struct Check {
    const char* what;
    Box box;
    Test test;
    int atLeast;
};

class MenuDialogsScreenshot : public testing_support::ShippedGameTest {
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
    void TearDown() override {
        PlayerTools::PrivacyPolicyContent.clear();
        PlayerTools::UserAgreementContent.clear();
        PlayerTools::PrivacyPolicyHeight = PlayerTools::UserAgreementHeight = 0.0f;
        ShippedGameTest::TearDown();
    }

    // Opens the panel over the home screen, lets it settle, keeps the frame and checks its pixels.
    void Shoot(GUIPANEL panel, const std::string& name, const std::vector<Check>& checks, const std::function<void()>& then = {}) {
        SCOPED_TRACE(name);
        GUIPanels* panels = GUIPanels::instance();
        ASSERT_NE(panels, nullptr);
        panels->ShowGuiPanelAsync(panel);
        ASSERT_TRUE(StepUntil([&] { return panels->isPanelActive(panel); }, 300)) << "not opened";
        Frames(20);
        if (then) then();
        Frames(10);
        const fs::path png = BuildFolder() / "test-output" / name;
        fs::create_directories(png.parent_path());
        std::string error;
        ASSERT_TRUE(engine::Window::SaveScreenshot(png.string(), error)) << error;
        std::ifstream in(png, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::Texture2D image(1, 1);
        ASSERT_TRUE(image.LoadImage(bytes));
        ASSERT_EQ(image.width(), 540);
        ASSERT_EQ(image.height(), 960);
        for (const Check& c : checks) {
            EXPECT_GE(CountPixels(image, c.box[0], c.box[1], c.box[2], c.box[3], c.test), c.atLeast) << c.what;
        }
        if (panels->isPanelActive(panel)) panels->CloseGUIPanel(panel, true, false);
        Frames(10);
    }
    static void Raise(Brisko::Input::ID id) { EventHandlerBase::instance()->DefaultBehaviour(id, "", nullptr); }
};

// The settings rows (screen fractions): the title, the switches with their checkmarks on the right, the
// language, the links and legal rows, and the close button.
std::vector<Check> SettingsChecks() {
    return {
        {"title", {0.3f, 0.88f, 0.7f, 0.92f}, Title, 150},
        {"music row", {0.2f, 0.79f, 0.7f, 0.81f}, Blue, 1500},
        {"music checkmark", {0.77f, 0.785f, 0.82f, 0.815f}, Green, 150},
        {"effects checkmark", {0.77f, 0.715f, 0.82f, 0.745f}, Green, 150},
        {"notifications checkmark", {0.77f, 0.645f, 0.82f, 0.675f}, Green, 150},
        {"switch labels", {0.2f, 0.64f, 0.6f, 0.82f}, Ink, 300},
        {"language", {0.2f, 0.57f, 0.8f, 0.59f}, Orange, 1500},
        {"legal rows", {0.1f, 0.19f, 0.5f, 0.37f}, Purple, 3000},
        {"close", {0.35f, 0.09f, 0.65f, 0.11f}, Red, 1000},
    };
}

TEST_F(MenuDialogsScreenshot, EachDialogOverTheHomeScreen) {
    Shoot(GUIPANEL::UiCanvas_Settings, "settings.png", SettingsChecks());
    Shoot(GUIPANEL::UiCanvas_RateMe, "rate_me.png",
          {{"question", {0.15f, 0.54f, 0.85f, 0.58f}, Ink, 300},
           {"yes", {0.15f, 0.41f, 0.45f, 0.43f}, Green, 1000},
           {"no", {0.55f, 0.41f, 0.85f, 0.43f}, Red, 1000}});
    // All six pictures, two by three, once the comic has been tapped through to the last one.
    std::vector<Check> comic;
    for (int i = 0; i < 6; ++i) {
        const float x = 0.28f + 0.44f * static_cast<float>(i % 2), y = 0.78f - 0.28f * static_cast<float>(i / 2) + 0.03f;
        comic.push_back({"picture", {x - 0.08f, y - 0.04f, x + 0.08f, y + 0.04f}, Bright, 800});
        comic.push_back({"caption", {x - 0.18f, y - 0.13f, x + 0.18f, y - 0.09f}, Ink, 80});
    }
    Shoot(GUIPANEL::UiCanvas_IntroComic, "intro_comic.png", comic, [] {
        for (int tap = 0; tap < 5; ++tap) Raise(Brisko::Input::ID::Event_ComicIntroPanelClicked);
    });

    std::string policy;
    for (int i = 1; i <= 40; ++i) policy += "Section " + std::to_string(i) + ": what we keep and why we keep it.\n";
    PlayerTools::PrivacyPolicyContent = policy;
    PlayerTools::PrivacyPolicyHeight = 40 * 40.0f;
    const std::vector<Check> legal = {
        {"title", {0.3f, 0.81f, 0.7f, 0.85f}, Title, 150},
        {"text at the top of the scroll", {0.25f, 0.7f, 0.75f, 0.78f}, Ink, 400},
        {"close", {0.35f, 0.16f, 0.65f, 0.18f}, Red, 1000},
    };
    Shoot(GUIPANEL::UiCanvas_PrivacyPolicy, "privacy_policy.png", legal);
    std::string agreement;
    for (int i = 1; i <= 30; ++i) agreement += "Article " + std::to_string(i) + ": the rules of play we agree on.\n";
    PlayerTools::UserAgreementContent = agreement;
    PlayerTools::UserAgreementHeight = 30 * 40.0f;
    Shoot(GUIPANEL::UiCanvas_UserAgreement, "user_agreement.png", legal);
    Shoot(GUIPANEL::UiCanvas_AgeTip, "age_tip.png",
          {{"title", {0.3f, 0.62f, 0.7f, 0.66f}, Title, 150},
           {"notice", {0.2f, 0.41f, 0.8f, 0.47f}, Ink, 400},
           {"close", {0.35f, 0.34f, 0.65f, 0.36f}, Red, 1000}});

    // Japanese, picked in the language list as a player would: the same rows in the Japanese glyphs, and the
    // in-game policy's title follows the list's choice.
    Shoot(GUIPANEL::UiCanvas_Settings, "settings_japanese.png", SettingsChecks(), [this] {
        GUIPanels* panels = GUIPanels::instance();
        Raise(Brisko::Input::ID::Button_ChangeLanguage);
        ASSERT_TRUE(StepUntil([&] {
            const UiCanvas_Popup* popup = panels->GetInstance<UiCanvas_Popup>();
            return popup != nullptr && popup->addon;
        }, 300)) << "no language list";
        EventHandlerBase::instance()->DefaultBehaviour(Brisko::Input::ID::Button_SelectLanguage, "6", nullptr);
        Raise(Brisko::Input::ID::Button_ClosePopupClicked);
        ASSERT_TRUE(StepUntil([&] { return panels->GetInstance<UiCanvas_Popup>() == nullptr; }, 300)) << "the list stayed";
        Frames(60);  // its close animation
        ASSERT_NE(Loc::instance(), nullptr);
        EXPECT_EQ(Loc::getString(Loc::ID::txt_settings), "設定");
        engine::GameObject* title = engine::GameObject::Find("PrivacyPolicyButton/Label");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetComponent<engine::Text>()->text(), "プライバシーポリシー");
    });
}

}  // namespace
