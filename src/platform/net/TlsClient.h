#pragma once
// A TLS 1.2 client over caller-supplied byte buffers: the caller moves the raw bytes between the socket
// and the transport it hands in, so it decides when and on which thread the socket is read and written.
// The server's certificate is judged by a hook that receives the platform's findings (a verification
// against the platform's trust store and the name or address check) as policy-error flags.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/Certificate.h"

struct ssl_st;
struct ssl_ctx_st;

namespace platform::tls {

// The platform's findings on a server certificate (the values are the usual policy-error bits).
enum PolicyErrors : uint32_t {
    PolicyNone = 0,
    RemoteCertificateNotAvailable = 1,
    RemoteCertificateNameMismatch = 2,
    RemoteCertificateChainErrors = 4,
};

// Where the TLS client's raw bytes come from and go to.
class Transport {
public:
    virtual ~Transport() = default;
    // Up to `count` raw bytes into `buffer`: the count, 0 when none are there now, -1 when none will come.
    virtual int32_t Read(uint8_t* buffer, int32_t count) = 0;
    // Takes all `count` raw bytes; false ends the connection.
    virtual bool Write(const uint8_t* buffer, int32_t count) = 0;
};

class TlsClient {
public:
    // The verdict on the server's certificate: its leaf, the chain it sent (leaf first; empty when none)
    // and the platform's findings. True accepts.
    using VerifyHook = std::function<bool(const Certificate& leaf, const std::vector<Certificate>& chain, uint32_t errors)>;

    struct Options {
        // A DNS name (sent as the server name and checked against the certificate) or an address literal
        // (not sent; checked against the certificate's IP entries).
        std::string serverName;
        // A PEM file of trusted certificates for the platform's verification; empty: the system store.
        std::string trustFile;
        VerifyHook verify;
    };

    TlsClient(Transport& transport, Options options);
    ~TlsClient();
    TlsClient(const TlsClient&) = delete;
    TlsClient& operator=(const TlsClient&) = delete;

    // Runs the whole handshake (blocking on the transport's reads); false with the reason.
    bool Handshake(std::string* error = nullptr);
    bool IsEncrypted() const { return encrypted_; }
    // Decrypted bytes into `buffer`: the count, 0 when a whole record is still missing (or carried no
    // application data), -1 when the stream ended or failed (reason in `error`).
    int32_t Read(uint8_t* buffer, int32_t count, std::string* error = nullptr);
    // Decrypted bytes held back by the last read (its record had more than the room given).
    int32_t Pending() const;
    // Encrypts all `count` bytes into the transport; false on failure.
    bool Write(const uint8_t* buffer, int32_t count, std::string* error = nullptr);
    // The negotiated protocol ("TLSv1.2"), empty before the handshake.
    std::string Protocol() const;

    // Internal: the BIO's calls and the verification callback.
    Transport& transport() { return transport_; }
    bool handshaking() const { return handshaking_; }
    int verifyPeer(void* storeCtx);

private:
    Transport& transport_;
    Options options_;
    ssl_ctx_st* ctx_ = nullptr;
    ssl_st* ssl_ = nullptr;
    bool encrypted_ = false;
    bool handshaking_ = false;
};

}  // namespace platform::tls
