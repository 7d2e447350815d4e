#pragma once
// PacketHandler: the game's packet handler, the component on the boot scene's network object. It runs the
// dispatcher (creation, start and per-frame steps) and fills its hooks.
#include <cstdint>
#include <string>
#include <vector>

#include "net/protocol/GhostDataPackMetaData.h"
#include "net/protocol/NetworkPacketHandler.h"
#include "net/protocol/Packets.h"

// TODO(stub): the game's hooks (messages, accounts, client configs, login results), the server's save,
// ghost packs and the uploads; until then the hooks do nothing and every upload is refused (counted).
class PacketHandler : public Network::NetworkPacketHandler {
public:
    static PacketHandler* instance() { return dynamic_cast<PacketHandler*>(Network::NetworkPacketHandler::instance()); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void handleMessages(const std::vector<Message>& list) override { (void)list; }
    bool isNetworkingEnabled() override;
    int16_t networkVersion() override { return 25; }
    void reset() override { _reset(); }
    int64_t getMainAccountId() override { return 0; }
    std::string getMainAccountPass() override { return {}; }
    int64_t getProjectUniqueId() override { return 0; }
    std::string clientConfigTypeToString(int16_t type) override { return std::to_string(type); }
    void registerOk(Network::PacketLoginClient& packet) override { (void)packet; }
    void loginFailed_wrongPass(Network::PacketLoginClient& packet) override { (void)packet; }
    void loginOk(Network::PacketLoginClient& packet) override { (void)packet; }
    void serverInMaintenanceMode(Network::PacketLoginClient& packet) override { (void)packet; }

    // The save to the server; refused (false, counted) until the uploads exist.
    bool sendPacket_SaveData(Network::PacketSaveDataPelo& packet, bool flush);
    static inline int32_t saveDataRefused = 0;
    // A ghost-run upload; refused (false, counted) until the uploads exist.
    static bool SendPacket_SharedData(const Network::PacketSharedData& packet, bool flush);
    static inline int32_t sharedDataRefused = 0;
};
