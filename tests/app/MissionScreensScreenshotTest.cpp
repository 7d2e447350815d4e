// The mission screens in the booted game's 540 x 960 window of the test's own process, under a (virtual) X
// display: the journal scrolled to its first chapter (claimed, selected and locked cells with their
// numbers), the target banner at the start of a free run and the star popup of a second star. The frames
// are kept as <build>/test-output/journal.png, mission_banner.png and mission_stars.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "assets/AsyncLoad.h"
#include "assets/ResLoad.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "data/DataHandler.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/WindowBackend.h"
#include "engine/window/XvfbDisplay.h"
#include "screens/run/UiCanvas_MissionJournal.h"
#include "screens/run/UiCanvas_MissionTargetInfo.h"
#include "screens/run/UiCanvas_MissionTargetReched.h"
#include "services/PlayerTools.h"
#include "support/GameWindow.h"
#include "support/ShippedGameTest.h"
#include "ui/EventHandler.h"
#include "ui/EventHandlers.h"
#include "ui/GUIPanels.h"

namespace fs = std::filesystem;

namespace {

using Brisko::Base::GAMESTATE;
using Brisko::Base::GUIPANEL;
using Brisko::Base::MainBase;
using testing_support::BuildFolder;
using testing_support::CountPixels;

class MissionScreensScreenshot : public testing_support::ShippedGameTest {
protected:
    void SetUp() override {
        if (!tibbo::test::XvfbDisplay::Get().available()) GTEST_SKIP() << tibbo::test::XvfbDisplay::Get().why();
        media_.headless = false;
        media_.sound = false;
        ShippedGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(engine::MediaHost::windowed());
        ASSERT_TRUE(StepUntil([] { return MainBase::MainMenuReady(); })) << "the menu never came up";
        Frames(30);
    }

