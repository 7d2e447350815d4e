#pragma once
// The server packet handler.
#include <cstdint>
#include <functional>

#include "engine/object/Behaviour.h"

// TODO(stub): the connection, the packet protocol, login and the client configs.
class NetworkPacketHandler : public engine::Behaviour {
public:
    static NetworkPacketHandler* instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // Sends a ping with the ticks value (0: now) and registers the callback for the reply; false without
    // sending while packets cannot be sent yet.
    bool sendPing(int64_t ticks, std::function<void(int64_t)> callback, bool checkTicks);
    int32_t pingsAsked = 0;

private:
    static inline NetworkPacketHandler* instance_ = nullptr;
};
