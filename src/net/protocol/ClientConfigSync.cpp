// The client-config sync of the dispatcher.
#include "net/protocol/NetworkPacketHandler.h"

namespace Network {

void NetworkPacketHandler::handlePacket_ClientConfigs(PacketClientConfigs& packet) {
    // TODO(stub): the list, the request and the answer's storing.
    (void)packet;
}

void NetworkPacketHandler::ApplyAllClientConfigs() {
    // TODO(stub): applying every stored client config not yet applied.
}

}  // namespace Network
