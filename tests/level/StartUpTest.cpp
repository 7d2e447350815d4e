// The level's start-up: the stage sequence of both start types, the time scale and game state around it,
// what the rest of the level may rely on once the run is live, the race branch, the native-ad counter,
// the site distance timer, and the waits on missing content that end instead of hanging.
#include <cstdint>
#include <string>
#include <vector>

#include "characters/ShadowController.h"
#include "core/ErrorBox.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/ui/Image.h"
#include "ghosts/GhostPlaybackController.h"
#include "level/LevelTestFixture.h"
#include "runner/cameras/CameraController.h"
#include "screens/meta/UiCanvas_MultiplayerLobby.h"
#include "screens/run/UiCanvas_GamePlay.h"
#include "services/SDKManager.h"
#include "support/ScriptedAndroidBridge.h"
#include "ui/InputHandler.h"

namespace level_test {
namespace {

using Brisko::Base::GAMESTATE;

// Fixture that records every start-up stage as it is announced, together with the live flag, time
// scale and game state of that instant. A test can therefore check what held at a stage even when
// several stages pass within one frame.
class StartUpTest : public LevelTest {
protected:
    struct Stage {
        int32_t value;
        bool live;
        float timeScale;
        GAMESTATE state;
    };

    void SetUp() override {
        LevelTest::SetUp();
        // Subscribing here, before a test creates its level, lets the list begin with stage 1. The
        // state is copied inside the callback because later stages change it again.
        listener_ = LevelController::initializeStateChanged().Add([this](int32_t value) {
            const LevelController* level = LevelController::instance();
            stages.push_back({value, level != nullptr && level->InitializeDone(), engine::Time::timeScale(), main_->gameState()});
        });
    }
    void TearDown() override {
        // The callback captures this fixture, so it is unhooked before the base fixture tears down
        // and before the recorded list is destroyed.
        LevelController::initializeStateChanged().Remove(listener_);
        LevelTest::TearDown();
    }

    // Stage numbers in the order they were announced, repeats included, so one comparison covers
    // both which stages ran and their order.
    std::vector<int32_t> Values() const {
        std::vector<int32_t> values;
        for (const Stage& s : stages) values.push_back(s.value);
        return values;
    }
    // Gives the first record of a stage, or null when it was not announced. The pointer leads into
    // the vector, so a stage recorded later may invalidate it: use it at once and don't keep it
    // across frames.
    const Stage* Find(int32_t value) const {
        for (const Stage& s : stages)
            if (s.value == value) return &s;
        return nullptr;
    }
    // Steps until the start-up routine has ended.
    bool RunUntilEnded(LevelController* level, int limit = 900) {
        // The stage is tested before each step, so a routine that has already ended costs no
        // frame. The check after the loop also accepts 10020 being reached on the very last
        // permitted frame.
        for (int i = 0; i < limit && level->InitializeState != 10020; ++i) Frames(1);
        return level->InitializeState == 10020;
    }

