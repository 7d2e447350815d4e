// The race asset: drawing an arena of a qualifier on the level's generator, and replacing the stored seed
// runs by the shipped ones in one transaction.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/database/DatabaseTestSupport.h"
#include "data/database/Records.h"
#include "engine/random/MT19937.h"
#include "engine/routine/BehaviourRoutines.h"
#include "ghosts/Multiplayer.h"
#include "level/LevelTestFixture.h"
#include "platform/Crypto.h"

namespace level_test {
namespace {

using Brisko::Database::JobArray;
using Brisko::Database::ReadGhostData;

// Builds a race with one qualifier per inner list and one arena per flag. Arena i gets i + 1
// blocks, so a layout's size tells which arena it came from (arena 1 has 2 blocks), and an empty
// layout can never be mistaken for a real arena here.
std::shared_ptr<Multiplayer> RaceWith(const std::vector<std::vector<bool>>& qualifiers) {
    auto race = engine::ScriptableObject::CreateInstance<Multiplayer>();
    for (const std::vector<bool>& used : qualifiers) {
        Multiplayer::Qualifier q;
        for (size_t i = 0; i < used.size(); ++i) {
            Multiplayer::Arena arena;
            arena.Used = used[i];
            arena.blocks.assign(i + 1, static_cast<Enums::BlockIdentifier>(0));
            q.arenas.push_back(arena);
        }
        race->Qualifiers.push_back(q);
    }
    return race;
}

class RaceArenaTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it touches a level that may not be there.
        if (IsSkipped()) return;
        level_ = CreateLevel();
        EXPECT_TRUE(engine::StopCoroutine(*level_, level_->InitializeCoroutine));
        // Each generator gets its own fixed seed: 21 for index 0, 22 for index 1 and so on. The
        // draws are therefore repeatable, and a test can put one generator back to its starting
        // point by seeding it with 21 plus its index.
        for (size_t i = 0; i < level_->randGens.size(); ++i) level_->randGens[i] = std::make_unique<engine::MT19937>(21u + i);
        // Every logged fault is counted here.
        Log::ExceptionsToLog = 100'000;
        // Messages logged while the level was being set up are dropped, so the counts in the tests
        // start at zero.
        log.clear();
    }
    LevelController* level_ = nullptr;
};

TEST_F(RaceArenaTest, DrawsOnlyUsedArenasOrAnswersMinusOneWithTheMessage) {
    struct Case {
        const char* what;
        std::vector<bool> used;
        int32_t qualifier;
        std::vector<int32_t> allowed;  // empty: -1 with the message
    };
    // The race in each case has exactly one qualifier, so index 1 is just past the list and -1
    // just before it. The "no arenas" case differs from these two: its qualifier exists but holds
    // an empty arena list.
    const Case cases[] = {
        {"not used, used", {false, true}, 0, {1}},
        {"used, not used, used", {true, false, true}, 0, {0, 2}},
        {"none used", {false, false}, 0, {}},
        {"no arenas", {}, 0, {}},
        {"qualifier beyond the list", {true}, 1, {}},
        {"negative qualifier", {true}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        std::shared_ptr<Multiplayer> race = RaceWith({c.used});
        // Forty draws make a chance pass unlikely: if unused arenas could be drawn evenly too,
        // {false, true} would get through with a probability of one in 2 to the 40th.
        for (int draw = 0; draw < 40; ++draw) {
            const int32_t index = race->GetRandomMultiplayerArenaIndex(c.qualifier);
            if (c.allowed.empty()) {
                EXPECT_EQ(index, -1);
            } else {
                EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), index), c.allowed.end()) << index;
            }
        }
        const std::string message = "No available arenas with qualifier index: " + std::to_string(c.qualifier);
        // The message is expected once per failed draw, so 40 times or not at all. It is counted
        // before the layout is drawn below, because that call asks for an arena once more and
        // could log again.
        EXPECT_EQ(log.count(engine::LogType::Error, message), c.allowed.empty() ? 40 : 0);
        // The blocks come from the same draw: an empty layout exactly when there is no arena.
        const std::vector<Enums::BlockIdentifier>& blocks = race->GetRandomMultiplayerArena(c.qualifier);
        EXPECT_EQ(blocks.empty(), c.allowed.empty());
    }
}

