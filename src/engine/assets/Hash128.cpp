#include "engine/assets/Hash128.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>

namespace engine {

namespace {

// The library's one-time set-up keeps state of the thread that runs it; run it at start-up on the main
// thread rather than on whichever loader thread hashes first (that thread's state would outlive it).
const bool g_cryptoReady = OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr) == 1;

}  // namespace

Hash128 Hash128::Compute(const void* data, size_t size) {
  Hash128 h;
  if (!g_cryptoReady) return h;
  unsigned int length = 0;
  unsigned char digest[EVP_MAX_MD_SIZE];
  if (EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr) == 1 && length == 16) std::memcpy(h.bytes, digest, 16);
  return h;
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool Hash128::TryParse(std::string_view hex, Hash128& out) {
  if (hex.size() != 32) return false;
  Hash128 h;
  for (size_t i = 0; i < 16; ++i) {
    int hi = hexDigit(hex[2 * i]);
    int lo = hexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    h.bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  out = h;
  return true;
}

Hash128 Hash128::Parse(std::string_view hex) {
  Hash128 h;
  TryParse(hex, h);
  return h;
}

std::string Hash128::ToString() const {
  static const char* kDigits = "0123456789abcdef";
  std::string s(32, '0');
  for (size_t i = 0; i < 16; ++i) {
    s[2 * i] = kDigits[bytes[i] >> 4];
    s[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  return s;
}

bool Hash128::isValid() const {
  for (uint8_t b : bytes)
    if (b != 0) return true;
  return false;
}

}  // namespace engine
