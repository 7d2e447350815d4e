// The site template: sorting its blocks into lists, the weight records and their link to the tuning
// asset, dealing the deck (difficulty caps, mirroring, shuffle and cut, fixed lists of missions and
// races), taking the next block for a speed step, the starting and site-change look-ups, the extra assets
// and the path rules of the theme asset; the table limits and the empty site.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Missions.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/RoutineScheduler.h"
#include "level/LevelTestFixture.h"
#include "level/ThemeInfoAsset.h"
#include "support/CountingAllocator.h"

namespace level_test {
namespace {

using Enums::BlockDifficulty;
using Enums::BlockFlags;
using Enums::BlockIdentifier;
using Enums::BlockType;
using Enums::Site;
using Enums::UsingPredefinedBlocks;

// Index of the random generator that the tests hand to the calls that draw. Seed(n) gives this
// generator exactly n, because its offset is zero.
constexpr uint8_t kGen = 0;

// Turns a plain number into an identifier, so a test can name blocks by small numbers and compare
// them as integers.
BlockIdentifier Id(int32_t n) { return static_cast<BlockIdentifier>(n); }

// Builds a block with neutral settings. The zero speed bounds mean no bound: a block with minSpeed
// 2 and maxSpeed 0 is still taken at step 4 further down.
BlockTemplate Made(int32_t id, BlockType type = BlockType::Default, BlockDifficulty difficulty = BlockDifficulty::Easy,
                   BlockFlags flags = BlockFlags::None, uint8_t minSpeed = 0, uint8_t maxSpeed = 0) {
    BlockTemplate block(Site::Zodirozo_Zoredev, Id(id), type, Site::None, Site::None, difficulty, minSpeed, maxSpeed, flags, 5, 3,
                        {}, {}, {}, {}, {});
    // Without this flag sorting leaves the block out, as block 102 shows in the first test, and a
    // deck built from such blocks would come out empty.
    block.UsedInGame = true;
    return block;
}

// A site change to `target` (and `target2`).
BlockTemplate Change(int32_t id, BlockType type, Site target, Site target2 = Site::None, BlockFlags flags = BlockFlags::None) {
    // Starts from an ordinary block and sets the targets afterwards. Difficulty None is passed
    // because the sorting tests look at type, flags and targets.
    BlockTemplate block = Made(id, type, BlockDifficulty::None, flags);
    block.TargetSite = target;
    block.TargetSite2 = target2;
    return block;
}

// Shared ground for the tests below: one level with both block tables replaced by small ones,
// known seeds and no deck limit. A test fills the tables through Use() before it deals or looks
// anything up.
class SiteTemplateTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        level_ = CreateLevel();
        // Stops the level's own start-up routine, so that it cannot go on working on the site
        // while a test runs. The expectation also proves that the routine was there to stop.
        EXPECT_TRUE(engine::StopCoroutine(*level_, level_->InitializeCoroutine));
        Seed(7);
        levelTable_ = engine::ScriptableObject::CreateInstance<BlockInfo>();
        transitionTable_ = engine::ScriptableObject::CreateInstance<BlockInfo>();
        // The site gets plain pointers, so the shared pointers in the fixture have to keep the
        // tables alive for as long as the site is used.
        site_->LevelBlockInfo = levelTable_.get();
        site_->TransitionBlocks = transitionTable_.get();
        // Zero means no limit on the deck, so the dealt sizes below can be counted in full. The
        // cutting test sets its own limits.
        tuning_->siteValues.maxBlocksInAvailableList = 0;
        lanes_ = engine::ScriptableObject::CreateInstance<LaneObjectInfoAsset>();
        loader_->laneObjectInfoAsset = lanes_.get();
    }

    // Replaces every generator, which restarts its sequence. Generator i gets seed + i, so Seed(7)
    // gives 7, 8, 9 and so on. Tests call it twice with one number to replay the same draws.
    void Seed(uint32_t seed) {
        for (size_t i = 0; i < level_->randGens.size(); ++i)
            level_->randGens[i] = std::make_unique<engine::MT19937>(seed + static_cast<uint32_t>(i));
    }

    // The tables, then sorted.
    void Use(std::vector<BlockTemplate> level, std::vector<BlockTemplate> transitions = {}) {
        // Both tables are replaced together, so a call without transitions empties that table.
        // References and block pointers from an earlier Use() are no longer valid afterwards.
        levelTable_->Blocks = std::move(level);
        transitionTable_->Blocks = std::move(transitions);
        // The index lists describe the tables as they were when last sorted, so sorting has to
        // follow each replacement.
        site_->CategorizeBlocks();
    }

    // Refers into the table itself, so a test sees the flags that sorting and dealing write. The
    // index is the position in the table, not the identifier.
    BlockTemplate& Level(size_t i) { return levelTable_->Blocks[i]; }
    BlockTemplate& Transition(size_t i) { return transitionTable_->Blocks[i]; }

    // The identifiers of the deck's entries.
    std::vector<int32_t> Deck() const {
        // Reads the deck in its stored order without taking anything from it. Entries are table
        // codes, so each goes through GetBlock to become an identifier; -1 stands for an entry
        // that names no block.
        std::vector<int32_t> ids;
        for (const int16_t entry : site_->BlocksAvailable) {
            const BlockTemplate* block = site_->GetBlock(entry);
            ids.push_back(block != nullptr ? static_cast<int32_t>(block->BlockIdentifier) : -1);
        }
        return ids;
    }

