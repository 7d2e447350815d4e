// The game-data facade: the save-data upgrade, sessions with the fixed clock, pause/resume/quit, and
// the save cycle against a real database (writes only on change, retries a failed write, never writes
// over a save that could not be read).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "assets/ResLoad.h"
#include "platform/RandomBytes.h"
#include "characters/CharacterInfoAsset.h"
#include "core/ErrorBox.h"
#include "core/RuntimeStatisticsBase.h"
#include "data/CharacterStunts.h"
#include "data/DataHandler.h"
#include "data/RefusedSaveCopy.h"
#include "data/SaveBlob.h"
#include "data/SaveHash.h"
#include "data/SaveStoreTestFixture.h"
#include "data/database/DatabaseTestSupport.h"
#include "engine/core/Application.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"

namespace {

using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;
using Brisko::Database::JobDoneBase;
using Brisko::Database::ReadSaveData;
using Brisko::UserDataHandling::IntValueFlag;
using Brisko::UserDataHandling::IntValues;
using Brisko::UserDataHandling::LongValues;

// 2026-03-10 12:00:00 UTC.
int64_t Ticks(int y, int mo, int d, int h = 12) {
    // Dereferences the result of TryCreate without a check, so pass only dates that exist. Minutes
    // and seconds are always zero, and the hour defaults to noon, which keeps a plain date well
    // away from either midnight.
    return platform::DateTime::TryCreate(y, mo, d, h, 0, 0)->Ticks();
}
// Ticks are 100 ns units, 10,000,000 to the second, so a moment 90 s after the Unix epoch gives
// 90. The int32_t result matches the integer save values it is compared with and holds dates up to
// early 2038.
int32_t Seconds(int64_t ticks) { return static_cast<int32_t>((ticks - platform::DateTime::UnixEpochTicks) / 10000000); }

// Gives each test a facade with its own user data under a frozen clock. No database is started
// here, so a save attempted through this fixture ends in a DatabaseNotOpen log line, which some
// tests use as proof that a save was tried.
class DataHandlerTest : public data_test::SaveStoreTest {
protected:
    // The base fixture comes first. The clock is fixed before any object is created, so nothing
    // built here can pick up the real time, and the zero offset makes the local calendar equal to
    // UTC, which the day-change cases rely on.
    void SetUp() override {
        SaveStoreTest::SetUp();
        Install(EmptyLimits(495));
        platform::Clock::SetLocalUtcOffset(platform::TimeSpan(0));
        SetNow(Ticks(2026, 3, 10));
        main_ = CreateMain();
        data_ = engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();
        store_ = data_->userData();
        // The stunt table is shared by the whole process. It is emptied here and again in
        // TearDown, so a test that fills it cannot change which stunts a later test unlocks.
        CharacterStuntTable().clear();
    }
    // Undoes the process-wide state, the stunt table and the fixed clock, before the base fixture
    // takes down the rest.
    void TearDown() override {
        CharacterStuntTable().clear();
        platform::Clock::Reset();
        SaveStoreTest::TearDown();
    }
    // Moves the frozen clock and remembers the same instant in now_, so expectations can be
    // written as Seconds(now_). Setting the clock directly would leave now_ behind and make those
    // comparisons wrong.
    void SetNow(int64_t ticks) {
        now_ = ticks;
        platform::Clock::SetFixedUtcNow(ticks);
    }

