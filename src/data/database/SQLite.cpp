// The library header comes after our own so that its macros do not rewrite the constants declared there.
#include "data/database/SQLite.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <typeinfo>

#include "core/Log.h"
#include "core/TypeNames.h"

namespace Brisko::Database {

namespace {
// Whether the text starts with a statement that changes the schema.
bool ChangesSchema(std::string_view sql) {
    // Only leading blanks, tabs and line breaks are skipped. For "  drop table t" i stops at 2 and
    // the words are compared from the 'd' on.
    size_t i = 0;
    while (i < sql.size() && (sql[i] == ' ' || sql[i] == '\n' || sql[i] == '\t' || sql[i] == '\r')) ++i;
    // Compares regardless of case by raising ASCII letters of the text to upper case, so the word
    // itself has to be passed in capitals.
    auto startsWith = [&](std::string_view word) {
        // i never exceeds the size, so the subtraction cannot wrap. With "DR" left, 2 < 4 rules
        // out "DROP" before any character is read.
        if (sql.size() - i < word.size()) return false;
        for (size_t k = 0; k < word.size(); ++k) {
            char ch = sql[i + k];
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
            if (ch != word[k]) return false;
        }
        return true;
    };
    // The answer errs on the cheap side: a text wrongly taken for a schema change only costs the
    // kept statements, which are prepared again at their next use.
    return startsWith("CREATE") || startsWith("DROP") || startsWith("ALTER");
}

// Starts with a blank because callers append it straight to a message: 5 gives " code 5".
std::string CodeText(int32_t code) { return " code " + std::to_string(code); }

// ---- the counting file layer ----
// A thin layer over the library's default file layer that counts the syncs it passes on: every file
// method goes straight to the file below.
std::atomic<uint64_t> gSyncs{0};
// Null until InstallCountingLayer has run, and null again if registering fails. The forwarding
// functions use it unchecked, which holds because the library only calls them once gCounting is
// registered.
sqlite3_vfs* gBase = nullptr;
// The library keeps a pointer to this struct in its list of file layers, so it must live as long
// as the process and not on a stack.
sqlite3_vfs gCounting;
// One table per version of the file methods: the layer offers what the file below offers.
sqlite3_io_methods gMethods[4];

// The library allocates szOsFile bytes for each file and sees only the sqlite3_file at the front,
// so head must stay the first member.
struct CountedFile {
    sqlite3_file head;  // pMethods: gMethods while the file below is open
    // The file below follows.
};
// Adding 1 to the CountedFile pointer steps over the header to the bytes behind it, where the
// default layer keeps its own file object. Both parts lie in the one block sized by
// gCounting.szOsFile.
sqlite3_file* Below(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<CountedFile*>(f) + 1); }

// Closes only the file below. The memory of both parts belongs to the library, so nothing is freed
// here.
int CfClose(sqlite3_file* f) {
    sqlite3_file* b = Below(f);
    return b->pMethods != nullptr ? b->pMethods->xClose(b) : SQLITE_OK;
}
// Like the other forwarders, it hands over the file from Below and not f: the method below would
// take the header for its own file object.
int CfRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return Below(f)->pMethods->xRead(Below(f), p, n, o); }
int CfWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    return Below(f)->pMethods->xWrite(Below(f), p, n, o);
}
int CfTruncate(sqlite3_file* f, sqlite3_int64 size) { return Below(f)->pMethods->xTruncate(Below(f), size); }
// Counts before the sync runs, so a sync that fails is counted too. Relaxed order is enough
// because the number guards no other data.
int CfSync(sqlite3_file* f, int flags) {
    gSyncs.fetch_add(1, std::memory_order_relaxed);
    return Below(f)->pMethods->xSync(Below(f), flags);
}
int CfFileSize(sqlite3_file* f, sqlite3_int64* size) { return Below(f)->pMethods->xFileSize(Below(f), size); }
int CfLock(sqlite3_file* f, int level) { return Below(f)->pMethods->xLock(Below(f), level); }
int CfUnlock(sqlite3_file* f, int level) { return Below(f)->pMethods->xUnlock(Below(f), level); }
int CfCheckReservedLock(sqlite3_file* f, int* out) { return Below(f)->pMethods->xCheckReservedLock(Below(f), out); }
int CfFileControl(sqlite3_file* f, int op, void* arg) { return Below(f)->pMethods->xFileControl(Below(f), op, arg); }
int CfSectorSize(sqlite3_file* f) { return Below(f)->pMethods->xSectorSize(Below(f)); }
// Passed on unaltered: the library decides from these flags which syncs it can leave out, so a
// different answer would change the very number being counted.
int CfDeviceCharacteristics(sqlite3_file* f) { return Below(f)->pMethods->xDeviceCharacteristics(Below(f)); }
// The four shared-memory methods serve write-ahead logging. They are only entered in the tables
// for version 2 and up, so a version 1 file never gets here.
int CfShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Below(f)->pMethods->xShmMap(Below(f), region, size, extend, out);
}
int CfShmLock(sqlite3_file* f, int offset, int n, int flags) { return Below(f)->pMethods->xShmLock(Below(f), offset, n, flags); }
void CfShmBarrier(sqlite3_file* f) { Below(f)->pMethods->xShmBarrier(Below(f)); }
int CfShmUnmap(sqlite3_file* f, int deleteFlag) { return Below(f)->pMethods->xShmUnmap(Below(f), deleteFlag); }
int CfFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return Below(f)->pMethods->xFetch(Below(f), o, n, out); }
int CfUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return Below(f)->pMethods->xUnfetch(Below(f), o, p); }

