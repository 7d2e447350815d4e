#pragma once
// Network::GeneralPacketHandlerEvents: the handshake's handlers (version check, puzzle, registration,
// login, queue and country information) and the friends' high scores.
#include "net/protocol/Packets.h"

namespace Network {

class NetworkPacketHandler;

// TODO(stub): the handshake (version check, puzzle, registration and login, their time-outs), the
// info values and the friends' high scores; the calls the dispatcher makes are here and do nothing yet.
class GeneralPacketHandlerEvents {
public:
    explicit GeneralPacketHandlerEvents(NetworkPacketHandler& handler) : handler_(handler) {}

    // The session is encrypted: the handshake starts.
    void connected() {}
    void handlePacket_Version(PacketVersion& packet) { (void)packet; }
    void handlePacket_LoginClient(PacketLoginClient& packet) { (void)packet; }
    void handlePacket_InfoValue(PacketInfoValue& packet) { (void)packet; }
    // The puzzle solver reported done: the registration continues; the solver is dropped.
    void LoginClient_SolverFinished();
    void handlePacket_FriendsHighscores(Packet& packet) { (void)packet; }
    // The social-login and id-resolution state of a session.
    void resetSocialState() {}

private:
    NetworkPacketHandler& handler_;
};

}  // namespace Network