    // Plain pointers that own nothing: the components live on their game objects, and store_ is
    // the user data handed out by data_.
    Main* main_ = nullptr;
    DataHandler* data_ = nullptr;
    UserData* store_ = nullptr;
    int64_t now_ = 0;
};

// ---- save-data versions ----

TEST_F(DataHandlerTest, FreshInstallRunsEveryStepWithoutCountingChanges) {
    // Two stunts that differ in one point: `levels` has no price on its first level, while `paid`
    // is a copy whose first level has an UpgradePrice of 10. Only the first may come out unlocked
    // after the upgrade.
    GeneralConfigsAsset::CharacterStuntLevel levels;
    levels.StuntType = static_cast<Enums::StuntType>(1);
    levels.stuntLevels = {{0, 0}, {500, 0}, {1000, 0}};
    GeneralConfigsAsset::CharacterStuntLevel paid = levels;
    paid.stuntLevels[0].UpgradePrice = 10;
    // Must be filled before initUserData runs, as that call reads the table to decide which stunt
    // levels a new player gets. Each entry ties a stunt type to the save value that holds its
    // level.
    CharacterStuntTable().push_back(
        {Enums::Character::Tibbo,
         {{levels.StuntType, IntValues::Stunt_1_Level, levels}, {static_cast<Enums::StuntType>(2), IntValues::Stunt_2_Level, paid}}});

    // Taken before the upgrade because the steps write many values and yet must leave the
    // generation where it was. recordChanges has to be true again afterwards, or later edits by
    // the player would not raise the generation and would never be seen as worth saving.
    const int32_t generation = store_->generationCount;
    EXPECT_EQ(data_->initUserData(0), 9);
    EXPECT_EQ(store_->generationCount, generation);
    EXPECT_TRUE(store_->recordChanges);
    EXPECT_EQ(store_->getInt(IntValues::Version), 9);
    EXPECT_NE(store_->getLong(LongValues::PluginUserId1), 0);
    EXPECT_FALSE(store_->guidString.empty());
    EXPECT_EQ(store_->getInt(IntValues::InstallDate), Seconds(now_));
    EXPECT_TRUE(store_->getIntFlag(IntValueFlag::Site_Zodirozo_Zoredev_Unlocked));
    EXPECT_EQ(store_->getInt(IntValues::Mission_Energy), 5);
    EXPECT_EQ(store_->getInt(IntValues::WheelOfFortune_Spins_Left), 3);
    EXPECT_EQ(store_->getInt(IntValues::Stunt_1_Level), 1);  // free first level
    EXPECT_EQ(store_->getInt(IntValues::Stunt_2_Level), 0);  // costs coins: stays locked
    // The version 9 step grants 5 tokens. Starting from 0 gives 5, and the running total of tokens
    // gained must record the same 5.
    EXPECT_EQ(store_->getInt(IntValues::Customize_Token), 5);
    EXPECT_EQ(store_->getInt(IntValues::TotalCustomizeTokensGained), 5);
}

// A failed draw of random bytes must leave both id halves at 0. Zero means "not yet set", so the
// next call tries again; any half-made value would be kept as the player's id for good.
TEST_F(DataHandlerTest, NoDeviceIdWithoutEntropyAndOneAtTheNextTry) {
    platform::SetEntropyFailureForTests(true);
    data_->CheckPluginUserIdInitialized();
    // The failure switch is global, so it is turned off straight after the one call that needs it
    // and before the checks.
    platform::SetEntropyFailureForTests(false);
    EXPECT_EQ(store_->getLong(LongValues::PluginUserId1), 0);
    EXPECT_EQ(store_->getLong(LongValues::PluginUserId2), 0);
    data_->CheckPluginUserIdInitialized();
    EXPECT_NE(store_->getLong(LongValues::PluginUserId1), 0);
    EXPECT_FALSE(store_->guidString.empty());
}

// Runs the upgrade from several starting versions and checks what each path keeps. A save passes
// through every step above its own version, so version 4 meets both the old-save reset and the
// token grant, while version 8 meets only the grant.
TEST_F(DataHandlerTest, UpgradeFromEachOldVersionKeepsAndResetsWhatItShould) {
    struct Case {
        int32_t version;
        int32_t coins;        // expected coins after (were 100)
        int32_t score;        // UserLeaderboard_Score after (was 40)
        int32_t tokens;       // Customize_Token after (was 2)
        int32_t energy;       // Mission_Energy after (was 9)
        int64_t missionTimer; // after (was 33)
    };
    // The token column shows which steps ran. From version 8, 2 + 5 = 7. From version 6 the full
    // reset first drops the 2 to 0, so 0 + 5 = 5. Energy and timer likewise show a reset: 9 and 33
    // survive from version 7 up, but become 5 and 0 below it.
    const Case cases[] = {
        {4, 100, 0, 7, 5, 0},  // steps 5 to 9: the old-save reset keeps the coins
        {6, 0, 0, 5, 5, 0},    // step 7: everything reset, re-initialised as a new player
        {7, 100, 40, 7, 9, 33},
        {8, 100, 40, 7, 9, 33},  // only the 5 tokens
    };
    for (const Case& c : cases) {
        // All cases share one store, so every value checked below is set again here. Leaving one
        // out would let the result of the previous case leak into this one.
        store_->setInt(IntValues::Version, c.version);
        store_->setInt(IntValues::Coins, 100);
        store_->setInt(IntValues::UserLeaderboard_Score, 40);
        store_->setInt(IntValues::Customize_Token, 2);
        store_->setInt(IntValues::Mission_Energy, 9);
        store_->setLong(LongValues::Mission_Timer, 33);
        store_->setLong(LongValues::PluginUserId1, 77);
        store_->setLong(LongValues::PluginUserId2, 78);
        store_->setStat(RUNTIMESTAT::CountRuns, 12);
        EXPECT_EQ(data_->initUserData(c.version), 9) << c.version;
        EXPECT_EQ(store_->getInt(IntValues::Coins), c.coins) << c.version;
        EXPECT_EQ(store_->getInt(IntValues::UserLeaderboard_Score), c.score) << c.version;
        EXPECT_EQ(store_->getInt(IntValues::Customize_Token), c.tokens) << c.version;
        EXPECT_EQ(store_->getInt(IntValues::Mission_Energy), c.energy) << c.version;
        EXPECT_EQ(store_->getLong(LongValues::Mission_Timer), c.missionTimer) << c.version;
        // Kept by every step: the player id and the statistic totals.
        EXPECT_EQ(store_->getLong(LongValues::PluginUserId1), 77) << c.version;
        EXPECT_EQ(store_->getStat(RUNTIMESTAT::CountRuns), 12) << c.version;
        EXPECT_EQ(store_->getInt(IntValues::Version), 9) << c.version;
    }
}

// The version 9 step would add 5 tokens, so the balance staying at 2 proves that no step ran. A
// save marked 12 is brought down to 9, with a log line, rather than rejected.
TEST_F(DataHandlerTest, CurrentAndNewerVersionsRunNoStep) {
    store_->setInt(IntValues::Customize_Token, 2);
    EXPECT_EQ(data_->initUserData(9), 9);
    EXPECT_EQ(data_->initUserData(12), 9);
    EXPECT_EQ(Logged("forcing save data version down from 12 to 9"), 1);
    EXPECT_EQ(store_->getInt(IntValues::Customize_Token), 2);
}

TEST_F(DataHandlerTest, AccessoryIsSetOnlyOnUnlockedCharacters) {
    // The character asset names Vesla's unlock flag and equipped-accessory slot.
    auto characters = engine::ScriptableObject::CreateInstance<CharacterInfoAsset>();
    characters->Characters.resize(2);
    characters->Characters[0].Character = Enums::Character::Tibbo;
    characters->Characters[0].AccessoryEquippedSaveValue = IntValues::Tibbo_AccessoryEquipped;
    characters->Characters[1].Character = Enums::Character::Vesla;
    characters->Characters[1].UnlockSaveValue = IntValueFlag::Character_VeslaUnlocked;
    characters->Characters[1].AccessoryEquippedSaveValue = IntValues::Vesla_AccessoryEquipped;
    // The facade is not handed the loader and finds the asset through it by itself. The loader
    // receives a bare pointer, so `characters` must stay in scope until the last call below.
    ResLoad* loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
    loader->characterInfoAsset = characters.get();

    const auto vesla = Enums::Character::Vesla;
    // Starts from 3 because the calls ask for 0: if the refused call wrote anything, the value
    // would change. The second call differs only in the unlock flag, which shows that the flag
    // alone decides.
    store_->setInt(IntValues::Vesla_AccessoryEquipped, 3);
    EXPECT_FALSE(data_->TrySetCharacterEquippedAccessory(vesla, 0));
    EXPECT_EQ(store_->getInt(IntValues::Vesla_AccessoryEquipped), 3);
    store_->setIntFlag(IntValueFlag::Character_VeslaUnlocked, true);
    EXPECT_TRUE(data_->TrySetCharacterEquippedAccessory(vesla, 0));
    EXPECT_EQ(store_->getInt(IntValues::Vesla_AccessoryEquipped), 0);
}

// ---- sessions ----

TEST_F(DataHandlerTest, OpenSessionCountsAndResetsTheErrorBudget) {
    // Starts with the budget used up, so the 10 seen after opening can only come from OpenSession
    // refilling it.
    Log::ExceptionsToLog = 0;
    data_->OpenSession();
    EXPECT_TRUE(data_->_sessionOpen);
    EXPECT_EQ(Log::ExceptionsToLog.load(), 10);
    EXPECT_EQ(store_->getInt(IntValues::SessionCount), 1);
    EXPECT_EQ(store_->getInt(IntValues::Time_SessionStart), Seconds(now_));
    EXPECT_EQ(store_->getInt(IntValues::Time_LastLogin), Seconds(now_));  // local = UTC here
    // Opening twice is tolerated: the second call only reports itself, and the session can still
    // be closed normally below.
    data_->OpenSession();
    EXPECT_EQ(Logged("Session already open"), 1);

    // Adds 90 s in ticks, 900,000,000 in all. Closing adds the time since Time_SessionStart to the
    // total, here 0 + 90. SetNow also moves now_, so the session end is checked against the new
    // time.
    SetNow(now_ + 90 * 10000000LL);
    data_->CloseSession(false);
    EXPECT_FALSE(data_->_sessionOpen);
    EXPECT_EQ(store_->getInt(IntValues::Time_TotalInGame), 90);
    EXPECT_EQ(store_->getInt(IntValues::Time_SessionEnd), Seconds(now_));
}

// What counts is the calendar date, not the hours elapsed: one hour across midnight is a new day,
// while 22 hours within one date is not. A new day advances DaysAfterInstall, zeroes the daily
// fail count and makes the login reward collectable again.
TEST_F(DataHandlerTest, NewDayFollowsTheLocalCalendar) {
    struct Case {
        int64_t previous;
        int64_t now;
        bool newDay;
    };
    // The last two cases rule out simple shortcuts. A test for "different date" would accept the
    // clock set back from the 11th to the 10th, and a test for "higher day of the year" would miss
    // the step from day 365 to day 1.
    const Case cases[] = {
        {Ticks(2026, 3, 10, 23), Ticks(2026, 3, 11, 0), true},   // just after midnight
        {Ticks(2026, 3, 10, 1), Ticks(2026, 3, 10, 23), false},  // same day
        {Ticks(2026, 3, 11, 8), Ticks(2026, 3, 10, 8), false},   // clock set back
        {Ticks(2026, 12, 31, 12), Ticks(2027, 1, 1, 12), true},  // year change (lower day of year)
    };
    for (const Case& c : cases) {
        // Clears the flag by hand because the loop never closes a session. Otherwise OpenSession
        // would find the previous case's session still open and leave the day check undone.
        data_->_sessionOpen = false;
        // The previous login is what OpenSession compares with the clock, so it must be stored
        // before the call, which overwrites it with the current time.
        store_->setInt(IntValues::Time_LastLogin, Seconds(c.previous));
        store_->setInt(IntValues::DaysAfterInstall, 0);
        store_->setInt(IntValues::DailyFailCount, 4);
        store_->setIntFlag(IntValueFlag::LoginRewardCollected, true);
        SetNow(c.now);
        data_->OpenSession();
        EXPECT_EQ(store_->getInt(IntValues::DaysAfterInstall), c.newDay ? 1 : 0) << c.now;
        EXPECT_EQ(store_->getInt(IntValues::DailyFailCount), c.newDay ? 0 : 4) << c.now;
        EXPECT_EQ(store_->getIntFlag(IntValueFlag::LoginRewardCollected), !c.newDay) << c.now;
    }
}

// A paused app may never come back, so the pause stores the unfinished run's totals. The resume
// subtracts them again because the run will be added in full at its end. Here the stored coins go
// 0, 30, 0, 30; without the subtraction they would finish at 60.
TEST_F(DataHandlerTest, PauseMidRunAddsTheRunOnceResumeTakesItBackOut) {
    // A resume opens a session only when this flag says one was opened before, so it is set by
    // hand to get past the launch phase.
    data_->_sessionOpenOnce = true;
    data_->OpenSession();
    RuntimeStatisticsBase::Add(RUNTIMESTAT::CountRuns, 1);
    RuntimeStatisticsBase::Add(RUNTIMESTAT::CoinsCollected, 30);
    data_->OnApplicationPause(true);
    EXPECT_FALSE(data_->_sessionOpen);
    EXPECT_EQ(store_->getStat(RUNTIMESTAT::CoinsCollected), 30);
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::CoinsCollected), 30);  // not cleared: the run goes on

    data_->OnApplicationPause(false);
    EXPECT_TRUE(data_->_sessionOpen);
    // Pause closed the session and resume opened another, so one trip to the background counts as
    // a second session.
    EXPECT_EQ(store_->getInt(IntValues::SessionCount), 2);
    EXPECT_EQ(store_->getStat(RUNTIMESTAT::CoinsCollected), 0);

    // The run ends at the level load: counted once.
    main_->RuntimeStatisticsBaseValues->SaveAndClearRuntimeStatistics(true, false);
    EXPECT_EQ(store_->getStat(RUNTIMESTAT::CoinsCollected), 30);
}