// Checks two things about the draw: that it is even over three arenas, and that its numbers come
// from the Generic generator alone.
TEST_F(RaceArenaTest, DrawsEachOfThreeUsedArenasEvenlyOnTheGenericGenerator) {
    std::shared_ptr<Multiplayer> race = RaceWith({{true, true, true}});
    std::array<int, 3> counts{};
    constexpr int kDraws = 3000;
    // The result is used as an array index without a check, which needs all three arenas to be
    // used: an answer of -1 would fall outside counts.
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<size_t>(race->GetRandomMultiplayerArenaIndex(0))];
    // With 3000 draws each arena is expected 1000 times with a standard deviation of about 26. The
    // bounds accept 881 to 1119, more than four deviations to each side, and the fixed seed keeps
    // the outcome the same from run to run.
    for (int n : counts) {
        EXPECT_GT(n, kDraws / 3 - 120);
        EXPECT_LT(n, kDraws / 3 + 120);
    }
    // The draw is the Generic generator's: the same seed gives the same sequence, other generators untouched.
    const int32_t otherBefore = LevelController::RandomInt(0, 1'000'000, LevelController::RANDOMGENS::Default);
    level_->randGens[static_cast<size_t>(LevelController::RANDOMGENS::Generic)] = std::make_unique<engine::MT19937>(5u);
    std::vector<int32_t> first;
    for (int i = 0; i < 20; ++i) first.push_back(race->GetRandomMultiplayerArenaIndex(0));
    level_->randGens[static_cast<size_t>(LevelController::RANDOMGENS::Generic)] = std::make_unique<engine::MT19937>(5u);
    std::vector<int32_t> again;
    for (int i = 0; i < 20; ++i) again.push_back(race->GetRandomMultiplayerArenaIndex(0));
    EXPECT_EQ(first, again);
    // Generator 0 is put back to its SetUp seed. The next Default draw can then match otherBefore
    // only if the 3000 arena draws made ahead of that first reading took nothing from Default.
    level_->randGens[0] = std::make_unique<engine::MT19937>(21u);
    EXPECT_EQ(LevelController::RandomInt(0, 1'000'000, LevelController::RANDOMGENS::Default), otherBefore);
}

TEST_F(RaceArenaTest, AnArenaOutsideTheTablesIsAnEmptyLayoutWithTheMessage) {
    std::shared_ptr<Multiplayer> race = RaceWith({{true, true}, {true}});
    EXPECT_EQ(race->GetMultiplayerArena(0, 1).size(), 2u);
    struct Case {
        int32_t qualifier, arena;
    };
    // Each pair breaks one index and keeps the other valid: qualifier 2 of two, arena 2 of the
    // first qualifier's two, then a negative value in either place.
    for (const Case c : {Case{2, 0}, Case{0, 2}, Case{-1, 0}, Case{1, -1}}) {
        log.clear();
        EXPECT_TRUE(race->GetMultiplayerArena(c.qualifier, c.arena).empty());
        EXPECT_EQ(log.count(engine::LogType::Error, "No arena with qualifierIndex: " + std::to_string(c.qualifier) +
                                                         " arenaIndex: " + std::to_string(c.arena)),
                  1);
    }
}

