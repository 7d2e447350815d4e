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

void NetworkPacketHandler::SendSaveData(int32_t version, int32_t timestamp, int32_t generationCount,
                                        std::span<const uint8_t> blob, std::vector<uint8_t> hash) {
    if (!canSend()) return;
    // TODO(stub): build PacketSaveDataPelo (id 31) and send it with immediate flush.
    sentSaves.push_back(SentSave{version, timestamp, generationCount, std::vector<uint8_t>(blob.begin(), blob.end()),
                                 std::move(hash)});
}
