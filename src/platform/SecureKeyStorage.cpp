/*
 * Stores each secret in a file of its own and caches nothing, so each call goes to the disk. The
 * public operations on a key check its name first, then take the mutex, then build the path;
 * PathOf and WriteNew do neither check themselves. The mutex orders threads of this process, while
 * exclusive creation and rename keep their effect between processes.
 */
#include "platform/SecureKeyStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/log/Log.h"
#include "platform/Application.h"

namespace platform {

namespace {
// The name becomes part of a path, so slashes and dots are refused: "db-1" passes, "../x" does
// not.
bool ValidName(std::string_view key) {
    if (key.empty() || key.size() > 100) return false;
    for (char ch : key) {
        bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
        if (!ok) return false;
    }
    return true;
}
}  // namespace

SecureKeyStorage& SecureKeyStorage::instance() {
    static SecureKeyStorage storage;
    return storage;
}

std::string SecureKeyStorage::PathOf(std::string_view key) {
    return Application::persistentDataPath() + "/" + std::string(key) + ".key";
}

std::optional<std::vector<uint8_t>> SecureKeyStorage::Get(std::string_view key) const {
    if (!ValidName(key)) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    // O_NOFOLLOW makes the open fail if the key file is a symbolic link.
    int fd = ::open(PathOf(key).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    std::vector<uint8_t> out;
    uint8_t buffer[256];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            engine::Debug::LogError("secure key storage: cannot read key " + std::string(key));
            return std::nullopt;
        }
        // End of file. An empty file gives an empty vector, which differs from no value.
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
        if (out.size() > 4096) break;
    }
    ::close(fd);
    return out;
}

// Creates the file and fails if anything, even a symbolic link, already has that name. On a failed
// write the partial file is removed, so it can't pass for a secret or block a later Create.
bool SecureKeyStorage::WriteNew(const std::string& path, const std::vector<uint8_t>& secret) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < secret.size()) {
        ssize_t n = ::write(fd, secret.data() + done, secret.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // Flushed before success is reported, so Set renames only a file whose contents have been
    // synced.
    bool ok = done == secret.size() && ::fsync(fd) == 0;
    // close stands first in the expression so that it runs even when ok is already false.
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool SecureKeyStorage::Create(std::string_view key, const std::vector<uint8_t>& secret) {
    if (!ValidName(key)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return WriteNew(PathOf(key), secret);
}

bool SecureKeyStorage::Set(std::string_view key, const std::vector<uint8_t>& secret) {
    if (!ValidName(key)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    std::string path = PathOf(key);
    // A new file beside the old one, then renamed over it: a reader sees the old or the new secret whole.
    std::string temp = path + ".new";
    ::unlink(temp.c_str());
    // WriteNew refuses an existing file, hence the unlink before it, which clears what an
    // interrupted Set left behind.
    if (!WriteNew(temp, secret)) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool SecureKeyStorage::Exists(std::string_view key) const {
    if (!ValidName(key)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    struct stat st {};
    // lstat does not follow links, so a symbolic link counts as existing, just as it makes Create
    // fail.
    return ::lstat(PathOf(key).c_str(), &st) == 0;
}

bool SecureKeyStorage::Delete(std::string_view key) {
    if (!ValidName(key)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return ::unlink(PathOf(key).c_str()) == 0;
}

}  // namespace platform
