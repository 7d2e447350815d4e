#pragma once
// One unit of database work (reached as DatabaseBase::Job): the job's kind, its statement, how it binds
// its parameters and reads its result rows, and its completion code and callback. A queued job belongs
// to the database engine until it comes back on the main thread; the caller keeps its reference only to
// read the results and the done code afterwards.
//
// The done code is set by the database thread and polled by the main thread: it is atomic (release on
// write, acquire on read) and final before the job is handed back. The job's read fields are written
// before that and read after it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace Brisko::Database {

// The completion code of a job.
enum class JobDoneBase : int16_t {
    NotDone = 0,
    Done = 1,
    DatabaseNotOpen = 2,
    PrepareFailed = 3,
    BindValuesFail = 4,
    ReadValuesFail = 5,
    ExecuteFail = 6,
    CustomCheckFailed = 7,
};

// The job kinds.
enum class ID : int16_t {
    None = 0,
    WriteDummy = 1,
    ReadInt = 2,
    ReadString = 3,
    Reserved4 = 4,
    Reserved5 = 5,
    Reserved6 = 6,
    Reserved7 = 7,
    Reserved8 = 8,
    Reserved9 = 9,
    Reserved10 = 10,
    ReadAccounts = 11,
    CreateAccount = 12,
    UpdateAccount = 13,
    ReadClientConfig = 14,
    CreateClientConfig = 15,
    UpdateClientConfig = 16,
    ReadKeyValue = 17,
    CreateKeyValue = 18,
    UpdateKeyValue = 19,
    ReadSaveData = 23,
    UpdateSaveData = 24,
    ReadUploadToServer = 25,
    CreateUploadToServer = 26,
    DeleteUploadToServer = 27,
    ReadGhostData = 28,
    CreateGhostData = 29,
    DeleteGhostData = 30,
    CountGhostData = 31,
    ListGhostData = 32,
    DumpGhostDatas = 33,
};

class Job {
public:
    using OnDoneDelegate = std::function<void(Job& job)>;

    static constexpr bool READ = true;
    static constexpr bool WRITE_ONLY = false;

    Job(ID id, bool read);
    // A job dropped before it ever ran is logged: its work is lost.
    virtual ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    ID id = ID::None;
    bool read = WRITE_ONLY;
    int32_t instanceID = 0;
    int32_t maxSteps = 10000;
    // 0: nothing; any other value asks for the row id of the last insert, which replaces it after a
    // successful write.
    int64_t returnRowid = 0;
    std::atomic<JobDoneBase> done{JobDoneBase::NotDone};
    uint8_t errors = 0;
    // 1: onDone runs on the database thread right after execution (under the connection lock).
    uint8_t onDoneThreaded = 0;
    OnDoneDelegate onDone;
    // Valid only while the job binds or reads.
    sqlite3_stmt* ptr = nullptr;
    int32_t c = 0;
    // A write that must change a row (an update of one row by its key): when it changes none, the job
    // fails with ExecuteFail and unchangedMessage() is logged.
    bool mustChangeRow = false;
    // The SQLite result code of the prepare or step that failed the job (0 while none did).
    int32_t resultCode = 0;

    static inline std::atomic<int32_t> _instanceID{0};

    JobDoneBase doneCode() const { return done.load(std::memory_order_acquire); }
    void setDone(JobDoneBase code) { done.store(code, std::memory_order_release); }
    bool succeeded() const { return doneCode() == JobDoneBase::Done && errors == 0; }

    // The SQL text.
    virtual std::string getStatement() = 0;
    // Reads one result row through the read operations below.
    virtual void _readValues() {}
    // Binds every parameter through the write operations below.
    virtual void _writeValues() {}
    // The log line of a mustChangeRow write that changed no row.
    virtual std::string unchangedMessage(const std::string& statement);

    // ---- parameters (each advances c; a failed bind sets errors) ----
    void writeInt16(int16_t value) { writeInt32(value); }
    void writeInt32(int32_t value);
    void writeInt64(int64_t value);
    void writeFloat(float value) { writeDouble(static_cast<double>(value)); }
    void writeDouble(double value);
    void writeString(std::string_view value);
    void writeByteArray(const std::vector<uint8_t>& value);
    // The bytes bound without a copy: for the job's own members, which outlive its statement's step
    // (the statement is reset or finalized before the job completes).
    void writeByteArrayInPlace(const std::vector<uint8_t>& value);
    int32_t ParametersBindCount() const { return c - 1; }

    // ---- columns (each advances c) ----
    int16_t readInt16();
    int32_t readInt32();
    int64_t readInt64();
    float readFloat();
    double readDouble();
    std::string readString();
    std::vector<uint8_t> readByteArray();
    // Whether the column that the next read takes is NULL (does not advance c).
    bool columnIsNull() const;
};

// Runs its statement unchanged: BEGIN, COMMIT, ROLLBACK, DDL and fixed updates.
class JobWriteDummy : public Job {
public:
    explicit JobWriteDummy(std::string statement) : Job(ID::WriteDummy, WRITE_ONLY), statement(std::move(statement)) {}
    std::string getStatement() override { return statement; }
    std::string statement;
};

// Each result row stores its first column as int32 in value.
class JobReadInt : public Job {
public:
    explicit JobReadInt(std::string statement) : Job(ID::ReadInt, READ), statement(std::move(statement)) {}
    std::string getStatement() override { return statement; }
    void _readValues() override { value = readInt32(); }
    std::string statement;
    int32_t value = 0;
};

// Each result row stores its first column as text in value (the last row wins).
class JobReadString : public Job {
public:
    explicit JobReadString(std::string statement) : Job(ID::ReadString, READ), statement(std::move(statement)) {}
    std::string getStatement() override { return statement; }
    void _readValues() override { value = readString(); }
    std::string statement;
    std::string value;
};

using JobPtr = std::shared_ptr<Job>;
using JobArray = std::vector<JobPtr>;

}  // namespace Brisko::Database
