#pragma once
// Network::ThreadedConnection: one TLS connection to one gateway with a receive and a send thread. The
// frame cutter readPackets is what the receive thread runs over its packet buffer; the packet dispatcher
// runs it over the bytes of a joined large transfer too.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Network {

class ThreadedConnection {
public:
    // Connection states shared with the network client.
    enum class State : int32_t {
        NotConnected = 0,
        Stopped = 1,
        ResolvingDNS = 2,
        NoPolicy = 3,
        GotPolicy = 4,
        Connecting = 5,
        Handshake = 6,
        Encrypted = 7,
        Disconnected = 8,
    };

    // Frame lengths and the packet buffer stay below this.
    static constexpr int32_t maxBufferLen = 10485760;
    // The packet buffer's first size.
    static constexpr int32_t initialBufferCapacity = 307200;
    // Frames cut by one readPackets call at most.
    static constexpr int32_t maxFramesPerCall = 1000;

    // TODO(stub): the socket, the TLS stream and the two threads (this only numbers the connection).
    ThreadedConnection(std::string ip, int32_t port, bool encrypted, int32_t simulateDelayMillis);
    virtual ~ThreadedConnection() = default;
    ThreadedConnection(const ThreadedConnection&) = delete;
    ThreadedConnection& operator=(const ThreadedConnection&) = delete;

    // Queues bytes for the send thread.
    // TODO(stub): the send buffers and the send thread; nothing is sent yet, so false.
    virtual bool sendData(const uint8_t* bytes, int32_t offset, int32_t length);
    void close() { state.store(State::Disconnected); }

    State getState() const { return state.load(); }
    const std::string& getIp() const { return ipString; }
    int32_t getPort() const { return port; }

    // The frame cutter over `buffer` (its size is `capacity`) holding `count` bytes: each whole frame is
    // built and handed to the packet dispatcher in order, at most 1,000 a call; the bytes of an
    // incomplete frame stay at the buffer's start (the dispatcher is told how many are missing). A frame
    // length below 6, or above what a buffer below 10,485,760 bytes holds, ends the connection.
    static void readPackets(ThreadedConnection& me, int32_t& count, std::vector<uint8_t>& buffer, int32_t& capacity);

    std::string ipString;
    int32_t port = 0;
    bool encrypted = true;
    int32_t simulateDelayMillis = 0;
    std::atomic<State> state{State::NotConnected};
    // Seconds since the last valid packet.
    std::atomic<float> timeSinceLastAlive{0.0f};
    // The last measured round trip in ms.
    std::atomic<int64_t> lastPing{0};
    // Milliseconds the send thread pauses after each send while a large transfer runs.
    std::atomic<int32_t> sleepAfterSend{0};

    static inline std::atomic<int32_t> idCounter{0};
    int32_t id = 0;
};

}  // namespace Network
