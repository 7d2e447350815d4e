/*
 * Encrypts and decrypts small buffers through OpenSSL's EVP interface, with nonce, ciphertext and
 * tag laid out in one vector. Each step runs only if the ones before it succeeded, and the context
 * is freed on every return path. Seal logs its failures, while Open just returns no value.
 */
#include "platform/Sealing.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/log/Log.h"
#include "platform/Crypto.h"

namespace platform::Sealing {

namespace {
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;
}  // namespace

std::optional<std::vector<uint8_t>> Seal(const std::vector<uint8_t>& key, const uint8_t* clear, size_t len) {
    if (key.size() != kKeySize) {
        engine::Debug::LogError("Seal: key of wrong size");
        return std::nullopt;
    }
    // GCM ciphertext is as long as the clear text, so 5 bytes seal to 12 + 5 + 16 = 33.
    std::vector<uint8_t> out(kNonceSize + len + kTagSize);
    // The nonce goes straight to the front of the output, where the cipher setup reads it. A nonce
    // used twice under one key breaks GCM, so without random bytes nothing is sealed.
    if (!Crypto::SecureRandomBytes(out.data(), kNonceSize)) return std::nullopt;
    Ctx ctx(EVP_CIPHER_CTX_new());
    int n = 0;
    // The cipher is chosen first, then the nonce length, and only then are key and nonce given,
    // since the length must be known by that time.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), out.data()) == 1;
    if (ok && len > 0) ok = EVP_EncryptUpdate(ctx.get(), out.data() + kNonceSize, &n, clear, static_cast<int>(len)) == 1;
    int tail = 0;
    if (ok) ok = EVP_EncryptFinal_ex(ctx.get(), out.data() + kNonceSize + n, &tail) == 1;
    if (ok)
        ok = EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), out.data() + kNonceSize + len) ==
             1;
    if (!ok) {
        engine::Debug::LogError("Seal: encryption failed");
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<uint8_t>> Open(const std::vector<uint8_t>& key, const uint8_t* sealed, size_t len) {
    // The length check also keeps the subtraction below from wrapping; exactly 28 bytes is a
    // sealed empty value.
    if (key.size() != kKeySize || len < kNonceSize + kTagSize) return std::nullopt;
    size_t clearLen = len - kNonceSize - kTagSize;
    std::vector<uint8_t> out(clearLen);
    Ctx ctx(EVP_CIPHER_CTX_new());
    int n = 0;
    std::vector<uint8_t> tag(sealed + kNonceSize + clearLen, sealed + len);
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), sealed) == 1;
    if (ok && clearLen > 0)
        ok = EVP_DecryptUpdate(ctx.get(), out.data(), &n, sealed + kNonceSize, static_cast<int>(clearLen)) == 1;
    if (ok) ok = EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) == 1;
    int tail = 0;
    // The tag set above is compared here. Until this succeeds the bytes in out are
    // unauthenticated, so they are not returned before it.
    if (ok) ok = EVP_DecryptFinal_ex(ctx.get(), out.data() + n, &tail) == 1;
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace platform::Sealing