// With _ignoreApplicationPause set, a pause still saves but does not close the session, and the
// matching resume therefore opens none. The session count stays at 1 instead of going to 2.
TEST_F(DataHandlerTest, PauseWhileAnAdIsShownKeepsTheSessionOpen) {
    data_->_sessionOpenOnce = true;
    data_->OpenSession();
    main_->_ignoreApplicationPause = true;
    data_->OnApplicationPause(true);
    EXPECT_TRUE(data_->_sessionOpen);
    EXPECT_EQ(Logged("save write failed DatabaseNotOpen"), 1);  // the synchronous save ran
    data_->OnApplicationPause(false);
    EXPECT_EQ(store_->getInt(IntValues::SessionCount), 1);
}

// Without _sessionOpenOnce, a resume event that arrives during launch is ignored; counting it
// would add a session the player never started.
TEST_F(DataHandlerTest, ResumeBeforeTheFirstSessionOpensNothing) {
    data_->OnApplicationPause(false);
    EXPECT_FALSE(data_->_sessionOpen);
    EXPECT_EQ(store_->getInt(IntValues::SessionCount), 0);
}

// Unlike a pause, quitting ends the run: the 5 coins move into the stored totals and the running
// counter goes to 0, so they cannot be added twice.
TEST_F(DataHandlerTest, QuitClosesTheSessionAndClearsTheRun) {
    data_->OpenSession();
    RuntimeStatisticsBase::Add(RUNTIMESTAT::CoinsCollected, 5);
    data_->OnApplicationQuit();
    EXPECT_TRUE(Brisko::Base::MainBase::quitting);
    EXPECT_FALSE(data_->_sessionOpen);
    EXPECT_EQ(store_->getStat(RUNTIMESTAT::CoinsCollected), 5);
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::CoinsCollected), 0);
}

// ---- the save cycle against the database ----

