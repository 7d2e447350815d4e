// One save-blob update end to end through the database engine (queue, thread, commit, completion back
// on the main thread's hand-back), beside a bare UPDATE of the same blob on a connection of its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/database/Database.h"
#include "data/database/DatabaseJobs.h"
#include "data/database/SQLite.h"
#include "engine/log/Log.h"
#include "platform/Application.h"

using namespace Brisko::Database;

namespace {

constexpr size_t kBlobSize = 16 * 1024;

std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tibbo-bench-db-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return mkdtemp(buf.data());
}

template <class Pred>
void Pump(DatabaseBase& db, Pred done) {
    while (!done()) {
        db.checkFinishedJobs();
        std::this_thread::yield();
    }
}

void BM_UpdateSaveDataJob(benchmark::State& state) {
    engine::LogChannel::SetConsoleEnabled(false);
    std::string folder = MakeFolder();
    platform::Application::SetPersistentDataPath(folder);
    auto db = std::make_unique<Database>();
    db->startEngine();
    {
        auto r1 = db->load1();
        while (r1.MoveNext()) db->checkFinishedJobs();
        auto r2 = db->load2();
        while (r2.MoveNext()) db->checkFinishedJobs();
    }
    std::vector<uint8_t> blob(kBlobSize, 0x5a);
    int32_t generation = 0;
    for (auto _ : state) {
        ++generation;
        auto job = std::make_shared<UpdateSaveData>(1, 1, generation, generation, blob);
        bool called = false;
        job->onDone = [&called](Job&) { called = true; };
        db->executeAsync(std::static_pointer_cast<Job>(job));
        Pump(*db, [&called] { return called; });
        if (job->doneCode() != JobDoneBase::Done) state.SkipWithError("save job failed");
    }
    db->OnApplicationQuitExternal();
    db.reset();
    std::filesystem::remove_all(folder);
    platform::Application::SetPersistentDataPath("");
}
BENCHMARK(BM_UpdateSaveDataJob)->Unit(benchmark::kMicrosecond);

void BM_BareSQLiteUpdate(benchmark::State& state) {
    engine::LogChannel::SetConsoleEnabled(false);
    std::string folder = MakeFolder();
    SQLite db;
    db.open(folder + "/bare.sqlite");
    db.executeNonSelect("CREATE TABLE SaveData (accountId BIGINT, version INT, timestamp INT, generationCount INT, "
                        "rawData BLOB, hash BLOB, PRIMARY KEY(accountId));");
    db.executeNonSelect("INSERT INTO SaveData VALUES (1, 1, 0, 0, x'', x'');");
    SQLite::Binds binds = {std::vector<uint8_t>(kBlobSize, 0x5a), int32_t{0}};
    // 0: a plain UPDATE of the row; 1: the INSERT OR REPLACE that the save job runs.
    state.SetLabel(state.range(0) ? "insert or replace" : "update");
    int32_t generation = 0;
    for (auto _ : state) {
        binds[1] = ++generation;
        const char* sql = state.range(0) != 0
                              ? "INSERT OR REPLACE INTO SaveData (accountId, rawData, generationCount) VALUES (1, ?, ?);"
                              : "UPDATE SaveData SET rawData = ?, generationCount = ? WHERE accountId = 1;";
        if (!db.executeNonSelect(sql, binds))
            state.SkipWithError("update failed");
    }
    db.close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BareSQLiteUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
