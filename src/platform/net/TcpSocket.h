#pragma once
// A TCP stream socket (IPv4 or IPv6) with the options the game's connections set. Nothing here throws:
// a failing call gives false or a negative count and, where asked for, the system's message.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/IpAddress.h"

namespace platform {

class TcpSocket {
public:
    // A new socket of the family, or none (message in `error`).
    static std::unique_ptr<TcpSocket> Create(IpAddress::Family family, std::string* error = nullptr);
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Send and receive time-outs in ms (0: none). The send time-out also bounds a blocking connect.
    bool SetTimeouts(int32_t sendMillis, int32_t receiveMillis, std::string* error = nullptr);
    bool SetNoDelay(bool on, std::string* error = nullptr);
    bool SetBlocking(bool on, std::string* error = nullptr);
    // The system's receive buffer size in bytes, or -1.
    int32_t ReceiveBufferSize(std::string* error = nullptr) const;
    bool SetReceiveBufferSize(int32_t bytes, std::string* error = nullptr);

    // A blocking connect; false with the message when it failed or timed out.
    bool Connect(const IpAddress& address, uint16_t port, std::string* error = nullptr);
    // Waits up to `timeoutMillis` for bytes (or the peer's end) to read.
    bool PollReadable(int32_t timeoutMillis) const;
    // An error or a hang-up is pending (no wait).
    bool PollError() const;
    // Bytes that can be received without blocking; -1 on error.
    int32_t Available() const;
    // Sends all `length` bytes (blocking, within the send time-out): the count sent, or -1.
    int32_t Send(const uint8_t* bytes, int32_t length, std::string* error = nullptr);
    // Receives up to `length` bytes: the count, 0 when the peer ended the stream, -1 on error.
    int32_t Receive(uint8_t* bytes, int32_t length, std::string* error = nullptr);
    // Connected and not known to be ended by an error or the peer.
    bool Connected() const { return connected_.load(std::memory_order_relaxed); }
    // Ends both directions (the socket stays open).
    void Shutdown();
    // Closes, waiting up to `lingerSeconds` for unsent bytes.
    void Close(int32_t lingerSeconds);

private:
    explicit TcpSocket(int fd) : fd_(fd) {}
    int fd_ = -1;
    std::atomic<bool> connected_{false};
};

}  // namespace platform
