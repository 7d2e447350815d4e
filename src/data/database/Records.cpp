/*
 * Holds one user's settings as a fixed array of slots, filled from loaded rows or placeholders,
 * and turns edits into database jobs. set() marks a slot, saveChanged() makes an update for each
 * marked slot, and addMissingKeysToDatabase() makes inserts for slots without a row. Both job
 * builders either append bare jobs to the caller's list, leaving the transaction to the caller, or
 * return them framed by begin and commit.
 */
#include "data/database/Records.h"

#include "core/Log.h"
#include "data/database/DatabaseBase.h"
#include "data/database/DatabaseJobs.h"

namespace Brisko::Database {

std::string_view KeyValueDeviceName(int32_t index) {
    static constexpr std::string_view kNames[] = {"None", "Version", "SelectedAccount", "Lang", "GhostDataSeedVersion",
                                                  "COUNT"};
    return index >= 0 && index <= 5 ? kNames[index] : std::string_view();
}

std::string_view KeyValueUserName(int32_t index) {
    static constexpr std::string_view kNames[] = {"None", "COUNT"};
    return index >= 0 && index <= 1 ? kNames[index] : std::string_view();
}

// User 0 is the device: max 5 gives slots 1 to 4. Any other user has max 1, so the loop does not
// run. Slot 0 stays null, so the accessors must reject an index below 1.
SettingSave::SettingSave(int64_t user, const std::vector<std::shared_ptr<KeyValue>>& rows)
    : userID(user), max(user == 0 ? 5 : 1) {
    values.resize(static_cast<size_t>(max));
    for (int32_t i = 1; i < max; ++i) {
        std::string_view name = keyName(i);
        for (const auto& row : rows) {
            if (row && row->key == name) {
                // The slot shares the caller's object, and the first of several rows with the same
                // key wins.
                values[static_cast<size_t>(i)] = row;
                break;
            }
        }
        if (!values[static_cast<size_t>(i)]) {
            auto kv = std::make_shared<KeyValue>();
            kv->key = std::string(name);
            values[static_cast<size_t>(i)] = kv;
        }
    }
}

std::string_view SettingSave::keyName(int32_t index) const {
    return userID == 0 ? KeyValueDeviceName(index) : KeyValueUserName(index);
}

std::optional<std::string> SettingSave::get(int32_t index) const {
    if (index < 1 || index >= max) {
        Log::WriteError("SettingSave get oob " + std::to_string(index) + " max " + std::to_string(max));
        return std::nullopt;
    }
    return values[static_cast<size_t>(index)]->value;
}

std::shared_ptr<KeyValue> SettingSave::getInstance(int32_t index) const {
    if (index < 1 || index >= max) {
        Log::WriteError("SettingSave getInstance oob " + std::to_string(index) + " max " + std::to_string(max));
        return nullptr;
    }
    return values[static_cast<size_t>(index)];
}

void SettingSave::set(int32_t index, std::string_view value) {
    if (index < 1 || index >= max) {
        Log::WriteError("SettingSave set oob " + std::to_string(index) + " max " + std::to_string(max));
        return;
    }
    KeyValue& kv = *values[static_cast<size_t>(index)];
    // An unset value counts as different even from empty text.
    bool different = !kv.value.has_value() || *kv.value != value;
    kv.value = std::string(value);
    // Counts a slot once: from "de", setting "en" and then "de" again leaves _numChanged at 1, and
    // one update is still written.
    if (different && kv._changed == 0) {
        kv._changed = 1;
        ++_numChanged;
    }
}

JobArray SettingSave::saveChanged(JobArray* listOut) {
    JobArray updates;
    for (int32_t i = 1; i < max; ++i) {
        auto& kv = values[static_cast<size_t>(i)];
        if (kv->_changed == 0) continue;
        kv->_changed = 0;
        updates.push_back(std::make_shared<UpdateKeyValue>(userID, kv));
    }
    _numChanged = 0;
    if (listOut != nullptr) {
        listOut->insert(listOut->end(), updates.begin(), updates.end());
        return {};
    }
    // With nothing changed this is just begin and commit, unlike addMissingKeysToDatabase, which
    // returns an empty array.
    JobArray out;
    out.reserve(updates.size() + 2);
    out.push_back(DatabaseBase::begin());
    out.insert(out.end(), updates.begin(), updates.end());
    out.push_back(DatabaseBase::commit());
    return out;
}

JobArray SettingSave::addMissingKeysToDatabase(JobArray* listOut) {
    JobArray creates;
    for (int32_t i = 1; i < max; ++i) {
        auto kv = values[static_cast<size_t>(i)];
        // A rowid of 0 marks a row not yet stored. It stays 0 until onDone runs, so calling again
        // before that makes a second insert for the same key.
        if (kv->rowid != 0) continue;
        if (!kv->value) kv->value = std::string();
        auto job = std::make_shared<CreateKeyValue>(userID, kv);
        // The capture keeps the record alive until the callback has run; a failed insert leaves
        // rowid at 0.
        job->onDone = [kv](Job& j) {
            if (j.succeeded()) kv->rowid = j.returnRowid;
        };
        creates.push_back(job);
    }
    if (listOut != nullptr) {
        listOut->insert(listOut->end(), creates.begin(), creates.end());
        return {};
    }
    if (creates.empty()) return {};
    JobArray out;
    out.push_back(DatabaseBase::begin());
    out.insert(out.end(), creates.begin(), creates.end());
    out.push_back(DatabaseBase::commit());
    return out;
}

}  // namespace Brisko::Database
