/*
 * Runs an OpenSSL client session whose raw bytes pass through a custom BIO to the caller's
 * Transport. The constructor prepares the session, Handshake must succeed before Read or Write
 * will work, and the same BIO callbacks serve all three. During the handshake OpenSSL calls back
 * into verifyPeer, which gathers findings on the server's certificate and lets the hook decide.
 * The handshaking_ flag tells the read callback whether missing bytes mean failure or a later
 * retry.
 */
#include "platform/net/TlsClient.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <mutex>

#include "platform/net/IpAddress.h"

namespace platform::tls {

namespace {

// Reports the oldest queued error, usually the nearest to the cause, and discards the rest. With
// an empty queue the bare `what` is returned.
std::string LastError(const char* what) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return what;
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

// The BIO that hands the TLS library's raw bytes to the client's transport.
int BioWrite(BIO* bio, const char* data, int len) {
    auto* client = static_cast<TlsClient*>(BIO_get_data(bio));
    BIO_clear_retry_flags(bio);
    if (client == nullptr || len < 0) return -1;
    // The transport takes all bytes or fails, so there is no partial count to report.
    return client->transport().Write(reinterpret_cast<const uint8_t*>(data), len) ? len : -1;
}

int BioRead(BIO* bio, char* data, int len) {
    auto* client = static_cast<TlsClient*>(BIO_get_data(bio));
    // A retry flag left from an earlier call would make a real failure look like a request to try
    // again.
    BIO_clear_retry_flags(bio);
    if (client == nullptr || len <= 0) return -1;
    const int32_t n = client->transport().Read(reinterpret_cast<uint8_t*>(data), len);
    if (n > 0) return n;
    // Nothing yet: outside the handshake the caller comes back with a whole record; during it nothing
    // within the transport's wait fails the handshake.
    if (n == 0 && !client->handshaking()) BIO_set_retry_read(bio);
    return -1;
}

// The library flushes after writing handshake messages and needs a success for it, though nothing
// is buffered here. Other commands are answered as unsupported.
long BioCtrl(BIO*, int cmd, long, void*) { return cmd == BIO_CTRL_FLUSH ? 1 : 0; }

int BioCreate(BIO* bio) {
    // OpenSSL refuses to read or write through a BIO that isn't marked as initialised.
    BIO_set_init(bio, 1);
    return 1;
}

BIO_METHOD* TransportMethod() {
    // Built once, on first use, and shared by every client; what differs per client is the pointer
    // kept in each BIO's data.
    static BIO_METHOD* method = [] {
        BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "game transport");
        BIO_meth_set_write(m, BioWrite);
        BIO_meth_set_read(m, BioRead);
        BIO_meth_set_ctrl(m, BioCtrl);
        BIO_meth_set_create(m, BioCreate);
        return m;
    }();
    return method;
}

// Replaces the library's own chain verification entirely, so verifyPeer's return value is the
// whole verdict.
int VerifyCallback(X509_STORE_CTX* storeCtx, void* arg) { return static_cast<TlsClient*>(arg)->verifyPeer(storeCtx); }

}  // namespace

TlsClient::TlsClient(Transport& transport, Options options) : transport_(transport), options_(std::move(options)) {
    ctx_ = SSL_CTX_new(TLS_client_method());
    // An early return leaves ssl_ null, which the other methods check for.
    if (ctx_ == nullptr) return;
    SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
    SSL_CTX_set_max_proto_version(ctx_, TLS1_2_VERSION);
    // With SSL_VERIFY_PEER a rejected certificate aborts the handshake; without it a client would
    // carry on.
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_cert_verify_callback(ctx_, VerifyCallback, this);
    ssl_ = SSL_new(ctx_);
    if (ssl_ == nullptr) return;
    BIO* bio = BIO_new(TransportMethod());
    // The BIO and the verify callback both hold `this`, so the object must stay at one address;
    // copying is deleted.
    BIO_set_data(bio, this);
    // One BIO serves both directions. The session takes ownership of it, and SSL_free releases it.
    SSL_set_bio(ssl_, bio, bio);
    SSL_set_connect_state(ssl_);
    // An address literal is no server name.
    if (!options_.serverName.empty() && !IpAddress::Parse(options_.serverName))
        SSL_set_tlsext_host_name(ssl_, options_.serverName.c_str());
}

