#pragma once
// The device settings of the database's key-value table, by key name, for code that has no handle on
// the database component. Main thread only.
#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Database {

class DeviceSettings {
public:
    // The stored text of the setting ("Lang", "GhostDataSeedVersion" …); nothing when it is missing, the
    // key is unknown or the settings are not loaded yet.
    static std::optional<std::string> Get(std::string_view key);
};

}  // namespace Brisko::Database