class DataHandlerSaveTest : public DataHandlerTest {
protected:
    // The ASSERT leaves only this helper, not the test that called it, so after a failed boot the
    // test still runs on and reports further failures.
    void StartDb() {
        db_ = dbtest::StartDatabase();
        ASSERT_TRUE(dbtest::Boot(*db_));
    }
    // The database is told to quit before it is destroyed. With no database this does nothing,
    // which matters because TearDown calls it even after a test has stopped or released the
    // database itself.
    void StopDb() {
        if (db_) db_->OnApplicationQuitExternal();
        db_.reset();
    }
    void TearDown() override {
        StopDb();
        DataHandlerTest::TearDown();
    }
    // The generation count of the stored row, or -1 without one.
    int64_t StoredGeneration() {
        // Reads the file through a separate raw connection, so it shows what has really been
        // stored rather than what the facade believes. After a queued save, call Pump first or the
        // old generation may be seen.
        auto rows = dbtest::RawSelect(dbFolder_.file(), "SELECT generationCount FROM SaveData;");
        return rows.empty() ? -1 : dbtest::AsInt(rows[0][0]);
    }
    // Queues a read for the current account, or for id 0 when there is none, and waits for it. The
    // wait is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value; callers look at the job's done code themselves.
    std::shared_ptr<ReadSaveData> Read() {
        const auto& account = Brisko::Base::MainBase::account;
        auto job = std::make_shared<ReadSaveData>(account != nullptr ? account->accountId : 0);
        db_->executeAsync(job);
        EXPECT_TRUE(dbtest::WaitDone(*db_, job));
        return job;
    }
    // Waits until no job is left and then takes in the finished ones. The second part is needed
    // for the facade to learn the outcome: lastGenerationWritten and the count of failed writes
    // move only when a job's result is handled.
    void Pump() {
        dbtest::PumpUntil(*db_, [&] { return db_->allJobsDone(); });
        db_->checkFinishedJobs();
    }

    // Declared before db_ so that it is destroyed after it: members go in reverse order, and the
    // folder must outlast a database that still has its file open.
    dbtest::TempFolder dbFolder_;
    std::unique_ptr<Brisko::Database::Database> db_;
};

TEST_F(DataHandlerSaveTest, WritesOnlyWhenTheGenerationChanged) {
    StartDb();
    store_->setInt(IntValues::Coins, 10);
    // The fourth argument chooses how the row is written. False writes it before the call returns,
    // so the file can be checked at once; true queues the write, and the result counts only after
    // Pump.
    data_->savePlayerData(false, false, false, false, true, false);
    EXPECT_EQ(StoredGeneration(), store_->generationCount);
    EXPECT_EQ(data_->lastGenerationWritten, store_->generationCount);
    const int32_t written = store_->generationCount;
    // No change: nothing is written (a raw edit of the row stays).
    dbtest::RawExec(dbFolder_.file(), {"UPDATE SaveData SET timestamp = 1;"});
    // The raw edit set the timestamp to 1, a value no save under this clock would write. Finding 1
    // afterwards proves the row was left alone, which comparing generations could not show, since
    // a needless rewrite would store the same generation.
    data_->savePlayerData(false, false, false, true, true, false);
    Pump();
    auto rows = dbtest::RawSelect(dbFolder_.file(), "SELECT timestamp FROM SaveData;");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(dbtest::AsInt(rows[0][0]), 1);
    // A change is written asynchronously and counted once the job is Done.
    store_->setInt(IntValues::Coins, 11);
    data_->savePlayerData(false, false, false, true, true, false);
    Pump();
    EXPECT_EQ(StoredGeneration(), written + 1);
    EXPECT_EQ(data_->lastGenerationWritten, written + 1);
}

// Making the blob and storing it are tracked apart: generationCountLoaded moves when the blob is
// made, lastGenerationWritten only when the write succeeds. The save decision has to follow the
// second. If it followed the first, a failed write would look finished and the 10 coins would be
// lost unless something else changed.
TEST_F(DataHandlerSaveTest, FailedWriteIsWrittenAgainAtTheNextSavePoint) {
    store_->setInt(IntValues::Coins, 10);
    data_->savePlayerData(false, false, false, true, true, false);  // no database yet
    EXPECT_EQ(Logged("save write failed DatabaseNotOpen"), 1);
    EXPECT_EQ(store_->generationCountLoaded, store_->generationCount);  // the blob was made…
    EXPECT_NE(data_->lastGenerationWritten, store_->generationCount);  // …but not written
    StartDb();
    data_->savePlayerData(false, false, false, true, true, false);  // no change since, still written
    Pump();
    EXPECT_EQ(StoredGeneration(), store_->generationCount);
    EXPECT_EQ(data_->lastGenerationWritten, store_->generationCount);
}

TEST_F(DataHandlerSaveTest, StoredSaveIsAppliedWhenNewerAndValid) {
    StartDb();
    store_->setInt(IntValues::Coins, 321);
    data_->savePlayerData(false, false, false, false, false, false);
    const int32_t generation = store_->generationCount;

    // A second process: fresh store, reads the row.
    DataHandler* other = engine::GameObject::Create("DataHandler2")->AddComponent<DataHandler>();
    // The fresh facade has a lower generation than the stored row, so the row wins. Applying it
    // also sets both generation marks, which keeps the next save point from writing the same data
    // back.
    auto job = Read();
    EXPECT_EQ(other->ApplyStoredSave(*job), DataHandlerBase::StoredSave::Applied);
    EXPECT_EQ(other->userData()->getInt(IntValues::Coins), 321);
    EXPECT_EQ(other->userData()->generationCountLoaded, generation);
    EXPECT_EQ(other->lastGenerationWritten, generation);
    // The generation now equals the stored one, and equal is not newer. Applying the row again
    // would throw away changes made in memory since the load.
    EXPECT_EQ(other->ApplyStoredSave(*Read()), DataHandlerBase::StoredSave::NotNewer);
}

TEST_F(DataHandlerSaveTest, AbsentSaveStartsFromDefaults) {
    StartDb();
    auto job = Read();
    // A missing row is a normal first start: there is nothing to protect, so writes stay allowed,
    // in contrast to a read that failed.
    EXPECT_EQ(data_->ApplyStoredSave(*job), DataHandlerBase::StoredSave::Absent);
    EXPECT_FALSE(data_->saveWritesBlocked());
}

TEST_F(DataHandlerSaveTest, HashMismatchIsRefusedWithItsGeneration) {
    StartDb();
    store_->setInt(IntValues::Coins, 5);
    data_->savePlayerData(false, false, false, false, false, false);
    // Only the hash is changed; the blob and generation stay as written. The refusal can therefore
    // come from nothing but the hash check, and the log can still name the row's true generation.
    dbtest::RawExec(dbFolder_.file(), {"UPDATE SaveData SET hash = zeroblob(64);"});
    DataHandler* other = engine::GameObject::Create("DataHandler2")->AddComponent<DataHandler>();
    auto job = Read();
    // The read job checks the hash itself and ends with CustomCheckFailed. ApplyStoredSave turns
    // that code into Refused, which means the row was read but is not usable, as opposed to
    // Failed, where nothing is known about it.
    ASSERT_EQ(job->doneCode(), JobDoneBase::CustomCheckFailed);
    EXPECT_EQ(other->ApplyStoredSave(*job), DataHandlerBase::StoredSave::Refused);
    EXPECT_EQ(Logged("stored save refused: hash mismatch, generation " + std::to_string(store_->generationCount)), 1);
    EXPECT_EQ(other->userData()->getInt(IntValues::Coins), 0);
}