// Opens the file below in the space behind the header, then picks the method table that matches
// it. The name goes on as the same pointer, not a copy, because the library can store URI
// parameters behind the text of a file name.
int CountingOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    sqlite3_file* b = Below(f);
    // Cleared first so that a null pMethods after xOpen reliably means that the layer below set up
    // nothing that needs closing.
    std::memset(b, 0, static_cast<size_t>(gBase->szOsFile));
    f->pMethods = nullptr;
    // The code is returned as it is, but the methods are set even when it is an error, so that a
    // half-opened file still gets its xClose through CfClose. The version is held within 1 to 3: 0
    // gives table 1, 2 gives table 2, 4 gives table 3.
    int code = gBase->xOpen(gBase, name, b, flags, outFlags);
    // The library closes a file whose open failed only when its methods are set.
    if (b->pMethods != nullptr) f->pMethods = &gMethods[b->pMethods->iVersion >= 3 ? 3 : b->pMethods->iVersion < 1 ? 1 : b->pMethods->iVersion];
    return code;
}

// The layer's own functions hand the default layer to the functions below.
int VDelete(sqlite3_vfs*, const char* name, int syncDir) { return gBase->xDelete(gBase, name, syncDir); }
// Handing over gBase matters in all of these: a layer may read its own fields, such as pAppData,
// through the pointer it is given.
int VAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return gBase->xAccess(gBase, name, flags, out); }
int VFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return gBase->xFullPathname(gBase, name, n, out); }
void* VDlOpen(sqlite3_vfs*, const char* name) { return gBase->xDlOpen(gBase, name); }
void VDlError(sqlite3_vfs*, int n, char* out) { gBase->xDlError(gBase, n, out); }
void (*VDlSym(sqlite3_vfs*, void* handle, const char* name))(void) { return gBase->xDlSym(gBase, handle, name); }
void VDlClose(sqlite3_vfs*, void* handle) { gBase->xDlClose(gBase, handle); }
int VRandomness(sqlite3_vfs*, int n, char* out) { return gBase->xRandomness(gBase, n, out); }
int VSleep(sqlite3_vfs*, int micros) { return gBase->xSleep(gBase, micros); }
int VCurrentTime(sqlite3_vfs*, double* out) { return gBase->xCurrentTime(gBase, out); }
int VGetLastError(sqlite3_vfs*, int n, char* out) { return gBase->xGetLastError(gBase, n, out); }
int VCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gBase->xCurrentTimeInt64(gBase, out); }
int VSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    return gBase->xSetSystemCall(gBase, name, call);
}
sqlite3_syscall_ptr VGetSystemCall(sqlite3_vfs*, const char* name) { return gBase->xGetSystemCall(gBase, name); }
const char* VNextSystemCall(sqlite3_vfs*, const char* name) { return gBase->xNextSystemCall(gBase, name); }

