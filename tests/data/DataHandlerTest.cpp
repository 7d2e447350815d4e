// The game-data facade: the save-data upgrade, sessions with the fixed clock, pause/resume/quit, and
// the save cycle against a real database (writes only on change, retries a failed write, never writes
// over a save that could not be read).
#include <gtest/gtest.h>

#include "core/RuntimeStatisticsBase.h"
#include "data/CharacterStunts.h"
#include "data/DataHandler.h"
#include "data/SaveBlob.h"
#include "data/SaveStoreTestFixture.h"
#include "data/database/DatabaseTestSupport.h"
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
    return platform::DateTime::TryCreate(y, mo, d, h, 0, 0)->Ticks();
}
int32_t Seconds(int64_t ticks) { return static_cast<int32_t>((ticks - platform::DateTime::UnixEpochTicks) / 10000000); }

class DataHandlerTest : public data_test::SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        Install(EmptyLimits(495));
        platform::Clock::SetLocalUtcOffset(platform::TimeSpan(0));
        SetNow(Ticks(2026, 3, 10));
        main_ = CreateMain();
        data_ = engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();
        store_ = data_->userData();
        CharacterStuntTable().clear();
    }
    void TearDown() override {
        CharacterStuntTable().clear();
        platform::Clock::Reset();
        SaveStoreTest::TearDown();
    }
    void SetNow(int64_t ticks) {
        now_ = ticks;
        platform::Clock::SetFixedUtcNow(ticks);
    }

    Main* main_ = nullptr;
    DataHandler* data_ = nullptr;
    UserData* store_ = nullptr;
    int64_t now_ = 0;
};

// ---- save-data versions ----

TEST_F(DataHandlerTest, FreshInstallRunsEveryStepWithoutCountingChanges) {
    GeneralConfigsAsset::CharacterStuntLevel levels;
    levels.StuntType = static_cast<Enums::StuntType>(1);
    levels.stuntLevels = {{0, 0}, {500, 0}, {1000, 0}};
    GeneralConfigsAsset::CharacterStuntLevel paid = levels;
    paid.stuntLevels[0].UpgradePrice = 10;
    CharacterStuntTable().push_back(
        {Enums::Character::Tibbo,
         {{levels.StuntType, IntValues::Stunt_1_Level, levels}, {static_cast<Enums::StuntType>(2), IntValues::Stunt_2_Level, paid}}});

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
    EXPECT_EQ(store_->getInt(IntValues::Customize_Token), 5);
    EXPECT_EQ(store_->getInt(IntValues::TotalCustomizeTokensGained), 5);
}