TEST_F(DataHandlerSaveTest, ReadFailureAtBootKeepsTheStoredRowUntouched) {
    StartDb();
    store_->setInt(IntValues::Coins, 5);
    data_->savePlayerData(false, false, false, false, false, false);
    const int64_t stored = StoredGeneration();
    // StoredGeneration gives -1 when there is no row, so without this check an empty table would
    // pass the "unchanged" comparisons below.
    ASSERT_GT(stored, 0);

    // The jobs are never run; setDone only gives them the outcome to be tested. After a failed
    // read the row may hold good progress, so the facade must block its writes, or the defaults in
    // memory would replace it.
    for (JobDoneBase code : {JobDoneBase::ExecuteFail, JobDoneBase::ReadValuesFail, JobDoneBase::DatabaseNotOpen}) {
        DataHandler* other = engine::GameObject::Create("DataHandler2")->AddComponent<DataHandler>();
        ReadSaveData failed(0);
        failed.setDone(code);
        EXPECT_EQ(other->ApplyStoredSave(failed), DataHandlerBase::StoredSave::Failed);
        EXPECT_TRUE(other->saveWritesBlocked());
        // The boot would go on to open a session and save: nothing reaches the row.
        other->OpenSession();
        other->userData()->setInt(IntValues::Coins, 1);
        other->savePlayerData(false, false, false, false, true, false);
        other->CloseSession(true);
        // CloseSession(true) may have queued a save, so the queue is drained before looking at the
        // row. Checking earlier could miss a late overwrite.
        Pump();
        EXPECT_EQ(StoredGeneration(), stored);
        // Removes this round's facade so that the next code starts with a new one, free of the
        // write block set here.
        engine::Object::DestroyImmediate(other->gameObject());
    }
    EXPECT_TRUE(db_->errorMessageShown());
}

// ---- refused stored saves, failing writes, the generation guard ----

// The account's stored row as it is in the file.
Brisko::UserDataHandling::RefusedSave StoredRow(const std::string& file) {
    Brisko::UserDataHandling::RefusedSave row;
    auto rows = dbtest::RawSelect(file, "SELECT accountId, version, timestamp, generationCount, rawData, hash FROM SaveData;");
    // Without exactly one row the result is a default RefusedSave. Two such results would compare
    // equal, so a test that relies on the comparison should first check accountId.
    if (rows.size() != 1) return row;
    row.accountId = dbtest::AsInt(rows[0][0]);
    row.version = static_cast<int32_t>(dbtest::AsInt(rows[0][1]));
    row.timestamp = static_cast<int32_t>(dbtest::AsInt(rows[0][2]));
    row.generationCount = static_cast<int32_t>(dbtest::AsInt(rows[0][3]));
    // SQL NULL and an empty blob both end up as an empty vector here, so the flags keep them
    // apart. A kept copy must preserve that difference to count as the same row.
    row.rawDataNull = !rows[0][4].has_value();
    row.hashNull = !rows[0][5].has_value();
    // The pointer form of any_cast gives null for a NULL column or another type, where the
    // reference form would throw.
    if (const auto* b = std::any_cast<std::vector<uint8_t>>(&rows[0][4])) row.rawData = *b;
    if (const auto* h = std::any_cast<std::vector<uint8_t>>(&rows[0][5])) row.hash = *h;
    return row;
}

// Reads raw bytes in binary mode without skipping any whitespace. A file that cannot be opened
// gives an empty vector, so callers check that it exists where that matters.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Plants a bad row in a database file, then starts a new facade on it as the next launch would.
// Tests follow the order StoreDamagedRow, StoredRow for the original, NextRun, then a save.
class RefusedSaveTest : public DataHandlerSaveTest {
protected:
    using Blob = std::vector<uint8_t>;
    // Changes a good row before it is stored: its blob, version and generation, and the SQL of the blob
    // and hash values ("?" binds them, "NULL" stores NULL, "recompute" binds a hash that matches the
    // changed blob).
    using Damage = std::function<void(Blob& blob, int32_t& version, int32_t& generation, std::string& blobSql,
                                      std::string& hashSql)>;

    // A fresh file holding one save row (40 coins, generation 27), damaged as asked; the database is left
    // stopped.
    void StoreDamagedRow(const Damage& damage) {
        // Callers may loop over several kinds of damage, so the old file and any kept copies go
        // first. Booting and stopping a database once creates the file with its tables for the raw
        // insert below.
        std::filesystem::remove(dbFolder_.file());
        std::filesystem::remove_all(CopyFolder());
        StartDb();
        StopDb();
        UserData first;
        first.setInt(IntValues::Coins, 40);
        // Set after setInt, because recording a change raises the count by itself. The generation
        // is fixed at 27 so that file names are predictable and the row ranks above a new player's
        // few changes.
        first.generationCount = 27;
        int32_t version = 0;
        Blob blob = Brisko::UserDataHandling::SaveBlob::GenerateSaveData(first, version);
        // The hash covers the version as well as the blob, so damage to either makes it stale
        // unless the damage asks for "recompute".
        Blob hash = Brisko::UserDataHandling::SaveHash::Generate(blob, version);
        int32_t generation = 27;
        std::string blobSql = "?";
        std::string hashSql = "?";
        damage(blob, version, generation, blobSql, hashSql);
        // Done after the damage so that the hash matches the altered blob and version. This gets a
        // row past the hash check and lets a test reach the version check or the blob reader
        // behind it.
        if (hashSql == "recompute") {
            hash = Brisko::UserDataHandling::SaveHash::Generate(blob, version);
            hashSql = "?";
        }
        Brisko::Database::SQLite raw;
        ASSERT_TRUE(raw.open(dbFolder_.file()));
        // Binding is by position, so the list must hold one value for each "?" left in the
        // statement. Version and generation are always bound; with blobSql "NULL" the list is
        // version, generation, hash, three values for three marks.
        Brisko::Database::SQLite::Binds binds = {int32_t{version}, int32_t{generation}};
        if (blobSql == "?") binds.push_back(blob);
        if (hashSql == "?") binds.push_back(hash);
        ASSERT_TRUE(raw.executeNonSelect("INSERT OR REPLACE INTO SaveData (accountId, version, timestamp, "
                                         "generationCount, rawData, hash) VALUES (1, ?, 1000, ?, " +
                                             blobSql + ", " + hashSql + ");",
                                         binds));
        // Closed before the game's own database opens the file, so the two do not compete for it.
        raw.close();
    }