// Installs the layer as the default once, before the first connection opens.
void InstallCountingLayer() {
    // Threads that open their first connections at the same time wait here until one of them has
    // finished the installation.
    static std::once_flag once;
    std::call_once(once, [] {
        // Must come before the registration below: afterwards the default would be gCounting
        // itself and each call would forward to itself without end.
        gBase = sqlite3_vfs_find(nullptr);
        if (gBase == nullptr) return;
        // The copy carries over what is not replaced below, such as the version, the longest path
        // length and pAppData.
        gCounting = *gBase;
        // The layer needs a name of its own, since the library looks layers up by name.
        gCounting.zName = "tibbo-counting";
        gCounting.pNext = nullptr;
        // Room for the header plus the file object below. If the header takes 8 bytes and the
        // default layer asks for 120, the library allocates 128 per file.
        gCounting.szOsFile = static_cast<int>(sizeof(CountedFile)) + gBase->szOsFile;
        gCounting.xOpen = CountingOpen;
        gCounting.xDelete = VDelete;
        gCounting.xAccess = VAccess;
        gCounting.xFullPathname = VFullPathname;
        // An entry that is null below stays null here, so the library still sees that the feature
        // is absent instead of calling a forwarder that would jump through a null pointer.
        gCounting.xDlOpen = gBase->xDlOpen != nullptr ? VDlOpen : nullptr;
        gCounting.xDlError = gBase->xDlError != nullptr ? VDlError : nullptr;
        gCounting.xDlSym = gBase->xDlSym != nullptr ? VDlSym : nullptr;
        gCounting.xDlClose = gBase->xDlClose != nullptr ? VDlClose : nullptr;
        gCounting.xRandomness = VRandomness;
        gCounting.xSleep = VSleep;
        gCounting.xCurrentTime = VCurrentTime;
        gCounting.xGetLastError = VGetLastError;
        // Fields added by later versions of the struct may only be read when iVersion says that
        // they exist, hence the checks here and below.
        if (gBase->iVersion >= 2 && gBase->xCurrentTimeInt64 != nullptr) gCounting.xCurrentTimeInt64 = VCurrentTimeInt64;
        if (gBase->iVersion >= 3) {
            gCounting.xSetSystemCall = gBase->xSetSystemCall != nullptr ? VSetSystemCall : nullptr;
            gCounting.xGetSystemCall = gBase->xGetSystemCall != nullptr ? VGetSystemCall : nullptr;
            gCounting.xNextSystemCall = gBase->xNextSystemCall != nullptr ? VNextSystemCall : nullptr;
        }
        // The index is the version. Table 0 is filled as well, but CountingOpen picks from 1 to 3
        // only.
        for (int v = 0; v < 4; ++v) {
            sqlite3_io_methods& m = gMethods[v];
            std::memset(&m, 0, sizeof(m));
            m.iVersion = v;
            m.xClose = CfClose;
            m.xRead = CfRead;
            m.xWrite = CfWrite;
            m.xTruncate = CfTruncate;
            m.xSync = CfSync;
            m.xFileSize = CfFileSize;
            m.xLock = CfLock;
            m.xUnlock = CfUnlock;
            m.xCheckReservedLock = CfCheckReservedLock;
            m.xFileControl = CfFileControl;
            m.xSectorSize = CfSectorSize;
            m.xDeviceCharacteristics = CfDeviceCharacteristics;
            // Tables 0 and 1 keep null here from the memset. The library looks at iVersion before
            // it uses these later methods.
            if (v >= 2) {
                m.xShmMap = CfShmMap;
                m.xShmLock = CfShmLock;
                m.xShmBarrier = CfShmBarrier;
                m.xShmUnmap = CfShmUnmap;
            }
            // The fetch methods give access to memory-mapped pages and came with version 3.
            if (v >= 3) {
                m.xFetch = CfFetch;
                m.xUnfetch = CfUnfetch;
            }
        }
        // The 1 makes the layer the default, which is how sqlite3_open finds it without being
        // given a name. If registering fails, connections use the library's own layer and the sync
        // count stays 0.
        if (sqlite3_vfs_register(&gCounting, 1) != SQLITE_OK) gBase = nullptr;
    });
}
}  // namespace

