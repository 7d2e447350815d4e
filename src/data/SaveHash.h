#pragma once
// The salted hash stored and sent beside every save blob: SHA-512 over a 30-byte prefix (the blob's
// length and the blob version as big-endian int32, then the salt as UTF-16LE, 22 bytes) followed by the
// blob. The salt is a setting (`SettingsBase::saveHashSalt`, "runner_2016" by default) handed over
// before the database thread starts; a salt other than the one a save was stored with makes that save
// fail its check, so it must never change for a shipped game.
//
// Any thread: the salt is read under a lock, the digest keeps no shared state.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Brisko::UserDataHandling::SaveHash {

inline constexpr std::string_view kDefaultSalt = "runner_2016";
inline constexpr size_t kHashLength = 64;
inline constexpr size_t kSaltLength = 11;
inline constexpr size_t kPrefixLength = 8 + 2 * kSaltLength;

// Whether text has the salt's form: six ASCII letters, "_" and four digits.
bool IsValidSalt(std::string_view text);
// Replaces the salt; a text of another form is logged and refused (the salt stays).
bool SetSalt(std::string_view text);
std::string Salt();

// The 64-byte hash of the blob under that blob version.
std::vector<uint8_t> Generate(std::span<const uint8_t> blob, int32_t version);

// Whether hash is the hash of the blob under version. A missing blob or hash, a hash of another length
// or the first differing byte is logged.
bool Check(int32_t version, const std::vector<uint8_t>* blob, const std::vector<uint8_t>* hash);

}  // namespace Brisko::UserDataHandling::SaveHash
