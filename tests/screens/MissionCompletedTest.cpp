// The mission-completed screen on a hierarchy built here over a camera director with the menu views:
// the fade and when taps are taken, continue's two presses, the stunt-score group, the reward and unlock
// rows, the camera height kept from the first opening, and what closing gives back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "assets/ResLoad.h"
#include "core/Gval.h"
#include "core/RuntimeStatistics.h"
#include "data/Missions.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/run/UiCanvas_MissionCompleted.h"
#include "support/CameraRig.h"
#include "ui/HandlerFixture.h"

namespace {

using Brisko::Base::GAMESTATE;
using Brisko::Base::GLOBALTYPE;
using Brisko::Base::GUIPANEL;
using handler_test::ID;
using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;
using Brisko::UserDataHandling::IntValues;

// Fixture with a run in progress on mission 0, a dolly and main camera at known positions, and a
// menu view for the screen to take over. The positions differ on every axis that a test checks, so
// an expected coordinate can be traced to its source.
class MissionCompletedTest : public handler_test::HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        // The height is static and outlives a test. NaN marks it as not taken yet, so each test
        // begins with a true first opening.
        UiCanvas_MissionCompleted::MissionCompleteCameraYPos = std::nanf("");
        loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        loader->enabled(false);
        missions = engine::ScriptableObject::CreateInstance<MissionsAsset>();
        missions->Missions.resize(2);
        // Three lists, one per star. They stay empty, because the rewards shown come from the run
        // statistics; their number sets how far completion may go.
        missions->Missions[0].MissionRewards.resize(3);
        missions->Missions[0].completion = 1;
        loader->missionsAsset = missions.get();
        rig = test_support::CameraRig::Make();
        engine::GameObject* menuObject = engine::GameObject::Create("MenuCameras");
        menuObject->transform()->SetParent(rig.root()->transform(), false);
        // The menu cameras start inactive, so finding them active later shows that opening the
        // screen switched them on.
        menuObject->SetActive(false);
        menu = menuObject->AddComponent<MenuCameras>();
        engine::GameObject* view = engine::GameObject::Create("MenuMissionCompleteCamera");
        view->transform()->SetParent(menuObject->transform(), false);
        // Height 4 is the value the screen remembers. Its x of 1.5 is kept, while z is replaced by
        // that of the active camera.
        view->transform()->position(engine::Vector3(1.5f, 4.0f, 30.0f));
        menu->MenuMissionCompleteCamera = view->AddComponent<engine::VirtualCamera>();
        rig.director->menuCameras = menu;
        // The dolly's height is added to the remembered one: 2 + 4 puts the view at 6.
        rig.dolly->transform()->position(engine::Vector3(0.0f, 2.0f, 100.0f));
        rig.camera->transform()->position(engine::Vector3(0.0f, 5.0f, 95.0f));
        // An uncommon field of view, so that the character camera can be seen to have copied it.
        rig.camera->fieldOfView(65.0f);
        // ActiveCamera is static, so TearDown has to clear it or it would still point at this
        // test's camera afterwards.
        MainBase::ActiveCamera = rig.camera;
        main->SetGameState(GAMESTATE::Game);
        stats().CurrentMissionIndex(0);
        stats().MissionRewards.clear();
        RuntimeStatisticsBase::Set(RUNTIMESTAT::StuntScoreGained, 0);
        // Three completed missions are above the limit of one, so the stunt group shows unless a
        // test lowers the count.
        data->userData()->setInt(IntValues::MissionsCompletedCount, 3);
    }
    void TearDown() override {
        MainBase::ActiveCamera = nullptr;
        HandlerTest::TearDown();
    }

    RuntimeStatistics& stats() { return *main->RuntimeStatisticsValues; }

    engine::RectTransform* Rect(const char* name, engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::CreateWithTransform<engine::RectTransform>(name);
        go->transform()->SetParent(parent, false);
        return static_cast<engine::RectTransform*>(go->transform());
    }
    engine::Text* TextIn(const char* name, engine::Transform* parent) { return Rect(name, parent)->gameObject()->AddComponent<engine::Text>(); }
    engine::RectTransform* Hidden(const char* name, engine::Transform* parent) {
        engine::RectTransform* r = Rect(name, parent);
        r->gameObject()->SetActive(false);
        return r;
    }

    // The screen as its template holds it (groups hidden, raycaster off), opened like the manager does.
    UiCanvas_MissionCompleted* OpenScreen() {
        engine::GameObject* go = engine::GameObject::CreateWithTransform<engine::RectTransform>("UiCanvas_MissionCompleted");
        go->transform()->SetParent(panels->RuntimeUI.get(), false);
        // The object stays inactive while its fields are filled and is activated once they are all
        // set, so code that runs on activation finds a complete screen.
        go->SetActive(false);
        auto* s = go->AddComponent<UiCanvas_MissionCompleted>();
        engine::Transform* t = go->transform();
        s->GraphicRaycaster = go->AddComponent<engine::GraphicRaycaster>();
        s->GraphicRaycaster->enabled(false);
        engine::GameObject* panelCamera = engine::GameObject::Create("PanelCamera");
        // Both cameras begin as children of the panel; the screen detaches them when it opens.
        panelCamera->transform()->SetParent(t, false);
        s->PanelCamera = panelCamera->AddComponent<engine::Camera>();
        engine::GameObject* characterCamera = engine::GameObject::Create("CharacterCamera");
        characterCamera->transform()->SetParent(t, false);
        s->CharacterCamera = characterCamera->AddComponent<engine::Camera>();
        s->BGImage = Rect("BG", t)->gameObject()->AddComponent<engine::RawImage>();
        // The alpha starts at zero and the colour channels are all different, so a fade that
        // touched more than alpha would show.
        s->BGImage->color({0.2f, 0.4f, 0.6f, 0.0f});
        s->GoodJobHolder = Hidden("GoodJob", t);
        s->RewardsText = Hidden("RewardsText", t)->gameObject()->AddComponent<engine::Text>();
        // Unlike the other groups this one starts visible, so the screen itself has to hide it
        // when too few missions are completed.
        s->StuntScoresRect = Rect("StuntScores", t);
        s->StuntScoreAmountText = TextIn("StuntScore", s->StuntScoresRect.get());
        s->StuntCoinsText = TextIn("StuntCoins", s->StuntScoresRect.get());
        s->RewardsLayout = Rect("Rewards", t);
        s->UnlocksRect = Hidden("Unlocks", t);
        s->UnlocksLayout = Rect("UnlocksLayout", s->UnlocksRect.get());
        // The template cell is hidden and lies outside both rows, so it does not count among the
        // cells they hold.
        engine::RectTransform* cell = Hidden("RewardCell", t);
        auto* reward = cell->gameObject()->AddComponent<RewardTemplate>();
        reward->RewardImage = Rect("Image", cell)->gameObject()->AddComponent<engine::Image>();
        reward->RewardAmountText = TextIn("Amount", cell);
        s->RewardTemplateCell = reward;
        go->SetActive(true);
        // The counter is raised before use, giving every opened screen its own id, by which the
        // tests close it again.
        panels->PanelInstantiated(GUIPANEL::UiCanvas_MissionCompleted, s, {}, {}, ++panels->panelInstanceIdCounter);
        return s;
    }
    static bool Active(const engine::Component* c) { return c->gameObject()->activeSelf(); }
    static std::vector<std::string> CellTexts(const engine::RectTransform* row) {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < row->childCount(); ++i) {
            const auto* cell = row->GetChild(i)->GetComponent<RewardTemplate>();
            // Inactive children and children without a RewardTemplate are skipped; the remaining
            // texts keep the order of the row.
            if (cell != nullptr && cell->gameObject()->activeSelf()) texts.push_back(cell->RewardAmountText->text());
        }
        return texts;
    }

    ResLoad* loader = nullptr;
    std::shared_ptr<MissionsAsset> missions;
    test_support::CameraRig rig;
    MenuCameras* menu = nullptr;
};