    // Takes a block out of the deck, and may deal new decks on the way, so each call changes the
    // site's state. A result of -1 means that no block was given.
    int32_t Next(uint8_t speed = 1) {
        const BlockTemplate* block = site_->GetNextBlock(kGen, speed);
        return block != nullptr ? static_cast<int32_t>(block->BlockIdentifier) : -1;
    }

    // A run of a mission with the fixed list `blocks`.
    Mission& MissionRun(std::vector<BlockIdentifier> blocks, int32_t completion = 0,
                        Enums::MissionFlags flags = Enums::MissionFlags::None) {
        // A new asset for each call, so a test can change the list, the flags or the completion
        // halfway. The reference returned from an earlier call dies with the earlier asset.
        missions_ = engine::ScriptableObject::CreateInstance<MissionsAsset>();
        Mission mission;
        mission.PredefinedBlocks = std::move(blocks);
        mission.completion = completion;
        mission.Flags = flags;
        missions_->Missions.push_back(mission);
        loader_->missionsAsset = missions_.get();
        stats().PlayMode = Enums::PLAYMODE::mission;
        stats().MissionType(Enums::MissionType::Run);
        stats().CurrentMissionIndex(0);
        // Set back to Yes each time, because a list that runs once leaves StoppedUsing behind.
        site_->predefinedBlocksUsed = UsingPredefinedBlocks::Yes;
        return missions_->Missions.front();
    }

    // The level is a plain pointer, while the assets below are held by shared pointers: the site
    // and the loader store bare addresses of them, so the fixture has to keep them alive through
    // the test.
    LevelController* level_ = nullptr;
    std::shared_ptr<BlockInfo> levelTable_;
    std::shared_ptr<BlockInfo> transitionTable_;
    std::shared_ptr<LaneObjectInfoAsset> lanes_;
    std::shared_ptr<MissionsAsset> missions_;
    std::shared_ptr<Multiplayer> race_;
};

// ---- sorting ----

TEST_F(SiteTemplateTest, BlocksAreSortedIntoTheirListsByTypeAndTheIndexesCodeTheTable) {
    // Index 1 is marked unused below and index 5 is a junction, which has no place among level
    // blocks. With the two starting blocks and the ending block also sorted elsewhere, just 2 and
    // 3 remain as ordinary blocks.
    std::vector<BlockTemplate> level = {Made(101, BlockType::StartingBlock), Made(102), Made(103, BlockType::Corridor),
                                        Made(104, BlockType::Plug), Made(105, BlockType::EndingBlock),
                                        Made(106, BlockType::Junction_Right), Made(107, BlockType::StartingBlock)};
    level[1].UsedInGame = false;
    Use(level, {Change(120, BlockType::Junction_Left, Site::Raridedu_Rooftops),
                Change(121, BlockType::LowLaneEntrance, Site::Raridedu_Rooftops, Site::None, BlockFlags::EndOfRoad),
                Change(122, BlockType::HighLaneEntrance, Site::Highway_Airport),
                Change(123, BlockType::SiteEntrance, Site::Highway_Airport, Site::Raridedu_Rooftops),
                Made(124, BlockType::EndingBlock), Made(125, BlockType::FreeRunCheckpoint), Made(126, BlockType::FreeRunCheckpoint),
                Made(127, BlockType::Stunt), Made(128, BlockType::Stunt, BlockDifficulty::None, BlockFlags::StuntLanesOnly),
                Made(129, BlockType::Corridor), Change(130, BlockType::Junction_LeftAndRight, Site::None)});

    EXPECT_EQ(site_->StartingBlockIndexes, (std::vector<uint8_t>{0, 6}));
    EXPECT_EQ(site_->AllLevelBlockIndexes, (std::vector<uint8_t>{2, 3}));
    // Signed entries tell the tables apart: a level block keeps its index, and a transition block
    // is stored as -(index + 1). Transition index 4 becomes -5 and level index 4 stays 4; the
    // extra one keeps transition index 0 apart from level index 0.
    EXPECT_EQ(site_->EndingBlockIndexes, (std::vector<int8_t>{-5, 4})) << "the transition table is sorted first";
    EXPECT_EQ(site_->OptionalSiteChangeIndexes, (std::vector<uint8_t>{0, 2}));
    // Index 1 is forced through its EndOfRoad flag, 3 through the type SiteEntrance, and 10
    // through being a junction to both sides. Indexes 0 and 2 leave a way onward and are optional.
    EXPECT_EQ(site_->ForcedSiteChangeIndexes, (std::vector<uint8_t>{1, 3, 10}));
    EXPECT_EQ(site_->AllTransitionBlockIndexes, (std::vector<uint8_t>{0, 1, 2, 3, 10}));
    // The stunt block with the StuntLanesOnly flag, index 8, is kept in its own field and stays
    // out of this list.
    EXPECT_EQ(site_->StuntBlockIndexes, (std::vector<uint8_t>{7}));
    EXPECT_EQ(site_->StuntLanesOnly, 8);
    EXPECT_EQ(site_->CheckpointBlockIndex, 6) << "a later checkpoint block replaces an earlier one";
    // Targets in order of first appearance; the second target is not collected.
    EXPECT_EQ(site_->TransitionsToSites, (std::vector<Site>{Site::Raridedu_Rooftops, Site::Highway_Airport}));
    EXPECT_EQ(site_->TransitionsToSitesOptional, (std::vector<Site>{Site::Raridedu_Rooftops, Site::Highway_Airport}));
    // Index 10 has the target None and adds nothing here, although the block itself is in the
    // forced list.
    EXPECT_EQ(site_->TransitionsToSitesForced, (std::vector<Site>{Site::Raridedu_Rooftops, Site::Highway_Airport}));

    EXPECT_EQ(Level(3).MyIndex, 3);
    // The same coding as in the lists: transition index 2 gives -(2 + 1) = -3.
    EXPECT_EQ(Transition(2).MyIndex, -3);
    EXPECT_TRUE(Transition(0).TransitionBlock);
    EXPECT_FALSE(Transition(5).TransitionBlock) << "checkpoint blocks stay ordinary";
    EXPECT_FALSE(Transition(7).TransitionBlock) << "so do stunt blocks";
    EXPECT_EQ(log.count("unhandled blockType 1 index 5 identifier 106"), 1);
    EXPECT_EQ(log.count("Unhandled BlockType Corridor site Zodirozo_Zoredev transition index 9 identifier 129"), 1);

    // Another transition table (an A/B test group's) without checkpoint and stunt blocks.
    Use(level, {Change(140, BlockType::Junction_Right, Site::Highway_Airport)});
    EXPECT_EQ(site_->CheckpointBlockIndex, -1);
    EXPECT_EQ(site_->StuntLanesOnly, -1);
    EXPECT_EQ(site_->OptionalSiteChangeIndexes, (std::vector<uint8_t>{0}));
}

