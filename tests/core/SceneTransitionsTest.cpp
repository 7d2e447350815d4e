// The pieces of the scene changes that decide something: the start-button hand-over, the start-site
// pick, the menu-return instructions and the guards of loadLevel and loadMenu. The whole road through
// the shipped scenes is covered by the boot test.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assets/ResLoad.h"
#include "runner/MainCharacterController.h"
#include "core/CoreTestFixture.h"
#include "core/Gval.h"
#include "core/LightValueLerp.h"
#include "data/DataHandler.h"
#include "engine/assets/ScriptableObject.h"
#include "level/ThemeInfoAsset.h"
#include "ui/EventHandler.h"
#include "ui/EventHandlers.h"
#include "ui/GUIPanels.h"

namespace core_test {
namespace {

using Brisko::Base::GAMESTATE;
using Brisko::Base::GUIPANEL;
using Brisko::UserDataHandling::IntValueFlag;
using Enums::Site;

class SceneTransitionsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Main, the save and the registry are built in this order for each test. The tests then
        // only change unlock flags, the play mode or the game state.
        main_ = CreateMain();
        data_ = engine::GameObject::Create("Data")->AddComponent<DataHandler>();
        loader_ = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        themes_ = engine::ScriptableObject::CreateInstance<ThemeInfoAsset>();
        // Thirteen entries let the site number serve directly as index; entry 0 is a placeholder.
        themes_->SiteInfos.resize(13);
        // Sites 1 to 10 serve basic runs, 11 and 12 races. Sites 2 to 10 get consecutive unlock
        // flags, so site 5 uses the first flag plus 4. Site 1 and the race sites keep the default
        // unlock value.
        for (int32_t s = 1; s <= 12; ++s) {
            auto& info = themes_->SiteInfos[static_cast<size_t>(s)];
            info.Site = static_cast<Site>(s);
            info.SiteGameModes = s >= 11 ? Enums::SiteGameModeFlags::Multiplayer : Enums::SiteGameModeFlags::BasicRun;
            if (s >= 2 && s <= 10) info.UnlockValue = static_cast<IntValueFlag>(static_cast<int32_t>(IntValueFlag::Site_Zodirozo_Zoredev_Unlocked) + s - 1);
        }
        loader_->themeInfoAsset = themes_.get();
        // This is global state: a transform left by an earlier test would look like a character
        // standing in the menu.
        Gval::PlayerTransform.reset();
    }

    // Looks the flag up in the theme asset, so it only makes sense for the sites that were given
    // an unlock value, 2 to 10.
    void Unlock(Site site) {
        data_->userData()->setIntFlag(themes_->GetUnlockValue(site), true);
    }

    // The pick is random, so the tests look at many draws. If three sites are equally likely, one
    // of them stays absent from 400 draws with a chance of (2/3)^400, which is practically zero.
    std::vector<Site> Picks(Enums::SiteFlags allowed, int n = 400) {
        std::vector<Site> picks;
        for (int i = 0; i < n; ++i) picks.push_back(main_->GetRandomStartingSite(allowed));
        return picks;
    }

    static bool Contains(const std::vector<Site>& v, Site s) { return std::find(v.begin(), v.end(), s) != v.end(); }

    Main* main_ = nullptr;
    DataHandler* data_ = nullptr;
    ResLoad* loader_ = nullptr;
    std::shared_ptr<ThemeInfoAsset> themes_;
};

TEST_F(SceneTransitionsTest, TheStartSitePickFollowsUnlocksModesAndTheRaceSite) {
    // A new player has only the first site.
    EXPECT_EQ(Picks(Enums::SiteFlags::Any, 20), std::vector<Site>(20, Site::Zodirozo_Zoredev));

    // Site 5 is never a start site; the others unlocked and allowed all come up.
    Unlock(Site::Raridedu_Rooftops);
    // Site 5 is unlocked on purpose, so its absence from the picks cannot be explained by a
    // missing unlock.
    Unlock(Site::Raridedu_SpiderLair);
    Unlock(Site::Highway_Airport);
    std::vector<Site> picks = Picks(Enums::SiteFlags::Any);
    EXPECT_FALSE(Contains(picks, Site::Raridedu_SpiderLair));
    for (Site s : {Site::Zodirozo_Zoredev, Site::Raridedu_Rooftops, Site::Highway_Airport}) EXPECT_TRUE(Contains(picks, s));
    EXPECT_FALSE(Contains(picks, Site::Multiplayer_Site_1));  // a race site does not serve a basic run

    // Only the allowed ones.
    picks = Picks(Enums::SiteFlags::Highway_Airport);
    // Comparing with a list of the same length checks every single pick, not just that the site
    // occurs.
    EXPECT_EQ(picks, std::vector<Site>(picks.size(), Site::Highway_Airport));

    // A race: the race site of the run statistics, else a site that serves races.
    main_->RuntimeStatisticsValues->PlayMode = Enums::PLAYMODE::multiplayer;
    picks = Picks(Enums::SiteFlags::Multiplayer_Site_1);
    // No race site is set yet, so either race site is accepted, although the allowed flags name
    // only one. The test does not demand that both turn up.
    for (Site s : picks) EXPECT_TRUE(s == Site::Multiplayer_Site_1 || s == Site::Multiplayer_Site_3);
    main_->RuntimeStatisticsValues->multiplayerSite = Site::Multiplayer_Site_3;
    // A race site stored in the statistics wins even though the allowed flags name a different
    // one.
    EXPECT_EQ(main_->GetRandomStartingSite(Enums::SiteFlags::Multiplayer_Site_1), Site::Multiplayer_Site_3);
}

