#pragma once
// Damages the stored save of a game's database file (one flipped byte in the middle of its blob, so
// its check fails at the next boot) and sets the player's language, as a save damaged on disk would
// be met.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "data/database/SQLite.h"

namespace testing_support {

inline void TamperStoredSave(const std::string& databaseFile, const std::string& language) {
    Brisko::Database::SQLite raw;
    ASSERT_TRUE(raw.open(databaseFile));
    std::vector<Brisko::Database::SQLite::Row> rows;
    ASSERT_TRUE(raw.executeSelect("SELECT rawData FROM SaveData;", {}, rows));
    ASSERT_EQ(rows.size(), 1u);
    auto blob = std::any_cast<std::vector<uint8_t>>(rows[0][0]);
    blob[blob.size() / 2] ^= 0x01;
    ASSERT_TRUE(raw.executeNonSelect("UPDATE SaveData SET rawData = ?;", {blob}));
    ASSERT_TRUE(raw.executeNonSelect("UPDATE KeyValDevice SET value = ? WHERE key = 'Lang';", {language}));
    raw.close();
}

}  // namespace testing_support
