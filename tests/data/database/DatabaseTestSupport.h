#pragma once
// Shared pieces of the database tests: a temporary persistent data folder, a database component that
// is not in a scene (its creation steps are run by hand), pumping of the hand-back, stepping of the
// start-up stages, raw access to the file and a capture of the error log.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/database/Database.h"
#include "data/database/DatabaseJobs.h"
#include "data/database/SQLite.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "platform/Application.h"

namespace dbtest {

using namespace Brisko::Database;

// Every error line logged while it lives.
class LogCapture {
public:
    LogCapture() {
        engine::LogChannel::SetConsoleEnabled(false);
        engine::LogChannel::SetThreadedCallback([this](const std::string& text, const std::string&, engine::LogType) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(text);
        });
    }
    ~LogCapture() {
        engine::LogChannel::SetThreadedCallback({});
        engine::LogChannel::SetConsoleEnabled(true);
    }
    bool Contains(const std::string& part) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& line : lines_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::string All() const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string out;
        for (const auto& line : lines_) out += line + "\n";
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tibbo-db-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        path_ = mkdtemp(buf.data());
        platform::Application::SetPersistentDataPath(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
        platform::Application::SetPersistentDataPath("");
    }
    const std::string& path() const { return path_; }
    std::string file() const { return path_ + "/db.sqlite"; }

private:
    std::string path_;
};

inline std::unique_ptr<Database> StartDatabase() {
    auto db = std::make_unique<Database>();
    db->startEngine();
    return db;
}

template <class Pred>
bool PumpUntil(DatabaseBase& db, Pred pred, int timeoutMillis = 5000) {
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        db.checkFinishedJobs();
        if (pred()) return true;
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(timeoutMillis)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline bool WaitDone(DatabaseBase& db, const JobPtr& job) {
    return PumpUntil(db, [&] { return job->doneCode() != JobDoneBase::NotDone; });
}

// Steps a stage by hand with the hand-back between steps; false when it did not end in time.
inline bool RunStage(DatabaseBase& db, engine::Routine routine, int timeoutMillis = 5000) {
    auto start = std::chrono::steady_clock::now();
    while (routine.MoveNext()) {
        db.checkFinishedJobs();
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(timeoutMillis)) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    db.checkFinishedJobs();
    return true;
}

// Both start-up stages; false when either stopped or hung.
inline bool Boot(Database& db) {
    return RunStage(db, db.load1()) && !db.startupFailed() && RunStage(db, db.load2()) && !db.startupFailed();
}

// Raw statements on a file, outside the component (which must not be running).
inline void RawExec(const std::string& file, const std::vector<std::string>& statements) {
    SQLite raw;
    ASSERT_TRUE(raw.open(file));
    for (const auto& s : statements) ASSERT_TRUE(raw.executeNonSelect(s)) << s;
    raw.close();
}

inline std::vector<SQLite::Row> RawSelect(const std::string& file, const std::string& statement,
                                          const SQLite::Binds& binds = {}) {
    SQLite raw;
    std::vector<SQLite::Row> rows;
    if (!raw.open(file)) return rows;
    raw.executeSelect(statement, binds, rows);
    raw.close();
    return rows;
}

inline int64_t AsInt(const std::any& v) {
    if (const auto* i = std::any_cast<int64_t>(&v)) return *i;
    return -999999;
}
inline std::string AsText(const std::any& v) {
    if (const auto* s = std::any_cast<std::string>(&v)) return *s;
    return "<not text>";
}

inline std::vector<std::string> Tables(const std::string& file) {
    std::vector<std::string> out;
    for (auto& row : RawSelect(file, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;"))
        out.push_back(AsText(row[0]));
    return out;
}

inline std::string IntegrityCheck(const std::string& file) {
    auto rows = RawSelect(file, "PRAGMA integrity_check;");
    return rows.empty() ? std::string("<no answer>") : AsText(rows[0][0]);
}

}  // namespace dbtest
