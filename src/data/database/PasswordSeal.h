#pragma once
// The stored form of an account's server password: Base64 of a version byte (1), the nonce, the
// ciphertext and the tag of AES-256-GCM under a key kept in the platform's secure key storage. An empty
// password is stored as empty text. The key is created on the first seal, and never while protected
// passwords are already stored (a lost key is reported, not replaced, so those rows stay as they are).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Database::PasswordSeal {

inline constexpr std::string_view kKeyName = "account-password-key";
inline constexpr uint8_t kVersion = 1;

// protectedRowsExist is asked only when the key is missing.
std::optional<std::string> Seal(std::string_view clear, const std::function<bool()>& protectedRowsExist);
// The clear password; nothing for a value that does not open (wrong key, changed bytes, bad form).
std::optional<std::string> Open(std::string_view stored);

}  // namespace Brisko::Database::PasswordSeal