TEST_F(MissionCompletedTest, FadeTakesTapsFromThirtyPercentAndContinueFirstEndsItThenReturnsToTheJournal) {
    UiCanvas_MissionCompleted* s = OpenScreen();
    Frames(1);
    // While the screen is open the main camera draws just these five layers.
    EXPECT_EQ(rig.camera->cullingMask(), Gval::LayerMask_Default() | Gval::LayerMask_Ramp() | Gval::LayerMask_Collectable() |
                                             Gval::LayerMask_Trigger() | Gval::LayerMask_Obstacle());
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    // At 60 frames a second, 46 frames are about 0.77 s of the 3 s fade, or 26 %. Taps are
    // accepted from 30 %, which is 0.9 s.
    Frames(45);  // 0.75 s: below 30 %
    EXPECT_FALSE(s->GraphicRaycaster->enabled());
    EXPECT_NEAR(s->BGImage->color().a, 0.25f, 0.03f);
    EXPECT_FLOAT_EQ(s->BGImage->color().r, 0.2f);
    // Now 61 frames have passed, about 34 %: taps are accepted although the fade is still running.
    Frames(15);  // 1 s
    EXPECT_TRUE(s->GraphicRaycaster->enabled());
    EXPECT_FALSE(s->animationDone);
    EXPECT_FALSE(Active(s->GoodJobHolder.get()));

    // The first press during the fade ends it and leaves the screen open.
    Raise(ID::Button_MissionCompleted, "");
    EXPECT_TRUE(s->animationDone);
    EXPECT_FALSE(s->isClosing());
    // The press just sets the flag at once; full alpha, the visible groups and the disabled main
    // camera are checked after further frames.
    Frames(2);
    EXPECT_FLOAT_EQ(s->BGImage->color().a, 1.0f);
    EXPECT_TRUE(Active(s->GoodJobHolder.get()));
    EXPECT_TRUE(Active(s->RewardsText.get()));
    EXPECT_FALSE(rig.camera->enabled());

    // With the fade over, the same button closes the screen and leaves the next state and its
    // argument in main.
    Raise(ID::Button_MissionCompleted, "");
    EXPECT_TRUE(s->isClosing());
    EXPECT_EQ(main->OverrideGameStateOnMenuLoaded, GAMESTATE::MenuWithoutHome);
    EXPECT_EQ(main->OverrideGameStateOnMenuLoadedArg, "11");
}

