// The in-run HUD on a hand-built template: checkpoint stretches, counters, meters, the race counter, the
// speed-up, stunt scoring, the notice queue, flights and the steady frame. Frames are 1/60 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assets/AsyncLoadQueue.h"
#include "assets/ResLoad.h"
#include "core/RuntimeStatistics.h"
#include "data/GeneralConfigsAsset.h"
#include "data/GeneralAssetsSettings.h"
#include "data/Missions.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/TempBundles.h"
#include "engine/render/Sprite.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/ShaderAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "core/EffectPlayer.h"
#include "level/Collectable.h"
#include "level/LevelController.h"
#include "runner/EnergyController.h"
#include "runner/MainCharacterController.h"
#include "screens/ScreensNotBuilt.h"
#include "screens/run/UiCanvas_GamePlay.h"
#include "services/EventManager.h"
#include "services/GameTool.h"
#include "support/CountingAllocator.h"
#include "ui/HandlerFixture.h"

namespace {

// The screens asked for, built or not (the game's list logs each one not built only once per process).
std::vector<Brisko::Base::GUIPANEL> g_asked;
// Installed as GUIPanels::screenNotBuilt by SetUp. It hands back the game list's own answer, so
// recording a request doesn't change what the caller does next.
bool RecordNotBuilt(Brisko::Base::GUIPANEL panel) {
    // Every request reaches the list here (these fixtures have no templates), built screens too.
    g_asked.push_back(panel);
    return Screens::NotBuiltYet(panel);
}
// SetUp empties the list, so the count covers the current test alone and 0 means the panel was not
// requested since then.
int Asked(Brisko::Base::GUIPANEL panel) { return static_cast<int>(std::count(g_asked.begin(), g_asked.end(), panel)); }

using Brisko::UserDataHandling::IntValues;
using ItemType = Enums::RewardQueueItemType;
using Hud = UiCanvas_GamePlay;

// Registered with EventManager by address, so a test has to unregister it before the counter goes
// out of scope.
class UpSpeedCounter : public IClientEventListener {
public:
    int count = 0;
    void OnClientEventHandler(ClientEventType type, const std::vector<std::string>& parameters) override {
        (void)parameters;
        if (type == ClientEventType::UpSpeed) ++count;
    }
};

// The base fixture supplies main, data, the log helpers and Frames; this one adds a loader holding
// the tuning and mission assets, and a HUD built in code. Tests adjust the tuning, the saved
// values or the play mode first and then call show(), which reads them.
class HudTest : public handler_test::HandlerTest {
protected:
    // The order matters: the base set-up comes first because stats() and store() go through main
    // and data, and the HUD comes last because MakeHud runs a frame, by which time the tuning, the
    // missions and the play mode are in place.
    void SetUp() override {
        HandlerTest::SetUp();
        GUIPanels::screenNotBuilt = &RecordNotBuilt;
        g_asked.clear();
        loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        // The component serves here as a holder for the assets assigned below, so it stays
        // disabled.
        loader->enabled(false);
        tuning = engine::ScriptableObject::CreateInstance<GeneralConfigsAsset>();
        // A low maximum lets two checkpoints worth 3 energy each fill the meter from 0.
        tuning->MissionEnergyMax = 5;
        auto& ui = tuning->gameplayUiSettings;
        // One row for each notice type from 0 to 7, its index being the type. QueueingRules cuts
        // the last row off to get a type without settings.
        ui.queueSettings.resize(8);
        for (size_t i = 0; i < ui.queueSettings.size(); ++i) {
            ui.queueSettings[i].itemType = static_cast<ItemType>(i);
            // The 2 s apply when nothing waits behind a notice, the 0.5 s when another one is
            // queued. The frame numbers in the queue tests are worked out from these two values.
            ui.queueSettings[i].displayTime = 2.0f;
            ui.queueSettings[i].minDisplayTime = 0.5f;
        }
        loader->GeneralConfigs = tuning.get();
        missions = engine::ScriptableObject::CreateInstance<MissionsAsset>();
        loader->missionsAsset = missions.get();
        // Free run is the default; tests of missions and races set their own mode before they
        // drive the HUD.
        stats().PlayMode = Enums::PLAYMODE::free_run;
        hud = MakeHud();
    }
    void TearDown() override {
        // The hook is global and would otherwise stay installed after this test.
        GUIPanels::screenNotBuilt = nullptr;
        HandlerTest::TearDown();
    }

    RuntimeStatistics& stats() { return *main->RuntimeStatisticsValues; }
    UserData& store() { return *data->userData(); }

    // CreateWithTransform gives the object a RectTransform in place of a plain one, which is what
    // makes the static_cast below valid. The size goes in as sizeDelta, which equals the
    // rectangle's size while the anchors lie together.
    engine::RectTransform* Rect(const char* name, engine::Transform* parent, engine::Vector2 size = {100, 100}) {
        engine::GameObject* go = engine::GameObject::CreateWithTransform<engine::RectTransform>(name);
        go->transform()->SetParent(parent, false);
        auto* rect = static_cast<engine::RectTransform*>(go->transform());
        rect->sizeDelta(size);
        return rect;
    }
    engine::Text* TextIn(const char* name, engine::Transform* parent) {
        return Rect(name, parent)->gameObject()->AddComponent<engine::Text>();
    }
    // The bar gets its own instance of the fill material, because the HUD writes _fillAmount into
    // the material and the tests read it back from there. A shared material would mix the values
    // of two HUDs.
    engine::Image* FillBar(const char* name, engine::Transform* parent) {
        auto* image = Rect(name, parent, {400, 40})->gameObject()->AddComponent<engine::Image>();
        image->material(ResLoadBase::InstantiateMaterial(engine::ShaderAsset::Find("UI/Fill")));
        image->fillMethod(engine::Image::FillMethod::Horizontal);
        return image;
    }

