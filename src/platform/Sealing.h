#pragma once
// Authenticated encryption of small secrets: AES-256-GCM with a fresh random 12-byte nonce per seal.
// A sealed value is nonce (12 bytes), ciphertext (as long as the clear text) and tag (16 bytes). Opening
// fails (no value) for a wrong key or any changed byte. Safe on any thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::Sealing {

inline constexpr size_t kKeySize = 32;
inline constexpr size_t kNonceSize = 12;
inline constexpr size_t kTagSize = 16;

// Nothing (and a logged error) when the key has the wrong size or the library fails.
std::optional<std::vector<uint8_t>> Seal(const std::vector<uint8_t>& key, const uint8_t* clear, size_t len);
std::optional<std::vector<uint8_t>> Open(const std::vector<uint8_t>& key, const uint8_t* sealed, size_t len);

}  // namespace platform::Sealing
