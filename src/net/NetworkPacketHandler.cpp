#include "net/NetworkPacketHandler.h"

void NetworkPacketHandler::Awake() { instance_ = this; }

void NetworkPacketHandler::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

bool NetworkPacketHandler::sendPing(int64_t ticks, std::function<void(int64_t)> callback, bool checkTicks) {
    // TODO(stub): the ticks check, the reply callback and the ping packet; nothing can be sent before
    // the connection exists.
    (void)ticks;
    (void)callback;
    (void)checkTicks;
    ++pingsAsked;
    return false;
}
