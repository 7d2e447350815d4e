#pragma once
// Network::ServerConnection: the callback-driven transport, used when the network client's
// manualThreading is off.
#include <cstdint>

namespace Network {

class NetworkClient;

// TODO(stub): the callback transport (asynchronous connect, read and write with completion callbacks);
// until it exists each entry logs that it is not built and nothing connects.
class ServerConnection {
public:
    static void checkConnections(NetworkClient& client);
    static bool tryConnecting(NetworkClient& client);
    static bool sendData(NetworkClient& client, const uint8_t* bytes, int32_t length);
};

}  // namespace Network