// Covers all connections of the process, so a test has to compare two readings rather than expect
// a total for one connection.
uint64_t SQLite::SyncCount() { return gSyncs.load(std::memory_order_relaxed); }

// A last resort: owners are expected to call close themselves, and the log entry shows where that
// was forgotten.
SQLite::~SQLite() {
    if (_conn != nullptr) {
        Log::WriteError("Database not closed properly. Attempting to close");
        close();
    }
}

bool SQLite::open(std::string_view filename) {
    // The filename is not compared: an open connection stays on its first file whatever name is
    // passed.
    if (_conn != nullptr) return true;
    // The library wants zero-terminated text, which a string_view does not promise.
    std::string name(filename);
    // Has to precede sqlite3_open, because a connection takes the default file layer at the moment
    // it opens.
    InstallCountingLayer();
    sqlite3* handle = nullptr;
    int32_t code = sqlite3_open(name.c_str(), &handle);
    if (code != SQLITE_OK) {
        Log::WriteError("error opening " + name + CodeText(code));
        // The library usually returns a handle even when opening fails, and that handle must be
        // closed or it leaks.
        if (handle != nullptr) sqlite3_close(handle);
        return false;
    }
    // The timeout belongs to the connection, so it is set anew on every open.
    sqlite3_busy_timeout(handle, kBusyTimeoutMillis);
    _conn = handle;
    return true;
}

void SQLite::close() {
    if (_conn == nullptr) return;
    // Comes first because sqlite3_close refuses while statements exist. It also finalizes
    // statements still handed out from the cache, so none of them may be used or released after
    // this.
    finalizeKept();
    int32_t code = sqlite3_close(_conn);
    if (code != SQLITE_OK) {
        // Statements still alive keep the connection: close it once they are finalized.
        Log::WriteError("error closing database" + CodeText(code));
        sqlite3_close_v2(_conn);
    }
    _conn = nullptr;
}

// Takes no lock on purpose: the thread running the statement to be stopped normally holds myLock
// until that statement ends.
void SQLite::interrupt() {
    if (_conn != nullptr) sqlite3_interrupt(_conn);
}

