// Application settings, screen and quality level.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Screen.h"

using namespace engine;

namespace {

using SettingsTest = tibbo::test::EngineTest;

// Changes global engine settings and checks their defaults, their limits and what Engine::Reset
// restores. Application values and a pending quit go back after a reset, which this test calls in
// mid-course. The screen and quality tests feed in values out of range and count the log entries
// captured by the fixture.
TEST_F(SettingsTest, ApplicationDefaultsAndReset) {
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(Application::backgroundLoadingPriority(), ThreadPriority::Normal);
    EXPECT_TRUE(Application::isPlaying());
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    Application::targetFrameRate(60);
    Application::backgroundLoadingPriority(ThreadPriority::High);
    Application::Quit();
    Engine::Reset();
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(Application::backgroundLoadingPriority(), ThreadPriority::Normal);
    EXPECT_FALSE(Application::quitRequested());
}

TEST_F(SettingsTest, ScreenSizeAndSafeArea) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    Screen::SetResolution(720, 1280);
    // Leaves the size at 720 by 1280 and logs the one error counted below.
    Screen::SetResolution(0, 100);  // refused
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    EXPECT_EQ(log.count(LogType::Error), 1);
    Rect full = Screen::safeArea();
    EXPECT_EQ(full.width, 720.0f);
    EXPECT_EQ(full.height, 1280.0f);
    Screen::safeArea(Rect(0, 40, 720, 1180));
    Screen::SetResolution(1440, 2560);
    EXPECT_EQ(Screen::safeArea().y, 40.0f);  // a set safe area stays until cleared
    Screen::ClearSafeArea();
    // Once cleared, the safe area follows the current resolution again.
    EXPECT_EQ(Screen::safeArea().width, 1440.0f);
    EXPECT_EQ(Screen::dpi(), 0.0f);
    Screen::dpi(420.0f);
    EXPECT_EQ(Screen::dpi(), 420.0f);
}

TEST_F(SettingsTest, QualityLevelIsClamped) {
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(QualitySettings::names().size(), 6u);
    QualitySettings::SetQualityLevel(5);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    // Levels are clamped to the list of names: with six names, 9 becomes 5 and -3 becomes 0, each
    // with a warning.
    QualitySettings::SetQualityLevel(9);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    QualitySettings::SetQualityLevel(-3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(log.count(LogType::Warning), 2);
    // Two names shrink the valid range to 0 and 1.
    QualitySettings::names({"Low", "High"});
    QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
}

}  // namespace
