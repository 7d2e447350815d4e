// The first database start-up stage on a file that holds 2,000 stored ghost runs of 1 KiB each (about
// 2.3 MB): the stage end to end (thread start, quick check, catalogue and version reads, client configs),
// beside the bare "PRAGMA quick_check" on a fresh connection of its own, which is what the check adds to
// the boot. The file stays in the operating system's cache, as it does at a boot right after a run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/database/Database.h"
#include "data/database/SQLite.h"
#include "engine/log/Log.h"
#include "platform/Application.h"

using namespace Brisko::Database;

namespace {

constexpr int kGhostRuns = 2000;

// A version-3 file as the game leaves it, with the ghost runs added; removed at exit.
struct GhostFile {
    GhostFile() {
        engine::LogChannel::SetConsoleEnabled(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "tibbo-bench-start-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        folder = mkdtemp(buf.data());
        file = folder + "/db.sqlite";
        platform::Application::SetPersistentDataPath(folder);
        {
            auto db = std::make_unique<Database>();
            db->startEngine();
            auto r1 = db->load1();
            while (r1.MoveNext()) db->checkFinishedJobs();
            auto r2 = db->load2();
            while (r2.MoveNext()) db->checkFinishedJobs();
            db->OnApplicationQuitExternal();
        }
        SQLite raw;
        raw.open(file);
        raw.executeNonSelect("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                             std::to_string(kGhostRuns) +
                             ") INSERT INTO GhostData SELECT 1, i % 7, 1, i % 20, i, i * 3, i * 11, 1 + i % 12, i, "
                             "randomblob(1024) FROM n;");
        raw.close();
    }
    ~GhostFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    GhostFile(const GhostFile&) = delete;
    GhostFile& operator=(const GhostFile&) = delete;

    std::string folder;
    std::string file;
};

const GhostFile& TheFile() {
    static GhostFile made;
    return made;
}

void BM_QuickCheck2000Ghosts_BareSQLite(benchmark::State& state) {
    const GhostFile& f = TheFile();
    for (auto _ : state) {
        SQLite db;
        db.open(f.file);
        std::vector<SQLite::Row> rows;
        if (!db.executeSelect("PRAGMA quick_check;", {}, rows) || rows.size() != 1) state.SkipWithError("check failed");
        db.close();
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(f.file)) / 1e6;
}
BENCHMARK(BM_QuickCheck2000Ghosts_BareSQLite)->Unit(benchmark::kMillisecond);

void BM_Stage1On2000Ghosts(benchmark::State& state) {
    const GhostFile& f = TheFile();
    platform::Application::SetPersistentDataPath(f.folder);
    for (auto _ : state) {
        auto db = std::make_unique<Database>();
        db->startEngine();
        auto r1 = db->load1();
        while (r1.MoveNext()) db->checkFinishedJobs();
        if (db->startupFailed()) state.SkipWithError("stage 1 failed");
        db->OnApplicationQuitExternal();
    }
}
BENCHMARK(BM_Stage1On2000Ghosts)->Unit(benchmark::kMillisecond);

}  // namespace
