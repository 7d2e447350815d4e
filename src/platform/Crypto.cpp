/*
 * Wraps OpenSSL for SHA-512 digests, strict Base64 and random bytes. Digests come either from a
 * one-shot function or from a hasher that keeps one context and restarts it for each computation.
 * Failures of the library in digests and random bytes are logged and leave a zeroed output;
 * malformed Base64 gives nullopt without a log entry. Lengths that OpenSSL takes as int are split
 * or checked first.
 */
#include "platform/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <string>

#include "engine/log/Log.h"

namespace platform::Crypto {

namespace {

// The SHA-512 implementation, fetched once for the process (an explicit fetch spares every digest the
// library's name look-up).
const EVP_MD* Sha512Md() {
    static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA512", nullptr);
    // The fetch runs only once even if it fails; from then on each call falls back to the built-in
    // EVP_sha512().
    return md != nullptr ? md : EVP_sha512();
}

std::string LibraryError() {
    // Takes the oldest queued error, which is usually the root cause. The rest of the queue is
    // cleared below so that leftovers are not reported with a later, unrelated failure.
    unsigned long code = ERR_get_error();
    if (code == 0) return "unknown error";
    char text[256];
    ERR_error_string_n(code, text, sizeof(text));
    ERR_clear_error();
    return text;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsSkippedSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

Sha512Hasher::Sha512Hasher() : ctx_(EVP_MD_CTX_new()) {
    if (ctx_ == nullptr) engine::Debug::LogError("Crypto: cannot create a digest context: " + LibraryError());
}

Sha512Hasher::~Sha512Hasher() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_)); }

// out must have room for kSha512Size bytes. EVP_DigestInit_ex restarts the context, so one hasher
// can serve many computations in turn, but two threads must not use the same one at once.
bool Sha512Hasher::Compute(const uint8_t* data, size_t len, uint8_t* out) {
    auto* ctx = static_cast<EVP_MD_CTX*>(ctx_);
    unsigned int outLen = 0;
    if (ctx != nullptr && EVP_DigestInit_ex(ctx, Sha512Md(), nullptr) == 1 && EVP_DigestUpdate(ctx, data, len) == 1 &&
        EVP_DigestFinal_ex(ctx, out, &outLen) == 1 && outLen == kSha512Size) {
        return true;
    }
    std::memset(out, 0, kSha512Size);
    engine::Debug::LogError("Crypto: SHA-512 failed: " + LibraryError());
    return false;
}

bool Sha512Hasher::Compute(std::initializer_list<std::span<const uint8_t>> parts, uint8_t* out) {
    auto* ctx = static_cast<EVP_MD_CTX*>(ctx_);
    bool ok = ctx != nullptr && EVP_DigestInit_ex(ctx, Sha512Md(), nullptr) == 1;
    // The parts are hashed as if joined: "ab" and "c" give the digest of "abc", with no trace of
    // where one ends. Empty spans are skipped, as their data pointer may be null; after a failure
    // the remaining parts are passed over.
    for (const std::span<const uint8_t>& part : parts)
        if (ok && !part.empty()) ok = EVP_DigestUpdate(ctx, part.data(), part.size()) == 1;
    unsigned int outLen = 0;
    if (ok && EVP_DigestFinal_ex(ctx, out, &outLen) == 1 && outLen == kSha512Size) return true;
    std::memset(out, 0, kSha512Size);
    engine::Debug::LogError("Crypto: SHA-512 failed: " + LibraryError());
    return false;
}

Sha512Digest Sha512(const uint8_t* data, size_t len) {
    Sha512Digest out{};
    unsigned int outLen = 0;
    if (EVP_Digest(data, len, out.data(), &outLen, Sha512Md(), nullptr) != 1 || outLen != kSha512Size) {
        out.fill(0);
        engine::Debug::LogError("Crypto: SHA-512 failed: " + LibraryError());
    }
    return out;
}

std::string Base64Encode(const uint8_t* data, size_t len) {
    if (len == 0) return {};
    std::string out(4 * ((len + 2) / 3), '\0');
    // EVP_EncodeBlock takes an int length; split longer inputs at a multiple of 3 bytes.
    constexpr size_t kChunk = size_t{3} << 28;
    // Only the last chunk may have a length that is not a multiple of 3, so "=" padding can appear
    // only at the very end. EVP_EncodeBlock also writes a terminating zero after each block; the
    // next chunk overwrites it, and the last one falls on the string's own terminator.
    size_t written = 0;
    for (size_t done = 0; done < len;) {
        const size_t n = len - done < kChunk ? len - done : kChunk;
        written += static_cast<size_t>(
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written), data + done, static_cast<int>(n)));
        done += n;
    }
    out.resize(written);
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!IsSkippedSpace(c)) clean.push_back(c);
    if (clean.size() % 4 != 0) return std::nullopt;
    if (clean.empty()) return std::vector<uint8_t>{};
    size_t padding = 0;
    if (clean[clean.size() - 1] == '=') ++padding;
    if (clean[clean.size() - 2] == '=') ++padding;
    // Refuses an ending such as "TQ=A", where the single "=" counted is not the last character.
    if (padding == 1 && clean[clean.size() - 2] == '=') return std::nullopt;
    // Everything before the padding must come from the alphabet, so an "=" further forward is
    // refused too.
    for (size_t i = 0; i + padding < clean.size(); ++i)
        if (!IsBase64Char(clean[i])) return std::nullopt;
    if (clean.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;

    std::vector<uint8_t> out(clean.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                  static_cast<int>(clean.size()));
    // EVP_DecodeBlock counts padding as zero bytes, so a valid text yields exactly 3 bytes for
    // every 4 characters.
    if (n < 0 || static_cast<size_t>(n) != out.size()) return std::nullopt;
    // Drops those padding bytes: "TQ==" decodes to 3 bytes, and with padding 2 only the first,
    // "M", remains.
    out.resize(out.size() - padding);
    return out;
}

bool SecureRandomBytes(uint8_t* out, size_t len) {
    size_t done = 0;
    while (done < len) {
        // RAND_bytes takes an int length, so a request is served in pieces of at most 2^30 bytes.
        const size_t n = len - done < size_t{1} << 30 ? len - done : size_t{1} << 30;
        if (RAND_bytes(out + done, static_cast<int>(n)) != 1) {
            // Clears the whole buffer, including pieces already filled, so a failure never leaves
            // partly random output. The caller must still check the result, since zeros are not
            // usable as random data.
            std::memset(out, 0, len);
            engine::Debug::LogError("Crypto: the secure random generator failed: " + LibraryError());
            return false;
        }
        done += n;
    }
    return true;
}

}  // namespace platform::Crypto