TEST(RaceSeedVersionTest, AnyTextualDifferenceFromTheVersionAsksForARefresh) {
    Multiplayer race;
    race.seedGhostDataVersion = 1;
    struct Case {
        const char* stored;  // nullptr: no setting
        bool refresh;
    };
    // The stored version is compared as text and not as a number: "01" and "1 " would both parse
    // to 1, yet they ask for a refresh just as "2" does.
    for (const Case c : {Case{nullptr, true}, Case{"1", false}, Case{"01", true}, Case{"1 ", true}, Case{"2", true}, Case{"", true}}) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "<missing>");
        const std::string text = c.stored != nullptr ? c.stored : "";
        // A missing setting is passed as a null pointer, which is distinct from a setting that is
        // present. The text is a named local so that the pointer stays valid during the call.
        EXPECT_EQ(race.SeedsOutdated(c.stored != nullptr ? &text : nullptr), c.refresh);
    }
}

// A stored run of any kind, its record a few marked bytes.
std::shared_ptr<ReadGhostData::GhostData> Row(int64_t runId, int32_t spot) {
    auto row = std::make_shared<ReadGhostData::GhostData>();
    row->multiplayerVersion = 1;
    row->arenaId = 1;
    row->qualifierId = 1;
    row->spot = spot;
    row->runId = runId;
    // The last byte repeats the spot, so the data of two rows with different spots differs as
    // well.
    row->rawData = HugeByteArray(std::vector<uint8_t>{1, 2, static_cast<uint8_t>(spot)});
    return row;
}

// Starts each test on a booted database that already holds five runs, two of other players and
// three seeds. The helpers read the result back: the runs by a direct query on the database file,
// the version through the settings device.
class RaceSeedingTest : public ::testing::Test {
protected:
    void SetUp() override {
        database_ = dbtest::StartDatabase();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // database that did not boot or on rows that were not stored.
        ASSERT_TRUE(dbtest::Boot(*database_));
        // Other players' runs (run id above 0) and old seeds, built-in (0 and below) and saved bots (below 0).
        JobArray rows{Brisko::Database::DatabaseBase::begin()};
        for (const auto& [runId, spot] : std::vector<std::pair<int64_t, int32_t>>{{42, 1}, {7, 2}, {0, 3}, {-1, 4}, {-900, 5}})
            rows.push_back(std::make_shared<Brisko::Database::CreateGhostData>(Row(runId, spot)));
        rows.push_back(Brisko::Database::DatabaseBase::commit());
        database_->executeAsync(rows);
        ASSERT_TRUE(dbtest::WaitDone(*database_, rows.back()));
    }

    // Sorted by run id, so expected lists are written in ascending order, negative ids first. The
    // spot is read along with the id because a new seed may reuse the id of an old one.
    std::vector<std::pair<int64_t, int64_t>> StoredRunIdsAndSpots() const {
        std::vector<std::pair<int64_t, int64_t>> out;
        for (auto& row : dbtest::RawSelect(folder_.file(), "SELECT runId, spot FROM GhostData ORDER BY runId;"))
            out.emplace_back(dbtest::AsInt(row[0]), dbtest::AsInt(row[1]));
        return out;
    }
    std::string StoredVersion() const {
        return Brisko::Database::Database::instance->settingsDevice
            .get(static_cast<int32_t>(Brisko::Database::KeyValueDevice::GhostDataSeedVersion))
            .value_or("<none>");
    }

    // Declared before the database: members are destroyed in reverse order, so the database goes
    // first and its folder after it.
    dbtest::TempFolder folder_;
    std::unique_ptr<Brisko::Database::Database> database_;
};