    // Saves the window's frame as <build>/test-output/<name> and reads it back.
    static bool Shoot(const std::string& name, engine::Texture2D& image) {
        const fs::path png = BuildFolder() / "test-output" / name;
        fs::create_directories(png.parent_path());
        std::string error;
        if (!engine::Window::SaveScreenshot(png.string(), error)) {
            ADD_FAILURE() << error;
            return false;
        }
        std::ifstream in(png, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return image.LoadImage(bytes) && image.width() == 540 && image.height() == 960;
    }
    static GUIPanels* Panels() { return GUIPanels::instance(); }
};

bool White(const engine::Color32& c) { return c.r > 225 && c.g > 225 && c.b > 225; }
// The claimed cells' grey, the selected cell's yellow, the reached cell's light green, the locked cells'
// reward green.
bool Grey(const engine::Color32& c) { return std::abs(c.r - c.g) < 14 && std::abs(c.g - c.b) < 20 && c.r > 110 && c.r < 175; }
bool Yellow(const engine::Color32& c) { return c.r > 240 && c.g > 200 && c.g < 235 && c.b > 80 && c.b < 130; }
bool LightGreen(const engine::Color32& c) { return c.g > 200 && c.r > 130 && c.r < 180 && c.b > 120 && c.b < 175; }
bool Ink(const engine::Color32& c) { return c.r > 220 && c.g > 210 && c.b > 110 && c.b < 190; }
bool RewardGreen(const engine::Color32& c) { return c.g > 160 && c.r < 100 && c.b < 130; }
bool Gold(const engine::Color32& c) { return c.r > 220 && c.g > 180 && c.b < 90; }

TEST_F(MissionScreensScreenshot, TheJournalShowsClaimedSelectedAndLockedCells) {
    DataHandler* data = DataHandler::instance();
    for (int32_t i = 0; i < 3; ++i) data->TryCompleteMission(i);
    for (int32_t i = 0; i < 3; ++i) data->TryClaimMission(i, true);
    PlayerTools::SuccessRewardCoin = 0;
    UiCanvas_MissionJournal::previousClaimRewards.clear();
    Panels()->ShowGuiPanelAsync(GUIPANEL::UiCanvas_MissionJournal);
    UiCanvas_MissionJournal* journal = nullptr;
    ASSERT_TRUE(StepUntil([&journal] {
        journal = input_handlers::OpenScreen<UiCanvas_MissionJournal>(GUIPANEL::UiCanvas_MissionJournal);
        return journal != nullptr && !journal->populatingJournal;
    }, 600));
    // The first chapter: missions 1 to 3 claimed (1 the stored selection), 4 reached, 5 on locked.
    journal->ScrollRect->verticalNormalizedPosition(0.0f);
    Frames(40);
    engine::Texture2D image(1, 1);
    ASSERT_TRUE(Shoot("journal.png", image));
    // Cells run from 6 % of the height (mission 1, the lowest) upward, nearly 10 % each.
    EXPECT_GT(CountPixels(image, 0.1f, 0.06f, 0.9f, 0.14f, Yellow), 10000) << "no selected cell";
    EXPECT_GT(CountPixels(image, 0.1f, 0.16f, 0.9f, 0.33f, Grey), 15000) << "no claimed cells";
    EXPECT_GT(CountPixels(image, 0.1f, 0.36f, 0.9f, 0.43f, LightGreen), 10000) << "no reached cell";
    EXPECT_GT(CountPixels(image, 0.1f, 0.56f, 0.9f, 0.84f, RewardGreen), 15000) << "no locked reward cells";
    EXPECT_GT(CountPixels(image, 0.1f, 0.06f, 0.25f, 0.44f, White), 200) << "no numbers or claimed marks";
    EXPECT_GT(CountPixels(image, 0.2f, 0.87f, 0.8f, 0.92f, Ink), 100) << "no title";
}

TEST_F(MissionScreensScreenshot, TheBannerShowsTheFreeRunTargetOverTheRun) {
    EventHandlerBase::instance()->DefaultBehaviour(Brisko::Input::ID::Button_StartGame, "1", nullptr);
    UiCanvas_MissionTargetInfo* banner = nullptr;
    ASSERT_TRUE(StepUntil([&banner] {
        banner = input_handlers::OpenScreen<UiCanvas_MissionTargetInfo>(GUIPANEL::UiCanvas_MissionTargetInfo);
        return banner != nullptr && banner->MissionInfoHolder->childCount() > 0;
    }, 1200));
    Frames(10);
    engine::Texture2D image(1, 1);
    ASSERT_TRUE(Shoot("mission_banner.png", image));
    // The darkened band (10 % to 90 % wide, 62 % to 78 % high) over the run, its "free run" line and the
    // target's collect-energy header.
    EXPECT_GT(CountPixels(image, 0.2f, 0.72f, 0.8f, 0.78f, Ink), 100) << "no free-run line";
    EXPECT_GT(CountPixels(image, 0.2f, 0.67f, 0.8f, 0.72f, Ink), 150) << "no target header";
    EXPECT_LT(CountPixels(image, 0.1f, 0.79f, 0.9f, 0.84f, Ink), 20) << "nothing above the band";
}

TEST_F(MissionScreensScreenshot, TheStarPopupShowsTwoFullStarsOfThree) {
    RuntimeStatistics* stats = Main::instance()->RuntimeStatisticsValues;
    stats->CurrentMissionIndex(0);
    stats->MissionType(Enums::MissionType::Run);
    ResLoad::instance()->missionsAsset->Missions[0].completion = 2;
    auto target = ResLoadBase::LoadBundleAssetAsync(UiCanvas_MissionTargetInfo::TemplatePath(Enums::MissionType::Run), ".prefab", 0, 1);
    Panels()->ShowGuiPanelAsync(GUIPANEL::UiCanvas_MissionTargetReched, {}, nullptr, {nullptr, target});
    ASSERT_TRUE(StepUntil([] { return Panels()->isPanelActive(GUIPANEL::UiCanvas_MissionTargetReched); }, 120));
    Frames(40);
    engine::Texture2D image(1, 1);
    ASSERT_TRUE(Shoot("mission_stars.png", image));
    // Three star slots 140 reference pixels apart at the band's middle (35 %, 50 %, 63 % across, 72 % up):
    // the first two gold, the third the empty grey.
    const auto gold = [&image](float x) { return CountPixels(image, x - 0.05f, 0.69f, x + 0.05f, 0.76f, Gold); };
    EXPECT_GT(gold(0.37f), 200) << "first star";
    EXPECT_GT(gold(0.5f), 200) << "second star";
    EXPECT_LT(gold(0.63f), 40) << "the third stays empty";
}

}  // namespace