// The lists store their indexes in bytes. Unsigned entries reach 255; signed ones reach 127, since
// the negative half codes the transition table. Blocks beyond these ranges have to be dropped,
// because a wrapped index would name a different block.
TEST_F(SiteTemplateTest, TablesPastTheByteListsLeaveTheirLastBlocksOutInsteadOfWrapping) {
    // 257 ordinary blocks: block 256 would be index 0 again in a byte list.
    std::vector<BlockTemplate> level;
    for (int32_t i = 0; i < 257; ++i) level.push_back(Made(1000 + i, BlockType::Default, BlockDifficulty::None));
    // An ending block past 127, and a checkpoint and a stunt-lanes block past 127 of the transitions.
    level[200] = Made(5000, BlockType::EndingBlock);
    std::vector<BlockTemplate> transitions;
    for (int32_t i = 0; i < 131; ++i) transitions.push_back(Made(6000 + i, BlockType::Junction_Right));
    transitions[129] = Made(7000, BlockType::FreeRunCheckpoint);
    transitions[130] = Made(7001, BlockType::Stunt, BlockDifficulty::None, BlockFlags::StuntLanesOnly);
    Use(level, transitions);

    // Of the 256 blocks that fit, index 200 is an ending block and goes elsewhere, which leaves
    // 255.
    EXPECT_EQ(site_->AllLevelBlockIndexes.size(), 255u);
    EXPECT_TRUE(std::find(site_->AllLevelBlockIndexes.begin(), site_->AllLevelBlockIndexes.end(), 0) != site_->AllLevelBlockIndexes.end());
    EXPECT_EQ(site_->AllLevelBlockIndexes.back(), 255);
    EXPECT_EQ(log.count("Level blocks table of site Zodirozo_Zoredev holds 257 blocks; the blocks past 256 are left out"), 1);
    EXPECT_TRUE(site_->EndingBlockIndexes.empty());
    EXPECT_EQ(log.count("Ending block 5000 at level index 200 of site Zodirozo_Zoredev lies past index 127 and is left out"), 1);
    EXPECT_EQ(site_->CheckpointBlockIndex, -1);
    EXPECT_EQ(site_->StuntLanesOnly, -1);
    // Three blocks are reported: the ending block at level index 200, and the checkpoint and the
    // stunt block at transition indexes 129 and 130.
    EXPECT_EQ(log.count("lies past index 127 and is left out"), 3);
    EXPECT_EQ(site_->GetBlock(256), nullptr) << "the block a wrapped entry would name is out of reach";
    // 131 transitions less the two special ones. The last junction has index 128, so the limit of
    // 127 does not apply to this unsigned list.
    EXPECT_EQ(site_->AllTransitionBlockIndexes.size(), 129u);
}

TEST_F(SiteTemplateTest, AMissingTableIsLoggedAndCountsAsEmpty) {
    Use({Made(1, BlockType::StartingBlock), Made(2)});
    site_->TransitionBlocks = nullptr;
    // Sorted a second time on purpose: the table pointer was removed after Use() had sorted, and
    // sorting is what reports the missing table.
    site_->CategorizeBlocks();
    EXPECT_EQ(log.count("No transition blocks table on site Zodirozo_Zoredev: it counts as empty"), 1);
    EXPECT_EQ(site_->StartingBlockIndexes.size(), 1u);
    EXPECT_EQ(site_->AllLevelBlockIndexes.size(), 1u);
    EXPECT_TRUE(site_->AllTransitionBlockIndexes.empty());
    EXPECT_EQ(site_->GetSiteChangeTemplate(kGen, site_->ForcedSiteChangeIndexes, 0), nullptr);
    // No deck was dealt beforehand, so this also shows that the site deals one by itself when its
    // deck is empty.
    EXPECT_EQ(Next(), 2);
}

// ---- weights ----

TEST_F(SiteTemplateTest, WeightsGrowByTheirAddAndFallWhenChosen) {
    // GetAddedWeight adds first and returns the new total, 300 + 100 = 400. The expected values
    // after Chosen fit total * multiplier - add: 400 * 0.25 - 100 = 0 here, and 0 * 0 - 100 = -100
    // for the second record.
    SiteTemplate::RandomWeight weight(100.0f, 0.25f);
    weight.WeightAccumulated = 300.0f;
    EXPECT_EQ(weight.GetAddedWeight(), 400.0f);
    weight.Chosen();
    EXPECT_EQ(weight.WeightAccumulated, 0.0f);
    SiteTemplate::RandomWeight never(100.0f, 0.0f);
    never.Chosen();
    EXPECT_EQ(never.WeightAccumulated, -100.0f);
}

