#pragma once
// The job classes of the local database: accounts, client configs, key-value rows, the save row, the
// upload queue and the ghost runs. Every value is bound as a parameter; the only statements put together
// from parts take a fixed key-value table name, the integer row limit of ListGhostData, or the constant
// filter fragment of CountGhostData.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/HugeByteArray.h"
#include "data/database/AccountData.h"
#include "data/database/Job.h"
#include "data/database/Records.h"

namespace Brisko::Database {

class ReadAccounts : public Job {
public:
    ReadAccounts() : Job(ID::ReadAccounts, READ) { listData.reserve(1); }
    std::string getStatement() override { return "SELECT rowid, name, password, accountId FROM Accounts;"; }
    void _readValues() override;
    std::vector<std::shared_ptr<AccountData>> listData;
};

class CreateAccount : public Job {
public:
    explicit CreateAccount(std::shared_ptr<AccountData> data);
    std::string getStatement() override {
        return "INSERT INTO Accounts (name, password, accountId) VALUES (?, ?, ?);";
    }
    void _writeValues() override;
    std::shared_ptr<AccountData> data;
};

class UpdateAccount : public Job {
public:
    explicit UpdateAccount(std::shared_ptr<AccountData> data);
    std::string getStatement() override {
        return "UPDATE Accounts SET name = ?, password = ?, accountId = ? WHERE rowid = ?;";
    }
    void _writeValues() override;
    std::shared_ptr<AccountData> data;
};

class ReadClientConfig : public Job {
public:
    explicit ReadClientConfig(ID id = ID::ReadClientConfig) : Job(id, READ) { listData.reserve(2); }
    std::string getStatement() override { return "SELECT rowid, version, id, name, data FROM ClientConfig;"; }
    void _readValues() override;
    std::vector<std::shared_ptr<ClientConfig>> listData;
};

class CreateClientConfig : public Job {
public:
    CreateClientConfig(std::shared_ptr<ClientConfig> data, ID id = ID::CreateClientConfig)
        : Job(id, WRITE_ONLY), data(std::move(data)) {}
    std::string getStatement() override {
        return "INSERT INTO ClientConfig (version, id, name, data) VALUES(?, ?, ?, ?);";
    }
    void _writeValues() override;
    std::shared_ptr<ClientConfig> data;
};

class UpdateClientConfig : public Job {
public:
    UpdateClientConfig(std::shared_ptr<ClientConfig> data, ID id = ID::UpdateClientConfig)
        : Job(id, WRITE_ONLY), data(std::move(data)) {
        mustChangeRow = true;
    }
    std::string getStatement() override { return "UPDATE ClientConfig SET version = ?, id = ?, data = ? WHERE name = ?;"; }
    void _writeValues() override;
    std::shared_ptr<ClientConfig> data;
};

// All rows of a key-value table (the device table for account 0, else the account's rows).
class ReadKeyValue : public Job {
public:
    explicit ReadKeyValue(int64_t accountId);
    std::string getStatement() override;
    void _writeValues() override;
    void _readValues() override;
    int64_t accountId = 0;
    std::vector<std::shared_ptr<KeyValue>> listData;
};

class CreateKeyValue : public Job {
public:
    CreateKeyValue(int64_t accountId, std::shared_ptr<KeyValue> data);
    std::string getStatement() override;
    void _writeValues() override;
    int64_t accountId = 0;
    std::shared_ptr<KeyValue> data;
};

class UpdateKeyValue : public Job {
public:
    UpdateKeyValue(int64_t accountId, std::shared_ptr<KeyValue> data);
    std::string getStatement() override;
    void _writeValues() override;
    int64_t accountId = 0;
    std::shared_ptr<KeyValue> data;
    // The value as it was when the job was made (the record may change again before the job runs).
    std::string key;
    std::string value;
};

class ReadSaveData : public Job {
public:
    explicit ReadSaveData(int64_t accountId) : Job(ID::ReadSaveData, READ), accountId(accountId) {}
    std::string getStatement() override {
        return "SELECT version, timestamp, generationCount, rawData, hash FROM SaveData WHERE accountId = ?;";
    }
    void _writeValues() override { writeInt64(accountId); }
    void _readValues() override;
    // Whether hash is the save hash of the blob under that blob version (logged when not).
    static bool CheckHash(int32_t version, const std::vector<uint8_t>* rawData, const std::vector<uint8_t>* hash);

