// Social logins, social-id resolution and data-protection answers of the dispatcher.
#include "net/protocol/NetworkPacketHandler.h"

namespace Network {

void NetworkPacketHandler::handlePacket_SomeLogin(PacketSomeLogin& packet) {
    // TODO(stub): passing the packet to the social login in flight.
    (void)packet;
}

void NetworkPacketHandler::handlePacket_ResolveSomeId(PacketResolveSomeId& packet) {
    // TODO(stub): the resolution result.
    (void)packet;
}

void NetworkPacketHandler::handlePacket_GDPR(PacketGDPR& packet) {
    // TODO(stub): the data-protection result.
    (void)packet;
}

void NetworkPacketHandler::checkSomeIdResolve() {
    // TODO(stub): the per-frame social-id resolution step.
}

}  // namespace Network
