#include <gtest/gtest.h>

#include "DatabaseTestSupport.h"

using namespace dbtest;

TEST(SQLiteWrapper, OpenCloseAndGeneralStatements) {
    TempFolder dir;
    SQLite db;
    EXPECT_FALSE(db.isOpen());
    ASSERT_TRUE(db.open(dir.file()));
    ASSERT_TRUE(db.open("/nonexistent/should/not/be/touched.sqlite"));  // already open: nothing happens
    EXPECT_FALSE(std::filesystem::exists("/nonexistent/should/not/be/touched.sqlite"));

    ASSERT_TRUE(db.executeNonSelect("CREATE TABLE t (i INTEGER, f REAL, s TEXT, b BLOB);"));
    std::vector<SQLite::Row> rows;
    EXPECT_TRUE(db.executeSelect("SELECT * FROM t;", {}, rows));
    EXPECT_TRUE(rows.empty());

    SQLite::Binds binds = {int32_t{7}, 2.5, std::string("it's \"quoted\""), std::vector<uint8_t>{0, 1, 255}};
    ASSERT_TRUE(db.executeNonSelect("INSERT INTO t VALUES (?, ?, ?, ?);", binds));
    ASSERT_TRUE(db.executeNonSelect("INSERT INTO t VALUES (?, ?, ?, ?);",
                                    {int64_t{1} << 40, 1.0f, std::any(), std::vector<uint8_t>{}}));
    ASSERT_TRUE(db.executeSelect("SELECT i, f, s, b FROM t ORDER BY rowid;", {}, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::any_cast<int64_t>(rows[0][0]), 7);
    EXPECT_DOUBLE_EQ(std::any_cast<double>(rows[0][1]), 2.5);
    EXPECT_EQ(std::any_cast<std::string>(rows[0][2]), "it's \"quoted\"");
    EXPECT_EQ(std::any_cast<std::vector<uint8_t>>(rows[0][3]), (std::vector<uint8_t>{0, 1, 255}));
    EXPECT_EQ(std::any_cast<int64_t>(rows[1][0]), int64_t{1} << 40);
    EXPECT_EQ(std::any_cast<std::string>(rows[1][2]), "");  // a missing element binds empty text

    db.close();
    db.close();  // harmless
    EXPECT_FALSE(db.isOpen());
}

TEST(SQLiteWrapper, FailuresAreReportedAndChangeNothing) {
    TempFolder dir;
    LogCapture log;
    SQLite db;
    ASSERT_TRUE(db.open(dir.file()));
    ASSERT_TRUE(db.executeNonSelect("CREATE TABLE t (v);"));

    EXPECT_FALSE(db.executeNonSelect("INSERT INTO t VALUES (?);", {true}));
    EXPECT_TRUE(log.Contains("bad type for bind value bool")) << log.All();
    EXPECT_FALSE(db.executeNonSelect("INSERT INTO nowhere VALUES (1);"));
    EXPECT_TRUE(log.Contains("error in statement prepare INSERT INTO nowhere"));
    std::vector<SQLite::Row> rows;
    ASSERT_TRUE(db.executeSelect("SELECT COUNT(*) FROM t;", {}, rows));
    EXPECT_EQ(std::any_cast<int64_t>(rows[0][0]), 0);
    db.close();

    SQLite bad;
    EXPECT_FALSE(bad.open(dir.path() + "/missing-folder/db.sqlite"));
    EXPECT_TRUE(log.Contains("error opening "));
    EXPECT_FALSE(bad.isOpen());
}

TEST(SQLiteWrapper, KeptStatementsAreReusedResetAndBounded) {
    TempFolder dir;
    LogCapture log;
    SQLite db;
    SQLite other;
    ASSERT_TRUE(db.open(dir.file()));
    ASSERT_TRUE(db.executeNonSelect("CREATE TABLE t (v INTEGER);"));
    ASSERT_TRUE(db.executeNonSelect("INSERT INTO t VALUES (1), (2);"));
    std::lock_guard<std::recursive_mutex> lock(db.myLock);

    const std::string select = "SELECT v FROM t WHERE v >= ? ORDER BY v;";
    sqlite3_stmt* first = nullptr;
    ASSERT_EQ(db.prepareKept(select, first), SQLite::SQLITE_OK);
    ASSERT_EQ(SQLite::bindInt(first, 1, 1), SQLite::SQLITE_OK);
    ASSERT_EQ(SQLite::step(first), SQLite::SQLITE_ROW);  // left in the middle of its rows

    // The same text while the first is still taken gets a statement of its own.
    sqlite3_stmt* inner = nullptr;
    ASSERT_EQ(db.prepareKept(select, inner), SQLite::SQLITE_OK);
    EXPECT_NE(inner, first);
    db.releaseKept(inner);
    db.releaseKept(first);
    EXPECT_EQ(db.keptCount(), 1u);

    // Released mid-read, the statement holds no lock: another connection writes at once.
    ASSERT_TRUE(other.open(dir.file()));
    EXPECT_TRUE(other.executeNonSelect("INSERT INTO t VALUES (3);")) << log.All();

    // Taken again: the same statement, from its start, its binding cleared (NULL matches no row).
    sqlite3_stmt* again = nullptr;
    ASSERT_EQ(db.prepareKept(select, again), SQLite::SQLITE_OK);
    EXPECT_EQ(again, first);
    EXPECT_EQ(SQLite::step(again), SQLite::SQLITE_DONE);
    SQLite::reset(again);
    ASSERT_EQ(SQLite::bindInt(again, 1, 2), SQLite::SQLITE_OK);
    ASSERT_EQ(SQLite::step(again), SQLite::SQLITE_ROW);
    EXPECT_EQ(SQLite::columnInt(again, 0), 2);
    db.releaseKept(again);

    // Many texts: the cache stays bounded and the text used last stays kept.
    for (size_t k = 0; k < SQLite::kKeptStatements + 8; ++k) {
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(db.prepareKept("SELECT v FROM t LIMIT " + std::to_string(k) + ";", stmt), SQLite::SQLITE_OK);
        db.releaseKept(stmt);
        sqlite3_stmt* kept = nullptr;
        ASSERT_EQ(db.prepareKept(select, kept), SQLite::SQLITE_OK);
        EXPECT_EQ(kept, first);
        db.releaseKept(kept);
    }
    EXPECT_EQ(db.keptCount(), SQLite::kKeptStatements);

    // A schema change lets go of what was kept: a statement on a dropped table fails at its prepare.
    sqlite3_stmt* drop = nullptr;
    ASSERT_EQ(db.prepareKept("DROP TABLE t;", drop), SQLite::SQLITE_OK);
    EXPECT_EQ(SQLite::step(drop), SQLite::SQLITE_DONE);
    db.releaseKept(drop);
    EXPECT_EQ(db.keptCount(), 0u);
    sqlite3_stmt* gone = nullptr;
    EXPECT_NE(db.prepareKept(select, gone), SQLite::SQLITE_OK);
    EXPECT_EQ(gone, nullptr);

    // Close finalizes what is kept: the connection closes cleanly.
    ASSERT_EQ(db.prepareKept("SELECT 1;", gone), SQLite::SQLITE_OK);
    db.releaseKept(gone);
    db.close();
    other.close();
    EXPECT_FALSE(log.Contains("error closing database")) << log.All();
}
