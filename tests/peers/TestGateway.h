#pragma once
// A loopback gateway for the connection tests: TLS 1.2 only (a test can make it offer only 1.1 or 1.3),
// the certificates of a TestPki, frames of its own code (int32 length with the 6-byte header, int16 id,
// big-endian). It answers a Ping (1) with a Pong (2) echoing the ticks with its clock (100-ns ticks since
// 1970), sends the next queued Large (25) chunk on ticks 1 and closes on ticks 2. On a test's script it
// writes bytes as one record, a frame split across records, or never answers the hello.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestPki.h"

namespace test_peers {

using Bytes = std::vector<uint8_t>;

// A frame of `id` with `body`.
Bytes MakeFrame(int16_t id, const Bytes& body);
// A frame of `length` bytes (header included) of id `id`, its body filled with a counting pattern.
Bytes MakeFrameOfLength(int32_t length, int16_t id);
Bytes BigEndian64(int64_t v);
// The Large frame of a chunk: what is still to come, then the chunk's bytes with their count.
Bytes MakeLargeChunk(int32_t remaining, const Bytes& chunk);

struct ReceivedFrame {
    int32_t length = 0;
    int16_t id = 0;
    Bytes body;
};

class TestGateway {
public:
    enum class Leaf { Good, WrongName, Expired, SecondRoot };
    enum class Protocol { Tls12, Tls11Only, Tls13Only };
    struct Options {
        Leaf leaf = Leaf::Good;
        // The intermediate follows the leaf; off: only the leaf is sent.
        bool sendChain = true;
        Protocol protocol = Protocol::Tls12;
        // Accepts TCP and reads, but never answers the hello.
        bool silentHello = false;
        bool answerPings = true;
        bool ipv6 = false;
    };

    TestGateway(const TestPki& pki, Options options);
    ~TestGateway();
    TestGateway(const TestGateway&) = delete;
    TestGateway& operator=(const TestGateway&) = delete;

    // Listens on loopback (a free port); false when it cannot.
    bool start();
    void stop();
    uint16_t port() const { return port_; }
    const char* host() const { return options_.ipv6 ? "::1" : "127.0.0.1"; }

    // Script for every connection that completed its handshake, sent in order: each entry is written
    // with one TLS write (one record up to 16 KiB, more for larger entries).
    void sendRecord(const Bytes& bytes);
    // Chunks of a Large transfer, sent one per ping of ticks 1.
    void queueLarge(const Bytes& frame);
    // Closes every connection.
    void closeAll();

    int32_t accepted() const { return accepted_.load(); }
    int32_t handshakes() const { return handshakes_.load(); }
    std::vector<ReceivedFrame> frames() const;
    // The raw bytes received by connections of a silent hello.
    Bytes rawReceived() const;
    // Waits up to `timeoutMillis` for `done`, checked whenever the gateway's state changes.
    bool waitFor(const std::function<bool()>& done, int32_t timeoutMillis) const;

private:
    struct Connection;
    void acceptLoop();
    void serve(int fd);
    void serveSilent(int fd);
    void notify();

    const TestPki& pki_;
    Options options_;
    void* ctx_ = nullptr;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> running_{false};
    std::thread acceptThread_;
    std::vector<std::thread> connectionThreads_;
    std::atomic<int32_t> accepted_{0};
    std::atomic<int32_t> handshakes_{0};
    std::atomic<uint32_t> closeGeneration_{0};

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Bytes> script_;
    std::deque<Bytes> large_;
    std::vector<ReceivedFrame> frames_;
    Bytes raw_;
};

}  // namespace test_peers