TEST_F(MissionCompletedTest, WithoutAPressTheFadeEndsAfterThreeSecondsOfGameTime) {
    // Half speed separates game time from real time: 180 frames are 3 s real but 1.5 s of game
    // time, so alpha is near 0.5 and not 1.
    engine::Time::timeScale(0.5f);
    UiCanvas_MissionCompleted* s = OpenScreen();
    Frames(180);  // 3 s real, 1.5 s of game time
    EXPECT_FALSE(s->animationDone);
    EXPECT_NEAR(s->BGImage->color().a, 0.5f, 0.03f);
    // Together 362 frames give 3.02 s of game time, slightly past the end of the fade.
    Frames(182);
    EXPECT_TRUE(s->animationDone);
    EXPECT_TRUE(Active(s->GoodJobHolder.get()));
    // The time scale is global and has to be restored, or later tests would run at half speed.
    engine::Time::timeScale(1.0f);
}

TEST_F(MissionCompletedTest, StuntScoreAndItsCoinsShowOnlyAfterMoreThanOneCompletedMission) {
    struct Case {
        int32_t score, completed;
        const char* amount;
        const char* coins;
        bool shown;
    } cases[] = {{0, 3, "0", "0", true}, {1250, 2, "1250", "12", true}, {1250, 1, "1250", "12", false}, {90, 0, "90", "0", false}};
    // Coins are the score divided by 100 and rounded down: 1250 gives 12 and 90 gives 0.
    // Visibility depends on the completed count alone, so a score of 0 still shows with three
    // missions, and the texts are filled in even when the group is hidden.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + "/" + std::to_string(c.completed));
        RuntimeStatisticsBase::Set(RUNTIMESTAT::StuntScoreGained, c.score);
        data->userData()->setInt(IntValues::MissionsCompletedCount, c.completed);
        UiCanvas_MissionCompleted* s = OpenScreen();
        // Setting the flag directly skips the 3 s wait; the following frames then do the work that
        // belongs to the end of the fade.
        s->animationDone = true;
        Frames(2);
        EXPECT_EQ(s->StuntScoreAmountText->text(), c.amount);
        EXPECT_EQ(s->StuntCoinsText->text(), c.coins);
        EXPECT_EQ(Active(s->StuntScoresRect.get()), c.shown);
        // Closing the panel and running a frame keeps the screens of successive cases from
        // overlapping.
        panels->CloseGUIPanel(s->id, true, false);
        Frames(1);
    }
}

