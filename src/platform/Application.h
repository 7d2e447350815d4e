#pragma once
// What the operating system tells the game about where it lives and what it may reach: folders, the
// internet reachability, the system language, and opening a web address. Every value can be set by the
// host (command line options) or a test; an empty path setting returns to the default. Safe on any
// thread.
//
// Folders (no trailing slash; the game appends "/file"):
//   dataPath             the folder of the executable.
//   streamingAssetsPath  dataPath + "/StreamingAssets" (the built-in bundles are copied there by the build).
//   persistentDataPath   the host's --data folder, else $XDG_DATA_HOME/tibbo (an absolute
//                        XDG_DATA_HOME only), else ~/.local/share/tibbo. Created on first use.
//   temporaryCachePath   $XDG_CACHE_HOME/tibbo (absolute only), else ~/.cache/tibbo. Created on first use.
//
// OpenURL always logs the address. It starts the desktop's opener (xdg-open, found on PATH, the address as
// its one argument, no shell) only when SetOpenURLInBrowser(true) allowed it, and only for http, https and
// mailto addresses; anything else is logged as refused.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Locale.h"

namespace platform {

enum class NetworkReachability : int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Application {
public:
    Application() = delete;

    static std::string dataPath();
    static std::string streamingAssetsPath();
    static std::string persistentDataPath();
    static std::string temporaryCachePath();

    static void SetDataPath(std::string path);
    static void SetStreamingAssetsPath(std::string path);
    static void SetPersistentDataPath(std::string path);
    static void SetTemporaryCachePath(std::string path);

    static void OpenURL(std::string_view url);
    static void SetOpenURLInBrowser(bool allowed);
    static bool OpenURLInBrowser();

    // ReachableViaLocalAreaNetwork unless set otherwise.
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    static SystemLanguage systemLanguage() { return Locale::systemLanguage(); }
};

}  // namespace platform