    int64_t accountId = 0;
    // A row was read (an account without one leaves every field at its default).
    bool found = false;
    int32_t version = 0;
    int32_t timestamp = 0;
    int32_t generationCount = 0;
    std::vector<uint8_t> rawData;
    std::vector<uint8_t> hash;
    // The blob or the hash column held NULL (read as empty).
    bool rawDataNull = false;
    bool hashNull = false;
};

// The account's save row. The write never replaces a stored row of a higher generation (an older save
// that arrives late loses to the newer one already stored): it then changes nothing and completes with
// ExecuteFail. replaceStoredRow writes whatever is stored, for the write that replaces a stored save
// which was refused at boot (and has been kept aside, see DataHandlerBase) and may carry any generation.
class UpdateSaveData : public Job {
public:
    static constexpr std::string_view kGuardedStatement =
        "INSERT INTO SaveData (accountId, version, timestamp, generationCount, rawData, hash) "
        "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT(accountId) DO UPDATE SET version = excluded.version, "
        "timestamp = excluded.timestamp, generationCount = excluded.generationCount, rawData = excluded.rawData, "
        "hash = excluded.hash "
        "WHERE SaveData.generationCount <= excluded.generationCount OR SaveData.generationCount IS NULL;";
    static constexpr std::string_view kReplaceStatement =
        "INSERT OR REPLACE INTO SaveData (accountId, version, timestamp, generationCount, rawData, hash) "
        "VALUES (?, ?, ?, ?, ?, ?);";

    UpdateSaveData(int64_t accountId, int32_t version, int32_t timestamp, int32_t generationCount,
                   std::vector<uint8_t> rawData);
    std::string getStatement() override {
        return std::string(replaceStoredRow ? kReplaceStatement : kGuardedStatement);
    }
    void _writeValues() override;
    std::string unchangedMessage(const std::string& statement) override;
    bool replaceStoredRow = false;
    // The save hash of the blob under that blob version (see data/SaveHash.h).
    static std::vector<uint8_t> GenerateHash(const std::vector<uint8_t>& rawData, int32_t version);

    int64_t accountId = 0;
    int32_t version = 0;
    int32_t timestamp = 0;
    int32_t generationCount = 0;
    std::vector<uint8_t> rawData;
    std::vector<uint8_t> hash;
};

class ReadUploadToServer : public Job {
public:
    explicit ReadUploadToServer(int32_t dataType) : Job(ID::ReadUploadToServer, READ), dataType(dataType) {}
    std::string getStatement() override {
        return "SELECT rowid, rawData, extraText FROM UploadToServer WHERE dataType = ? LIMIT 1;";
    }
    void _writeValues() override { writeInt32(dataType); }
    void _readValues() override;
    int32_t dataType = 0;
    int64_t rowid = 0;
    std::vector<uint8_t> rawData;
    std::string extraText;
};

class CreateUploadToServer : public Job {
public:
    CreateUploadToServer(std::vector<uint8_t> rawData, std::string extraText)
        : Job(ID::CreateUploadToServer, WRITE_ONLY), rawData(std::move(rawData)), extraText(std::move(extraText)) {
        returnRowid = -1;
    }
    std::string getStatement() override { return "INSERT INTO UploadToServer (rawData, extraText) VALUES (?, ?);"; }
    void _writeValues() override {
        writeByteArray(rawData);
        writeString(extraText);
    }
    std::vector<uint8_t> rawData;
    std::string extraText;
};

class DeleteUploadToServer : public Job {
public:
    explicit DeleteUploadToServer(int64_t rowid) : Job(ID::DeleteUploadToServer, WRITE_ONLY), rowid(rowid) {}
    std::string getStatement() override { return "DELETE FROM UploadToServer WHERE rowid = ?;"; }
    void _writeValues() override { writeInt64(rowid); }
    int64_t rowid = 0;
};

class ReadGhostData : public Job {
public:
    struct GhostData {
        int32_t multiplayerVersion = 0;
        int32_t arenaId = 0;
        int32_t qualifierId = 0;
        int32_t spot = 0;
        int32_t timestamp = 0;
        int32_t score = 0;
        int32_t distance = 0;
        int32_t characterId = 0;
        int64_t runId = 0;
        HugeByteArray rawData;
    };
    explicit ReadGhostData(int64_t rowid) : Job(ID::ReadGhostData, READ), rowid(rowid) {}
    std::string getStatement() override;
    void _writeValues() override { writeInt64(rowid); }
    void _readValues() override;
    // Reads the ten columns in table order.
    static GhostData ReadRow(Job& job);
    int64_t rowid = 0;
    std::shared_ptr<GhostData> ghostData;
};

class CreateGhostData : public Job {
public:
    explicit CreateGhostData(std::shared_ptr<ReadGhostData::GhostData> data)
        : Job(ID::CreateGhostData, WRITE_ONLY), data(std::move(data)) {}
    std::string getStatement() override;
    void _writeValues() override;
    std::shared_ptr<ReadGhostData::GhostData> data;
};

class DeleteGhostData : public Job {
public:
    enum class Type : int32_t { DeleteOne = 0, DeleteOneRunId = 1, DeleteAll = 2, DeleteSeeds = 3, MAX = 4 };
    DeleteGhostData(Type type, int64_t rowid) : Job(ID::DeleteGhostData, WRITE_ONLY), type(type), rowid(rowid) {
        returnRowid = -1;
    }
    static std::shared_ptr<DeleteGhostData> DeleteOne(int64_t rowid);
    static std::shared_ptr<DeleteGhostData> DeleteOneRunId(int64_t runId);
    static std::shared_ptr<DeleteGhostData> DeleteAllExceptVersion(int32_t version);
    static std::shared_ptr<DeleteGhostData> DeleteSeeds();
    std::string getStatement() override;
    void _writeValues() override;
    Type type = Type::DeleteOne;
    int64_t rowid = 0;
};

class CountGhostData : public Job {
public:
    struct SpotCount {
        int32_t spot = 0;
        int32_t count = 0;
    };
    // The only filter the race code adds: downloaded runs only.
    static constexpr std::string_view kOnlyDownloadedRuns = "AND runId > 0";