    // The next run: a fresh facade reads the row.
    DataHandler* NextRun(DataHandlerBase::StoredSave expected) {
        // Leaves the database running for the saves that follow. The returned facade belongs to
        // its game object, so a caller that loops has to destroy that object itself.
        StartDb();
        DataHandler* next = engine::GameObject::Create("DataHandler2")->AddComponent<DataHandler>();
        EXPECT_EQ(next->ApplyStoredSave(*Read()), expected);
        return next;
    }

    std::string CopyFolder() const { return dbFolder_.path() + "/refused-saves"; }
    std::string AllLog() const {
        std::string text;
        for (const auto& e : log.entries()) text += e.text + "\n";
        return text;
    }
};

// A refused row may be the player's only progress, so it must be copied out before anything
// replaces it. Each case damages the row in its own way, and all of them have to take the same
// path: refuse, play from defaults, copy at the first write, then save normally.
TEST_F(RefusedSaveTest, EveryRefusedRowIsKeptWholeBeforeTheFirstWriteReplacesIt) {
    struct Case {
        const char* name;
        Damage damage;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"one flipped byte", [](Blob& b, int32_t&, int32_t&, std::string&, std::string&) { b[40] ^= 0x10; },
         "stored save refused: hash mismatch"},
        {"version 0", [](Blob&, int32_t& v, int32_t&, std::string&, std::string&) { v = 0; },
         "Unsupported save data version 0"},
        {"version 2", [](Blob&, int32_t& v, int32_t&, std::string&, std::string& h) { v = 2, h = "recompute"; },
         "Unsupported save data version 2"},
        {"generation 0", [](Blob&, int32_t&, int32_t& g, std::string&, std::string&) { g = 0; },
         "stored save refused: generation 0"},
        {"generation -3", [](Blob&, int32_t&, int32_t& g, std::string&, std::string&) { g = -3; },
         "stored save refused: generation -3"},
        {"NULL blob", [](Blob&, int32_t&, int32_t&, std::string& b, std::string&) { b = "NULL"; },
         "stored save refused: hash mismatch"},
        {"NULL blob and hash", [](Blob&, int32_t&, int32_t&, std::string& b, std::string& h) { b = h = "NULL"; },
         "stored save refused: hash mismatch"},
        {"truncated blob with its own hash",
         [](Blob& b, int32_t&, int32_t&, std::string&, std::string& h) { b.resize(b.size() - 7), h = "recompute"; },
         "stored save refused: version 1 not readable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one matching log line, and several cases share the same text,
        // so lines from earlier rounds must be gone.
        log.clear();
        StoreDamagedRow(c.damage);
        // Captured before the facade runs, because the first save replaces the row and the copy
        // can then be compared with nothing else.
        const Brisko::UserDataHandling::RefusedSave original = StoredRow(dbFolder_.file());
        ASSERT_EQ(original.accountId, 1);
        DataHandler* next = NextRun(DataHandlerBase::StoredSave::Refused);
        EXPECT_EQ(Logged(c.logged), 1) << AllLog();
        EXPECT_EQ(next->userData()->getInt(IntValues::Coins), 0);  // the game goes on from the defaults
        EXPECT_FALSE(std::filesystem::exists(CopyFolder()));      // nothing is copied before a write

        // Refusing a row does not by itself cause a write; it takes a change to make the save
        // point do its work and so trigger the copy.
        next->userData()->setInt(IntValues::Coins, 3);
        next->savePlayerData(false, false, false, true, true, false);
        Pump();
        // The name is built from account and generation: the flipped-byte row gives save-1-27.bin,
        // and the row with generation -3 gives save-1--3.bin.
        const std::string path = CopyFolder() + "/save-1-" + std::to_string(original.generationCount) + ".bin";
        ASSERT_TRUE(std::filesystem::exists(path)) << AllLog();
        EXPECT_EQ(Logged("refused stored save kept at " + path), 1);
        const auto copy = Brisko::UserDataHandling::RefusedSaveCopy::Decode(FileBytes(path));
        ASSERT_TRUE(copy.has_value());
        EXPECT_EQ(*copy, original);
        // The new save replaced the row whatever generation the refused one carried; from then on the
        // writes are guarded again and nothing more is copied.
        EXPECT_EQ(StoredGeneration(), next->userData()->generationCount);
        EXPECT_FALSE(next->refusedStoredSave().has_value());
        next->userData()->setInt(IntValues::Coins, 4);
        next->savePlayerData(false, false, false, false, true, false);
        EXPECT_EQ(StoredGeneration(), next->userData()->generationCount);
        // Two saves but one file: the second write had no refused row left to keep.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(CopyFolder()), {}), 1);
        EXPECT_EQ(Logged("save write failed"), 0);
        // The database must let go of the file before the next round deletes it.
        StopDb();
        engine::Object::DestroyImmediate(next->gameObject());
    }
}

TEST_F(RefusedSaveTest, ARowThatCannotBeKeptIsNeverReplaced) {
    StoreDamagedRow([](Blob& b, int32_t&, int32_t&, std::string&, std::string&) { b[30] ^= 1; });
    const auto original = StoredRow(dbFolder_.file());
    // A plain file takes the folder's name, so the folder cannot be created and no copy can be
    // made. The temporary stream closes at the end of the statement, so the file is complete
    // before the facade runs.
    std::ofstream(CopyFolder()) << "a file where the folder should be";
    DataHandler* other = NextRun(DataHandlerBase::StoredSave::Refused);
    other->userData()->setInt(IntValues::Coins, 3);
    other->savePlayerData(false, false, false, true, true, false);
    Pump();
    // If the copy fails, the write has to be given up as well: the row stays, writes are blocked
    // and the player is told. Going on would destroy the last copy of the old progress.
    EXPECT_EQ(Logged("could not be kept"), 1) << AllLog();
    EXPECT_TRUE(other->saveWritesBlocked());
    EXPECT_TRUE(db_->errorMessageShown());
    // The level-load path asks the facade too.
    EXPECT_EQ(Brisko::UserDataHandling::SaveBlob::SaveToDatabase(*other->userData(), 0, 0, {}, true), nullptr);
    // Compared only after the database has stopped, so no write can reach the row after it has
    // been checked.
    StopDb();
    EXPECT_EQ(StoredRow(dbFolder_.file()), original);
}

