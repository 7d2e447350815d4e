#include "net/transport/NetworkClient.h"

#include "core/Log.h"

namespace Network {

bool NetworkClient::sendData(const uint8_t* bytes, int32_t length) {
    std::shared_ptr<ThreadedConnection> con = conThreaded;
    if (con == nullptr) {
        Log::WriteErrorThreaded("no connection open. Cannot send data");
        return false;
    }
    return con->sendData(bytes, 0, length);
}

bool NetworkClient::tryConnecting() {
    ++connectingToNetwork;
    return false;
}

void NetworkClient::setNewServer(const std::string& ipv4, uint16_t port4, const std::string& ipv6, uint16_t port6) {
    hostDNS = ipv4;
    hostDNS6 = ipv6;
    _hostGamePort = port4;
    _hostGamePort6 = port6;
    serverSet = true;
    tried_ipv4 = 0;
    tried_ipv6 = 0;
}

void NetworkClient::shutdownSocket(ThreadedConnection::State next) {
    connected = false;
    std::shared_ptr<ThreadedConnection> con = conThreaded;
    if (con != nullptr) con->state.store(next);
}

}  // namespace Network
