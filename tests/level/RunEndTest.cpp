// The level's special blocks and the run's end: the free-run checkpoint and stunt blocks inserted behind
// queued forward blocks, the booking of a run by play mode (save values read back), the ghost rows a
// race stores, run ids, and the crash-report text of the player's block.
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/DataHandler.h"
#include "data/database/DatabaseJobs.h"
#include "data/database/DatabaseTestSupport.h"
#include "engine/routine/BehaviourRoutines.h"
#include "ghosts/record/GhostDataReader.h"
#include "ghosts/record/GhostDataRecorder.h"
#include "level/BlockJobs.h"
#include "runner/BasicRunnerController.h"
#include "runner/MainCharacterController.h"
#include "level/LaneAsset.h"
#include "engine/physics/BoxCollider.h"
#include "level/LevelTestFixture.h"
#include "net/protocol/PacketHandler.h"
#include "screens/run/UiCanvas_GamePlay.h"

namespace level_test {
namespace {

using GAME_RESULT = Analytics::GAME_RESULT;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;
using Brisko::UserDataHandling::IntValues;
using Enums::BlockType;
using Enums::MovementDirection;
using MPResult = RuntimeStatistics::MultiplayerResult;

// Puts a level in a state where one method can be called at a time: the start-up coroutine is
// stopped and the fields it would meet are set by hand. Blocks enter the road through Queue, which
// may make the level append a checkpoint or stunt block of its own. The tests then compare the
// level's counters, the saved values read through Save and the log with numbers worked out from
// 60-unit blocks.
class RunEndLevelTest : public LevelTest {
protected:
    // Extends the base fixture's list instead of replacing it. The prefab has nothing but a name,
    // which is enough for the tip test to find its clone in the scene.
    std::vector<std::pair<std::string, std::string>> bundleEntries() const override {
        std::vector<std::pair<std::string, std::string>> entries = LevelTest::bundleEntries();
        entries.emplace_back("Prefabs/Misc/Stunt_Jump_Tip.prefab", R"({"name": "Stunt_Jump_Tip"})");
        return entries;
    }
    void SetUp() override {
        LevelTest::SetUp();
        // A skip inside the base SetUp returns from that function alone, so each derived SetUp has
        // to ask again before it touches the level or the player.
        if (IsSkipped()) return;
        data_ = engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();
        level_ = CreateLevel();
        // The expectation also proves the coroutine was still pending. Left running, it could go
        // on with the level's start in any later frame and overwrite the fields set below.
        EXPECT_TRUE(engine::StopCoroutine(*level_, level_->InitializeCoroutine));
        level_->CurrentSiteTemplate = site_.get();
        level_->MainCharacterController = hub_;
        // Fixed seeds, 11 for the first generator, 12 for the second and so on, make every draw
        // repeat from run to run while the generators still differ from each other.
        for (size_t i = 0; i < level_->randGens.size(); ++i) level_->randGens[i] = std::make_unique<engine::MT19937>(11u + i);
        Gval::PlayerTransform = player_->transform();
        player_->transform()->position(engine::Vector3(0.0f, 0.0f, 0.0f));
        // The site receives a bare pointer to this table, so the fixture's shared pointer has to
        // stay alive for as long as the site is used.
        transitions_ = engine::ScriptableObject::CreateInstance<BlockInfo>();
        site_->TransitionBlocks = transitions_.get();
        tuning_->StuntBlockSpacing = 300.0f;
        level_->zPosForNextBlock = 0.0f;
    }

    // A site block of `pieces` (10: 60 units).
    BlockTemplate& Template(int32_t pieces = 10, BlockType type = BlockType::Default) {
        // Each template gets its own allocation because promises are built from its address and
        // callers hold references. Stored by value, the templates would move when the vector grows
        // and those pointers would dangle.
        templates_.push_back(std::make_unique<BlockTemplate>());
        BlockTemplate& t = *templates_.back();
        t.BlockLength = pieces;
        t.LaneCount = 3;
        t.Site = Enums::Site::Zodirozo_Zoredev;
        t.BlockType = type;
        return t;
    }
    // The site's transition table gets a checkpoint block and a stunt block of 60 units each.
    void AddSpecialBlocks(bool checkpoint, bool stunt) {
        // The index is read before the push, so it equals the position the new entry is about to
        // take: 0 in an empty table, 1 if the checkpoint went in first. The table stores a copy,
        // so later changes to the template from Template do not reach it.
        if (checkpoint) {
            BlockTemplate& t = Template(10, BlockType::FreeRunCheckpoint);
            t.BlockIdentifier = static_cast<Enums::BlockIdentifier>(90);
            site_->CheckpointBlockIndex = static_cast<int8_t>(transitions_->Blocks.size());
            transitions_->Blocks.push_back(t);
        }
        if (stunt) {
            BlockTemplate& t = Template(10, BlockType::Stunt);
            t.BlockIdentifier = static_cast<Enums::BlockIdentifier>(91);
            site_->StuntBlockIndexes.push_back(static_cast<uint8_t>(transitions_->Blocks.size()));
            transitions_->Blocks.push_back(t);
        }
    }
    // Queues a forward block as the next-block job does: placed at the road's end, then registered.
    std::shared_ptr<BlockPromise> Queue(BlockTemplate& t) {
        // The order matters: the block takes its place from the current end of the road, and
        // registering it then moves that end. Registering may also append a special block behind
        // it, so the returned promise is the forward block and not necessarily the last entry of
        // ActiveBlocks.
        auto promise = std::make_shared<BlockPromise>(&t);
        JobQueueJobs::LevelController_ActivateBlock::PositionBlock(*promise, MovementDirection::Forward);
        level_->NewBlockQueued(promise, MovementDirection::Forward);
        return promise;
    }
    std::vector<BlockType> QueuedTypes() const {
        std::vector<BlockType> types;
        for (const auto& promise : level_->ActiveBlocks) types.push_back(promise->Template->BlockType);
        return types;
    }
    // Gives the energy controller a HUD whose target lies the given distance ahead, with the bar
    // not full, so that nothing but the case under test can hold a checkpoint back. The caller
    // unhooks and destroys the HUD afterwards.
    UiCanvas_GamePlay* Hud(int64_t distanceToTarget) {
        auto* hud = engine::GameObject::Create("HUD")->AddComponent<UiCanvas_GamePlay>();
        hud->energyMaxed = false;
        hud->FreeRunTarget = distanceToTarget;
        level_->energyController->gameplayCanvas = hud;
        return hud;
    }
    UserData& Save() { return *data_->userData(); }

