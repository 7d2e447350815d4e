#include "data/database/Database.h"

#include <filesystem>

#include "core/Log.h"
#include "core/MainBase.h"
#include "core/StringExtensions.h"
#include "data/RefusedSaveCopy.h"
#include "data/database/DatabaseJobs.h"

namespace Brisko::Database {

namespace {
JobPtr Dummy(const char* statement) { return std::make_shared<JobWriteDummy>(statement); }

// SQLite's structural check of every table and index: one row "ok", or one row per problem found.
class QuickCheck : public Job {
public:
    QuickCheck() : Job(ID::ReadString, READ) {}
    std::string getStatement() override { return "PRAGMA quick_check;"; }
    void _readValues() override {
        if (++rows == 1) first = readString();
    }
    bool passed() const { return succeeded() && rows == 1 && first == "ok"; }
    int32_t rows = 0;
    std::string first;
};

// Every row of a save table, whatever account it belongs to.
class ReadStoredSaves : public Job {
public:
    ReadStoredSaves() : Job(ID::ReadSaveData, READ) {}
    std::string getStatement() override {
        return "SELECT accountId, version, timestamp, generationCount, rawData, hash FROM SaveData;";
    }
    void _readValues() override {
        Brisko::UserDataHandling::RefusedSave row;
        row.accountId = readInt64();
        row.version = readInt32();
        row.timestamp = readInt32();
        row.generationCount = readInt32();
        row.rawDataNull = columnIsNull();
        row.rawData = readByteArray();
        row.hashNull = columnIsNull();
        row.hash = readByteArray();
        saves.push_back(std::move(row));
    }
    std::vector<Brisko::UserDataHandling::RefusedSave> saves;
};
}  // namespace

Database::Database() {
    threadSleepMillis = 500;
}

Database::~Database() {
    if (_instance() == this || dbThread.joinable()) OnApplicationQuitExternal();
    if (instance == this) instance = nullptr;
}

bool Database::openDatabase() {
    if (db().isOpen()) return true;
    if (!db().open(filepath)) {
        core_->startupError.store(1);
        return false;
    }
    return true;
}

void Database::failStartup(const std::string& message) {
    Log::WriteError(message);
    startupFailed_ = true;
    ShowStorageErrorBox(Brisko::Base::ErrorCause::StorageUnavailable);
}

JobArray Database::version1Statements() {
    return {std::make_shared<DestroyAllTables>(this, false),
            Dummy("CREATE TABLE KeyValDevice (key TEXT, value TEXT);"),
            Dummy("INSERT INTO KeyValDevice (key, value) VALUES('Version', '1');"),
            Dummy("INSERT INTO KeyValDevice (key, value) VALUES('SelectedAccount', '1');"),
            Dummy("CREATE TABLE Accounts (name TEXT, password TEXT, accountId BIGINT);"),
            Dummy("CREATE TABLE ClientConfig(version INT, id INT, name TEXT, data TEXT);"),
            Dummy("CREATE TABLE KeyValUser (accountId BIGINT, key TEXT, value TEXT);"),
            Dummy("CREATE TABLE SaveData (accountId BIGINT, version INT, timestamp INT, generationCount INT, "
                  "rawData BLOB, hash BLOB, PRIMARY KEY(accountId));")};
}

JobArray Database::version2Statements() {
    return {Dummy("CREATE TABLE UploadToServer (dataType INT, rawData BLOB, extraText TEXT);"),
            Dummy("CREATE TABLE GhostData (multiplayerVersion INT, arenaId INT, qualifierId INT, spot INT, "
                  "timestamp INT, score INT, distance INT, characterId INT, runId BIGINT, rawData BLOB);"),
            Dummy("CREATE INDEX idx_GhostData_arenaId_spot ON GhostData (arenaId, spot);"),
            Dummy("UPDATE KeyValDevice SET value = '2' WHERE key = 'Version';")};
}

JobArray Database::version3Statements() {
    return {Dummy("DELETE FROM GhostData;"), Dummy("CREATE UNIQUE INDEX idx_GhostData_runId ON GhostData (runId);"),
            Dummy("UPDATE KeyValDevice SET value = '3' WHERE key = 'Version';")};
}

JobArray Database::statementsToVersion(int32_t target) {
    return target <= 1 ? version1Statements() : (target == 2 ? version2Statements() : version3Statements());
}

std::pair<JobArray, int32_t> Database::queueStep(int32_t target) {
    JobArray jobs = {begin()};
    JobArray statements = statementsToVersion(target);
    jobs.insert(jobs.end(), statements.begin(), statements.end());
    jobs.push_back(commit());
    executeAsync(jobs);
    return {jobs, target};
}

std::pair<JobArray, int32_t> Database::updateToVersion1() { return queueStep(1); }
std::pair<JobArray, int32_t> Database::UpdateToVersion2() { return queueStep(2); }
std::pair<JobArray, int32_t> Database::UpdateToVersion3() { return queueStep(3); }

void Database::rollbackFreshFile() {
    if (!freshTransaction_) return;
    freshTransaction_ = false;
    executeAsync("ROLLBACK;");
}

engine::Routine Database::load1() {
    startupFailed_ = false;
    // The thread was started in this very frame (the component's Awake): the answer is looked at from the
    // next frame on, once the database component has waited for the open, never in this frame because
    // the thread happened to open the file quickly.
    do {
        co_await engine::NextFrame{};
    } while (!startupDone());
    if (startupError() != 0) {
        failStartup("database could not be opened " + filepath);
        co_return;
    }

    // Each wait below gives up the frame at least once: under the fixed clock the database component
    // hands back at the start of the next frame whatever the thread did by then, so a job queued in frame
    // n is answered in frame n + 1 on every machine and load, never in frame n when the thread happened
    // to be quick.

    // Damage anywhere in the file, also in tables that the start-up never reads, stops here: nothing is
    // written into a file that is already broken. The check and the catalogue read (which writes
    // nothing) go in one pass of the thread, so the check costs the boot no frame of its own.
    auto check = std::make_shared<QuickCheck>();
    auto table = std::make_shared<JobReadString>(
        "SELECT name FROM sqlite_master WHERE type='table' AND name='KeyValDevice';");
    auto saveTable =
        std::make_shared<JobReadString>("SELECT name FROM sqlite_master WHERE type='table' AND name='SaveData';");
    executeAsync(std::static_pointer_cast<Job>(check));
    executeAsync(std::static_pointer_cast<Job>(table));
    executeAsync(std::static_pointer_cast<Job>(saveTable));
    do {
        co_await engine::NextFrame{};
    } while (check->doneCode() == JobDoneBase::NotDone || table->doneCode() == JobDoneBase::NotDone ||
           saveTable->doneCode() == JobDoneBase::NotDone);
    if (!check->passed()) {
        failStartup("database check failed '" + check->first + "' rows " + std::to_string(check->rows) + " " +
                    std::to_string(static_cast<int32_t>(check->doneCode())));
        co_return;
    }
    if (table->doneCode() != JobDoneBase::Done || saveTable->doneCode() != JobDoneBase::Done) {
        // Without the catalogue nothing is known about the file: never drop what it may hold.
        failStartup("database catalogue could not be read " + std::to_string(static_cast<int32_t>(table->doneCode())) +
                    " " + std::to_string(static_cast<int32_t>(saveTable->doneCode())));
        co_return;
    }

    // A file without the device table is rebuilt from nothing, but a save table in it may hold the
    // player's progress: every save row is kept as a refused save before anything is dropped, and when
    // that cannot be done the file stays as it is.
    if (table->value != "KeyValDevice" && saveTable->value == "SaveData") {
        auto saves = std::make_shared<ReadStoredSaves>();
        executeAsync(std::static_pointer_cast<Job>(saves));
        do {
            co_await engine::NextFrame{};
        } while (saves->doneCode() == JobDoneBase::NotDone);
        if (!saves->succeeded()) {
            failStartup("stored saves could not be read from a file without a device table: nothing dropped " +
                        std::to_string(static_cast<int32_t>(saves->doneCode())));
            co_return;
        }
        const std::string folder = std::filesystem::path(filepath).parent_path().string();
        for (const Brisko::UserDataHandling::RefusedSave& save : saves->saves) {
            std::optional<std::string> path = Brisko::UserDataHandling::RefusedSaveCopy::Write(folder, save);
            if (!path) {
                failStartup("the stored save of account " + std::to_string(save.accountId) +
                            " could not be kept: nothing dropped");
                co_return;
            }
            Log::WriteError("refused stored save kept at " + *path);
            keptSaves_.push_back(*path);
        }
    }

    int32_t version = 0;
    if (table->value == "KeyValDevice") {
        auto stored = std::make_shared<JobReadString>("SELECT value FROM KeyValDevice WHERE key='Version';");
        executeAsync(std::static_pointer_cast<Job>(stored));
        do {
            co_await engine::NextFrame{};
        } while (stored->doneCode() == JobDoneBase::NotDone);
        if (stored->doneCode() != JobDoneBase::Done || !stringExtensions::TryParseWhole(stored->value, version)) {
            failStartup("database version could not be read '" + stored->value + "' " +
                        std::to_string(static_cast<int32_t>(stored->doneCode())));
            co_return;
        }
        // The first step writes version 1 together with the device table: a lower one is damage, and the
        // step to 1 would drop every table.
        if (version <= 0) {
            failStartup("database version is not valid '" + stored->value + "'");
            co_return;
        }
    }

    if (version <= 0) {
        // Every step in order, in one transaction that the second stage commits with the first rows.
        JobArray jobs = {begin()};
        for (int32_t target = 1; target <= DatabaseVersion; ++target) {
            JobArray statements = statementsToVersion(target);
            jobs.insert(jobs.end(), statements.begin(), statements.end());
        }
        executeAsync(jobs);
        const JobPtr& last = jobs.back();
        do {
            co_await engine::NextFrame{};
        } while (last->doneCode() == JobDoneBase::NotDone);
        if (last->doneCode() == JobDoneBase::Done) {
            freshTransaction_ = true;
            version = DatabaseVersion;
        } else {
            // The engine has rolled the transaction back: the file is as it was found.
            Log::WriteError("updating from version 0 failed ");
        }
    }

    while (version > 0 && version < DatabaseVersion) {
        std::pair<JobArray, int32_t> step =
            version == 1 ? UpdateToVersion2() : UpdateToVersion3();
        const JobPtr& last = step.first.back();
        do {
            co_await engine::NextFrame{};
        } while (last->doneCode() == JobDoneBase::NotDone);
        if (last->doneCode() != JobDoneBase::Done) {
            Log::WriteError("updating from version " + std::to_string(version) + " failed ");
            break;
        }
        version = step.second;
    }

    auto configs = loadClientConfigs(true);
    do {
        co_await engine::NextFrame{};
    } while (configs->doneCode() == JobDoneBase::NotDone);
    if (!configs->succeeded()) {
        rollbackFreshFile();
        failStartup("client configs could not be read " + std::to_string(static_cast<int32_t>(configs->doneCode())));
        co_return;
    }
}

engine::Routine Database::load2() {
    if (startupFailed_) co_return;
    auto rows = std::make_shared<ReadKeyValue>(0);
    executeAsync(std::static_pointer_cast<Job>(rows));
    auto accounts = loadAccounts(true);
    do {
        co_await engine::NextFrame{};
    } while (rows->doneCode() == JobDoneBase::NotDone || accounts->doneCode() == JobDoneBase::NotDone);
    co_await engine::NextFrame{};
    if (!rows->succeeded() || !accounts->succeeded()) {
        // Never a second default account or a rewritten selection over rows that could not be read.
        rollbackFreshFile();
        failStartup("accounts could not be read " + std::to_string(static_cast<int32_t>(rows->doneCode())) + " " +
                    std::to_string(static_cast<int32_t>(accounts->doneCode())));
        co_return;
    }
    // The list is filled by the hand-back; take the rows directly as well, in case it has not run yet.
    listAccounts = accounts->listData;

    settingsDevice = SettingSave(0, rows->listData);
    // The rows the stage writes go in one transaction (or end the one a new file was built in).
    JobArray writes;
    settingsDevice.addMissingKeysToDatabase(&writes);

    if (!listAccounts.empty()) {
        std::string text = settingsDevice.get(static_cast<int32_t>(KeyValueDevice::SelectedAccount)).value_or("");
        int64_t selected = 0;
        if (!stringExtensions::TryParseWhole(text, selected)) {
            Log::WriteError("int parse failed " + text);
            selected = 1;
        }
        selectAccount(selected);
    } else {
        auto account = std::make_shared<AccountData>();
        account->name = "player";
        account->accountId = 1;
        account->rowid = 0;
        Brisko::Base::MainBase::account = account;
        writes.push_back(createAccount(account, false));
        settingsDevice.set(static_cast<int32_t>(KeyValueDevice::SelectedAccount), "1");
        settingsDevice.saveChanged(&writes);
    }
    const bool fresh = freshTransaction_;
    freshTransaction_ = false;
    JobPtr written;
    if (!writes.empty() || fresh) {
        if (!fresh) writes.insert(writes.begin(), begin());
        writes.push_back(commit());
        written = writes.back();
        executeAsync(writes);
    }
    do {
        co_await engine::NextFrame{};
    } while (!allJobsDone());
    // A new file that could not be committed has been rolled back as a whole: nothing to go on with.
    if (fresh && written->doneCode() != JobDoneBase::Done)
        failStartup("the new database could not be written " + std::to_string(static_cast<int32_t>(written->doneCode())));
}

}  // namespace Brisko::Database
