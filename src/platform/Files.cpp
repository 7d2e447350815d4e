/*
 * Provides file reads, crash-safe replacement, folder creation and a folder lock directly on POSIX
 * descriptors. WriteFileAtomically builds on the rest: it names a temporary file, opens it through
 * CreateFileExclusively, fills it, then renames it over the target. Failures go through one
 * logging helper that formats the current errno, so it has to run before any cleanup call that
 * could change that value.
 */
#include "platform/Files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "engine/log/Log.h"

namespace platform {

namespace {

std::atomic<AtomicWriteHook> g_hook{nullptr};

void warn(const std::string& what, const std::string& path) {
    engine::Debug::LogWarning(what + " \"" + path + "\": " + std::strerror(errno));
}

// A single write may accept only part of the data, so this continues from what was taken: with 10
// bytes and a first write of 4, the next starts at offset 4 with 6 left. A signal interruption is
// retried; empty data succeeds without a write.
bool writeAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// "a/b.txt" gives "a", a bare "b.txt" gives the current folder, and "/b.txt" gives "/", since
// cutting at index 0 would leave an empty path.
std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) warn("Cannot open", path);
        return std::nullopt;
    }
    std::string data;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            warn("Cannot read", path);
            ::close(fd);
            return std::nullopt;
        }
        // Zero means end of file, so an empty file returns an empty string, distinct from the
        // nullopt of a failure.
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

std::string AtomicWriteTempPath(const std::string& path) { return path + ".tmp"; }

int CreateFileExclusively(const std::string& path) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(path.c_str(), kFlags, 0600);
    if (fd < 0 && errno == EEXIST) {
        // unlink removes a link, not its target; if someone plants another one in between, the
        // second exclusive open fails and nothing is written.
        if (::unlink(path.c_str()) == 0 || errno == ENOENT) fd = ::open(path.c_str(), kFlags, 0600);
    }
    if (fd < 0) warn("Cannot create", path);
    return fd;
}

FolderLock LockFolderForProcess(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        warn("Cannot open folder", folder);
        return FolderLock::Failed;
    }
    // LOCK_NB makes a taken lock return at once instead of waiting. An flock lock belongs to the
    // open file description, so a second call within this process also gets Held.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved now because the logging and close that follow may overwrite errno.
        const bool held = errno == EWOULDBLOCK;
        if (!held) warn("Cannot lock folder", folder);
        ::close(fd);
        return held ? FolderLock::Held : FolderLock::Failed;
    }
    // Kept open on purpose: the lock ends with the process.
    return FolderLock::Taken;
}

bool WriteFileAtomically(const std::string& path, std::string_view data) {
    const std::string temp = AtomicWriteTempPath(path);
    int fd = CreateFileExclusively(temp);
    if (fd < 0) return false;
    // The flush must succeed before the rename; otherwise a power loss could leave the new name
    // pointing at incomplete data.
    if (!writeAll(fd, data) || ::fsync(fd) != 0) {
        warn("Cannot write", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        warn("Cannot close", temp);
        ::unlink(temp.c_str());
        return false;
    }
    if (AtomicWriteHook hook = g_hook.load()) hook(temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        warn("Cannot replace", path);
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dir = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool CreateDirectories(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        // The stat call succeeded and set no error, so errno is filled in for the warning to
        // print.
        errno = ENOTDIR;
        warn("Not a folder", path);
        return false;
    }
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips a leading slash and grows the prefix by one component:
        // "/a/b" yields "/a", then "/a/b" when no slash remains.
        pos = path.find('/', pos + 1);
        std::string part = path.substr(0, pos);
        if (part.empty()) continue;
        // EEXIST is accepted because parents usually exist already and another process may create
        // one meanwhile. It doesn't prove the entry is a folder, hence the final stat.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            warn("Cannot create folder", part);
            return false;
        }
    }
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        warn("Not a folder", path);
        return false;
    }
    return true;
}

void SetAtomicWriteHookForTests(AtomicWriteHook hook) { g_hook.store(hook); }

}  // namespace platform