TEST_F(RefusedSaveTest, AKeptCopyOfTheSameNameIsReusedAndAnotherRowGetsTheNextName) {
    StoreDamagedRow([](Blob& b, int32_t&, int32_t&, std::string&, std::string&) { b[30] ^= 1; });
    auto row = StoredRow(dbFolder_.file());
    const std::string base = CopyFolder() + "/save-1-" + std::to_string(row.generationCount);
    ASSERT_TRUE(Brisko::UserDataHandling::RefusedSaveCopy::Write(dbFolder_.path(), row).has_value());
    // Keeping the same row again must not pile up files. The existing copy is recognised by its
    // content and its name returned, as can happen when a copy was made but the save after it did
    // not go through.
    EXPECT_EQ(*Brisko::UserDataHandling::RefusedSaveCopy::Write(dbFolder_.path(), row), base + ".bin");
    auto other = row;
    // One extra byte makes a different row with the same account and generation, hence the same
    // base name. It gets "-2" because overwriting the first copy would lose that row.
    other.rawData.push_back(9);
    EXPECT_EQ(*Brisko::UserDataHandling::RefusedSaveCopy::Write(dbFolder_.path(), other), base + "-2.bin");
    EXPECT_EQ(Brisko::UserDataHandling::RefusedSaveCopy::Decode(FileBytes(base + ".bin")), row);
    EXPECT_EQ(Brisko::UserDataHandling::RefusedSaveCopy::Decode(FileBytes(base + "-2.bin")), other);
    // A copy cut short is not a copy.
    auto bytes = FileBytes(base + ".bin");
    // Dropping a single byte must be enough for Decode to give nothing, so that a half-written
    // file is never taken for a kept save.
    bytes.pop_back();
    EXPECT_FALSE(Brisko::UserDataHandling::RefusedSaveCopy::Decode(bytes).has_value());
    EXPECT_FALSE(std::filesystem::exists(base + ".tmp"));
}

