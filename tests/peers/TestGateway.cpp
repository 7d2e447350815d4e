/*
 * Runs a TLS server on loopback in its own threads, so that a test can drive a client against it
 * and inspect what arrived. start() builds the TLS context and the listening socket, then launches
 * the accept loop, which gives each connection a thread running serve() or serveSilent(). Those
 * threads append to shared vectors under mutex_ and call notify(), which wakes waitFor(); tests
 * steer serve() through script_, large_ and the closeGeneration_ counter. The loops poll with
 * short timeouts and recheck running_, so stop() can join them before it releases the socket and
 * context they use.
 */
#include "TestGateway.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>

namespace test_peers {

namespace {


int64_t TicksSince1970() {
    using namespace std::chrono;
    // Dividing nanoseconds by 100 gives 100-ns ticks: one second after the epoch is 10,000,000.
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}

int32_t Int32At(const uint8_t* p) {
    // Bytes are widened to unsigned before shifting, since a first byte of 0x80 or more would
    // overflow a signed int. 00 00 01 02 gives 258 and FF FF FF FF gives -1.
    return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]);
}

int64_t Int64At(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return static_cast<int64_t>(v);
}

void Put32(Bytes& out, int32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> s));
}

X509* ReadCert(const std::string& pem) {
    // The BIO reads straight from pem's memory without copying it, so pem must outlive the BIO.
    // The caller owns the result, which is null when the text holds no readable certificate.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return x;
}

EVP_PKEY* ReadKey(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* k = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return k;
}

}  // namespace

Bytes BigEndian64(int64_t v) {
    Bytes out;
    for (int s = 56; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> s));
    return out;
}

Bytes MakeFrame(int16_t id, const Bytes& body) {
    Bytes out;
    // The length counts its own four bytes and the two of the id: a 16-byte body gives 22, an
    // empty one 6.
    Put32(out, static_cast<int32_t>(body.size() + 6));
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(id) >> 8));
    out.push_back(static_cast<uint8_t>(id));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes MakeFrameOfLength(int32_t length, int16_t id) {
    // A length of 6 or less leaves the body empty, so six bytes are still produced. Length 10
    // gives the body 0, 7, 14, 21.
    Bytes body(static_cast<size_t>(length > 6 ? length - 6 : 0));
    // The cast wraps at 256: index 37 gives 259, stored as 3. The pattern repeats only after 256
    // bytes, so a piece that is lost or shifted tends to show up.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 7);
    Bytes frame = MakeFrame(id, body);
    // The length field says what the caller asked for, even below the header's size.
    frame[0] = static_cast<uint8_t>(static_cast<uint32_t>(length) >> 24);
    frame[1] = static_cast<uint8_t>(static_cast<uint32_t>(length) >> 16);
    frame[2] = static_cast<uint8_t>(static_cast<uint32_t>(length) >> 8);
    frame[3] = static_cast<uint8_t>(length);
    return frame;
}

Bytes MakeLargeChunk(int32_t remaining, const Bytes& chunk) {
    Bytes body;
    // With 100 bytes remaining and a chunk of 3, the body holds 100, then 3, then the chunk; the
    // frame's length is 4 + 4 + 3 + 6 = 17.
    Put32(body, remaining);
    Put32(body, static_cast<int32_t>(chunk.size()));
    body.insert(body.end(), chunk.begin(), chunk.end());
    return MakeFrame(25, body);
}

// Keeps a reference to pki, so the TestPki must outlive the gateway, but copies the options.
TestGateway::TestGateway(const TestPki& pki, Options options) : pki_(pki), options_(options) {}

// The threads capture this, so they must be joined before the members go. After an explicit stop()
// there is nothing left to join or release.
TestGateway::~TestGateway() { stop(); }

