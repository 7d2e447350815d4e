#pragma once
// Network::ThreadedConnection: one TCP connection to one gateway address, protected by TLS 1.2, with two
// threads of its own. The receive thread connects, runs the handshake, reads the socket, decrypts whole
// TLS records only and cuts the decrypted bytes into frames for the packet dispatcher; the send thread
// encrypts and sends what the game queued. The TLS client never touches the socket: it runs over
// DoubleMemoryStream, which buffers raw bytes both ways, so every socket call is made here, under this
// class's locks and with its time-outs.
//
// Locks, always taken in this order: _socketLock (the whole handshake step), _sslLock (every use of the
// TLS client), _writeLock (the socket handle's changes, every send and raw receive), _sendBufferLock (the
// send buffers). The frame cutter readPackets is also run by the dispatcher over a joined large transfer.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/codec/ByteArray.h"
#include "net/codec/ByteData.h"
#include "platform/net/IpAddress.h"
#include "platform/net/ManualResetEvent.h"
#include "platform/net/TcpSocket.h"
#include "platform/net/TlsClient.h"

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
    // TLS records decrypted by one read pass at most.
    static constexpr int32_t maxRecordsPerPass = 1001;
    // A connection still not connected after this long (from its first connect step) is closed.
    static constexpr int32_t connectTimeout = 30000;
    // The socket's send and receive time-outs before the handshake; they also bound a connect.
    static constexpr int32_t socketTimeoutMillis = 5000;
    static constexpr int32_t receiveBufferBytes = 102400;
    static constexpr int32_t sendBufferBytes = 10240;

    // The raw bytes of the TLS client in both directions: what the socket gave (read by the client
    // record by record) and what the client encrypted (sent by the send thread).
    class DoubleMemoryStream : public platform::tls::Transport {
    public:
        DoubleMemoryStream(ThreadedConnection& con, platform::TcpSocket& socket);
        // During the handshake a read that finds too few bytes waits for the socket first (up to
        // `timeout`); nothing then fails the handshake.
        int32_t Read(uint8_t* buffer, int32_t count) override;
        // During the handshake the client's records go to the send thread as they are; afterwards the
        // encrypted bytes collect in writeBytes.
        bool Write(const uint8_t* buffer, int32_t count) override;
        // Waits up to `timeoutMillis` and appends what the socket holds to readBytes: the count received,
        // or -1 (when nothing came and the socket is gone or the handshake is not done, the connection
        // is ended).
        int32_t ReadFromSocket(int32_t timeoutMillis);
        // A whole TLS record is unread.
        bool IsFullRecordAvailable();
        int32_t unread() const { return readBytes.count - readBytesPos; }

        ByteArray readBytes{15360};
        int32_t readBytesPos = 0;
        ByteArray writeBytes{15360};
        platform::TcpSocket* socket = nullptr;
        std::atomic<bool> handshake{true};
        ThreadedConnection& con;
        ByteData bd;
        int32_t timeout = 0;
    };

    // Numbers the connection; start() runs it.
    ThreadedConnection(std::string ip, int32_t port, bool encrypted, int32_t simulateDelayMillis);
    virtual ~ThreadedConnection();
    ThreadedConnection(const ThreadedConnection&) = delete;
    ThreadedConnection& operator=(const ThreadedConnection&) = delete;

    // Starts the receive thread (which starts the send thread). False when the address does not parse.
    bool start();

    // Queues game bytes for the send thread: only while Encrypted, with a socket and (TLS on) a TLS
    // client. Any thread.
    virtual bool sendData(const uint8_t* bytes, int32_t offset, int32_t length);
    // The receive thread closes the socket.
    void close() { state.store(State::Disconnected); }
    // Both threads end.
    void stop();

    bool alive() const { return _alive.load(); }
    State getState() const { return state.load(); }
    const std::string& getIp() const { return ipString; }
    int32_t getPort() const { return port; }
    bool PrintError() const {
        const State s = state.load();
        return s != State::NotConnected && s != State::Stopped && s != State::Disconnected;
    }
    static int32_t pollTimeoutValueMillis(int32_t ms) { return ms * 1000; }
    // Bytes queued and not yet taken by the send thread.
    int32_t queuedBytes();
    // The current handshake time-out: 5,000 ms plus 1,000 for each failed handshake in a row.
    static int32_t handshakeTimeoutMillis() { return 5000 + 1000 * handshakeFailures.load(); }
    // The sum of the lengths of the whole frames at the packet buffer's start; -1 for a bad length.
    int32_t peekPacketsLengths();

    // The frame cutter over `buffer` (its size is `capacity`) holding `count` bytes: each whole frame is
    // built and handed to the packet dispatcher in order, at most 1,000 a call; the bytes of an
    // incomplete frame stay at the buffer's start (the dispatcher is told how many are missing). A frame
    // length below 6, or above what a buffer below 10,485,760 bytes holds, ends the connection.
    static void readPackets(ThreadedConnection& me, int32_t& count, std::vector<uint8_t>& buffer, int32_t& capacity);

    std::string ipString;
    int32_t port = 0;
    bool encrypted = true;
    int32_t simulateDelayMillis = 0;
    int32_t startConnectDelayMillis = 0;
    std::atomic<State> state{State::NotConnected};
    std::atomic<bool> keepalive{false};
    std::atomic<bool> _alive{true};
    // Seconds since the last keep-alive ping (main thread) and since the last valid packet.
    float timeSinceLastPingAttempt = 0.0f;
    std::atomic<float> timeSinceLastAlive{0.0f};
    // The last measured round trip in ms.
    std::atomic<int64_t> lastPing{0};
    // Milliseconds the send thread pauses after each send while a large transfer runs.
    std::atomic<int32_t> sleepAfterSend{0};
    std::atomic<bool> wantToZombify{false};
    // UTC ticks when the TCP connect began.
    std::atomic<int64_t> ticksStart{0};

    // Failed handshakes in a row, 0 to 5, shared by all connections.
    static inline std::atomic<int32_t> handshakeFailures{0};
    static inline std::atomic<int32_t> idCounter{0};
    int32_t id = 0;
    // Wakes the send thread.
    std::unique_ptr<platform::ManualResetEvent> sendThreadReset;

    // The packet buffer (receive thread): decrypted bytes not yet cut into frames.
    std::vector<uint8_t> buffer;
    int32_t bufferCapacity = 0;
    int32_t bufferCount = 0;