TEST_F(SiteTemplateTest, TheTuningAssetsWeightRecordsAreSharedWithTheTemplatesAndMissingOnesArePrimed) {
    auto pick = std::make_shared<SiteTemplate::RandomWeight>(1.0f, 0.5f);
    tuning_->siteValues.sites[0].WeightPickByRandom = pick;
    // A deliberate mismatch. The log line for template index 2 names this entry's site, so
    // template index i is paired with tuning entry i - 1.
    tuning_->siteValues.sites[1].site = Site::Highway_Airport;
    auto other = engine::ScriptableObject::CreateInstance<SiteTemplate>();
    other->site = Site::Raridedu_Rooftops;
    loader_->SiteTemplates[2] = other.get();
    loader_->LinkValuesFromGeneralConfigs();
    EXPECT_EQ(log.count("site arrays mismatch at index 2 Raridedu_Rooftops Highway_Airport"), 1);
    EXPECT_EQ(site_->WeightPickByRandom, pick);

    site_->ResetRunValues();
    EXPECT_EQ(site_->WeightPickByRandom, pick) << "a linked record is kept";
    // The reset starts the total at three times the record's add: 3 * 1 = 3 for the linked record,
    // and 3 * 100 = 300 for the primed one below.
    EXPECT_EQ(pick->WeightAccumulated, 3.0f);
    ASSERT_TRUE(site_->WeightOptionalTransition && site_->WeightForcedTransition);
    EXPECT_EQ(site_->WeightOptionalTransition->WeightAdd, 100.0f);
    EXPECT_EQ(site_->WeightOptionalTransition->WeightMultOnChoose, 0.25f);
    EXPECT_EQ(site_->WeightForcedTransition->WeightAccumulated, 0.0f);
    pick->GetAddedWeight();
    // Adding through the test's own pointer shows up in the tuning asset, 3 + 1 = 4. A copy made
    // when linking would still read 3.
    EXPECT_EQ(tuning_->siteValues.sites[0].WeightPickByRandom->WeightAccumulated, 4.0f) << "one record, seen from both";

    // This template got no record from the asset, so the reset has to create one with default
    // values.
    other->ResetRunValues();
    EXPECT_EQ(other->WeightPickByRandom->WeightAdd, 100.0f);
    EXPECT_EQ(other->WeightPickByRandom->WeightMultOnChoose, 0.0f);
    EXPECT_EQ(other->WeightPickByRandom->WeightAccumulated, 300.0f);
}

// ---- dealing ----

TEST_F(SiteTemplateTest, MirrorableBlocksAreDealtTwiceAndMovingOnesOnlyWhenAllowed) {
    // Block 3 moves sideways and is dealt once, while the other two are dealt in two copies each.
    // The two flags are combined through their integer values.
    Use({Made(1), Made(2), Made(3, BlockType::Default, BlockDifficulty::Easy,
                                static_cast<BlockFlags>(static_cast<int32_t>(BlockFlags::ContainsMoving) |
                                                        static_cast<int32_t>(BlockFlags::ContainsSidewaysMoving)))});
    site_->LoadBlocksToBeUsed(kGen, true, false);
    std::vector<int32_t> deck = Deck();
    // Dealing shuffles, so the decks are sorted before they are compared by content.
    std::sort(deck.begin(), deck.end());
    EXPECT_EQ(deck, (std::vector<int32_t>{1, 1, 2, 2, 3}));
    // The second argument says whether moving blocks are allowed. With false, block 3 drops out
    // and the four copies of blocks 1 and 2 remain.
    site_->LoadBlocksToBeUsed(kGen, false, false);
    deck = Deck();
    std::sort(deck.begin(), deck.end());
    EXPECT_EQ(deck, (std::vector<int32_t>{1, 1, 2, 2}));
}

TEST_F(SiteTemplateTest, AFreeRunsNamedDeckHoldsOnlyItsBlocksPastTheCapsAndOtherModesIgnoreIt) {
    // 201 Normal blocks: the cap of 200 would leave the last one out of an ordinary deck.
    std::vector<BlockTemplate> level;
    for (int32_t i = 0; i < 201; ++i) level.push_back(Made(1000 + i, BlockType::Default, BlockDifficulty::Normal));
    level.push_back(Made(2000, BlockType::Default, BlockDifficulty::Easy, BlockFlags::ContainsMoving));
    Use(level);
    // 1200 is the 201st Normal block, the one an ordinary deck would lose to the cap; 77 matches
    // no block in the table.
    SiteTemplate::freeRunDeck = {Id(1200), Id(1003), Id(2000), Id(77)};
    stats().PlayMode = Enums::PLAYMODE::free_run;
    site_->LoadBlocksToBeUsed(kGen, true, false);
    std::vector<int32_t> deck = Deck();
    std::sort(deck.begin(), deck.end());
    EXPECT_EQ(deck, (std::vector<int32_t>{1003, 1003, 1200, 1200, 2000, 2000})) << "a name of no block deals nothing";
    site_->LoadBlocksToBeUsed(kGen, false, false);
    deck = Deck();
    std::sort(deck.begin(), deck.end());
    EXPECT_EQ(deck, (std::vector<int32_t>{1003, 1003, 1200, 1200})) << "moving blocks stay out where the run allows none";

    stats().PlayMode = Enums::PLAYMODE::multiplayer;
    site_->LoadBlocksToBeUsed(kGen, true, false);
    // 200 Normal blocks under the cap and the one Easy block, each in two copies: 402 entries.
    // Block 2000 moves but not sideways, so it is doubled as well.
    EXPECT_EQ(site_->BlocksAvailable.size(), 200u * 2 + 2) << "a race's deck is the ordinary one";
    // The named deck is static and outlives this test, so it has to be emptied or later tests in
    // free run would deal from it.
    SiteTemplate::freeRunDeck.clear();
}

