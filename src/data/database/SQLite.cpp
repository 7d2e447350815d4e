// The library header comes after our own so that its macros do not rewrite the constants declared there.
#include "data/database/SQLite.h"

#include <sqlite3.h>

#include <typeinfo>

#include "core/Log.h"
#include "core/TypeNames.h"

namespace Brisko::Database {

namespace {
std::string CodeText(int32_t code) { return " code " + std::to_string(code); }
}  // namespace

SQLite::~SQLite() {
    if (_conn != nullptr) {
        Log::WriteError("Database not closed properly. Attempting to close");
        close();
    }
}

bool SQLite::open(std::string_view filename) {
    if (_conn != nullptr) return true;
    std::string name(filename);
    sqlite3* handle = nullptr;
    int32_t code = sqlite3_open(name.c_str(), &handle);
    if (code != SQLITE_OK) {
        Log::WriteError("error opening " + name + CodeText(code));
        if (handle != nullptr) sqlite3_close(handle);
        return false;
    }
    sqlite3_busy_timeout(handle, kBusyTimeoutMillis);
    _conn = handle;
    return true;
}

void SQLite::close() {
    if (_conn == nullptr) return;
    int32_t code = sqlite3_close(_conn);
    if (code != SQLITE_OK) {
        // Statements still alive keep the connection: close it once they are finalized.
        Log::WriteError("error closing database" + CodeText(code));
        sqlite3_close_v2(_conn);
    }
    _conn = nullptr;
}

void SQLite::interrupt() {
    if (_conn != nullptr) sqlite3_interrupt(_conn);
}

int32_t SQLite::prepare(std::string_view sql, sqlite3_stmt*& stmt) {
    stmt = nullptr;
    if (_conn == nullptr) return SQLITE_MISUSE;
    return sqlite3_prepare_v2(_conn, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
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
    return sqlite3_bind_text64(stmt, index, data, value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}
int32_t SQLite::bindBlob(sqlite3_stmt* stmt, int32_t index, const uint8_t* data, size_t len) {
    // A null pointer would bind NULL: an empty blob stays an empty blob.
    static const uint8_t kEmpty = 0;
    return sqlite3_bind_blob64(stmt, index, data != nullptr ? data : &kEmpty, len, SQLITE_TRANSIENT);
}
int32_t SQLite::columnCount(sqlite3_stmt* stmt) { return sqlite3_column_count(stmt); }
int32_t SQLite::columnType(sqlite3_stmt* stmt, int32_t column) { return sqlite3_column_type(stmt, column); }
int32_t SQLite::columnInt(sqlite3_stmt* stmt, int32_t column) { return sqlite3_column_int(stmt, column); }
int64_t SQLite::columnInt64(sqlite3_stmt* stmt, int32_t column) { return sqlite3_column_int64(stmt, column); }
double SQLite::columnDouble(sqlite3_stmt* stmt, int32_t column) { return sqlite3_column_double(stmt, column); }

std::string SQLite::columnText(sqlite3_stmt* stmt, int32_t column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    int bytes = sqlite3_column_bytes(stmt, column);
    if (text == nullptr || bytes <= 0) return {};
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
std::string SQLite::errmsg() const {
    if (_conn == nullptr) return "database not open";
    const char* msg = sqlite3_errmsg(_conn);
    return msg != nullptr ? std::string(msg) : std::string();
}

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
    std::string text(statement);
    sqlite3_stmt* stmt = nullptr;
    int32_t code = prepare(statement, stmt);
    if (code != SQLITE_OK) {
        Log::WriteError("error in statement prepare " + text + ": " + errmsg() + CodeText(code));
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
    if (code != SQLITE_DONE) {
        Log::WriteError("error in statement step " + text + ": " + errmsg() + CodeText(code));
        finalize(stmt);
        return false;
    }
    if (binds != nullptr) clearBindings(stmt);
    finalize(stmt);
    return true;
}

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

bool SQLite::bindValues(sqlite3_stmt* stmt, const Binds& binds, std::string& error) {
    for (size_t k = 0; k < binds.size(); ++k) {
        const std::any& v = binds[k];
        int index = static_cast<int>(k + 1);
        int32_t code = SQLITE_OK;
        if (!v.has_value()) {
            code = bindText(stmt, index, {});
        } else if (const auto* i = std::any_cast<int32_t>(&v)) {
            code = bindInt(stmt, index, *i);
        } else if (const auto* l = std::any_cast<int64_t>(&v)) {
            code = bindInt64(stmt, index, *l);
        } else if (const auto* d = std::any_cast<double>(&v)) {
            code = bindDouble(stmt, index, *d);
        } else if (const auto* f = std::any_cast<float>(&v)) {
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
            error = sqlite3_errstr(code);
            return false;
        }
    }
    return true;
}

SQLite::Row SQLite::readRow(sqlite3_stmt* stmt) {
    Row row;
    int32_t n = columnCount(stmt);
    row.reserve(static_cast<size_t>(n));
    for (int32_t c = 0; c < n; ++c) {
        int32_t type = columnType(stmt, c);
        switch (type) {
            case SQLITE_INTEGER: row.emplace_back(columnInt64(stmt, c)); break;
            case SQLITE_FLOAT: row.emplace_back(columnDouble(stmt, c)); break;
            case SQLITE_TEXT: row.emplace_back(columnText(stmt, c)); break;
            case SQLITE_BLOB: row.emplace_back(columnBlob(stmt, c)); break;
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
