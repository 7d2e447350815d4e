/*
 * Moves values between a job and its SQLite statement, with c as the shared cursor. The write
 * methods advance it over parameters, which SQLite counts from 1, and the read methods over
 * columns, counted from 0, so c has to be set for each phase and the calls must follow the order
 * in the SQL text.
 */
#include "data/database/Job.h"

#include <algorithm>

#include "core/Log.h"
#include "data/database/SQLite.h"

namespace Brisko::Database {

Job::Job(ID id_, bool read_) : id(id_), read(read_), instanceID(_instanceID.fetch_add(1) + 1) {}

// Only the numbers are logged: the derived part is already destroyed here, so getStatement()
// cannot be called.
Job::~Job() {
    if (doneCode() == JobDoneBase::NotDone)
        Log::WriteError("someone forgot to execute job! " + std::to_string(static_cast<int32_t>(id)) + " " +
                        std::to_string(instanceID));
}

void Job::writeInt32(int32_t value) {
    // c advances even when the bind fails, so later values keep their positions; errors becomes 1,
    // which makes succeeded() false.
    if (SQLite::bindInt(ptr, c++, value) != SQLite::SQLITE_OK) errors = 1;
}
void Job::writeInt64(int64_t value) {
    if (SQLite::bindInt64(ptr, c++, value) != SQLite::SQLITE_OK) errors = 1;
}
void Job::writeDouble(double value) {
    if (SQLite::bindDouble(ptr, c++, value) != SQLite::SQLITE_OK) errors = 1;
}
void Job::writeString(std::string_view value) {
    if (SQLite::bindText(ptr, c++, value) != SQLite::SQLITE_OK) errors = 1;
}
void Job::writeByteArray(const std::vector<uint8_t>& value) {
    if (SQLite::bindBlob(ptr, c++, value.data(), value.size()) != SQLite::SQLITE_OK) errors = 1;
}

void Job::writeByteArrayInPlace(const std::vector<uint8_t>& value) {
    if (SQLite::bindBlobInPlace(ptr, c++, value.data(), value.size()) != SQLite::SQLITE_OK) errors = 1;
}

int16_t Job::readInt16() {
    int32_t v = SQLite::columnInt(ptr, c++);
    // Out-of-range values saturate: 40000 reads as 32767, where a plain cast would give -25536.
    return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
}
int32_t Job::readInt32() { return SQLite::columnInt(ptr, c++); }
int64_t Job::readInt64() { return SQLite::columnInt64(ptr, c++); }
float Job::readFloat() { return static_cast<float>(SQLite::columnDouble(ptr, c++)); }
double Job::readDouble() { return SQLite::columnDouble(ptr, c++); }
std::string Job::readString() { return SQLite::columnText(ptr, c++); }
std::vector<uint8_t> Job::readByteArray() { return SQLite::columnBlob(ptr, c++); }
bool Job::columnIsNull() const { return SQLite::columnType(ptr, c) == SQLite::SQLITE_NULL; }

std::string Job::unchangedMessage(const std::string& statement) {
    return "update changed no row " + std::to_string(static_cast<int32_t>(id)) + " statement " + statement;
}

}  // namespace Brisko::Database