TEST_F(SceneTransitionsTest, OnlyTheFirstSiteUnlockedMeansTheCameraRotationStart) {
    main_->SetGameState(GAMESTATE::MainMenu);
    main_->RuntimeStatisticsValues->PlayMode = Enums::PLAYMODE::free_run;
    auto* lighting = engine::GameObject::Create("Lighting")->AddComponent<LightValueLerp>();
    // The routine is held but never advanced: the starting site and start type are already set
    // when the call returns.
    engine::Routine start = main_->LevelLoading_Start();
    EXPECT_EQ(main_->RuntimeStatisticsValues->levelStartingSite, Site::Zodirozo_Zoredev);
    EXPECT_EQ(main_->RuntimeStatisticsValues->levelStartType, Enums::LevelStartType::RotateCameraAndRunToTargetSite);
    // The level's start follows the menu base's animation with the lighting blend, so its own blend stops.
    EXPECT_FALSE(lighting->enabled());

    Unlock(Site::Highway_Airport);
    // Two sites are open now and the pick is random, so the start is repeated until the second
    // site comes up. With equal chances, 50 misses in a row have a probability of 1 in 2^50.
    for (int i = 0; i < 50 && main_->RuntimeStatisticsValues->levelStartingSite != Site::Highway_Airport; ++i) {
        // An attempt that picks the first site switches the blend off, so it is turned on again
        // before each one. Otherwise the last check could see the result of an earlier attempt.
        lighting->enabled(true);
        start = main_->LevelLoading_Start();
    }
    EXPECT_EQ(main_->RuntimeStatisticsValues->levelStartingSite, Site::Highway_Airport);
    EXPECT_EQ(main_->RuntimeStatisticsValues->levelStartType, Enums::LevelStartType::TeleportToTargetSite);
    EXPECT_TRUE(lighting->enabled());  // a start on the target site leaves the blend running
}

TEST_F(SceneTransitionsTest, TheStartButtonNeedsTheMenuAndTheCharacterAndParsesThePlayMode) {
    // No character in the menu: nothing to start, and nothing to say.
    main_->SetGameState(GAMESTATE::MainMenu);
    // The fixture has emptied the global player transform, so the press must leave the state alone
    // and report nothing.
    Button_StartGame("1", nullptr);
    EXPECT_EQ(main_->gameState(), GAMESTATE::MainMenu);
    EXPECT_TRUE(Reports().empty()) << ReportsText();

    engine::GameObject* player = engine::GameObject::Create("Player");
    player->AddComponent<MainCharacterController>();
    // Adding the controller is what registers the player's transform globally, and the button
    // looks for it there.
    ASSERT_EQ(Gval::PlayerTransform.get(), player->transform());

    struct Case {
        std::string arg;
        Enums::PLAYMODE mode;
        bool parseError;
    };
    // A text that is not a number still starts a run: it logs one parse error and falls back to
    // mode 0, the free run.
    for (const Case& c : std::vector<Case>{{"0", Enums::PLAYMODE::free_run, false},
                                           {"abc", Enums::PLAYMODE::free_run, true},
                                           {"2", Enums::PLAYMODE::mission, false}}) {
        SCOPED_TRACE(c.arg);
        // The previous case ended in LoadingScreen, and a start is only accepted from the menu.
        main_->SetGameState(GAMESTATE::MainMenu);
        // Reports add up over the cases, so each one compares with its own starting count. Case
        // "2" begins at 1 because of "abc" and must stay at 1.
        const int parseErrors = ReportsWith("int parse failed");
        const int32_t runs = Brisko::Base::RuntimeStatisticsBase::Get(Brisko::Base::RUNTIMESTAT::CountRuns);
        Button_StartGame(c.arg, nullptr);
        EXPECT_EQ(main_->gameState(), GAMESTATE::LoadingScreen);
        EXPECT_EQ(main_->RuntimeStatisticsValues->PlayMode, c.mode);
        EXPECT_EQ(Brisko::Base::RuntimeStatisticsBase::Get(Brisko::Base::RUNTIMESTAT::CountRuns), runs + 1);
        EXPECT_EQ(ReportsWith("int parse failed abc"), parseErrors + (c.parseError ? 1 : 0)) << ReportsText();
    }
    engine::Object::DestroyImmediate(player);
}

