#pragma once
// Network::NetworkClient: the game's single connection to a gateway (the retry schedule, the adopted
// connection, keep-alive pings and the send entry point).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "net/transport/ThreadedConnection.h"

namespace Network {

// TODO(stub): the component itself: connection attempts over IPv4 and IPv6, adoption, keep-alive pings,
// the 60 s silence rule, NAT64 and the certificate check. What is here is what the dispatcher calls.
class NetworkClient {
public:
    NetworkClient() { instance_ = this; }
    ~NetworkClient() {
        if (instance_ == this) instance_ = nullptr;
    }
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    static NetworkClient* instance() { return instance_; }

    // Hands bytes to the current connection; without one logs "no connection open. Cannot send data"
    // and gives false. Any thread.
    bool sendData(const uint8_t* bytes, int32_t length);
    // TODO(stub): the attempts to the current or next gateway.
    bool tryConnecting();
    // The gateway the next attempts go to.
    void setNewServer(const std::string& ipv4, uint16_t port4, const std::string& ipv6, uint16_t port6);
    // Drops the current connection and every attempt, leaving them in `next`.
    void shutdownSocket(ThreadedConnection::State next);
    // Writes still outstanding on the send thread.
    // TODO(stub): the send thread's count; nothing is queued before connections exist.
    int32_t writesOngoing() const { return 0; }
    bool hasConnection() const { return conThreaded != nullptr; }

    std::string hostDNS;
    uint16_t hostGamePort = 9051;
    std::string hostDNS6;
    uint16_t _hostGamePort = 9051;
    uint16_t _hostGamePort6 = 9053;
    bool serverSet = false;
    std::atomic<int32_t> tried_ipv4{0};
    std::atomic<int32_t> tried_ipv6{0};
    std::atomic<bool> onHold{false};
    bool checkingNetworkStatus = false;
    float timeSinceLastConnectTry = 0.0f;
    int32_t connectingToNetwork = 0;
    // A connection is established and encrypted; read by the receive thread.
    std::atomic<bool> connected{false};
    // The current connection (owned by the caller that adopted it).
    std::shared_ptr<ThreadedConnection> conThreaded;

private:
    static inline NetworkClient* instance_ = nullptr;
};

}  // namespace Network