TEST_F(RaceSeedingTest, ReplacesEverySeedRunInOneTransactionAndKeepsOtherPlayersRuns) {
    Multiplayer race;
    race.seedGhostDataVersion = 3;
    for (int32_t i = 0; i < 2; ++i) {
        Multiplayer::SeedGhostData seed;
        seed.multiplayerVersion = 1;
        seed.arenaId = 2;
        seed.qualifierId = 3;
        seed.spot = 60 + i;
        seed.timestamp = 1000 + i;
        seed.score = 7;
        seed.distance = 321;
        seed.characterId = 2;
        seed.runId = -1 - i;
        // The asset carries the run data as Base64 text. The query further down finds the plain
        // bytes in the table, so the seeding has to decode them on the way.
        seed.rawData = platform::Crypto::Base64Encode(std::vector<uint8_t>{9, 8, static_cast<uint8_t>(i)});
        race.seedGhostDatas.push_back(seed);
    }
    testing::internal::CaptureStdout();
    const JobArray batch = race.SeedDataToDatabaseGhosts();
    // Three jobs surround the seeds: begin, delete and commit, here 2 + 3 = 5. The delete has to
    // stand ahead of the inserts, since the new seeds have negative run ids too and would be
    // removed along with the old ones.
    ASSERT_EQ(batch.size(), race.seedGhostDatas.size() + 3);
    EXPECT_EQ(batch.front()->getStatement(), Brisko::Database::DatabaseBase::begin()->getStatement());
    EXPECT_EQ(batch.back()->getStatement(), Brisko::Database::DatabaseBase::commit()->getStatement());
    EXPECT_EQ(batch[1]->id, Brisko::Database::ID::DeleteGhostData);
    ASSERT_TRUE(dbtest::WaitDone(*database_, batch.back()));
    ASSERT_TRUE(dbtest::PumpUntil(*database_, [] { return true; }));
    const std::string printed = testing::internal::GetCapturedStdout();
    for (const auto& job : batch) EXPECT_TRUE(job->succeeded());
    EXPECT_NE(printed.find("ghost seeds stored 2 version 3"), std::string::npos) << printed;

    // Old seeds 0 and -900 are gone. Id -1 is there again but with spot 60 instead of 4, so it is
    // the new row and not the old one left in place. Runs 7 and 42 keep their spots.
    const std::vector<std::pair<int64_t, int64_t>> expected{{-2, 61}, {-1, 60}, {7, 2}, {42, 1}};
    EXPECT_EQ(StoredRunIdsAndSpots(), expected);
    auto rows = dbtest::RawSelect(folder_.file(),
                                  "SELECT multiplayerVersion, arenaId, qualifierId, timestamp, score, distance, characterId, "
                                  "hex(rawData) FROM GhostData WHERE runId = -2;");
    // Run -2 is the second seed, i = 1, hence the timestamp 1001 and the bytes 9, 8, 1, which read
    // as 090801 in hex.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(dbtest::AsInt(rows[0][0]), 1);
    EXPECT_EQ(dbtest::AsInt(rows[0][1]), 2);
    EXPECT_EQ(dbtest::AsInt(rows[0][2]), 3);
    EXPECT_EQ(dbtest::AsInt(rows[0][3]), 1001);
    EXPECT_EQ(dbtest::AsInt(rows[0][4]), 7);
    EXPECT_EQ(dbtest::AsInt(rows[0][5]), 321);
    EXPECT_EQ(dbtest::AsInt(rows[0][6]), 2);
    EXPECT_EQ(dbtest::AsText(rows[0][7]), "090801");
    EXPECT_EQ(StoredVersion(), "3");
}

TEST_F(RaceSeedingTest, WithoutASeedListTheRefreshOnlyDeletesTheOldSeedsAndStoresTheVersion) {
    Multiplayer race;
    race.seedGhostDataVersion = 12;
    const JobArray batch = race.SeedDataToDatabaseGhosts();
    // With no seeds the batch shrinks to begin, delete and commit, but it is still a full
    // transaction and the version is still brought up to date.
    ASSERT_EQ(batch.size(), 3u);
    ASSERT_TRUE(dbtest::WaitDone(*database_, batch.back()));
    const std::vector<std::pair<int64_t, int64_t>> expected{{7, 2}, {42, 1}};
    EXPECT_EQ(StoredRunIdsAndSpots(), expected);
    EXPECT_EQ(StoredVersion(), "12");
}

}  // namespace
}  // namespace level_test
