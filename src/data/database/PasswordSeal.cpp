/*
 * Turns a password into framed, encoded text and back. Seal gets or creates the key through
 * KeyForSealing, encrypts, and puts the version byte in front; Open undoes this in reverse and
 * never creates a key. An empty password passes through both without touching the key.
 */
#include "data/database/PasswordSeal.h"

#include <mutex>
#include <vector>

#include "core/Log.h"
#include "platform/Crypto.h"
#include "platform/Sealing.h"
#include "platform/SecureKeyStorage.h"

namespace Brisko::Database::PasswordSeal {

namespace {
// Held across lookup and creation, so two threads sealing for the first time end up with the same
// key.
std::mutex keyMutex;

std::optional<std::vector<uint8_t>> KeyForSealing(const std::function<bool()>& protectedRowsExist) {
    std::lock_guard<std::mutex> lock(keyMutex);
    auto& storage = platform::SecureKeyStorage::instance();
    if (auto key = storage.Get(kKeyName)) {
        if (key->size() == platform::Sealing::kKeySize) return key;
        Log::WriteErrorThreaded("account password key has a wrong size");
        return std::nullopt;
    }
    // Get gave nothing, but an entry that exists is unreadable rather than absent; a new key here
    // would not open what the old one sealed.
    if (storage.Exists(kKeyName)) {
        Log::WriteErrorThreaded("account password key cannot be read");
        return std::nullopt;
    }
    if (protectedRowsExist && protectedRowsExist()) {
        Log::WriteErrorThreaded("account password key is missing while protected passwords are stored");
        return std::nullopt;
    }
    std::vector<uint8_t> key(platform::Sealing::kKeySize);
    if (!platform::Crypto::SecureRandomBytes(key.data(), key.size())) return std::nullopt;
    if (!storage.Create(kKeyName, key)) {
        // Another writer may have won the race: use what is there.
        auto existing = storage.Get(kKeyName);
        // The stored key must be used, not the one just generated: Open reads the key from storage
        // and could not open a value sealed with a discarded one.
        if (existing && existing->size() == platform::Sealing::kKeySize) return existing;
        Log::WriteErrorThreaded("account password key cannot be stored");
        return std::nullopt;
    }
    return key;
}
}  // namespace

std::optional<std::string> Seal(std::string_view clear, const std::function<bool()>& protectedRowsExist) {
    if (clear.empty()) return std::string();
    auto key = KeyForSealing(protectedRowsExist);
    if (!key) return std::nullopt;
    auto sealed = platform::Sealing::Seal(*key, reinterpret_cast<const uint8_t*>(clear.data()), clear.size());
    if (!sealed) return std::nullopt;
    std::vector<uint8_t> framed;
    framed.reserve(sealed->size() + 1);
    framed.push_back(kVersion);
    framed.insert(framed.end(), sealed->begin(), sealed->end());
    return platform::Crypto::Base64Encode(framed);
}

std::optional<std::string> Open(std::string_view stored) {
    if (stored.empty()) return std::string();
    auto framed = platform::Crypto::Base64Decode(stored);
    if (!framed || framed->empty() || (*framed)[0] != kVersion) return std::nullopt;
    auto key = platform::SecureKeyStorage::instance().Get(kKeyName);
    if (!key) return std::nullopt;
    // The version byte is skipped, since Seal added it after encryption.
    auto clear = platform::Sealing::Open(*key, framed->data() + 1, framed->size() - 1);
    if (!clear) return std::nullopt;
    return std::string(clear->begin(), clear->end());
}

}  // namespace Brisko::Database::PasswordSeal
