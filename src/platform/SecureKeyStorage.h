#pragma once
// The platform's secure key storage: small secrets (encryption keys) stored under a text key, kept apart
// from the game's own files so that a copied database alone does not reveal what they protect. On this
// desktop each secret is a key file "<name>.key" in the persistent data folder, created with
// O_CREAT|O_EXCL and mode 0600 from the start (never readable by others, never silently overwritten by a
// racing writer). One process-wide instance; thread-safe.
//
// Key names are letters, digits, "_" and "-" (anything else is refused).
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SecureKeyStorage {
public:
    static SecureKeyStorage& instance();

    // The secret stored under the key, or nothing (missing or unreadable file).
    std::optional<std::vector<uint8_t>> Get(std::string_view key) const;
    // Stores (or replaces) the secret; false when it could not be stored.
    bool Set(std::string_view key, const std::vector<uint8_t>& secret);
    // Stores the secret only when none exists under the key; false when one exists (it is kept) or
    // the file could not be written.
    bool Create(std::string_view key, const std::vector<uint8_t>& secret);
    // Whether a key file exists (readable or not).
    bool Exists(std::string_view key) const;
    // Removes the secret; true when one was there.
    bool Delete(std::string_view key);

    // The file of a key.
    static std::string PathOf(std::string_view key);

private:
    SecureKeyStorage() = default;
    static bool WriteNew(const std::string& path, const std::vector<uint8_t>& secret);

    mutable std::mutex mutex_;
};

}  // namespace platform
