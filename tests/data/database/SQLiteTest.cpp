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
