/*
 * Works out the game's folders and holds the reachability flag. Setters store a normalized path
 * under one mutex; getters return that path or, when it is empty, compute a default from the
 * executable's location or from the XDG and HOME environment. The persistent and cache getters
 * also try to create their folder before returning it. Reachability is a separate atomic, so
 * reading it does not wait for the path lock.
 */
#include "platform/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/Files.h"

namespace platform {

namespace {

// The mutex guards all the strings below it. In the four path settings an empty string means that
// no override is set.
struct PathSettings {
    std::mutex mutex;
    std::string data;
    std::string streamingAssets;
    std::string persistentData;
    std::string temporaryCache;
    std::string lastCreatedPersistent;  // folders already made, so a query costs no system call
    std::string lastCreatedCache;
};

PathSettings& settings() {
    static PathSettings s;
    return s;
}

std::atomic<NetworkReachability> g_reachability{NetworkReachability::ReachableViaLocalAreaNetwork};

// The size check preserves the root folder: "/data//" becomes "/data", while "/" stays "/".
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A set folder, absolute (relative ones are taken from the current folder) and without a trailing slash.
std::string normalizedSetting(std::string path) {
    // An empty string passes through unchanged, which is how a setter returns to the default. With
    // /home/u as the current folder, "./data/" becomes "/home/u/data". The path is resolved when
    // it is set, so a later change of the current folder does not move it; if getcwd fails, it
    // stays relative.
    if (!path.empty() && path[0] != '/') {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) != nullptr) {
            std::string base = cwd;
            if (path == ".") {
                path = base;
            } else {
                if (path.rfind("./", 0) == 0) path.erase(0, 2);
                path = withoutTrailingSlash(base) + "/" + path;
            }
        }
    }
    return withoutTrailingSlash(std::move(path));
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    passwd entry{};
    passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(getuid(), &entry, buf, sizeof buf, &found) == 0 && found != nullptr && found->pw_dir != nullptr) {
        // pw_dir points into buf, so it has to be copied into the returned string before buf goes
        // out of scope.
        return found->pw_dir;
    }
    return "/tmp";
}

// $VAR/tibbo when VAR holds an absolute path, else ~/<fallback>/tibbo.
std::string xdgFolder(const char* var, const char* fallback) {
    const char* v = std::getenv(var);
    if (v != nullptr && v[0] == '/') return withoutTrailingSlash(v) + "/tibbo";
    return withoutTrailingSlash(homeFolder()) + "/" + fallback + "/tibbo";
}

std::string executableFolder() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string exe(buf, static_cast<size_t>(n));
    size_t slash = exe.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // "/opt/game/app" gives "/opt/game"; for "/app" the only slash is at 0, and cutting there
    // would give an empty string instead of the root.
    return slash == 0 ? "/" : exe.substr(0, slash);
}

void ensureCreated(const std::string& path, std::string& lastCreated) {
    if (path == lastCreated) return;
    // Only a success is remembered, so a failed creation is tried again at the next query. The
    // caller must hold the settings mutex, because lastCreated is one of the guarded fields.
    if (CreateDirectories(path)) lastCreated = path;
}

}  // namespace

std::string Application::dataPath() {
    std::lock_guard<std::mutex> lock(settings().mutex);
    return settings().data.empty() ? executableFolder() : settings().data;
}

std::string Application::streamingAssetsPath() {
    // dataPath() takes the same non-recursive mutex, so it has to finish before the lock below;
    // calling it with the lock held would deadlock.
    std::string data = dataPath();
    std::lock_guard<std::mutex> lock(settings().mutex);
    return settings().streamingAssets.empty() ? data + "/StreamingAssets" : settings().streamingAssets;
}

std::string Application::persistentDataPath() {
    std::lock_guard<std::mutex> lock(settings().mutex);
    PathSettings& s = settings();
    std::string path = s.persistentData.empty() ? xdgFolder("XDG_DATA_HOME", ".local/share") : s.persistentData;
    ensureCreated(path, s.lastCreatedPersistent);
    return path;
}

std::string Application::temporaryCachePath() {
    std::lock_guard<std::mutex> lock(settings().mutex);
    PathSettings& s = settings();
    std::string path = s.temporaryCache.empty() ? xdgFolder("XDG_CACHE_HOME", ".cache") : s.temporaryCache;
    ensureCreated(path, s.lastCreatedCache);
    return path;
}

void Application::SetDataPath(std::string path) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().data = normalizedSetting(std::move(path));
}

void Application::SetStreamingAssetsPath(std::string path) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().streamingAssets = normalizedSetting(std::move(path));
}

void Application::SetPersistentDataPath(std::string path) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().persistentData = normalizedSetting(std::move(path));
}

void Application::SetTemporaryCachePath(std::string path) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().temporaryCache = normalizedSetting(std::move(path));
}

NetworkReachability Application::internetReachability() { return g_reachability.load(); }

void Application::SetInternetReachability(NetworkReachability reachability) { g_reachability.store(reachability); }

}  // namespace platform
