/*
 * Wraps OpenSSL X.509 objects in a shared, reference-counted value type and verifies chains of
 * them. Certificates enter either through PEM parsing, which already yields an owned reference, or
 * through FromHandle, which adds one to a borrowed handle. The accessors give an empty result for
 * an empty certificate or a failed conversion. Both public verification functions build a
 * temporary X509_STORE, pass it to the local Verify and free it afterwards, so no trust state is
 * kept between calls.
 */
#include "platform/net/Certificate.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <ctime>

namespace platform::tls {

namespace {

// The text lives in the memory BIO's own buffer, so it is copied into the string before BIO_free.
// The RFC 2253 form lists the name's parts in reverse order of their encoding.
std::string NameText(const X509_NAME* name) {
    if (name == nullptr) return {};
    BIO* bio = BIO_new(BIO_s_mem());
    if (bio == nullptr) return {};
    X509_NAME_print_ex(bio, name, 0, XN_FLAG_RFC2253);
    char* data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    std::string text(data != nullptr ? data : "", static_cast<size_t>(len > 0 ? len : 0));
    BIO_free(bio);
    return text;
}

// Drops one reference per element along with the stack itself, so each element must own a
// reference. ToStack takes them.
struct StackDeleter {
    void operator()(STACK_OF(X509) * s) const { sk_X509_pop_free(s, X509_free); }
};
using Stack = std::unique_ptr<STACK_OF(X509), StackDeleter>;

Stack ToStack(const std::vector<Certificate>& certs) {
    Stack s(sk_X509_new_null());
    for (const Certificate& c : certs) {
        if (c.empty()) continue;
        X509_up_ref(c.handle());
        sk_X509_push(s.get(), c.handle());
    }
    return s;
}

// Borrows `store`; the caller frees it. A failure to set up gives ok == false with a fixed text,
// while a failed verification gives the library's reason.
ChainResult Verify(X509_STORE* store, const Certificate& leaf, const std::vector<Certificate>& untrusted, uint32_t flags) {
    ChainResult result;
    if (leaf.empty() || store == nullptr) {
        result.error = "no certificate";
        return result;
    }
    Stack chain = ToStack(untrusted);
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    // The context only borrows the untrusted stack, so `chain` must outlive it; it does, since the
    // context is freed before the function returns.
    if (ctx == nullptr || X509_STORE_CTX_init(ctx, store, leaf.handle(), chain.get()) != 1) {
        X509_STORE_CTX_free(ctx);
        result.error = "verification context";
        return result;
    }
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx);
    unsigned long f = 0;
    if ((flags & VerifyIgnoreTime) != 0) f |= X509_V_FLAG_NO_CHECK_TIME;
    if ((flags & VerifyPartialChain) != 0) f |= X509_V_FLAG_PARTIAL_CHAIN;
    // The parameters belong to the context and must be set before X509_verify_cert runs. With
    // flags == 3 both library flags are set; with 0 the defaults stay untouched.
    if (f != 0) X509_VERIFY_PARAM_set_flags(param, f);
    // The call can also return a negative value on an internal error, so only exactly 1 counts as
    // success.
    result.ok = X509_verify_cert(ctx) == 1;
    if (!result.ok) result.error = X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx));
    if (STACK_OF(X509)* built = X509_STORE_CTX_get0_chain(ctx)) {
        // The built chain belongs to the context. FromHandle takes a reference on each
        // certificate, which keeps the result valid after the context is freed.
        for (int i = 0; i < sk_X509_num(built); ++i) result.chain.push_back(Certificate::FromHandle(sk_X509_value(built, i)));
    }
    X509_STORE_CTX_free(ctx);
    return result;
}

}  // namespace

Certificate Certificate::FromHandle(x509_st* cert) {
    Certificate c;
    if (cert == nullptr) return c;
    X509_up_ref(cert);
    // The deleter gives back the reference taken just above; without that one, the caller's own
    // would be released.
    c.cert_ = std::shared_ptr<x509_st>(cert, X509_free);
    return c;
}

std::vector<Certificate> Certificate::AllFromPem(std::string_view pem) {
    std::vector<Certificate> out;
    if (pem.empty()) return out;
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (bio == nullptr) return out;
    // Stops at the end of the text or at the first block that can't be read, keeping what came
    // before it. Each certificate arrives with its own reference, so none is added here.
    while (X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        Certificate c;
        c.cert_ = std::shared_ptr<x509_st>(x, X509_free);
        out.push_back(std::move(c));
    }
    BIO_free(bio);
    // The read that ends the loop leaves an error in the thread's OpenSSL queue, even at a normal
    // end of text. Left there, it could be taken for the cause of a later failure.
    ERR_clear_error();
    return out;
}