    CountGhostData(int32_t arenaId, int32_t qualifierId) : Job(ID::CountGhostData, READ), arenaId(arenaId), qualifierId(qualifierId) {
        spots.reserve(20);
    }
    std::string getStatement() override;
    void _writeValues() override {
        writeInt32(arenaId);
        writeInt32(qualifierId);
    }
    void _readValues() override;
    int32_t arenaId = 0;
    int32_t qualifierId = 0;
    // Empty or kOnlyDownloadedRuns; never text from outside the code.
    std::string_view extraWhereClause;
    std::vector<SpotCount> spots;
};

class ListGhostData : public Job {
public:
    struct GhostDataSmallInfo {
        int64_t rowid = 0;
        int32_t distance = 0;
        int64_t runId = 0;
    };
    ListGhostData(int32_t arenaId, int32_t spot, int32_t qualifierId, int32_t minDistance, int32_t maxDistance,
                  int32_t maxCount)
        : Job(ID::ListGhostData, READ), arenaId(arenaId), spot(spot), qualifierId(qualifierId),
          minDistance(minDistance), maxDistance(maxDistance), maxCount(maxCount) {
        results.reserve(20);
    }
    std::string getStatement() override;
    void _writeValues() override;
    void _readValues() override;
    int32_t arenaId, spot, qualifierId, minDistance, maxDistance, maxCount;
    int32_t originalIndex = 0;
    int32_t nonSeedDataResultCount = 0;
    std::vector<GhostDataSmallInfo> results;
};

class DumpGhostDatas : public Job {
public:
    DumpGhostDatas() : Job(ID::DumpGhostDatas, READ) {}
    std::string getStatement() override;
    void _readValues() override { ghostDatas.push_back(ReadGhostData::ReadRow(*this)); }
    std::vector<ReadGhostData::GhostData> ghostDatas;
};

// Drops every table the catalogue names (on the database thread); with quitAfter it then closes the
// connection and quits the application.
class DestroyAllTables : public Job {
public:
    DestroyAllTables(class DatabaseBase* owner, bool quitAfter);
    std::string getStatement() override { return "SELECT name FROM sqlite_master WHERE type = 'table';"; }
    void _readValues() override;
    bool quitAfter = false;
    bool dropped = false;
    std::vector<std::string> listData;
};

}  // namespace Brisko::Database
