/*
 * Turns a packet id into the text used in log lines by indexing a fixed table.
 */
#include "net/protocol/PacketID.h"

#include <array>

namespace Network {

std::string packetIdToName(int32_t id) {
    // The position is the id, so the order must follow PacketID exactly, MAX included; a new id
    // needs its name in the same place.
    static constexpr std::array<const char*, 34> kNames = {
        "None",          "Ping",           "Pong",           "Version",
        "LoginClient",   "LoginServer",    "SyncServerInfo", "SyncClientInfo",
        "SyncClientInfos", "InfoValue",    "TimeoutClients", "AdminCommand",
        "SettingIntList", "PingAdmin",     "GetLogs",        "SomeLogin",
        "ManageClan",    "ClanList",       "SaveData",       "SaveChange",
        "BossPassed",    "GetBossDifficulty", "GetBossDifficultyReply", "SaveDataItems",
        "ClientConfigs", "Large",          "ClaimPromoCode", "SaveDataDrofa",
        "GetHighscores", "ResolveSomeId",  "GDPRRequest",    "SaveDataPelo",
        "SharedData",    "MAX",
    };
    // 34 and -1 come back as "34" and "-1".
    if (id < 0 || id >= static_cast<int32_t>(kNames.size())) return std::to_string(id);
    return kNames[static_cast<size_t>(id)];
}

}  // namespace Network
