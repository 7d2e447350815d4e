#pragma once
// The packet ids of the server protocol (int16 on the wire, in every frame's header).
#include <cstdint>
#include <string>

namespace Network {

enum class PacketID : int16_t {
    None = 0,
    Ping = 1,
    Pong = 2,
    Version = 3,
    LoginClient = 4,
    LoginServer = 5,
    SyncServerInfo = 6,
    SyncClientInfo = 7,
    SyncClientInfos = 8,
    InfoValue = 9,
    TimeoutClients = 10,
    AdminCommand = 11,
    SettingIntList = 12,
    PingAdmin = 13,
    GetLogs = 14,
    SomeLogin = 15,
    ManageClan = 16,
    ClanList = 17,
    SaveData = 18,
    SaveChange = 19,
    BossPassed = 20,
    GetBossDifficulty = 21,
    GetBossDifficultyReply = 22,
    SaveDataItems = 23,
    ClientConfigs = 24,
    Large = 25,
    ClaimPromoCode = 26,
    SaveDataDrofa = 27,
    GetHighscores = 28,
    ResolveSomeId = 29,
    GDPRRequest = 30,
    SaveDataPelo = 31,
    SharedData = 32,
    MAX = 33,
};

constexpr int16_t ToInt(PacketID id) { return static_cast<int16_t>(id); }

// The member name of an id for log lines ("GDPRRequest"); an id outside the table gives its number.
std::string packetIdToName(int32_t id);
inline std::string packetIdToName(PacketID id) { return packetIdToName(ToInt(id)); }

}  // namespace Network