TEST_F(SiteTemplateTest, EachDifficultyCapsTheDeck) {
    struct Case {
        BlockDifficulty difficulty;
        int32_t blocks;
        size_t dealt;
    };
    // Normal goes one past its cap of 200. The case None uses 256 blocks, the most that the byte
    // list can index, so the 255 comes from the cap and not from the table limit. VeryHard shows
    // 150 blocks dealt without a loss.
    for (const Case& c : {Case{BlockDifficulty::Normal, 201, 200}, Case{BlockDifficulty::None, 256, 255},
                          Case{BlockDifficulty::VeryHard, 150, 150}}) {
        SCOPED_TRACE(engine::EnumToString(c.difficulty));
        std::vector<BlockTemplate> level;
        // Mirroring is switched off so that each block is dealt once and the deck size equals the
        // number of blocks.
        for (int32_t i = 0; i < c.blocks; ++i) level.push_back(Made(1000 + i, BlockType::Default, c.difficulty, BlockFlags::DisableMirroring));
        Use(level);
        site_->LoadBlocksToBeUsed(kGen, true, false);
        EXPECT_EQ(site_->BlocksAvailable.size(), c.dealt);
        if (c.dealt < static_cast<size_t>(c.blocks)) {
            const std::vector<int32_t> deck = Deck();
            EXPECT_TRUE(std::find(deck.begin(), deck.end(), 1000 + c.blocks - 1) == deck.end()) << "the last block is the one left out";
        }
    }
}

TEST_F(SiteTemplateTest, TheShuffledDeckIsCutToTheTuningsLimit) {
    Use({Made(1), Made(2), Made(3), Made(4)});
    Seed(11);
    site_->LoadBlocksToBeUsed(kGen, true, false);
    const std::vector<int16_t> full = site_->BlocksAvailable;
    ASSERT_EQ(full.size(), 8u);
    std::vector<int16_t> sorted = full;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int16_t>{0, 0, 1, 1, 2, 2, 3, 3}));

    tuning_->siteValues.maxBlocksInAvailableList = 3;
    // Seeded again before each deal, because the deal before has moved the generator on. With
    // equal draws the limited deck must be the start of the full one, which shows that the cut
    // comes after the shuffle.
    Seed(11);
    site_->LoadBlocksToBeUsed(kGen, true, false);
    EXPECT_EQ(site_->BlocksAvailable, (std::vector<int16_t>(full.begin(), full.begin() + 3)));

    // The full deck has 4 * 2 = 8 entries, so 9 lies just above it.
    tuning_->siteValues.maxBlocksInAvailableList = 9;
    Seed(11);
    site_->LoadBlocksToBeUsed(kGen, true, false);
    EXPECT_EQ(site_->BlocksAvailable, full) << "a limit above the deck cuts nothing";
}

TEST_F(SiteTemplateTest, TheShuffleDrawsOncePerPositionFromTheGenerator) {
    std::vector<int16_t> list = {0, 1, 2, 3, 4};
    Seed(3);
    SiteTemplate::shuffleAvailableBlocks(list, kGen);
    Seed(3);
    std::vector<int16_t> expected = {0, 1, 2, 3, 4};
    // The expected order is worked out by hand: position p is swapped with one drawn from p up to
    // 4. RandomInt includes both ends, so the offset 4 - p can reach the last element.
    for (int32_t p = 0; p < 5; ++p) std::swap(expected[static_cast<size_t>(p + LevelController::RandomInt(0, 4 - p, kGen))], expected[static_cast<size_t>(p)]);
    EXPECT_EQ(list, expected);
    // The last position draws too (its range is 0 to 0): what follows on the generator is the same.
    const int32_t after = LevelController::RandomInt(0, 1000, kGen);
    Seed(3);
    list = {0, 1, 2, 3, 4};
    SiteTemplate::shuffleAvailableBlocks(list, kGen);
    EXPECT_EQ(LevelController::RandomInt(0, 1000, kGen), after);
}

TEST_F(SiteTemplateTest, TheSameSeedDealsTheSameDecksAndMirrorFlags) {
    auto deal = [this](uint32_t seed) {
        // The table is built anew for each run, so Mirrored flags from the run before cannot leak
        // into the comparison.
        Use({Made(1), Made(2), Made(3), Made(4), Made(5), Made(6, BlockType::Plug), Made(7, BlockType::Corridor)});
        Seed(seed);
        std::vector<std::vector<int32_t>> decks;
        for (int i = 0; i < 10; ++i) {
            site_->LoadBlocksToBeUsed(kGen, true, false);
            std::vector<int32_t> deck = Deck();
            // The flags are appended to the deck as 0 and 1, so one comparison covers both the
            // order and the mirroring. Block identifiers alone would not show a different mirror
            // choice.
            for (const BlockTemplate& block : levelTable_->Blocks) deck.push_back(block.Mirrored ? 1 : 0);
            decks.push_back(deck);
        }
        return decks;
    };
    const auto first = deal(42);
    EXPECT_EQ(deal(42), first);
    // Ten decks are compared together, which makes an accidental match between two seeds very
    // unlikely.
    EXPECT_NE(deal(43), first);
}

// ---- taking ----

