#pragma once
// X.509 certificates for the TLS client: read from PEM text, their names and dates for log lines, their
// public keys (DER SubjectPublicKeyInfo) for pinning, and chain verification against given anchors or
// against the platform's trust store.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/IpAddress.h"

struct x509_st;

namespace platform::tls {

class Certificate {
public:
    Certificate() = default;
    // Takes a reference of its own on `cert`.
    static Certificate FromHandle(x509_st* cert);
    // The first certificate of the PEM text; an empty one when there is none.
    static Certificate FromPem(std::string_view pem);
    // Every certificate of the PEM text, in order.
    static std::vector<Certificate> AllFromPem(std::string_view pem);

    bool empty() const { return cert_ == nullptr; }
    explicit operator bool() const { return cert_ != nullptr; }
    std::string Subject() const;
    std::string Issuer() const;
    // Upper-case hexadecimal.
    std::string SerialNumber() const;
    // "2027-12-29 13:00:00Z".
    std::string NotAfter() const;
    // The DER SubjectPublicKeyInfo.
    std::vector<uint8_t> PublicKeyDer() const;
    std::vector<uint8_t> Der() const;
    // The certificate names `host` (a DNS name, wildcards as the standard allows).
    bool MatchesHost(std::string_view host) const;
    // The certificate carries `address` among its IP entries.
    bool MatchesIp(const IpAddress& address) const;
    x509_st* handle() const { return cert_.get(); }

private:
    std::shared_ptr<x509_st> cert_;
};

// Verification switches beyond the standard rules.
enum VerifyFlag : uint32_t {
    VerifyNone = 0,
    // Dates are not checked (an expired or not yet valid certificate passes).
    VerifyIgnoreTime = 1,
    // A chain may end at any trusted certificate, not only at a self-signed root.
    VerifyPartialChain = 2,
};

struct ChainResult {
    bool ok = false;
    // The library's reason when not ok.
    std::string error;
    // The chain built, from `leaf` upward (as far as it was built).
    std::vector<Certificate> chain;
};

// Verifies `leaf` with `untrusted` as intermediates it may use and `anchors` as the only trusted ones.
ChainResult VerifyChain(const Certificate& leaf, const std::vector<Certificate>& untrusted,
                        const std::vector<Certificate>& anchors, uint32_t flags);
// Verifies `leaf` against the certificates of the PEM file `trustFile`, or the system's trust store when
// it is empty.
ChainResult VerifyWithPlatformStore(const Certificate& leaf, const std::vector<Certificate>& untrusted,
                                    const std::string& trustFile, uint32_t flags);

}  // namespace platform::tls