    // A HUD with the references these tests read, in a canvas.
    Hud* MakeHud() {
        engine::GameObject* root = engine::GameObject::CreateWithTransform<engine::RectTransform>("HUD");
        root->AddComponent<engine::Canvas>();
        static_cast<engine::RectTransform*>(root->transform())->sizeDelta({1080, 1920});
        Hud* h = root->AddComponent<Hud>();
        engine::Transform* t = root->transform();
        h->FreeRunTargetHolder_Energy = Rect("Checkpoint", t);
        h->FreeRunEnergyTargetBarImage = FillBar("Bar", h->FreeRunTargetHolder_Energy->transform());
        h->FreeRunTargetsReachedText = TextIn("Reached", h->FreeRunTargetHolder_Energy->transform());
        h->EnergyMaxedText = TextIn("Maxed", h->FreeRunTargetHolder_Energy->transform());
        // Hidden at the start, so that finding it active later proves the HUD switched it on.
        h->EnergyMaxedText->gameObject()->SetActive(false);
        h->FreeRunTargetHolder = Rect("Counter", t);
        h->FreeRunTargetText = TextIn("Distance", h->FreeRunTargetHolder->transform());
        // The 200 units of width are the scale of the meter tests: the marker's x is the fill
        // share times 200, so half full is 100.
        h->MissionRunBar = Rect("RunBar", t, {200, 20});
        h->MissionRunIndicator = Rect("Marker", h->MissionRunBar->transform(), {10, 10});
        h->MultiplayerTargetHolder = Rect("Race", t);
        h->MultiplayerOpponentsText = TextIn("Opponents", h->MultiplayerTargetHolder->transform());
        h->MPOpponentsImageGO = Rect("Pulse", h->MultiplayerTargetHolder->transform())->gameObject();
        h->MissionLettersHolder = Rect("Letters", t);
        h->LetterBoxesLayout = Rect("Layout", h->MissionLettersHolder->transform());
        h->LetterBoxTemplate = Rect("Box", h->MissionLettersHolder->transform());
        TextIn("Letter", h->LetterBoxTemplate->transform());
        // The box is a template: SetupLetters fills the layout with one box per letter of the
        // mission's word, and the template itself stays hidden.
        h->LetterBoxTemplate->gameObject()->SetActive(false);
        h->RewardQueueTemplate = Rect("Notice", t);
        // The notice template starts hidden too; the test with the stars notice relies on it to
        // tell that a later notice did not show.
        h->RewardQueueTemplate->gameObject()->SetActive(false);
        // The stunt view: slider, judgment, then the text holder whose first child is the score.
        h->stuntView = Rect("StuntView", t);
        h->stuntSlider = Rect("Slider", h->stuntView->transform());
        h->stuntJudgmentText = TextIn("Judgment", h->stuntView->transform());
        h->stuntTextHolder = Rect("TextHolder", h->stuntView->transform());
        h->stuntScoreText = TextIn("Score", h->stuntTextHolder->transform());
        h->stuntNameText = TextIn("Name", h->stuntTextHolder->transform());
        // The bands cover timings 0 to 0.5, 0.5 to 0.75 and 0.75 to 1. A band ends where the next
        // one starts, and the last one ends at 1.
        h->stuntThresholds = {Band(0.0f, 0.25f, 0.5f), Band(0.5f, 0.5f, 1.0f), Band(0.75f, 1.5f, 2.0f)};
        Frames(1);  // Start: the queue is idle
        return h;
    }

    // A band from value with the multiplier going from start to end.
    static Hud::StuntThreshold Band(float value, float start, float end) {
        Hud::StuntThreshold band;
        band.value = value;
        band.scoreMultStart = start;
        band.scoreMultEnd = end;
        return band;
    }

    // A plain notice without content of its own. It takes row 1 of the queue settings, the row
    // QueueingRules changes to test the longest display time.
    std::shared_ptr<Hud::RewardQueueItem> Old() { return std::make_shared<Hud::RewardQueueItem_OldItem>(); }