TEST_F(SiteTemplateTest, BlocksAreTakenFromTheEndOfTheDeckWhenTheirSpeedStepFits) {
    Use({Made(1, BlockType::Default, BlockDifficulty::Easy, BlockFlags::None, 2, 0),
         Made(2, BlockType::Default, BlockDifficulty::Easy, BlockFlags::None, 5, 0),
         Made(3, BlockType::Default, BlockDifficulty::Easy, BlockFlags::None, 0, 3), Made(4)});
    // The deck is written by hand, so no shuffle is involved. Entry i names the block with
    // identifier i + 1.
    site_->BlocksAvailable = {0, 1, 2, 3};
    EXPECT_EQ(Next(4), 4) << "the last entry first";
    // Searching back from the end, entry 2 fails with its maximum 3, entry 1 fails with its
    // minimum 5, and entry 0 fits with its minimum 2. The entries passed over stay in the deck in
    // their order.
    EXPECT_EQ(Next(4), 1) << "step 4 passes over MinSpeed 5 and MaxSpeed 3";
    EXPECT_EQ(site_->BlocksAvailable, (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(Next(3), 3) << "both bounds are included";
    EXPECT_EQ(Next(5), 2);
}

TEST_F(SiteTemplateTest, WhenNoBlockFitsTheSpeedStepFiveDecksAreDealtAndTheFirstEntryOfTheLastIsTaken) {
    // Both blocks need step 9, so at step 1 no deck can satisfy the call, however often it is
    // dealt.
    Use({Made(1, BlockType::Default, BlockDifficulty::Easy, BlockFlags::None, 9, 0),
         Made(2, BlockType::Default, BlockDifficulty::Easy, BlockFlags::None, 9, 0)});
    // The deck as it is before the call, then the five that the passes deal.
    Seed(5);
    // Plays the deals ahead: one for the deck present before the call and five for its passes.
    // What is left is the fifth deck of the passes, which the real call must reach from the same
    // seed.
    for (int i = 0; i < 6; ++i) site_->LoadBlocksToBeUsed(kGen, true, false);
    const std::vector<int16_t> fifth = site_->BlocksAvailable;

    Seed(5);
    site_->LoadBlocksToBeUsed(kGen, true, false);
    const BlockTemplate* block = site_->GetNextBlock(kGen, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block, site_->GetBlock(fifth.front()));
    // The fallback entry comes from the front, unlike a fitting one, and is removed from the deck
    // as well.
    EXPECT_EQ(site_->BlocksAvailable, (std::vector<int16_t>(fifth.begin() + 1, fifth.end())));
    EXPECT_EQ(log.count("no block found Zodirozo_Zoredev speed 1"), 1);
}

TEST_F(SiteTemplateTest, TakingBlocksFromADealtDeckAllocatesNothing) {
    std::vector<BlockTemplate> level;
    // Half the blocks stop at step 2, so the steps 3 and 4 below also have to search past entries
    // that do not fit.
    for (int32_t i = 0; i < 12; ++i) level.push_back(Made(100 + i, BlockType::Default, BlockDifficulty::Easy, BlockFlags::None, 0, i < 6 ? 0 : 2));
    Use(level);
    // Dealt once before counting, so the deck's storage has already grown; the new decks inside
    // the loop have to reuse it.
    site_->LoadBlocksToBeUsed(kGen, true, false);
    int32_t missing = 0;
    tibbo::test::AllocationCounter counter;
    for (int i = 0; i < 60; ++i) missing += site_->GetNextBlock(kGen, static_cast<uint8_t>(1 + i % 4)) == nullptr ? 1 : 0;
    // Read before the expectations, so that any memory the test macros take is not counted.
    const uint64_t allocations = counter.count();
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(allocations, 0u) << "60 blocks over several new decks";
}

TEST_F(SiteTemplateTest, ARaceDeckIsARingOfTheCheckpointAndTheArenaBlocks) {
    Use({Made(1), Made(2), Made(3)}, {Change(20, BlockType::Junction_Right, Site::Raridedu_Rooftops), Made(21, BlockType::FreeRunCheckpoint)});
    race_ = engine::ScriptableObject::CreateInstance<Multiplayer>();
    race_->Qualifiers.resize(2);
    race_->Qualifiers[1].arenas.resize(2);
    race_->Qualifiers[1].arenas[1].blocks = {Id(3), Id(1)};
    loader_->multiplayer = race_.get();
    stats().PlayMode = Enums::PLAYMODE::multiplayer;
    stats().multiplayerQualifierIndex = 1;
    // Arena ids count from one: id 2 selects arenas[1], whose blocks are 3 and 1.
    stats().multiplayerArenaId = 2;
    std::vector<int32_t> taken;
    for (int i = 0; i < 7; ++i) taken.push_back(Next(200));
    // The checkpoint leads each round, followed by the arena's blocks in their listed order. The
    // step 200 passed above has no influence.
    EXPECT_EQ(taken, (std::vector<int32_t>{21, 3, 1, 21, 3, 1, 21}));
    EXPECT_EQ(site_->predefinedBlocksUsed, UsingPredefinedBlocks::Yes);
    EXPECT_FALSE(Level(0).Mirrored || Level(2).Mirrored);

    // An arena outside the tables is logged and deals an ordinary deck.
    stats().multiplayerArenaId = 3;
    site_->LoadBlocksToBeUsed(kGen, true, false);
    EXPECT_EQ(log.count("No arena with qualifierIndex: 1 arenaIndex: 2"), 1);
    EXPECT_EQ(site_->BlocksAvailable.size(), 6u);
}

TEST_F(SiteTemplateTest, AMissionsFixedListLoopsUnlessItsFlagSaysOnce) {
    // At run start the fixed list is dealt at once.
    Use({Made(1), Made(2), Made(3), Made(4)});
    MissionRun({Id(3), Id(1)});
    // The last argument marks the start of the run. The fixed list is stored in its written order
    // and taken from the front, whereas an ordinary deck is taken from the end.
    site_->LoadBlocksToBeUsed(kGen, true, true);
    std::vector<int32_t> taken;
    for (int i = 0; i < 5; ++i) taken.push_back(Next(9));
    EXPECT_EQ(taken, (std::vector<int32_t>{3, 1, 3, 1, 3})) << "no speed check on a fixed list";

    MissionRun({Id(3), Id(1)}, 0, Enums::MissionFlags::DontLoopPredefinedBlocks);
    site_->LoadBlocksToBeUsed(kGen, true, true);
    EXPECT_EQ(Next(), 3);
    EXPECT_EQ(Next(), 1);
    // The third call finds the list used up and switches to an ordinary deck. Its block depends on
    // the shuffle, so the result is not checked.
    Next();
    EXPECT_EQ(site_->predefinedBlocksUsed, UsingPredefinedBlocks::StoppedUsing);
    EXPECT_EQ(site_->BlocksAvailable.size(), 7u) << "an ordinary deck of 8, one taken";

    // A mission completed before does not use its list at all.
    MissionRun({Id(3), Id(1)}, 1);
    site_->LoadBlocksToBeUsed(kGen, true, false);
    EXPECT_EQ(site_->BlocksAvailable.size(), 8u);
}

TEST_F(SiteTemplateTest, UnknownIdentifiersOfAFixedListArePassedOver) {
    Use({Made(1), Made(2)}, {Made(30, BlockType::FreeRunCheckpoint)});
    MissionRun({Id(77), Id(30), Id(2), Id(78)});
    // Set beforehand so that the clearing can be seen; a flag that was false from the start would
    // prove nothing.
    Level(1).Mirrored = true;
    site_->LoadBlocksToBeUsed(kGen, true, true);
    EXPECT_EQ(Deck(), (std::vector<int32_t>{30, 2})) << "a transition block serves when no level block has the identifier";
    EXPECT_FALSE(Level(1).Mirrored) << "blocks of a fixed list are dealt plain";

    // Only unknown identifiers: an empty deck stays empty at run start, else one random level block.
    MissionRun({Id(77)});
    site_->LoadBlocksToBeUsed(kGen, true, true);
    EXPECT_TRUE(site_->BlocksAvailable.empty());
    // Same list, but not at run start: here an empty result is not accepted, and one level block
    // is forced in at random.
    site_->LoadBlocksToBeUsed(kGen, true, false);
    EXPECT_EQ(site_->BlocksAvailable.size(), 1u);
    EXPECT_EQ(log.count("No blocks loaded. Forcing block from random index "), 1);
}

TEST_F(SiteTemplateTest, ASiteWithoutOrdinaryBlocksKeepsAnEmptyDeckAndGivesNoBlock) {
    // Starting blocks are not dealt, so this site has nothing to force either. The call for a next
    // block must still end and give null.
    Use({Made(1, BlockType::StartingBlock), Made(2, BlockType::StartingBlock)});
    site_->LoadBlocksToBeUsed(kGen, true, false);
    EXPECT_TRUE(site_->BlocksAvailable.empty());
    EXPECT_EQ(log.count("No blocks loaded. Site Zodirozo_Zoredev has no ordinary level block to force"), 1);
    EXPECT_EQ(log.count("Forcing block"), 0);
    EXPECT_EQ(site_->GetNextBlock(kGen, 1), nullptr);
    EXPECT_EQ(log.count("no block found Zodirozo_Zoredev speed 1"), 1);
}

// ---- look-ups ----

TEST_F(SiteTemplateTest, AStartingBlockIndexPastTheListFallsBackToTheFirstAndIsNeverPooled) {
    Use({Made(1), Made(2, BlockType::StartingBlock), Made(3, BlockType::StartingBlock)});
    struct Case {
        int32_t index;
        int32_t block;
    };
    // Index 1 is the last valid one, 2 lies just past the end and 5 far beyond it. Both of the
    // latter give the first starting block, identifier 2.
    for (const Case& c : {Case{0, 2}, Case{1, 3}, Case{5, 2}, Case{2, 2}}) {
        const BlockTemplate* block = site_->GetSiteStartingBlock(c.index);
        ASSERT_NE(block, nullptr) << c.index;
        EXPECT_EQ(static_cast<int32_t>(block->BlockIdentifier), c.block) << c.index;
        EXPECT_TRUE(block->DontPool);
    }
    // Without any starting block there is no first one to fall back to, so callers have to expect
    // null.
    Use({Made(1)});
    EXPECT_EQ(site_->GetSiteStartingBlock(0), nullptr);
}

TEST_F(SiteTemplateTest, ASiteChangeStartsAtARandomEntryAndTakesTheFirstWithAllowedTargets) {
    Use({Made(1)}, {Change(20, BlockType::Junction_Right, Site::Raridedu_Rooftops),
                    Change(21, BlockType::Junction_Left, Site::Highway_Airport, Site::Raridedu_Fruitmarket),
                    Change(22, BlockType::Junction_Right, Site::Highway_Airport)});
    const std::vector<uint8_t>& list = site_->OptionalSiteChangeIndexes;
    ASSERT_EQ(list.size(), 3u);
    for (uint32_t seed = 1; seed < 6; ++seed) {
        Seed(seed);
        // Draws the start index ahead of time; seeding again lets the look-up make the same draw.
        // The mask 0 allows every target, so the entry at the start index is taken directly.
        const int32_t start = LevelController::RandomInt(0, 2, kGen);
        Seed(seed);
        EXPECT_EQ(site_->GetSiteChangeTemplate(kGen, list, 0), &Transition(static_cast<size_t>(start))) << seed;
    }
    // The mask holds one bit for each allowed site, at the position of the site's number.
    const int32_t airport = 1 << static_cast<int32_t>(Site::Highway_Airport);
    const int32_t fruitmarket = 1 << static_cast<int32_t>(Site::Raridedu_Fruitmarket);
    for (uint32_t seed = 1; seed < 6; ++seed) {
        Seed(seed);
        // Entry 1 leads to the airport too, but its second target's bit is missing, so entry 2 is
        // the result from any start. With both bits set, below, either entry may come first.
        EXPECT_EQ(site_->GetSiteChangeTemplate(kGen, list, airport), &Transition(2)) << "the second target must be allowed too";
        Seed(seed);
        const BlockTemplate* either = site_->GetSiteChangeTemplate(kGen, list, airport | fruitmarket);
        EXPECT_TRUE(either == &Transition(1) || either == &Transition(2));
    }
    EXPECT_EQ(site_->GetSiteChangeTemplate(kGen, list, 1 << static_cast<int32_t>(Site::Highway_Airplane)), nullptr);
    // An empty list gives null even with the mask that allows everything.
    EXPECT_EQ(site_->GetSiteChangeTemplate(kGen, site_->ForcedSiteChangeIndexes, 0), nullptr);
}

// ---- extra assets and paths ----

class SiteExtraAssetsTest : public SiteTemplateTest {
protected:
    // Adds extra assets for one site to the base fixture's bundle. The other site tried in the
    // test has no such entry, which gives the failing case.
    std::vector<std::pair<std::string, std::string>> bundleEntries() const override {
        auto entries = SiteTemplateTest::bundleEntries();
        entries.emplace_back("XFiles/ThemeInfos/SiteExtraAssets/Raridedu_Rooftops.asset",
                             R"({"$type": "SiteExtraAssets", "appearanceOptions": [{"terrainTexturePaths": ["Textures/A"]}]})");
        return entries;
    }
};

TEST_F(SiteExtraAssetsTest, TheExtraAssetsLoadOverFramesOrTheFailureIsLogged) {
    for (const Site site : {Site::Raridedu_Rooftops, Site::Highway_Airport}) {
        site_->site = site;
        site_->siteExtraAssets = nullptr;
        engine::RoutineHandle handle = engine::RoutineScheduler::Shared().Run(site_->LoadExtraAssets());
        // Loading runs as a routine and needs frames to go on. The limit of 30 keeps a routine
        // that never ends from hanging the test.
        for (int i = 0; i < 30 && engine::RoutineScheduler::Shared().IsRunning(handle); ++i) Frames(1);
        EXPECT_FALSE(engine::RoutineScheduler::Shared().IsRunning(handle));
    }
    EXPECT_EQ(log.count("Failed to load extra assets"), 1);
    // The loop ended on the site that fails, so the good one is loaded again before its content is
    // checked.
    site_->site = Site::Raridedu_Rooftops;
    engine::RoutineHandle handle = engine::RoutineScheduler::Shared().Run(site_->LoadExtraAssets());
    for (int i = 0; i < 30 && engine::RoutineScheduler::Shared().IsRunning(handle); ++i) Frames(1);
    // An assertion rather than an expectation, because the lines below dereference the result.
    ASSERT_TRUE(site_->siteExtraAssets);
    ASSERT_EQ(site_->siteExtraAssets->appearanceOptions.size(), 1u);
    EXPECT_EQ(site_->siteExtraAssets->appearanceOptions[0].terrainTexturePaths, (std::vector<std::string>{"Textures/A"}));
}

TEST_F(SiteTemplateTest, ThePathRulesNumberModelsFromOneInTwoOrMoreDigitsUnderTheSitesTheme) {
    auto themes = engine::ScriptableObject::CreateInstance<ThemeInfoAsset>();
    themes->SiteInfos.resize(3);
    // Entry 2 is the one used for Raridedu_Rooftops. Its theme becomes a folder in the terrain and
    // prop paths, while the lane part path has just the site.
    themes->SiteInfos[2].Theme = Enums::Theme::Raridedu;
    loader_->themeInfoAsset = themes.get();
    // The number in the path is the index plus one, padded to two digits: 8 gives 09, 9 gives 10
    // without padding, and 99 gives 100, which is not cut.
    const std::pair<int32_t, const char*> numbers[] = {{0, "01"}, {8, "09"}, {9, "10"}, {99, "100"}};
    for (const auto& [index, text] : numbers) {
        EXPECT_EQ(ThemeInfoAsset::GetSiteLanePartPath(Site::Raridedu_Rooftops, index), std::string("Prefabs/LaneParts/Raridedu_Rooftops/") + text);
        EXPECT_EQ(ThemeInfoAsset::GetSiteTerrainPath(Site::Raridedu_Rooftops, index),
                  std::string("Prefabs/Terrains/Raridedu/Raridedu_Rooftops/") + text);
    }
    EXPECT_EQ(ThemeInfoAsset::GetPropPath(Site::Raridedu_Rooftops, Enums::LaneObjectType::Prop_Building_4_Left),
              "Prefabs/LaneObjects/Props/Raridedu/Prop_Building_4_Left");
}

}  // namespace
}  // namespace level_test