    DataHandler* data_ = nullptr;
    LevelController* level_ = nullptr;
    std::shared_ptr<BlockInfo> transitions_;
};

// The rule is that the block's end, measured from the player, must be at least the distance left.
// With the end at 60 and the player at 10 that leaves 50, so a target 50 away gets its checkpoint
// and one 55 away does not. In superhero flight the same block counts as 60 ahead, and 55 is
// reached.
TEST_F(RunEndLevelTest, TheCheckpointBlockFollowsTheBlockWhoseEndReachesTheTargetEqualityIncluded) {
    AddSpecialBlocks(true, false);
    struct Case {
        const char* name;
        float playerZ;
        Enums::GameMode mode;
        int64_t distance;  // still to run to the target
        bool inserted;
    };
    // The queued block spans 0..60.
    const Case cases[] = {
        {"the target at the block's exact end", 0.0f, Enums::GameMode::Default, 60, true},
        {"one unit past it", 0.0f, Enums::GameMode::Default, 61, false},
        {"the player 10 ahead: the end is 50 away", 10.0f, Enums::GameMode::Default, 50, true},
        {"the player 10 ahead: 55 lies past the end", 10.0f, Enums::GameMode::Default, 55, false},
        {"in superhero flight the player counts as z 0: the end is 60 away", 10.0f, Enums::GameMode::SuperHero, 55, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // All road state is put back for every case, because the expected numbers count from zero:
        // the block must start at z 0, and a checkpoint left pending by an earlier case would
        // suppress the next one.
        level_->ActiveBlocks.clear();
        level_->lastBlockPromise.reset();
        level_->zPosForNextBlock = 0.0f;
        level_->checkpointSpawned = 0;
        level_->checkPlayerPosDistanceCounter = 0;
        level_->siteDistanceTimer = 500.0f;
        level_->CurrentGameMode = k.mode;
        player_->transform()->position(engine::Vector3(0.0f, 0.0f, k.playerZ));
        UiCanvas_GamePlay* hud = Hud(k.distance);
        stats().FreeRunDistanceTargetsCompleted = 0;
        Save().setInt(IntValues::CurrentFreeRunCheckpointsReached, 0);

        const std::shared_ptr<BlockPromise> queued = Queue(Template());
        if (k.inserted) {
            ASSERT_EQ(QueuedTypes(), (std::vector<BlockType>{BlockType::Default, BlockType::FreeRunCheckpoint}));
            EXPECT_EQ(level_->ActiveBlocks[1]->Position.z, 60.0f) << "placed behind the queued block";
            // The forward block carries the length of what was put behind it: 10 pieces of 6 units
            // make 60.
            EXPECT_EQ(queued->extraDistanceAdded, 60.0f);
            // A value other than 0 means that a checkpoint is on the road and not yet reached.
            // This is what holds back the second one below, until the HUD reports the first as
            // reached and the value returns to 0.
            EXPECT_EQ(level_->checkpointSpawned, 2);
            EXPECT_EQ(level_->checkPlayerPosDistanceCounter, -60) << "its length delays the next block check";
            EXPECT_EQ(level_->siteDistanceTimer, 440.0f) << "and the next site change";
            EXPECT_EQ(stats().FreeRunDistanceTargetsCompleted, 1);
            EXPECT_EQ(Save().getInt(IntValues::CurrentFreeRunCheckpointsReached), 1);
            // No second checkpoint while one is pending; a replaced road gets it again, the HUD is not told.
            Queue(Template());
            // Three entries are the first block, its checkpoint and this block. The target is
            // still within reach, so without the pending mark there would be a fourth.
            EXPECT_EQ(level_->ActiveBlocks.size(), 3u);
            // This path bypasses the pending mark, as the road holding the first checkpoint may be
            // gone. The saved count must stay at 1, or one target would be booked twice.
            level_->CheckEnergyCheckpointMissed();
            EXPECT_EQ(level_->ActiveBlocks.back()->Template->BlockType, BlockType::FreeRunCheckpoint);
            EXPECT_EQ(Save().getInt(IntValues::CurrentFreeRunCheckpointsReached), 1);
            // Reaching it lets the next one come.
            hud->FreeRunCheckpointReached();
            EXPECT_EQ(level_->checkpointSpawned, 0);
        } else {
            EXPECT_EQ(QueuedTypes(), (std::vector<BlockType>{BlockType::Default}));
            EXPECT_EQ(queued->extraDistanceAdded, 0.0f);
            EXPECT_EQ(level_->checkpointSpawned, 0);
        }
        // The controller lets go of the HUD before it is destroyed, so it is not left pointing at
        // a dead object when the next case starts.
        level_->energyController->gameplayCanvas = nullptr;
        engine::Object::DestroyImmediate(hud->gameObject());
    }
}

// Each case spoils exactly one condition and leaves the others met. The target is 10 away and the
// block is 60 long, so distance alone would call for a checkpoint every time.
TEST_F(RunEndLevelTest, NoCheckpointOutsideFreeRunsWithAFullBarOrOnASiteWithoutOne) {
    struct Case {
        const char* name;
        Enums::PLAYMODE mode;
        bool maxed;
        bool siteHasOne;
    };
    const Case cases[] = {
        {"a mission", Enums::PLAYMODE::mission, false, true},
        {"the energy bar full", Enums::PLAYMODE::free_run, true, true},
        {"a site without a checkpoint block", Enums::PLAYMODE::free_run, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The helper writes the index only when asked for a checkpoint block, so the table and the
        // index are both cleared first. In the last case the index stays at -1, which stands for a
        // site without one.
        transitions_->Blocks.clear();
        site_->CheckpointBlockIndex = -1;
        AddSpecialBlocks(k.siteHasOne, false);
        // The end of the road is not put back here, so later cases queue their block farther out,
        // at 60 and then 120. Its end still lies beyond the target, so the cases keep their
        // meaning.
        level_->ActiveBlocks.clear();
        stats().PlayMode = k.mode;
        UiCanvas_GamePlay* hud = Hud(10);
        // Set after the call to Hud, which always starts with a bar that is not full.
        hud->energyMaxed = k.maxed;
        Queue(Template());
        EXPECT_EQ(QueuedTypes(), (std::vector<BlockType>{BlockType::Default}));
        EXPECT_EQ(level_->checkpointSpawned, 0);
        level_->energyController->gameplayCanvas = nullptr;
        engine::Object::DestroyImmediate(hud->gameObject());
    }
}

TEST_F(RunEndLevelTest, StuntBlocksFollowEverySpacingOfRoadButNeverEachOtherATransitionOrACriticalBlock) {
    AddSpecialBlocks(false, true);
    stats().MissionType(Enums::MissionType::Get_StuntPoints);  // the counter grows without unlocked stunts
    std::vector<std::shared_ptr<BlockPromise>> regular;
    // Counter trace: 200, then 260 after block 1 and 320 after block 2, which passes the spacing
    // of 300. What remains is 80, which fits 320 less 300 plus the stunt block's own 60. Four more
    // blocks bring it to 320 again, hence blocks 6 and 10.
    for (int i = 0; i < 10; ++i) regular.push_back(Queue(Template()));
    // Spacing 300, 60-unit blocks, the counter from 200: behind the 2nd, 6th and 10th block.
    std::vector<size_t> behind;
    // Looks at neighbouring pairs and notes the index of the block in front of each stunt block.
    // Writing the bound as i + 1 keeps the unsigned size from wrapping if the list were empty.
    for (size_t i = 0; i + 1 < level_->ActiveBlocks.size(); ++i) {
        if (level_->ActiveBlocks[i + 1]->Template->BlockType == BlockType::Stunt) behind.push_back(i);
        EXPECT_FALSE(level_->ActiveBlocks[i]->Template->BlockType == BlockType::Stunt &&
                     level_->ActiveBlocks[i + 1]->Template->BlockType == BlockType::Stunt);
    }
    // Inserted blocks shift the later ones: the first stunt block sits at index 2, so regular
    // block 6 is at index 6, and after the second stunt block at 7, regular block 10 is at 11.
    const std::vector<size_t> expected = {1, 6, 11};  // positions of regular blocks 2, 6 and 10
    EXPECT_EQ(behind, expected);
    EXPECT_EQ(regular[1]->extraDistanceAdded, 60.0f);
    EXPECT_EQ(regular[0]->extraDistanceAdded, 0.0f);
    EXPECT_EQ(level_->ActiveBlocks[2]->Position.z, 120.0f) << "the stunt block stands behind block 2";
    EXPECT_EQ(level_->stuntBlockSpawnCounter, 80.0f);

    // The counter is due (80 + 4 x 60 = 320) but a critical block and a transition block pass it on.
    level_->stuntBlockSpawnCounter = 290.0f;
    BlockTemplate& critical = Template();
    // Built by hand and not through Queue, because the critical order has to be on the promise
    // before the level registers it and decides about a stunt block.
    auto criticalPromise = std::make_shared<BlockPromise>(&critical);
    criticalPromise->criticalOrder = 1;
    JobQueueJobs::LevelController_ActivateBlock::PositionBlock(*criticalPromise, MovementDirection::Forward);
    level_->NewBlockQueued(criticalPromise, MovementDirection::Forward);
    BlockTemplate& transition = Template(4, BlockType::Junction_Right);
    transition.TransitionBlock = true;
    Queue(transition);
    // 290 plus the critical block's 60 gives 350, and the 4-piece transition adds 24. Nothing is
    // subtracted while the stunt block is put off, so it stays due.
    EXPECT_EQ(level_->stuntBlockSpawnCounter, 374.0f) << "it keeps growing";
    EXPECT_NE(level_->ActiveBlocks.back()->Template->BlockType, BlockType::Stunt);
    Queue(Template());
    EXPECT_EQ(level_->ActiveBlocks.back()->Template->BlockType, BlockType::Stunt) << "the next allowed block gets it";

    // A site playing a fixed block list: the counter stands still.
    site_->predefinedBlocksUsed = Enums::UsingPredefinedBlocks::Yes;
    const float counter = level_->stuntBlockSpawnCounter;
    // Equality with the value taken just before shows that the block's 60 units were not added,
    // which is stronger than seeing no stunt block appear.
    Queue(Template());
    EXPECT_EQ(level_->stuntBlockSpawnCounter, counter);
    site_->predefinedBlocksUsed = Enums::UsingPredefinedBlocks::No;
}

TEST_F(RunEndLevelTest, AStuntBlockIndexIsDrawnOrCheckedAgainstTheSitesStuntBlocks) {
    // An index of -1 asks for a random pick, and with an empty list there is nothing to draw from,
    // so the result is null.
    EXPECT_EQ(level_->SpawnStuntBlock(site_.get(), -1, MovementDirection::Forward), nullptr) << "no stunt blocks";
    AddSpecialBlocks(false, true);
    // With one stunt block the valid index is 0, so 1 is the first value out of range. It must
    // give null and a log line instead of reading past the list.
    EXPECT_EQ(level_->SpawnStuntBlock(site_.get(), 1, MovementDirection::Forward), nullptr);
    EXPECT_GT(log.count("SpawnStuntBlock index oob 1 max 1"), 0);
    // The list holds a single entry, so the draw can have but one outcome, whatever the generator
    // yields.
    const std::shared_ptr<BlockPromise> drawn = level_->SpawnStuntBlock(site_.get(), -1, MovementDirection::Forward);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Template->BlockType, BlockType::Stunt);
    EXPECT_EQ(level_->ActiveBlocks.back(), drawn);
    // This differs from a checkpoint block of the same length, which takes the counter to -60.
    EXPECT_EQ(level_->checkPlayerPosDistanceCounter, 0) << "a stunt block delays nothing";
    EXPECT_FALSE(level_->MyJobQueue->AllDone()) << "its object, collectables and activation are queued";
}

// ---- the run's end ----

TEST_F(RunEndLevelTest, AFreeRunKeepsItsBestScoreAndPaysTheStuntScoreOnce) {
    std::vector<std::string> lines;
    // The listener writes into a local vector by reference, so it has to be removed before this
    // test returns.
    const int32_t token = LevelController::runEndedLine().Add([&lines](const std::string& line) { lines.push_back(line); });
    Save().setInt(IntValues::BestScore_FreeRun, 300);
    RuntimeStatisticsBase::Set(RUNTIMESTAT::FreeRunDistanceRunned, 412);
    RuntimeStatisticsBase::Set(RUNTIMESTAT::StuntScoreGained, 250);
    RuntimeStatisticsBase::Set(RUNTIMESTAT::CoinsCollected, 37);
    const int32_t coins = Save().getInt(IntValues::Coins);
    level_->reasonOfDeath = "Obstacle_H2W2";
    // Chosen to tell the ways of rounding apart: the text shows -2 and 37, so both values go down
    // to the next lower whole number. Truncation would give -1 for the first, and rounding to
    // nearest 38 for the second. The y value is left out.
    level_->reasonOfDeathOffset = engine::Vector3(-1.5f, 0.0f, 37.9f);
    level_->RunEnded(GAME_RESULT::death);
    EXPECT_EQ(Save().getInt(IntValues::BestScore_FreeRun), 412);
    // The 37 collected coins appear in the logged line but are not added to the saved balance by
    // this call, which grows by the stunt payout alone.
    EXPECT_EQ(Save().getInt(IntValues::Coins), coins + 2) << "250 stunt points pay 2 coins";
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "run ended death distance 412 coins 37 cause [H2W2,-2,37]");
    EXPECT_EQ(lines[1], "run best 412 was 300");

    // A second call only logs.
    level_->RunEnded(GAME_RESULT::give_up);
    EXPECT_GT(log.count("RunEnded already called with result death current result give_up"), 0);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(Save().getInt(IntValues::Coins), coins + 2);
    EXPECT_EQ(level_->reasonOfDeath, "[H2W2,-2,37]");
    LevelController::runEndedLine().Remove(token);

    EXPECT_EQ(LevelController::ConvertStuntScoreToCoins(99), 0);
    EXPECT_EQ(LevelController::ConvertStuntScoreToCoins(250), 2);
    // The division by 100 drops the remainder towards zero, so -250 gives -2, where rounding down
    // would give -3.
    EXPECT_EQ(LevelController::ConvertStuntScoreToCoins(-250), -2);
}

// One signed number holds both streaks. A result of the same kind moves it one further from zero,
// 3 to 4 or -2 to -3, while the opposite kind starts afresh at -1 or 1 instead of counting back.
TEST_F(RunEndLevelTest, TheMissionStreakCountsWinsAndLossesInARowAndALossMayCostEnergy) {
    struct Case {
        int32_t before;
        GAME_RESULT result;
        int32_t after;
    };
    const Case cases[] = {
        {3, GAME_RESULT::mission_complete, 4}, {3, GAME_RESULT::death, -1},
        {-2, GAME_RESULT::mission_complete, 1}, {-2, GAME_RESULT::give_up, -3},
    };
    stats().PlayMode = Enums::PLAYMODE::mission;
    tuning_->BooleanFlags = static_cast<int32_t>(GeneralConfigsAsset::BOOLEANFLAGS::MissionEnergyDecreaseOnLossOnly);
    tuning_->MissionEnergyMax = 5;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.before) + " " + Analytics::GameResultName(k.result));
        // RunEnded works once per run, so the mark is cleared for each case. Without this, every
        // case after the first would merely log.
        level_->runEndedCalled = false;
        Save().setInt(IntValues::MissionWinLoseInRow, k.before);
        Save().setInt(IntValues::Mission_Energy, 3);
        Save().setInt(IntValues::PendingMPDistanceForTR, 0);
        stats().StarsGained = k.result == GAME_RESULT::mission_complete;
        RuntimeStatisticsBase::Set(RUNTIMESTAT::MissionDistanceRan, 250);
        level_->RunEnded(k.result);
        EXPECT_EQ(Save().getInt(IntValues::MissionWinLoseInRow), k.after);
        // With the loss-only flag set, a win leaves the energy at 3 and a loss takes one. The 250
        // units run become pending distance on a win and are dropped on a loss.
        EXPECT_EQ(Save().getInt(IntValues::Mission_Energy), k.result == GAME_RESULT::mission_complete ? 3 : 2);
        EXPECT_EQ(Save().getInt(IntValues::PendingMPDistanceForTR), k.result == GAME_RESULT::mission_complete ? 250 : 0);
    }
}

