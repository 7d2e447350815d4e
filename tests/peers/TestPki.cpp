/*
 * Builds a small certificate hierarchy in memory with OpenSSL and keeps it as PEM text. The
 * constructor has Make() create each certificate, issuers before what they sign, then converts the
 * pairs to strings through Keep() and frees the OpenSSL objects, so a finished TestPki holds only
 * strings. writeTrustFile() saves the trusted certificates for a client to load.
 */
#include "TestPki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace test_peers {

namespace {

std::string ToPem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    // The buffer belongs to the BIO and has no terminator, so the text is copied by length before
    // BIO_free().
    std::string text(data, static_cast<size_t>(len));
    BIO_free(bio);
    return text;
}

std::string ToPem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    // With no cipher given the key is written unencrypted, so it can be read back without a
    // passphrase.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<size_t>(len));
    BIO_free(bio);
    return text;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr) throw std::runtime_error("certificate extension");
    // X509_add_ext() stores a copy, so the extension is still freed here; -1 appends it.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

struct Made {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
};

// A certificate for `cn`, issued by `issuer` (itself when none), valid from `fromDays` to `toDays`
// (relative to now).
Made Make(const char* cn, const Made* issuer, bool ca, const char* altNames, long serial, long fromDays, long toDays) {
    Made m;
    m.key = EVP_EC_gen("P-256");
    m.cert = X509_new();
    // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(m.cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(m.cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(m.cert), fromDays * 86400);
    X509_gmtime_adj(X509_getm_notAfter(m.cert), toDays * 86400);
    X509_set_pubkey(m.cert, m.key);
    X509_NAME* name = X509_get_subject_name(m.cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Test Peers"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    // Without an issuer the certificate names and signs itself. Otherwise the issuer must already
    // be complete, as its subject and key identifier are read here.
    X509* issuerCert = issuer != nullptr ? issuer->cert : m.cert;
    EVP_PKEY* issuerKey = issuer != nullptr ? issuer->key : m.key;
    X509_set_issuer_name(m.cert, X509_get_subject_name(issuerCert));
    // Must come before the authority identifier: a self-signed certificate is its own issuer, and
    // that identifier is taken from this one.
    AddExtension(m.cert, issuerCert, NID_subject_key_identifier, "hash");
    AddExtension(m.cert, issuerCert, NID_authority_key_identifier, "keyid:always");
    if (ca) {
        AddExtension(m.cert, issuerCert, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(m.cert, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(m.cert, issuerCert, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(m.cert, issuerCert, NID_key_usage, "critical,digitalSignature");
        AddExtension(m.cert, issuerCert, NID_ext_key_usage, "serverAuth");
        // Leaves need a non-null altNames; the roots and the intermediate pass null and never get
        // here.
        AddExtension(m.cert, issuerCert, NID_subject_alt_name, altNames);
    }
    // The signature covers everything set above, so signing has to stay last.
    if (X509_sign(m.cert, issuerKey, EVP_sha256()) <= 0) throw std::runtime_error("certificate signing");
    return m;
}

TestPki::Issued Keep(const Made& m) { return TestPki::Issued{ToPem(m.cert), ToPem(m.key)}; }

void Free(Made& m) {
    X509_free(m.cert);
    EVP_PKEY_free(m.key);
}

}  // namespace

TestPki::TestPki() {
    const char* names = "DNS:localhost,IP:127.0.0.1,IP:::1";
    Made r = Make("Test Peers Root", nullptr, true, nullptr, 1, -1, 3650);
    Made i = Make("Test Peers Intermediate", &r, true, nullptr, 2, -1, 3650);
    Made l = Make("localhost", &i, false, names, 3, -1, 365);
    Made w = Make("wrong.example", &i, false, "DNS:wrong.example", 4, -1, 365);
    // Same names and issuer as the good leaf, but valid from 30 days ago until yesterday, so only
    // the dates can make a client refuse it.
    Made e = Make("localhost", &i, false, names, 5, -30, -1);
    Made r2 = Make("Test Peers Second Root", nullptr, true, nullptr, 6, -1, 3650);
    Made l2 = Make("localhost", &r2, false, names, 7, -1, 365);
    root = Keep(r);
    intermediate = Keep(i);
    leaf = Keep(l);
    wrongNameLeaf = Keep(w);
    expiredLeaf = Keep(e);
    secondRoot = Keep(r2);
    secondRootLeaf = Keep(l2);
    for (Made* m : {&r, &i, &l, &w, &e, &r2, &l2}) Free(*m);
}

TestPki::~TestPki() = default;

bool TestPki::writeTrustFile(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const std::string text = trustPem();
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose() runs even after a short write, and its result counts because buffered bytes may
    // fail to reach the disk only at this point.
    return std::fclose(f) == 0 && ok;
}

}  // namespace test_peers