TEST_F(RefusedSaveTest, TheCopyIsNeverWrittenThroughALinkAndItsFolderIsPrivate) {
    StoreDamagedRow([](Blob& b, int32_t&, int32_t&, std::string&, std::string&) { b[30] ^= 1; });
    const auto row = StoredRow(dbFolder_.file());
    const std::string victim = dbFolder_.path() + "/victim";
    std::ofstream(victim) << "someone else's file";
    // A folder someone else made wide open, with a link planted at the temporary name.
    std::filesystem::create_directory(CopyFolder());
    // Mode 0777 at the start makes the later check meaningful: Write has to tighten a folder that
    // already exists, not merely create new ones with the right mode.
    std::filesystem::permissions(CopyFolder(), std::filesystem::perms::all);
    const std::string stem = CopyFolder() + "/save-1-" + std::to_string(row.generationCount);
    std::filesystem::create_symlink(victim, stem + ".tmp");

    const auto kept = Brisko::UserDataHandling::RefusedSaveCopy::Write(dbFolder_.path(), row);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, stem + ".bin");
    EXPECT_EQ(Brisko::UserDataHandling::RefusedSaveCopy::Decode(FileBytes(*kept)), row);
    std::ifstream in(victim);
    // The linked file keeps its text, so the data went into a new file of its own and did not pass
    // through the link at the temporary name.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "someone else's file");
    // symlink_status looks at the name itself. A plain exists() would follow a link and answer for
    // its target instead.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(stem + ".tmp")));
    struct stat st {};
    ASSERT_EQ(::lstat(CopyFolder().c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits along with setuid, setgid and
    // sticky, so the folder must be exactly owner-only with no extra bits. lstat above makes sure
    // the mode is not that of a link's target.
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    // A link in place of the folder is not followed.
    std::filesystem::remove_all(CopyFolder());
    std::filesystem::create_directory(dbFolder_.path() + "/away");
    std::filesystem::create_directory_symlink(dbFolder_.path() + "/away", CopyFolder());
    // The copy is refused outright, and the empty target folder shows that nothing was written
    // there before the refusal.
    EXPECT_FALSE(Brisko::UserDataHandling::RefusedSaveCopy::Write(dbFolder_.path(), row).has_value());
    EXPECT_TRUE(std::filesystem::is_empty(dbFolder_.path() + "/away"));
}

TEST_F(DataHandlerSaveTest, AnOlderSaveQueuedBehindANewerOneLeavesTheNewerStored) {
    StartDb();
    store_->setInt(IntValues::Coins, 10);
    data_->savePlayerData(false, false, false, false, true, false);
    const int32_t base = store_->generationCount;
    // Built by hand to control the generations, which are the fourth argument: base + 5, base + 2
    // and base + 5 again. Each blob is different, so the stored bytes tell which job wrote last.
    auto newer = std::make_shared<Brisko::Database::UpdateSaveData>(1, 1, 100, base + 5, std::vector<uint8_t>{1, 2});
    auto older = std::make_shared<Brisko::Database::UpdateSaveData>(1, 1, 90, base + 2, std::vector<uint8_t>{3});
    auto same = std::make_shared<Brisko::Database::UpdateSaveData>(1, 1, 110, base + 5, std::vector<uint8_t>{4});
    db_->executeAsync(newer);
    db_->executeAsync(older);
    // Jobs run in the order they were queued, so once `older` is done `newer` is done too, and one
    // wait covers both.
    ASSERT_TRUE(dbtest::WaitDone(*db_, older));
    EXPECT_EQ(newer->doneCode(), JobDoneBase::Done);
    EXPECT_EQ(older->doneCode(), JobDoneBase::ExecuteFail);
    EXPECT_EQ(StoredGeneration(), base + 5);
    // Lines logged on the database thread are handed to the main thread, so they can be counted
    // only after this call.
    Brisko::Base::MainBase::RunMainThreadCalls();  // the database thread's log lines
    EXPECT_EQ(Logged("save write refused: the stored save of account 1 has a higher generation than " +
                     std::to_string(base + 2)),
              1);
    // The same generation again is written (a retry of a save that did not report back).
    db_->executeAsync(same);
    ASSERT_TRUE(dbtest::WaitDone(*db_, same));
    EXPECT_EQ(same->doneCode(), JobDoneBase::Done);
    // The guard refuses only when the stored generation is higher. Equal ones pass, so {4} has
    // replaced {1, 2}.
    EXPECT_EQ(StoredRow(dbFolder_.file()).rawData, std::vector<uint8_t>{4});
}

TEST_F(DataHandlerSaveTest, QuitWritesTheQueuedSavesBeforeTheFinalOne) {
    StartDb();
    data_->OpenSession();
    store_->setInt(IntValues::Coins, 10);
    data_->savePlayerData(false, false, false, true, true, false);  // queued, not waited for
    store_->setInt(IntValues::Coins, 11);
    // The last change is made while the first save may still be waiting. Quitting must finish the
    // queue and then write the final state; in the opposite order the older save would meet a
    // higher generation and be refused, which the log checks below would show.
    data_->OnApplicationQuit();
    db_.reset();
    EXPECT_EQ(StoredGeneration(), store_->generationCount);
    EXPECT_EQ(data_->lastGenerationWritten, store_->generationCount);
    // The queued save went first: nothing older arrived after the final save.
    EXPECT_EQ(Logged("save write refused"), 0);
    EXPECT_EQ(Logged("save write failed"), 0);
}

TEST_F(DataHandlerSaveTest, ThreeFailedWritesInARowShowTheStorageBox) {
    StartDb();
    // Writing to a missing table is a plain SQL error, which is not among the codes that show the
    // box at once. The box can therefore come only from the count of failures in a row.
    ASSERT_TRUE(db_->executeNonSelect("DROP TABLE SaveData;"));
    for (int i = 1; i <= 3; ++i) {
        store_->setInt(IntValues::Coins, i);
        // The second round writes synchronously and the others through the queue, as both kinds
        // must feed the same count. The box has to appear at 3, not before.
        data_->savePlayerData(false, false, false, i != 2, true, false);
        Pump();
        EXPECT_EQ(data_->failedSaveWritesInARow(), i);
        EXPECT_EQ(db_->errorMessageShown(), i == 3);
    }
    EXPECT_EQ(Logged("progress is not being saved: 3 save writes in a row failed"), 1);
    // The box ends the game (there is no box object here).
    Brisko::Base::MainBase::RunMainThreadCalls();
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(engine::Application::exitCode(), 1);
    // A write that works again starts the count afresh.
    ASSERT_TRUE(db_->executeNonSelect("CREATE TABLE SaveData (accountId BIGINT, version INT, timestamp INT, "
                                      "generationCount INT, rawData BLOB, hash BLOB, PRIMARY KEY(accountId));"));
    // No new change is needed: the third round's generation was never written, so the save point
    // still sees work to do. Its success puts the count back to 0.
    data_->savePlayerData(false, false, false, false, true, false);
    EXPECT_EQ(data_->failedSaveWritesInARow(), 0);
}

namespace {
// In a process that cannot write the file: boots the database, then one save point. 0 when the first
// failing write showed the box.
int SaveOnReadOnlyFile(DataHandler* data) {
    // May run in a forked child, where a failed EXPECT would not reach the test's report. Each way
    // to fail therefore has its own return value from 10 to 13, which can travel as an exit code.
    auto db = dbtest::StartDatabase();
    if (!dbtest::Boot(*db)) return 10;
    data->userData()->setInt(IntValues::Coins, 99);
    data->savePlayerData(false, false, false, true, true, false);
    // Stops at the first counted failure, well short of the three in a row that would show the box
    // for any error. If the box is up now, the kind of error must have caused it.
    if (!dbtest::PumpUntil(*db, [&] { return data->failedSaveWritesInARow() == 1; })) return 11;
    // Read before the database quits, so the answer reflects the failed write and not the
    // shutdown.
    const bool shown = db->errorMessageShown();
    db->OnApplicationQuitExternal();
    Brisko::Base::MainBase::RunMainThreadCalls();
    if (!shown) return 12;
    return engine::Application::exitCode() == 1 ? 0 : 13;
}
}  // namespace

TEST_F(DataHandlerSaveTest, AReadOnlyFileShowsTheBoxAtTheFirstFailingWrite) {
    StartDb();
    store_->setInt(IntValues::Coins, 5);
    data_->savePlayerData(false, false, false, false, true, false);
    StopDb();
    // Taken after StopDb, when the file is at rest, and compared byte for byte at the end to show
    // that the failed save left no trace.
    const auto before = FileBytes(dbFolder_.file());
    ASSERT_EQ(chmod(dbFolder_.file().c_str(), 0444), 0);
    DataHandler* other = engine::GameObject::Create("DataHandler2")->AddComponent<DataHandler>();
    int result = 0;
    if (geteuid() != 0) {
        result = SaveOnReadOnlyFile(other);
    } else {
        // File modes do not bind the superuser: save in a child that has given up its rights.
        ASSERT_EQ(chmod(dbFolder_.path().c_str(), 0755), 0);
        // Only the calling thread lives on in a forked child, so the database and its thread had
        // to be stopped before this point; the child starts its own.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first: once the user id has been given up, the process no longer has
            // the right to change its group.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(20);
            // _exit leaves at once, without running the test runner's cleanup or report a second
            // time in the child.
            _exit(SaveOnReadOnlyFile(other));
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by a signal has no exit code, so this must hold before WEXITSTATUS means
        // anything.
        ASSERT_TRUE(WIFEXITED(status));
        result = WEXITSTATUS(status);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(FileBytes(dbFolder_.file()), before);
}

// Some codes mean the database is of no use to any job, so the box shows whichever job meets them.
// Read-only, I/O and busy errors show it only when they stop a save write, where progress is at
// stake. The rest never show it by themselves.
TEST(StorageFailure, CodesThatShowTheBox) {
    using Brisko::Database::DatabaseBase;
    using Brisko::Database::ID;
    struct Case {
        int32_t code;
        bool anyJob;
        bool saveWrite;
    };
    const Case cases[] = {
        {11, true, true},  {13, true, true},  {14, true, true},   {26, true, true},  // corrupt, full, cannot open, not a db
        {8, false, true},  {10, false, true}, {5, false, true},                       // read-only, I/O, busy
        {8 | (1 << 8), false, true}, {10 | (12 << 8), false, true},                  // their extended forms
        {1, false, false}, {19, false, false}, {9, false, false},                     // SQL error, constraint, interrupt
    };
    // SQLite keeps the primary code in the low 8 bits of an extended one. 8 | (1 << 8) is 264, and
    // 264 & 0xFF is 8 again, so it must be judged like plain read-only; 10 | (12 << 8) is 3082 and
    // reduces to 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // UpdateKeyValue stands for the ordinary jobs and UpdateSaveData for the save write. Each
        // code is put to both, so a change that blurs the two groups fails here.
        EXPECT_EQ(DatabaseBase::IsStorageFailure(c.code, ID::UpdateKeyValue), c.anyJob);
        EXPECT_EQ(DatabaseBase::IsStorageFailure(c.code, ID::UpdateSaveData), c.saveWrite);
    }
}

}  // namespace