bool TestGateway::start() {
    // A client that closes while the gateway writes must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (ctx == nullptr) return false;
    // Stored at once, so that stop() still frees the context when a later step returns false;
    // listenFd_ is handled the same way.
    ctx_ = ctx;
    switch (options_.protocol) {
        case Protocol::Tls12:
            SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
            SSL_CTX_set_max_proto_version(ctx, TLS1_2_VERSION);
            break;
        case Protocol::Tls11Only:
            // OpenSSL 3 refuses TLS 1.1 at security level 1 and above, so the level must drop to 0
            // or no handshake of this kind could succeed.
            SSL_CTX_set_security_level(ctx, 0);
            SSL_CTX_set_cipher_list(ctx, "ALL:@SECLEVEL=0");
            SSL_CTX_set_min_proto_version(ctx, TLS1_1_VERSION);
            SSL_CTX_set_max_proto_version(ctx, TLS1_1_VERSION);
            break;
        case Protocol::Tls13Only:
            SSL_CTX_set_min_proto_version(ctx, TLS1_3_VERSION);
            SSL_CTX_set_max_proto_version(ctx, TLS1_3_VERSION);
            break;
    }
    // The wrong-name and expired leaves were issued by the same intermediate as the good one, so
    // they keep its chain and differ in one respect only. The second root signed its leaf
    // directly, so that root is sent instead of an intermediate.
    const TestPki::Issued* leaf = &pki_.leaf;
    const std::string* chainPem = &pki_.intermediate.certPem;
    switch (options_.leaf) {
        case Leaf::Good: break;
        case Leaf::WrongName: leaf = &pki_.wrongNameLeaf; break;
        case Leaf::Expired: leaf = &pki_.expiredLeaf; break;
        case Leaf::SecondRoot:
            leaf = &pki_.secondRootLeaf;
            chainPem = &pki_.secondRoot.certPem;
            break;
    }
    X509* cert = ReadCert(leaf->certPem);
    EVP_PKEY* key = ReadKey(leaf->keyPem);
    // The certificate goes in first, so that loading the key also checks that the two match. The
    // context takes its own references, which is why both are freed below whatever the outcome.
    const bool loaded = cert != nullptr && key != nullptr && SSL_CTX_use_certificate(ctx, cert) == 1 &&
                        SSL_CTX_use_PrivateKey(ctx, key) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!loaded) return false;
    if (options_.sendChain) {
        X509* extra = ReadCert(*chainPem);
        // On success the context takes ownership of extra, unlike the leaf, so freeing it here
        // would leave a dangling pointer.
        if (extra == nullptr || SSL_CTX_add_extra_chain_cert(ctx, extra) != 1) return false;
    }

    const int family = options_.ipv6 ? AF_INET6 : AF_INET;
    listenFd_ = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return false;
    const int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The zeroed storage fits either address family and leaves the port at 0, which makes bind()
    // pick a free one; getsockname() then reports which.
    sockaddr_storage storage{};
    socklen_t len = 0;
    if (options_.ipv6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
        a->sin6_family = AF_INET6;
        a->sin6_addr = in6addr_loopback;
        len = sizeof(sockaddr_in6);
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&storage);
        a->sin_family = AF_INET;
        a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        len = sizeof(sockaddr_in);
    }
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&storage), len) != 0 || ::listen(listenFd_, 16) != 0) return false;
    if (::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&storage), &len) != 0) return false;
    port_ = ntohs(options_.ipv6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                                : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    // Must be set before the thread starts, because acceptLoop() returns as soon as it sees false.
    running_ = true;
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void TestGateway::stop() {
    running_ = false;
    // Only the accept thread appends to connectionThreads_, so once it is joined the vector can be
    // walked without a lock.
    if (acceptThread_.joinable()) acceptThread_.join();
    for (std::thread& t : connectionThreads_)
        if (t.joinable()) t.join();
    connectionThreads_.clear();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    if (ctx_ != nullptr) SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
    ctx_ = nullptr;
}

// Call this after the change and with mutex_ released: the mutex is not recursive, so a caller
// still holding it would deadlock.
void TestGateway::notify() {
    { std::lock_guard<std::mutex> lock(mutex_); }
    changed_.notify_all();
}

bool TestGateway::waitFor(const std::function<bool()>& done, int32_t timeoutMillis) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        // The predicate runs unlocked because it may call frames() or rawReceived(), which take
        // mutex_ themselves.
        lock.unlock();
        if (done()) return true;
        lock.lock();
        // Each wait is capped at 20 ms, so a change signalled between the check and the wait is
        // still picked up by the next check.
        if (changed_.wait_until(lock, std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(20))) ==
                std::cv_status::timeout &&
            std::chrono::steady_clock::now() >= until) {
            lock.unlock();
            // A last check at the deadline lets a change during the final wait count. With a
            // timeout of 0, done() is tried at most twice.
            return done();
        }
    }
}

void TestGateway::sendRecord(const Bytes& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Entries are never removed: each connection walks the script with its own index, so a later
    // connection gets it from the start. large_ is different, as connections share it and a chunk
    // goes out once.
    script_.push_back(bytes);
}