private:
    friend class DoubleMemoryStream;

    void runReceiveThread();
    void runReceiveThread_connect();
    void runReceiveThread_handshake();
    void runReceiveThread_encrypted();
    void readData();
    void cutFrames();
    void runSendThread();
    void sendThread_doWork();
    int32_t sendThread_sendData(ByteArray& bytes);
    bool checkReceiveBuffer(std::string* error);
    void initSendBuffers();
    void countHandshakeFailure();
    void endAttempt();
    void _closeSocket();
    void simulateDelay() const;
    // The inner path of the TLS client's handshake records to the send thread.
    void queueHandshakeBytes(const uint8_t* bytes, int32_t length);

    platform::IpAddress ip;
    std::thread receiveThread, sendThread;
    std::mutex _writeLock, _socketLock, _sslLock, _sendBufferLock;
    // Changed by the receive thread under _sslLock and _writeLock.
    std::unique_ptr<platform::TcpSocket> socket;
    std::unique_ptr<DoubleMemoryStream> doubleStream;
    std::unique_ptr<platform::tls::TlsClient> ssl;
    std::atomic<bool> hasSocket{false};
    std::atomic<bool> hasSsl{false};
    // Under _sendBufferLock: the buffer being filled, the two buffers and the handshake records waiting.
    ByteArray* sendBuffer = nullptr;
    std::unique_ptr<ByteArray> sendBuffer1, sendBuffer2;
    std::vector<uint8_t> handshakeBytes;
    // The connect time-out's clock (steady nanoseconds; 0 until the first connect step).
    std::atomic<int64_t> timerStartNanos{0};
};

}  // namespace Network
