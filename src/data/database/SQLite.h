#pragma once
// The thin layer between the game and the SQLite library: one connection handle, the lock that
// serializes every use of it, and the library calls. The database engine uses the handle, the lock and
// the direct statement calls; the general statement API with loosely typed parameter lists and rows is
// for simple callers (tools, benchmarks). This is the only file that sees the library's header.
//
// Every operation logs its failures and answers false or a missing value; nothing throws.
#include <any>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Brisko::Database {

class SQLite {
public:
    // Result codes, column types and destructor kinds as the library numbers them.
    static constexpr int32_t SQLITE_OK = 0;
    static constexpr int32_t SQLITE_ERROR = 1;
    static constexpr int32_t SQLITE_BUSY = 5;
    static constexpr int32_t SQLITE_READONLY = 8;
    static constexpr int32_t SQLITE_INTERRUPT = 9;
    static constexpr int32_t SQLITE_IOERR = 10;
    static constexpr int32_t SQLITE_CORRUPT = 11;
    static constexpr int32_t SQLITE_FULL = 13;
    static constexpr int32_t SQLITE_CANTOPEN = 14;
    static constexpr int32_t SQLITE_CONSTRAINT = 19;
    static constexpr int32_t SQLITE_NOTADB = 26;
    static constexpr int32_t SQLITE_WARNING = 28;
    static constexpr int32_t SQLITE_ROW = 100;
    static constexpr int32_t SQLITE_DONE = 101;
    static constexpr int32_t SQLITE_INTEGER = 1;
    static constexpr int32_t SQLITE_FLOAT = 2;
    static constexpr int32_t SQLITE_TEXT = 3;
    static constexpr int32_t SQLITE_BLOB = 4;
    static constexpr int32_t SQLITE_NULL = 5;

    // A parameter list: int32_t, int64_t, double, float, std::vector<uint8_t>, std::string (or an empty
    // std::any for empty text). A result row: int64_t, double, std::string, std::vector<uint8_t>, or an
    // empty std::any for NULL.
    using Binds = std::vector<std::any>;
    using Row = std::vector<std::any>;

    SQLite() = default;
    ~SQLite();
    SQLite(const SQLite&) = delete;
    SQLite& operator=(const SQLite&) = delete;

    // ---- connection ----
    sqlite3* conn() const { return _conn; }
    bool isOpen() const { return _conn != nullptr; }
    // How long a statement waits for a lock that another connection holds before it fails with
    // SQLITE_BUSY.
    static constexpr int32_t kBusyTimeoutMillis = 2000;

    // True at once when open; else opens (creating the file when missing).
    bool open(std::string_view filename);
    // How many times any connection of this process has asked the disk to make a file durable (the
    // library's syncs of database and journal files, each an fdatasync or fsync). Read by tests.
    static uint64_t SyncCount();
    void close();
    // Makes a running statement stop as soon as it can (any thread).
    void interrupt();

    // The connection lock. Re-entrant: a completion that runs under it may run statements itself.
    std::recursive_mutex myLock;

    // ---- direct library calls (the caller holds myLock) ----
    int32_t prepare(std::string_view sql, sqlite3_stmt*& stmt);

    // ---- kept statements (the caller holds myLock) ----
    // The statement for this text from the connection's small cache, prepared on first use. Hand it back
    // with releaseKept when done: it is reset and its bindings cleared, ready for the next job with the
    // same text. A text already taken (a statement run inside another one of the same text) gets a
    // statement of its own, finalized at its release. On a failed prepare stmt is null. The least
    // recently used statement makes room when the cache is full; close finalizes them all. A statement
    // that changes the schema (CREATE, DROP, ALTER) is never kept and lets go of every kept statement
    // not in use, so that a job on a table dropped since fails at its prepare as before.
    int32_t prepareKept(std::string_view sql, sqlite3_stmt*& stmt);
    void releaseKept(sqlite3_stmt* stmt);
    static constexpr size_t kKeptStatements = 24;
    size_t keptCount() const { return _kept.size(); }
    static int32_t finalize(sqlite3_stmt* stmt);
    static int32_t step(sqlite3_stmt* stmt);
    // Makes a stepped statement ready to run again (its bindings stay).
    static int32_t reset(sqlite3_stmt* stmt);
    static int32_t clearBindings(sqlite3_stmt* stmt);
    static int32_t bindParameterCount(sqlite3_stmt* stmt);
    static int32_t bindInt(sqlite3_stmt* stmt, int32_t index, int32_t value);
    static int32_t bindInt64(sqlite3_stmt* stmt, int32_t index, int64_t value);
    static int32_t bindDouble(sqlite3_stmt* stmt, int32_t index, double value);
    // Texts and blobs are copied by the library.
    static int32_t bindText(sqlite3_stmt* stmt, int32_t index, std::string_view value);
    static int32_t bindBlob(sqlite3_stmt* stmt, int32_t index, const uint8_t* data, size_t len);
    // Binds the bytes where they lie, without a copy: they must stay unchanged until the statement is
    // reset or finalized.
    static int32_t bindBlobInPlace(sqlite3_stmt* stmt, int32_t index, const uint8_t* data, size_t len);
    static int32_t columnCount(sqlite3_stmt* stmt);
    static int32_t columnType(sqlite3_stmt* stmt, int32_t column);
    static int32_t columnInt(sqlite3_stmt* stmt, int32_t column);
    static int64_t columnInt64(sqlite3_stmt* stmt, int32_t column);
    static double columnDouble(sqlite3_stmt* stmt, int32_t column);
    static std::string columnText(sqlite3_stmt* stmt, int32_t column);
    static std::vector<uint8_t> columnBlob(sqlite3_stmt* stmt, int32_t column);
    static std::string columnName(sqlite3_stmt* stmt, int32_t column);
    int64_t lastInsertRowid() const;
    // Rows changed by the latest INSERT, UPDATE or DELETE.
    int32_t changes() const;
    std::string errmsg() const;

    // ---- general statement API ----
    bool executeNonSelect(std::string_view statement);
    bool executeNonSelect(std::string_view statement, const Binds& binds);
    bool executeSelect(std::string_view statement, const Binds& binds, std::vector<Row>& results);
    bool executeNonSelect_noLock(std::string_view statement, const Binds* binds);
    bool executeSelect_noLock(std::string_view statement, const Binds& binds, std::vector<Row>& results);

    // Binds element k at parameter k + 1; false (logged) on an unsupported type or a library failure.
    static bool bindValues(sqlite3_stmt* stmt, const Binds& binds, std::string& error);
    static Row readRow(sqlite3_stmt* stmt);

    static constexpr int32_t kMaxSelectRows = 1000000;

private:
    struct Kept {
        std::string text;
        sqlite3_stmt* stmt = nullptr;
        uint64_t lastUse = 0;
        bool taken = false;
    };
    void finalizeKept();
    void forgetKeptIfSchemaChange(std::string_view sql);

    sqlite3* _conn = nullptr;
    std::vector<Kept> _kept;
    uint64_t _keptClock = 0;
};

}  // namespace Brisko::Database