TEST_F(SceneTransitionsTest, LoadLevelOutsideTheMenuIsRefused) {
    main_->SetGameState(GAMESTATE::Game);
    main_->loadLevel();
    EXPECT_EQ(main_->gameState(), GAMESTATE::Game);
    // Exactly one report, naming the refused state by number and name, and the state itself does
    // not change.
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("Bad GameState to enter level 4 Game"), std::string::npos);
}

TEST_F(SceneTransitionsTest, AMenuRequestWhileOneRunsIsLoggedAndCarriedOut) {
    main_->SetGameState(GAMESTATE::MainMenu);
    main_->loadMenu();
    EXPECT_TRUE(main_->menuIsLoading);
    // The second request meets two odd conditions, the state it asks for is already set and a load
    // is running. Each is logged once, and the loading flag stays set.
    main_->loadMenu("", GAMESTATE::MainMenu);
    EXPECT_EQ(ReportsWith("GameState already MainMenu"), 1) << ReportsText();
    EXPECT_EQ(ReportsWith("already loading menu True"), 1) << ReportsText();
    EXPECT_TRUE(main_->menuIsLoading);
}

TEST_F(SceneTransitionsTest, TheMenuReturnInstructionSaysWhatOpens) {
    auto* panels = engine::GameObject::Create("Panels")->AddComponent<GUIPanels>();
    struct Case {
        GAMESTATE instruction;
        std::string arg;
        std::vector<GUIPANEL> open;
        const char* logged;  // nullptr: nothing
    };
    // A valid panel number opens that panel and nothing else. An unusable argument is logged and
    // falls back to Home, while an empty argument to MenuWithoutHome opens no panel at all.
    const std::vector<Case> cases = {
        {GAMESTATE::MenuWithoutHome, "17", {static_cast<GUIPANEL>(17)}, nullptr},
        {GAMESTATE::MenuWithoutHome, "40", {GUIPANEL::UiCanvas_Home}, "Invalid override argument on menu loaded. Arg was: '40'"},
        {GAMESTATE::MenuWithoutHome, "", {}, nullptr},
        {GAMESTATE::MainMenu, "", {GUIPANEL::UiCanvas_Home}, nullptr},
        {GAMESTATE::MainMenu, "x", {GUIPANEL::UiCanvas_Home}, "Invalid override argument on menu loaded. Arg was: x"},
        {GAMESTATE::RestartMission, "", {GUIPANEL::UiCanvas_CharacterSelect}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg + " " + std::string(engine::EnumName(c.instruction)));
        // Every case starts with all panels closed, so one left open by the case before cannot
        // hide a request.
        panels->CloseAllGUIPanels(GUIPANEL::None, true);
        // Instruction and argument have to be in place before MenuLoading_Done, which reads and
        // then resets them.
        main_->OverrideGameStateOnMenuLoaded = c.instruction;
        main_->OverrideGameStateOnMenuLoadedArg = c.arg;
        const int before = c.logged != nullptr ? ReportsWith(c.logged) : 0;
        // The log prefix is Chinese for "asynchronously creating panel:" and is followed by the
        // panel's name.
        const int requestsBefore = log.count("异步生成面板：");
        engine::Routine wait = main_->MenuLoading_Done();
        // Without bundles no template loads: what the menu asked for shows in the manager's debug lines.
        for (GUIPANEL p : c.open) EXPECT_EQ(log.count("异步生成面板：" + engine::EnumToString(p)), 1) << static_cast<int>(p);
        // The total has to match too, so an extra panel fails the case; for the empty argument it
        // must be 0.
        EXPECT_EQ(log.count("异步生成面板：") - requestsBefore, static_cast<int>(c.open.size()));
        // Home is requested in three of the cases, so without clearing, the count of 1 above would
        // fail at the second. The reports checked next are not affected by this.
        log.clear();
        if (c.logged != nullptr) {
            EXPECT_EQ(ReportsWith(c.logged), before + 1) << ReportsText();
        }
        // The instruction is used once.
        EXPECT_EQ(main_->OverrideGameStateOnMenuLoaded, GAMESTATE::MainMenu);
        EXPECT_EQ(main_->OverrideGameStateOnMenuLoadedArg, "");
    }
}

TEST_F(SceneTransitionsTest, ALockedSelectedCharacterFallsBackToTheFirstWhenTheMenuLoads) {
    const auto locked = static_cast<Enums::Character>(5);
    // The setter accepts a locked character, as the two asserts confirm, so a save can hold such a
    // selection. The correction happens when the menu has loaded.
    data_->SelectedCharacter(locked);
    ASSERT_EQ(data_->SelectedCharacter(), locked);
    ASSERT_FALSE(data_->IsCharacterUnlocked(locked));
    engine::Routine wait = main_->MenuLoading_Done();
    EXPECT_EQ(data_->SelectedCharacter(), Enums::Character::Tibbo);
}

}  // namespace
}  // namespace core_test