    std::vector<Stage> stages;
    engine::ListenerId listener_ = 0;
};

TEST_F(StartUpTest, AMenuStartWalksEveryStageAndTheRunIsLiveAtTenThousand) {
    hub_->Shadow = engine::GameObject::Create("PlayerShadow");
    hub_->Shadow->AddComponent<ShadowController>();
    LevelController* level = CreateLevel();
    // Running the player past the end of the menu base lets the routine finish.
    player_->transform()->position(engine::Vector3(0.0f, 0.0f, 11.0f));
    ASSERT_TRUE(RunUntilEnded(level)) << "stage " << level->InitializeState;
    // The stages don't run in numeric order: 48 and 49 come before 30. Stage 25 is absent here,
    // since 24 is followed directly by 26; the teleport test expects 25 in that place.
    EXPECT_EQ(Values(), (std::vector<int32_t>{1,   20,  21,  22,  23,  24,  26,  27,  48,  49,   30,   40,    50,    80,    100,
                                              200, 300, 305, 310, 350, 400, 500, 600, 700, 800, 900, 910, 1000, 9000, 10000,
                                              10005, 10010, 10020}));
    // Time stands still until the hand-over; the game state is Game from the collectables on.
    EXPECT_EQ(Find(1000)->timeScale, 0.0f);
    EXPECT_EQ(Find(10000)->timeScale, 1.0f);
    EXPECT_NE(Find(700)->state, GAMESTATE::Game);
    EXPECT_EQ(Find(800)->state, GAMESTATE::Game);
    // Live from 10000 on, while the second coin batch and the clean-up are still to come.
    EXPECT_FALSE(Find(9000)->live);
    EXPECT_TRUE(Find(10000)->live);
    // The routine handle is dropped once the routine has ended, so a valid handle means start-up
    // work is still pending, as it is while the level waits at 10005.
    EXPECT_FALSE(level->InitializeCoroutine.IsValid());

    // What the level relies on once live.
    EXPECT_EQ(level->MainCharacterController.get(), hub_);
    EXPECT_TRUE(hub_->enabled());
    EXPECT_EQ(hub_->ActiveController.get(), hub_->BasicRunner.get());
    EXPECT_FALSE(hub_->trackStuntLaneMisses);
    EXPECT_EQ(level->CurrentSiteTemplate.get(), site_.get());
    EXPECT_EQ(level->SiteTemplateForFog.get(), site_.get());
    EXPECT_EQ(level->SiteCustomColorEffect, 1.0f);
    for (const auto& generator : level->randGens) EXPECT_TRUE(generator);
    ASSERT_TRUE(level->DictObjectPools);
    EXPECT_EQ(level->EffectPools.size(), 39u);
    EXPECT_EQ(level->runDurationDeltaTimeMultiplier, 1.0f);
    EXPECT_EQ(level->BlockPrefab->name(), "Block");
    EXPECT_TRUE(level->MyJobCheckActivesForPooling);
    EXPECT_EQ(hub_->Shadow->GetComponent<ShadowController>()->Target.get(), player_->transform());
    EXPECT_EQ(engine::Application::backgroundLoadingPriority(), Gval::defaultbgLoadingPrio);

    // The first road: no block comes from the deck yet, so 22 tries end it and the counters are primed
    // from where the road would start.
    EXPECT_EQ(log.count("activating too many blocks"), 1);
    EXPECT_EQ(level->checkPlayerPosDistanceCounter, 180);
    EXPECT_EQ(level->checkSiteChangeDistanceCounter, 0);
    EXPECT_EQ(level->siteDistanceTimer, 1500.0f);
    // The collectable pools and the coin materials come with the collectables: the coin step says so and
    // the start-up goes on.
    EXPECT_EQ(log.count("No coin material: no Collectable_Coin pool"), 1);
    EXPECT_FALSE(level->CoinMaterial);
    // CreateLevel() without an argument provides the energy component. The test that passes false
    // expects this same message once.
    EXPECT_EQ(log.count("Energy component wasn't found!"), 0);
}

// Holds the level's job queue for a number of frames.
class HoldingJob : public JobQueue::JobBase {
public:
    explicit HoldingJob(int32_t frames) : frames(frames) {}
    // The count drops before it is compared, so a job made with 3 yields at 2 and 1 and is done on
    // its third update with the count at 0. Tests read that 0 as proof that the job ran to its
    // end.
    UPDATE_STATUS Update(JobQueue*) override { return --frames > 0 ? UPDATE_STATUS::YieldFrame : UPDATE_STATUS::Done; }
    int32_t frames;
};

TEST_F(StartUpTest, TheCoinMaterialsAndTheFirstRoadWaitForTheJobsQueuedBeforeThem) {
    LevelController* level = CreateLevel();
    Frames(2);
    // The held job must enter the queue ahead of the coin step. Were the start-up already at the
    // collectables, the job could land behind that step and the test would prove nothing.
    ASSERT_LT(level->InitializeState, 800);
    auto holding = std::make_shared<HoldingJob>(120);
    level->MyJobQueue->AddToQueue(holding, false);
    // Fewer frames than the 120 the job holds, so the queue is still blocked when the stage is
    // checked.
    Frames(100);
    // The coin step sits behind the held job: the start-up waits at 1000, the first road is not built.
    EXPECT_EQ(level->InitializeState, 1000);
    EXPECT_EQ(log.count("activating too many blocks"), 0);
    EXPECT_EQ(log.count("No coin material"), 0);
    ASSERT_TRUE(RunUntilLive(level));
    EXPECT_EQ(holding->frames, 0);
    EXPECT_EQ(log.count("activating too many blocks"), 1);
}

// Waits until the start-up has queued its coin step, then queues a held job behind it, as the first
// road's jobs are.
class QueueBehindTheCoinStep : public JobQueue::JobBase {
public:
    // Yields at the head of the queue until stage 1000 shows that the coin step has been queued.
    // Only then does it append the held job, which therefore lands behind the coin step instead of
    // delaying it.
    UPDATE_STATUS Update(JobQueue* queue) override {
        if (LevelController::instance()->InitializeState < 1000) return UPDATE_STATUS::YieldFrame;
        queue->AddToQueue(held, false);
        return UPDATE_STATUS::Done;
    }
    // Shared with the queue, so the test can still read the remaining frames after the job has
    // been handed over.
    std::shared_ptr<HoldingJob> held = std::make_shared<HoldingJob>(60);
};

TEST_F(StartUpTest, TheStartSequenceWaitsForTheFirstRoadsJobs) {
    LevelController* level = CreateLevel();
    auto later = std::make_shared<QueueBehindTheCoinStep>();
    level->MyJobQueue->AddToQueue(later, false);
    // The message marks the first road being built. Bounding the loop at 200 frames turns a road
    // that fails to appear into a failed assertion below.
    for (int i = 0; i < 200 && log.count("activating too many blocks") == 0; ++i) Frames(1);
    ASSERT_EQ(log.count("activating too many blocks"), 1);
    // 40 frames are fewer than the 60 of the held job, so the start-up must still be at 1000. The
    // check that frames remain confirms that the job, and not some slower step, is what it waits
    // for.
    Frames(40);
    EXPECT_EQ(level->InitializeState, 1000);
    EXPECT_GT(later->held->frames, 0);
    ASSERT_TRUE(RunUntilLive(level));
    EXPECT_EQ(later->held->frames, 0);
}

TEST_F(StartUpTest, TheMenuStartWaitsForTheRunningCameraUntilBoth150FramesAnd5SecondsHavePassed) {
    struct Case {
        double frame;
        int32_t minFrames;
        int32_t maxFrames;
    };
    // Each case makes a different limit the later one. At 1/60 s per frame, 5 s take 300 frames,
    // well past 150, so time decides. At 0.5 s per frame, 5 s are over after 10 frames, so the 150
    // frames decide. The ranges leave a few frames of slack around these figures.
    for (const Case& c : {Case{1.0 / 60.0, 295, 310}, Case{0.5, 150, 156}}) {
        SCOPED_TRACE(c.frame);
        engine::Time::SetClock(std::make_unique<engine::FixedStepClock>(c.frame));
        // A director without cameras never shows a running camera.
        auto* cameras = engine::GameObject::Create("CameraController")->AddComponent<CameraController>();
        LevelController* level = CreateLevel();
        int32_t stuck = 0;
        // The cap of 1000 counted frames ends a wait that doesn't give up, and the upper limit
        // below then reports it.
        while (level->InitializeState < 9000 && stuck < 1000) {
            Frames(1);
            // From the first road on (the wait begins once its jobs are done) until the wait gives up.
            if (log.count("activating too many blocks") > 0 && log.count("Stuck in start") == 0) ++stuck;
        }
        EXPECT_EQ(log.count("Stuck in start: IsRunningCameraActive: False IsBlending: False"), 1);
        EXPECT_GE(stuck, c.minFrames);
        EXPECT_LE(stuck, c.maxFrames);
        // The next case needs a fresh level and camera controller. The log has to be emptied too:
        // a leftover "Stuck in start" message would keep the frame count of the second case at 0.
        engine::Object::DestroyImmediate(level->gameObject());
        engine::Object::DestroyImmediate(cameras->gameObject());
        log.clear();
    }
}

TEST_F(StartUpTest, TheLastStagesWaitForThePlayerPastTheMenuBase) {
    LevelController* level = CreateLevel();
    ASSERT_TRUE(RunUntilLive(level));
    Frames(30);
    // Being live doesn't mean that the routine has ended: with the player left where the rig put
    // it, the start-up still stands at 10005 after 30 further frames.
    EXPECT_EQ(level->InitializeState, 10005);
    EXPECT_TRUE(level->InitializeCoroutine.IsValid());
    player_->transform()->position(engine::Vector3(0.0f, 0.0f, 10.5f));
    // A few frames are allowed because 10010 and 10020 still have to follow once the player has
    // moved on.
    Frames(3);
    EXPECT_EQ(level->InitializeState, 10020);
    EXPECT_FALSE(level->InitializeCoroutine.IsValid());
}

TEST_F(StartUpTest, OnlyARisingStageClearsTheInputStallTimer) {
    auto* input = engine::GameObject::Create("Input")->AddComponent<InputHandler>();
    LevelController* level = CreateLevel();
    // The running routine would change the stage by itself, so it is stopped and the test alone
    // drives the setter.
    ASSERT_TRUE(engine::StopCoroutine(*level, level->InitializeCoroutine));
    struct Case {
        int32_t from, to;
        bool cleared;
    };
    // A rise, a repeat and a fall, in that order. An equal stage counts as no progress, so
    // repeating 305 leaves the timer as it was.
    for (const Case& c : {Case{300, 305, true}, Case{305, 305, false}, Case{310, 20, false}}) {
        // Written straight to the field, so that setting up the case doesn't pass through the
        // setter under test. The 7 is a marker that differs from the cleared value 0.
        level->InitializeState = c.from;
        input->inputUsedForFrameStuck = 7;
        level->SetInitializeState(c.to);
        EXPECT_EQ(level->InitializeState, c.to);
        EXPECT_EQ(input->inputUsedForFrameStuck, c.cleared ? 0 : 7) << c.from << " -> " << c.to;
    }
    // Making the run live writes 10000 directly.
    level->InitializeDone(false);
    EXPECT_EQ(level->InitializeState, 10000);
    EXPECT_EQ(input->inputUsedForFrameStuck, 7);
}

TEST_F(StartUpTest, NothingIsCountedOrCheckedBeforeTheRunIsLive) {
    LevelController* level = CreateLevel();
    Frames(4);
    ASSERT_LT(level->InitializeState, 1000);
    // Recognisable values are planted in the counters and timers, so any counting or check that
    // ran too early would show as a difference after the next frames.
    level->checkSiteChangeDistanceCounter = 25;
    level->checkPlayerPosDistanceCounter = 25;
    level->checkCurrentBlockDelay = 0.1f;
    level->BlockGenerationOnHoldUntil = -100.0f;
    Frames(2);
    // Checked again after stepping: the comparisons below mean something only if the level was
    // still starting up during those frames.
    ASSERT_LT(level->InitializeState, 1000);
    EXPECT_EQ(level->checkSiteChangeDistanceCounter, 25);
    EXPECT_EQ(level->checkPlayerPosDistanceCounter, 25);
    EXPECT_EQ(level->checkCurrentBlockDelay, 0.1f);
    EXPECT_EQ(level->BlockGenerationOnHoldUntil, -100.0f);
    EXPECT_EQ(level->runDurationMicros, 0);
}

TEST_F(StartUpTest, ATeleportStartWaitsForTheHudThenLandsAndIsLive) {
    stats().levelStartType = Enums::LevelStartType::TeleportToTargetSite;
    // Scale and position are deliberately off, so the later checks for the origin and full size
    // can pass only if the landing has reset both.
    player_->transform()->localScale(engine::Vector3(0.8f, 0.8f, 0.8f));
    player_->transform()->position(engine::Vector3(3.0f, 0.0f, 7.0f));
    LevelController* level = CreateLevel();
    Frames(30);
    EXPECT_EQ(level->InitializeState, 50) << "the HUD's flash is needed first";

    auto* hud = level->gameObject()->AddComponent<UiCanvas_GamePlay>();
    hud->FlashImage = engine::GameObject::Create("Flash")->AddComponent<engine::Image>();
    // The canvas is handed over last, with its flash image already set, because the start-up
    // waiting at 50 picks it up through the energy controller on a following frame.
    level->energyController->gameplayCanvas = hud;
    ASSERT_TRUE(RunUntilLive(level));
    // Positions 5 and 6 are where the two start types part: a menu start has 24 then 26, a
    // teleport start has 24 then 25.
    EXPECT_EQ(Values()[5], 24);
    EXPECT_EQ(Values()[6], 25) << "both dollies jump to the character";
    // Placed at the start of the road at full size, the flash cleared after the landing.
    EXPECT_EQ(player_->transform()->position(), engine::Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(player_->transform()->localScale(), engine::Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(hud->FlashImage->color().a, 0.0f);
    EXPECT_FALSE(hud->FlashImage->enabled()) << "a clear flash is not drawn";
    EXPECT_EQ(level->CurrentGameMode, Enums::GameMode::Default);
    EXPECT_EQ(hub_->SuperHeroRunner->ControlState, Enums::CONTROLSTATE::FullControl);
    // No landing animation in this rig: the bounded wait gives up after 2 s.
    EXPECT_EQ(log.count("timeout while waiting to enter SHL1"), 1);
    EXPECT_EQ(log.count("Effect_SuperHero_Landing_Land"), 1) << "the landing effect was asked for";
}

TEST_F(StartUpTest, WithoutAnEnergyComponentATeleportStartSkipsTheHudWait) {
    stats().levelStartType = Enums::LevelStartType::TeleportToTargetSite;
    // No HUD is supplied at any point in this test. If the wait at stage 50 were not skipped, the
    // level would stay there and the next assertion would fail.
    LevelController* level = CreateLevel(false);
    ASSERT_TRUE(RunUntilLive(level));
    EXPECT_EQ(log.count("Energy component wasn't found!"), 1);
}

TEST_F(StartUpTest, ARaceStartsFromItsSpotWithTheRaceBudgetAndNoPools) {
    // A seed whose first draw from 0 to 99 is 97: with 5 opponents x = 102, cycle 1, spot 2.
    uint32_t seed = 1;
    while (engine::MT19937(seed).genrand_intRange(0, 99) != 97) ++seed;
    main_->LevelGenerationSeed = seed;
    tuning_->multiplayerSettings.qualifierOpponentCount = 5;
    stats().PlayMode = Enums::PLAYMODE::multiplayer;
    // Reset because the status is static and could carry over from another test. The BlocksLoaded
    // check below then proves that this start-up set it.
    UiCanvas_MultiplayerLobby::currentStatus = UiCanvas_MultiplayerLobby::LoadingStatus::None;
    LevelController* level = CreateLevel();
    ASSERT_TRUE(RunUntilLive(level));

    EXPECT_EQ(level->timeForJobsMultiplier, 0.8f);
    EXPECT_EQ(level->maxTimeForJobs, 0.02666667f);
    EXPECT_EQ(level->MinimumDistanceAvailable, 60.0f);
    EXPECT_EQ(MovingObject::MaxMovementPerFrame, 42.0f);
    ASSERT_TRUE(hub_->ghostDataRecorder);
    EXPECT_EQ(hub_->ghostDataRecorder, hub_->BasicRunner->ghostDataRecorder);
    EXPECT_EQ(hub_->ghostDataRecorder->cycle, 1);
    EXPECT_EQ(hub_->ghostDataRecorder->metaData.spot, 2);
    EXPECT_EQ(hub_->ghostDataRecorder->metaData.qualifierId, 1);
    EXPECT_EQ(hub_->BasicRunner->CurrentLane, 0);
    // The arguments are the cycle and spot checked above, so the player must stand where ghost
    // playback would place that same entry.
    EXPECT_EQ(player_->transform()->position(), GhostPlaybackController::GetStartPos(1, 2));
    ASSERT_TRUE(level->multiplayerController);
    Frames(1);
    EXPECT_GT(level->multiplayerController->updates, 0);
    EXPECT_EQ(UiCanvas_MultiplayerLobby::currentStatus, UiCanvas_MultiplayerLobby::LoadingStatus::BlocksLoaded);
    // No collectable templates, pools or effect pools: no coin step, and the second coin batch is not
    // waited for.
    EXPECT_EQ(log.count("Collectable_"), 0);
    EXPECT_EQ(Find(10005)->value, 10005);
    EXPECT_EQ(level->zPosForNextBlock, -400.0f);
}

TEST_F(StartUpTest, TheNativeAdShowsFromTheSecondRunAtAlternatingPlaces) {
    tibbo::test::ScriptedAndroidBridge sdk;
    sdk.Install();
    struct Case {
        int32_t games;
        bool shown;
        std::string position;
    };
    // The number is the count of earlier runs. None means no ad; the odd counts 1 and 7 give the
    // place at 0.5, 0.5, and the even count 2 gives the place at 0.1, 0.4.
    for (const Case& c : {Case{0, false, ""}, Case{1, true, R"({"PosX":0.5,"PosY":0.5})"}, Case{2, true, R"({"PosX":0.1,"PosY":0.4})"},
                          Case{7, true, R"({"PosX":0.5,"PosY":0.5})"}}) {
        SCOPED_TRACE(c.games);
        platform::PlayerPrefs::SetInt(GameTool::kGameCountKey, c.games);
        sdk.calls.clear();
        LevelController* level = CreateLevel();
        // Read directly after CreateLevel without stepping frames here, so the ad has to be
        // requested while the level is being created and not at a later stage.
        const std::vector<std::string> shown = sdk.Texts(42);
        ASSERT_EQ(shown.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(shown[0], c.position);
            EXPECT_EQ(sdk.Codes(), (std::vector<int32_t>{43, 42})) << "hidden first, then shown";
        }
        // The count goes up even when no ad is shown; that is how a first run with 0 leads to a
        // second one with 1, which shows it.
        EXPECT_EQ(GameTool::GetGameCount(), c.games + 1);
        engine::Object::DestroyImmediate(level->gameObject());
    }
}

TEST_F(StartUpTest, ASecondControllerIsReportedAndTakesOver) {
    LevelController* first = CreateLevel();
    LevelController* second = CreateLevel();
    EXPECT_EQ(LevelController::instance(), second);
    EXPECT_EQ(log.count(engine::LogType::Error, "multiple instances of LevelController"), 1);
    engine::Object::DestroyImmediate(second->gameObject());
    // Destroying the newer controller clears the instance; it isn't handed back to the first one,
    // although that one still exists.
    EXPECT_EQ(LevelController::instance(), nullptr);
    engine::Object::DestroyImmediate(first->gameObject());
}

TEST_F(StartUpTest, TheSiteTimerUsesTheSiteValuesAndKeepsItsValueForASiteOutsideThem) {
    LevelController* level = CreateLevel();
    GeneralConfigsAsset::SiteValue& rooftops = tuning_->siteValues.sites[1];
    rooftops.distance = 1500;
    rooftops.quickChangeDistance = 500;
    struct Case {
        const char* name;
        Enums::Site site;
        bool quick;
        float used;
        float timer;
        float onHold;
    };
    // The distance already used comes off the first stretch. Whole distance: 1500 - 200 = 1300,
    // and the on-hold value keeps its 7. Quick change: 500 - 200 = 300, while the rest, 1500 - 500
    // = 1000, is put on hold. The two sites without a value leave both timers as they were.
    for (const Case& c : {Case{"whole distance", Enums::Site::Raridedu_Rooftops, false, 200.0f, 1300.0f, 7.0f},
                          Case{"quick change first", Enums::Site::Raridedu_Rooftops, true, 200.0f, 300.0f, 1000.0f},
                          Case{"no site", Enums::Site::None, false, 0.0f, 42.0f, 7.0f},
                          Case{"past the table", Enums::Site::Multiplayer_Site_3, false, 0.0f, 42.0f, 7.0f}}) {
        SCOPED_TRACE(c.name);
        level->siteDistanceTimer = 42.0f;
        level->siteDistanceTimerOnHold = 7.0f;
        rooftops.tryQuickOptionalSiteChangeFirst = c.quick;
        // With three entries in the table, site 12 has no value. This case comes last because the
        // shortened table stays in place afterwards.
        if (c.site == Enums::Site::Multiplayer_Site_3) tuning_->siteValues.sites.resize(3);
        // The log isn't cleared between cases, so the count from before the call serves as the
        // base.
        const int32_t oob = log.count(engine::LogType::Error, "site value oob");
        level->SetSiteDistanceTimer(c.site, c.used);
        EXPECT_EQ(level->siteDistanceTimer, c.timer);
        EXPECT_EQ(level->siteDistanceTimerOnHold, c.onHold);
        // 42 is the value planted before the call, and no case with a site value expects it, so it
        // marks the cases where the timer must stay untouched and one error is due.
        const bool outside = c.timer == 42.0f;
        EXPECT_EQ(log.count(engine::LogType::Error, "site value oob"), oob + (outside ? 1 : 0));
    }
    EXPECT_EQ(log.count(engine::LogType::Error, "site value oob 12 Multiplayer_Site_3"), 1);
}

// The block template object is missing from the bundle.
class MissingBlockTemplateTest : public StartUpTest {
protected:
    // The bundle holds the settings asset alone, so the lookup of Prefabs/Block.prefab finds
    // nothing and the start-up meets the missing template at stage 350.
    std::vector<std::pair<std::string, std::string>> bundleEntries() const override {
        return {{"XFiles/GeneralAssetsSettings.asset", R"({"$type": "GeneralAssetsSettings", "BundleResourcesPaths": ["", ""]})"}};
    }
};

TEST_F(MissingBlockTemplateTest, AMissingBlockTemplateObjectEndsTheStartUpWithTheErrorBox) {
    LevelController* level = CreateLevel();
    Frames(60);
    // The stage stays at 350 and the handle is invalid, which together show that the routine has
    // ended there. A routine still waiting for the template would show the same stage with a valid
    // handle.
    EXPECT_EQ(level->InitializeState, 350);
    EXPECT_FALSE(level->InitializeCoroutine.IsValid());
    EXPECT_EQ(log.count(engine::LogType::Error, "Block template object not loaded Prefabs/Block.prefab"), 1);
    EXPECT_TRUE(main_->errorMessageActive);
    EXPECT_FALSE(main_->errorMessageRecoverable);
}

}  // namespace
}  // namespace level_test
