#pragma once
// Digests, Base64 and secure random bytes for the game. This helper is the only place outside the engine
// that talks to the crypto library; everything here is safe on any thread (a Sha512Hasher belongs to
// one thread at a time).
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::Crypto {

inline constexpr size_t kSha512Size = 64;
using Sha512Digest = std::array<uint8_t, kSha512Size>;

// A reusable SHA-512 hasher: one context, reset for every digest, so hashing many small inputs
// allocates nothing after construction.
class Sha512Hasher {
public:
    Sha512Hasher();
    ~Sha512Hasher();
    Sha512Hasher(const Sha512Hasher&) = delete;
    Sha512Hasher& operator=(const Sha512Hasher&) = delete;

    // The digest of len bytes at data into out (64 bytes). False (and a logged error) when the library
    // fails; out is then zeroed.
    bool Compute(const uint8_t* data, size_t len, uint8_t* out);
    bool Compute(const uint8_t* data, size_t len, Sha512Digest& out) { return Compute(data, len, out.data()); }
    // The digest of the parts one after the other, as if they were one buffer (nothing is copied).
    bool Compute(std::initializer_list<std::span<const uint8_t>> parts, uint8_t* out);

private:
    void* ctx_ = nullptr;
};

// One-shot digests (a zeroed digest and a logged error when the library fails).
Sha512Digest Sha512(const uint8_t* data, size_t len);
inline Sha512Digest Sha512(std::string_view text) {
    return Sha512(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
inline Sha512Digest Sha512(const std::vector<uint8_t>& data) { return Sha512(data.data(), data.size()); }

// Standard Base64 with "=" padding and no line breaks.
std::string Base64Encode(const uint8_t* data, size_t len);
inline std::string Base64Encode(const std::vector<uint8_t>& data) { return Base64Encode(data.data(), data.size()); }
template <size_t N>
std::string Base64Encode(const std::array<uint8_t, N>& data) {
    return Base64Encode(data.data(), data.size());
}
// The bytes of a standard Base64 text: white space (space, tab, CR, LF) is skipped; the rest must be
// whole groups of four alphabet characters, with at most two "=" at the very end. Anything else gives
// no value.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

// Fills out with bytes from the library's cryptographically secure generator. False (and a logged error)
// when the generator fails; out is then zeroed.
bool SecureRandomBytes(uint8_t* out, size_t len);

}  // namespace platform::Crypto