// Adds a race of four qualifiers to the level. The result, distance and keep-running arrays hold
// one entry per qualifier and are indexed by the qualifier index, so their sizes have to agree
// with the settings; the placements instead grow by one as qualifiers end.
class RaceRunEndTest : public RunEndLevelTest {
protected:
    void SetUp() override {
        RunEndLevelTest::SetUp();
        if (IsSkipped()) return;
        tuning_->multiplayerSettings.qualifiers.resize(4);
        stats().PlayMode = Enums::PLAYMODE::multiplayer;
        stats().multiplayerResults.assign(4, MPResult::None);
        stats().multiplayerQualDistances.assign(4, 0);
        stats().multiplayerKeepRunningUsed.assign(4, 0);
        level_->multiplayerController = std::make_unique<MultiplayerController>(0, 7);
    }
};

TEST_F(RaceRunEndTest, AGiveUpRecordsQuitAndThePlacementOnlyWhenOneIsMissing) {
    stats().multiplayerQualifierIndex = 1;
    // One placement for a player in the second qualifier, index 1, means that the current one is
    // missing. Giving up with 3 opponents ahead appends 4, as the player comes right behind them.
    stats().multiplayerPlacements = {2};
    level_->multiplayerController->opponentsAheadPlayer = 3;
    RuntimeStatisticsBase::Set(RUNTIMESTAT::MultiplayerDistanceRunned, 500);
    RuntimeStatisticsBase::Set(RUNTIMESTAT::KeepRunningUsed, 1);
    level_->RunEnded(GAME_RESULT::give_up);
    EXPECT_EQ(stats().multiplayerResults[1], MPResult::quit);
    EXPECT_EQ(stats().multiplayerPlacements, (std::vector<uint8_t>{2, 4}));
    EXPECT_EQ(stats().multiplayerQualDistances[1], 0) << "a give-up books no distance";
    EXPECT_EQ(stats().multiplayerKeepRunningUsed[1], 1);
    EXPECT_EQ(level_->reasonOfDeath, "");

    // Every qualifier placed already: nothing is appended.
    level_->runEndedCalled = false;
    // Four entries already cover index 1, so a second append would shift the placements against
    // their qualifiers.
    stats().multiplayerPlacements = {1, 2, 3, 1};
    level_->RunEnded(GAME_RESULT::give_up);
    EXPECT_EQ(stats().multiplayerPlacements.size(), 4u);
}

