/*
 * Wraps one socket descriptor, which the object owns from Create until Close or destruction.
 * Options are normally set between Create and Connect, since the send time-out also limits the
 * connect. System calls that fail report through Fail, which turns errno into text. The connected_
 * flag is raised by Connect and lowered by a failed Send, a failed or ended Receive, or Close, so
 * it reflects the last traffic and not a live check of the peer.
 */
#include "platform/net/TcpSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// Reads errno, so it must be called before anything else can overwrite it. The constant false lets
// callers return it directly.
bool Fail(std::string* error) {
    if (error != nullptr) *error = std::strerror(errno);
    return false;
}

// Splits into whole seconds and microseconds: 1500 gives 1 s and 500000 us. Zero gives a zero
// timeval, which the socket options take as no time-out.
timeval Millis(int32_t ms) {
    timeval tv{};
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    return tv;
}

}  // namespace

std::unique_ptr<TcpSocket> TcpSocket::Create(IpAddress::Family family, std::string* error) {
    // SOCK_CLOEXEC keeps the descriptor from leaking into a program started by exec.
    const int fd = ::socket(family == IpAddress::Family::IPv4 ? AF_INET : AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        Fail(error);
        return nullptr;
    }
    return std::unique_ptr<TcpSocket>(new TcpSocket(fd));
}

TcpSocket::~TcpSocket() {
    if (fd_ >= 0) ::close(fd_);
}

bool TcpSocket::SetTimeouts(int32_t sendMillis, int32_t receiveMillis, std::string* error) {
    const timeval s = Millis(sendMillis), r = Millis(receiveMillis);
    if (::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &s, sizeof s) != 0) return Fail(error);
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &r, sizeof r) != 0) return Fail(error);
    return true;
}

bool TcpSocket::SetNoDelay(bool on, std::string* error) {
    const int v = on ? 1 : 0;
    if (::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &v, sizeof v) != 0) return Fail(error);
    return true;
}

bool TcpSocket::SetBlocking(bool on, std::string* error) {
    // The current flags are read first so that only O_NONBLOCK changes.
    const int flags = ::fcntl(fd_, F_GETFL, 0);
    if (flags < 0) return Fail(error);
    if (::fcntl(fd_, F_SETFL, on ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) != 0) return Fail(error);
    return true;
}

int32_t TcpSocket::ReceiveBufferSize(std::string* error) const {
    int v = 0;
    socklen_t len = sizeof v;
    if (::getsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &v, &len) != 0) {
        Fail(error);
        return -1;
    }
    return v;
}

bool TcpSocket::SetReceiveBufferSize(int32_t bytes, std::string* error) {
    const int v = bytes;
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &v, sizeof v) != 0) return Fail(error);
    return true;
}

bool TcpSocket::Connect(const IpAddress& address, uint16_t port, std::string* error) {
    sockaddr_storage storage{};
    socklen_t len = 0;
    if (address.family == IpAddress::Family::IPv4) {
        auto* in = reinterpret_cast<sockaddr_in*>(&storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        std::memcpy(&in->sin_addr, address.bytes.data(), 4);
        len = sizeof(sockaddr_in);
    } else {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        std::memcpy(&in6->sin6_addr, address.bytes.data(), 16);
        len = sizeof(sockaddr_in6);
    }
    int rc;
    do {
        rc = ::connect(fd_, reinterpret_cast<const sockaddr*>(&storage), len);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) return Fail(error);
    connected_.store(true, std::memory_order_relaxed);
    return true;
}

bool TcpSocket::PollReadable(int32_t timeoutMillis) const {
    pollfd p{fd_, POLLIN, 0};
    // A hang-up or error counts as readable because a receive would then return at once instead of
    // blocking. A negative time-out waits without limit.
    return ::poll(&p, 1, timeoutMillis) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

bool TcpSocket::PollError() const {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0) return true;
    if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return true;
    int err = 0;
    socklen_t len = sizeof err;
    // Reading SO_ERROR also clears it, so a pending error found here may not show up in a second
    // call.
    return ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0;
}

int32_t TcpSocket::Available() const {
    int n = 0;
    if (::ioctl(fd_, FIONREAD, &n) != 0) return -1;
    return n;
}

int32_t TcpSocket::Send(const uint8_t* bytes, int32_t length, std::string* error) {
    int32_t sent = 0;
    while (sent < length) {
        // One call may take only part of the data: of 1000 bytes it might accept 600, and the next
        // pass offers 400 from offset 600. MSG_NOSIGNAL turns a write to a closed connection into
        // an error instead of a SIGPIPE.
        const ssize_t n = ::send(fd_, bytes + sent, static_cast<size_t>(length - sent), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(error);
            // Any failure lowers the flag, a send time-out included. Part of the data may already
            // have gone out, and -1 doesn't tell how much.
            connected_.store(false, std::memory_order_relaxed);
            return -1;
        }
        sent += static_cast<int32_t>(n);
    }
    return sent;
}

int32_t TcpSocket::Receive(uint8_t* bytes, int32_t length, std::string* error) {
    for (;;) {
        const ssize_t n = ::recv(fd_, bytes, static_cast<size_t>(length), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Fail(error);
            if (errno != EAGAIN && errno != EWOULDBLOCK) connected_.store(false, std::memory_order_relaxed);
            return -1;
        }
        // Asking for zero bytes also returns 0, so only a non-empty request proves that the peer
        // ended the stream.
        if (n == 0 && length > 0) connected_.store(false, std::memory_order_relaxed);
        return static_cast<int32_t>(n);
    }
}

void TcpSocket::Shutdown() { ::shutdown(fd_, SHUT_RDWR); }

void TcpSocket::Close(int32_t lingerSeconds) {
    if (fd_ < 0) return;
    linger l{};
    // With 0 seconds lingering is off, and close returns while the system still tries to deliver
    // unsent bytes.
    l.l_onoff = lingerSeconds > 0 ? 1 : 0;
    l.l_linger = lingerSeconds;
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd_);
    // Makes a second Close and the destructor do nothing, so a descriptor number the system has
    // reused isn't closed by mistake.
    fd_ = -1;
    connected_.store(false, std::memory_order_relaxed);
}

}  // namespace platform