TlsClient::~TlsClient() {
    if (ssl_ != nullptr) SSL_free(ssl_);
    if (ctx_ != nullptr) SSL_CTX_free(ctx_);
}

int TlsClient::verifyPeer(void* storeCtxPtr) {
    auto* storeCtx = static_cast<X509_STORE_CTX*>(storeCtxPtr);
    const Certificate leaf = Certificate::FromHandle(X509_STORE_CTX_get0_cert(storeCtx));
    std::vector<Certificate> chain;
    if (STACK_OF(X509)* sent = X509_STORE_CTX_get0_untrusted(storeCtx))
        for (int i = 0; i < sk_X509_num(sent); ++i) chain.push_back(Certificate::FromHandle(sk_X509_value(sent, i)));
    // Findings add up as bits: an untrusted chain (4) with a wrong name (2) gives 6.
    uint32_t errors = PolicyNone;
    if (leaf.empty()) {
        errors |= RemoteCertificateNotAvailable;
    } else {
        if (!VerifyWithPlatformStore(leaf, chain, options_.trustFile, VerifyNone).ok) errors |= RemoteCertificateChainErrors;
        const std::optional<IpAddress> literal = IpAddress::Parse(options_.serverName);
        const bool named = literal ? leaf.MatchesIp(*literal) : leaf.MatchesHost(options_.serverName);
        if (!named) errors |= RemoteCertificateNameMismatch;
    }
    // A hook has the last word and may accept despite errors. Without one, only a certificate with
    // no findings passes.
    const bool accepted = options_.verify ? options_.verify(leaf, chain, errors) : errors == PolicyNone;
    if (!accepted) X509_STORE_CTX_set_error(storeCtx, X509_V_ERR_APPLICATION_VERIFICATION);
    return accepted ? 1 : 0;
}

bool TlsClient::Handshake(std::string* error) {
    if (ssl_ == nullptr) {
        if (error != nullptr) *error = "no TLS context";
        return false;
    }
    handshaking_ = true;
    // SSL_get_error and LastError both look at the thread's queue, so entries from earlier work
    // must go before each operation.
    ERR_clear_error();
    const int rc = SSL_do_handshake(ssl_);
    handshaking_ = false;
    if (rc == 1) {
        encrypted_ = true;
        return true;
    }
    if (error != nullptr) *error = LastError("handshake failed");
    ERR_clear_error();
    return false;
}

int32_t TlsClient::Read(uint8_t* buffer, int32_t count, std::string* error) {
    // An empty request gives 0 once encrypted and -1 before that.
    if (ssl_ == nullptr || !encrypted_ || count <= 0) return count <= 0 && encrypted_ ? 0 : -1;
    ERR_clear_error();
    const int n = SSL_read(ssl_, buffer, count);
    if (n > 0) return n;
    const int code = SSL_get_error(ssl_, n);
    // This follows from the retry flag BioRead sets when the transport has nothing yet; the caller
    // can simply call again later.
    if (code == SSL_ERROR_WANT_READ || code == SSL_ERROR_WANT_WRITE) return 0;
    // An orderly close by the peer queues no error, so it gets a fixed text.
    if (error != nullptr) *error = code == SSL_ERROR_ZERO_RETURN ? std::string("closed by the peer") : LastError("read failed");
    ERR_clear_error();
    return -1;
}

// These bytes have already left the transport, so waiting for the socket to become readable would
// not reveal them.
int32_t TlsClient::Pending() const { return ssl_ != nullptr ? SSL_pending(ssl_) : 0; }

bool TlsClient::Write(const uint8_t* buffer, int32_t count, std::string* error) {
    if (ssl_ == nullptr || !encrypted_) {
        if (error != nullptr) *error = "not encrypted";
        return false;
    }
    if (count <= 0) return true;
    ERR_clear_error();
    size_t written = 0;
    // One call may produce several transport writes, as a record holds at most 16384 bytes: 20000
    // bytes go out as 16384 and 3616.
    if (SSL_write_ex(ssl_, buffer, static_cast<size_t>(count), &written) == 1 && written == static_cast<size_t>(count))
        return true;
    if (error != nullptr) *error = LastError("write failed");
    ERR_clear_error();
    return false;
}

std::string TlsClient::Protocol() const { return ssl_ != nullptr && encrypted_ ? SSL_get_version(ssl_) : std::string(); }

}  // namespace platform::tls
