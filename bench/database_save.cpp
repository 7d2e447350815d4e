// One save write end to end through the database engine (queued, run on the database thread with its
// hash, committed, its completion back on the main thread's hand-back), beside the bare statement that
// does the same work: the same generation-guarded upsert of the same row through a statement prepared
// once, on a connection of its own. Two sizes of blob (the game's save, about 600 bytes, and 16 KiB) and
// two kinds of storage: the temporary folder on disk, where every commit waits for the disk, and
// /dev/shm, a folder in memory, where what the job adds to the statement shows plainly. The parts of
// the job are timed on their own as well: the hash, a statement's preparation, and the round trip of an
// empty job through the thread.
//
// Run with --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true; the program ends with
// the ratio of each job to its bare statement.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BaselineRatios.h"
#include "data/SaveHash.h"
#include "data/database/Database.h"
#include "data/database/DatabaseJobs.h"
#include "data/database/SQLite.h"
#include "engine/log/Log.h"
#include "platform/Application.h"

using namespace Brisko::Database;

namespace {

constexpr int64_t kOnDisk = 0;
constexpr int64_t kInMemory = 1;

std::string MakeFolder(int64_t storage) {
    std::filesystem::path base = std::filesystem::temp_directory_path();
    if (storage == kInMemory && std::filesystem::is_directory("/dev/shm")) base = "/dev/shm";
    std::string pattern = (base / "tibbo-bench-db-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return mkdtemp(buf.data());
}

std::vector<uint8_t> Blob(int64_t size) {
    std::vector<uint8_t> blob(static_cast<size_t>(size));
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<uint8_t>(i * 37 + 11);
    return blob;
}

// A database component booted on a fresh folder, stopped again at the end of the benchmark.
struct BootedDatabase {
    explicit BootedDatabase(int64_t storage) : folder(MakeFolder(storage)) {
        engine::LogChannel::SetConsoleEnabled(false);
        platform::Application::SetPersistentDataPath(folder);
        db = std::make_unique<Database>();
        db->startEngine();
        auto r1 = db->load1();
        while (r1.MoveNext()) db->checkFinishedJobs();
        auto r2 = db->load2();
        while (r2.MoveNext()) db->checkFinishedJobs();
    }
    ~BootedDatabase() {
        db->OnApplicationQuitExternal();
        db.reset();
        std::filesystem::remove_all(folder);
        platform::Application::SetPersistentDataPath("");
    }
    // Queues the job and hands back finished jobs until its completion has run.
    void RoundTrip(const JobPtr& job) {
        bool called = false;
        job->onDone = [&called](Job&) { called = true; };
        db->executeAsync(job);
        while (!called) {
            db->checkFinishedJobs();
            std::this_thread::yield();
        }
    }
    std::string folder;
    std::unique_ptr<Database> db;
};

void Label(benchmark::State& state) {
    state.SetLabel(std::string(state.range(0) == kInMemory ? "in memory" : "on disk") + ", " +
                   std::to_string(state.range(1)) + " B");
}

void BM_SaveJob(benchmark::State& state) {
    BootedDatabase booted(state.range(0));
    const std::vector<uint8_t> blob = Blob(state.range(1));
    int32_t generation = 0;
    for (auto _ : state) {
        ++generation;
        auto job = std::make_shared<UpdateSaveData>(1, 1, generation, generation, blob);
        booted.RoundTrip(job);
        if (job->doneCode() != JobDoneBase::Done) state.SkipWithError("save job failed");
    }
    Label(state);
}
BENCHMARK(BM_SaveJob)->ArgsProduct({{kOnDisk, kInMemory}, {597, 16384}})->Unit(benchmark::kMicrosecond);

// The job with the statement it ran before the generation guard, INSERT OR REPLACE (still used for the
// one write over a refused stored save): the row is deleted and inserted again, its pages freed and
// taken anew, every time.
void BM_SaveJobInsertOrReplace(benchmark::State& state) {
    BootedDatabase booted(state.range(0));
    const std::vector<uint8_t> blob = Blob(state.range(1));
    int32_t generation = 0;
    for (auto _ : state) {
        ++generation;
        auto job = std::make_shared<UpdateSaveData>(1, 1, generation, generation, blob);
        job->replaceStoredRow = true;
        booted.RoundTrip(job);
        if (job->doneCode() != JobDoneBase::Done) state.SkipWithError("save job failed");
    }
    Label(state);
}
BENCHMARK(BM_SaveJobInsertOrReplace)->ArgsProduct({{kOnDisk, kInMemory}, {597, 16384}})->Unit(benchmark::kMicrosecond);

// The job's statement on the same table and row, prepared once; each write binds the same six values
// (the hash computed once beforehand) and commits on its own, as the job does.
void BM_BareUpsert(benchmark::State& state) {
    engine::LogChannel::SetConsoleEnabled(false);
    const std::string folder = MakeFolder(state.range(0));
    SQLite db;
    db.open(folder + "/bare.sqlite");
    db.executeNonSelect("CREATE TABLE SaveData (accountId BIGINT, version INT, timestamp INT, generationCount INT, "
                        "rawData BLOB, hash BLOB, PRIMARY KEY(accountId));");
    const std::vector<uint8_t> blob = Blob(state.range(1));
    const std::vector<uint8_t> hash = Brisko::UserDataHandling::SaveHash::Generate(blob, 1);
    {
        std::lock_guard<std::recursive_mutex> lock(db.myLock);
        sqlite3_stmt* stmt = nullptr;
        if (db.prepare(UpdateSaveData::kGuardedStatement, stmt) != SQLite::SQLITE_OK) state.SkipWithError("prepare");
        int32_t generation = 0;
        for (auto _ : state) {
            ++generation;
            SQLite::bindInt64(stmt, 1, 1);
            SQLite::bindInt(stmt, 2, 1);
            SQLite::bindInt(stmt, 3, generation);
            SQLite::bindInt(stmt, 4, generation);
            SQLite::bindBlob(stmt, 5, blob.data(), blob.size());
            SQLite::bindBlob(stmt, 6, hash.data(), hash.size());
            if (SQLite::step(stmt) != SQLite::SQLITE_DONE || db.changes() != 1) state.SkipWithError("write failed");
            SQLite::reset(stmt);
        }
        SQLite::finalize(stmt);
    }
    db.close();
    std::filesystem::remove_all(folder);
    Label(state);
}
BENCHMARK(BM_BareUpsert)->ArgsProduct({{kOnDisk, kInMemory}, {597, 16384}})->Unit(benchmark::kMicrosecond);

// ---- the parts of the job ----

void BM_Part_SaveHash(benchmark::State& state) {
    const std::vector<uint8_t> blob = Blob(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Brisko::Database::UpdateSaveData::GenerateHash(blob, 1));
}
BENCHMARK(BM_Part_SaveHash)->Arg(597)->Arg(16384);

void BM_Part_PrepareAndFinalize(benchmark::State& state) {
    BootedDatabase booted(kInMemory);
    SQLite& db = booted.db->db();
    std::lock_guard<std::recursive_mutex> lock(db.myLock);
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        db.prepare(UpdateSaveData::kGuardedStatement, stmt);
        SQLite::finalize(stmt);
    }
}
BENCHMARK(BM_Part_PrepareAndFinalize);

// The save job run at once on the calling thread (as the final save at quit runs it): its statement work
// without the thread.
void BM_Part_SaveJobOnTheCallingThread(benchmark::State& state) {
    BootedDatabase booted(kInMemory);
    const std::vector<uint8_t> blob = Blob(state.range(0));
    int32_t generation = 0;
    for (auto _ : state) {
        ++generation;
        UpdateSaveData job(1, 1, generation, generation, blob);
        if (!booted.db->executeNonSelect(job, true)) state.SkipWithError("save job failed");
    }
}
BENCHMARK(BM_Part_SaveJobOnTheCallingThread)->Arg(597)->Arg(16384)->Unit(benchmark::kMicrosecond);

// A job that does nothing in SQL, through the queue, the thread's wake-up and the hand-back.
void BM_Part_EmptyJobRoundTrip(benchmark::State& state) {
    BootedDatabase booted(kInMemory);
    for (auto _ : state) booted.RoundTrip(std::make_shared<JobReadInt>("SELECT 1;"));
}
BENCHMARK(BM_Part_EmptyJobRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"save job / bare upsert, on disk, 597 B", "BM_SaveJob/0/597", "BM_BareUpsert/0/597"},
                                 {"save job / bare upsert, on disk, 16 KiB", "BM_SaveJob/0/16384", "BM_BareUpsert/0/16384"},
                                 {"save job / bare upsert, in memory, 597 B", "BM_SaveJob/1/597", "BM_BareUpsert/1/597"},
                                 {"save job / bare upsert, in memory, 16 KiB", "BM_SaveJob/1/16384",
                                  "BM_BareUpsert/1/16384"},
                                 {"insert-or-replace job / bare upsert, on disk, 597 B", "BM_SaveJobInsertOrReplace/0/597",
                                  "BM_BareUpsert/0/597"},
                                 {"insert-or-replace job / bare upsert, on disk, 16 KiB",
                                  "BM_SaveJobInsertOrReplace/0/16384", "BM_BareUpsert/0/16384"}});
}
