/*
 * Runs the database's two start-up stages, load1 and load2, against files prepared by hand and
 * compares what is left on disk afterwards. A typical test builds a file with raw SQL in a
 * temporary folder, starts the component, steps the stages until they end, shuts the component
 * down and only then reads the file again. The outcomes covered are a fresh install, upgrades from
 * older versions, a rebuild that first copies stored saves aside, and failures that must leave the
 * file's contents alone. The shut-down has to come before the raw reads, because the raw helpers
 * open the file on their own connection. Two further tests measure cost: the disk syncs of a
 * start-up and the number of frames it takes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DatabaseTestSupport.h"
#include "core/MainBase.h"
#include "data/RefusedSaveCopy.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

using namespace dbtest;

namespace {

// A version 1 file, one statement per entry. SelectedAccount names account 7, which is the second
// row of Accounts, so a start-up that merely takes the first row is caught. The tables hold rows
// so that an upgrade that loses data shows up in the counts.
const std::vector<std::string> kVersion1 = {
    "CREATE TABLE KeyValDevice (key TEXT, value TEXT);",
    "INSERT INTO KeyValDevice (key, value) VALUES('Version', '1');",
    "INSERT INTO KeyValDevice (key, value) VALUES('SelectedAccount', '7');",
    "CREATE TABLE Accounts (name TEXT, password TEXT, accountId BIGINT);",
    "CREATE TABLE ClientConfig(version INT, id INT, name TEXT, data TEXT);",
    "CREATE TABLE KeyValUser (accountId BIGINT, key TEXT, value TEXT);",
    "CREATE TABLE SaveData (accountId BIGINT, version INT, timestamp INT, generationCount INT, rawData BLOB, hash "
    "BLOB, PRIMARY KEY(accountId));",
    "INSERT INTO Accounts VALUES ('first', '', 3);",
    "INSERT INTO Accounts VALUES ('second', '', 7);",
    "INSERT INTO ClientConfig VALUES (1, 2, 'Translations', 'rows');",
    "INSERT INTO KeyValUser VALUES (7, 'k', 'v');",
    "INSERT INTO SaveData VALUES (7, 1, 100, 5, x'0102', x'03');",
};

// Applied on top of kVersion1, since the UPDATE needs the Version row to exist already. One ghost
// run and one queued upload are added so that the step to 3 can be seen to delete the first and
// keep the second.
const std::vector<std::string> kToVersion2 = {
    "CREATE TABLE UploadToServer (dataType INT, rawData BLOB, extraText TEXT);",
    "CREATE TABLE GhostData (multiplayerVersion INT, arenaId INT, qualifierId INT, spot INT, timestamp INT, score "
    "INT, distance INT, characterId INT, runId BIGINT, rawData BLOB);",
    "CREATE INDEX idx_GhostData_arenaId_spot ON GhostData (arenaId, spot);",
    "UPDATE KeyValDevice SET value = '2' WHERE key = 'Version';",
    "INSERT INTO GhostData VALUES (1, 1, 1, 0, 0, 0, 0, 0, 55, x'00');",
    "INSERT INTO UploadToServer VALUES (1, x'00', 'kept');",
};

// A missing file gives an empty vector, the same as a file of zero length, so a before-and-after
// comparison also works where no database existed yet.
std::vector<char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An unreadable path reaches Decode as an empty byte list. The callers assert on the optional
// before they look inside it.
std::optional<Brisko::UserDataHandling::RefusedSave> KeptCopy(const std::string& path) {
    const std::vector<char> bytes = FileBytes(path);
    return Brisko::UserDataHandling::RefusedSaveCopy::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Any row count other than one is returned as text, such as "<0 rows>" for a missing row or a file
// that did not open, so a failed comparison shows what was found instead of crashing on rows[0].
std::string Version(const std::string& file) {
    auto rows = RawSelect(file, "SELECT value FROM KeyValDevice WHERE key = 'Version';");
    return rows.size() == 1 ? AsText(rows[0][0]) : "<" + std::to_string(rows.size()) + " rows>";
}

// Compared as a whole with Tables(), which sorts by name, so a new table has to be entered here in
// its sorted place.
const std::vector<std::string> kAllTables = {"Accounts",  "ClientConfig",   "GhostData", "KeyValDevice",
                                             "KeyValUser", "SaveData", "UploadToServer"};

}  // namespace

// The account lives in a static of MainBase and outlasts a test, hence the reset: without it the
// checks at the end could pass on an account left by an earlier test.
TEST(DatabaseStartup, FreshInstallBuildsVersion3AndTheDefaultAccount) {
    TempFolder dir;
    LogCapture log;
    Brisko::Base::MainBase::account.reset();
    auto db = StartDatabase();
    ASSERT_TRUE(Boot(*db)) << log.All();
    // Ends the component before the raw connection reads the file, so that what follows is what
    // really reached the disk.
    db->OnApplicationQuitExternal();

    EXPECT_EQ(Tables(dir.file()), kAllTables);
    EXPECT_EQ(Version(dir.file()), "3");
    auto keys = RawSelect(dir.file(), "SELECT key, value FROM KeyValDevice ORDER BY rowid;");
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(AsText(keys[1][0]), "SelectedAccount");
    EXPECT_EQ(AsText(keys[1][1]), "1");
    EXPECT_EQ(AsText(keys[2][0]), "Lang");
    EXPECT_EQ(AsText(keys[2][1]), "");
    EXPECT_EQ(AsText(keys[3][0]), "GhostDataSeedVersion");
    auto accounts = RawSelect(dir.file(), "SELECT rowid, name, password, accountId FROM Accounts;");
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(AsText(accounts[0][1]), "player");
    EXPECT_EQ(AsText(accounts[0][2]), "");
    EXPECT_EQ(AsInt(accounts[0][3]), 1);
    ASSERT_TRUE(Brisko::Base::MainBase::account);
    EXPECT_EQ(Brisko::Base::MainBase::account->accountId, 1);
    // The object in memory must carry the rowid of the stored row, not just the same accountId.
    EXPECT_EQ(Brisko::Base::MainBase::account->rowid, AsInt(accounts[0][0]));
    EXPECT_EQ(db->settingsDevice.getInstance(3)->rowid, 3);
}

TEST(DatabaseStartup, WarmStartUpAsksTheDiskForNoSync) {
    TempFolder dir;
    LogCapture log;
    Brisko::Base::MainBase::account.reset();
    // The counter belongs to the class and keeps running across tests, so only differences between
    // two readings mean anything.
    const uint64_t beforeFresh = SQLite::SyncCount();
    {
        auto db = StartDatabase();
        ASSERT_TRUE(Boot(*db)) << log.All();
        db->OnApplicationQuitExternal();
    }
    const uint64_t fresh = SQLite::SyncCount() - beforeFresh;
    // The fresh install writes its schema and first rows: that makes them durable, in one commit (the
    // journal's two syncs and the file's one).
    EXPECT_GT(fresh, 0u);
    EXPECT_LE(fresh, 3u);
    ::testing::Test::RecordProperty("fresh_start_up_syncs", static_cast<int>(fresh));

    // The second start uses the same folder and so finds the file the first one wrote. The first
    // component was destroyed with its scope, so none of its syncs can fall into this count.
    const uint64_t beforeWarm = SQLite::SyncCount();
    {
        auto db = StartDatabase();
        ASSERT_TRUE(Boot(*db)) << log.All();
        db->OnApplicationQuitExternal();
    }
    // A file that is up to date and holds its account and device keys is only read.
    EXPECT_EQ(SQLite::SyncCount() - beforeWarm, 0u);
    EXPECT_EQ(Version(dir.file()), "3");
}

// From version 1 both the step to 2 and the step to 3 run; from version 2 only the step to 3 does.
// Both must end with the same tables and the same version.
TEST(DatabaseStartup, MigratesOlderFilesKeepingTheirRows) {
    for (int from : {1, 2}) {
        SCOPED_TRACE(from);
        TempFolder dir;
        LogCapture log;
        RawExec(dir.file(), kVersion1);
        // Version 2 is built as version 1 plus its step, so both rounds share the same accounts,
        // config and save rows.
        if (from == 2) RawExec(dir.file(), kToVersion2);
        auto db = StartDatabase();
        ASSERT_TRUE(Boot(*db)) << log.All();
        // SelectedAccount 7 picks the second account.
        ASSERT_TRUE(Brisko::Base::MainBase::account);
        EXPECT_EQ(Brisko::Base::MainBase::account->name, "second");
        ASSERT_EQ(db->listClientconfig.size(), 1u);
        EXPECT_EQ(db->findClientConfig("Translations")->data, "rows");
        db->OnApplicationQuitExternal();

        EXPECT_EQ(Tables(dir.file()), kAllTables);
        EXPECT_EQ(Version(dir.file()), "3");
        EXPECT_EQ(RawSelect(dir.file(), "SELECT * FROM Accounts;").size(), 2u);
        EXPECT_EQ(RawSelect(dir.file(), "SELECT * FROM ClientConfig;").size(), 1u);
        EXPECT_EQ(RawSelect(dir.file(), "SELECT * FROM KeyValUser;").size(), 1u);
        EXPECT_EQ(RawSelect(dir.file(), "SELECT * FROM SaveData;").size(), 1u);
        // The step to 3 deletes the stored ghost runs; the upload queue stays.
        EXPECT_EQ(RawSelect(dir.file(), "SELECT * FROM GhostData;").size(), 0u);
        // From version 1 the queue table is created empty by the upgrade, so 0 rows; from version
        // 2 the row 'kept' must survive, so 1.
        EXPECT_EQ(RawSelect(dir.file(), "SELECT * FROM UploadToServer;").size(), from == 2 ? 1u : 0u);
        // Neither setup list creates this index, so finding it proves that the step to 3 did its
        // work beyond raising the number.
        EXPECT_EQ(RawSelect(dir.file(), "SELECT name FROM sqlite_master WHERE name='idx_GhostData_runId';").size(), 1u);
    }
}

// Only load1 is run, and the component is then shut down. Whatever the first stage wrote must
// still be in an open transaction at that point, or be rolled back already, for the bytes to match
// those from before.
TEST(DatabaseStartup, AStepThatFailsOrAStopBetweenTheStagesLeavesTheFileAsItWas) {
    // A view where a step creates its table makes that step fail after it has written something.
    const std::string blocker = "CREATE VIEW GhostData AS SELECT 1 AS x;";
    std::vector<std::string> version1 = kVersion1;
    version1.push_back(blocker);
    // An empty setup means no file is prepared, and a null logged skips the log check.
    // startupFails is separate from the log because a failed step does not stop the start-up in
    // each case: the version 1 file logs the failure, yet startupFailed() stays false.
    struct Case {
        const char* name;
        std::vector<std::string> setup;
        bool startupFails;
        const char* logged;
    };
    const std::vector<Case> cases = {
        // The new file's steps are still uncommitted when the second stage never runs.
        {"new file, second stage never run", {}, false, nullptr},
        // The step to 1 has dropped and created tables when the step to 2 fails.
        {"foreign file", {"CREATE TABLE Something (x);", "INSERT INTO Something VALUES (1);", blocker}, true,
         "updating from version 0 failed"},
        // The step to 2 has created its first table when it fails.
        {"version 1 file", version1, false, "updating from version 1 failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        LogCapture log;
        if (!c.setup.empty()) RawExec(dir.file(), c.setup);
        // Taken before the component starts. For the new file this is empty, so the test demands
        // that nothing was left in the file either.
        const auto bytesBefore = FileBytes(dir.file());
        const auto tablesBefore = Tables(dir.file());
        auto db = StartDatabase();
        ASSERT_TRUE(RunStage(*db, db->load1()));
        EXPECT_EQ(db->startupFailed(), c.startupFails) << log.All();
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Contains(c.logged)) << log.All();
        }
        db->OnApplicationQuitExternal();
        EXPECT_EQ(Tables(dir.file()), tablesBefore);
        EXPECT_EQ(FileBytes(dir.file()), bytesBefore);
        // A journal still beside the file would be the mark of a transaction that was not
        // finished.
        EXPECT_FALSE(std::filesystem::exists(dir.file() + "-journal"));
    }
}

// Version 4 is above the 3 that start-up upgrades to, and such a file must open without being
// changed back. The selected account 'x9' is no number, so the start-up logs it and falls back to
// the first account, "first", where kVersion1 had selected "second".
TEST(DatabaseStartup, UnknownSelectedAccountAndNewerVersion) {
    TempFolder dir;
    LogCapture log;
    RawExec(dir.file(), kVersion1);
    RawExec(dir.file(), kToVersion2);
    RawExec(dir.file(), {"UPDATE KeyValDevice SET value = '4' WHERE key = 'Version';",
                         "UPDATE KeyValDevice SET value = 'x9' WHERE key = 'SelectedAccount';"});
    auto db = StartDatabase();
    ASSERT_TRUE(Boot(*db)) << log.All();
    EXPECT_TRUE(log.Contains("int parse failed x9"));
    EXPECT_EQ(Brisko::Base::MainBase::account->name, "first");
    db->OnApplicationQuitExternal();
    // Still 4: the number must not be lowered to 3.
    EXPECT_EQ(Version(dir.file()), "4");
    EXPECT_EQ(RawSelect(dir.file(), "SELECT * FROM GhostData;").size(), 1u);  // no step ran
}

// The device table exists here, so the file is the game's own and must not be rebuilt like one
// without that table. Text that is no number and a missing row count as unreadable; 0 and -1 parse
// but lie below the first version, so they get the other message.
TEST(DatabaseStartup, UnreadableVersionStopsWithTheErrorBoxAndDropsNothing) {
    struct Case {
        std::string setup;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"UPDATE KeyValDevice SET value = 'abc' WHERE key = 'Version';", "database version could not be read 'abc'"},
        {"DELETE FROM KeyValDevice WHERE key = 'Version';", "database version could not be read ''"},
        {"UPDATE KeyValDevice SET value = '0' WHERE key = 'Version';", "database version is not valid '0'"},
        {"UPDATE KeyValDevice SET value = '-1' WHERE key = 'Version';", "database version is not valid '-1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        TempFolder dir;
        LogCapture log;
        RawExec(dir.file(), kVersion1);
        RawExec(dir.file(), {c.setup});
        // Read after both setups, so the comparison at the end covers only what the start-up
        // itself did.
        const auto bytesBefore = FileBytes(dir.file());
        auto db = StartDatabase();
        ASSERT_TRUE(RunStage(*db, db->load1()));
        EXPECT_TRUE(db->startupFailed());
        EXPECT_TRUE(db->errorMessageShown());
        EXPECT_TRUE(log.Contains(c.logged)) << log.All();
        ASSERT_TRUE(RunStage(*db, db->load2()));  // runs nothing
        db->OnApplicationQuitExternal();
        EXPECT_EQ(FileBytes(dir.file()), bytesBefore);
    }
}

// Damage is put in tables and indexes outside the start-up's own queries, so only a check of the
// whole file can find it. That check has to come before the first write.
TEST(DatabaseStartup, DamageInATableTheStartUpNeverReadsStopsBeforeAnythingIsWritten) {
    // A file as the game leaves it, with 2,000 stored ghost runs, so that the runs and their indexes
    // span many pages.
    TempFolder seed;
    {
        LogCapture log;
        auto db = StartDatabase();
        ASSERT_TRUE(Boot(*db)) << log.All();
        db->OnApplicationQuitExternal();
    }
    // The recursive query counts i from 1 to 2000 and derives the columns from it, for example
    // arenaId i % 7 and spot i % 20, so both indexes get many different keys. The 200 random bytes
    // per run make the table large.
    RawExec(seed.file(), {"INSERT INTO KeyValUser VALUES (1, 'k', 'v');", "INSERT INTO UploadToServer VALUES (1, x'00', 'x');",
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                          "INSERT INTO GhostData SELECT 1, i % 7, 1, i % 20, i, i * 3, i * 11, 1, i, randomblob(200) FROM n;"});
    ASSERT_EQ(IntegrityCheck(seed.file()), "ok");
    // The sound file is built once and copied for each object, so each round has exactly one
    // damaged page.
    const auto good = FileBytes(seed.file());

    for (const std::string object : {"GhostData", "KeyValUser", "UploadToServer", "idx_GhostData_runId",
                                     "idx_GhostData_arenaId_spot"}) {
        SCOPED_TRACE(object);
        // Creating the folder also points the persistent data path at it, so the component started
        // below opens this copy and not the seed.
        TempFolder dir;
        LogCapture log;
        {
            // The stream closes at the end of this scope, which writes out the copy before SQLite
            // opens it.
            std::ofstream out(dir.file(), std::ios::binary);
            out.write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
        }
        // The root page is the top of the object's tree, so overwriting it damages that table or
        // index and no other.
        const int64_t page = AsInt(RawSelect(dir.file(), "SELECT rootpage FROM sqlite_master WHERE name = ?;", {object})[0][0]);
        const int64_t pageSize = AsInt(RawSelect(dir.file(), "PRAGMA page_size;")[0][0]);
        {
            // One page of random bytes.
            std::fstream file(dir.file(), std::ios::in | std::ios::out | std::ios::binary);
            // SQLite numbers pages from 1, so page 5 with a page size of 4096 starts at byte
            // 16384.
            file.seekp((page - 1) * pageSize);
            // A xorshift generator seeded from the page number: the damage looks random but is the
            // same for the same page. The state must not be 0, because xorshift would then give
            // only zeros.
            uint32_t x = 2463534242u + static_cast<uint32_t>(page);
            for (int64_t i = 0; i < pageSize; ++i) {
                x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                file.put(static_cast<char>(x & 0xff));
            }
        }
        // Makes sure the damage is one that SQLite's own check notices; otherwise the round would
        // prove nothing.
        ASSERT_NE(IntegrityCheck(dir.file()), "ok");
        const auto damaged = FileBytes(dir.file());

        auto db = StartDatabase();
        ASSERT_TRUE(RunStage(*db, db->load1()));
        EXPECT_TRUE(db->startupFailed());
        EXPECT_TRUE(db->errorMessageShown());
        EXPECT_TRUE(log.Contains("database check failed")) << log.All();
        ASSERT_TRUE(RunStage(*db, db->load2()));  // runs nothing
        db->OnApplicationQuitExternal();
        EXPECT_EQ(FileBytes(dir.file()), damaged);
        EXPECT_FALSE(std::filesystem::exists(dir.file() + "-journal"));
    }
}

// The clearing is a routine like the start-up stages, so it has to be stepped to its end before
// the shut-down. The device table goes too, and the stored version with it.
TEST(DatabaseStartup, ClearingDropsEveryTable) {
    TempFolder dir;
    LogCapture log;
    auto db = StartDatabase();
    ASSERT_TRUE(Boot(*db));
    ASSERT_TRUE(RunStage(*db, db->ClearDatabaseWithoutQuitting()));
    db->OnApplicationQuitExternal();
    EXPECT_TRUE(Tables(dir.file()).empty());
}

// Without KeyValDevice the file counts as version 0. The table Something is not in kAllTables, so
// the exact comparison also proves that foreign tables are dropped.
TEST(DatabaseStartup, ForeignFileWithoutDeviceTableIsRebuilt) {
    TempFolder dir;
    LogCapture log;
    RawExec(dir.file(), {"CREATE TABLE Something (x);", "INSERT INTO Something VALUES (1);",
                         "CREATE TABLE SaveData (accountId BIGINT, version INT, timestamp INT, generationCount INT, "
                         "rawData BLOB, hash BLOB);"});
    auto db = StartDatabase();
    ASSERT_TRUE(Boot(*db)) << log.All();
    db->OnApplicationQuitExternal();
    EXPECT_EQ(Tables(dir.file()), kAllTables);
    // An empty save table holds nothing to keep.
    EXPECT_TRUE(db->keptSaves().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/refused-saves"));
}

// The rebuild drops SaveData, so its rows must be written to copies first. They are not carried
// over: the new table is empty and the saves live on only as files.
TEST(DatabaseStartup, SaveRowsInAFileWithoutDeviceTableAreKeptBeforeTheRebuild) {
    // The second row has NULL for rawData, to check that the copy tells a null from an empty blob.
    const std::vector<std::string> withSaves = {
        "CREATE TABLE Accounts (name TEXT, password TEXT, accountId BIGINT);",
        "CREATE TABLE SaveData (accountId BIGINT, version INT, timestamp INT, generationCount INT, rawData BLOB, hash "
        "BLOB, PRIMARY KEY(accountId));",
        "INSERT INTO SaveData VALUES (1, 1, 100, 12, x'0102', x'03');",
        "INSERT INTO SaveData VALUES (9, 1, 200, 40, NULL, x'0405');",
    };
    TempFolder dir;
    LogCapture log;
    RawExec(dir.file(), withSaves);
    auto db = StartDatabase();
    ASSERT_TRUE(Boot(*db)) << log.All();
    db->OnApplicationQuitExternal();
    EXPECT_EQ(Tables(dir.file()), kAllTables);
    EXPECT_TRUE(RawSelect(dir.file(), "SELECT * FROM SaveData;").empty());

    ASSERT_EQ(db->keptSaves().size(), 2u);
    const std::string folder = dir.path() + "/refused-saves/";
    // The name is made of accountId and generationCount: account 1 at generation 12 gives
    // save-1-12.bin.
    EXPECT_EQ(db->keptSaves()[0], folder + "save-1-12.bin");
    EXPECT_EQ(db->keptSaves()[1], folder + "save-9-40.bin");
    EXPECT_TRUE(log.Contains("refused stored save kept at " + folder + "save-9-40.bin")) << log.All();
    auto first = KeptCopy(db->keptSaves()[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->timestamp, 100);
    EXPECT_EQ(first->rawData, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(first->hash, (std::vector<uint8_t>{3}));
    auto second = KeptCopy(db->keptSaves()[1]);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->rawDataNull);
    EXPECT_EQ(second->accountId, 9);
}

// If even one stored save cannot be copied aside, the rebuild must not start. The first case fails
// on reading, as the table lacks the expected columns; the second fails on writing the copy.
TEST(DatabaseStartup, SaveRowsThatCannotBeKeptLeaveTheFileWithoutDeviceTableAlone) {
    struct Case {
        const char* name;
        std::vector<std::string> setup;
        bool blockCopyFolder;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"foreign save table", {"CREATE TABLE SaveData (who TEXT);", "INSERT INTO SaveData VALUES ('x');"}, false,
         "stored saves could not be read from a file without a device table"},
        {"copy folder blocked",
         {"CREATE TABLE SaveData (accountId BIGINT, version INT, timestamp INT, generationCount INT, rawData BLOB, "
          "hash BLOB);",
          "INSERT INTO SaveData VALUES (1, 1, 100, 12, x'0102', x'03');"},
         true, "the stored save of account 1 could not be kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        LogCapture log;
        RawExec(dir.file(), c.setup);
        // A plain file under the folder's name keeps the folder from being created. The temporary
        // stream closes at the end of the statement, so the file is there before the start-up.
        if (c.blockCopyFolder) std::ofstream(dir.path() + "/refused-saves") << "a file";
        const auto bytesBefore = FileBytes(dir.file());
        auto db = StartDatabase();
        ASSERT_TRUE(RunStage(*db, db->load1()));
        EXPECT_TRUE(db->startupFailed());
        EXPECT_TRUE(db->errorMessageShown());
        EXPECT_TRUE(log.Contains(c.logged)) << log.All();
        db->OnApplicationQuitExternal();
        EXPECT_EQ(FileBytes(dir.file()), bytesBefore);
    }
}

TEST(DatabaseStartup, UnopenableAndCorruptFilesStopWithTheErrorBox) {
    {
        SCOPED_TRACE("unopenable");
        TempFolder dir;
        LogCapture log;
        std::filesystem::create_directory(dir.file());  // a folder where the file should be
        // SQLite cannot open a directory as a database, so this fails at the open itself, before
        // any statement runs.
        auto db = StartDatabase();
        ASSERT_TRUE(RunStage(*db, db->load1()));
        EXPECT_TRUE(db->startupFailed());
        EXPECT_EQ(db->startupError(), 1);
        EXPECT_TRUE(db->errorMessageShown());
        // The thread has ended: a job queued now comes back at once.
        auto job = db->executeAsync("SELECT 1;");
        EXPECT_EQ(job->doneCode(), JobDoneBase::DatabaseNotOpen);
        db->OnApplicationQuitExternal();
    }
    {
        SCOPED_TRACE("corrupt");
        TempFolder dir;
        LogCapture log;
        {
            std::ofstream out(dir.file(), std::ios::binary);
            // A fixed pattern beginning 0, 239, whereas a real file begins with the text "SQLite
            // format 3", so SQLite refuses it as no database.
            for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) & 0xff));
        }
        auto size = std::filesystem::file_size(dir.file());
        auto db = StartDatabase();
        ASSERT_TRUE(RunStage(*db, db->load1()));
        EXPECT_TRUE(db->startupFailed());
        EXPECT_TRUE(db->errorMessageShown());
        db->OnApplicationQuitExternal();
        EXPECT_EQ(std::filesystem::file_size(dir.file()), size);  // left as it was
    }
}

namespace {
// Opens a read-only version-1 file and runs the first stage; 0 when the upgrade failed as it should.
int RunOnReadOnlyFile() {
    // Reports by number and not by test assertions, because it may run in a forked child, from
    // which only the exit status gets back. 10 means the stage did not end in time, 11 that the
    // expected error was not logged.
    LogCapture log;
    auto db = StartDatabase();
    if (!RunStage(*db, db->load1())) return 10;
    bool failedStep = log.Contains("updating from version 1 failed");
    db->OnApplicationQuitExternal();
    return failedStep ? 0 : 11;
}
}  // namespace

TEST(DatabaseStartup, UnwritableFileKeepsItsRows) {
    TempFolder dir;
    RawExec(dir.file(), kVersion1);
    ASSERT_EQ(chmod(dir.file().c_str(), 0444), 0);
    int result = 0;
    if (geteuid() != 0) {
        result = RunOnReadOnlyFile();
    } else {
        // File modes do not bind the superuser: run the stage in a child that has given up its rights.
        ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
        // The fork comes before a database is started, because a forked child has only the calling
        // thread; the child starts its own database thread.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group has to go first: once the user is changed, the process no longer has the
            // right to change its group. 20 marks a failure here, apart from the 10 and 11 of the
            // run itself.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(20);
            // _exit skips the destructors, so the child does not delete the temporary folder that
            // the parent still has to inspect.
            _exit(RunOnReadOnlyFile());
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child that crashed has no exit status to read, so this must hold before WEXITSTATUS is
        // used.
        ASSERT_TRUE(WIFEXITED(status));
        result = WEXITSTATUS(status);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Version(dir.file()), "1");
    EXPECT_EQ(RawSelect(dir.file(), "SELECT * FROM Accounts;").size(), 2u);
    EXPECT_EQ(RawSelect(dir.file(), "SELECT * FROM SaveData;").size(), 1u);
}

// A table that cannot be read must not be taken for an empty one, or the start-up would create a
// second default account and select it.
TEST(DatabaseStartup, FailedAccountOrConfigReadStopsWithoutDuplicates) {
    for (std::string table : {std::string("Accounts"), std::string("ClientConfig")}) {
        SCOPED_TRACE(table);
        TempFolder dir;
        LogCapture log;
        {
            auto db = StartDatabase();
            ASSERT_TRUE(Boot(*db));
            db->OnApplicationQuitExternal();
        }
        // The version stays at 3, so no step runs that could create the table again. Account 5
        // does not exist, so a start-up that fell back to another account and stored that choice
        // would change the value checked below.
        RawExec(dir.file(), {"ALTER TABLE " + table + " RENAME TO Hidden;",
                             "UPDATE KeyValDevice SET value = '5' WHERE key = 'SelectedAccount';"});
        auto db = StartDatabase();
        ASSERT_TRUE(RunStage(*db, db->load1()));
        // The failed read may show up in either stage, so the second runs only when the first went
        // through.
        if (!db->startupFailed()) {
            ASSERT_TRUE(RunStage(*db, db->load2()));
        }
        EXPECT_TRUE(db->startupFailed());
        EXPECT_TRUE(db->errorMessageShown());
        db->OnApplicationQuitExternal();
        // Nothing was created in place of what could not be read, and the selection is unchanged.
        EXPECT_EQ(RawSelect(dir.file(), "SELECT name FROM sqlite_master WHERE name='" + table + "';").size(), 0u);
        EXPECT_EQ(AsText(RawSelect(dir.file(), "SELECT value FROM KeyValDevice WHERE key='SelectedAccount';")[0][0]), "5");
        // The first start left one default account and no client config, so the renamed table must
        // still hold 1 or 0 rows.
        EXPECT_EQ(RawSelect(dir.file(), "SELECT * FROM Hidden;").size(), table == "Accounts" ? 1u : 0u);
    }
}

// Under the fixed clock the start-up takes the same frames whether the thread opened the file before the
// first frame's check or crawls through every job: each answer is looked at in the frame after it was
// asked for, once the component's Update has waited for the thread. A frame here is what the game's is:
// the component's Update, then the routines.
TEST(DatabaseStartup, UnderTheFixedClockTheStartUpTakesTheSameFramesHoweverFastTheThread) {
    // The clock is global to the process. The real one is put back at the end, or later tests
    // would run on fixed steps.
    engine::Time::SetClock(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
    // Boots a fresh install and returns the frame in which each stage ended. Frames start at 1 and
    // run on through both stages: if load1 yields three times it ends in frame 4, and load2 counts
    // on from there.
    const auto framesOfBoot = [](bool threadAhead, int32_t delayMillis) {
        TempFolder dir;
        Brisko::Base::MainBase::account.reset();
        auto db = std::make_unique<Database>();
        // Set before startEngine, so that the delay already holds for the thread's first job.
        // StartDatabase() starts the engine at once and leaves no room for this.
        db->jobDelayMillis = delayMillis;
        db->startEngine();
        // The thread is done opening before the routine that started it looks (a quick machine).
        for (int i = 0; threadAhead && !db->startupDone() && i < 2000; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::vector<int> stageEnds;
        int frame = 1;
        for (int part = 0; part < 2; ++part) {
            engine::Routine stage = part == 0 ? db->load1() : db->load2();
            while (stage.MoveNext()) {
                ++frame;
                db->Update();
            }
            stageEnds.push_back(frame);
        }
        EXPECT_FALSE(db->startupFailed());
        db->OnApplicationQuitExternal();
        return stageEnds;
    };
    // The quick run is the yardstick. It is compared with a thread slowed by 30 ms per job, then
    // with a second quick run to show that the count repeats.
    const std::vector<int> quick = framesOfBoot(true, 0);
    EXPECT_EQ(framesOfBoot(false, 30), quick);
    EXPECT_EQ(framesOfBoot(true, 0), quick);
    engine::Time::SetClock(std::make_unique<engine::RealClock>());
}
