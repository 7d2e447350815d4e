/*
 * Turns the records of the local database into bound SQL parameters and result rows back into
 * records. For a job, getStatement gives the text, _writeValues binds its placeholders from left
 * to right, and _readValues takes one result row column by column, so the order of the calls must
 * match the order in the SQL. Account passwords pass through PasswordSeal on the way in and out,
 * and sealed texts that would not open are kept in a map shared by the account jobs. The save job
 * hashes its blob while binding, and the read job checks that hash. Dropping all tables happens in
 * a completion callback.
 */
#include "data/database/DatabaseJobs.h"

#include <any>
#include <map>
#include <mutex>

#include "core/Log.h"
#include "data/SaveHash.h"
#include "data/database/DatabaseBase.h"
#include "data/database/PasswordSeal.h"
#include "data/database/SQLite.h"
#include "core/MainBase.h"

namespace Brisko::Database {

namespace {
// Whether any account row holds a sealed password (asked on the database thread, under the lock).
bool ProtectedPasswordsStored() {
    // Every doubtful outcome (no instance, a failed query, no row, a value that is not an int64)
    // answers true; only a count of 0 answers false.
    DatabaseBase* db = DatabaseBase::_instance();
    if (db == nullptr) return true;  // cannot tell: never create a key blindly
    std::vector<SQLite::Row> rows;
    // The caller already holds the connection lock, hence the variant that does not take it.
    if (!db->db().executeSelect_noLock("SELECT COUNT(*) FROM Accounts WHERE password IS NOT NULL AND password != '';",
                                       {}, rows))
        return true;
    if (rows.empty() || rows[0].empty()) return true;
    const auto* n = std::any_cast<int64_t>(&rows[0][0]);
    return n == nullptr || *n > 0;
}

// The stored sealed passwords that could not be opened (another device's key, a damaged key file), by
// account row: written back as they were while the account's password stays empty, never resealed as
// empty ones. Read and written on the database thread.
std::mutex g_unopenedMutex;
std::map<int64_t, std::string> g_unopened;

// Binds exactly one password value or marks the job as failed. An empty password whose row has a
// kept sealed text gets that text back; any other password, an empty one without such a text
// included, is sealed afresh. Row id 0 never matches a kept text.
void WriteSealedPassword(Job& job, const AccountData& account) {
    const std::string& clear = account.password;
    if (clear.empty()) {
        std::lock_guard<std::mutex> lock(g_unopenedMutex);
        if (auto it = g_unopened.find(account.rowid); it != g_unopened.end() && account.rowid != 0) {
            job.writeString(it->second);
            return;
        }
    }
    auto sealed = PasswordSeal::Seal(clear, ProtectedPasswordsStored);
    if (!sealed) {
        // Never store the clear text: the write fails as a binding failure.
        Log::WriteErrorThreaded("account password could not be sealed");
        // The callers go on to bind their remaining values after this returns, so the failure has
        // to be recorded on the job itself.
        job.errors = 1;
        ++job.c;
        return;
    }
    job.writeString(*sealed);
}

// Account 0 stands for the device's own table; any other id uses the shared user table, where the
// accountId column tells the accounts apart.
std::string_view TableOf(int64_t accountId) {
    return accountId == 0 ? KeyValue::tableKeyValDevice : KeyValue::tableKeyValUser;
}
}  // namespace

// ---- accounts ----

void ReadAccounts::_readValues() {
    auto data = std::make_shared<AccountData>();
    data->rowid = readInt64();
    data->name = readString();
    std::string stored = readString();
    data->accountId = readInt64();
    // A row whose password does not open is still listed, with an empty password, so the account
    // itself is not lost. A later read that opens it drops the kept text, so that an outdated one
    // cannot be written back.
    if (auto clear = PasswordSeal::Open(stored)) {
        data->password = std::move(*clear);
        std::lock_guard<std::mutex> lock(g_unopenedMutex);
        g_unopened.erase(data->rowid);
    } else {
        Log::WriteErrorThreaded("account password could not be opened, rowid " + std::to_string(data->rowid));
        data->password.clear();
        std::lock_guard<std::mutex> lock(g_unopenedMutex);
        g_unopened[data->rowid] = std::move(stored);
    }
    listData.push_back(std::move(data));
}

CreateAccount::CreateAccount(std::shared_ptr<AccountData> d) : Job(ID::CreateAccount, WRITE_ONLY), data(std::move(d)) {
    returnRowid = -1;
}

void CreateAccount::_writeValues() {
    writeString(data->name);
    WriteSealedPassword(*this, *data);
    writeInt64(data->accountId);
}

UpdateAccount::UpdateAccount(std::shared_ptr<AccountData> d) : Job(ID::UpdateAccount, WRITE_ONLY), data(std::move(d)) {
    returnRowid = -1;
    // An update whose rowid matches no row changes nothing; this makes that count as a failure
    // instead of passing unnoticed.
    mustChangeRow = true;
}

void UpdateAccount::_writeValues() {
    // The record is shared and read when the statement is bound, not when the job is made, so
    // edits made in between are written too.
    writeString(data->name);
    WriteSealedPassword(*this, *data);
    writeInt64(data->accountId);
    writeInt64(data->rowid);
}

// ---- client configs ----

void ReadClientConfig::_readValues() {
    auto data = std::make_shared<ClientConfig>();
    data->rowid = readInt64();
    data->version = readInt16();
    data->id = readInt16();
    data->name = readString();
    data->data = readString();
    listData.push_back(std::move(data));
}

void CreateClientConfig::_writeValues() {
    writeInt16(data->version);
    writeInt16(data->id);
    writeString(data->name);
    writeString(data->data);
}

void UpdateClientConfig::_writeValues() {
    writeInt16(data->version);
    writeInt16(data->id);
    writeString(data->data);
    // The name comes last because it fills the WHERE clause: it selects the row and is not itself
    // updated, so this job cannot rename a config.
    writeString(data->name);
}

// ---- key-value rows ----

ReadKeyValue::ReadKeyValue(int64_t id) : Job(ID::ReadKeyValue, READ), accountId(id) { listData.reserve(id == 0 ? 5 : 1); }

std::string ReadKeyValue::getStatement() {
    if (accountId == 0) return "SELECT rowid, key, value FROM " + std::string(TableOf(0)) + ";";
    return "SELECT rowid, key, value FROM " + std::string(TableOf(accountId)) + " WHERE accountId = ?;";
}

void ReadKeyValue::_writeValues() {
    // Must follow the same test as getStatement: the device statement has no placeholder, the user
    // statement has one.
    if (accountId != 0) writeInt64(accountId);
}

void ReadKeyValue::_readValues() {
    auto row = std::make_shared<KeyValue>();
    row->rowid = readInt64();
    row->key = readString();
    row->value = readString();
    listData.push_back(std::move(row));
}

CreateKeyValue::CreateKeyValue(int64_t id, std::shared_ptr<KeyValue> d)
    : Job(ID::CreateKeyValue, WRITE_ONLY), accountId(id), data(std::move(d)) {
    returnRowid = -1;
}

std::string CreateKeyValue::getStatement() {
    // Only the key is stored, with an empty value; a value already held by the record needs an
    // UpdateKeyValue to reach the table.
    if (accountId == 0) return "INSERT INTO " + std::string(TableOf(0)) + " (key, value) VALUES (?, '');";
    return "INSERT INTO " + std::string(TableOf(accountId)) + " (accountId, key, value) VALUES (?, ?, '');";
}

void CreateKeyValue::_writeValues() {
    if (accountId != 0) writeInt64(accountId);
    writeString(data->key);
}

UpdateKeyValue::UpdateKeyValue(int64_t id, std::shared_ptr<KeyValue> d)
    : Job(ID::UpdateKeyValue, WRITE_ONLY), accountId(id), data(std::move(d)) {
    mustChangeRow = true;
    key = data->key;
    // A record without a value is stored as an empty text.
    value = data->value.value_or(std::string());
}

std::string UpdateKeyValue::getStatement() {
    return "UPDATE " + std::string(TableOf(accountId)) + " SET key = ?, value = ? WHERE rowid = ?;";
}

void UpdateKeyValue::_writeValues() {
    writeString(key);
    writeString(value);
    // Unlike key and value, the row id is taken from the record at binding time, so an id set
    // after the job was made is still used.
    writeInt64(data->rowid);
}

// ---- save data ----

void ReadSaveData::_readValues() {
    found = true;
    version = readInt32();
    timestamp = readInt32();
    generationCount = readInt32();
    // The null test looks at the column about to be read, so it has to come before the read that
    // moves on to the next one.
    rawDataNull = columnIsNull();
    rawData = readByteArray();
    hashNull = columnIsNull();
    hash = readByteArray();
    // On a mismatch the job ends with CustomCheckFailed, but the fields keep what was read, so the
    // caller can still get at the refused blob. Rows of version 0 are not compared with a hash.
    if (version != 0 && !CheckHash(version, &rawData, &hash)) setDone(JobDoneBase::CustomCheckFailed);
}

bool ReadSaveData::CheckHash(int32_t version, const std::vector<uint8_t>* data, const std::vector<uint8_t>* stored) {
    return Brisko::UserDataHandling::SaveHash::Check(version, data, stored);
}

UpdateSaveData::UpdateSaveData(int64_t a, int32_t v, int32_t t, int32_t g, std::vector<uint8_t> raw)
    : Job(ID::UpdateSaveData, WRITE_ONLY), accountId(a), version(v), timestamp(t), generationCount(g), rawData(std::move(raw)) {
    // Only the generation guard leaves the row unchanged: an insert or an update always changes one.
    mustChangeRow = true;
}

// With generation 12 stored, a guarded write of 11 changes nothing and ends up here, while 12 or
// 13 overwrites the row. A stored NULL generation is overwritten too, so the message holds
// whenever the guard refuses.
std::string UpdateSaveData::unchangedMessage(const std::string& /*statement*/) {
    return "save write refused: the stored save of account " + std::to_string(accountId) +
           " has a higher generation than " + std::to_string(generationCount);
}

void UpdateSaveData::_writeValues() {
    // Hashing here uses the very bytes and version bound below. The result goes into a member, not
    // a local, because it is bound in place and must outlive this call.
    hash = GenerateHash(rawData, version);
    writeInt64(accountId);
    writeInt32(version);
    writeInt32(timestamp);
    writeInt32(generationCount);
    // Both are the job's own and stay unchanged until its statement is reset.
    writeByteArrayInPlace(rawData);
    writeByteArrayInPlace(hash);
}

std::vector<uint8_t> UpdateSaveData::GenerateHash(const std::vector<uint8_t>& data, int32_t version) {
    return Brisko::UserDataHandling::SaveHash::Generate(data, version);
}

// ---- upload queue ----

void ReadUploadToServer::_readValues() {
    // At most one row arrives. When none matches, this does not run and rowid stays 0.
    rowid = readInt64();
    rawData = readByteArray();
    extraText = readString();
}

// ---- ghost runs ----

namespace {
// ReadRow reads these columns by position, for single reads and for the full dump. A change here
// needs the same change there, and CreateGhostData repeats the list with its own ten placeholders.
constexpr const char* kGhostColumns =
    "multiplayerVersion, arenaId, qualifierId, spot, timestamp, score, distance, characterId, runId, rawData";
}

std::string ReadGhostData::getStatement() {
    return std::string("SELECT ") + kGhostColumns + " FROM GhostData WHERE rowid = ? LIMIT 1;";
}

ReadGhostData::GhostData ReadGhostData::ReadRow(Job& job) {
    GhostData g;
    g.multiplayerVersion = job.readInt32();
    g.arenaId = job.readInt32();
    g.qualifierId = job.readInt32();
    g.spot = job.readInt32();
    g.timestamp = job.readInt32();
    g.score = job.readInt32();
    g.distance = job.readInt32();
    g.characterId = job.readInt32();
    g.runId = job.readInt64();
    g.rawData = HugeByteArray(job.readByteArray());
    return g;
}

// The pointer stays null when no row has the requested id.
void ReadGhostData::_readValues() { ghostData = std::make_shared<GhostData>(ReadRow(*this)); }

// A run that breaks a uniqueness rule of the table is skipped without an SQL error, and the stored
// row stays as it was.
std::string CreateGhostData::getStatement() {
    return "INSERT OR IGNORE INTO GhostData (multiplayerVersion,arenaId,qualifierId,spot,timestamp, "
           "score,distance,characterId,runId,rawData) VALUES (?,?,?,?,?, ?,?,?,?,?);";
}

void CreateGhostData::_writeValues() {
    writeInt32(data->multiplayerVersion);
    writeInt32(data->arenaId);
    writeInt32(data->qualifierId);
    writeInt32(data->spot);
    writeInt32(data->timestamp);
    writeInt32(data->score);
    writeInt32(data->distance);
    writeInt32(data->characterId);
    writeInt64(data->runId);
    writeByteArray(data->rawData.array);
}

std::shared_ptr<DeleteGhostData> DeleteGhostData::DeleteOne(int64_t rowid) {
    return std::make_shared<DeleteGhostData>(Type::DeleteOne, rowid);
}
// The run id travels in the rowid member; the type decides which column it is compared with.
std::shared_ptr<DeleteGhostData> DeleteGhostData::DeleteOneRunId(int64_t runId) {
    return std::make_shared<DeleteGhostData>(Type::DeleteOneRunId, runId);
}
std::shared_ptr<DeleteGhostData> DeleteGhostData::DeleteAllExceptVersion(int32_t version) {
    // The version is narrowed to 16 bits here and again when bound, so only values from -32768 to
    // 32767 keep their meaning.
    return std::make_shared<DeleteGhostData>(Type::DeleteAll, static_cast<int16_t>(version));
}
std::shared_ptr<DeleteGhostData> DeleteGhostData::DeleteSeeds() {
    return std::make_shared<DeleteGhostData>(Type::DeleteSeeds, 0);
}

std::string DeleteGhostData::getStatement() {
    switch (type) {
        case Type::DeleteOne: return "DELETE FROM GhostData WHERE rowid = ?;";
        case Type::DeleteOneRunId: return "DELETE FROM GhostData WHERE runId = ?;";
        // With version 5, rows of version 4 and 0 go and those of 5 stay. Given 0, the two
        // conditions together match every non-null version.
        case Type::DeleteAll: return "DELETE FROM GhostData WHERE multiplayerVersion != ? OR multiplayerVersion = 0;";
        case Type::DeleteSeeds: return "DELETE FROM GhostData WHERE runId <= 0;";
        default: return {};
    }
}

void DeleteGhostData::_writeValues() {
    switch (type) {
        case Type::DeleteOne:
        case Type::DeleteOneRunId: writeInt64(rowid); break;
        case Type::DeleteAll: writeInt32(static_cast<int32_t>(static_cast<int16_t>(rowid))); break;
        // The seed statement has no placeholder, so nothing may be bound for it.
        default: break;
    }
}

std::string CountGhostData::getStatement() {
    // Only the empty text or the code's own fragment goes into the statement.
    std::string_view filter = extraWhereClause == kOnlyDownloadedRuns ? kOnlyDownloadedRuns : std::string_view();
    // A spot without matching runs yields no row at all, so callers must treat a missing spot as
    // zero.
    return "SELECT spot, COUNT(spot) FROM GhostData WHERE arenaId = ? AND qualifierId = ? " + std::string(filter) +
           " GROUP BY spot;";
}

void CountGhostData::_readValues() {
    SpotCount s;
    s.spot = readInt32();
    s.count = readInt32();
    spots.push_back(s);
}

std::string ListGhostData::getStatement() {
    // Both distance bounds are inclusive. There is no ORDER BY, so which rows are returned when
    // more than maxCount match is not defined. In SQLite a negative limit means no limit.
    return "SELECT rowid, distance, runId FROM GhostData WHERE arenaId = ? AND spot = ? AND qualifierId = ? AND "
           "distance >= ? AND distance <= ? LIMIT " +
           std::to_string(maxCount) + ";";
}

void ListGhostData::_writeValues() {
    // The spot is bound before the qualifier here, as the statement has it; both are integers, so
    // a swap would raise no error and just find the wrong rows.
    writeInt32(arenaId);
    writeInt32(spot);
    writeInt32(qualifierId);
    writeInt32(minDistance);
    writeInt32(maxDistance);
}

void ListGhostData::_readValues() {
    GhostDataSmallInfo info;
    info.rowid = readInt64();
    info.distance = readInt32();
    info.runId = readInt64();
    // Run ids of 0 and below are seeds, the same split that DeleteSeeds uses.
    if (info.runId > 0) ++nonSeedDataResultCount;
    results.push_back(info);
}

// Loads every stored run with its blob into memory at once.
std::string DumpGhostDatas::getStatement() { return std::string("SELECT ") + kGhostColumns + " FROM GhostData;"; }

// ---- dropping every table ----

DestroyAllTables::DestroyAllTables(DatabaseBase* owner, bool quit) : Job(ID::None, READ), quitAfter(quit) {
    // The callback first runs on the database thread, after the SELECT has collected the names.
    // With quitAfter it then sets this back to 0 to be called once more on the main thread. The
    // owner is held as a plain pointer and must outlive the callback.
    onDoneThreaded = 1;
    onDone = [owner](Job& job) {
        auto& self = static_cast<DestroyAllTables&>(job);
        if (self.dropped) {
            // The second call, on the main thread.
            Brisko::Base::MainBase::quit();
            return;
        }
        // At this first call a good job still has the code NotDone; any other code means the
        // catalogue read failed. Then no table is dropped and the application does not quit.
        if (self.doneCode() != JobDoneBase::NotDone || self.errors != 0) {
            Log::WriteErrorThreaded("DestroyAllTables execute failed " +
                                    std::to_string(static_cast<int32_t>(self.doneCode())) + " errors " +
                                    std::to_string(self.errors));
            return;
        }
        // The names come from the database's own catalogue.
        for (const auto& name : self.listData) {
            std::string quoted;
            // A quote inside a name is doubled, as SQL identifiers require: a"b becomes "a""b" in
            // the statement.
            for (char ch : name) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
            owner->db().executeNonSelect_noLock("DROP TABLE \"" + quoted + "\";", nullptr);
        }
        if (self.quitAfter) {
            owner->db().close();
            // Marks the drop as finished so that the next call quits instead of dropping again on
            // the closed connection.
            self.dropped = true;
            self.onDoneThreaded = 0;
        }
    };
}

void DestroyAllTables::_readValues() {
    std::string name = readString();
    if (!name.empty()) listData.push_back(std::move(name));
}

}  // namespace Brisko::Database