// A lower placement is better, yet a stored 0 stands for no result and gives way to 3. The trophy
// distance is added to what is pending: with 3000 earned and 10 waiting, the save ends at 3010.
TEST_F(RaceRunEndTest, TheLastQualifierBooksTheBestPlacementAndTheTrophyRoadDistance) {
    struct Case {
        const char* name;
        std::vector<uint8_t> placements;
        int32_t bestBefore, bestAfter;
        int32_t trophy;
    };
    // Qualifier distances 100, 200, 300 and this run's 400.
    const Case cases[] = {
        {"four placements: three times the sum", {1, 2, 1, 3}, 0, 3, 3000},
        {"a better best stays", {1, 2, 1, 3}, 2, 2, 3000},
        {"a worse best is replaced", {1, 2, 1, 3}, 5, 3, 3000},
        {"one placement: the first distance", {4}, 2, 2, 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        level_->runEndedCalled = false;
        stats().multiplayerQualifierIndex = 3;
        // The last entry starts at 0 and must be filled with this run's 400 before the sum is
        // taken: 100 + 200 + 300 + 400 is 1000, times three 3000. With a single placement the
        // result is the first entry, 100.
        stats().multiplayerQualDistances = {100, 200, 300, 0};
        stats().multiplayerPlacements = k.placements;
        RuntimeStatisticsBase::Set(RUNTIMESTAT::MultiplayerDistanceRunned, 400);
        Save().setInt(IntValues::BestMultiplayerScore, k.bestBefore);
        Save().setInt(IntValues::PendingMPDistanceForTR, 10);
        level_->RunEnded(GAME_RESULT::death);
        EXPECT_EQ(stats().multiplayerQualDistances[3], 400);
        EXPECT_EQ(Save().getInt(IntValues::BestMultiplayerScore), k.bestAfter);
        EXPECT_EQ(stats().tropyRoadDistanceTravelled, k.trophy);
        EXPECT_EQ(Save().getInt(IntValues::PendingMPDistanceForTR), 10 + k.trophy);
    }
}

TEST_F(RaceRunEndTest, AQualifierIndexOutsideTheRaceArraysIsLoggedAndItsWritesSkipped) {
    // The arrays are sized by the race asset, which the server may replace.
    stats().multiplayerQualifierIndex = 6;
    RuntimeStatisticsBase::Set(RUNTIMESTAT::MultiplayerDistanceRunned, 400);
    // Index 6 is past all the four-entry arrays. The call has to log and go on, leaving the arrays
    // at their old size and content.
    level_->RunEnded(GAME_RESULT::give_up);
    EXPECT_GT(log.count("race qualifier index oob multiplayerResults 6 size 4"), 0);
    EXPECT_EQ(stats().multiplayerResults, std::vector<MPResult>(4, MPResult::None));
    EXPECT_EQ(stats().multiplayerKeepRunningUsed, std::vector<int32_t>(4, 0));
    EXPECT_EQ(Save().getInt(IntValues::BestMultiplayerScore), 0) << "no placement for this qualifier";
}

// ---- ghost runs ----

TEST_F(RaceRunEndTest, AKnockedOutPlayersGhostRunIsFinishedUploadedAndStoredAsARow) {
    // Declared before the database so that it is destroyed after it, since locals go in reverse
    // order.
    dbtest::TempFolder folder;
    std::unique_ptr<Brisko::Database::Database> database = dbtest::StartDatabase();
    ASSERT_TRUE(dbtest::Boot(*database));
    Brisko::GhostData::MetaData meta;
    // 0x107 does not fit in one byte, so an arena id cut to its low byte would come back as 7 and
    // fail the row check.
    meta.multiplayerArenaId = 0x107;
    meta.qualifierId = 2;
    meta.spot = 3;
    meta.characterId = Enums::Character::Tibbo;
    meta.score = 900;
    // The second argument is the cycle. It moves the start by 200 units and the times by 10
    // seconds, so the jump at 10'000'000 falls on time zero and the knockout at 61'000'000 is kept
    // as 51'000'000.
    auto recorder = std::make_shared<Brisko::GhostData::GhostDataRecorder>(meta, 1);
    // The customization the level filled in at the start.
    for (int i = 0; i < 9; ++i) {
        // Choices run from 0 to 8 and colours from 9 down to 1, so swapped arrays or bytes in the
        // wrong slot would not compare equal.
        recorder->metaData.customizationSlotChoices[i] = static_cast<int8_t>(i);
        recorder->metaData.customizationSlotColors[i] = static_cast<int8_t>(9 - i);
    }
    recorder->Jump_PosY(10'000'000, 0.0f);
    Brisko::GhostData::KnockoutData knockout;
    knockout.position = engine::Vector3(3.0f, 0.0f, 410.0f);
    recorder->Knockout_Pos3_AnimId_Vel3(61'000'000, knockout);
    hub_->ghostDataRecorder = recorder;
    level_->runDurationMicros = 61'234'567;
    features_->networking = true;
    features_->sendOwnGhostDataToServer = true;
    features_->saveOwnGhostDatas = true;
    // The counter is static and may already hold refusals from earlier tests, so the check is for
    // an increase by one.
    const int32_t refused = PacketHandler::sharedDataRefused;
    stats().multiplayerQualifierIndex = 0;
    RuntimeStatisticsBase::Set(RUNTIMESTAT::MultiplayerDistanceRunned, 500);

    // Capturing wraps this one call, and the text is compared at the end, once the row's bytes are
    // known and the expected checksum can be computed from them.
    testing::internal::CaptureStdout();
    level_->RunEnded(GAME_RESULT::death);
    const std::string printed = testing::internal::GetCapturedStdout();
    // Microseconds become milliseconds with the rest cut off: 61'234'567 gives 61234.
    EXPECT_EQ(recorder->metaData.runDurationMillis, 61234);
    // The runner's distance less the start offset, 2 x spot + 200 x cycle.
    const BasicRunnerController* basic = hub_->BasicRunner.get();
    const int32_t travelled = basic != nullptr ? basic->GetRunDistanceTravelled() : 0;
    // The offset is 2 x 3 + 200 x 1 = 206. The length is not held at zero: a runner that has not
    // moved is expected to give -206, in the record and in the row alike.
    EXPECT_EQ(recorder->metaData.runLength, travelled - 206);
    EXPECT_GE(recorder->metaData.runId, 1);
    EXPECT_GT(recorder->metaData.timestamp, 0);
    EXPECT_EQ(PacketHandler::sharedDataRefused, refused + 1);
    EXPECT_GT(log.count("ghost run upload refused " + std::to_string(recorder->metaData.runId)), 0)
        << "a refused upload is logged";
    EXPECT_EQ(Network::GhostDataPackMetaData(2, 0x07, 1).ToBytes(), (std::vector<uint8_t>{1, 2, 7, 0, 1}));

    // The row, read back after the insert (jobs run in order on the database thread).
    auto read = std::make_shared<Brisko::Database::ReadGhostData>(1);
    database->executeAsync(read);
    ASSERT_TRUE(dbtest::WaitDone(*database, read));
    ASSERT_NE(read->ghostData, nullptr);
    const Brisko::Database::ReadGhostData::GhostData& row = *read->ghostData;
    EXPECT_EQ(row.multiplayerVersion, 1);
    EXPECT_EQ(row.arenaId, 0x107);
    EXPECT_EQ(row.qualifierId, 2);
    EXPECT_EQ(row.spot, 3);
    EXPECT_EQ(row.timestamp, recorder->metaData.timestamp);
    EXPECT_EQ(row.score, 900);
    EXPECT_EQ(row.distance, travelled - 206);
    EXPECT_EQ(row.characterId, static_cast<int32_t>(Enums::Character::Tibbo));
    EXPECT_EQ(row.runId, recorder->metaData.runId);
    // The stored bytes are the real record, read back valid with the row's values and the customization.
    const Brisko::GhostData::GhostDataReader reader(row.rawData.array, false);
    ASSERT_TRUE(reader.IsValid());
    EXPECT_EQ(reader.EventCount(), 2);
    EXPECT_EQ(reader.ReadKnockoutData(1).position.z, 410.0f);
    EXPECT_EQ(reader.events()[1].timestampMicros, 51'000'000) << "cycle 1";
    const Brisko::GhostData::MetaData& stored = reader.metaData;
    EXPECT_EQ(stored.multiplayerVersion, 1);
    EXPECT_EQ(stored.multiplayerArenaId, row.arenaId);
    EXPECT_EQ(stored.qualifierId, row.qualifierId);
    EXPECT_EQ(stored.spot, row.spot);
    EXPECT_EQ(stored.timestamp, row.timestamp);
    EXPECT_EQ(stored.score, row.score);
    EXPECT_EQ(stored.runLength, row.distance);
    EXPECT_EQ(static_cast<int32_t>(stored.characterId), row.characterId);
    EXPECT_EQ(stored.runId, row.runId);
    EXPECT_EQ(stored.runDurationMillis, 61234);
    EXPECT_EQ(stored.customizationSlotChoices, recorder->metaData.customizationSlotChoices);
    EXPECT_EQ(stored.customizationSlotColors, recorder->metaData.customizationSlotColors);
    char line[96];
    // The checksum comes from the bytes read back, so a match ties the printed line to what was
    // really stored. The text needs at most 68 characters even with a 20-digit size, so 96 are
    // enough.
    std::snprintf(line, sizeof line, "ghost run recorded events 2 bytes %zu crc %08x\n", row.rawData.array.size(),
                  static_cast<unsigned>(Brisko::GhostData::GhostDataRecorder::ReplayChecksum(row.rawData.array)));
    EXPECT_NE(printed.find(line), std::string::npos) << printed;
    hub_->ghostDataRecorder.reset();
}

TEST_F(RaceRunEndTest, KnockedOutBotsLongEnoughAreStoredWithNegativeRunIds) {
    dbtest::TempFolder folder;
    std::unique_ptr<Brisko::Database::Database> database = dbtest::StartDatabase();
    ASSERT_TRUE(dbtest::Boot(*database));
    features_->saveBotGhostDatas = true;
    // The limit applies to the distance after the start offset is taken off: 302 less 2 is 300 and
    // passes, while 150 less 2 is 148 and falls short.
    features_->botMinDistanceToSave = 200;
    level_->runDurationMicros = 40'000'000;
    struct Bot {
        const char* name;
        float travelled;
        bool knockedOut;
    };
    // Spot 1, cycle 0: a start offset of 2.
    const Bot bots[] = {{"long enough", 302.0f, true}, {"too short", 150.0f, true}, {"not knocked out", 500.0f, false}};
    std::vector<std::shared_ptr<Brisko::GhostData::GhostDataRecorder>> recorders;
    for (const Bot& bot : bots) {
        engine::GameObject* object = engine::GameObject::Create(bot.name);
        object->SetActive(false);
        auto* controller = object->AddComponent<MainCharacterController>();
        auto* runner = object->AddComponent<BasicRunnerController>();
        controller->characterType = Enums::CharacterType::Bot;
        controller->BasicRunner = runner;
        runner->MainController = controller;
        runner->DistanceTravelledCounter = bot.travelled;
        Brisko::GhostData::MetaData meta;
        meta.spot = 1;
        meta.score = 77;
        auto recorder = std::make_shared<Brisko::GhostData::GhostDataRecorder>(meta, 0);
        // Having a knockout event is what counts, so empty data at time 0 is enough. The third bot
        // has run the farthest but lacks the event.
        if (bot.knockedOut) recorder->Knockout_Pos3_AnimId_Vel3(0, {});
        controller->ghostDataRecorder = recorder;
        recorders.push_back(recorder);
        // The bots are reached through this list when the run ends, so one RunEnded call for the
        // player handles them all.
        level_->multiplayerController->multiplayerCharacters.push_back(object->transform());
    }
    level_->RunEnded(GAME_RESULT::death);
    EXPECT_EQ(recorders[0]->metaData.runLength, 300);
    EXPECT_EQ(recorders[0]->metaData.runDurationMillis, 40000);
    // A bot that ran too short still has its record finished, so the length is filled in, but no
    // row is written. A bot without a knockout is passed over earlier and keeps 0.
    EXPECT_EQ(recorders[1]->metaData.runLength, 148);
    EXPECT_EQ(recorders[2]->metaData.runLength, 0) << "skipped";

    auto first = std::make_shared<Brisko::Database::ReadGhostData>(1);
    auto second = std::make_shared<Brisko::Database::ReadGhostData>(2);
    database->executeAsync(first);
    database->executeAsync(second);
    // Waiting for the second read covers the first as well, since the database thread takes its
    // jobs in order.
    ASSERT_TRUE(dbtest::WaitDone(*database, second));
    ASSERT_NE(first->ghostData, nullptr);
    EXPECT_EQ(first->ghostData->distance, 300);
    EXPECT_EQ(first->ghostData->score, 77);
    EXPECT_EQ(first->ghostData->multiplayerVersion, 1);
    EXPECT_LE(first->ghostData->runId, -1) << "a bot's run id is negative";
    EXPECT_TRUE(Brisko::GhostData::GhostDataReader(first->ghostData->rawData.array, false).IsValid());
    EXPECT_EQ(second->ghostData, nullptr) << "only one bot was stored";
}

// The smallest 64-bit value has no positive counterpart, so negating it would overflow; it maps to
// 1, as 0 does. One above it is the first that can be negated, and it gives the largest value. The
// positive range leaves negative ids free for bots.
TEST(RunIdTest, ARunIdIsThePositiveSizeOfTheDrawAndAtLeastOne) {
    struct Case {
        int64_t draw;
        int64_t id;
    };
    const Case cases[] = {
        {0, 1}, {1, 1}, {-1, 1}, {std::numeric_limits<int64_t>::min(), 1}, {2, 2}, {-5, 5},
        {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max()},
        {std::numeric_limits<int64_t>::min() + 1, std::numeric_limits<int64_t>::max()},
    };
    for (const Case& k : cases) EXPECT_EQ(LevelController::RunIdFromDraw(k.draw), k.id) << k.draw;
    engine::MT19937 generator(5);
    for (int i = 0; i < 1000; ++i) EXPECT_GE(LevelController::GetRandomRunId(generator), 1);
}

// ---- the stunt-jump tip ----

TEST_F(RunEndLevelTest, TheStuntJumpTipAppearsWithin70UnitsAndGoesOnceThePlayerIsPast) {
    // A null block is accepted and ignored.
    level_->ShowStuntJumpTip(nullptr);
    Block* block = AddActiveBlock(level_, 100.0f, 5);
    level_->ShowStuntJumpTip(block);  // no stunt areas: nothing
    Frames(3);
    EXPECT_EQ(engine::GameObject::Find("Stunt_Jump_Tip(Clone)"), nullptr);

    engine::GameObject* area = engine::GameObject::Create("StuntArea");
    // Passing false keeps the local position, so the area lands on the block's start at z 100 and
    // does not stay at the world origin.
    area->transform()->SetParent(block->transform(), false);
    auto* asset = area->AddComponent<LaneAsset>();
    asset->LaneType = Enums::LaneType::Stunt;
    auto* box = area->AddComponent<engine::BoxCollider>();
    box->size(engine::Vector3(2.5f, 2.0f, 6.0f));
    // Centre and size put the box from -1.25 to 1.25 in x, 0 to 2 in y and 0 to 6 in z. Its far
    // top corner is thus (1.25, 2, 6) in the block, which is z 106 in the world.
    box->center(engine::Vector3(0.0f, 1.0f, 3.0f));
    block->stuntAreas = std::make_unique<std::vector<engine::Ptr<LaneAsset>>>();
    block->stuntAreas->push_back(asset);
    level_->ShowStuntJumpTip(block);
    Frames(3);
    EXPECT_EQ(engine::GameObject::Find("Stunt_Jump_Tip(Clone)"), nullptr) << "hidden while the player is far";
    // From z 40 the tip at 106 is 66 away and inside the 70 units; from z 0 it was 106 away.
    // Moving to 107 below puts the player one unit past it.
    player_->transform()->position(engine::Vector3(0.0f, 0.0f, 40.0f));
    Frames(1);
    engine::GameObject* tip = engine::GameObject::Find("Stunt_Jump_Tip(Clone)");
    ASSERT_NE(tip, nullptr) << "shown 66 units ahead";
    EXPECT_EQ(tip->transform()->position(), engine::Vector3(1.25f, 2.0f, 106.0f)) << "at the box's top corner";
    player_->transform()->position(engine::Vector3(0.0f, 0.0f, 107.0f));
    Frames(2);
    EXPECT_EQ(engine::GameObject::Find("Stunt_Jump_Tip(Clone)"), nullptr) << "gone once passed";
}

// ---- crash-report text ----

TEST_F(RunEndLevelTest, TheBlockTextNamesThePlayersBlockAndTheNextOneOnItsRoute) {
    EXPECT_FALSE(LevelController::GetCurrentBlockString().has_value()) << "no block under the player";
    Block* first = AddActiveBlock(level_, 0.0f, 5);
    first->gameObject()->name("STREET_003_A_Oth");
    // Stands at the same z as the next block and is added before it, so a search by position alone
    // would find it first. The alternative-route mark is what keeps it out of the text.
    Block* side = AddActiveBlock(level_, 30.0f, 4);
    side->gameObject()->name("Side");
    side->AlternativeRoute = true;
    Block* next = AddActiveBlock(level_, 30.0f, 4);
    next->gameObject()->name("STREET_004_A_Cor");
    next->MyBlockTemplate->TransitionBlock = true;
    // The height of 2.25 lies exactly between two one-decimal values and is printed as 2.2, which
    // fits rounding a tie to the even digit.
    next->transform()->position(engine::Vector3(0.0f, 2.25f, 30.0f));
    player_->transform()->position(engine::Vector3(0.0f, 0.0f, 12.5f));
    // The player at 12.5 is inside the first block, whose 5 pieces span 0 to 30. The next block's
    // 4 pieces add 24, giving 54, and its transition mark adds the closing tr.
    EXPECT_EQ(LevelController::GetCurrentBlockString().value_or("none"), "STREET_003_A_Oth z0.0->30.0 y0.0 STREET_004_A_Cor z30.0->54.0 y2.2 tr");
}

}  // namespace
}  // namespace level_test
