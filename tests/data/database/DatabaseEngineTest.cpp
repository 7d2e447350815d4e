/*
 * Sends jobs and transactions through a booted database and checks the done codes, callbacks, log
 * lines and rows that result. The test thread queues work with executeAsync, the database thread
 * runs it, and the test pumps with WaitDone or PumpUntil before it reads a result. Jobs in one
 * array succeed or fail together, while single jobs stand alone. The last tests cover shutdown:
 * quitting has to finish queued work first, so they read the file or a second database afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "DatabaseTestSupport.h"
#include "core/MainBase.h"

using namespace dbtest;

namespace {

// Members are destroyed in reverse order, so the database goes before the temporary folder that
// holds its file and before the log it may still write to. If Boot fails, the fatal assertion in
// SetUp keeps the test body from running, but TearDown still runs.
class DatabaseEngine : public ::testing::Test {
protected:
    void SetUp() override {
        db = StartDatabase();
        ASSERT_TRUE(Boot(*db)) << log.All();
    }
    void TearDown() override {
        // Tests that shut the database down themselves reset db, which the null check allows for.
        if (db) db->OnApplicationQuitExternal();
    }
    JobPtr Write(const std::string& sql) { return std::make_shared<JobWriteDummy>(sql); }

    LogCapture log;
    TempFolder dir;
    std::unique_ptr<Database> db;
};

// A write whose binding leaves out its last parameter.
class ShortBind : public Job {
public:
    ShortBind() : Job(ID::WriteDummy, WRITE_ONLY) {}
    // Three placeholders face two written values, so the binding step has to count them; the test
    // expects "mismatch 3 got 2" in the log.
    std::string getStatement() override { return "INSERT INTO KeyValUser (accountId, key, value) VALUES (?, ?, ?);"; }
    void _writeValues() override {
        writeInt64(5);
        writeString("k");
    }
};

// A job whose binding throws.
class ThrowingBind : public Job {
public:
    ThrowingBind() : Job(ID::WriteDummy, WRITE_ONLY) {}
    std::string getStatement() override { return "INSERT INTO KeyValUser (accountId) VALUES (?);"; }
    void _writeValues() override { throw std::runtime_error("binding blew up"); }
};

}  // namespace

TEST_F(DatabaseEngine, JobsOfAPassThatThrowsComeBackFailed) {
    auto ok = Write("INSERT INTO KeyValUser (accountId, key, value) VALUES (1, 'before', '');");
    // The exception comes after the transaction has begun and inserted a row for account 2, so a
    // rollback is needed to get rid of that row.
    JobArray tx = {DatabaseBase::begin(), Write("INSERT INTO KeyValUser (accountId) VALUES (2);"),
                   std::make_shared<ThrowingBind>(), DatabaseBase::commit()};
    auto after = Write("INSERT INTO KeyValUser (accountId, key, value) VALUES (3, 'after', '');");
    // The two calls are separate, so the database thread may pick up the transaction before the
    // single job is queued. That race is why two outcomes are accepted for the single job below.
    db->executeAsync(tx);
    db->executeAsync(after);
    ASSERT_TRUE(PumpUntil(*db, [&] {
        return db->allJobsDone() && tx.back()->doneCode() != JobDoneBase::NotDone &&
               after->doneCode() != JobDoneBase::NotDone;
    })) << log.All();
    EXPECT_TRUE(log.Contains("DB exception binding blew up")) << log.All();
    for (auto& job : tx) EXPECT_EQ(job->doneCode(), JobDoneBase::ExecuteFail);
    // A single job taken in the same pass comes back failed too; one taken in the next pass runs.
    EXPECT_TRUE(after->doneCode() == JobDoneBase::ExecuteFail || after->doneCode() == JobDoneBase::Done);
    // The open transaction was rolled back; the engine goes on with later work.
    auto count = std::make_shared<JobReadInt>("SELECT COUNT(*) FROM KeyValUser;");
    db->executeAsync(std::static_pointer_cast<Job>(count));
    ASSERT_TRUE(WaitDone(*db, count));
    // The count is 1 if the single job ran and 0 if it failed with the pass. The row for account 2
    // must not be in it either way.
    EXPECT_EQ(count->value, after->doneCode() == JobDoneBase::Done ? 1 : 0);
    // This job is queued after the count has been read, so its row cannot disturb that number. It
    // shows that a write still succeeds after the exception.
    db->executeAsync(ok);
    ASSERT_TRUE(WaitDone(*db, ok));
    EXPECT_EQ(ok->doneCode(), JobDoneBase::Done);
}

TEST_F(DatabaseEngine, RolledBackTransactionReportsFailureForEveryJobAndLeavesNothing) {
    auto a = Write("INSERT INTO KeyValUser (accountId, key, value) VALUES (9, 'a', 'x');");
    auto b = Write("INSERT INTO NoSuchTable VALUES (1);");
    auto c = Write("INSERT INTO KeyValUser (accountId, key, value) VALUES (9, 'c', 'x');");
    JobArray tx = {DatabaseBase::begin(), a, b, c, DatabaseBase::commit()};
    int callbacks = 0;
    for (auto& job : tx) job->onDone = [&callbacks](Job&) { ++callbacks; };
    db->executeAsync(tx);
    ASSERT_TRUE(WaitDone(*db, tx.back()));
    // The done code of the last job does not prove that the callbacks have run, so this waits
    // until all five have arrived, including those of jobs after the failing one.
    ASSERT_TRUE(PumpUntil(*db, [&] { return callbacks == 5; }));
    // Positions count from 0 with BEGIN included: BEGIN is 0, a is 1, b is 2 and COMMIT is 4,
    // hence "2/4".
    EXPECT_TRUE(log.Contains("transaction failed. Doing rollback. Position 2/4")) << log.All();
    // BEGIN and the insert in a fail as well, although they come before the bad statement, because
    // the rollback undoes their effect.
    for (auto& job : tx) EXPECT_EQ(job->doneCode(), JobDoneBase::ExecuteFail);

    auto count = std::make_shared<JobReadInt>("SELECT COUNT(*) FROM KeyValUser;");
    db->executeAsync(std::static_pointer_cast<Job>(count));
    ASSERT_TRUE(WaitDone(*db, count));
    EXPECT_EQ(count->doneCode(), JobDoneBase::Done);
    EXPECT_EQ(count->value, 0);

    // A rolled-back account insert keeps no row id.
    auto account = std::make_shared<AccountData>();
    account->name = "x";
    account->accountId = 77;
    // With false the job is handed back without being queued, so that it can go into a
    // transaction. With true the call queues it itself, as other tests here rely on.
    auto create = db->createAccount(account, false);
    JobArray tx2 = {DatabaseBase::begin(), create, Write("INSERT INTO Nope VALUES (1);"), DatabaseBase::commit()};
    db->executeAsync(tx2);
    ASSERT_TRUE(PumpUntil(*db, [&] { return db->allJobsDone() && tx2.back()->doneCode() != JobDoneBase::NotDone; }));
    EXPECT_EQ(create->doneCode(), JobDoneBase::ExecuteFail);
    // The insert itself comes before the failing statement, but a row id left on the account would
    // point to a row that no longer exists.
    EXPECT_EQ(account->rowid, 0);
}

TEST_F(DatabaseEngine, ReadsBindingsAndThreadedCallbacks) {
    auto empty = std::make_shared<JobReadInt>("SELECT accountId FROM KeyValUser;");
    db->executeAsync(std::static_pointer_cast<Job>(empty));
    ASSERT_TRUE(WaitDone(*db, empty));
    // Finding no row is a success for a read, not a failure.
    EXPECT_EQ(empty->doneCode(), JobDoneBase::Done);

    auto shortBind = std::make_shared<ShortBind>();
    db->executeAsync(std::static_pointer_cast<Job>(shortBind));
    ASSERT_TRUE(WaitDone(*db, shortBind));
    EXPECT_EQ(shortBind->doneCode(), JobDoneBase::BindValuesFail);
    EXPECT_TRUE(log.Contains("statement bind parameter count mismatch 3 got 2")) << log.All();

    std::atomic<int> calls{0};
    auto threaded = Write("UPDATE KeyValDevice SET value = value WHERE key = 'Version';");
    // This makes the callback run on the database thread, hence the atomic counter.
    threaded->onDoneThreaded = 1;
    threaded->onDone = [&calls](Job&) { ++calls; };
    db->executeAsync(threaded);
    ASSERT_TRUE(WaitDone(*db, threaded));
    ASSERT_TRUE(PumpUntil(*db, [&] { return db->allJobsDone(); }));
    // One more delivery round follows on the test thread, which would raise the counter to 2 if
    // the threaded callback were also delivered there.
    db->checkFinishedJobs();
    EXPECT_EQ(calls.load(), 1);
}

TEST_F(DatabaseEngine, JobsKeepTheirStatementsAndADroppedTableStillFailsAtPrepare) {
    auto keptNow = [this] {
        // The database thread uses the same connection, so the number of kept statements is read
        // under its lock.
        std::lock_guard<std::recursive_mutex> lock(db->db().myLock);
        return db->db().keptCount();
    };
    // Saves of rising generations: each writes its row, the later ones through the kept statement.
    size_t keptAfterFirst = 0;
    for (int32_t generation = 1; generation <= 3; ++generation) {
        auto save = std::make_shared<UpdateSaveData>(1, 1, generation, generation, std::vector<uint8_t>{1, 2, 3});
        db->executeAsync(std::static_pointer_cast<Job>(save));
        ASSERT_TRUE(WaitDone(*db, save));
        EXPECT_EQ(save->doneCode(), JobDoneBase::Done) << log.All();
        if (generation == 1) keptAfterFirst = keptNow();
    }
    // Generation 1 has already kept what a save needs; generations 2 and 3 must reuse it and leave
    // the number unchanged.
    EXPECT_EQ(keptNow(), keptAfterFirst);
    // An older save that arrives late still changes nothing through the kept statement.
    auto late = std::make_shared<UpdateSaveData>(1, 1, 1, 2, std::vector<uint8_t>{9});
    db->executeAsync(std::static_pointer_cast<Job>(late));
    ASSERT_TRUE(WaitDone(*db, late));
    EXPECT_EQ(late->doneCode(), JobDoneBase::ExecuteFail);
    auto read = std::make_shared<ReadSaveData>(1);
    db->executeAsync(std::static_pointer_cast<Job>(read));
    ASSERT_TRUE(WaitDone(*db, read));
    EXPECT_EQ(read->generationCount, 3);
    EXPECT_EQ(read->rawData, (std::vector<uint8_t>{1, 2, 3}));

    // The statement on a table dropped since it was kept fails at its prepare, as a fresh one does.
    auto drop = Write("DROP TABLE SaveData;");
    db->executeAsync(drop);
    ASSERT_TRUE(WaitDone(*db, drop));
    auto after = std::make_shared<ReadSaveData>(1);
    db->executeAsync(std::static_pointer_cast<Job>(after));
    ASSERT_TRUE(WaitDone(*db, after));
    EXPECT_EQ(after->doneCode(), JobDoneBase::PrepareFailed);
}

TEST_F(DatabaseEngine, QueuedJobWakesTheThreadAtOnce) {
    // The sleep must be longer than the limit checked below. A job that had to wait out the sleep
    // would need about 480 ms after the 20 ms pause, well over 400 ms, so passing means that
    // queueing woke the thread.
    db->threadSleepMillis = 500;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the thread is now idle in its wait
    auto start = std::chrono::steady_clock::now();
    auto job = Write("UPDATE KeyValDevice SET value = value WHERE key = 'Version';");
    db->executeAsync(job);
    ASSERT_TRUE(WaitDone(*db, job));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
}

// For SQL, an UPDATE that matches no row is a success, so the jobs have to look at the number of
// changed rows themselves. None of the three targets exists: row id 12345, row id 999 and the
// config name "NotStored".
TEST_F(DatabaseEngine, UpdateByKeyThatChangesNoRowFails) {
    auto kv = std::make_shared<KeyValue>();
    kv->rowid = 12345;
    kv->key = "Lang";
    kv->value = "German";
    auto update = std::make_shared<UpdateKeyValue>(0, kv);
    auto account = std::make_shared<AccountData>();
    account->rowid = 999;
    auto updateAccount = db->updateAccount(account, true);
    auto config = std::make_shared<ClientConfig>();
    config->name = "NotStored";
    auto updateConfig = db->updateClientconfig(config, true);
    db->executeAsync(std::static_pointer_cast<Job>(update));
    // The key-value update is queued last, and allJobsDone covers the two queued before it.
    ASSERT_TRUE(PumpUntil(*db, [&] { return db->allJobsDone() && update->doneCode() != JobDoneBase::NotDone; }));
    EXPECT_EQ(update->doneCode(), JobDoneBase::ExecuteFail);
    EXPECT_EQ(updateAccount->doneCode(), JobDoneBase::ExecuteFail);
    EXPECT_EQ(updateConfig->doneCode(), JobDoneBase::ExecuteFail);
    EXPECT_TRUE(log.Contains("update changed no row")) << log.All();
}

TEST_F(DatabaseEngine, StorageFullShowsTheErrorBoxOnce) {
    // The counter of pending main-thread calls is static and may hold calls from earlier, so the
    // test compares against this starting value.
    size_t before = Brisko::Base::MainBase::PendingMainThreadCalls();
    // SQLite does not set this limit below the current size of the database, but it does stop
    // further growth, so the 200000-byte saves have no room.
    auto limit = Write("PRAGMA max_page_count = 8;");
    db->executeAsync(limit);
    ASSERT_TRUE(WaitDone(*db, limit));
    std::vector<std::shared_ptr<UpdateSaveData>> saves;
    for (int i = 0; i < 3; ++i) {
        saves.push_back(std::make_shared<UpdateSaveData>(100 + i, 1, 1, 1, std::vector<uint8_t>(200000, 7)));
        db->executeAsync(std::static_pointer_cast<Job>(saves.back()));
    }
    ASSERT_TRUE(PumpUntil(*db, [&] { return db->allJobsDone() && saves.back()->doneCode() != JobDoneBase::NotDone; }));
    for (auto& s : saves) EXPECT_EQ(s->doneCode(), JobDoneBase::ExecuteFail);
    // Code 13 is SQLITE_FULL.
    EXPECT_TRUE(log.Contains("code 13")) << log.All();
    EXPECT_TRUE(db->errorMessageShown());
    // Three saves fail, yet one call is added for the main thread: the error box is requested for
    // the first failure and not again.
    EXPECT_EQ(Brisko::Base::MainBase::PendingMainThreadCalls(), before + 1);
}

TEST_F(DatabaseEngine, JobsQueuedJustBeforeQuitAreWrittenAndLaterOnesFailAtOnce) {
    auto account = Brisko::Base::MainBase::account;
    ASSERT_TRUE(account);
    account->name = "registered";
    account->password = "secret";
    account->accountId = 4242;
    auto update = db->updateAccount(account, true);
    db->settingsDevice.set(static_cast<int32_t>(KeyValueDevice::SelectedAccount), "4242");
    db->settingsDevice.set(static_cast<int32_t>(KeyValueDevice::Lang), "French");
    auto settings = db->settingsDevice.saveChanged();
    db->executeAsync(settings);
    std::vector<JobPtr> ghosts;
    for (int i = 0; i < 20; ++i) {
        // The run ids 1000 to 1019 are distinct because ghosts with the same run id share one row,
        // which would spoil the count of 20.
        auto g = std::make_shared<ReadGhostData::GhostData>();
        g->runId = 1000 + i;
        ghosts.push_back(std::make_shared<CreateGhostData>(g));
        db->executeAsync(ghosts.back());
    }
    // Nothing is pumped before this call, so the quit itself has to let the thread work through
    // the queue before it ends.
    db->OnApplicationQuitExternal();
    EXPECT_TRUE(db->threadEnded());
    EXPECT_NE(update->doneCode(), JobDoneBase::NotDone);

    auto late = Write("DELETE FROM GhostData;");
    db->executeAsync(late);
    // The thread has ended, so executeAsync itself must set the code; no pumping comes in between.
    EXPECT_EQ(late->doneCode(), JobDoneBase::DatabaseNotOpen);
    db->checkFinishedJobs();

    auto accounts = RawSelect(dir.file(), "SELECT name, accountId FROM Accounts;");
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(AsText(accounts[0][0]), "registered");
    EXPECT_EQ(AsInt(accounts[0][1]), 4242);
    auto keys = RawSelect(dir.file(), "SELECT value FROM KeyValDevice WHERE key IN ('SelectedAccount','Lang') ORDER BY key;");
    // Sorting by key puts Lang before SelectedAccount, so "French" is the first row.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(AsText(keys[0][0]), "French");
    EXPECT_EQ(AsText(keys[1][0]), "4242");
    // All 20 ghosts are there, so the late DELETE did not reach the file.
    EXPECT_EQ(AsInt(RawSelect(dir.file(), "SELECT COUNT(*) FROM GhostData;")[0][0]), 20);
    db.reset();
}

TEST_F(DatabaseEngine, FinalSynchronousSaveAtQuit) {
    UpdateSaveData save(1, 1, 1234, 99, std::vector<uint8_t>{1, 2, 3, 4});
    // The job lives on the stack, without a shared pointer, so the call has to finish with it
    // before returning. The result is available at once, without any pumping.
    EXPECT_TRUE(db->executeNonSelect(save, true));
    EXPECT_EQ(save.doneCode(), JobDoneBase::Done);
    db->OnApplicationQuitExternal();
    // The first database is closed and destroyed before the second opens the same file, so the
    // read below gets what was stored and not something held in memory.
    db.reset();

    auto reopened = StartDatabase();
    ASSERT_TRUE(Boot(*reopened));
    auto read = std::make_shared<ReadSaveData>(1);
    reopened->executeAsync(std::static_pointer_cast<Job>(read));
    ASSERT_TRUE(WaitDone(*reopened, read));
    EXPECT_EQ(read->doneCode(), JobDoneBase::Done);
    EXPECT_EQ(read->generationCount, 99);
    EXPECT_EQ(read->rawData, (std::vector<uint8_t>{1, 2, 3, 4}));
    reopened->OnApplicationQuitExternal();
}

TEST_F(DatabaseEngine, StuckThreadIsInterruptedAndDetachedAtShutdown) {
    // The times are chosen to overlap: the quit waits 50 ms, the callback blocks until the
    // releaser acts after 150 ms. The limit therefore expires while the thread is stuck, and the
    // thread still ends during the grace time that follows.
    db->shutdownJoinLimitMillis = 50;
    std::atomic<bool> release{false};
    auto slow = Write("UPDATE KeyValDevice SET value = value;");
    // The callback must run on the database thread to block it; run on the test thread it would
    // not hold up the shutdown.
    slow->onDoneThreaded = 1;
    slow->onDone = [&release](Job&) {
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    db->executeAsync(slow);
    // Gives the database thread time to take the job and enter the callback before the quit
    // starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::thread releaser([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        release.store(true);
    });
    db->OnApplicationQuitExternal();
    EXPECT_TRUE(log.Contains("terminating database thread")) << log.All();
    // The releaser refers to the local flag, and destroying a thread that has not been joined
    // would end the program.
    releaser.join();
    // The thread ended within the grace time: the connection was closed after it.
    EXPECT_FALSE(db->db().isOpen());
    db.reset();
}