    // The loader and the HUD are components owned by their game objects, hence plain pointers.
    ResLoad* loader = nullptr;
    // The loader keeps raw pointers to the tuning and the missions, so these shared pointers must
    // hold them for the whole test.
    std::shared_ptr<GeneralConfigsAsset> tuning;
    std::shared_ptr<MissionsAsset> missions;
    Hud* hud = nullptr;
};

// Follows the day's list through two checkpoints and into a second run. The list index is saved in
// the user data, while the stretch and the distance covered belong to the HUD.
TEST_F(HudTest, CheckpointStretchesFollowTheDaysListAndTheSavedIndex) {
    tuning->FreeRunDistanceTargets = {500, 800};
    // Energy has to be below the maximum of 5, or show() takes the maxed path and sets up no
    // stretch.
    store().setInt(IntValues::Mission_Energy, 0);
    hud->show();
    EXPECT_FALSE(hud->energyMaxed);
    EXPECT_EQ(hud->FreeRunTarget, 500);
    EXPECT_EQ(hud->FreeRunTargetsReachedText->text(), "x0");
    EXPECT_EQ(hud->FreeRunEnergyTargetBarImage->material()->GetFloat("_fillAmount"), 0.0f);
    EXPECT_NE(hud->FreeRunEnergyTargetBarImage->material(), nullptr);

    // Half the stretch fills half the bar; the level spawns the checkpoint when none is left.
    hud->UpdateFreeRunTarget(int64_t{250});
    EXPECT_FLOAT_EQ(hud->FreeRunEnergyTargetBarImage->material()->GetFloat("_fillAmount"), 0.5f);
    // What is left of the stretch: 500 - 250 = 250.
    EXPECT_EQ(hud->FreeRunCheckpointDistance(), 250);
    hud->UpdateFreeRunTarget(int64_t{500});
    // 520 is past the end of the stretch, so the distance is held at its length, 500.
    hud->UpdateFreeRunTarget(int64_t{520});
    EXPECT_EQ(hud->FreeRunDistanceRan, 500) << "a complete stretch takes no more distance";

    // Queuing the block counts the day's checkpoint; collecting it with the run bonus EnergyGain 3 gives 3.
    stats().CurrentRunBonus.RunBounusType = Enums::RunBonusType::EnergyGain;
    stats().CurrentRunBonus.RunBonusValue = 3.0f;
    hud->FreeRunCheckpointSpawned();
    // The saved index moves when the block is queued, before anyone collects it. The energy and
    // the next stretch follow in FreeRunCheckpointReached.
    EXPECT_EQ(store().getInt(IntValues::CurrentFreeRunCheckpointsReached), 1);
    hud->FreeRunCheckpointReached();
    EXPECT_EQ(data->GetEnergyAmount(), 3);
    EXPECT_EQ(hud->FreeRunTargetsReachedText->text(), "x1");
    // The index is now 1, so the second entry of the list is the running stretch, and the
    // completed 500 is kept as the previous target.
    EXPECT_EQ(hud->FreeRunTarget, 800);
    EXPECT_EQ(hud->PreviousTargetFreeRunTarget, 500);
    hud->FreeRunCheckpointSpawned();
    // The second gain would bring the energy from 3 to 6, above the maximum of 5.
    hud->FreeRunCheckpointReached();  // 5 of 5: maxed
    EXPECT_TRUE(hud->energyMaxed);
    EXPECT_TRUE(hud->EnergyMaxedText->gameObject()->activeSelf());
    EXPECT_GT(hud->FreeRunCheckpointDistance(), 2000000000) << "no further checkpoint spawns";

    // The next run of the day starts at the saved index: its third stretch and every later one is 10000.
    store().setInt(IntValues::Mission_Energy, 0);
    Hud* second = MakeHud();
    second->show();
    EXPECT_EQ(second->FreeRunTarget, 10000);
    EXPECT_EQ(Lines("hud checkpoint stretch 10000"), 1);
}

// The saved energy equals MissionEnergyMax from SetUp, so show() fills the bar, swaps the reached
// counter for the maxed text and logs it once.
TEST_F(HudTest, AFreeRunWithFullEnergyShowsAFullBarAndNoStretch) {
    tuning->FreeRunDistanceTargets = {500};
    store().setInt(IntValues::Mission_Energy, 5);
    hud->show();
    EXPECT_TRUE(hud->energyMaxed);
    EXPECT_EQ(hud->FreeRunEnergyTargetBarImage->material()->GetFloat("_fillAmount"), 1.0f);
    EXPECT_TRUE(hud->EnergyMaxedText->gameObject()->activeSelf());
    EXPECT_FALSE(hud->FreeRunTargetsReachedText->gameObject()->activeSelf());
    EXPECT_EQ(Lines("hud checkpoint energy maxed"), 1);
    // A free run asks for the mission target panel even with full energy; the race test below
    // expects no such request.
    EXPECT_EQ(Asked(Brisko::Base::GUIPANEL::UiCanvas_MissionTargetInfo), 1);
}

// Covers the distance counter, the run meter without and with an energy controller, and the two
// error paths of UpdateBarFill.
TEST_F(HudTest, CountersAndMetersWriteTheirNumbers) {
    // The plain distance counter grows in steps of 10 only.
    struct Step {
        int32_t distance;
        const char* shown;
    };
    hud->FreeRunTargetText->text("0");
    // The shown number is rounded down to tens: 127 gives 120, 125 leaves it there and 131 moves
    // it on to 130.
    for (const Step& s : {Step{127, "120"}, Step{125, "120"}, Step{131, "130"}}) {
        // The argument's type picks the overload: an int32_t drives this plain counter, while the
        // int64_t calls of the other tests drive the checkpoint stretch.
        hud->UpdateFreeRunTarget(s.distance);
        EXPECT_EQ(hud->FreeRunTargetText->text(), s.shown) << s.distance;
    }
    // A maximum of 0 or less shows an empty run meter; a kind above 6 is an error.
    struct Fill {
        float current, max, x;
    };
    // On the bar of 200 units, 5 of 10 puts the marker at 100 and 10 of 10 at 200. The maximum of
    // -1 gives 0 instead of a negative position.
    for (const Fill& f : {Fill{5, 10, 100}, Fill{5, -1, 0}, Fill{10, 10, 200}}) {
        hud->UpdateBarFill(static_cast<int8_t>(Enums::EnergyType::Mission_Run), f.current, f.max);
        EXPECT_FLOAT_EQ(hud->MissionRunIndicator->anchoredPosition().x, f.x) << f.current << "/" << f.max;
    }
    // With the energy controller, the meter's display record gives the fill range, and a maximum of 0
    // takes the record's maximum.
    engine::GameObject* levelObject = engine::GameObject::Create("Level");
    // The object is inactive before the component goes on, so the controller takes no part in the
    // frames, and the instance is set by hand on the line below.
    levelObject->SetActive(false);
    auto* level = levelObject->AddComponent<LevelController>();
    LevelController::instance(level);
    engine::GameObject* energyObject = engine::GameObject::Create("Energy");
    energyObject->SetActive(false);
    auto* energy = energyObject->AddComponent<EnergyController>();
    // The record holds the kind, the lowest fill and the highest fill: an empty meter shows 0.2 of
    // the bar and a full one 0.8.
    energy->energies.push_back({Enums::EnergyType::Mission_Run, 0.2f, 0.8f});
    level->energyController = energy;
    // The position is (0.2 + 0.6 * share) * 200. So 5 of 10 gives 0.5 and x 100, 10 of 10 gives
    // 0.8 and 160, and 0.1 of 1 gives 0.26 and 52. With a maximum of 0 the record's 0.8 is used,
    // so 0.4 is a half share and again 100.
    for (const Fill& f : {Fill{5, 10, 100}, Fill{10, 10, 160}, Fill{0.4f, 0, 100}, Fill{0.1f, 1, 52}}) {
        hud->UpdateBarFill(static_cast<int8_t>(Enums::EnergyType::Mission_Run), f.current, f.max);
        EXPECT_NEAR(hud->MissionRunIndicator->anchoredPosition().x, f.x, 1e-3f) << f.current << "/" << f.max;
    }
    // The instance is static, so it is cleared here; otherwise later tests would find a controller
    // of this one.
    LevelController::instance(nullptr);
    hud->UpdateBarFill(9, 1, 1);
    EXPECT_EQ(ErrorCount("Unhandled case 9"), 1);
    hud->enabled(false);
    // Kind 1 is within the valid range, so the error comes from the disabled HUD and not from the
    // kind.
    hud->UpdateBarFill(1, 1, 1);
    EXPECT_EQ(ErrorCount("Unable to UpdateBarFill, gameplay canvas null or disabled"), 1);
}

// Boxes are compared with the collected string position by position, and the two strings must have
// equal length.
TEST_F(HudTest, CollectedLettersLightTheirBoxesAndAMismatchChangesNothing) {
    Mission letters;
    // The target count of 3 matches the three letters of the word; it is one of the three numbers
    // in the mismatch message below.
    letters.targetMax = {3};
    letters.TargetString1 = "RUN";
    missions->Missions.push_back(letters);
    stats().CurrentMissionIndex(0);
    // Builds the boxes from the current mission, so the mission has to be in the list and selected
    // before this call.
    hud->SetupLetters();
    ASSERT_EQ(hud->CollectLettersTexts.size(), 3u);
    // A box not yet collected is white at alpha 66/255, a collected one is fully opaque.
    const engine::Color dim(1, 1, 1, 66.0f / 255.0f), lit(1, 1, 1, 1);
    // X stands where the word has U, so the middle box stays dim while R and N light up.
    hud->UpdateCollectedLetters("RXN");
    EXPECT_EQ(hud->CollectLettersTexts[0]->color(), lit);
    EXPECT_EQ(hud->CollectLettersTexts[1]->color(), dim);
    EXPECT_EQ(hud->CollectLettersTexts[2]->color(), lit);
    // Two letters against three boxes is an error. The U would have matched the second box, so its
    // staying dim shows that nothing was applied.
    hud->UpdateCollectedLetters("RU");
    EXPECT_EQ(ErrorCount("Letters mismatch 3 2 3"), 1);
    EXPECT_EQ(hud->CollectLettersTexts[1]->color(), dim);
}

TEST_F(HudTest, TheRaceCounterCountsDownAndPulsesOncePerChange) {
    tuning->multiplayerSettings.qualifierOpponentCount = 5;
    stats().PlayMode = Enums::PLAYMODE::multiplayer;
    hud->show();
    // Five opponents and the player make six runners.
    EXPECT_EQ(hud->MultiplayerOpponentsText->text(), "6/6");
    // The argument counts opponents and the player is added for display: 3 + 1 = 4 of 6.
    hud->UpdateMultiplayerOpponentCount(3);
    EXPECT_EQ(hud->MultiplayerOpponentsText->text(), "4/6");
    // The tween's id identifies the pulse. A repeated count must leave the id as it is, since a
    // new pulse would bring a new id.
    const int32_t pulse = hud->mpPositionTweenID;
    EXPECT_NE(pulse, 0);
    hud->UpdateMultiplayerOpponentCount(3);
    EXPECT_EQ(hud->mpPositionTweenID, pulse) << "the same count neither writes nor pulses";
    EXPECT_EQ(Asked(Brisko::Base::GUIPANEL::UiCanvas_MissionTargetInfo), 0) << "a race opens no mission target";
}

// First runs a minute of frames with time stopped, then about 40 s of running time, to show that
// paused frames add nothing towards the event.
TEST_F(HudTest, TheMissionSpeedUpCountsGameTimeOnly) {
    UpSpeedCounter counter;
    EventManager::Instance().RegisterClientEventListener(ClientEventType::UpSpeed, &counter);
    stats().PlayMode = Enums::PLAYMODE::mission;
    engine::Time::timeScale(0.0f);
    Frames(60 * 60);  // a minute of pause
    EXPECT_EQ(counter.count, 0);
    engine::Time::timeScale(1.0f);
    // 40 s at 60 frames a second, with two frames to spare for the rounding of summed frame times.
    Frames(60 * 40 + 2);
    EXPECT_EQ(counter.count, 1);
    // The manager still holds the address of the local counter, so it has to be taken off before
    // the test returns.
    EventManager::Instance().UnRegisterClientEventListener(ClientEventType::UpSpeed, &counter);
}

TEST_F(HudTest, StuntBandsAndTheirMultipliers) {
    struct Case {
        float timing;
        int32_t band;
        float multiplier;
    };
    // The multiplier runs linearly through the band. 0.625 is halfway from 0.5 to 0.75, so halfway
    // from 0.5 to 1.0, which is 0.75; 0.875 is halfway through the last band and gives 1.75.
    // Timings outside 0 to 1 are held at the ends: 1.4 gives the last band's 2.0 and -0.2 the
    // first band's 0.25.
    for (const Case& k : {Case{0.625f, 1, 0.75f}, Case{0.875f, 2, 1.75f}, Case{1.4f, 2, 2.0f}, Case{-0.2f, 0, 0.25f},
                          Case{0.25f, 0, 0.375f}}) {
        EXPECT_EQ(hud->GetStuntIndex(k.timing), k.band) << k.timing;
        EXPECT_FLOAT_EQ(hud->GetStuntMultiplier(k.timing), k.multiplier) << k.timing;
    }
    // A band of no width (the last band starting at 1) gives its end multiplier; bands out of order give none.
    hud->stuntThresholds = {Band(0.0f, 0.2f, 0.4f), Band(0.5f, 1.0f, 3.0f), Band(1.0f, 2.0f, 2.5f)};
    EXPECT_EQ(hud->GetStuntIndex(1.0f), 2);
    EXPECT_FLOAT_EQ(hud->GetStuntMultiplier(1.0f), 2.5f);
    hud->stuntThresholds = {Band(0.6f, 1.0f, 1.0f), Band(0.3f, 1.0f, 1.0f)};
    EXPECT_EQ(hud->GetStuntMultiplier(0.5f), 0.0f);
}

// Records the frame at which the queue moves on, for three equal notices queued at once.
TEST_F(HudTest, QueuedNoticesShortenToTheirMinimumAndTheLastOneStays) {
    tuning->gameplayUiSettings.delayAfterQuickItemChange = 0.25f;
    std::vector<int32_t> changes;  // the frame of each index change
    for (int i = 0; i < 3; ++i) hud->ShowRewardQueueItem(Old());
    int32_t index = hud->rewardQueueListIndex;
    // The limit of 300 frames, 5 s, ends the loop if the queue does not go idle; an index of -1
    // means idle. A stuck queue then fails on the number of changes instead of hanging the test.
    for (int frame = 1; frame <= 300 && index != -1; ++frame) {
        Frames(1);
        if (hud->rewardQueueListIndex != index) {
            index = hud->rewardQueueListIndex;
            changes.push_back(frame);
        }
    }
    ASSERT_EQ(changes.size(), 3u);
    // 0.5 s + 0.25 s for each of the first two, the full 2 s for the last (a frame or two of hand-over).
    EXPECT_NEAR(changes[0], 45, 3);
    // The second change falls at 2 * 0.75 s = 90 frames and the last at 90 + 120 = 210. The
    // tolerance grows because the hand-over frames add up.
    EXPECT_NEAR(changes[1], 90, 5);
    EXPECT_NEAR(changes[2], 210, 7);
    EXPECT_TRUE(hud->rewardQueueList.empty());
}

TEST_F(HudTest, QueueingRules) {
    // A display time of 15 s is held at 10 s.
    tuning->gameplayUiSettings.queueSettings[1].displayTime = 15.0f;
    // The test keeps its own pointer, since the display time is written into the notice when it is
    // queued and is read back here.
    auto old = Old();
    hud->ShowRewardQueueItem(old);
    EXPECT_EQ(old->displayTime, 10.0f);
    // A second failed stunt while one is queued is dropped.
    hud->ShowRewardQueueItem(std::make_shared<Hud::RewardQueueItem_Stunt>(true));
    hud->ShowRewardQueueItem(std::make_shared<Hud::RewardQueueItem_Stunt>(true));
    // The plain notice and the first failed stunt.
    EXPECT_EQ(hud->rewardQueueList.size(), 2u);
    // A type without a tuning row passes at once, with one error.
    tuning->gameplayUiSettings.queueSettings.resize(7);
    auto lap = std::make_shared<Hud::RewardQueueItem_MPLapDone>("lap", "");
    hud->ShowRewardQueueItem(lap);
    EXPECT_EQ(lap->displayTime, 0.0f);
    EXPECT_EQ(ErrorCount("No queue settings for notice type 7"), 1);
}

TEST_F(HudTest, AStarsNoticeAtTheRunsEndDropsTheNoticesAfterIt) {
    engine::GameObject* levelObject = engine::GameObject::Create("Level");
    levelObject->SetActive(false);
    auto* level = levelObject->AddComponent<LevelController>();
    LevelController::instance(level);
    // The flag has to be set before the stars notice is handled, since the dropping of later
    // notices depends on it.
    level->RunEnding = true;
    hud->ShowRewardQueueItem(std::make_shared<Hud::RewardQueueItem_Stars>());
    hud->ShowRewardQueueItem(Old());
    // More than 3 s, longer than the 2 s in the stars notice's settings row, so the queue has had
    // time to finish.
    Frames(200);
    EXPECT_EQ(hud->rewardQueueListIndex, -1);
    EXPECT_FALSE(hud->RewardQueueTemplate->gameObject()->activeSelf()) << "the later notice never showed";
    LevelController::instance(nullptr);
}

TEST_F(HudTest, AStuntScoreCountsUpBehindTransparentZerosInTheCopy) {
    std::string text;
    struct Case {
        int32_t shown, digits;
        const char* text;
    };
    // The text is padded to the given number of digits with zeros of alpha 0, so the number keeps
    // its width while it counts up. 5 in four digits needs three hidden zeros; 1234 and a single 0
    // need none and carry no colour tag.
    for (const Case& k : {Case{5, 4, "<color=#FFFFFF00>000</color>5"}, Case{1234, 4, "1234"}, Case{0, 1, "0"}}) {
        Hud::WriteScrollText(text, k.shown, k.digits);
        EXPECT_EQ(text, k.text);
    }
    // A landed stunt's notice: the copy of the stunt view ends with the whole score in its score text.
    tuning->gameplayUiSettings.stuntScoreScrollDuration = 0.5f;
    tuning->gameplayUiSettings.delayBeforeStuntScoreAppear = 0.2f;
    // The constructor without an argument makes a landed stunt; passing true, as QueueingRules
    // does, makes a failed one.
    auto stunt = std::make_shared<Hud::RewardQueueItem_Stunt>();
    stunt->score = 1234;
    stunt->maxScore = 2000;
    stunt->validTiming = true;
    stunt->waitBeforeScore = 0.2f;
    hud->ShowRewardQueueItem(stunt);
    ASSERT_TRUE(stunt->copyInstance);
    // Child 2 is the text holder and its child 0 the score, following the order in which MakeHud
    // creates them. Adding or moving a child there breaks this lookup.
    engine::Text* copyScore = stunt->copyInstance->GetChild(2)->GetChild(0)->GetComponent<engine::Text>();
    EXPECT_EQ(copyScore->text(), "<color=#FFFFFF00>1234</color>") << "present but transparent while it waits";
    // A third of a second: the 0.2 s wait is over but the 0.5 s count is still running, so leading
    // digits are still transparent.
    Frames(20);
    EXPECT_NE(copyScore->text().find("</color>"), std::string::npos) << copyScore->text();
    // 50 frames in all, about 0.83 s, is past the 0.7 s that wait and count take together.
    Frames(30);
    EXPECT_TRUE(stunt->scoreShown);
    EXPECT_EQ(copyScore->text(), "1234");
    // The score is shown by the notice's copy, so the text holder of the HUD's own stunt view is
    // hidden.
    EXPECT_FALSE(hud->stuntTextHolder->gameObject()->activeSelf());
}

TEST_F(HudTest, AFlightWithADummyEndsOnTheTargetAtItsStartScale) {
    auto clip = engine::ScriptableObject::CreateInstance<engine::AnimationClip>();
    clip->name("Straight");
    clip->length(0.5f);
    // With a single clip in the list, the Random choice below has to pick it, which fixes the
    // flight's length at 0.5 s.
    hud->FlightAnimationCurves = {clip.get()};
    engine::RectTransform* target = Rect("Target", hud->transform(), {10, 10});
    target->anchoredPosition({300, 400});
    engine::RectTransform* coin = Rect("Coin", hud->transform(), {10, 10});
    // A scale other than 1 makes it visible if the flight ends at a default scale instead of the
    // starting one.
    coin->localScale({2, 2, 2});
    hud->FlyObjectToPosition(coin, target, false, false, engine::Vector3(), 0.0f, Enums::FlightAnimationCurves::Random, true,
                             false);
    // 40 frames are about 0.67 s, longer than the clip.
    Frames(40);
    EXPECT_LT(engine::Vector3::Distance(coin->position(), target->position()), 1e-3f);
    EXPECT_EQ(coin->localScale(), engine::Vector3(2, 2, 2));
    EXPECT_EQ(engine::GameObject::Find("dummy"), nullptr) << "the dummy goes";
}

// A mission run's HUD shows the icon of the mission's goal, loaded from the resources bundle; a goal
// without an icon keeps the sprite the template's icon already shows, and asks for no sprite.
TEST_F(HudTest, TheMissionBarShowsTheGoalsIconOrKeepsTheTemplatesOne) {
    // 1 x 1 opaque white.
    const std::string png(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89"
        "\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63\xf8\x0f\x04\x00\x09\xfb\x03\xfd\xfb\x5e\x6b\x2b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
        68);
    testing_support::TempBundles files;
    engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(files.write("bundleresources", {{"Sprites/Icon_Coin.png", png}}));
    ASSERT_NE(bundle, nullptr);
    // The loader's queue is static and gets the bundle opened above directly, so the HUD's sprite
    // lookup and this test use the same bundle.
    ResLoadBase::asyncLoadQueue = std::make_unique<AsyncLoadQueue>("bundleresources");
    ResLoadBase::asyncLoadQueue->myBundle = bundle;
    auto paths = engine::ScriptableObject::CreateInstance<GeneralAssetsSettings>();
    paths->BundleResourcesPaths = {"", ""};
    loader->generalAssetsSettings = paths.get();
    // Loaded here as well, because the result is compared by pointer: the HUD must end up with
    // this very sprite.
    engine::Sprite* coin = bundle->LoadAsset<engine::Sprite>("Sprites/Icon_Coin.png");
    ASSERT_NE(coin, nullptr);

    auto infos = engine::ScriptableObject::CreateInstance<MissionsInfoAsset>();
    // Rows 1 and 2 belong to the goals of the two missions below. Row 2 keeps its default icon,
    // which stands for a goal without one.
    infos->infos.resize(3);
    infos->infos[1].MissionGoal = static_cast<Enums::MissionGoal>(1);
    infos->infos[1].MissionIcon = ResLoadImages::Images::Icon_Coin;
    infos->infos[2].MissionGoal = static_cast<Enums::MissionGoal>(2);
    loader->missionsInfoAsset = infos.get();
    missions->Missions.resize(2);
    missions->Missions[0].MissionGoal = static_cast<Enums::MissionGoal>(1);
    missions->Missions[1].MissionGoal = static_cast<Enums::MissionGoal>(2);

    engine::Transform* t = hud->transform();
    // MakeHud leaves the collect bar out, so the references a collect mission needs are added
    // here.
    hud->MissionCollectBarHolder = Rect("CollectBar", t);
    hud->MissionCollectTargetText = TextIn("Target", hud->MissionCollectBarHolder->transform());
    hud->MissionCollectTargetIcon = Rect("Icon", hud->MissionCollectBarHolder->transform())->gameObject()->AddComponent<engine::Image>();
    // The image is given a raw pointer, so this shared pointer must outlive both passes.
    std::shared_ptr<engine::Sprite> own = engine::Sprite::Create(nullptr, engine::Rect{0, 0, 1, 1});
    stats().PlayMode = Enums::PLAYMODE::mission;
    stats().MissionType(Enums::MissionType::Collect);
    struct Case {
        int32_t mission;
        bool goalIcon;
    };
    for (const Case& k : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(k.mission);
        // Both passes use the same HUD, so the sprite and the hidden state are set back first;
        // otherwise the coin of the first pass could be taken for the result of the second.
        hud->MissionCollectTargetIcon->sprite(own.get());
        hud->MissionCollectTargetIcon->gameObject()->SetActive(false);
        stats().CurrentMissionIndex(k.mission);
        // Limits the error counts below to this pass.
        log.clear();
        hud->show();
        EXPECT_EQ(hud->MissionCollectTargetIcon->sprite(), k.goalIcon ? coin : own.get());
        EXPECT_TRUE(hud->MissionCollectTargetIcon->gameObject()->activeSelf());
        EXPECT_EQ(ErrorCount("Sprite not found"), 0);
        EXPECT_EQ(ErrorCount("asset not found"), 0);
    }
    // The assets are locals of this test, so the loader's raw pointers to them are cleared before
    // they go.
    loader->generalAssetsSettings = nullptr;
    loader->missionsInfoAsset = nullptr;
    // The queue points at the bundle, so it goes first; the next call unloads the bundles together
    // with the objects loaded from them.
    ResLoadBase::asyncLoadQueue.reset();
    engine::AssetBundle::UnloadAllAssetBundles(true);
}

// A stunt landed in time (timing within [0, 1]) takes back the missed stunt lane, but only while the
// runner's misses are tracked; a failed stunt leaves the miss.
TEST_F(HudTest, ALandedStuntClearsTheMissedStuntLaneOnlyWhileMissesAreTracked) {
    engine::GameObject* levelObject = engine::GameObject::Create("Level");
    levelObject->SetActive(false);
    auto* level = levelObject->AddComponent<LevelController>();
    LevelController::instance(level);
    engine::GameObject* runner = engine::GameObject::Create("Runner");
    runner->SetActive(false);
    auto* hub = runner->AddComponent<MainCharacterController>();
    level->MainCharacterController = hub;
    struct Case {
        bool tracked;
        float timing;
        bool missedAfter;
    };
    // Both ends of the range count as landed, hence the cases 0 and 1. The timings 1.4 and -0.2
    // are failed stunts and leave the miss, and with tracking off even a landed stunt leaves it.
    for (const Case& k : {Case{true, 0.5f, false}, Case{true, 0.0f, false}, Case{true, 1.0f, false}, Case{true, 1.4f, true},
                          Case{true, -0.2f, true}, Case{false, 0.5f, true}}) {
        SCOPED_TRACE(std::string(k.tracked ? "tracked, timing " : "not tracked, timing ") + std::to_string(k.timing));
        hub->trackStuntLaneMisses = k.tracked;
        hub->stuntLaneMissed = true;
        hud->StuntStarted(k.timing, static_cast<Enums::StuntType>(1), Loc::ID{});
        // The flag is read one frame after the start, well before the notice has finished.
        Frames(1);
        EXPECT_EQ(hub->stuntLaneMissed, k.missedAfter);
        EXPECT_EQ(hub->trackStuntLaneMisses, k.tracked) << "the tracking itself stays";
        Frames(240);  // the notice and the view routine are done
    }
    LevelController::instance(nullptr);
}

// A collectable that flies to the HUD stops showing its distance shine; another object's effects stay.
TEST_F(HudTest, AFlyingCollectableHidesItsDistanceShine) {
    engine::RectTransform* target = Rect("Target", hud->transform(), {10, 10});
    // Returns the shine and not its owner, since the checks are about the shine; the loop below
    // gets the flying object through the parent.
    const auto withShine = [](const char* name, bool collectable) {
        engine::GameObject* object = engine::GameObject::Create(name);
        engine::GameObject* shine = engine::GameObject::Create("Shine");
        shine->transform()->SetParent(object->transform(), false);
        auto* effect = shine->AddComponent<EffectPlayer>();
        if (collectable) object->AddComponent<Collectable>()->distanceShine = effect;
        return shine;
    };
    engine::GameObject* bottleShine = withShine("Collectable_WaterBottle", true);
    engine::GameObject* otherShine = withShine("Prop", false);
    // A collectable with no shine assigned must fly as well, without an error.
    engine::GameObject* bare = engine::GameObject::Create("Collectable_Letter");
    bare->AddComponent<Collectable>();
    ASSERT_TRUE(bottleShine->activeSelf());
    for (engine::GameObject* flying : {bottleShine->transform()->parent()->gameObject(), otherShine->transform()->parent()->gameObject(), bare}) {
        // The shine goes off in this call, which is why it is checked before any frame has run.
        // The frames afterwards show that the flight doesn't bring it back.
        hud->FlyObjectToPosition(flying->transform(), target, true, false, engine::Vector3(), 0.0f,
                                 Enums::FlightAnimationCurves::Random, true, false);
    }
    EXPECT_FALSE(bottleShine->activeSelf());
    EXPECT_TRUE(otherShine->activeSelf());
    Frames(40);
    EXPECT_FALSE(bottleShine->activeSelf()) << "not shown again on the way";
    EXPECT_EQ(ErrorCount(""), 0);
}

TEST_F(HudTest, AMissingIndicatorTemplateGivesNoIndicator) {
    // MakeHud sets no indicator template. The holder is supplied so that the template is the one
    // thing absent.
    hud->PowerUpIndicatorsHolder = Rect("Indicators", hud->transform());
    EXPECT_EQ(hud->AddPowerUpIndicator(ResLoadImages::Images::None), nullptr);
    EXPECT_EQ(hud->PowerUpIndicatorsHolder->childCount(), 0);
}

TEST_F(HudTest, RunFramesWithTheBarFillingAllocateNothing) {
    // The stretch is longer than the 390 units covered here, so no checkpoint is completed during
    // the count.
    tuning->FreeRunDistanceTargets = {5000};
    store().setInt(IntValues::Mission_Energy, 0);
    hud->show();
    int64_t distance = 0;
    // Warm-up frames, so that buffers and caches filled on first use are not counted.
    for (int i = 0; i < 30; ++i) {
        hud->UpdateFreeRunTarget(++distance);
        Frames(1);
    }
    // Counting starts here, after the warm-up, and the loop below must add nothing.
    tibbo::test::AllocationCounter counter;
    for (int i = 0; i < 300; ++i) {
        hud->UpdateFreeRunTarget(++distance);
        hud->UpdateBarFill(static_cast<int8_t>(Enums::EnergyType::Mission_Run), static_cast<float>(i), 300.0f);
        Frames(1);
    }
    EXPECT_EQ(counter.count(), 0u);
    // A radial fill (a power-up's timer) changing every frame allocates nothing either.
    hud->FreeRunEnergyTargetBarImage->fillMethod(engine::Image::FillMethod::Radial360);
    // Switching the fill method may allocate once; these frames take that in before the counter is
    // reset.
    Frames(2);
    counter.reset();
    for (int i = 0; i < 60; ++i) {
        hud->UpdateFreeRunTarget(++distance);
        Frames(1);
    }
    EXPECT_EQ(counter.count(), 0u);
    // 30 + 300 + 60 = 390 steps of one unit, so the bar did move throughout the measured frames.
    EXPECT_FLOAT_EQ(hud->FreeRunEnergyTargetBarImage->material()->GetFloat("_fillAmount"), 390.0f / 5000.0f);
}

}  // namespace
