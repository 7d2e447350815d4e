/*
 * Finds a device setting by comparing the key with each slot's name in turn, and gives nothing
 * while no Database instance exists.
 */
#include "data/database/DeviceSettings.h"

#include "data/database/Database.h"

namespace Brisko::Database {

std::optional<std::string> DeviceSettings::Get(std::string_view key) {
    Database* db = Database::instance;
    if (db == nullptr) return std::nullopt;
    for (int32_t i = 1; i < db->settingsDevice.max; ++i)
        if (db->settingsDevice.keyName(i) == key) return db->settingsDevice.getInstance(i)->value;
    return std::nullopt;
}

}  // namespace Brisko::Database
