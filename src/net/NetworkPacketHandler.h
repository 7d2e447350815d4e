#pragma once
// The server packet handler.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/object/Behaviour.h"

// TODO(stub): the connection, the packet protocol, login and the client configs.
class NetworkPacketHandler : public engine::Behaviour {
public:
    static NetworkPacketHandler* instance() { return instance_; }
    static void ClearInstance() { instance_ = nullptr; }

    // Starts connecting to the server; the boot does not wait for the connection.
    // TODO(stub): the connection itself (load balancer, TLS, login).
    void startConnecting() { ++connectAttempts; }
    int32_t connectAttempts = 0;

    void Awake() override;
    void OnDestroy() override;

    // Sends a ping with the ticks value (0: now) and registers the callback for the reply; false without
    // sending while packets cannot be sent yet.
    bool sendPing(int64_t ticks, std::function<void(int64_t)> callback, bool checkTicks);
    int32_t pingsAsked = 0;

    // ---- what the save cycle uses ----
    // TODO(stub): an encrypted session, a live connection and the server's save already received.
    bool canSend() const { return canSendForTests; }
    bool canSendForTests = false;
    // The save packet (id 31): version, timestamp, generation count, blob and its hash, flushed at once.
    // Dropped silently when packets cannot be sent. TODO(stub): the packet itself.
    struct SentSave {
        int32_t version = 0;
        int32_t timestamp = 0;
        int32_t generationCount = 0;
        std::vector<uint8_t> blob;
        std::vector<uint8_t> hash;
    };
    void SendSaveData(int32_t version, int32_t timestamp, int32_t generationCount, std::span<const uint8_t> blob,
                      std::vector<uint8_t> hash);
    std::vector<SentSave> sentSaves;
    // TODO(stub): writes queued on the connection and not yet sent (changed by the send thread).
    int32_t outstandingWrites() const { return 0; }
    bool hasConnection() const { return false; }
    // TODO(stub): disconnect and reset the protocol state; hold the client at quit.
    void Disconnect() { ++disconnects; }
    void Reset() {}
    void HoldClient() {}
    int32_t disconnects = 0;
    // Seconds since the client's last connection attempt (1000: try again at once).
    float timeSinceLastConnectionAttempt = 0.0f;
    int32_t disconnectsWhileRequestingClientConfigs = 0;
    // TODO(stub): the internet-access flags; reset to none when the application pauses or resumes.
    void ResetInternetAccessFlags() {}
    // TODO(stub): applies the client configs received before the save was loaded.
    void ApplyAllReceivedClientConfigs() {}
    // TODO(stub): the first country code seen by this install.
    void SetFirstSeenCountryCode(int32_t packed) { firstSeenCountryCode = packed; }
    int32_t firstSeenCountryCode = 0;

private:
    static inline NetworkPacketHandler* instance_ = nullptr;
};
