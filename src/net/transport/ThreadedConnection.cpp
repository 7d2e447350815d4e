#include "net/transport/ThreadedConnection.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/Log.h"
#include "core/Tools.h"
#include "net/protocol/NetworkPacketHandler.h"
#include "net/protocol/Packets.h"

namespace Network {

namespace {

constexpr int64_t kPacketPingValidTicksMin = 10000000;
constexpr int32_t kLargestCapacity = ThreadedConnection::maxBufferLen - 1;

int32_t ReadInt32At(const uint8_t* p) {
    return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]});
}

int16_t ReadInt16At(const uint8_t* p) { return static_cast<int16_t>((p[0] << 8) | p[1]); }

// "0A-FF-..." of the first `n` bytes.
std::string Hex(const uint8_t* p, int32_t n) {
    std::string out;
    out.reserve(static_cast<size_t>(n) * 3);
    char pair[4];
    for (int32_t i = 0; i < n; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", p[i]);
        if (i > 0) out += '-';
        out += pair;
    }
    return out;
}

}  // namespace

ThreadedConnection::ThreadedConnection(std::string ip, int32_t port, bool encrypted, int32_t simulateDelayMillis)
    : ipString(std::move(ip)), port(port), encrypted(encrypted), simulateDelayMillis(simulateDelayMillis),
      id(idCounter.fetch_add(1) + 1) {}

bool ThreadedConnection::sendData(const uint8_t* bytes, int32_t offset, int32_t length) {
    (void)bytes;
    (void)offset;
    (void)length;
    return false;
}

namespace {

// The cutter's rare paths, kept out of its loop.
[[gnu::noinline]] void LogEndlessLoop(const ThreadedConnection& me) {
    Log::WriteErrorThreaded("readPackets endless loop conId " + std::to_string(me.id));
}

[[gnu::noinline]] void LogUnexpected(const ThreadedConnection& me, int16_t id, int32_t length, const uint8_t* frame,
                                     int32_t held) {
    Log::WriteErrorThreaded("unexpected packet received " + std::to_string(id) + " len " + std::to_string(length) +
                            " buffer hex " + Hex(frame, std::min(held, 50)) + " conId " + std::to_string(me.id));
}

[[gnu::noinline]] void LogInvalid(const ThreadedConnection& me, int16_t id, int32_t length, const Packet& packet,
                                  const uint8_t* frame, int32_t held) {
    Log::WriteErrorThreaded("invalid packet received " + std::to_string(id) + " valid " +
                            (packet.m_valid ? "true" : "false") + " needLen " + std::to_string(length) + " gotLen " +
                            std::to_string(packet.m_len) + " buffer hex " + Hex(frame, std::min(held, 100)) +
                            " conId " + std::to_string(me.id));
}

// Room for a frame of `length` bytes (above the capacity, at most the largest capacity) in a buffer
// holding `count` bytes from its start: false when the capacity would outgrow its bound.
[[gnu::noinline]] bool Grow(const ThreadedConnection& me, int32_t length, int32_t count, std::vector<uint8_t>& buffer,
                            int32_t& capacity) {
    int64_t grown = capacity;
    int32_t doublings = 0;
    while (grown < length && doublings < 32) {
        grown *= 2;
        ++doublings;
    }
    if (grown < length)
        Log::WriteErrorThreaded("readPackets endless loop2 packetLen " + std::to_string(length) + " conId " +
                                std::to_string(me.id));
    if (grown > kLargestCapacity) return false;
    if (grown != capacity) {
        std::vector<uint8_t> larger(static_cast<size_t>(grown));
        std::memcpy(larger.data(), buffer.data(), static_cast<size_t>(count));
        buffer.swap(larger);
        capacity = static_cast<int32_t>(grown);
    }
    return true;
}

[[gnu::noinline]] void MeasurePing(ThreadedConnection& me, NetworkPacketHandler& handler, int64_t echoed) {
    const int64_t roundTrip = Tools::getTicks() - echoed;
    me.lastPing.store(roundTrip / 10000, std::memory_order_relaxed);
    handler.addMessage(NetworkPacketHandler::MessageType::Ping, roundTrip);
}

}  // namespace

void ThreadedConnection::readPackets(ThreadedConnection& me, int32_t& count, std::vector<uint8_t>& buffer,
                                     int32_t& capacity) {
    NetworkPacketHandler* handler = NetworkPacketHandler::instance();
    // The frames of this call reach the main thread's list together, when it returns.
    struct HandOver {
        NetworkPacketHandler* handler;
        explicit HandOver(NetworkPacketHandler* h) : handler(h) {
            if (handler != nullptr) handler->beginHandOver();
        }
        ~HandOver() {
            if (handler != nullptr) handler->endHandOver();
        }
        HandOver(const HandOver&) = delete;
        HandOver& operator=(const HandOver&) = delete;
    } handOver(handler);
    // Frames are cut at a running offset; what is left moves to the buffer's start once, at the end.
    int32_t held = count;
    int32_t start = 0;
    int32_t frames = 0;
    auto keepRest = [&]() {
        count = held;
        if (start > 0 && held > 0) std::memmove(buffer.data(), buffer.data() + start, static_cast<size_t>(held));
    };
    auto endConnection = [&]() {
        count = 0;
        me.state.store(State::Disconnected);
    };
    while (held >= Packet::minLen) {
        if (frames >= maxFramesPerCall) {
            LogEndlessLoop(me);
            keepRest();
            return;
        }
        const uint8_t* frame = buffer.data() + start;
        const int32_t length = ReadInt32At(frame);
        const int16_t id = ReadInt16At(frame + 4);
        if (length > capacity - start || length < Packet::minLen) {
            if (length > kLargestCapacity || length < Packet::minLen) {
                endConnection();
                return;
            }
            // Room for the frame from the buffer's start: move what is held there first.
            keepRest();
            start = 0;
            if (!Grow(me, length, held, buffer, capacity)) {
                endConnection();
                return;
            }
            continue;
        }
        if (held < length) {
            if (handler != nullptr) handler->addMessage(NetworkPacketHandler::MessageType::WaitingForMoreData, length - held);
            keepRest();
            return;
        }
        std::unique_ptr<Packet> packet =
            handler != nullptr ? handler->buildPacket(buffer.data(), static_cast<int32_t>(buffer.size()), length, id, start)
                               : nullptr;
        if (packet == nullptr) {
            LogUnexpected(me, id, length, frame, held);
        } else if (!packet->m_valid || packet->m_len != length) {
            LogInvalid(me, id, length, *packet, frame, held);
            handler->dropPacket(std::move(packet));
        } else {
            me.timeSinceLastAlive.store(0.0f, std::memory_order_relaxed);
            if (packet->m_id == ToInt(PacketID::Pong)) {
                const int64_t echoed = static_cast<PacketPong&>(*packet).ticks;
                if (echoed >= kPacketPingValidTicksMin) MeasurePing(me, *handler, echoed);
            }
            handler->addPacket(me, std::move(packet));
        }
        held -= length;
        start += length;
        ++frames;
    }
    keepRest();
}

}  // namespace Network