int32_t SQLite::prepare(std::string_view sql, sqlite3_stmt*& stmt) {
    stmt = nullptr;
    if (_conn == nullptr) return SQLITE_MISUSE;
    // The length is passed, so the text needs no terminator. Only the first statement of the text
    // is compiled, as the pointer to the rest is not asked for. Empty text gives SQLITE_OK with a
    // null stmt.
    return sqlite3_prepare_v2(_conn, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
}

int32_t SQLite::prepareKept(std::string_view sql, sqlite3_stmt*& stmt) {
    stmt = nullptr;
    if (_conn == nullptr) return SQLITE_MISUSE;
    if (ChangesSchema(sql)) {
        // Goes before the prepare, and the new statement stays out of _kept, so releaseKept will
        // finalize it.
        forgetKeptIfSchemaChange(sql);
        return prepare(sql, stmt);
    }
    // Serves as the time for lastUse. A counter never gives two uses the same value, so the least
    // recently used entry is always unambiguous.
    ++_keptClock;
    Kept* oldest = nullptr;
    for (Kept& kept : _kept) {
        if (kept.text == sql) {
            // One statement cannot run twice at once: the inner use would reset the outer one's
            // position and bindings. The extra statement is not in _kept, which is how releaseKept
            // tells it apart.
            if (kept.taken) return prepare(sql, stmt);
            kept.taken = true;
            kept.lastUse = _keptClock;
            stmt = kept.stmt;
            return SQLITE_OK;
        }
        // The same pass notes the free entry with the smallest lastUse. With 24 entries used at 1
        // to 24 and the first used again at 25, a new text at 26 replaces the one marked 2.
        if (!kept.taken && (oldest == nullptr || kept.lastUse < oldest->lastUse)) oldest = &kept;
    }
    // Prepared before anything is evicted, so a faulty text costs no kept statement.
    int32_t code = prepare(sql, stmt);
    // A null stmt with SQLITE_OK comes from text without a statement. It is not stored, and
    // releaseKept accepts the null.
    if (code != SQLITE_OK || stmt == nullptr) return code;
    if (_kept.size() < kKeptStatements) {
        // Reserves the full size once, so the entries are not moved as the cache fills.
        if (_kept.capacity() == 0) _kept.reserve(kKeptStatements);
        _kept.push_back(Kept{std::string(sql), stmt, _keptClock, true});
    } else if (oldest != nullptr) {
        // Only a free entry can be chosen, so no caller still holds the statement finalized here.
        sqlite3_finalize(oldest->stmt);
        oldest->text.assign(sql.data(), sql.size());
        oldest->stmt = stmt;
        oldest->lastUse = _keptClock;
        oldest->taken = true;
    }
    // With every kept statement taken the new one stays on its own and is finalized at its release.
    return SQLITE_OK;
}

void SQLite::releaseKept(sqlite3_stmt* stmt) {
    if (stmt == nullptr) return;
    // Looks for the statement pointer and not the text, since a second statement of the same text
    // may be in use outside the cache.
    for (Kept& kept : _kept) {
        if (kept.stmt == stmt) {
            // A reset statement holds no read or write lock between jobs.
            sqlite3_reset(stmt);
            // Also drops pointers set by bindBlobInPlace, so the caller's bytes need not outlive
            // the release.
            sqlite3_clear_bindings(stmt);
            kept.taken = false;
            return;
        }
    }
    // Not in the cache: a schema change, a second statement of a taken text, or one made while
    // every entry was taken.
    sqlite3_finalize(stmt);
}

void SQLite::forgetKeptIfSchemaChange(std::string_view sql) {
    if (_kept.empty() || !ChangesSchema(sql)) return;
    // Closes the gaps in place while keeping the order. With A free, B taken, C free and D taken,
    // A and C are finalized, B moves to 0, D to 1, and out ends at 2.
    size_t out = 0;
    for (size_t k = 0; k < _kept.size(); ++k) {
        // A taken statement is still in use by its caller, so it stays and becomes free again at
        // its release.
        if (_kept[k].taken) {
            // The check avoids moving an entry onto itself, which could lose its text.
            if (out != k) _kept[out] = std::move(_kept[k]);
            ++out;
        } else {
            sqlite3_finalize(_kept[k].stmt);
        }
    }
    // Kept has no destructor that finalizes, so the entries cut off here, already finalized or
    // moved, are not finalized twice.
    _kept.resize(out);
}

void SQLite::finalizeKept() {
    for (Kept& kept : _kept) sqlite3_finalize(kept.stmt);
    _kept.clear();
}

int32_t SQLite::finalize(sqlite3_stmt* stmt) { return sqlite3_finalize(stmt); }
int32_t SQLite::step(sqlite3_stmt* stmt) { return sqlite3_step(stmt); }
int32_t SQLite::reset(sqlite3_stmt* stmt) { return sqlite3_reset(stmt); }
int32_t SQLite::clearBindings(sqlite3_stmt* stmt) { return sqlite3_clear_bindings(stmt); }
int32_t SQLite::bindParameterCount(sqlite3_stmt* stmt) { return sqlite3_bind_parameter_count(stmt); }
int32_t SQLite::bindInt(sqlite3_stmt* stmt, int32_t index, int32_t value) { return sqlite3_bind_int(stmt, index, value); }
int32_t SQLite::bindInt64(sqlite3_stmt* stmt, int32_t index, int64_t value) {
    return sqlite3_bind_int64(stmt, index, value);
}
int32_t SQLite::bindDouble(sqlite3_stmt* stmt, int32_t index, double value) {
    return sqlite3_bind_double(stmt, index, value);
}
int32_t SQLite::bindText(sqlite3_stmt* stmt, int32_t index, std::string_view value) {
    // A null pointer would bind NULL: empty text stays empty text.
    const char* data = value.data() != nullptr ? value.data() : "";
    // SQLITE_TRANSIENT makes the library copy the bytes before it returns, so the view may point
    // at a temporary.
    return sqlite3_bind_text64(stmt, index, data, value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}
int32_t SQLite::bindBlob(sqlite3_stmt* stmt, int32_t index, const uint8_t* data, size_t len) {
    // A null pointer would bind NULL: an empty blob stays an empty blob.
    static const uint8_t kEmpty = 0;
    return sqlite3_bind_blob64(stmt, index, data != nullptr ? data : &kEmpty, len, SQLITE_TRANSIENT);
}
int32_t SQLite::bindBlobInPlace(sqlite3_stmt* stmt, int32_t index, const uint8_t* data, size_t len) {
    // Must be static: SQLITE_STATIC stores the address only, and the library may read it long
    // after this call has returned.
    static const uint8_t kEmpty = 0;
    return sqlite3_bind_blob64(stmt, index, data != nullptr ? data : &kEmpty, len, SQLITE_STATIC);
}
int32_t SQLite::columnCount(sqlite3_stmt* stmt) { return sqlite3_column_count(stmt); }
int32_t SQLite::columnType(sqlite3_stmt* stmt, int32_t column) { return sqlite3_column_type(stmt, column); }
int32_t SQLite::columnInt(sqlite3_stmt* stmt, int32_t column) { return sqlite3_column_int(stmt, column); }
int64_t SQLite::columnInt64(sqlite3_stmt* stmt, int32_t column) { return sqlite3_column_int64(stmt, column); }
double SQLite::columnDouble(sqlite3_stmt* stmt, int32_t column) { return sqlite3_column_double(stmt, column); }

// NULL and empty text both come back as an empty string; a caller that must tell them apart asks
// columnType first.
std::string SQLite::columnText(sqlite3_stmt* stmt, int32_t column) {
    // The order counts: reading the text may convert the value to UTF-8, and only afterwards does
    // sqlite3_column_bytes give the length of that form.
    const unsigned char* text = sqlite3_column_text(stmt, column);
    int bytes = sqlite3_column_bytes(stmt, column);
    if (text == nullptr || bytes <= 0) return {};
    // Built with the length, so zero bytes inside the text survive. The copy is needed because the
    // library's buffer is only valid until the next step, reset or finalize.
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
}

std::vector<uint8_t> SQLite::columnBlob(sqlite3_stmt* stmt, int32_t column) {
    const void* data = sqlite3_column_blob(stmt, column);
    int bytes = sqlite3_column_bytes(stmt, column);
    if (data == nullptr || bytes <= 0) return {};
    const auto* p = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(p, p + bytes);
}

std::string SQLite::columnName(sqlite3_stmt* stmt, int32_t column) {
    const char* name = sqlite3_column_name(stmt, column);
    return name != nullptr ? std::string(name) : std::string();
}

int64_t SQLite::lastInsertRowid() const { return _conn != nullptr ? sqlite3_last_insert_rowid(_conn) : 0; }
int32_t SQLite::changes() const { return _conn != nullptr ? sqlite3_changes(_conn) : 0; }
// Describes the most recent library call on the connection, so it has to be read before another
// call replaces the message. The copy protects the caller from the same effect.
std::string SQLite::errmsg() const {
    if (_conn == nullptr) return "database not open";
    const char* msg = sqlite3_errmsg(_conn);
    return msg != nullptr ? std::string(msg) : std::string();
}

// Locks and passes null for the parameters, so any parameter in the text stays NULL. A caller
// already holding myLock can use the _noLock form directly.
bool SQLite::executeNonSelect(std::string_view statement) {
    std::lock_guard<std::recursive_mutex> lock(myLock);
    return executeNonSelect_noLock(statement, nullptr);
}

bool SQLite::executeNonSelect(std::string_view statement, const Binds& binds) {
    std::lock_guard<std::recursive_mutex> lock(myLock);
    return executeNonSelect_noLock(statement, &binds);
}

bool SQLite::executeSelect(std::string_view statement, const Binds& binds, std::vector<Row>& results) {
    std::lock_guard<std::recursive_mutex> lock(myLock);
    return executeSelect_noLock(statement, binds, results);
}

bool SQLite::executeNonSelect_noLock(std::string_view statement, const Binds* binds) {
    // A schema change made through this path bypasses prepareKept, so the cache has to be told
    // here.
    forgetKeptIfSchemaChange(statement);
    std::string text(statement);
    sqlite3_stmt* stmt = nullptr;
    int32_t code = prepare(statement, stmt);
    if (code != SQLITE_OK) {
        Log::WriteError("error in statement prepare " + text + ": " + errmsg() + CodeText(code));
        // After a failed prepare stmt is null, and finalizing null does nothing.
        finalize(stmt);
        return false;
    }
    if (binds != nullptr) {
        std::string error;
        if (!bindValues(stmt, *binds, error)) {
            Log::WriteError("error in statement bind values " + text + ": " + error);
            finalize(stmt);
            return false;
        }
    }
    code = step(stmt);
    // Only completion counts as success. A statement that returns a row answers SQLITE_ROW (100)
    // instead of SQLITE_DONE (101) and is reported as failed.
    if (code != SQLITE_DONE) {
        Log::WriteError("error in statement step " + text + ": " + errmsg() + CodeText(code));
        finalize(stmt);
        return false;
    }
    if (binds != nullptr) clearBindings(stmt);
    finalize(stmt);
    return true;
}

// Appends to results without emptying it first. A failed step clears it entirely, including rows
// that were there before the call; a failed prepare or bind leaves it untouched.
bool SQLite::executeSelect_noLock(std::string_view statement, const Binds& binds, std::vector<Row>& results) {
    std::string text(statement);
    sqlite3_stmt* stmt = nullptr;
    int32_t code = prepare(statement, stmt);
    if (code != SQLITE_OK) {
        Log::WriteError("error in statement prepare " + text + ": " + errmsg() + CodeText(code));
        finalize(stmt);
        return false;
    }
    std::string error;
    if (!bindValues(stmt, binds, error)) {
        Log::WriteError("error in statement bind values " + text + ": " + error);
        finalize(stmt);
        return false;
    }
    int32_t rows = 0;
    // Stops after kMaxSelectRows rows. The rows read so far are kept and the call still returns
    // true; only the log tells that the limit was reached.
    for (; rows < kMaxSelectRows; ++rows) {
        code = step(stmt);
        if (code == SQLITE_DONE || code == SQLITE_OK) break;
        if (code != SQLITE_ROW) {
            Log::WriteError("error in statement step " + text + ": " + errmsg() + CodeText(code));
            results.clear();
            clearBindings(stmt);
            finalize(stmt);
            return false;
        }
        results.push_back(readRow(stmt));
    }
    if (rows >= kMaxSelectRows) Log::WriteError("sqlite broke out of endless loop");
    clearBindings(stmt);
    finalize(stmt);
    return true;
}

// Stops at the first failure and leaves the earlier values bound, so the caller must not run the
// statement then. Parameters beyond the list stay NULL, while a list longer than the parameters
// fails with the library's range error.
bool SQLite::bindValues(sqlite3_stmt* stmt, const Binds& binds, std::string& error) {
    for (size_t k = 0; k < binds.size(); ++k) {
        const std::any& v = binds[k];
        // The library numbers parameters from 1, so element 0 goes to parameter 1.
        int index = static_cast<int>(k + 1);
        int32_t code = SQLITE_OK;
        if (!v.has_value()) {
            // An empty value binds empty text, not NULL. A NULL read by readRow is also an empty
            // std::any, so binding it again stores empty text.
            code = bindText(stmt, index, {});
        } else if (const auto* i = std::any_cast<int32_t>(&v)) {
            code = bindInt(stmt, index, *i);
        } else if (const auto* l = std::any_cast<int64_t>(&v)) {
            code = bindInt64(stmt, index, *l);
        } else if (const auto* d = std::any_cast<double>(&v)) {
            code = bindDouble(stmt, index, *d);
        } else if (const auto* f = std::any_cast<float>(&v)) {
            // Widening keeps the float's exact value, so 0.1f is stored as about 0.10000000149 and
            // not as 0.1.
            code = bindDouble(stmt, index, static_cast<double>(*f));
        } else if (const auto* b = std::any_cast<std::vector<uint8_t>>(&v)) {
            code = bindBlob(stmt, index, b->data(), b->size());
        } else if (const auto* s = std::any_cast<std::string>(&v)) {
            code = bindText(stmt, index, *s);
        } else {
            error = "bad type for bind value " + Brisko::Base::TypeName(v.type());
            Log::WriteError(error);
            return false;
        }
        if (code != SQLITE_OK) {
            // Taken from the code alone, as this static function has no connection to ask for a
            // message. Unlike the type error above it is not logged here; the execute functions
            // log it.
            error = sqlite3_errstr(code);
            return false;
        }
    }
    return true;
}

// Valid only directly after a step that returned SQLITE_ROW. The values are copied, so the row
// outlives the statement.
SQLite::Row SQLite::readRow(sqlite3_stmt* stmt) {
    Row row;
    int32_t n = columnCount(stmt);
    row.reserve(static_cast<size_t>(n));
    for (int32_t c = 0; c < n; ++c) {
        // Read before the value, because the column functions may convert it and the reported type
        // is undefined after that.
        int32_t type = columnType(stmt, c);
        switch (type) {
            // Integers always arrive as int64_t: a 7 bound as int32_t must be read back with
            // any_cast<int64_t>.
            case SQLITE_INTEGER: row.emplace_back(columnInt64(stmt, c)); break;
            case SQLITE_FLOAT: row.emplace_back(columnDouble(stmt, c)); break;
            case SQLITE_TEXT: row.emplace_back(columnText(stmt, c)); break;
            case SQLITE_BLOB: row.emplace_back(columnBlob(stmt, c)); break;
            // An empty std::any holds the place, so that element c of the row remains column c.
            case SQLITE_NULL: row.emplace_back(); break;
            default:
                Log::WriteError("unexpected sqlite type " + std::to_string(type));
                row.emplace_back();
                break;
        }
    }
    return row;
}

}  // namespace Brisko::Database
