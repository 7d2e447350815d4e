#pragma once
// The platform's secure key storage: small secrets (encryption keys) stored under a text key, kept apart
// from the game's own files so that a copied database alone does not reveal what they protect. One
// process-wide instance; thread-safe.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SecureKeyStorage {
public:
    static SecureKeyStorage& instance();

    // The secret stored under the key, or nothing.
    std::optional<std::vector<uint8_t>> Get(std::string_view key) const;
    // Stores (or replaces) the secret; false when it could not be stored.
    bool Set(std::string_view key, const std::vector<uint8_t>& secret);
    // Removes the secret; true when one was there.
    bool Delete(std::string_view key);

private:
    SecureKeyStorage() = default;

    mutable std::mutex mutex_;
    // TODO(stub): secrets are kept in memory only; a protected store that survives restarts comes with the
    // local-database issue
    std::map<std::string, std::vector<uint8_t>, std::less<>> secrets_;
};

}  // namespace platform
