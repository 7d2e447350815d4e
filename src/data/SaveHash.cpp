/*
 * Computes and compares the digest that ties a save blob to its version and to a process-wide
 * salt. Generate builds the fixed prefix, copying the salt under its lock, and hashes prefix and
 * blob as one sequence; Check repeats that for a stored blob and compares the result with the
 * stored hash. SetSalt has to run before the first hash is made, since digests made under
 * different salts do not match.
 */
#include "data/SaveHash.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "core/Log.h"
#include "core/MainBase.h"
#include "platform/Crypto.h"

namespace Brisko::UserDataHandling::SaveHash {

namespace {

// Created on first use, so the lock is ready even if another static initializer asks for the salt.
std::mutex& SaltLock() {
    static std::mutex lock;
    return lock;
}

// Guarded by SaltLock.
std::string& SaltText() {
    static std::string salt(kDefaultSalt);
    return salt;
}

void PutInt32(uint8_t* out, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    out[0] = static_cast<uint8_t>(bits >> 24);
    out[1] = static_cast<uint8_t>(bits >> 16);
    out[2] = static_cast<uint8_t>(bits >> 8);
    out[3] = static_cast<uint8_t>(bits);
}

// Plain ASCII ranges, independent of the locale, which the one-byte-per-character copy in Generate
// relies on.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The check also runs on the database thread, where errors go through the main-thread queue.
void Report(const std::string& message) {
    if (Brisko::Base::MainBase::IsMainThread())
        Log::WriteError(message);
    else
        Log::WriteErrorThreaded(message);
}

}  // namespace

bool IsValidSalt(std::string_view text) {
    // The length is tested first, so that text[6] and the loops below stay inside the text.
    if (text.size() != kSaltLength || text[6] != '_') return false;
    for (size_t i = 0; i < 6; ++i)
        if (!IsLetter(text[i])) return false;
    for (size_t i = 7; i < kSaltLength; ++i)
        if (!IsDigit(text[i])) return false;
    return true;
}

bool SetSalt(std::string_view text) {
    if (!IsValidSalt(text)) {
        Log::WriteError("save hash salt refused: '" + std::string(text) + "'");
        return false;
    }
    std::lock_guard<std::mutex> guard(SaltLock());
    SaltText().assign(text);
    return true;
}

// Returns a copy, so the caller holds no reference to text that SetSalt could change.
std::string Salt() {
    std::lock_guard<std::mutex> guard(SaltLock());
    return SaltText();
}

std::vector<uint8_t> Generate(std::span<const uint8_t> blob, int32_t version) {
    std::array<uint8_t, kPrefixLength> prefix{};
    PutInt32(prefix.data(), static_cast<int32_t>(blob.size()));
    PutInt32(prefix.data() + 4, version);
    {
        // The lock covers only the copying of the salt; the hashing, which grows with the blob,
        // runs without it.
        std::lock_guard<std::mutex> guard(SaltLock());
        const std::string& salt = SaltText();  // ASCII only, so one UTF-16 unit per byte
        // Character i goes to byte 8 + 2 * i, the last one (i = 10) to byte 28. The byte after
        // each stays 0 from the initialization, which makes it the high half of a little-endian
        // UTF-16 unit.
        for (size_t i = 0; i < kSaltLength; ++i) prefix[8 + 2 * i] = static_cast<uint8_t>(salt[i]);
    }
    // The prefix and the blob are hashed where they lie, through a context each thread keeps: a save of
    // any size costs its digest, not a copy of it.
    thread_local platform::Crypto::Sha512Hasher hasher;
    std::vector<uint8_t> digest(kHashLength);
    hasher.Compute({std::span<const uint8_t>(prefix), blob}, digest.data());
    return digest;
}

bool Check(int32_t version, const std::vector<uint8_t>* blob, const std::vector<uint8_t>* hash) {
    if (blob == nullptr || hash == nullptr) {
        Report(std::string("saveData null ") + (blob == nullptr ? "True" : "False") + " hash null " +
                        (hash == nullptr ? "True" : "False"));
        return false;
    }
    // The version is part of the hashed prefix, so an intact blob fails too when it is checked
    // under another version.
    const std::vector<uint8_t> expected = Generate(*blob, version);
    // Equal lengths are established here, so the loop below can index both arrays.
    if (expected.size() != hash->size()) {
        Report("ReadSaveData hash lengths mismatch. Expected " + std::to_string(expected.size()) + " got " +
                        std::to_string(hash->size()));
        return false;
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != (*hash)[i]) {
            Report("ReadSaveData hash not correct. Index " + std::to_string(i) + " saveData.Length " +
                            std::to_string(blob->size()) + " version " + std::to_string(version));
            return false;
        }
    }
    return true;
}

}  // namespace Brisko::UserDataHandling::SaveHash
