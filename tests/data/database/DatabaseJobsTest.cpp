/*
 * Runs each kind of stored record through its create, update, read and delete jobs and compares
 * what comes back with what was written. Most steps go through Run, which queues a job and returns
 * it once finished, so its done code and results can be read directly. Row ids tie the steps
 * together: a create reports one and later updates or deletes need it. Where the stored form
 * matters, the tests close the database and look into the file with raw SQL, or change a row
 * behind the jobs' back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "DatabaseTestSupport.h"
#include "core/MainBase.h"
#include "data/database/PasswordSeal.h"
#include "platform/SecureKeyStorage.h"

using namespace dbtest;

namespace {

class DatabaseJobs : public ::testing::Test {
protected:
    void SetUp() override {
        db = StartDatabase();
        ASSERT_TRUE(Boot(*db)) << log.All();
    }
    void TearDown() override {
        if (db) db->OnApplicationQuitExternal();
    }
    template <class T>
    std::shared_ptr<T> Run(std::shared_ptr<T> job) {
        db->executeAsync(std::static_pointer_cast<Job>(job));
        EXPECT_TRUE(WaitDone(*db, job));
        db->checkFinishedJobs();
        return job;
    }
    // The parameters are the fields the ghost test sorts, counts or deletes by. The others are
    // fixed, so a read can be checked against score 321 and the bytes 9, 8, 7.
    std::shared_ptr<ReadGhostData::GhostData> Ghost(int32_t arena, int32_t spot, int32_t distance, int64_t runId,
                                                    int32_t version = 1) {
        auto g = std::make_shared<ReadGhostData::GhostData>();
        g->multiplayerVersion = version;
        g->arenaId = arena;
        g->qualifierId = 2;
        g->spot = spot;
        g->timestamp = 1700000000;
        g->score = 321;
        g->distance = distance;
        g->characterId = 4;
        g->runId = runId;
        g->rawData = HugeByteArray(std::vector<uint8_t>{9, 8, 7});
        return g;
    }

    LogCapture log;
    TempFolder dir;
    std::unique_ptr<Database> db;
};

// Binary mode keeps the bytes as they are, and the string may contain zero bytes, so a search
// covers the whole content.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(DatabaseJobs, AccountsRoundTripWithSealedPassword) {
    const std::string clear = "hunter2-VeryDistinctivePassword";
    auto account = std::make_shared<AccountData>();
    // The quotes in the name would break a statement built by joining text; they must come back
    // unchanged.
    account->name = "O'Brien \"the\" runner";
    account->password = clear;
    account->accountId = 9001;
    auto create = Run(db->createAccount(account, false));
    EXPECT_EQ(create->doneCode(), JobDoneBase::Done);
    // The create job writes the new row id into the account, and the update below needs it to find
    // its row.
    EXPECT_GT(account->rowid, 0);

    account->password = clear + "-changed";
    EXPECT_EQ(Run(db->updateAccount(account, false))->doneCode(), JobDoneBase::Done);
    auto read = Run(db->loadAccounts(false));
    ASSERT_EQ(read->doneCode(), JobDoneBase::Done);
    // Boot has already stored an account with an empty password, so that one is at index 0 and the
    // new one at index 1.
    ASSERT_EQ(read->listData.size(), 2u);
    EXPECT_EQ(read->listData[1]->name, account->name);
    EXPECT_EQ(read->listData[1]->password, clear + "-changed");
    EXPECT_EQ(read->listData[1]->accountId, 9001);
    EXPECT_EQ(read->listData[0]->password, "");

    // The database is closed before its file is searched. TearDown calls the quit a second time,
    // since db is not reset here, so a repeated quit has to be harmless.
    db->OnApplicationQuitExternal();
    // Neither the clear text nor a trace of it is in the file; the stored form is the sealed Base64.
    EXPECT_EQ(FileBytes(dir.file()).find("VeryDistinctivePassword"), std::string::npos);
    auto stored = RawSelect(dir.file(), "SELECT password FROM Accounts WHERE accountId = 9001;");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(PasswordSeal::Open(AsText(stored[0][0])), clear + "-changed");
    // The key file is private to the user.
    struct stat st {};
    ASSERT_EQ(stat(platform::SecureKeyStorage::PathOf(PasswordSeal::kKeyName).c_str(), &st), 0);
    // The mask removes the file type bits; 0600 leaves reading and writing to the owner and
    // nothing to others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DatabaseJobs, TamperedSealedPasswordReadsAsNoPasswordAndStaysUntouched) {
    auto account = std::make_shared<AccountData>();
    account->name = "a";
    account->password = "pw";
    account->accountId = 5;
    Run(db->createAccount(account, false));
    db->OnApplicationQuitExternal();
    // The row is changed through a separate connection, so the database is closed first and
    // started again afterwards, which makes it load the changed text.
    db.reset();

    auto stored = AsText(RawSelect(dir.file(), "SELECT password FROM Accounts WHERE accountId = 5;")[0][0]);
    std::string tampered = stored;
    // The replacement differs from the old character in either case and is still a Base64
    // character. The text therefore decodes normally, and the change has to be noticed when the
    // seal is opened.
    tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
    RawExec(dir.file(), {"UPDATE Accounts SET password = '" + tampered + "' WHERE accountId = 5;"});

    db = StartDatabase();
    ASSERT_TRUE(Boot(*db));
    ASSERT_EQ(db->listAccounts.size(), 2u);
    EXPECT_EQ(db->listAccounts[1]->password, "");
    EXPECT_TRUE(log.Contains("account password could not be opened")) << log.All();
    // A later write of the account (its name changed) keeps the sealed text, never an empty password.
    db->listAccounts[1]->name = "renamed";
    EXPECT_EQ(Run(db->updateAccount(db->listAccounts[1], false))->doneCode(), JobDoneBase::Done);
    db->OnApplicationQuitExternal();
    auto row = RawSelect(dir.file(), "SELECT password, name FROM Accounts WHERE accountId = 5;");
    // In memory the password is empty, but the rename must not write that back: the sealed text
    // stays exactly as it was found.
    EXPECT_EQ(AsText(row[0][0]), tampered);
    EXPECT_EQ(AsText(row[0][1]), "renamed");
}

// A new key could not open the password that is already sealed with the old one. Sealing therefore
// has to fail while such passwords exist: the second create stops at binding with BindValuesFail,
// and no key appears in the storage.
TEST_F(DatabaseJobs, LostKeyIsNotRegeneratedWhileSealedPasswordsExist) {
    auto account = std::make_shared<AccountData>();
    account->name = "a";
    account->password = "pw";
    account->accountId = 5;
    Run(db->createAccount(account, false));
    ASSERT_TRUE(platform::SecureKeyStorage::instance().Delete(PasswordSeal::kKeyName));
    auto second = std::make_shared<AccountData>();
    second->password = "other";
    auto create = Run(db->createAccount(second, false));
    EXPECT_EQ(create->doneCode(), JobDoneBase::BindValuesFail);
    EXPECT_FALSE(platform::SecureKeyStorage::instance().Exists(PasswordSeal::kKeyName));
}

TEST_F(DatabaseJobs, ClientConfigsAndKeyValues) {
    auto config = std::make_shared<ClientConfig>();
    config->version = 2;
    // 40000 % 32768 is 7232, which fits in a signed 16-bit number.
    config->id = 40000 % 32768;
    config->name = ClientConfig::dailyEvent;
    config->data = "{\"a\":'1'}";
    Run(db->createClientconfig(config, false));
    config->data = "new";
    config->version = 3;
    EXPECT_EQ(Run(db->updateClientconfig(config, false))->doneCode(), JobDoneBase::Done);
    auto read = Run(db->loadClientConfigs(false));
    // Still one row, so the update replaced the stored config and did not add a second.
    ASSERT_EQ(read->listData.size(), 1u);
    EXPECT_EQ(read->listData[0]->data, "new");
    EXPECT_EQ(read->listData[0]->version, 3);
    EXPECT_EQ(read->listData[0]->id, config->id);

    // Per-account keys, with a quote in key and value.
    auto kv = std::make_shared<KeyValue>();
    kv->key = "it's";
    auto create = Run(std::make_shared<CreateKeyValue>(77, kv));
    ASSERT_EQ(create->doneCode(), JobDoneBase::Done);
    // The create job returns the row id on itself, not in the key-value object. Without this copy
    // the update would look for the wrong row and fail, because an update that changes no row is
    // an error.
    kv->rowid = create->returnRowid;
    kv->value = "va'lue";
    EXPECT_EQ(Run(std::make_shared<UpdateKeyValue>(77, kv))->doneCode(), JobDoneBase::Done);
    auto rows = Run(std::make_shared<ReadKeyValue>(77));
    ASSERT_EQ(rows->listData.size(), 1u);
    EXPECT_EQ(rows->listData[0]->key, "it's");
    EXPECT_EQ(rows->listData[0]->value, "va'lue");
    // The keys belong to one account: 77 has a row and 78 sees nothing.
    EXPECT_TRUE(Run(std::make_shared<ReadKeyValue>(78))->listData.empty());
}

TEST_F(DatabaseJobs, SettingSaveMarksOnlyRealChanges) {
    SettingSave& s = db->settingsDevice;
    EXPECT_EQ(s.max, 5);
    EXPECT_EQ(s.get(1), "3");
    // Setting the value that is already there does not mark the key as changed, so the transaction
    // below has nothing between BEGIN and COMMIT.
    s.set(1, "3");
    EXPECT_EQ(s.numChanged(), 0);
    EXPECT_EQ(s.saveChanged().size(), 2u);  // [BEGIN, COMMIT]
    s.set(3, "German");
    s.set(3, "English");
    // Changes are counted by key, not by call: two sets of key 3 make one update, and the
    // transaction has three jobs.
    EXPECT_EQ(s.numChanged(), 1);
    auto tx = s.saveChanged();
    ASSERT_EQ(tx.size(), 3u);
    db->executeAsync(tx);
    ASSERT_TRUE(WaitDone(*db, tx.back()));
    EXPECT_EQ(tx[1]->doneCode(), JobDoneBase::Done);
    // Key 0 is out of range; the result is an empty optional plus a log line, which differs from a
    // key that exists with an empty value.
    EXPECT_FALSE(s.get(0).has_value());
    EXPECT_TRUE(log.Contains("SettingSave get oob 0 max 5"));

    // Rows without Lang: the missing key is inserted and its row id kept.
    std::vector<std::shared_ptr<KeyValue>> rows;
    auto version = std::make_shared<KeyValue>();
    version->rowid = 1;
    version->key = "Version";
    version->value = "3";
    rows.push_back(version);
    SettingSave partial(0, rows);
    auto missing = partial.addMissingKeysToDatabase();
    ASSERT_EQ(missing.size(), 5u);  // BEGIN, SelectedAccount, Lang, GhostDataSeedVersion, COMMIT
    db->executeAsync(missing);
    // The row id is filled in after the insert has finished, so the test waits for it as well as
    // for the jobs.
    ASSERT_TRUE(PumpUntil(*db, [&] { return db->allJobsDone() && partial.getInstance(3)->rowid != 0; }));
    EXPECT_EQ(partial.get(3), "");
}

TEST_F(DatabaseJobs, SaveDataRoundTripAndHashCheck) {
    auto none = Run(std::make_shared<ReadSaveData>(1));
    EXPECT_EQ(none->doneCode(), JobDoneBase::Done);
    // An account without a save gives Done, not an error; version 0 tells the caller that there
    // was no row.
    EXPECT_EQ(none->version, 0);

    std::vector<uint8_t> blob = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(Run(std::make_shared<UpdateSaveData>(1, 1, 111, 3, blob))->doneCode(), JobDoneBase::Done);
    EXPECT_EQ(Run(std::make_shared<UpdateSaveData>(1, 1, 222, 4, blob))->doneCode(), JobDoneBase::Done);
    auto read = Run(std::make_shared<ReadSaveData>(1));
    EXPECT_EQ(read->doneCode(), JobDoneBase::Done);
    EXPECT_EQ(read->timestamp, 222);
    EXPECT_EQ(read->generationCount, 4);
    EXPECT_EQ(read->rawData, blob);
    EXPECT_EQ(read->hash.size(), 64u);
    // The version goes into the hash, so the same bytes stored under another version do not match.
    EXPECT_NE(UpdateSaveData::GenerateHash(blob, 1), UpdateSaveData::GenerateHash(blob, 2));

    // The blob and its hash are bound where the job holds them: what is stored is exactly those bytes,
    // read back after the job is gone, for an empty blob (stored empty, not NULL), one that fits a page
    // and one that runs over many.
    int32_t generation = 10;
    for (size_t size : {size_t{0}, size_t{597}, size_t{70000}}) {
        std::vector<uint8_t> bytes(size);
        // The pattern depends on the size, so bytes left over from the previous save would not
        // match: 597 starts with 85 and 70000 with 112.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + size);
        ++generation;
        EXPECT_EQ(Run(std::make_shared<UpdateSaveData>(1, 2, 333, generation, bytes))->doneCode(), JobDoneBase::Done);
        auto back = Run(std::make_shared<ReadSaveData>(1));
        ASSERT_EQ(back->doneCode(), JobDoneBase::Done) << size;
        EXPECT_FALSE(back->rawDataNull) << size;
        EXPECT_EQ(back->rawData, bytes) << size;
        EXPECT_EQ(back->hash, UpdateSaveData::GenerateHash(bytes, 2)) << size;
        EXPECT_EQ(back->generationCount, generation);
    }

    // The blob is replaced but the hash column is not, so the stored hash still belongs to the
    // 70000 bytes saved before.
    db->executeNonSelect("UPDATE SaveData SET rawData = x'010203040507' WHERE accountId = 1;");
    auto bad = Run(std::make_shared<ReadSaveData>(1));
    EXPECT_EQ(bad->doneCode(), JobDoneBase::CustomCheckFailed);
    // A failed hash check has its own done code and does not raise the job's error count.
    EXPECT_EQ(bad->errors, 0);
    EXPECT_TRUE(log.Contains("ReadSaveData hash not correct")) << log.All();
}

TEST_F(DatabaseJobs, GhostRunsUploadQueueAndDeletes) {
    // Two creates with one run id: one row, both Done.
    EXPECT_EQ(Run(std::make_shared<CreateGhostData>(Ghost(1, 0, 100, 77)))->doneCode(), JobDoneBase::Done);
    EXPECT_EQ(Run(std::make_shared<CreateGhostData>(Ghost(1, 0, 100, 77)))->doneCode(), JobDoneBase::Done);
    JobArray tx = {DatabaseBase::begin()};
    // The first ten get run ids 0 to -9, which count as seeds, and the other thirty get 1010 to
    // 1039. All of them are distinct, so 40 rows are stored for spot 1.
    for (int i = 0; i < 40; ++i) tx.push_back(std::make_shared<CreateGhostData>(Ghost(2, 1, 500 + i, i < 10 ? -i : 1000 + i)));
    tx.push_back(std::make_shared<CreateGhostData>(Ghost(2, 3, 10, 5000, 0)));
    tx.push_back(DatabaseBase::commit());
    db->executeAsync(tx);
    ASSERT_TRUE(WaitDone(*db, tx.back()));
    ASSERT_EQ(tx.back()->doneCode(), JobDoneBase::Done);

    auto list = Run(std::make_shared<ListGhostData>(2, 1, 2, 0, 100000, 15));
    // 40 runs match, but the last argument limits the list to 15. How many of them are seeds is
    // counted here by run id, so the check does not depend on which runs were picked.
    EXPECT_EQ(list->results.size(), 15u);
    int seeds = 0;
    for (auto& r : list->results) seeds += r.runId <= 0;
    EXPECT_EQ(list->nonSeedDataResultCount, 15 - seeds);

    auto all = Run(std::make_shared<CountGhostData>(2, 2));
    // Spot 1 has the 40 runs and spot 3 the single one; the run in arena 1 is not counted.
    ASSERT_EQ(all->spots.size(), 2u);
    EXPECT_EQ(all->spots[0].count, 40);
    auto downloaded = std::make_shared<CountGhostData>(2, 2);
    // The clause has to be set before the job is queued. It leaves out the ten seeds, so 30 of the
    // 40 runs remain.
    downloaded->extraWhereClause = CountGhostData::kOnlyDownloadedRuns;
    Run(downloaded);
    EXPECT_EQ(downloaded->spots[0].count, 30);

    auto one = Run(std::make_shared<ReadGhostData>(list->results[0].rowid));
    ASSERT_TRUE(one->ghostData);
    EXPECT_EQ(one->ghostData->score, 321);
    EXPECT_EQ(one->ghostData->rawData.array, (std::vector<uint8_t>{9, 8, 7}));

    Run(DeleteGhostData::DeleteSeeds());
    // Without the ten seeds there are 32 rows: the one in arena 1, thirty in spot 1 and one in
    // spot 3.
    EXPECT_EQ(Run(std::make_shared<DumpGhostDatas>())->ghostDatas.size(), 32u);
    Run(DeleteGhostData::DeleteOneRunId(77));
    Run(DeleteGhostData::DeleteOne(list->results.back().rowid));
    // Deleting run 77 and the last listed run takes 32 down to 30, which also means that the last
    // listed run was not one of the seeds deleted before.
    EXPECT_EQ(Run(std::make_shared<DumpGhostDatas>())->ghostDatas.size(), 30u);
    // The stored runs have version 1 or 0, so keeping just version 3 empties the table.
    Run(DeleteGhostData::DeleteAllExceptVersion(3));
    EXPECT_TRUE(Run(std::make_shared<DumpGhostDatas>())->ghostDatas.empty());

    auto upload = Run(std::make_shared<CreateUploadToServer>(std::vector<uint8_t>{1}, "t"));
    EXPECT_GT(upload->returnRowid, 0);
    // The type is set with plain SQL so that the read for type 4 has a row to find.
    db->executeNonSelect("UPDATE UploadToServer SET dataType = 4;");
    auto readUpload = Run(std::make_shared<ReadUploadToServer>(4));
    EXPECT_EQ(readUpload->extraText, "t");
    EXPECT_EQ(readUpload->rowid, upload->returnRowid);
    Run(std::make_shared<DeleteUploadToServer>(upload->returnRowid));
    // A row id of 0 means that no upload is left for this type.
    EXPECT_EQ(Run(std::make_shared<ReadUploadToServer>(4))->rowid, 0);
}
