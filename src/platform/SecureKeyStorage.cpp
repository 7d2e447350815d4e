#include "platform/SecureKeyStorage.h"

namespace platform {

SecureKeyStorage& SecureKeyStorage::instance() {
    static SecureKeyStorage storage;
    return storage;
}

std::optional<std::vector<uint8_t>> SecureKeyStorage::Get(std::string_view key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = secrets_.find(key);
    if (it == secrets_.end()) return std::nullopt;
    return it->second;
}

bool SecureKeyStorage::Set(std::string_view key, const std::vector<uint8_t>& secret) {
    std::lock_guard<std::mutex> lock(mutex_);
    secrets_.insert_or_assign(std::string(key), secret);
    return true;
}

bool SecureKeyStorage::Delete(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = secrets_.find(key);
    if (it == secrets_.end()) return false;
    secrets_.erase(it);
    return true;
}

}  // namespace platform