TEST_F(DataHandlerTest, UpgradeFromEachOldVersionKeepsAndResetsWhatItShould) {
    struct Case {
        int32_t version;
        int32_t coins;        // expected coins after (were 100)
        int32_t score;        // UserLeaderboard_Score after (was 40)
        int32_t tokens;       // Customize_Token after (was 2)
        int32_t energy;       // Mission_Energy after (was 9)
        int64_t missionTimer; // after (was 33)
    };
    const Case cases[] = {
        {4, 100, 0, 7, 5, 0},  // steps 5 to 9: the old-save reset keeps the coins
        {6, 0, 0, 5, 5, 0},    // step 7: everything reset, re-initialised as a new player
        {7, 100, 40, 7, 9, 33},
        {8, 100, 40, 7, 9, 33},  // only the 5 tokens
    };
    for (const Case& c : cases) {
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

TEST_F(DataHandlerTest, CurrentAndNewerVersionsRunNoStep) {
    store_->setInt(IntValues::Customize_Token, 2);
    EXPECT_EQ(data_->initUserData(9), 9);
    EXPECT_EQ(data_->initUserData(12), 9);
    EXPECT_EQ(Logged("forcing save data version down from 12 to 9"), 1);
    EXPECT_EQ(store_->getInt(IntValues::Customize_Token), 2);
}

TEST_F(DataHandlerTest, AccessoryIsSetOnlyOnUnlockedCharacters) {
    const auto vesla = static_cast<Enums::Character>(2);
    store_->setInt(IntValues::Vesla_AccessoryEquipped, 3);
    EXPECT_FALSE(data_->TrySetCharacterEquippedAccessory(vesla, 0));
    EXPECT_EQ(store_->getInt(IntValues::Vesla_AccessoryEquipped), 3);
    store_->setIntFlag(IntValueFlag::Character_VeslaUnlocked, true);
    EXPECT_TRUE(data_->TrySetCharacterEquippedAccessory(vesla, 0));
    EXPECT_EQ(store_->getInt(IntValues::Vesla_AccessoryEquipped), 0);
}

// ---- sessions ----

TEST_F(DataHandlerTest, OpenSessionCountsAndResetsTheErrorBudget) {
    Log::ExceptionsToLog = 0;
    data_->OpenSession();
    EXPECT_TRUE(data_->_sessionOpen);
    EXPECT_EQ(Log::ExceptionsToLog.load(), 10);
    EXPECT_EQ(store_->getInt(IntValues::SessionCount), 1);
    EXPECT_EQ(store_->getInt(IntValues::Time_SessionStart), Seconds(now_));
    EXPECT_EQ(store_->getInt(IntValues::Time_LastLogin), Seconds(now_));  // local = UTC here
    data_->OpenSession();
    EXPECT_EQ(Logged("Session already open"), 1);

    SetNow(now_ + 90 * 10000000LL);
    data_->CloseSession(false);
    EXPECT_FALSE(data_->_sessionOpen);
    EXPECT_EQ(store_->getInt(IntValues::Time_TotalInGame), 90);
    EXPECT_EQ(store_->getInt(IntValues::Time_SessionEnd), Seconds(now_));
}

TEST_F(DataHandlerTest, NewDayFollowsTheLocalCalendar) {
    struct Case {
        int64_t previous;
        int64_t now;
        bool newDay;
    };
    const Case cases[] = {
        {Ticks(2026, 3, 10, 23), Ticks(2026, 3, 11, 0), true},   // just after midnight
        {Ticks(2026, 3, 10, 1), Ticks(2026, 3, 10, 23), false},  // same day
        {Ticks(2026, 3, 11, 8), Ticks(2026, 3, 10, 8), false},   // clock set back
        {Ticks(2026, 12, 31, 12), Ticks(2027, 1, 1, 12), true},  // year change (lower day of year)
    };
    for (const Case& c : cases) {
        data_->_sessionOpen = false;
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

TEST_F(DataHandlerTest, PauseMidRunAddsTheRunOnceResumeTakesItBackOut) {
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
    EXPECT_EQ(store_->getInt(IntValues::SessionCount), 2);
    EXPECT_EQ(store_->getStat(RUNTIMESTAT::CoinsCollected), 0);

    // The run ends at the level load: counted once.
    main_->RuntimeStatisticsBaseValues->SaveAndClearRuntimeStatistics(true, false);
    EXPECT_EQ(store_->getStat(RUNTIMESTAT::CoinsCollected), 30);
}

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

TEST_F(DataHandlerTest, ResumeBeforeTheFirstSessionOpensNothing) {
    data_->OnApplicationPause(false);
    EXPECT_FALSE(data_->_sessionOpen);
    EXPECT_EQ(store_->getInt(IntValues::SessionCount), 0);
}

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
    void StartDb() {
        db_ = dbtest::StartDatabase();
        ASSERT_TRUE(dbtest::Boot(*db_));
    }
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
        auto rows = dbtest::RawSelect(dbFolder_.file(), "SELECT generationCount FROM SaveData;");
        return rows.empty() ? -1 : dbtest::AsInt(rows[0][0]);
    }
    std::shared_ptr<ReadSaveData> Read() {
        const auto& account = Brisko::Base::MainBase::account;
        auto job = std::make_shared<ReadSaveData>(account != nullptr ? account->accountId : 0);
        db_->executeAsync(job);
        EXPECT_TRUE(dbtest::WaitDone(*db_, job));
        return job;
    }
    void Pump() {
        dbtest::PumpUntil(*db_, [&] { return db_->allJobsDone(); });
        db_->checkFinishedJobs();
    }

    dbtest::TempFolder dbFolder_;
    std::unique_ptr<Brisko::Database::Database> db_;
};

TEST_F(DataHandlerSaveTest, WritesOnlyWhenTheGenerationChanged) {
    StartDb();
    store_->setInt(IntValues::Coins, 10);
    data_->savePlayerData(false, false, false, false, true, false);
    EXPECT_EQ(StoredGeneration(), store_->generationCount);
    EXPECT_EQ(data_->lastGenerationWritten, store_->generationCount);
    const int32_t written = store_->generationCount;
    // No change: nothing is written (a raw edit of the row stays).
    dbtest::RawExec(dbFolder_.file(), {"UPDATE SaveData SET timestamp = 1;"});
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
    auto job = Read();
    EXPECT_EQ(other->ApplyStoredSave(*job), DataHandlerBase::StoredSave::Applied);
    EXPECT_EQ(other->userData()->getInt(IntValues::Coins), 321);
    EXPECT_EQ(other->userData()->generationCountLoaded, generation);
    EXPECT_EQ(other->lastGenerationWritten, generation);
    EXPECT_EQ(other->ApplyStoredSave(*Read()), DataHandlerBase::StoredSave::NotNewer);
}

TEST_F(DataHandlerSaveTest, AbsentSaveStartsFromDefaults) {
    StartDb();
    auto job = Read();
    EXPECT_EQ(data_->ApplyStoredSave(*job), DataHandlerBase::StoredSave::Absent);
    EXPECT_FALSE(data_->saveWritesBlocked());
}

TEST_F(DataHandlerSaveTest, HashMismatchIsRefusedWithItsGeneration) {
    StartDb();
    store_->setInt(IntValues::Coins, 5);
    data_->savePlayerData(false, false, false, false, false, false);
    dbtest::RawExec(dbFolder_.file(), {"UPDATE SaveData SET hash = zeroblob(64);"});
    DataHandler* other = engine::GameObject::Create("DataHandler2")->AddComponent<DataHandler>();
    auto job = Read();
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
    ASSERT_GT(stored, 0);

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
        Pump();
        EXPECT_EQ(StoredGeneration(), stored);
        engine::Object::DestroyImmediate(other->gameObject());
    }
    EXPECT_TRUE(db_->errorMessageShown());
}

}  // namespace