TEST_F(MissionCompletedTest, RewardsGoToTheirRowsAndTheUnlockRowShowsOnlyWithAnUnlock) {
    using V = Structs::Value;
    // Unlock rewards go to their own row with an empty amount, the rest to the reward row as x and
    // the amount. In the second case six rewards split into two and four, each row keeping the
    // list's order.
    struct Case {
        const char* name;
        int32_t completion;
        std::vector<V> rewards;
        std::vector<std::string> rewardCells, unlockCells;
        bool unlocksShown;
    } cases[] = {
        {"coins only", 1, {{GLOBALTYPE::Currency_Coins, 250}}, {"x250"}, {}, false},
        {"every unlock kind and two rewards", 2,
         {{GLOBALTYPE::Reward_UnlockPowerUp, 100}, {GLOBALTYPE::Currency_Coins, 50}, {GLOBALTYPE::Reward_UnlockSite, 1},
          {GLOBALTYPE::Reward_UnlockAccessory, 2}, {GLOBALTYPE::Reward_UnlockCharacter, 3}, {GLOBALTYPE::Chest_Mystery, 1}},
         {"x50", "x1"}, {"", "", "", ""}, true},
        {"the last star's list", 3, {{GLOBALTYPE::Reward_UnlockCharacter, 3}}, {}, {""}, true},
        {"beyond the per-star lists", 4, {{GLOBALTYPE::Currency_Coins, 250}}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Completion counts stars from 1, so 3 still reaches the last of the three lists, while 4
        // lies beyond them and leaves both rows empty despite a reward in the statistics.
        missions->Missions[0].completion = c.completion;
        stats().MissionRewards = c.rewards;
        UiCanvas_MissionCompleted* s = OpenScreen();
        s->animationDone = true;
        Frames(2);
        EXPECT_EQ(CellTexts(s->RewardsLayout.get()), c.rewardCells);
        EXPECT_EQ(CellTexts(s->UnlocksLayout.get()), c.unlockCells);
        EXPECT_EQ(Active(s->UnlocksRect.get()), c.unlocksShown);
        // The rewards heading appears in every case, even with an empty row.
        EXPECT_TRUE(Active(s->RewardsText.get()));
        panels->CloseGUIPanel(s->id, true, false);
        Frames(1);
    }
}

TEST_F(MissionCompletedTest, CameraHeightIsTakenFromTheFirstOpeningAndClosingGivesTheMainCameraBack) {
    engine::Transform* view = menu->MenuMissionCompleteCamera->transform();
    UiCanvas_MissionCompleted* s = OpenScreen();
    // The height is already taken when OpenScreen returns, before a frame has run.
    EXPECT_FLOAT_EQ(UiCanvas_MissionCompleted::MissionCompleteCameraYPos, 4.0f);
    // The cameras leave the panel and take the active camera's place.
    EXPECT_EQ(s->PanelCamera->transform()->parent(), nullptr);
    EXPECT_EQ(s->CharacterCameraTransform.get(), s->CharacterCamera->transform());
    EXPECT_FLOAT_EQ(s->CharacterCamera->fieldOfView(), 65.0f);
    EXPECT_FLOAT_EQ(s->PanelCamera->transform()->position().z, 95.0f);
    Frames(1);
    // The view keeps its own x, takes its height from the dolly plus the remembered 4, and its z
    // from the active camera.
    EXPECT_FLOAT_EQ(view->position().x, 1.5f);
    EXPECT_FLOAT_EQ(view->position().y, 2.0f + 4.0f);
    EXPECT_FLOAT_EQ(view->position().z, 95.0f);
    // These handles are taken while the cameras exist and turn false once the cameras are
    // destroyed. The cameras no longer hang under the panel, so destroying the panel's object
    // alone would not remove them.
    engine::Ptr<engine::Camera> panelCamera(s->PanelCamera.get()), characterCamera(s->CharacterCamera.get());
    s->animationDone = true;
    Frames(2);
    EXPECT_FALSE(rig.camera->enabled());
    panels->CloseGUIPanel(s->id, true, false);
    Frames(1);
    EXPECT_TRUE(rig.camera->enabled());
    // All bits set means every layer is drawn again, in place of the five used while the screen
    // was open.
    EXPECT_EQ(rig.camera->cullingMask(), -1);
    EXPECT_FALSE(panelCamera);
    EXPECT_FALSE(characterCamera);

    // A second opening keeps the first height although the view has moved.
    view->position(engine::Vector3(1.5f, 9.0f, 30.0f));
    rig.dolly->transform()->position(engine::Vector3(0.0f, 3.0f, 200.0f));
    OpenScreen();
    Frames(1);
    EXPECT_FLOAT_EQ(UiCanvas_MissionCompleted::MissionCompleteCameraYPos, 4.0f);
    EXPECT_FLOAT_EQ(view->position().y, 3.0f + 4.0f);
}

TEST_F(MissionCompletedTest, PanelTapsOnlyWriteTheirLine) {
    UiCanvas_MissionCompleted* s = OpenScreen();
    // Unlike the continue button, a tap on the panel leaves the fade running.
    s->PanelClicked();
    EXPECT_EQ(Lines("This method should not be in use"), 1);
    EXPECT_FALSE(s->animationDone);
}

}  // namespace
