#pragma once
// The rows the database jobs fill, the device key enumerations and the in-memory key-value settings.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/database/AccountData.h"
#include "data/database/Job.h"

namespace Brisko::Database {

// The keys of the device key-value table (their member names are the stored key texts).
enum class KeyValueDevice : int32_t { None = 0, Version = 1, SelectedAccount = 2, Lang = 3, GhostDataSeedVersion = 4, COUNT = 5 };
// The keys of the per-account table: the game stores none.
enum class KeyValueUser : int32_t { None = 0, COUNT = 1 };

std::string_view KeyValueDeviceName(int32_t index);
std::string_view KeyValueUserName(int32_t index);

// One key-value row; rowid 0 means that the key has no row yet.
struct KeyValue {
    int64_t rowid = 0;
    std::string key;
    std::optional<std::string> value;
    uint8_t _changed = 0;

    static constexpr std::string_view tableKeyValDevice = "KeyValDevice";
    static constexpr std::string_view tableKeyValUser = "KeyValUser";
};

// One server client config kept on the device.
struct ClientConfig {
    int64_t rowid = 0;
    int16_t version = 0;
    int16_t id = 0;
    std::string name;
    std::string data;
    uint8_t _applied = 0;

    static constexpr std::string_view translations = "Translations";
    static constexpr int16_t translationsVersion = 1;
    static constexpr std::string_view dailyEvent = "DailyEvent";
    static constexpr int16_t dailyEventVersion = 1;
    static constexpr std::string_view specialEvent = "SpecialEvent";
    static constexpr int16_t specialEventVersion = 1;
};

// The key-value settings of the device (userID 0) or of one account, one KeyValue per key index
// (index 0 unused). Main thread only.
class SettingSave {
public:
    SettingSave() : SettingSave(0, {}) {}
    SettingSave(int64_t userID, const std::vector<std::shared_ptr<KeyValue>>& rows);

    std::vector<std::shared_ptr<KeyValue>> values;
    int32_t _numChanged = 0;
    int64_t userID = 0;
    int32_t max = 0;

    int32_t numChanged() const { return _numChanged; }
    // The value of index 1 … max − 1 (nothing when it has none or the index is out of range, logged).
    std::optional<std::string> get(int32_t index) const;
    std::shared_ptr<KeyValue> getInstance(int32_t index) const;
    void set(int32_t index, std::string_view value);
    // One UpdateKeyValue per changed key, in index order; clears the marks. Without listOut: the
    // transaction [BEGIN, updates…, COMMIT]; with listOut the updates are appended there and nothing is
    // returned.
    JobArray saveChanged(JobArray* listOut = nullptr);
    // [BEGIN, one CreateKeyValue per key without a row…, COMMIT], or empty when none is missing. With
    // listOut the inserts are appended there and nothing is returned.
    JobArray addMissingKeysToDatabase(JobArray* listOut = nullptr);

    std::string_view keyName(int32_t index) const;
};

}  // namespace Brisko::Database