void TestGateway::queueLarge(const Bytes& frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    large_.push_back(frame);
}

// A connection remembers the counter's value after its handshake and ends when it differs, so
// connections made later stay open.
void TestGateway::closeAll() { closeGeneration_.fetch_add(1); }

std::vector<ReceivedFrame> TestGateway::frames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

Bytes TestGateway::rawReceived() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return raw_;
}

void TestGateway::acceptLoop() {
    while (running_.load()) {
        pollfd p{listenFd_, POLLIN, 0};
        // The timeout bounds how long stop() waits for this thread; a blocking accept would hold
        // it until the next client.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Counted before the handshake, so a client that rejects the certificate raises accepted()
        // but not handshakes().
        ++accepted_;
        notify();
        connectionThreads_.emplace_back([this, fd] {
            if (options_.silentHello)
                serveSilent(fd);
            else
                serve(fd);
            ::close(fd);
            notify();
        });
    }
}

void TestGateway::serveSilent(int fd) {
    uint8_t chunk[4096];
    while (running_.load()) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            raw_.insert(raw_.end(), chunk, chunk + n);
        }
        notify();
    }
}

void TestGateway::serve(int fd) {
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    SSL_set_fd(ssl, fd);
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (SSL_accept(ssl) != 1) {
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    ++handshakes_;
    notify();
    const uint32_t generation = closeGeneration_.load();
    size_t scripted = 0;
    Bytes held;
    auto write = [&](const Bytes& bytes) { return SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size())) > 0; };
    bool open = true;
    while (open && running_.load() && closeGeneration_.load() == generation) {
        // The script's new entries.
        std::vector<Bytes> due;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Entries are copied out so that mutex_ is not held during SSL_write, which can block
            // on a slow client.
            for (; scripted < script_.size(); ++scripted) due.push_back(script_[scripted]);
        }
        for (const Bytes& b : due)
            if (!write(b)) open = false;
        pollfd p{fd, POLLIN, 0};
        // Decrypted bytes left inside the SSL object are invisible to poll(), so they must skip it
        // or they would wait for new traffic. The 20 ms limit also sets how soon new script
        // entries are noticed.
        if (SSL_pending(ssl) == 0 && ::poll(&p, 1, 20) <= 0) continue;
        uint8_t chunk[16384];
        const int n = SSL_read(ssl, chunk, sizeof chunk);
        if (n <= 0) {
            const int code = SSL_get_error(ssl, n);
            if (code == SSL_ERROR_WANT_READ) continue;
            break;
        }
        held.insert(held.end(), chunk, chunk + n);
        // Reads need not line up with frames. If held has 30 bytes and the first length is 22, one
        // frame is taken and 8 bytes wait for more.
        while (held.size() >= 6) {
            const int32_t length = Int32At(held.data());
            // A length of 0 would never advance this loop, and a negative one would turn into a
            // huge size_t below.
            if (length < 6) {
                open = false;
                break;
            }
            if (held.size() < static_cast<size_t>(length)) break;
            ReceivedFrame frame;
            frame.length = length;
            frame.id = static_cast<int16_t>((held[4] << 8) | held[5]);
            frame.body.assign(held.begin() + 6, held.begin() + length);
            held.erase(held.begin(), held.begin() + length);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                frames_.push_back(frame);
            }
            notify();
            if (frame.id != 1 || frame.body.size() < 16) continue;
            const int64_t ticks = Int64At(frame.body.data());
            // Ticks 1 and 2 are commands and work even with answerPings off. With no chunk queued,
            // ticks 1 gets no answer.
            if (ticks == 1) {
                Bytes next;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (!large_.empty()) {
                        next = large_.front();
                        large_.pop_front();
                    }
                }
                if (!next.empty() && !write(next)) open = false;
            } else if (ticks == 2) {
                // Complete frames already in held are still handled before the outer loop ends.
                open = false;
            } else if (options_.answerPings) {
                Bytes body = BigEndian64(ticks);
                const Bytes clock = BigEndian64(TicksSince1970());
                body.insert(body.end(), clock.begin(), clock.end());
                if (!write(MakeFrame(2, body))) open = false;
            }
        }
    }
    SSL_shutdown(ssl);
    SSL_free(ssl);
    ERR_clear_error();
}

}  // namespace test_peers
