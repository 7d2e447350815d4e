// The device counters and run flags, the components that show ads from screen templates, and the
// start-up companion's splash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/AdTriggers.h"
#include "services/EditionFlags.h"
#include "services/FirstIn.h"
#include "services/SdkFixture.h"

namespace sdk_test {
namespace {

TEST_F(SdkTest, TheDeviceCountersAndFlagsKeepTheirDefaultsAndSavingRules) {
    EXPECT_EQ(GameTool::GetGameCount(), 0);
    EXPECT_TRUE(GameTool::IsFirstMulityGame());
    // The game count reaches the disk only with the next save; the first race flag at once.
    platform::PlayerPrefs::Save();
    GameTool::SetGameCount();
    EXPECT_EQ(GameTool::GetGameCount(), 1);
    platform::PlayerPrefs::Store().Load();
    EXPECT_EQ(GameTool::GetGameCount(), 0);
    GameTool::SetFirstMulityGame();
    platform::PlayerPrefs::Store().Load();
    EXPECT_FALSE(GameTool::IsFirstMulityGame());
    GameTool::SetFirstMulityGame();
    EXPECT_FALSE(GameTool::IsFirstMulityGame());
    EXPECT_TRUE(GameTool::GetFirstMulityGame());
    // The edition's answers.
    EXPECT_TRUE(EditionFlags::IsXiaoMi);
    EXPECT_FALSE(EditionFlags::IsTest || EditionFlags::IsShowFPS || EditionFlags::IsOppo || EditionFlags::IsVivo);
}

TEST_F(SdkTest, ShowADAsksForAnInterstitialOneFrameAfterEachActivation) {
    Bridge sdk;
    sdk.Install();
    engine::GameObject* go = engine::GameObject::Create("Journal");
    go->SetActive(false);
    go->AddComponent<ShowAD>();
    go->SetActive(true);
    EXPECT_EQ(sdk.Count(3), 0);
    Frames(1);
    EXPECT_EQ(sdk.Count(3), 1);
    EXPECT_TRUE(log.contains(engine::LogType::Log, "Timedelay  弹出插屏"));
    Frames(3);
    EXPECT_EQ(sdk.Count(3), 1) << "once per activation";
    // Switched off before the next frame: none.
    go->SetActive(false);
    go->SetActive(true);
    go->SetActive(false);
    Frames(2);
    EXPECT_EQ(sdk.Count(3), 1);
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(sdk.Count(3), 2);
    EXPECT_EQ(GameTool::GetClickIntersCount(), 2);
}

TEST_F(SdkTest, TheBannerComponentsShowTheBannerWhenTheirTurnComes) {
    Bridge sdk;
    sdk.Install();
    engine::GameObject* banner = engine::GameObject::Create("Banner");
    banner->SetActive(false);
    banner->AddComponent<showBanner>();
    banner->SetActive(true);
    EXPECT_EQ(sdk.Count(4), 1);

    // BottomArea: only when it is switched off with the free-run leaderboard open.
    bool leaderboardOpen = false;
    const auto hook = SdkScreenHooks::freeRunLeaderboardActive;
    SdkScreenHooks::freeRunLeaderboardActive = [&] { return leaderboardOpen; };
    engine::GameObject* area = engine::GameObject::Create("Bottom");
    area->AddComponent<BottomArea>();
    area->SetActive(false);
    EXPECT_EQ(sdk.Count(4), 1);
    area->SetActive(true);
    leaderboardOpen = true;
    EXPECT_EQ(sdk.Count(4), 1) << "not when it becomes active";
    area->SetActive(false);
    EXPECT_EQ(sdk.Count(4), 2);
    SdkScreenHooks::freeRunLeaderboardActive = hook;
}

TEST_F(SdkTest, TheStartUpCompanionInstallsItsHandlersAndAsksForTheSplashOncePerProcess) {
    Bridge sdk;
    sdk.Install();
    engine::GameObject::Create("FirstIn")->AddComponent<FirstIn>();
    EXPECT_EQ(sdk.Codes(), (std::vector<int32_t>{11}));
    Bridge::Answer(0, "");
    EXPECT_TRUE(log.contains(engine::LogType::Log, "初始化成功，登录游戏"));
    Bridge::Answer(2, "");
    EXPECT_TRUE(QuoReceive::IsLogin);
    EXPECT_TRUE(log.contains(engine::LogType::Log, "登录成功,进入游戏..."));
    Bridge::Answer(3, "");
    EXPECT_TRUE(Logged("登录失败！"));
    // A second one (the boot scene loaded again) goes, installs the same handlers and asks for no splash.
    QuoReceive::IsLogin = false;
    FirstIn* first = FirstIn::Instance();
    engine::GameObject* again = engine::GameObject::Create("FirstIn");
    again->AddComponent<FirstIn>();
    Frames(1);
    EXPECT_EQ(FirstIn::Instance(), first);
    EXPECT_EQ(engine::GameObject::Find("FirstIn"), first->gameObject());
    EXPECT_EQ(sdk.Count(11), 1);
}

}  // namespace
}  // namespace sdk_test
