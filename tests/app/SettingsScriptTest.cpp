// The settings screen in the game as its own process: the scripted visit (tests/fixtures/input/settings.txt)
// switches music and effects off, opens and closes the in-game privacy policy and taps through the intro
// comic, printing the screens' lines in order; a second boot on the same data folder opens the settings
// (settings-open.txt) and shows the stored switches.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/TempBundles.h"
#include "support/GameWindow.h"

namespace {

// The lines of output that start with one of the prefixes, in order (other lines skipped).
std::vector<std::string> Picked(const std::string& output, const std::vector<std::string>& prefixes) {
    std::vector<std::string> picked;
    std::istringstream text(output);
    for (std::string line; std::getline(text, line);) {
        for (const std::string& prefix : prefixes) {
            if (line.rfind(prefix, 0) == 0) {
                // The panel lines' instance ids are left out.
                const size_t id = line.find(" id ");
                picked.push_back(id == std::string::npos ? line : line.substr(0, id));
                break;
            }
        }
    }
    return picked;
}

TEST(SettingsScriptTest, TheSwitchesAreStoredAndTheSecondBootShowsThem) {
    if (!std::filesystem::exists(testing_support::BuildFolder() / "tibbo")) GTEST_SKIP() << "the game is not built";
    testing_support::TempBundles folders;
    const std::string data = folders.path("data");
    std::filesystem::create_directories(data);
    const std::string fixtures = std::string(TIBBO_FIXTURES_DIR) + "/input/";
    const std::vector<std::string> prefixes = {"panel open UiCanvas_Settings", "panel open UiCanvas_PrivacyPolicy",
                                               "panel closed UiCanvas_PrivacyPolicy", "panel open UiCanvas_IntroComic",
                                               "panel closed UiCanvas_IntroComic", "settings ", "comic "};

    const testing_support::GameShot visit = testing_support::RunGameHeadless(
        "--fixed-dt 0.0166667 --frames 1500 --input '" + fixtures + "settings.txt'", data);
    ASSERT_EQ(visit.status, 0) << visit.output;
    EXPECT_EQ(Picked(visit.output, prefixes),
              (std::vector<std::string>{"panel open UiCanvas_Settings", "settings music on effects on notifications on",
                                        "panel open UiCanvas_PrivacyPolicy", "panel closed UiCanvas_PrivacyPolicy",
                                        "panel open UiCanvas_IntroComic", "comic picture 1/6", "comic picture 2/6",
                                        "comic picture 3/6", "comic picture 4/6", "comic picture 5/6", "comic picture 6/6",
                                        "panel closed UiCanvas_IntroComic"}))
        << visit.output;

    const testing_support::GameShot again = testing_support::RunGameHeadless(
        "--fixed-dt 0.0166667 --frames 400 --input '" + fixtures + "settings-open.txt'", data);
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(Picked(again.output, {"settings "}), std::vector<std::string>{"settings music off effects off notifications on"})
        << again.output;
}

}  // namespace
