// The legacy job engine and the enumeration-keyed preferences.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "data/database/DatabaseLegacy.h"
#include "data/database/PreferencesEnum.h"
#include "data/database/DatabaseTestSupport.h"

namespace {

using Brisko::Database::DatabaseLegacy;
using Brisko::Database::PreferencesEnum;
using Brisko::Database::SQLite;

// Exercises two storage helpers: preferences keyed by enumeration members, and a job engine that
// runs SQL jobs on its own thread. The preference test writes through the typed wrapper and reads
// the same store by plain string key, which exposes the key names. The engine test queues jobs of
// each kind, polls until they are finished, and only then inspects the job objects, which carry
// their own results.
enum class PrefKey : int32_t { None = 0, Volume = 1, Name = 2 };
// The parameter only selects the overload by type, its value is unused. A new PrefKey member needs
// an entry here too, since these names become the stored keys.
inline engine::EnumTable<PrefKey> EnumNames(PrefKey) {
    static constexpr engine::EnumEntry<PrefKey> kNames[] = {
        {"None", PrefKey::None}, {"Volume", PrefKey::Volume}, {"Name", PrefKey::Name}};
    return kNames;
}

TEST(PreferencesEnumTest, KeysAreMemberNamesAndDeleteAllTouchesOnlyThem) {
    dbtest::TempFolder folder;
    platform::PlayerPrefs::Open(folder.path() + "/prefs.txt");
    PreferencesEnum<PrefKey> prefs(false);
    prefs.SetInt(PrefKey::Volume, 7);
    prefs.SetBool(PrefKey::None, true);
    prefs.SetString(PrefKey::Name, "pib");
    platform::PlayerPrefs::SetInt("Other", 1);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("Volume", 0), 7);
    EXPECT_TRUE(prefs.GetBool(PrefKey::None, false));
    EXPECT_EQ(prefs.GetString(PrefKey::Name, ""), "pib");
    // Volume then falls back to the default of -1, which shows that its key is gone, while Other
    // survives because it is no member name.
    prefs.DeleteAll();
    EXPECT_EQ(prefs.GetInt(PrefKey::Volume, -1), -1);
    EXPECT_FALSE(prefs.GetBool(PrefKey::None, false));
    EXPECT_EQ(platform::PlayerPrefs::GetInt("Other", 0), 1);
}

class TestLegacy : public DatabaseLegacy {
public:
    // Must be set before start(), because openDatabase() reads it.
    std::string file;
    int multistage = 0;
    int named = 0;
    bool quit = false;
    bool openDatabase() override { return db.open(file); }
    void executeMultistage(Job&) override { ++multistage; }
    void namedJobFinished(Job&) override { ++named; }
    std::string idToString(int32_t id) override { return std::to_string(id); }
    void quitting() override { quit = true; }
};

TEST(DatabaseLegacyTest, RunsPlainMultistageAndNamedJobsOnItsThread) {
    dbtest::TempFolder folder;
    TestLegacy legacy;
    legacy.file = folder.file();
    legacy.threadSleepMillis = 5;
    legacy.start();
    auto create = std::make_shared<DatabaseLegacy::Job>("CREATE TABLE t (v INT);");
    auto insert = std::make_shared<DatabaseLegacy::Job>("INSERT INTO t (v) VALUES (?);", SQLite::Binds{int32_t{5}});
    // A value no successful insert into this new table gives, so the later check for 1 proves that
    // the engine wrote the row id back.
    insert->rowid = -1;
    auto select = std::make_shared<DatabaseLegacy::Job>("SELECT v FROM t;", SQLite::Binds{}, true);
    // The id decides how a job is handled: 7 reaches executeMultistage() and 15000 reaches
    // namedJobFinished(). Jobs built without an id get one above idNamedEnd, so they cannot be
    // mistaken for either.
    auto multi = std::make_shared<DatabaseLegacy::Job>(7, "");
    auto named = std::make_shared<DatabaseLegacy::Job>(15000, "SELECT 1;");
    EXPECT_GT(create->id, DatabaseLegacy::idNamedEnd);
    legacy.executeAsync(std::vector<DatabaseLegacy::JobPtr>{create, insert});
    legacy.executeAsync(select);
    legacy.executeAsync(multi);
    legacy.executeAsync(named);
    std::vector<DatabaseLegacy::JobPtr> finished;
    // The number of polls is bounded, so a stuck worker fails the size check below instead of
    // hanging the test.
    for (int i = 0; i < 2000 && finished.size() < 5; ++i) {
        legacy.getFinishedJobs(finished);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(finished.size(), 5u);
    EXPECT_TRUE(legacy.allJobsDone());
    EXPECT_FALSE(insert->errors);
    EXPECT_EQ(insert->rowid, 1);
    ASSERT_TRUE(select->results.has_value());
    ASSERT_EQ(select->results->size(), 1u);
    EXPECT_EQ(dbtest::AsInt((*select->results)[0][0]), 5);
    EXPECT_EQ(legacy.multistage, 1);
    EXPECT_EQ(legacy.named, 1);

    // A job that nobody executed runs when it is dropped.
    {
        // The capture has to exist before the inner scope closes, since dropping the last pointer
        // there is what runs the insert and logs the message.
        dbtest::LogCapture log;
        { auto forgotten = std::make_shared<DatabaseLegacy::Job>("INSERT INTO t (v) VALUES (6);"); }
        EXPECT_TRUE(log.Contains("someone forgot to execute job! INSERT INTO t (v) VALUES (6);"));
    }
    legacy.stop();
    EXPECT_TRUE(legacy.quit);
    // The two rows are the 5 from the queued insert and the 6 from the dropped job, so the latter
    // really reached the database.
    EXPECT_EQ(dbtest::RawSelect(folder.file(), "SELECT v FROM t;").size(), 2u);
}

}  // namespace
