/*
 * Answers connects and sends with false and does no work on a connection check; the three entries
 * share one guarded error log.
 */
#include "net/transport/ServerConnection.h"

#include <atomic>

#include "core/Log.h"

namespace Network {

namespace {

void LogNotBuilt() {
    static std::atomic<bool> logged{false};
    // exchange hands back the old value, so of several racing callers just the first one logs.
    if (!logged.exchange(true)) Log::WriteErrorThreaded("callback transport not built (manualThreading off)");
}

}  // namespace

void ServerConnection::checkConnections(NetworkClient& client) {
    (void)client;
    LogNotBuilt();
}

bool ServerConnection::tryConnecting(NetworkClient& client) {
    (void)client;
    LogNotBuilt();
    return false;
}

bool ServerConnection::sendData(NetworkClient& client, const uint8_t* bytes, int32_t length) {
    (void)client;
    (void)bytes;
    (void)length;
    LogNotBuilt();
    return false;
}

}  // namespace Network