Certificate Certificate::FromPem(std::string_view pem) {
    std::vector<Certificate> all = AllFromPem(pem);
    return all.empty() ? Certificate() : all.front();
}

std::string Certificate::Subject() const { return cert_ ? NameText(X509_get_subject_name(cert_.get())) : std::string(); }
std::string Certificate::Issuer() const { return cert_ ? NameText(X509_get_issuer_name(cert_.get())) : std::string(); }

std::string Certificate::SerialNumber() const {
    if (!cert_) return {};
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert_.get()), nullptr);
    if (bn == nullptr) return {};
    // Digits come in whole bytes, so serial 10 gives "0A". The library allocates the buffer, hence
    // OPENSSL_free.
    char* hex = BN_bn2hex(bn);
    std::string text(hex != nullptr ? hex : "");
    OPENSSL_free(hex);
    BN_free(bn);
    return text;
}

std::string Certificate::NotAfter() const {
    if (!cert_) return {};
    std::tm tm{};
    // The converted time is in UTC and strftime applies no zone, which is what makes the literal Z
    // correct.
    if (ASN1_TIME_to_tm(X509_get0_notAfter(cert_.get()), &tm) != 1) return {};
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%SZ", &tm);
    return text;
}

std::vector<uint8_t> Certificate::PublicKeyDer() const {
    std::vector<uint8_t> out;
    if (!cert_) return out;
    X509_PUBKEY* key = X509_get_X509_PUBKEY(cert_.get());
    // The first call only measures. The second writes and advances the pointer it is given, so it
    // gets the copy `p`.
    const int len = i2d_X509_PUBKEY(key, nullptr);
    if (len <= 0) return out;
    out.resize(static_cast<size_t>(len));
    unsigned char* p = out.data();
    i2d_X509_PUBKEY(key, &p);
    return out;
}

std::vector<uint8_t> Certificate::Der() const {
    std::vector<uint8_t> out;
    if (!cert_) return out;
    const int len = i2d_X509(cert_.get(), nullptr);
    if (len <= 0) return out;
    out.resize(static_cast<size_t>(len));
    unsigned char* p = out.data();
    i2d_X509(cert_.get(), &p);
    return out;
}

bool Certificate::MatchesHost(std::string_view host) const {
    // An empty host is refused first because the library takes length 0 to mean a terminated
    // string and would measure it itself. Error results are negative and count as no match.
    return cert_ && !host.empty() && X509_check_host(cert_.get(), host.data(), host.size(), 0, nullptr) == 1;
}

bool Certificate::MatchesIp(const IpAddress& address) const {
    // Compares raw bytes, 4 or 16 of them according to the family, not text.
    return cert_ && X509_check_ip(cert_.get(), address.bytes.data(), static_cast<size_t>(address.size()), 0) == 1;
}

ChainResult VerifyChain(const Certificate& leaf, const std::vector<Certificate>& untrusted,
                        const std::vector<Certificate>& anchors, uint32_t flags) {
    X509_STORE* store = X509_STORE_new();
    // The store takes its own reference on each anchor. With no anchors nothing is trusted, so
    // verification fails.
    for (const Certificate& a : anchors)
        if (!a.empty()) X509_STORE_add_cert(store, a.handle());
    ChainResult result = Verify(store, leaf, untrusted, flags);
    X509_STORE_free(store);
    return result;
}

ChainResult VerifyWithPlatformStore(const Certificate& leaf, const std::vector<Certificate>& untrusted,
                                    const std::string& trustFile, uint32_t flags) {
    X509_STORE* store = X509_STORE_new();
    const bool loaded = trustFile.empty() ? X509_STORE_set_default_paths(store) == 1
                                          : X509_STORE_load_file(store, trustFile.c_str()) == 1;
    ChainResult result;
    if (loaded) {
        result = Verify(store, leaf, untrusted, flags);
    } else {
        result.error = "trust store not loaded: " + (trustFile.empty() ? std::string("system") : trustFile);
    }
    X509_STORE_free(store);
    // Clears what loading or verifying left in the queue; result.error is already a separate
    // string.
    ERR_clear_error();
    return result;
}

}  // namespace platform::tls
