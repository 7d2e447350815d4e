/*
 * Fills a buffer from getrandom and, if that ends with an error, starts again from the first byte
 * with /dev/urandom. The test switch is checked before both sources, so while it is set neither is
 * tried.
 */
#include "platform/RandomBytes.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "engine/log/Log.h"

namespace platform {

namespace {

bool fromUrandom(uint8_t* out, size_t count) {
    int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    size_t done = 0;
    // A read may return fewer bytes than asked, so the loop goes on from done. A signal only
    // repeats the call; an error or end of file stops it.
    while (done < count) {
        ssize_t n = ::read(fd, out + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return done == count;
}

std::atomic<bool> g_failForTests{false};

}  // namespace

void SetEntropyFailureForTests(bool failing) { g_failForTests.store(failing); }

bool FillRandomBytes(uint8_t* out, size_t count) {
    if (g_failForTests.load()) {
        engine::Debug::LogError("FillRandomBytes: no system entropy source: failing for a test");
        return false;
    }
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::getrandom(out + done, count - done, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;  // e.g. ENOSYS in an old sandbox
        done += static_cast<size_t>(n);
    }
    // A count of 0 skips the loop and succeeds here.
    if (done == count) return true;
    if (fromUrandom(out, count)) return true;
    engine::Debug::LogError(std::string("FillRandomBytes: no system entropy source: ") + std::strerror(errno));
    return false;
}

}  // namespace platform
