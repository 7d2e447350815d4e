// Application::OpenURL: log the address, and hand it to the desktop's opener when allowed.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/log/Log.h"
#include "platform/Application.h"

namespace platform {

namespace {

std::atomic<bool> g_browserAllowed{false};

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

// Only web and mail addresses, with no control characters, go to the opener.
bool openable(std::string_view url) {
    for (char c : url) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return startsWithIgnoreCase(url, "http://") || startsWithIgnoreCase(url, "https://") ||
           startsWithIgnoreCase(url, "mailto:");
}

// The opener's full path from PATH, or empty.
std::string findOpener() {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/xdg-open";
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

// Starts the opener detached: a first child forks the one that runs it and exits at once, so nothing is
// left to reap and the game never waits for the browser. Only async-signal-safe calls after fork.
bool launch(const std::string& opener, const std::string& url) {
    const char* argv[] = {opener.c_str(), url.c_str(), nullptr};
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            int devnull = ::open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                ::dup2(devnull, 0);
                ::dup2(devnull, 1);
                ::dup2(devnull, 2);
                if (devnull > 2) ::close(devnull);
            }
            ::execv(argv[0], const_cast<char* const*>(argv));
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void Application::SetOpenURLInBrowser(bool allowed) { g_browserAllowed.store(allowed); }

bool Application::OpenURLInBrowser() { return g_browserAllowed.load(); }

void Application::OpenURL(std::string_view url) {
    std::string address(url);
    engine::Debug::Log("OpenURL: " + address);
    if (!g_browserAllowed.load()) return;
    if (!openable(address)) {
        engine::Debug::LogWarning("OpenURL: not a web or mail address, not opened: " + address);
        return;
    }
    std::string opener = findOpener();
    if (opener.empty()) {
        engine::Debug::LogWarning("OpenURL: xdg-open not found, not opened: " + address);
        return;
    }
    if (!launch(opener, address)) engine::Debug::LogWarning("OpenURL: could not start " + opener);
}

}  // namespace platform
